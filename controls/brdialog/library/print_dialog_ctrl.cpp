/*
 * Runs the print and page setup dialogs for a control and keeps the default printer in the WIN.INI
 * profile. Writing an action number leads through RunAction to showing a dialog, storing the
 * default printer or listing the printers, and all three first call ReadProfile so that they work
 * on a refreshed device list. The dialog path packs the properties into a map of strings, lets a
 * callback drive Qt and fill in the answers, then unpacks them into the same properties. Printer
 * names travel between the methods as one packed record, built by BuildDevNames and taken apart by
 * ReadDevNames, while paper and orientation travel as a DevMode whose field bits say which values
 * count.
 */
#include "controls/brdialog/library/print_dialog_ctrl.h"

#include <QPageSetupDialog>
#include <atomic>
#include <filesystem>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/basic/strings.h"
#include "platform/fs/held_folder.h"
#include "platform/fs/path.h"
#include "platform/print/print_dialog_file.h"
#include "platform/print/print_file.h"
#include "platform/ui/qt_text.h"

namespace tw::brdialog {

namespace {

// The device a choice of PDF output comes back as; its port is the chosen file.
constexpr const char* kPdfDevice = "PDF";
// Answers come back as text, so a missing key, text without a leading number and a number too
// large for long all give def. std::stol stops at the first character that is no digit, so "12x"
// gives 12.
long Num(const std::map<String, String>& m, const char* key, long def) {
  const auto it = m.find(key);
  if (it == m.end()) return def;
  try {
    return std::stol(it->second);
  } catch (const std::exception&) {
    return def;
  }
}

// Paper size codes of the device mode and Qt's page sizes.
struct PaperCode {
  // Stored as int16_t because the PaperSize property and DevMode::paperSize are shorts.
  int16_t code;
  QPageSize::PageSizeId id;
};
constexpr PaperCode kPapers[] = {{1, QPageSize::Letter},    {5, QPageSize::Legal},     {7, QPageSize::Executive},
                                 {8, QPageSize::A3},        {9, QPageSize::A4},        {11, QPageSize::A5},
                                 {13, QPageSize::B5},       {3, QPageSize::Tabloid},   {20, QPageSize::Comm10E}};
// Gives 0 for a size outside the table, which callers treat as no known code: A4 gives 9, A6 gives
// 0. SetDefaultPrinter leaves out its paper check for 0.
int16_t PaperCodeOf(QPageSize::PageSizeId id) {
  for (const auto& p : kPapers)
    if (p.id == id) return p.code;
  return 0;
}

// Source of the numbers put in hdc_ when the dialog flags hold 0x100 or 0x200. It is shared by all
// controls in the process, hence atomic; the first number handed out is 1, so 0 stays free to mean
// none. The number is a plain count, not a device handle.
std::atomic<int32_t> g_nextPrinterObject{0};

// The print dialog's print to the file `typed` (a relative name in the folder of the file it
// proposed, `proposed`), judged as every print to a file is (JudgePdfFile): `file` gets it,
// as it lies on disk when it replaces an earlier one. A name the program cannot keep, or one
// the writer refuses, is told; either, or an earlier file the user keeps, gives false, so
// that the dialog stays open for another name.
bool JudgeTypedPrintFile(const QString& typed, const QString& proposed, String& file) {
  // Must come before FromQString is used on the name, since a character outside the program's
  // character set would not survive the conversion and the print could go to a different file.
  if (!FitsProgramText(typed)) {
    MsgBox("The name of the PDF file holds characters this program cannot keep (it keeps names in the Western "
           "European character set, Windows-1252). Choose another name.",
           vbOKOnly + vbExclamation, "Print");
    return false;
  }
  try {
    // A proposed name that does not fit the character set only costs the folder for relative
    // names; the typed name is still judged.
    const String folder = FitsProgramText(proposed) ? ParentPath(FromQString(proposed)) : String();
    const String named = PdfFileOfAnswer(FromQString(typed), folder);
    // Raised inside the try so that the BasicError handler below shows it like any other refusal
    // and the dialog stays open.
    if (Trim(named).empty()) RaiseError(52, "No name was given for the PDF file.");
    // The held folder stays in scope until JudgePdfFile has returned, because the judging works
    // through it.
    const std::shared_ptr<HeldFolder> held = OpenPdfFolder(ParentPath(named));
    bool replaced = false;
    file = JudgePdfFile(*held, named, replaced);
    return true;
  } catch (const PdfFileKept&) {
    // No message here: the user has just chosen to keep the earlier file, so there is nothing to
    // tell.
    return false;
  } catch (const BasicError& e) {
    MsgBox(e.Description(), vbOKOnly + vbExclamation, "Print");
    return false;
  }
}
}  // namespace

// Packs the names as four 16-bit offsets, low byte first, followed by device, driver and port,
// each ended by a zero byte. With a device of 5 characters and a driver of 3, the device starts at
// 8, the driver at 14 and the port at 18. An empty result means the names do not fit.
std::string BuildDevNames(const PrinterNames& n) {
  const size_t size = 8 + n.device.size() + 1 + n.driver.size() + 1 + n.port.size() + 1;
  // The offsets are 16 bits wide, so a longer record could not be addressed. The empty string
  // returned is refused by ReadDevNames, which wants at least 8 bytes.
  if (size > 0xFFFF) return std::string();
  std::string r(8, '\0');
  auto put16 = [&r](size_t at, size_t v) {
    r[at] = static_cast<char>(v & 0xFF);
    r[at + 1] = static_cast<char>((v >> 8) & 0xFF);
  };
  put16(2, 8);                                          // wDeviceOffset
  // 8 header bytes plus the zero that ends the device name; the port's offset below adds the
  // driver and its zero.
  put16(0, 9 + n.device.size());                        // wDriverOffset
  put16(4, 10 + n.device.size() + n.driver.size());     // wOutputOffset
  put16(6, 0);                                          // wDefault
  r += n.device + '\0' + n.driver + '\0' + n.port + '\0';
  return r;
}

// Reads the names through the stored offsets, so their order in the record does not matter. Either
// output pointer may be null, and on failure neither target is touched.
bool ReadDevNames(const std::string& r, PrinterNames* names, uint16_t* flags) {
  if (r.size() < 8) return false;
  auto get16 = [&r](size_t at) {
    // The casts to unsigned char keep a byte of 0x80 or more from being sign-extended and spoiling
    // the offset.
    return static_cast<size_t>(static_cast<unsigned char>(r[at]) | (static_cast<unsigned char>(r[at + 1]) << 8));
  };
  auto text = [&r](size_t at, std::string* out) {
    // An offset past the end, or a name with no closing zero byte, makes the whole record invalid
    // instead of giving a shortened name.
    if (at >= r.size()) return false;
    const size_t end = r.find('\0', at);
    if (end == std::string::npos) return false;
    *out = r.substr(at, end - at);
    return true;
  };
  PrinterNames n;
  if (!text(get16(2), &n.device) || !text(get16(0), &n.driver) || !text(get16(4), &n.port)) return false;
  if (names) *names = n;
  if (flags) *flags = static_cast<uint16_t>(get16(6));
  return true;
}

// Returns 0 on success and 32766 on any failure; it raises no dialog error itself, so the caller
// decides whether a failure matters. The mode serves only to check the paper size.
long SetDefaultPrinter(const DevMode& mode, const std::string& devNames) {
  constexpr long kFailed = 32766;
  PrinterNames names;
  uint16_t flags = 0;
  if (!ReadDevNames(devNames, &names, &flags)) return kFailed;
  try {
    const std::string path = WinIniPath();
    WinIni ini = WinIni::Load(path);
    // Check the printer before anything is written: a failure changes nothing.
    if (!ini.Has("devices", names.device)) return kFailed;
    const QPrinterInfo info = QPrinterInfo::printerInfo(ToQString(names.device));
    // The paper is checked only when Qt knows the printer, the mode marks its paper size as given
    // (bit 0x2) and the code is not 0. A printer that is in the profile but unknown to Qt passes.
    if (!info.isNull() && (mode.fields & 0x2) && mode.paperSize != 0) {
      bool offered = false;
      for (const QPageSize& size : info.supportedPageSizes()) offered = offered || PaperCodeOf(size.id()) == mode.paperSize;
      if (!offered) return kFailed;
    }
    // Bit 0 of the flags word skips the write. BuildDevNames stores 0 there, so a record it built
    // does get written.
    if (!(flags & 1)) {
      ini.Set("windows", "device", names.device + "," + names.driver + "," + names.port);
      ini.Save(path);
    }
    // Loads the file again instead of trusting the copy in memory, so that success means a usable
    // default entry can be read from disk. This also covers the case where nothing was written.
    PrinterNames back;
    if (!SplitDeviceEntry(WinIni::Load(path).Get("windows", "device", ",,,"), &back)) return kFailed;
  } catch (const WinIniError&) {
    return kFailed;
  }
  // The merged device mode is kept nowhere.
  return 0;
}

CBRPrintDialogCtrl::CBRPrintDialogCtrl(com::Module& module)
    : DialogControl(module, DialogControlInfo{com::kClsidPrintDialog,
                                              com::kIidDPrintDialog,
                                              com::kIidDPrintDialogEvents,
                                              {com::kClsidPrintDialogPropPage, com::kClsidPrintDialogFlagsPropPage,
                                               com::kClsidStockColorPage},
                                              "About BRDialog Print Dialog Custom Control",
                                              1,
                                              240,
                                              404,
                                              CentreRule::WindowRect,
                                              'P'}) {
  AddStoredShort("Copies", copies_);
  AddLeftTop();
  AddFlags();
  AddStoredShort("FromPage", fromPage_);
  AddStoredShort("MaxPage", maxPage_);
  AddStoredShort("MinPage", minPage_);
  // The setter needs the id that AddProperty returns only after the setter has been built. Both
  // share this cell, which is filled on return, before a put can reach it.
  auto id = std::make_shared<DispId>(0);
  *id = table_.AddProperty(
      "PrinterDefault", [this](const auto&) { return Variant(printerDefault_); },
      [this, id](const auto&, const Variant& v) {
        printerDefault_ = v.ToBool();
        Changed({*id});
      });
  AddStoredShort("ToPage", toPage_);
  // Stored without a change notice.
  auto plainText = [this](const char* name, std::string& field) {
    // The accessors hold a reference to the member itself, so they are good only while this object
    // lives at the same place.
    table_.AddProperty(
        name, [&field](const auto&) { return Variant(field); },
        [&field](const auto&, const Variant& v) { field = v.ToText(); });
  };
  auto plainShort = [this](const char* name, int16_t& field) {
    table_.AddProperty(
        name, [&field](const auto&) { return Variant(field); },
        [&field](const auto&, const Variant& v) { field = v.ToShort(); });
  };
  // These describe the device. The dialog fills most of them, and action 2 reads them back as the
  // printer to make the default.
  plainText("Printers", printers_);
  plainShort("Color", color_);
  plainText("DevName", devName_);
  plainShort("Orientation", orientation_);
  plainShort("PaperSize", paperSize_);
  plainShort("PaperLength", paperLength_);
  plainShort("PaperWidth", paperWidth_);
  plainShort("PrintScale", printScale_);
  plainShort("DefaultSource", defaultSource_);
  plainShort("PrintQuality", printQuality_);
  plainShort("Duplex", duplex_);
  plainShort("TTOption", ttOption_);
  plainText("OutputPort", outputPort_);
  plainText("DriverName", driverName_);
  AddAction([this](int16_t a) { RunAction(a); });
  AddDialogSizes([] { return 240; }, [] { return 404; });
  // Gives the low 16 bits as a signed short, so number 32768 reads as -32768. No setter is passed.
  table_.AddProperty("hDC", [this](const auto&) { return Variant(static_cast<int16_t>(hdc_ & 0xFFFF)); }, nullptr);
  AddStock();
}

CBRPrintDialogCtrl::~CBRPrintDialogCtrl() = default;

// The device properties, such as DevName and PaperSize, are not exchanged here. They hold what the
// dialog or the caller last put there.
void CBRPrintDialogCtrl::ExchangeOwn(com::PropertyExchange& px) {
  px.Short("Copies", copies_, 1);
  px.Short("FromPage", fromPage_, 1);
  px.Short("MaxPage", maxPage_, 1);
  px.Short("MinPage", minPage_, 1);
  px.Bool("PrinterDefault", printerDefault_, false);
  px.Short("ToPage", toPage_, 1);
}

void CBRPrintDialogCtrl::RunAction(int16_t action) {
  switch (action) {
    case 1: ShowPrintDialog(); break;
    case 2: ApplyDefaultPrinter(); break;
    case 3: ListPrinters(); break;
    // 380 is the "Invalid property value" error, raised for any number but 1 to 3.
    default: com::ThrowAutomation(380);
  }
}

// Loads the profile, brings its printers up to date and hands it back. Profile failures become a
// common dialog error, so callers need not handle WinIniError.
WinIni CBRPrintDialogCtrl::ReadProfile() {
  const std::string path = WinIniPath();
  try {
    // Asked before the load and the save below, since saving creates the file and would hide that
    // it was new.
    const bool fresh = !std::filesystem::exists(path);
    WinIni ini = WinIni::Load(path);
    // Comparing the text before and after avoids rewriting the file when the refresh changed
    // nothing.
    const std::string before = ini.ToText();
    RefreshPrinters(ini, fresh);
    if (ini.ToText() != before) ini.Save(path);
    return ini;
  } catch (const WinIniError&) {
    RaiseCommDlgError(0x1002);  // "Common Dialog failed accessing WIN.INI"
  }
}

DevMode CBRPrintDialogCtrl::CurrentDevMode() const {
  DevMode m;
  // The field bits come from the Flags property, not from which values are set. A paper size in
  // PaperSize is therefore checked by SetDefaultPrinter only if bit 0x2 of Flags passes the mask.
  m.fields = static_cast<uint32_t>(flags_) & kDevModeFieldsMask;
  m.orientation = orientation_;
  m.paperSize = paperSize_;
  m.paperLength = paperLength_;
  m.paperWidth = paperWidth_;
  m.scale = printScale_;
  m.copies = copies_;
  m.defaultSource = defaultSource_;
  m.printQuality = printQuality_;
  m.color = color_;
  m.duplex = duplex_;
  m.ttOption = ttOption_;
  return m;
}

void CBRPrintDialogCtrl::TakeDevMode(const DevMode& m) {
  // A value whose bit is off becomes 0 instead of keeping the property's earlier value. The dialog
  // answers with fields 3, so orientation and paper size are taken and the other eight properties
  // are cleared. Copies is left alone, as ShowPrintDialog sets it from its own answer.
  auto take = [&m](uint32_t bit, int16_t value) { return (m.fields & bit) ? value : int16_t{0}; };
  orientation_ = take(0x1, m.orientation);
  paperSize_ = take(0x2, m.paperSize);
  paperLength_ = take(0x4, m.paperLength);
  paperWidth_ = take(0x8, m.paperWidth);
  printScale_ = take(0x10, m.scale);
  defaultSource_ = take(0x200, m.defaultSource);
  printQuality_ = take(0x400, m.printQuality);
  color_ = take(0x800, m.color);
  duplex_ = take(0x1000, m.duplex);
  ttOption_ = take(0x4000, m.ttOption);
}

void CBRPrintDialogCtrl::ShowPrintDialog() {
  // Loaded once and used for the whole call: the default printer, the device list and the later
  // lookup of the chosen printer's driver and port.
  const WinIni ini = ReadProfile();
  PrinterNames def;
  const bool hasDefault = SplitDeviceEntry(ini.Get("windows", "device", ",,,"), &def);
  auto driverAndPort = [&ini](const std::string& device, PrinterNames* n) {
    n->device = device;
    const std::string value = ini.Get("devices", device);
    // Splits at the first comma: "drv,LPT1:" gives driver "drv" and port "LPT1:". Without a comma
    // the whole value is the driver and the port is empty.
    const size_t comma = value.find(',');
    n->driver = value.substr(0, comma);
    n->port = comma == std::string::npos ? std::string() : value.substr(comma + 1);
  };
  auto defaultDevMode = [](const std::string& device) {
    DevMode m;
    // Starts with portrait alone. The paper size and its bit are added only when Qt knows the
    // printer.
    m.fields = 0x1;
    m.orientation = 1;
    const QPrinterInfo info = QPrinterInfo::printerInfo(ToQString(device));
    if (!info.isNull()) {
      m.fields |= 0x2;
      m.paperSize = PaperCodeOf(info.defaultPageSize().id());
    }
    return m;
  };

  // Tests for exactly 0x400, with no other bit set. In company with other bits the flag goes on to
  // the checks below, where it raises an error if it is still there after masking.
  if (flags_ == 0x400) {
    // The default printer's names alone; page and copy properties stay as they were.
    if (!hasDefault) RaiseCommDlgError(kPdErrNoDefaultPrn);
    devName_ = def.device;
    driverName_ = def.driver;
    outputPort_ = def.port;
    TakeDevMode(defaultDevMode(def.device));
    hdc_ = 0;
    return;
  }
  // This change to the property stays even when the dialog is cancelled. The hook flags go only
  // into dialogFlags and are taken off again from the answer.
  flags_ &= kFlagsMask;
  const int32_t dialogFlags = flags_ | kHookFlags;
  // The default-printer pass has filled the records, which the return-default flag forbids.
  if (dialogFlags & 0x400) RaiseCommDlgError(hasDefault ? kPdErrRetDefFailure : kPdErrNoDefaultPrn);
  const auto devices = ini.Entries("devices");
  // With no printer installed the dialog still offers PDF output, which counts as a device
  // here: the choice comes back as the device "PDF" with the chosen file as its port.

  std::string list;
  for (const auto& [name, value] : devices) list += (list.empty() ? "" : "|") + name;
  ControlDialogRequest request;
  const bool setup = (flags_ & 0x40) != 0;
  request.kind = setup ? "PageSetup" : "Print";
  request.title = setup ? "Print Setup" : "Print";
  request.values = {{"Flags", std::to_string(dialogFlags)},  {"Copies", std::to_string(copies_)},
                    {"FromPage", std::to_string(fromPage_)}, {"ToPage", std::to_string(toPage_)},
                    {"MinPage", std::to_string(minPage_)},   {"MaxPage", std::to_string(maxPage_)},
                    {"Printer", hasDefault ? def.device : (devices.empty() ? "" : devices.front().first)},
                    {"Printers", list}};
  // Shared because the callback is copied into the request and all copies must work on one
  // printer. The same object carries the choices from Qt's dialog to the answers.
  auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
  request.show = [this, printer, setup, dialogFlags](std::map<String, String>& a) {
    String file;  // a print to a file: the file judged
    // Flag bits and the Qt dialog:
    //   PD_SELECTION / PD_PAGENUMS      the range chosen at start (selection / pages)
    //   PD_NOSELECTION / PD_NOPAGENUMS  the selection / page range options off
    //   PD_COLLATE                      collate ticked
    //   PD_PRINTTOFILE                  output to a file
    //   PD_DISABLEPRINTTOFILE / PD_HIDEPRINTTOFILE  no print-to-file option
    //   PD_PRINTSETUP                   the page setup dialog instead
    //   PD_SHOWHELP                     a Help button raising the Help event
    //   PD_NOWARNING, PD_USEDEVMODECOPIES: nothing to change in Qt's dialog
    if (a["Printer"].empty()) printer->setOutputFormat(QPrinter::PdfFormat);
    else printer->setPrinterName(ToQString(a["Printer"]));
    // Set before either dialog is built, so the dialog starts from this count, and read back from
    // the same printer afterwards.
    printer->setCopyCount(static_cast<int>(Num(a, "Copies", 1)));
    QWidget* owner = OwnerWindow() ? OwnerWindow() : ActiveDialogOwner();
    if (setup) {
      QPageSetupDialog dialog(printer.get(), owner);
      KeepPlaced(&dialog, this, CentreRule::WindowRect);
      if (dialogFlags & 0x800) AddHelpButton(&dialog);
      if (dialog.exec() != QDialog::Accepted) return false;
    } else {
      QPrintDialog dialog(printer.get(), owner);
      dialog.setMinMax(static_cast<int>(Num(a, "MinPage", 1)), static_cast<int>(Num(a, "MaxPage", 1)));
      dialog.setFromTo(static_cast<int>(Num(a, "FromPage", 1)), static_cast<int>(Num(a, "ToPage", 1)));
      QAbstractPrintDialog::PrintDialogOptions options = dialog.options();
      // The flags switch options off while Qt's switch them on, hence the negation. Collating is
      // offered in any case.
      options.setFlag(QAbstractPrintDialog::PrintSelection, !(dialogFlags & 0x4));
      options.setFlag(QAbstractPrintDialog::PrintPageRange, !(dialogFlags & 0x8));
      options.setFlag(QAbstractPrintDialog::PrintCollateCopies, true);
      // 0x180000 joins 0x80000 (disable) and 0x100000 (hide); either one removes the option.
      options.setFlag(QAbstractPrintDialog::PrintToFile, !(dialogFlags & 0x180000));
      dialog.setOptions(options);
      // With both bits set the page range wins, because it is set last.
      if (dialogFlags & 0x1) dialog.setPrintRange(QAbstractPrintDialog::Selection);
      if (dialogFlags & 0x2) dialog.setPrintRange(QAbstractPrintDialog::PageRange);
      if (dialogFlags & 0x10) printer->setCollateCopies(true);
      KeepPlaced(&dialog, this, CentreRule::WindowRect);
      if (dialogFlags & 0x800) AddHelpButton(&dialog);
      // A print to a file takes the program's one road: the name as typed, judged before the
      // dialog closes (a refusal told and the dialog left open), never Qt's own look at it.
      bool toFile = false;
      QString typed;
      // The judging runs while exec() is still going and writes its result into file. It returns
      // false if this dialog could not be fitted with it, which the check after exec() relies on.
      const bool asTyped = TakePrintToFileAsTyped(
          dialog, toFile, typed,
          [&file](const QString& name, const QString& proposed) { return JudgeTypedPrintFile(name, proposed, file); });
      if (dialog.exec() != QDialog::Accepted) return false;
      // Without the fitted judging no file name has been checked, so PDF output is refused and the
      // dialog counts as cancelled.
      if (!asTyped && printer->outputFormat() == QPrinter::PdfFormat) {
        MsgBox("This print dialog is not the one the program knows, so it prints to no file. Choose a printer.",
               vbOKOnly + vbExclamation, "Print");
        return false;
      }
      // Range and collate bits are cleared first, then set from what the user left. Starting with
      // 0x12 (pages, collated), a choice of all pages uncollated gives 0, while a selection,
      // collated, gives 0x11.
      long f = dialogFlags & ~0x3L & ~0x10L;
      if (dialog.printRange() == QAbstractPrintDialog::Selection) f |= 0x1;
      if (dialog.printRange() == QAbstractPrintDialog::PageRange) f |= 0x2;
      if (printer->collateCopies()) f |= 0x10;
      a["Flags"] = std::to_string(f);
      a["FromPage"] = std::to_string(dialog.fromPage());
      a["ToPage"] = std::to_string(dialog.toPage());
    }
    // The setup dialog has no judged file, so its name comes from the printer; the print dialog
    // uses the judged one, which can differ from what was typed.
    if (printer->outputFormat() == QPrinter::PdfFormat) {
      a["Printer"] = kPdfDevice;
      a["OutputFile"] = setup ? FromQString(printer->outputFileName()) : file;
    } else {
      a["Printer"] = FromQString(printer->printerName());
    }
    a["Copies"] = std::to_string(printer->copyCount());
    a["Orientation"] = printer->pageLayout().orientation() == QPageLayout::Landscape ? "2" : "1";
    // A size outside the table gives 0 although its field bit is set below.
    a["PaperSize"] = std::to_string(PaperCodeOf(printer->pageLayout().pageSize().id()));
    // 3 is 0x1 for the orientation plus 0x2 for the paper size, the two values given above.
    a["Fields"] = "3";
    return true;
  };
  const ControlDialogResult result = Dialogs().ControlDialog(request);
  // Raised before the answers are read, so the properties keep their values after a cancel, apart
  // from the masked flags.
  if (!result.ok) RaiseCommDlgError(0);
  const auto& a = result.answer;
  // From here on each missing answer falls back to the property's present value. The page setup
  // dialog gives no flags or page range of its own, so those stay as they were.
  flags_ = static_cast<int32_t>(Num(a, "Flags", dialogFlags)) & ~kHookFlags;
  copies_ = static_cast<int16_t>(Num(a, "Copies", copies_));
  fromPage_ = static_cast<int16_t>(Num(a, "FromPage", fromPage_));
  toPage_ = static_cast<int16_t>(Num(a, "ToPage", toPage_));
  minPage_ = static_cast<int16_t>(Num(a, "MinPage", minPage_));
  maxPage_ = static_cast<int16_t>(Num(a, "MaxPage", maxPage_));
  // A printer object numbered for the caller only when it asked for one.
  hdc_ = (dialogFlags & 0x300) ? ++g_nextPrinterObject : 0;
  DevMode m;
  m.fields = static_cast<uint32_t>(Num(a, "Fields", 0));
  m.orientation = static_cast<int16_t>(Num(a, "Orientation", 0));
  m.paperSize = static_cast<int16_t>(Num(a, "PaperSize", 0));
  TakeDevMode(m);
  PrinterNames chosen;
  const auto it = a.find("Printer");
  // PDF output has no entry to look up in the profile: the driver stays empty and the port carries
  // the file.
  if (it != a.end() && it->second == kPdfDevice) {
    const auto file = a.find("OutputFile");
    chosen = {kPdfDevice, "", file == a.end() ? std::string() : file->second};
  } else {
    driverAndPort(it == a.end() ? std::string() : it->second, &chosen);
  }
  devName_ = chosen.device;
  driverName_ = chosen.driver;
  outputPort_ = chosen.port;
  // The result is dropped on purpose of the flow: the print choice stands even if the default
  // cannot be stored. ApplyDefaultPrinter, by contrast, raises an error for the same failure.
  if (printerDefault_) (void)SetDefaultPrinter(m, BuildDevNames(chosen));
}

void CBRPrintDialogCtrl::ApplyDefaultPrinter() {
  (void)ReadProfile();
  // Uses the properties as they stand, whether set by the dialog or by the caller. Names too long
  // to pack give an empty record, which ends in the same error as a failed store.
  const std::string names = BuildDevNames({devName_, driverName_, outputPort_});
  const long result = names.empty() ? kCdErrSetDefaultPrinter : SetDefaultPrinter(CurrentDevMode(), names);
  if (result != 0) RaiseCommDlgError(kCdErrSetDefaultPrinter);
}

// Each printer adds "name=value|" and one more bar closes the list: two printers give
// "A=drv,p1|B=drv,p2||", and none gives "|".
void CBRPrintDialogCtrl::ListPrinters() {
  const WinIni ini = ReadProfile();
  std::string list;
  for (const auto& [key, value] : ini.Entries("devices")) list += key + "=" + value + "|";
  printers_ = list + "|";
}

}  // namespace tw::brdialog
