// PrintDialog (CBRPrintDialogCtrl): Action 1 the print (or print setup) dialog, 2 makes
// the printer of its properties the default in our win.ini, 3 lists the printers.
// Dispatch table: 1 Copies, 2 DialogLeft, 3 DialogTop, 4 Flags, 5 FromPage, 6 MaxPage,
// 7 MinPage, 8 PrinterDefault, 9 ToPage, 10 Printers, 11 Color, 12 DevName,
// 13 Orientation, 14 PaperSize, 15 PaperLength, 16 PaperWidth, 17 PrintScale,
// 18 DefaultSource, 19 PrintQuality, 20 Duplex, 21 TTOption, 22 OutputPort,
// 23 DriverName, 24 Action, 25 DialogHeight, 26 DialogWidth, 27 hDC.
#pragma once
#include <memory>

#include "controls/brdialog/library/frame.h"
#include "controls/brdialog/library/win_ini.h"

namespace tw::brdialog {

// The device-mode fields the control exchanges, with their field bits.
struct DevMode {
  uint32_t fields = 0;  // dmFields
  int16_t orientation = 0, paperSize = 0, paperLength = 0, paperWidth = 0, scale = 0, copies = 0,
          defaultSource = 0, printQuality = 0, color = 0, duplex = 0, ttOption = 0;
};
constexpr uint32_t kDevModeFieldsMask = 0x5E1F;

// The device-names record: offsets of device, driver and port (from its start), a flag
// word, then the three names each ended by a NUL.
std::string BuildDevNames(const PrinterNames& names);
bool ReadDevNames(const std::string& record, PrinterNames* names, uint16_t* flags = nullptr);

// Makes the printer the default: it must be one of the profile's printers (and offer the
// paper size asked for); only then is [windows] device= written. 0, or 32766.
long SetDefaultPrinter(const DevMode& mode, const std::string& devNames);

class CBRPrintDialogCtrl final : public DialogControl {
 public:
  static constexpr int32_t kFlagsMask = 0x1C0FFF;
  static constexpr int32_t kHookFlags = 0x3000;
  explicit CBRPrintDialogCtrl(com::Module& module);
  ~CBRPrintDialogCtrl() override;
  // The device mode Action 2 hands on: the field bits of Flags and the properties.
  DevMode CurrentDevMode() const;

 private:
  void ExchangeOwn(com::PropertyExchange& px) override;
  void RunAction(int16_t action);
  void ShowPrintDialog();
  void ApplyDefaultPrinter();
  void ListPrinters();
  void TakeDevMode(const DevMode& mode);
  static WinIni ReadProfile();

  int16_t copies_ = 1, fromPage_ = 1, maxPage_ = 1, minPage_ = 1, toPage_ = 1;
  bool printerDefault_ = false;
  std::string printers_, devName_, outputPort_, driverName_;
  int16_t color_ = 0, orientation_ = 0, paperSize_ = 0, paperLength_ = 0, paperWidth_ = 0, printScale_ = 0,
          defaultSource_ = 0, printQuality_ = 0, duplex_ = 0, ttOption_ = 0;
  int32_t hdc_ = 0;  // the number of the printer object kept for the caller (0: none)
};

}  // namespace tw::brdialog
