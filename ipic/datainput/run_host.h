// The windows an IPIC run started by the data input screen's Start speaks to: the screen's
// meter, the custom message box, the platform's beep, the data input screen, the IPIC
// reports window and the IPIC menu. Installed for the length of one run.
#pragma once
#include <QPointer>

#include "ipic/computations/run_hooks.h"

namespace tw {

class frmIpicData;

class DataScreenRunHost : public RunHooks {
 public:
  explicit DataScreenRunHost(frmIpicData& screen);
  ~DataScreenRunHost() override;
  DataScreenRunHost(const DataScreenRunHost&) = delete;
  DataScreenRunHost& operator=(const DataScreenRunHost&) = delete;

  // Repaints and timers only: the user's clicks and keys wait until the run is over, so
  // nothing of the screen changes under the calculation.
  void Yield() override;
  void Beep() override;
  // The meter; a meter that cannot be shown never stops the calculation.
  void PercentValue(Integer percent) override;
  String ShowMsgBox(const CustomMsgBoxRequest& box) override;
  void CloseDataScreen() override;
  void UnloadReportsWindow() override;
  void ShowIpicMenuMaximized() override;

 private:
  QPointer<frmIpicData> screen_;
  RunHooks* previous_ = nullptr;
};

}  // namespace tw
