#include "ipic/datainput/logic/data_input_load.h"

#include "core/files/company_stamp.h"
#include "core/files/ipic_info.h"
#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "ipic/datainput/logic/category_codes.h"
#include "ipic/datainput/logic/data_input_screen.h"
#include "ipic/datainput/logic/excel_copy.h"
#include "ipic/datainput/logic/projection.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/excel_file_grid.h"
#include "platform/gridio/workbook_io.h"
#include "platform/kestrix/kestrix.h"

namespace tw {

namespace {

const String kBr = "\r\n";

String Digits(Long n) { return CStr(n); }

void LogCompanyLines() {
  LogTrace(" CompanyName = " + g.CompanyName);
  LogTrace(" HoldSysInfoData = " + g.HoldSysInfoData);
  LogTrace(" DiskDriveDefault = " + g.DiskDriveDefault);
  LogTrace(" origDiskDriveDefault = " + g.OrigDiskDriveDefault);
  LogTrace(" S$(9)= " + g.LastIpicDataFile());
}

bool ExcelFormatName(const String& path) {
  const String last = LCase(Right(path, 1));
  return last == "x" || last == "m" || last == "p";
}

// Where the remembered workbook lies: a name without a folder is a file of the company
// folder, as every stored name is. One reached through a folder of the company folder that
// is a link out of it is refused (raises, naming it).
String LastIpicDataFileOnDisk() {
  const String& stored = g.LastIpicDataFile();
  const String path = CompanyFileOfStoredName(stored, g.DiskDriveDefault, false);
  return path.empty() ? stored : path;
}

// Where the load reads from next.
enum class Source { Dialog, Read };

// The load choice (the table of the four menu buttons).
Source ChooseSource() {
  String& path = g.LastIpicDataFile();
  if (g.HoldIpicButton != 3) {
    if (path.empty()) {
      g.DISDontAutoLoadOption = 2;
      return Source::Dialog;
    }
    if (g.DISDontAutoLoadOption == 2) {
      path.clear();
      return Source::Dialog;
    }
  }
  LogTrace("<<<<<< LoadLastYearXLP Code >>>>> " + path);
  // A remembered projection workbook is no data input workbook: it is forgotten, and the
  // data input dialog asks for one.
  if (LCase(Right(path, 1)) == "p") path.clear();
  if (g.Use23ForProj == 0) return path.empty() ? Source::Dialog : Source::Read;
  if (g.Use23ForProj == 1) return Source::Dialog;
  path.clear();
  LogTrace("<<<<<< LoadLastYearXLP Code >>>>> S$(9) set to = " + path);
  LastYearReportsWorkbookName();
  return Source::Read;
}

// The Open dialog of the load.
void ShowLoadDialog(DataInputScreen& screen) {
  LogTrace("<<<<<< LoadSelectedXLPFile Code >>>>> Use23ForProj = " + Digits(g.Use23ForProj) + "  " +
           g.LastIpicDataFile());
  DataInputDialogRequest request;
  request.initialDir = g.DiskDriveDefault;
  if (g.Use23ForProj == 1 || g.Use23ForProj == 2) {
    request.title = kProjectionDialogTitle;
    request.defaultExt = ".xlp";
    request.fileName = ".xlp";
    request.filter = kProjectionDialogFilter;
  } else {
    request.title = g.HoldIpicButton == 1 ? kDataInputDialogTitleNotFound : kDataInputDialogTitle;
    request.defaultExt = ".xlsx";
    request.fileName = ".xlsx";
    request.filter = kDataInputDialogFilter;
  }
  g.LastIpicDataFile() = screen.ShowOpenDialog(request);
}

void ResetPointers(DataInputScreen& screen) {
  screen.SetHourglass(false);
  screen.Grid().SetMousePointer(0);
}

// The steps after the read.
void FinishLoad(DataInputScreen& screen, const String& folder) {
  WorkbookGrid& grid = screen.Grid();
  ResetPointers(screen);
  try {
    SetCurrentDirectory(folder);
  } catch (const BasicError&) {
    // the remembered folder is gone: the current one stays
  }
  if (g.TenPercentPools(0) == 0 || g.BlsWeightsPoolTotal() != 0) screen.ShowTenPercentTotal(false, String());
  g.IpicDataSheetName() = grid.NumSheets() > 1 ? grid.SheetName(grid.Sheet()) : String();
  grid.SetSelection(1, 1, 3, 1);
  grid.SetSelectionFontBold(true);
  ReadTable5CategoryNames();
  grid.SetShowRowHeading(true);
  screen.SetStatus(false, String());
  grid.SetRowHeadingWidth(1100);
  grid.SetGridOptionI(true);
  if (grid.Sheet() == 0) grid.SetSheet(1);
  for (Long k = 1; k <= grid.NumSheets(); ++k) grid.SetSheetIsSelected(k, k == grid.Sheet());
  grid.SetSheetTabsMode(2);
  grid.SetFrozenColCount(0);
  grid.SetFrozenRowCount(0);
  screen.SetZoomText("Zoom " + Digits(grid.ZoomPercent()) + " %");
  screen.SetLabel2("File path and name:" + IpicDataFileShown());
  if (g.PeriodsClosed > 0) {
    screen.SetPeriodLabels(true, "Last year closed:" + Trim(g.PeriodName(g.PeriodsClosed)),
                           "Next year to be closed:" + Trim(g.PeriodName.Get(g.PeriodsClosed + 1)));
  } else {
    screen.SetPeriodLabels(false, String(), String());
  }
  grid.SetSelection(8, 2, 8, 2);
  grid.SetModified(false);
  LogTrace("<<<<<<<<< Exit frmIpicData Form Load >>>>>>>>>>>>> " + g.LastIpicDataFile());
}

// The Excel-format message; false when the user chose No.
bool ConfirmExcelFormat() {
  if (g.XlsMsgBox != 1) return true;
  const String text = "You have chosen to use an Excel .xlsx or .xlsm or .xlp as input to Tarnwick." + kBr + kBr +
                      "Tarnwick Ver 5 will allow this, however depending on the number of sheets and the number of rows "
                      "on each sheet " +
                      kBr + "the loading speed will be faster if you save the Excel workbook in the Excel 97/2003 .xls format." +
                      kBr + kBr + "Select Yes to continue using the .xlsx/.xlsm workbook. ";
  return MsgBox(text, vbYesNo, "Excel .xlsx/.xlsm Information") == vbYes;
}

enum class ReadEnd { Read, Unreadable, LeftEmpty };

}  // namespace

String UnreadWorkbookText(const String& path, const String& reason) {
  // The workbook the load wanted: last closed year's reports for a projection, else the data
  // input workbook of the period under way.
  const bool projection = g.Use23ForProj != 0;
  const String period = Trim(projection ? g.PeriodName.Get(g.PeriodsClosed) : g.PeriodName.Get(g.PeriodsClosed + 1));
  String what = projection ? "The IPIC reports workbook of the prior year" : "The IPIC data input workbook";
  if (!period.empty()) what += String(projection ? " (" : " for ") + period + (projection ? ")" : "");
  String why;
  const FileLookup look = ExistQuietly(path) ? FileLookup{FileIs::kThere, String()} : LookForFile(path);
  if (look.is == FileIs::kNotToBeLookedFor) {
    why = " could not be read: " + look.refusal + ".";
  } else if (look.is == FileIs::kNotThere) {
    why = " was not found.";
  } else {
    why = " could not be read: " + (Trim(reason).empty() ? String("it is not a workbook this program reads") : Trim(reason));
    if (why.back() != '.') why += ".";
  }
  return what + why + "  Please select the file you want to use." + kBr + path;
}

namespace {

// The Excel-format path of the read.
ReadEnd ReadExcelFormat(DataInputScreen& screen) {
  const String path = LastIpicDataFileOnDisk();
  ExcelFileGrid& spread = screen.Spread();
  if (!ConfirmExcelFormat()) {
    ResetPointers(screen);
    screen.SetStatus(false, String());
    return ReadEnd::LeftEmpty;
  }
  bool read = false;
  const String last = LCase(Right(path, 1));
  if (last == "x" || last == "m") {
    read = spread.OpenXlsxWorkbook(path, String(), -1, -1, String());
    LogTrace("Open Excel 2007 Method Spread8 Form Load Event = " + path + " spread8Result =   " + CStr(read));
  }
  spread.SetRow(5);
  spread.SetCol(2);
  spread.SetCellType(ExcelFileGrid::kCellTypeEdit);
  if (!read) {
    read = spread.ImportWorkbook(path, String());
    LogTrace("Open ImportExcelBook Spread8 Form Load Event = " + path + "  " + CStr(read));
  }
  if (!read) {
    MsgBox(UnreadWorkbookText(path, spread.LastError()), vbOKOnly, String());
    g.Use23ForProj = (g.HoldIpicButton == 3 || g.HoldIpicButton == 4) ? 1 : 0;
    return ReadEnd::Unreadable;
  }
  const Long active = spread.SpreadOption382();
  if (g.Use23ForProj != 0) {
    if (!ImportProjectionReport23(spread, screen.Grid())) {
      MsgBox("The workbook " + path + " holds no \"Report 23\" sheet, so no projection can be made from it.", vbOKOnly,
             "NO REPORT 23 SHEET");
      return ReadEnd::LeftEmpty;
    }
    return ReadEnd::Read;
  }
  WorkbookGrid& grid = screen.Grid();
  CopySpreadColumnWidths(spread, grid);
  if (SpreadHasTooManyRows(spread)) {
    MsgBox(kTooManyRowsMessage, vbOKOnly, String());
    ResetPointers(screen);
    return ReadEnd::LeftEmpty;
  }
  CopySpreadSheetsToGrid(spread, grid, active, [&screen](const String& text) { screen.SetStatus(true, text); });
  LogTrace("<<< START CALCULATION EVENT frmIpicData Load Event >>> " + path);
  return ReadEnd::Read;
}

}  // namespace

String DataInputMainCaption() { return kDataInputMainCaption + g.CompanyName; }

namespace {

DataInputLoadEnd LoadChosenWorkbook(DataInputScreen& screen) {
  WorkbookGrid& grid = screen.Grid();
  screen.SetMainCaption(DataInputMainCaption());
  // Set by a failed load, the mark closes the screen when it is shown: a load starts without
  // the mark of an earlier one.
  g.CloseDataScreenOnActivate = 0;
  g.PrintDataPath = 1;
  LogSeparator(2);
  LogCompanyBanner("+++++++++++++++ frmIpicData form load event ++++++++++++++++   ");
  LogCompanyLines();
  screen.SetCheck1(g.IpicCheckBox1 == 1 ? 1 : 0);
  screen.SetHourglass(false);
  if (g.UseSpread8 != 1) {
    g.CloseDataScreenOnActivate = 0;
    if (g.UseSp8 == 2) {
      g.UseSpread8 = 1;
    } else if (g.UseSp8 == 1) {
      g.UseSpread8 = MsgBox("Do you want to use Spread 8 to read/write .xlp files?", vbYesNo, String()) == vbYes ? 1 : 0;
    }
  }
  screen.SetCommand7Visible(g.Check23Totals == 1);
  g.CategoryLinesPresent = 0;
  g.CategoryLinesUsed = 0;
  if (g.PoolCount == 1) screen.SetCommand3Caption(kOnePoolStartCaption);
  const String folder = CurrentDirectory();
  // The total of the 10% test as the setting keeps it; a text its rule refuses (from the
  // settings file) as it stands, to be corrected before the Start takes it.
  const TenPercentTestTotalReading total = ReadTenPercentTestTotal(g.TenPercentTestTotal());
  if (total.problem.empty()) screen.ShowTenPercentTotal(!total.stored.empty(), total.stored);
  else screen.ShowTenPercentTotal(true, Trim(g.TenPercentTestTotal()));
  LogTrace("S$(9) = " + g.LastIpicDataFile() + "  HoldIpicButton = " + Digits(g.HoldIpicButton) + "  Use23ForProj = " +
           Digits(g.Use23ForProj) + "  DISDontAutoLoadOption = " + Digits(g.DISDontAutoLoadOption));

  try {
    Source source = ChooseSource();
    for (;;) {
      if (source == Source::Dialog) ShowLoadDialog(screen);
      LogTrace("<<<<<< LoadLastXLP Code - Form Load Event>>>>> " + g.LastIpicDataFile());
      screen.SetHourglass(true);
      grid.SetMousePointer(11);
      LogCompanyBanner("+++++++++++++++ frmIpicData Before Read ++++++++++++++++   ");
      screen.SetLabel2("File path and name:" + IpicDataFileShown());
      if (!ExcelFormatName(g.LastIpicDataFile())) {
        ReadWorkbook(grid, LastIpicDataFileOnDisk(), g.ReadFileType);
        break;
      }
      const ReadEnd end = ReadExcelFormat(screen);
      if (end == ReadEnd::LeftEmpty) {
        ResetPointers(screen);
        return DataInputLoadEnd::LeftEmpty;
      }
      if (end == ReadEnd::Read) break;
      source = Source::Dialog;  // an unreadable workbook: the dialog again
    }
    FinishLoad(screen, folder);
    // A load writes no file of the company: the workbook read is remembered in the settings
    // in memory (LastIpicDataFile), which the next write of the settings file keeps (a save
    // of the settings screens, the run's save, the IPIC menu's return).
    return DataInputLoadEnd::Loaded;
  } catch (const BasicError& e) {
    g.CloseDataScreenOnActivate = 1;
    ResetPointers(screen);
    screen.SetStatus(false, String());
    if (e.Number() == kErrCancel) {
      // A cancelled dialog: nothing to report.
      try {
        SetCurrentDirectory(g.HoldSysInfoProg);
      } catch (const BasicError&) {
      }
      return DataInputLoadEnd::Failed;
    }
    try {
      SetCurrentDirectory(folder);
    } catch (const BasicError&) {
    }
    grid.SetModified(false);
    const String text = e.Description();
    String detail;
    if (const auto* file = dynamic_cast<const WorkbookFileError*>(&e)) detail = file->Detail();
    LogTrace("!!!!! Error Generated frmIpicData = " + g.LastIpicDataFile() + "   Error = " + text + "  " + detail);
    MsgBox("Error Form Load = " + text, vbOKOnly, String());
    if (text == "Invalid file.") {
      // What the reader found (a damaged part, a formula saved without its value) names the cell.
      MsgBox("The EXCEL DIS file is open or invalid, Please close, if open and then re-load the DIS." +
                 (detail.empty() ? String() : kBr + kBr + detail),
             vbOKOnly, String());
    } else if (text == "Invalid cell reference.") {
      MsgBox("More than 65,536 rows in Excel workbook.  Please summarize to less than 65,536 rows.", vbOKOnly, String());
    }
    return DataInputLoadEnd::Failed;
  }
}

}  // namespace

DataInputLoadEnd LoadDataInputWorkbook(DataInputScreen& screen) {
  // A load that loads no workbook remembers none: a cancelled dialog, a name the dialog took
  // for a file that is not there, a workbook left unread. The data input workbook the company
  // remembered stays remembered, and no write of the settings (the IPIC menu's return) puts
  // another name in its place.
  const String remembered = g.LastIpicDataFile();
  const DataInputLoadEnd end = LoadChosenWorkbook(screen);
  if (end != DataInputLoadEnd::Loaded) g.LastIpicDataFile() = remembered;
  return end;
}

}  // namespace tw
