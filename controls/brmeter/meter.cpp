/*
 * Hosts the meter control in a plain Qt widget. Puts go through Ensure(), which makes the control
 * and its window once; gets read control_ directly and answer false or 0 while there is none, so
 * reading does not load the library.
 */
#include "controls/brmeter/meter.h"

#include <QVBoxLayout>

#include "controls/com/ids.h"
#include "controls/com/loader.h"

namespace tw {

class BRMeter::Site : public com::Site {
 public:
  explicit Site(BRMeter* owner) : owner_(owner) {}
  bool UserMode() const override { return true; }
  void OnChanged(com::DispId) override {}
  void OnEvent(int, std::vector<com::Variant>&) override {}
  void* ParentWindow() const override { return owner_; }

 private:
  BRMeter* owner_;
};

BRMeter::BRMeter(QWidget* parent) : QWidget(parent), site_(std::make_unique<Site>(this)) {
  setObjectName(QStringLiteral("BRMeter1"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  setMinimumSize(120, 20);
}

BRMeter::~BRMeter() {
  // The site goes first, since it points back to this widget. The window is then unparented, or Qt
  // would delete it as a child of the widget.
  if (control_) control_->SetSite(nullptr);
  // The control's window is the control's own.
  if (window_) window_->setParent(nullptr);
  control_.Reset();
}

com::Control& BRMeter::Ensure() {
  if (!control_) {
    // If this throws, control_ stays null and the next put tries again.
    control_ = com::CreateControl(com::kClsidBRMeter, "libbrmeter.so");
    // The site is set before the window is made, so run mode is known by then.
    control_->SetSite(site_.get());
    window_ = static_cast<QWidget*>(control_->Window(this));
    layout()->addWidget(window_);
    window_->show();
  }
  return *control_;
}

void BRMeter::SetShowPercent(bool show) { com::PutProperty(Ensure(), kShowPercent, com::Variant(show)); }

bool BRMeter::ShowPercent() const { return control_ && com::GetProperty(*control_, kShowPercent).ToBool(); }

void BRMeter::SetPercentValue(Integer percent) {
  // The braces refuse a narrowing conversion at compile time.
  com::PutProperty(Ensure(), kPercentValue, com::Variant(int16_t{percent}));
}

Integer BRMeter::PercentValue() const { return control_ ? com::GetProperty(*control_, kPercentValue).ToShort() : 0; }

}  // namespace tw
