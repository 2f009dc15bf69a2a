#include "ipic/menu/logic/ipic_menu.h"

#include <exception>
#include <utility>

#include "core/files/bls_folders.h"
#include "core/files/company_stamp.h"
#include "core/files/company_setup.h"
#include "core/files/file_result.h"
#include "core/files/ipic_info.h"
#include "core/files/look_only.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "ipic/indexfiles/logic/index_files.h"
#include "platform/basic/convert.h"
#include "platform/basic/dates.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/kestrix/kestrix.h"
#include "shell/logic/main_menu_checks.h"
#include "shell/logic/menu_targets.h"
#include "shell/logic/problem_log_copy.h"

namespace tw {
namespace {

IndexFileService* g_menuIndexFiles = nullptr;
const FileVersionsSeen* g_loadStepsRead = nullptr;

String Digits(Long n) { return CStr(n); }

// The trace shorthands: D (company and folders, LastIpicDataFile), C(h, d[, u]).
void LogCompanyLines(bool withOrigin, bool withS9 = true) {
  LogTrace(" CompanyName = " + g.CompanyName);
  LogTrace(" HoldSysInfoData = " + g.HoldSysInfoData);
  LogTrace(" DiskDriveDefault = " + g.DiskDriveDefault);
  if (withOrigin) LogTrace(" OrigDiskDriveDefault = " + g.OrigDiskDriveDefault);
  if (withS9) LogTrace(" S$(9)= " + g.LastIpicDataFile());
}

String TripleText(bool withProjection) {
  String text = "HoldIpicButton = " + Digits(g.HoldIpicButton) + "  DISdontAutoLoadOption = " +
                Digits(g.DISDontAutoLoadOption);
  if (withProjection) text += "  Use23ForProj = " + Digits(g.Use23ForProj);
  return text;
}

void SetTriple(Integer button, Integer projection, Integer autoLoad) {
  g.HoldIpicButton = button;
  g.Use23ForProj = projection;
  g.DISDontAutoLoadOption = autoLoad;
}

// Load steps 2 to 9 (step 1, HoldIpicButton, is the caller's).
IpicLoadStepsEnd RunLoadSteps(const IpicLoadStepsView& view) {
  const String settingsPath = g.DiskDriveDefault + kIpicInfoFileName;
  const FileLookup settings =
      ExistQuietly(settingsPath) ? FileLookup{FileIs::kThere, String()} : LookForFile(settingsPath);
  if (settings.is == FileIs::kNotToBeLookedFor) {
    // The settings may be there: the user is not sent to make new ones in their place.
    MsgBox("The IPIC settings file " + String(kIpicInfoFileName) + " cannot be read: " + settings.refusal +
               ", so no IPIC data is loaded.",
           vbOKOnly + vbExclamation, "IPIC METHOD SETTINGS NOT READ");
    return IpicLoadStepsEnd::SettingsNotRead;
  }
  if (settings.is == FileIs::kNotThere) {
    g.MessageText =
        "Click on the Yes button to go to the IPIC Settings Menu to specify and save the proper method settings and "
        "pool number assignments.";
    MsgBox(g.MessageText, vbOKOnly, "IPIC METHOD SETTINGS NOT YET SELECTED!");
    OpenMenuTarget(MenuTarget::IpicMethodSettings);
    return IpicLoadStepsEnd::NoSettings;
  }
  g.DisablePpiReassignment = 0;
  g.MoreThan12MonthsInflation = 0;
  g.InputGrandTotal = 0;
  if (g.IndexMonth() != g.PriorYearIndexMonth()) {
    // The question's line breaks are line feed first, as the message has always had them.
    const String br = String("\n\r");
    g.MessageText =
        "The current and prior year index months are different which will result in less than 12 months inflation "
        "being calculated for the index calculations." +
        br + br + "Click Yes if this is correct." + br + br + "Click on No for more than 12 months inflation." + br +
        br +
        "Click on Cancel if neither is not correct and you wish to select different index months in the IPIC "
        "Settings Screen.";
    const int answer = MsgBox(g.MessageText, vbYesNoCancel, "DIFFERENT CURRENT AND PRIOR YEAR INDEX MONTHS!");
    if (answer == vbNo) {
      g.MoreThan12MonthsInflation = 1;
    } else if (answer != vbYes) {
      OpenMenuTarget(MenuTarget::IpicMethodSettings);
      return IpicLoadStepsEnd::SettingsChosen;
    }
  }
  // The settings read again keep the data input workbook a load read, so that Load Last
  // loads it without asking; a damaged file has been reported, its defaults stand. The data
  // input screen shows the settings this read found: its stamp holds the file as this read
  // opened it, so that a change made after it is one the screen's save is refused for.
  const FileVersionsSeen read;
  (void)RereadIpicInfoKeepingLoadedWorkbook();
  if (view.setText1) view.setText1(kIpicMenuDataInputWork);
  struct Held {
    const FileVersionsSeen* before;
    explicit Held(const FileVersionsSeen& read) : before(std::exchange(g_loadStepsRead, &read)) {}
    ~Held() { g_loadStepsRead = before; }
  } held(read);
  const bool shown = OpenMenuTarget(MenuTarget::IpicDataInput);
  if (view.setText1) view.setText1(IpicLastDataFileText());
  return shown ? IpicLoadStepsEnd::DataScreen : IpicLoadStepsEnd::NoDataScreen;
}

}  // namespace

// ---- Temporary settings ---------------------------------------------------------------

namespace {

bool AnythingPutAside() {
  const IpicNextCalculationSettings& next = g.IpicNextCalculation;
  return !g.PutAsideIndexMonth().empty() || !g.PutAsidePriorYearIndexMonth().empty() ||
         !g.PutAsideBlsWeightsCode().empty() || next.indexMonth || next.priorYearIndexMonth;
}

bool SamePools(const BArray<Integer>& a, const BArray<Integer>& b) {
  if (a.LBound() != b.LBound() || a.UBound() != b.UBound()) return false;
  for (long p = a.LBound(); p <= a.UBound(); ++p)
    if (a(p) != b(p)) return false;
  return true;
}

void RestoreOptionByCode(const String& code) {
  if (!g.TenPercentPools.InBounds(0)) return;
  if (code == "1") {
    g.TenPercentPools(0) = 0;
  } else if (code == "2") {
    g.TenPercentPools(0) = 1;
    g.BlsWeightsPoolTotal() = 1;
  } else if (code == "3") {
    // On with the total-dollar denominator: the temporary pool-dollar denominator goes too.
    g.TenPercentPools(0) = 1;
    g.BlsWeightsPoolTotal() = 0;
  }
  // Every pool takes the option of element 0 (an unknown code changes only that).
  for (long p = g.TenPercentPools.LBound(); p <= g.TenPercentPools.UBound(); ++p)
    g.TenPercentPools(p) = g.TenPercentPools(0);
}

}  // namespace

void PutAsideTenPercentOption() {
  IpicNextCalculationSettings& next = g.IpicNextCalculation;
  next.tenPercentOption = true;
  next.ownTenPercentPools = g.TenPercentPools;
  next.ownBlsWeightsPoolTotal = g.BlsWeightsPoolTotal();
}

bool TenPercentOptionAsPutAside() {
  const IpicNextCalculationSettings& next = g.IpicNextCalculation;
  return next.tenPercentOption && next.ownBlsWeightsPoolTotal == g.BlsWeightsPoolTotal() &&
         SamePools(next.ownTenPercentPools, g.TenPercentPools);
}

void NoteTemporaryIpicSettingsFolder() { g.IpicNextCalculation.folder = g.DiskDriveDefault; }

void ForgetTemporaryIpicSettings() {
  g.PutAsideIndexMonth().clear();
  g.PutAsidePriorYearIndexMonth().clear();
  g.PutAsideBlsWeightsCode().clear();
  g.IpicNextCalculation = IpicNextCalculationSettings{};
}

bool UndoTemporaryIpicSettings() {
  const bool any = AnythingPutAside();
  const IpicNextCalculationSettings& next = g.IpicNextCalculation;
  if (next.indexMonth) {
    g.IndexMonth() = next.ownIndexMonth;
  } else if (!g.PutAsideIndexMonth().empty()) {
    g.IndexMonth() = g.PutAsideIndexMonth();
  }
  if (next.priorYearIndexMonth) {
    g.PriorYearIndexMonth() = next.ownPriorYearIndexMonth;
  } else if (!g.PutAsidePriorYearIndexMonth().empty()) {
    g.PriorYearIndexMonth() = g.PutAsidePriorYearIndexMonth();
  }
  if (!g.PutAsideBlsWeightsCode().empty()) {
    if (next.tenPercentOption) {
      g.TenPercentPools = next.ownTenPercentPools;
      g.BlsWeightsPoolTotal() = next.ownBlsWeightsPoolTotal;
    } else {
      RestoreOptionByCode(g.PutAsideBlsWeightsCode());
    }
  }
  ForgetTemporaryIpicSettings();
  return any;
}

bool EndTemporaryIpicSettings() {
  // The settings file never held the temporary values: putting the company's own back in
  // memory is all there is to do.
  UndoTemporaryIpicSettings();
  return true;
}

// ---- Load -------------------------------------------------------------------------------

String IpicLastDataFileText() {
  // Shown with this system's separators; the stored name keeps its bytes.
  const String file = NormalizeSeparators(IpicDataFileShown());
  if (file.empty() || g.IpicDataSheetName().empty()) return file;
  return file + "  (sheet " + g.IpicDataSheetName() + ")";
}

String IpicMenuMainCaption() { return "IPIC MENU FOR" + Space(22) + g.CompanyName; }

std::vector<String> IpicMenuIndexFolders() {
  std::vector<String> folders;
  const String current = CurrentDirectory();
  if (!current.empty()) {
    folders.push_back(current + "\\");
    folders.push_back(current + "\\bls\\");
  }
  if (!g.DiskDriveDefault.empty()) folders.push_back(g.DiskDriveDefault);
  if (!g.HoldSysInfoData.empty()) {
    folders.push_back(g.HoldSysInfoData + "\\bls\\");
    folders.push_back(g.HoldSysInfoData + "\\");
  }
  return folders;
}

bool MayHoldMatch(const String& folder, const String& pattern) {
  if (ExistQuietly(folder + pattern)) return true;
  try {
    return !LookupRefusal(folder + pattern).empty();
  } catch (const std::exception&) {
    return false;
  }
}

namespace {

// The menu's folders looked in one by one: a folder whose look fails is passed over (named,
// with what failed) and the look goes on in the next, so no failure is taken for "none".
FolderFileLook LookInMenuFolders(const String& pattern) {
  FolderFileLook look;
  for (const String& folder : IpicMenuIndexFolders()) {
    FolderFileLook here;
    try {
      here = LookInFolders({folder}, pattern);
    } catch (const std::exception& e) {
      here.passedOver = folder;
      here.refusal = e.what();
    }
    if (!here.path.empty()) {
      look.path = here.path;
      return look;
    }
    if (look.passedOver.empty() && !here.passedOver.empty()) {
      look.passedOver = here.passedOver;
      look.refusal = here.refusal;
    }
  }
  return look;
}

}  // namespace

bool IndexFilesMayBeThere(const String& pattern) {
  const FolderFileLook look = LookInMenuFolders(pattern);
  if (!look.path.empty()) return true;
  if (look.passedOver.empty()) return false;
  TellBlsFilesMayBeThere(look, pattern);
  return true;
}

bool FinalPpiFilesMayBeThere() {
  if (LookInMenuFolders("*.ppi").path.empty()) return IndexFilesMayBeThere("*.ppi");
  return IndexFilesMayBeThere("*final.ppi");
}

void FindIndexFilesForMenu() {
  g.CpiHistoryState = IndexFilesMayBeThere("*.cpi") ? 1 : 0;
  g.PpiHistoryState = IndexFilesMayBeThere("*.ppi") ? 1 : 0;
  g.FinalPpiFilesFound = FinalPpiFilesMayBeThere() ? 1 : 0;
}

String IpicFileListCaption() {
  // By the files the menu found (FindIndexFilesForMenu), which are the files the list shows;
  // the types a run last used say nothing about the list.
  const bool cpi = g.CpiHistoryState != 0;
  const bool ppi = g.PpiHistoryState != 0;
  if (cpi && !ppi) return "List of CPI files available:";
  if (ppi && !cpi) return "List of PPI files available:";
  return "List of CPI and PPI files available:";
}

bool IsEarlyJanuaryLabel(const String& label) {
  if (!IsDate(label)) return false;
  const DateTime date = DateValue(label);
  return Month(date) == 1 && Day(date) < 15;
}

IpicMenuLoad LoadIpicMenu() {
  IpicMenuLoad out;
  LogSeparator(2);
  LogCompanyBanner("+++++++++++++++ Entry frmIpicMenu Form Load ++++++++++++++++   ");
  LogCompanyLines(false, false);
  LogTrace(" HoldIpicButton = " + Digits(g.HoldIpicButton) + "   DISDontAutoLoadOption = " +
           Digits(g.DISDontAutoLoadOption));
  LogTrace(" S$(9)= " + g.LastIpicDataFile());
  LogSeparator(2);
  LogTrace("+++++++++++++++ Entry frmIpicMenu Form Load ++++++++++++++++ " + g.CompanyName);
  LogValue("HoldXLPFound = ", g.HoldXLPFound);
  LogValue("HoldXLPReserveAmt = ", g.HoldXLPReserveAmt);
  LogValue("HoldGTReserve = ", g.HoldGTReserve);
  LogValue("HoldXLPMonth = ", g.HoldXLPMonth);
  LogValue("HoldApprMonth = ", g.HoldApprMonth);

  g.HoldIpicButton = 0;
  if (g.CompanyName.empty()) {
    g.HoldGetCoinfoWhereFrom = "frmIpicMenu-1";
    (void)ReadCompanySetup();  // a failed read has been reported
  }
  g.IpicPeriod = 0;
  (void)GetIpicInfo();  // a damaged settings file has been reported; its defaults stand
  const Long workbookYear = DeriveIpicPeriod();
  g.PpiFilesFound = 0;

  // Last year's reports workbook and the projection buttons.
  out.command2Visible = out.command12Visible = MayHoldMatch(g.DiskDriveDefault, "i*.xlp");
  const String month = Digits(g.YearEndMonthNumber());
  g.IpicReportsFile = g.DiskDriveDefault + "IPICRpts" + month + Digits(workbookYear) + ".xlp";
  g.LastYearReportsFound = 0;
  LogSeparator(3);
  LogTrace("----- CHECK TO SEE IF CALCULATED .XLP FILE IS AVAILABLE -----  " + g.IpicReportsFile);
  LogSeparator(3);
  // A workbook that could not be looked for keeps its button: its read says why.
  if (ExistQuietly(g.IpicReportsFile) || FileMayExist(g.IpicReportsFile)) {
    out.command13Caption = "Use " + month + "/" + Digits(workbookYear) + " Year end Report 23 for Projection";
    LogTrace("     ----- CALCULATED .XLP FILE IS AVAILABLE -----  ");
  } else {
    LogTrace("     ----- Check for 52-53 week year -----  " + g.IpicReportsFile);
    if (IsEarlyJanuaryLabel(g.IpicPeriodName)) {
      // A 52-53 week year closed early in January belongs to the year before; that
      // workbook is not looked for here (the data screen reports it when it is missing).
      g.IpicReportsFile = g.DiskDriveDefault + "IPICRpts" + month + Digits(workbookYear - 1) + ".xlp";
      out.command13Caption = "Use " + month + "/" + Digits(workbookYear - 1) + " Year end Report 23 for Projection";
      g.LastYearReportsFound = 1;
    } else {
      out.command13Visible = false;
      LogTrace("     ----- CALCULATED .XLP FILE IS NOT AVAILABLE -----  ");
    }
  }

  if (g.CostComplementsRequired() == 0) {
    out.command5Visible = false;
    out.command5Caption.clear();
  } else {
    out.command5Caption = kIpicMenuCommand5Caption;
  }
  out.command7Caption = "Web Download of CPI or PPI files" + g.CrLf + g.CrLf + "Internet connection required!!!!!";
  out.label1 = "Last Excel Input File Loaded:";
  out.text1 = IpicLastDataFileText();
  out.label3 = "Program file path= " + NormalizeSeparators(g.HoldSysInfoProg);
  out.label5 = "Top level data file path= " + NormalizeSeparators(g.HoldSysInfoData);
  out.label4 = "Current directory= " + NormalizeSeparators(CurrentDirectory());
  out.label9 = "Company data path: " + NormalizeSeparators(g.DiskDriveDefault);

  FindIndexFilesForMenu();
  if ((g.CurrentYearIndexType() == "Final" || g.PriorYearIndexType() == "Final") && g.FinalPpiFilesFound == 0) {
    MsgBox("You have specified that Final Indexes to be used, but there are no Final index files available!", vbOKOnly,
           "Final Indexes Specified");
  }
  out.command8Visible = g.PpiHistoryState != 0;
  out.command9Visible = g.CpiHistoryState != 0;
  out.label2 = IpicFileListCaption();
  g.Use23ForProj = 0;
  return out;
}

// ---- Load buttons -------------------------------------------------------------------------

const FileVersionsSeen* IpicLoadStepsRead() { return g_loadStepsRead; }

IpicLoadStepsEnd IpicLoadLastDataFile(const IpicLoadStepsView& view) {
  LogTrace("Entry Selection " + StringOf(71, '1'));
  LogCompanyBanner("+++++++++++++++ frmIpicMenu button 1 click Entry ++++++++++++++++   ");
  LogCompanyLines(true);
  LogSeparator(2);
  LogSeparator(3);
  if (g.HoldIpicButton != 0 && g.HoldIpicButton != 1) {
    LogTrace("+++++++++++++++++++COMMAND 1 CODE ENTERED FROM ANOTHER BUTTON ++++++++++++++++");
  } else {
    // The button's own press (again, too) loads the remembered file: a file dialog an
    // earlier load fell back to, for want of one, is not asked for again.
    g.HoldIpicButton = 1;
    g.DISDontAutoLoadOption = 0;
    LogTrace("------------COMMAND 1 PRESSED --------------------------");
  }
  LogTrace(TripleText(true) + "   " + g.LastIpicDataFile());
  LogSeparator(3);
  const IpicLoadStepsEnd end = RunLoadSteps(view);
  if (end == IpicLoadStepsEnd::DataScreen || end == IpicLoadStepsEnd::NoDataScreen) {
    LogTrace(TripleText(false));
    LogCompanyLines(false);
    LogTrace("Exit Selection " + StringOf(71, '1'));
    LogSeparator(2);
  }
  return end;
}

IpicLoadStepsEnd IpicLoadDifferentDataFile(const IpicLoadStepsView& view) {
  LogTrace("Entry Selection " + StringOf(72, '2'));
  LogCompanyBanner("+++++++++++++++ frmIpicMenu button 2 click Entry ++++++++++++++++   ");
  LogCompanyLines(false);
  LogSeparator(2);
  g.HoldIpicButton = 2;
  g.DISDontAutoLoadOption = 2;
  LogTrace("");
  LogTrace(TripleText(false));
  LogSeparator(3);
  const IpicLoadStepsEnd end = IpicLoadLastDataFile(view);
  SetTriple(0, 0, 0);
  LogSeparator(3);
  LogTrace("------------Selection 2 RESET --------------------------");
  LogTrace(TripleText(false));
  LogSeparator(3);
  LogCompanyLines(false);
  LogTrace("Exit Selection " + StringOf(72, '2'));
  LogSeparator(2);
  return end;
}

IpicLoadStepsEnd IpicLoadLastYearReport23(const IpicLoadStepsView& view) {
  LogTrace("Entry Selection " + StringOf(71, '3'));
  LogCompanyBanner("+++++++++++++++ frmIpicMenu button 3 click Entry ++++++++++++++++   ");
  LogCompanyLines(false);
  LogSeparator(2);
  SetTriple(3, 2, 1);
  LogTrace("");
  LogTrace(TripleText(true) + "   Next Period to Close = " + g.PeriodName.Get(g.PeriodsClosed + 1));
  LogSeparator(3);
  const IpicLoadStepsEnd end = IpicLoadLastDataFile(view);
  SetTriple(0, 0, 0);
  LogSeparator(3);
  LogTrace("------------COMMAND 3 RESET --------------------------   s$(9) =  " + g.LastIpicDataFile());
  LogTrace(TripleText(true));
  LogSeparator(3);
  LogCompanyLines(false);
  LogTrace("Exit Selection " + StringOf(62, '3'));
  LogSeparator(2);
  return end;
}

IpicLoadStepsEnd IpicLoadDifferentReport23(const IpicLoadStepsView& view) {
  LogTrace("Entry Selection " + StringOf(72, '4'));
  LogCompanyBanner("+++++++++++++++ frmIpicMenu button 4 click Entry ++++++++++++++++   ");
  LogCompanyLines(false);
  LogSeparator(2);
  SetTriple(4, 1, 1);
  LogTrace("");
  LogTrace(TripleText(true));
  LogSeparator(3);
  const IpicLoadStepsEnd end = IpicLoadLastDataFile(view);
  SetTriple(0, 0, 0);
  LogSeparator(3);
  LogTrace("------------COMMAND 4 RESET --------------------------");
  LogTrace(TripleText(true));
  LogSeparator(3);
  LogCompanyBanner("+++++++++++++++ frmIpicMenu button 4 click Exit ++++++++++++++++   ");
  LogCompanyLines(false);
  LogTrace("Exit Selection " + StringOf(72, '4'));
  LogSeparator(2);
  return end;
}

// ---- Other buttons --------------------------------------------------------------------------

void IpicViewReports() {
  g.IpicYear = 0;
  g.IpicStatus = IpicRunNoEarlyEnd;
  g.LastIpicDataFile().clear();
  if (!MayHoldMatch(g.DiskDriveDefault, "i*.xlp")) return;
  OpenMenuTarget(MenuTarget::IpicReports);  // the window unloads itself when nothing was opened
  if (g.IpicStatus == IpicRunAbandoned) g.IpicStatus = IpicRunNoEarlyEnd;
}

void IpicIndexHistory(bool ppi) {
  Integer& state = ppi ? g.PpiHistoryState : g.CpiHistoryState;
  if (state == 1) {
    state = 2;
    OpenMenuTarget(MenuTarget::IpicIndexHistory);
  } else {
    MsgBox(ppi ? "No PPI files are available to create this report." : "No CPI files are available to create this report.");
  }
}

bool IpicMenuReturn(const CompanyWriteRoad& road) {
  UndoTemporaryIpicSettings();
  // What the settings file lacks of the settings in memory is written; a file that already
  // holds them is left as it is (also one edited by hand since it was read). A write that
  // cannot be made does not keep the user on the menu: one message says what was not saved.
  std::vector<String> told;
  const FileMessageSink previous = CurrentFileMessageSink();
  SetFileMessageSink([&told](const String& message, const String&) { told.push_back(message); });
  IpicInfoDifference difference;
  FileResult written;
  // A company that can only be looked at keeps its settings file as it is, without a word:
  // every save of the visit was refused as it was asked for.
  const bool readOnly = !OpenCompanyReadOnlyReason().empty();
  try {
    difference = IpicInfoDifferenceFromFile();
    if (readOnly) difference.differs = false;
    if (difference.built && difference.differs) {
      written.ok = false;
      written.message = "a screen of the company was kept open with entries not saved";
      (void)road(kIpicMenuReturnWords, [&] {
        written = WriteIpicInfo();
        return written.ok;
      });
    }
  } catch (...) {
    SetFileMessageSink(previous);
    throw;
  }
  SetFileMessageSink(previous);
  const bool saved = difference.built && (!difference.differs || written.ok);
  if (!saved) {
    String lines;
    for (const String& line : difference.notInFile) lines += "\r\n   " + line;
    const String why = !told.empty() ? told.front() : written.message;
    MsgBox("The IPIC settings were not saved when you left the IPIC menu: " + why +
               (lines.empty() ? String()
                              : "\r\n\r\nThese settings of this visit are not in the file:" + lines) +
               "\r\n\r\nWhat was saved before (on the settings and pool number screens, by a load or by a run) "
               "stays in the file. You are returned to the main menu.",
           vbOKOnly + vbExclamation, kIpicSettingsNotSavedTitle);
    LogTrace(" IPIC menu return: settings not written: " + why);
  } else if (!difference.differs) {
    LogTrace(" IPIC menu return: " + g.DiskDriveDefault + kIpicInfoFileName + " already holds the settings");
  }
  LogSeparator(3);
  LogTrace("============= Leaving frmIpicMenu Screen ============S$(9) = " + g.LastIpicDataFile());
  LogTrace(TripleText(true) + "   " + g.LastIpicDataFile());
  LogSeparator(3);
  return saved;
}

void IpicMenuUnload() {
  // Temporary settings end with the menu; the file never held them, so nothing is written.
  (void)EndTemporaryIpicSettings();
  LogCompanyBanner("+++++++++++++++ frmIpicMenu form unload event Probably Form X'ed ++++++++++++++++   ");
  LogTrace(" HoldSysInfoData = " + g.HoldSysInfoData);
  LogTrace(" DiskDriveDefault = " + g.DiskDriveDefault);
  LogTrace(" origDiskDriveDefault = " + g.OrigDiskDriveDefault);
  LogTrace(" S$(9)= " + g.LastIpicDataFile());
  LogSeparator(2);
}

void IpicMenuActivated() {
  if (g_menuIndexFiles) {
    g_menuIndexFiles->OnIpicMenuActivated();
  } else if (g.DownloadAttempt == 4) {
    g.DownloadAttempt = 0;
  }
}

void IpicMenuChangeTopLevel() {
  LogSeparator(2);
  LogCompanyBanner("+++++++++++++++ Menu Specify Top Level Path - frmMain ++++++++++++++++   ");
  LogTrace(" PeriodName(endyear) = " + g.PeriodName.Get(g.PeriodsClosed));
  LogTrace(" HoldSysInfoProg = " + g.HoldSysInfoProg);
  LogTrace(" HoldSysInfoData = " + g.HoldSysInfoData);
  LogTrace(" CurDir = " + CurrentDirectory());
  LogTrace(" DiskDriveDefault = " + g.DiskDriveDefault);
  LogTrace(" HoldIpicButton = " + Digits(g.HoldIpicButton) + "   DISDontAutoLoadOption = " +
           Digits(g.DISDontAutoLoadOption));
  LogTrace(" S$(9)= " + g.LastIpicDataFile());
  LogSeparator(2);
  g.LastIpicDataFile().clear();
}

String IpicAuditText() {
  return "Company Data Path = " + g.DiskDriveDefault + g.CrLf + "HoldXLPFound = " + g.HoldXLPFound + g.CrLf +
         "HoldXLPReserveAmt = " + CStr(g.HoldXLPReserveAmt) + g.CrLf + "HoldGTReserve = " + CStr(g.HoldGTReserve) +
         g.CrLf + "HoldXLPMonth = " + g.HoldXLPMonth + g.CrLf + "HoldApprMonth = " + g.HoldApprMonth;
}

void ShowIpicAudit() { MsgBox(IpicAuditText(), vbOKOnly, "Tarnwick .XLP Audit"); }

bool IpicMenuSaveLog() {
  return SaveProblemLog(kIpicMenuLogPrompt, ProblemLogSavedBanner("frmIpicMenu")).saved;
}

IndexFileService* IpicMenuIndexFiles() { return g_menuIndexFiles; }
void SetIpicMenuIndexFiles(IndexFileService* service) { g_menuIndexFiles = service; }

}  // namespace tw
