/*
 * Turns fuzz bytes into a period text, a category list or a whole input workbook, runs the data
 * input code on it and aborts when a stored result is out of range. Input and results pass largely
 * through the shared state g, so each entry sets the fields it relies on before it calls the code
 * under test. The workbook entry goes furthest: it builds a company folder, loads the workbook
 * through a screen without a window and then runs the Start. A BasicError is an accepted end
 * there, while the category entry accepts only the damaged-file error that names a line.
 */
#include "tests/fuzz/fuzz_entries_datainput.h"

#include <cstdlib>
#include <set>
#include <vector>
#include <string>

#include "core/state/shared_state.h"
#include "ipic/datainput/logic/category_revisions.h"
#include "ipic/datainput/logic/data_input_load.h"
#include "ipic/datainput/logic/data_input_screen.h"
#include "ipic/datainput/logic/sheet_period.h"
#include "ipic/datainput/logic/start_categories.h"
#include "ipic/datainput/logic/start_command.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/excel_file_grid.h"
#include "platform/gridio/workbook_io.h"
#include "tests/fuzz/fuzz_files.h"

namespace tw::fuzz {

void SheetPeriodText(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  // Values outside the calendar are wanted too: a byte of 29 gives month 13, and 16 gives month 0.
  g.YearEndMonthNumber() = static_cast<Integer>(data[0] % 16);
  g.SheetDateParts.ReDim(0, 3);
  g.PeriodDateParts.ReDim(0, 3);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  // Both passes get the same text, so what differs is the shared state that the first pass leaves
  // behind. The date parts are not resized in between.
  for (int pass = 0; pass < 2; ++pass) {
    g.IpicPeriodName = text;
    CheckSheetPeriod();
    ShiftEarlyJanuaryDate();
    // What is stored is in range: a month 1..12, a day 1..31 (0 until one is found).
    if (g.SheetDateParts(1) < 0 || g.SheetDateParts(1) > 12 || g.SheetDateParts(2) < 0 || g.SheetDateParts(2) > 31)
      std::abort();
  }
}

void CategoryRevisionsText(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return;
  // The unequal moduli let the two dates drift apart: bytes 29 and 13 give month 13 of 2029 and
  // month 0 of 2000. Small bytes give the same year and month twice.
  const RevisionMonths months{static_cast<Integer>(2000 + data[0] % 30), static_cast<Integer>(data[1] % 14),
                              static_cast<Integer>(2000 + data[0] % 29), static_cast<Integer>(data[1] % 13)};
  std::vector<String> lines;
  String line;
  for (std::size_t i = 2; i < size; ++i) {
    const char ch = static_cast<char>(data[i]);
    if (ch == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (ch != '\r') {
      line += ch;
    }
  }
  // The last line has no line feed to end it and is added here. The list therefore has at least
  // one line, and an input that ends in a line feed gets an empty one at the end.
  lines.push_back(line);
  CategoryRevisions list;
  try {
    list = ParseCategoryRevisions(lines);
  } catch (const BasicError& e) {
    // A damaged list is refused whole, naming its line; nothing else may escape.
    if (e.Number() != kDamagedBlsFileError || e.Description().find("line ") == std::string::npos) std::abort();
    return;
  }
  // A calculation input of the main codes and the revised codes, with dollars.
  const std::size_t rows = list.mainCodes.size() + list.entries.size();
  g.SheetHasPoolColumn = 0;
  g.SecondDollarColumn = 0;
  // Codes start at row 8, so the upper bound is 7 plus their number: three main codes and two
  // revisions fill rows 8 to 12.
  g.InputSheet.ReDim(0, static_cast<long>(7 + rows), 0, 4);
  long r = 8;
  for (const String& code : list.mainCodes) {
    g.InputSheet(r, 1) = code;
    g.InputSheet(r++, 2) = "100";
  }
  // Revised codes get a text where the main codes have an amount, so the sheet mixes both. A code
  // named more than once in the list also gets more than one row here.
  for (const CategoryRevision& e : list.entries) {
    g.InputSheet(r, 1) = e.code;
    g.InputSheet(r++, 2) = "X";
  }
  ReassignDiscontinuedCategories(list, months);
  // One row per category, each within the arrays.
  if (g.Report25RowCount < 0 || g.Report25RowCount > g.DiscontinuedCode.UBound()) std::abort();
  // The sheet may repeat a code but the report rows may not: insert reports false for a code
  // already seen, and that aborts.
  std::set<String> seen;
  for (long k = 1; k <= g.Report25RowCount; ++k)
    if (!seen.insert(g.DiscontinuedCode(k)).second) std::abort();
}

namespace {

const ProcessScratchFolder& DataInputScratch() {
  static const ProcessScratchFolder scratch("datainput");
  return scratch;
}

// Every message box answered as a cautious user would, and no file chosen.
class QuietDataInputDialogs : public DialogService {
 protected:
  // The answer is derived from the buttons offered, so no box waits for a user and stops the run.
  int DoMsgBox(const String&, int buttons, const String&) override { return MsgBoxSafeAnswer(buttons); }
  String DoInputBox(const String&, const String&, const String&) override { return String(); }
  FileDialogResult DoFileDialog(const FileDialogRequest&) override { return FileDialogResult{}; }
};

// The data input screen without its window: its Open dialog answers with the workbook once,
// and is cancelled when it asks again (after a workbook it could not read).
class DataInputScreenOfWorkbook : public DataInputScreen {
 public:
  explicit DataInputScreenOfWorkbook(String workbook) : workbook_(std::move(workbook)) {}
  WorkbookGrid& Grid() override { return grid_; }
  ExcelFileGrid& Spread() override { return spread_; }
  String ShowOpenDialog(const DataInputDialogRequest&) override {
    // The first request returns the workbook and later ones raise the cancel error. Returning the
    // same unreadable file each time could keep the load asking without end.
    if (asked_++ > 0) RaiseError(kErrCancel, "Cancel was selected");
    return workbook_;
  }
  void SetMainCaption(const String&) override {}
  void SetCommand3Caption(const String&) override {}
  void SetCommand7Visible(bool) override {}
  void SetCheck1(Integer) override {}
  void ShowTenPercentTotal(bool, const String&) override {}
  String TenPercentText() override { return String(); }
  void SetLabel2(const String&) override {}
  void SetPeriodLabels(bool, const String&, const String&) override {}
  void SetStatus(bool, const String&) override {}
  void SetZoomText(const String&) override {}
  void SetHourglass(bool) override {}
  void RefreshMainMenuCaptions() override {}

 private:
  String workbook_;
  int asked_ = 0;
  WorkbookGrid grid_;
  ExcelFileGrid spread_;
};

// Pads the code to 12 columns and puts the name after one more blank, so "0399" is followed by
// nine blanks. A code longer than 12 characters would be cut.
std::string CodeLine(const std::string& code, const std::string& name) {
  std::string field = code;
  field.resize(12, ' ');
  return field + " " + name + "\r\n";
}

}  // namespace

void DataInputWorkbookSettings(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  static QuietDataInputDialogs quiet;
  // The earlier service is kept so that it can be put back at the end. The quiet one is static and
  // so outlives the call.
  DialogService* previous = SetDialogService(&quiet);
  const std::uint8_t config = data[0];
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  // The reset has to come before the assignments to g below, or it would undo them.
  ResetSharedState();
  // The load makes the workbook's folder the current one: each input starts outside it and
  // leaves the current folder as it found it.
  std::error_code ignored;
  const std::filesystem::path before = std::filesystem::current_path(ignored);
  std::filesystem::current_path(DataInputScratch().Path(), ignored);
  const std::filesystem::path folder = FreshFolder(DataInputScratch(), "co");
  g.DiskDriveDefault = folder.string() + "/";
  g.HoldSysInfoProg = folder.string();
  g.HoldSysInfoData = folder.string();
  g.ProgramVersion = "5.4.14";
  g.CompanyName = "FUZZ SUPPLY";
  g.PeriodName(1) = "12/31/2021";
  g.PeriodName(2) = "12/31/2022";
  g.PeriodName(3) = "12/31/2023";
  g.PeriodsClosed = 2;
  g.PoolCount = 3;
  for (Integer p = 1; p <= g.PoolCount; ++p) g.PoolName(p) = "POOL " + std::to_string(p);
  g.RetailOrCost = (config & 2) != 0 ? RetailMethod : CostMethod;
  g.CostComplementsRequired() = (config & 4) != 0 ? 1 : 0;
  g.AutoPoolNumbers() = (config & 8) != 0 ? 1 : 0;
  g.YearEndMonth() = "DECEMBER";
  g.IndexMonth() = "DECEMBER";
  g.PriorYearIndexMonth() = "DECEMBER";
  g.InflationFactorPercent() = "100%";
  g.IpicCheckBox1 = 0;
  // Only one kind of list is written into the fresh folder, so the choice of bit 4 decides which
  // categories can be found.
  if ((config & 16) != 0) {
    // The revision names 0399 as replaced by 0121, and both codes are also in the main list, so a
    // sheet that uses 0399 can meet a replacement.
    Put(folder / "catname.ppi", "PPI COMMODITY CATEGORIES - CODES AND NAMES\r\nCOMMCODE____ COMMODITY NAME\r\n" +
                                    CodeLine("01", "FARM PRODUCTS") + CodeLine("0121", "GRAINS") +
                                    CodeLine("0399", "OTHER") + "TABLE 5 CATEGORIES\r\n" + CodeLine("5", "0121") +
                                    "\r\nDISCONTINUED PPI CATEGORIES (OLD CODE / DATE / REPLACEMENT CODES)\r\n" +
                                    CodeLine("0399", "1/2012  0121"));
  } else {
    Put(folder / "catname.cpi", "CPI CATEGORIES\r\n" + CodeLine("SA0", "ALL ITEMS") + CodeLine("SAF", "FOOD") +
                                    CodeLine("SAF1", "FOOD AT HOME"));
  }
  const std::string path = (folder / "IPICData2023.xlsx").string();
  bool written = true;
  if ((config & 1) != 0) {
    // The bytes go in unchanged, which tests the workbook reader itself; the other branch writes a
    // well-formed workbook so that the input reaches the settings behind it.
    Put(path, rest);
  } else {
    try {
      WorkbookGrid sheet;
      FillSheetFromText(sheet, rest, 400, 16);
      WriteWorkbook(sheet, path);
    } catch (const std::exception&) {
      written = false;  // cells no workbook can hold: nothing to read
    }
  }
  if (written) {
    DataInputScreenOfWorkbook screen(path);
    try {
      if (LoadDataInputWorkbook(screen) == DataInputLoadEnd::Loaded) {
        StartContext context;
        const StartOutcome outcome = RunStartBeforeRun(screen, context);
        // What the Start keeps of the workbook's settings is in its ranges.
        if (g.ReportDateOffsetDays < 0 || g.ReportDateOffsetDays > kLargestReportDateOffset) std::abort();
        // Zero is accepted here; the upper limit is checked only once the scan is done.
        if (g.SheetPoolNumber < 0) std::abort();
        if (outcome == StartOutcome::ScanDone) {
          // With three pools, pool 4 may stand only when automatic pool numbers are on.
          if (g.SheetPoolNumber > g.PoolCount && g.AutoPoolNumbers() == 0) std::abort();
          // The range is tested as a negated "inside", so a NaN, for which both comparisons are
          // false, aborts as well. Both 0 and 1.5 are allowed.
          for (long p = g.InputLifoCostComplement.LBound(); p <= g.InputLifoCostComplement.UBound(); ++p)
            if (!(g.InputLifoCostComplement(p) >= 0 && g.InputLifoCostComplement(p) <= 1.5)) std::abort();
        }
      }
    } catch (const BasicError&) {
      // A runtime error is a valid end of the Start (its handler reports it).
    }
  }
  // The path is empty if the current folder could not be read at the start, and then there is
  // nothing to go back to.
  if (!before.empty()) std::filesystem::current_path(before, ignored);
  SetDialogService(previous);
}

}  // namespace tw::fuzz
