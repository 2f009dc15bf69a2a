// The meter of a screen (BRMeter1): a widget of the screen that holds brmeter's meter
// control, created by class identifier (registry -> libbrmeter.so -> class factory) and
// driven by DISPID only (1 ShowPercent, 2 PercentValue). Visible is the container's: the
// widget's own visibility. The control is made on the first put; a control that cannot
// be created raises error 429 with a message naming the library.
#pragma once
#include <QWidget>

#include "controls/com/control.h"
#include "platform/basic/types.h"

namespace tw {

class BRMeter : public QWidget {
 public:
  // DISPIDs of the control's dispatch interface (positions in its table).
  enum DispId : int { kShowPercent = 1, kPercentValue = 2 };

  explicit BRMeter(QWidget* parent = nullptr);
  ~BRMeter() override;

  // ShowPercent: the value shown as a percentage text.
  void SetShowPercent(bool show);
  bool ShowPercent() const;
  // PercentValue, 0 to 100 (anything else raises 380); the meter repaints at once.
  void SetPercentValue(Integer percent);
  Integer PercentValue() const;
  // The control (null before the first put).
  com::Control* Control() const { return control_.get(); }

 private:
  class Site;
  com::Control& Ensure();

  std::unique_ptr<Site> site_;
  com::ComPtr<com::Control> control_;
  QWidget* window_ = nullptr;
};

}  // namespace tw
