// Every road that takes a field of a pool's inputs for the period under way, walked as a user
// walks it over the one list of entries (InputsFieldEntries): typed into Screen 3's cell with
// the keyboard, pasted there as a block, written in the inputs file that the main menu's
// Screen 3 and close read, and given in the batch workbook's row. Each road is read where the
// user reads it: Screen 3's LIFO expense, the inputs file saved, and the record the close
// books. Every road gives the same figure or the same refusal, as the field's one rule says.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <iterator>
#include <vector>

#include "app_test_support.h"
#include "core/engine/current_period.h"
#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/helpers/inputs_fields.h"
#include "core/helpers/number_helpers.h"
#include "core/state/layer_pricing.h"
#include "core/state/shared_state.h"
#include "input/frmScreen3.h"
#include "platform/basic/convert.h"
#include "platform/basic/format.h"
#include "input/logic/screen3_calc.h"
#include "input/logic/screen3_fill.h"
#include "input/logic/screen3_load.h"
#include "platform/gridio/excel_file_grid.h"
#include "platform/gridio/workbook_io.h"
#include "platform/gridio/zip_writer.h"
#include "shell/logic/report_buttons.h"
#include "input/logic/ucc_sheet.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/fs.h"
#include "platform/grid/view/grid_view.h"
#include "platform/grid/workbook_grid.h"
#include "ipic/reportswindow/logic/reports_load.h"
#include "reports/report18/logic/consolidation_selection.h"
#include "reports/report18/logic/report18_build.h"
#include "reports/report18/logic/report18c_build.h"
#include "reports/report18a-19-1/logic/report18a_build.h"
#include "reports/report18a-19-1/logic/report19_run.h"
#include "reports/report18a-19-1/logic/report1_matrix.h"
#include "ipic/computations/report23s.h"
#include "shell/batch/batch_run.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/app/printed_totals.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/inputs_field_entries.h"
#include "tests/support/one_company_consolidation.h"
#include "tests/support/open_company_copy.h"
#include "tests/support/pool_history.h"
#include "tests/support/report23s_rows.h"
#include "tests/support/scoped_dialogs_and_folder.h"
#include "tests/support/test_files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// The retail company of four pools under layer pricing method 5 whose inputs line of pool 2
// the tests change: pool number, retail FIFO, current index, layer pricing index, LIFO cost
// complement, cost FIFO.
constexpr const char* kInputsFile = "inputs1_31_2017.prn";
const std::vector<std::string> kPool2Line = {"2", "1,988,400.", "1.033", "1.0264", "0.61", "1,262,634"};
constexpr Long kPool2FileLine = 6;
// A FIFO for pool 2 over the one its history carries forward at this period's index (the
// company ships a decrement): the pool adds a layer.
constexpr Double kPool2LayerFifo = 2988400;
constexpr const char* kPool2LayerFifoText = "2,988,400.";

// A number as a workbook file writes it: every digit of the double.
// The values of a pool's line of the sample's inputs file (a pool number of one digit and
// three blanks, then the values), or false for another line.
bool PoolLinePieces(const std::string& line, std::vector<std::string>& pieces) {
  pieces.clear();
  if (line.size() <= 4 || line[0] < '1' || line[0] > '9' || line.compare(1, 3, "   ") != 0) return false;
  std::istringstream values(line);
  for (std::string piece; values >> piece;) pieces.push_back(piece);
  return true;
}

std::string XmlNumber(Double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// A fresh copy of LakesideStores in `folder` whose inputs file gives pool 2 the line `line`
// (a value left out when its piece is empty), under the field list `fields` when given.
void CopyLakesideWithPool2Line(const std::string& folder, const std::vector<std::string>& line,
                               const std::string& fields = std::string()) {
  fs::create_directories(folder);
  fs::copy(std::string(TW_SOURCE_DIR) + "/sample-data/LakesideStores", folder, fs::copy_options::recursive);
  std::string text = ReadFileBytes(folder + kInputsFile);
  if (!fields.empty()) {
    const std::string list = "Data fields included in file:";
    const size_t listAt = text.find(list) + list.size();
    text.replace(listAt, text.find('\r', listAt) - listAt, fields);
  }
  const size_t at = text.find("\n2   ") + 1;
  std::string written;
  for (const std::string& piece : line)
    if (!piece.empty()) written += piece + "   ";
  text.replace(at, text.find('\n', at) - at, written + "\r");
  test_support::WriteTextFile(folder + kInputsFile, text);
}

class InputsFieldRoadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root / "prog");
    fs::current_path(root / "prog");
  }
  void TearDown() override {
    fs::current_path(fs::temp_directory_path());
    ResetSharedState();
  }

  // A fresh copy of LakesideStores, opened, with pool 2's line as `line` (a value left out
  // when its piece is empty) and `method` as its layer pricing method.
  std::string OpenWithPool2Line(const std::vector<std::string>& line, Integer method = DualIndex) {
    const std::string folder = root / ("data/c" + std::to_string(++copies)) + "/";
    CopyLakesideWithPool2Line(folder, line);
    EXPECT_TRUE(test_support::OpenCompanyFolder(folder));
    if (method != g.LayerPricingMethod) {
      g.LayerPricingMethod = method;
      EXPECT_TRUE(WriteCompanySetup().ok);
    }
    return folder;
  }

  // Screen 3's LIFO expense of pool 2 from the inputs in memory, and the LIFO cost
  // complement it shows for it.
  struct Shown {
    Double expense = 0;
    Double complement = 0;
  };
  static Shown Screen3Shows() {
    WorkbookGrid grid;
    Screen3Session session;
    EXPECT_EQ(BuildScreen3Sheet(grid, session), Screen3LoadStatus::kLoaded);
    const Long row = session.layout.PoolRow(2);
    return {grid.NumberRC(row, session.layout.c), grid.NumberRC(row, session.layout.c0 + 1)};
  }

  // Report 18's LIFO expense of pool 2 on its sheet of the period under way.
  static Double Report18Projects() {
    WorkbookGrid book;
    const Report18BuildResult r = BuildReport18Workbook(book);
    EXPECT_TRUE(r.completed && r.projected) << r.failure;
    book.SetSheet(1);
    for (Long c = 1; c <= book.MaxCol(); ++c) {
      if (Trim(book.TextRC(7, c)) != "EXPENSE") continue;
      for (Long row = 8; row < r.rows[0].totalsRow; ++row)
        if (book.NumberRC(row, 1) == 2) return book.NumberRC(row, c);
    }
    ADD_FAILURE() << "no LIFO expense of pool 2 on Report 18";
    return 0;
  }

  // The first sheet of a report `build` makes in `book`, which projects the period under way.
  template <class Build>
  static auto ProjectedSheet(WorkbookGrid& book, Build build) {
    const auto r = build(book);
    EXPECT_TRUE(r.completed && r.projected) << r.failure;
    book.SetSheet(1);
    return r;
  }

  // The close of the period under way; the LIFO expense it booked for pool 2, none when it
  // did not close.
  static std::optional<Double> ClosedExpense() {
    const Integer before = g.PeriodsClosed;
    ClosePeriod();
    if (g.PeriodsClosed != before + 1) return std::nullopt;
    g.CurrentPool = 2;
    EXPECT_TRUE(GetLapse().ok);
    return g.LifoExpense(g.PeriodsClosed);
  }

  testing::TempDir root;
  int copies = 0;
};


// Answers every box with its first button (Yes, OK) and keeps what each said; a file dialog
// chooses the company's inputs file, where one is named.
class RoadDialogs : public DialogService {
 public:
  std::vector<String> prompts;
  String inputsFile;
  bool Said(const String& text) const { return All().find(text) != String::npos; }
  String All() const {
    String all;
    for (const String& p : prompts) all += p + "\n";
    return all;
  }

 protected:
  int DoMsgBox(const String& prompt, int buttons, const String&) override {
    prompts.push_back(prompt);
    return MsgBoxAnswers(buttons).front();
  }
  String DoInputBox(const String&, const String&, const String&) override { return String(); }
  FileDialogResult DoFileDialog(const FileDialogRequest&) override {
    return inputsFile.empty() ? FileDialogResult::Cancelled() : FileDialogResult::Chosen(inputsFile);
  }
};

// What one road made of one entry: a refusal in the words the user read, or the figures.
struct RoadResult {
  bool refused = false;
  String refusal;
  std::optional<Double> shown;   // Screen 3's LIFO expense of pool 2
  Double shownCostFifo = 0;      // and its cost FIFO
  std::string savedLine;         // pool 2's line of the inputs file saved ("" when none was)
  std::optional<Double> booked;  // the LIFO expense the close booked for pool 2
  Double bookedCostFifo = 0;     // and the cost FIFO it booked
};

constexpr const char* kFieldList =
    "Pool number,Retail FIFO,Current index,Layer pricing current index,LIFO Cost Complement,Cost FIFO";
constexpr const char* kFifoCcFieldList =
    "Pool number,Retail FIFO,Current index,Layer pricing current index,LIFO Cost Complement,FIFO Cost Complement";

// Each field of the inputs: its one rule, its column on Screen 3, its place in pool 2's line
// of the inputs file (and the field list naming it there), its column in a batch row.
struct Field {
  InputsField field;
  Long (*column)(const Screen3Layout&);
  size_t piece;
  const char* fields;
  Long batchColumn;  // 0: not in a batch row
  // The field prices a layer the pool adds, or is stood in for only on one (a FIFO cost
  // complement or cost FIFO given as none): pool 2's FIFO is raised over the decrement the
  // company ships, so that the pool adds one.
  bool pricesALayer = false;
};

// Each field's entries walked over every road (the parameter: the field's place in kFields).
class InputsFieldEveryRoadTest : public app_test::ProgramScreensTest, public ::testing::WithParamInterface<size_t> {
 protected:
  void SetUp() override {
    ProgramScreensTest::SetUp();
    restore_.emplace(&dialogs_);
  }
  void TearDown() override {
    restore_.reset();
    ProgramScreensTest::TearDown();
  }

  // A fresh copy of LakesideStores (retail, layer pricing method 5) with pool 2's line as
  // `line` (a value left out when its piece is empty) under the field list `fields`, opened
  // as the company selection opens it, with the main menu shown.
  std::string OpenCopy(const std::vector<std::string>& line, const std::string& fields) {
    if (frmScreen3* left = Forms::Find<frmScreen3>()) Forms::Unload(left);
    const std::string folder = (root_ / ("data/c" + std::to_string(++copies_))).string() + "/";
    CopyLakesideWithPool2Line(folder, line, fields);
    ResetSharedState();
    g.HoldSysInfoProg = (root_ / "prog").string();
    g.WherePath = g.DiskDriveDefault = g.OrigDiskDriveDefault = folder;
    g.WhereFile = folder + "coinfow.dat";
    g.HoldGetCoinfoWhereFrom = "test";
    EXPECT_TRUE(ReadCompanySetup().ok);
    g.CurrentInputsFile = folder + kInputsFile;
    dialogs_.inputsFile = g.CurrentInputsFile;
    dialogs_.prompts.clear();
    messages_.clear();
    if (menu_ == nullptr) {
      frame_->show();
      menu_ = Forms::Show<frmMAIN>();
    }
    return folder;
  }

  // Screen 3 opened from the main menu on the company's inputs file; nullptr when it did not
  // open (the file refused).
  frmScreen3* OpenScreen3() {
    menu_->Command11_Click();
    frmScreen3* screen = Forms::Find<frmScreen3>();
    if (screen != nullptr) screen->Grid()->Sync();
    return screen;
  }

  // Pool 2's LIFO expense and cost FIFO as Screen 3 shows them.
  static void Shown(frmScreen3* screen, RoadResult& r) {
    const Screen3Layout& L = screen->Session().layout;
    r.shown = screen->Book().NumberRC(L.PoolRow(2), L.c);
    r.shownCostFifo = screen->Book().NumberRC(L.PoolRow(2), L.c0 + 4);
  }

  // Types `text` into the cell and ends the entry with Enter, as the keyboard does; an empty
  // entry is the cell cleared with Delete.
  static void Type(frmScreen3* screen, Long row, Long col, const std::string& text) {
    GridView& view = *screen->Grid();
    view.Book().PlaceActiveCell(row, col);
    view.Sync();
    if (text.empty()) {
      QTest::keyClick(&view, Qt::Key_Delete);  // an empty entry: the cell cleared
    } else {
      QTest::keyClicks(&view, QString::fromStdString(text));
      QTest::keyClick(&view, Qt::Key_Return);
    }
    QApplication::processEvents();
  }

  // Pastes a block of two lines at pool 1's cell of the column: pool 1's value as it stands
  // and `text` for pool 2 (Edit > Paste spreads a block over the pools' rows).
  static void Paste(frmScreen3* screen, Long col, const std::string& text) {
    const Screen3Layout& L = screen->Session().layout;
    WorkbookGrid& book = screen->Book();
    CurrentGridClipboard().SetText(book.TextRC(L.PoolRow(1), col) + "\r\n" + text + "\r\n");
    book.PlaceActiveCell(L.PoolRow(1), col);
    screen->Grid()->Sync();
    screen->Action("Paste")->trigger();
    QApplication::processEvents();
  }

  // The inputs file the company names now (a name in the company folder), as saved.
  static std::string SavedInputsFile() {
    const String& named = g.CurrentInputsFile;
    return ReadFileBytes(g.DiskDriveDefault + named.substr(named.find_last_of("\\/") + 1));
  }

  // Pool 2's line of the inputs file the company names now.
  static std::string SavedPool2Line() {
    const std::string text = SavedInputsFile();
    const size_t at = text.find("\n2   ");
    if (at == std::string::npos) return std::string();
    return text.substr(at + 1, text.find('\r', at) - at - 1);
  }

  // The LIFO expense and cost FIFO booked for pool 2 when the company's last closed period
  // is the one the entry was closed into; none when the period was not closed.
  static void Booked(Integer closedBefore, RoadResult& r) {
    if (g.PeriodsClosed != closedBefore + 1) return;
    g.CurrentPool = 2;
    if (!GetLapse().ok) return;
    r.booked = g.LifoExpense(g.PeriodsClosed);
    r.bookedCostFifo = g.CostFifoInventory(g.PeriodsClosed);
  }

  // The batch workbook's road: `sheet`'s row 4 for pool 2, its folder suffix made the
  // company's, run to calculate and close on a fresh copy of the company with pool 2's line
  // `ownLine`; refused with the problem the user reads before the run, or the record booked.
  RoadResult Batched(const Field& f, const std::vector<std::string>& ownLine, const WorkbookGrid& sheet) {
    RoadResult batched;
    const BatchInputRows rows = ReadBatchInputRows(sheet);
    if (!rows.problems.empty()) {
      batched.refused = true;
      batched.refusal = rows.problems[0];
      EXPECT_NE(batched.refusal.find("Row 4 (c, pool 2): "), String::npos) << batched.refusal;
      return batched;
    }
    EXPECT_EQ(rows.rows.size(), 1u);
    // The same row (pool, FIFO and index to the bit) run on the same company books what it
    // booked before: each is run once.
    std::string rowRun = std::string(f.fields) + "|";
    for (const std::string& piece : ownLine) rowRun += piece + "|";
    for (const BatchInputRow& row : rows.rows) {
      rowRun += std::to_string(row.pool) + "|" + XmlNumber(row.fifo) + "|" + XmlNumber(row.index) + "|";
    }
    if (const auto known = batchedRows_.find(rowRun); known != batchedRows_.end()) return known->second;
    const std::string folder = OpenCopy(ownLine, f.fields);
    const Integer closedBefore = g.PeriodsClosed;
    std::vector<BatchInputRow> taken = rows.rows;
    for (BatchInputRow& row : taken) row.suffix = "c" + std::to_string(copies_);
    g.HoldFoundPath(0) = g.HoldFoundFiles(0) = folder.substr(0, folder.size() - 1);
    const BatchSummary run = RunBatchInputs(kBatchCalculateAndClose, {0}, taken, "batch");
    EXPECT_EQ(run.companies.size(), 1u);
    EXPECT_TRUE(run.rowsNotUsed.empty()) << run.Text();
    if (run.companies.size() != 1u) return batched;
    EXPECT_EQ(run.companies[0].outcome, BatchOutcome::kClosed) << run.companies[0].detail;
    EXPECT_NE(run.Text().find(": closed - closed "), String::npos) << run.Text();
    EXPECT_TRUE(test_support::OpenCompanyFolder(folder));
    Booked(closedBefore, batched);
    EXPECT_TRUE(batched.booked.has_value());
    batchedRows_[rowRun] = batched;
    return batched;
  }

  // The roads besides Screen 3 and the close that read the inputs file of the period under way,
  // on the company as the main menu opened it: Report 19 of that period (pool 2's LIFO expense),
  // Report 1 of a pool new for it (pool 4 made so for the run: Report 1 reads the file for such
  // a pool) and the IPIC run's hand-over (pool 2's cost FIFO it takes). What each said.
  struct Projected {
    std::optional<Double> report19;
    bool report1 = false;
    std::optional<Double> ipicCostFifo;
    String said19, said1, saidIpic;
  };
  static Projected ProjectFromFile() {
    Projected r;
    const Integer P = static_cast<Integer>(g.PeriodsClosed + 1);
    {
      WorkbookGrid book;
      const Report19RunResult run =
          app_test::RunReport19OfPeriodUnderWay(book, [&r](const String& text) { r.said19 += text + "\n"; });
      r.said19 += run.failure;
      if (run.completed) {
        book.SetSheet(1);
        const Long expense = app_test::ColumnHeaded(book, 9, "EXPENSE");
        for (Long row = 10; row <= book.MaxRow() && expense != 0; ++row)
          if (Trim(book.TextRC(row, 1)) == "2") r.report19 = book.NumberRC(row, expense);
      }
    }
    {
      const Integer base = g.PoolBasePeriod(4);
      g.PoolBasePeriod(4) = P;
      const Report1Matrix m = CalcReport1Matrix(4, Report1Entries{});
      g.PoolBasePeriod(4) = base;
      r.report1 = m.ok;
      r.said1 = m.message;
    }
    try {
      PrepareLifoInputs();
      r.ipicCostFifo = CostFifoInWholeDollars(g.InputFifoCostComplement(2) * g.InputFifo(2));
    } catch (const std::exception& e) {
      r.saidIpic = e.what();
    }
    return r;
  }

  // The batch's calculate and close with a row for pool 1 only, so that pool 2 takes its line
  // of the inputs file, on a fresh copy with pool 2's line `line`: the LIFO expense booked for
  // pool 2, none when nothing was closed (the history then as shipped, byte for byte). What the
  // run said in `said`.
  std::optional<Double> BatchedFromFile(const std::vector<std::string>& line, const char* fields, String& said) {
    const std::string folder = OpenCopy(line, fields);
    const Integer closedBefore = g.PeriodsClosed;
    const BatchSummary run = CloseByBatchWithOneRow(folder, 1, 3012700, 1.038);  // pool 1's own line
    said = run.Text();
    EXPECT_EQ(run.companies.size(), 1u) << said;
    EXPECT_TRUE(test_support::OpenCompanyFolder(folder));
    if (run.companies.size() == 1u && run.companies[0].outcome == BatchOutcome::kClosed) {
      RoadResult booked;
      Booked(closedBefore, booked);
      return booked.booked;
    }
    EXPECT_EQ(g.PeriodsClosed, closedBefore) << said;
    EXPECT_EQ(test_support::RawFileBytes(folder + "bhist.dat"), HistoryAsShipped()) << said;
    return std::nullopt;
  }

  // The layer history file of the company as shipped.
  static std::string HistoryAsShipped() {
    return test_support::RawFileBytes(std::string(TW_SOURCE_DIR) + "/sample-data/LakesideStores/bhist.dat");
  }

  // The batch's calculate and close of the company copied in `folder` (the last copy), its
  // workbook a row for pool `pool` only (FIFO `fifo`, index `index`): every other pool takes its
  // line of the company's inputs file.
  BatchSummary CloseByBatchWithOneRow(const std::string& folder, Integer pool, Double fifo, Double index) {
    g.HoldFoundPath(0) = g.HoldFoundFiles(0) = folder.substr(0, folder.size() - 1);
    BatchInputRow row;
    row.sheetRow = 4;
    row.suffix = "c" + std::to_string(copies_);
    row.pool = pool;
    row.fifo = fifo;
    row.index = index;
    return RunBatchInputs(kBatchCalculateAndClose, {0}, {row}, "batch");
  }

  // Pool 2's own line of the inputs file for the field's walk.
  static std::vector<std::string> OwnLine(const Field& f) {
    std::vector<std::string> line = kPool2Line;
    if (f.pricesALayer) line[1] = kPool2LayerFifoText;
    if (std::string(f.fields) == kFifoCcFieldList) line[5] = "0.635";
    return line;
  }

  // What the boxes and the company files' messages said since `Forget`.
  String Said() const {
    String all = dialogs_.All();
    for (const String& m : messages_) all += m + "\n";
    return all;
  }
  void Forget() {
    dialogs_.prompts.clear();
    messages_.clear();
  }

  RoadDialogs dialogs_;
  std::optional<test_support::ScopedDialogsAndFolder> restore_;
  frmMAIN* menu_ = nullptr;
  int copies_ = 0;
  // What Screen 3's Close Year booked from each inputs file it closed, by the file's bytes:
  // the same company with a byte-identical inputs file books the same, so it is closed once.
  std::map<std::string, RoadResult> closedFromScreen_;
  // What the batch booked from each row it ran, by the company's own line and the row's values.
  std::map<std::string, RoadResult> batchedRows_;
};

// The heading words Screen 3's refusals name the column by.
String Heading(const Screen3Layout& L, Long col) {
  const auto [top, bottom] = Screen3ColumnHeading(L, col);
  return Trim(top[0] == '*' ? top.substr(1) : top);
}

// One table of entries, each field, every road. The roads read an entry alike: the same
// refusal (naming the pool, and on the file road the file, the line and the field), or the
// same figure on Screen 3, in the inputs file saved and in the record booked. Where the rule
// reads a road otherwise it says so (ReadInputsField): a file's index of 0 is no index given
// (1) where an entered one is refused, a file carries a negative FIFO inventory or cost
// FIFO where an entered one is refused, and an entry left empty clears a typed cell, leaves
// a pasted one as it was and leaves a file's line short (refused).
const Field kFields[] = {
    {InputsField::kFifo, [](const Screen3Layout&) -> Long { return 4; }, 1, kFifoCcFieldList, 3},
    {InputsField::kCurrentIndex, [](const Screen3Layout&) -> Long { return kScreen3CurrentIndexCol; }, 2,
     kFieldList, 4},
    {InputsField::kLayerPricingIndex, [](const Screen3Layout&) -> Long { return kScreen3LayerPricingIndexCol; },
     3, kFieldList, 0, true},
    {InputsField::kLifoCostComplement, [](const Screen3Layout& L) -> Long { return L.c0 + 1; }, 4, kFieldList, 0,
     true},
    {InputsField::kFifoCostComplement, [](const Screen3Layout& L) -> Long { return L.c0 + 3; }, 5,
     kFifoCcFieldList, 0, true},
    {InputsField::kCostFifo, [](const Screen3Layout& L) -> Long { return L.c0 + 4; }, 5, kFieldList, 0, true},
};

// The fields as the cases are named.
const char* const kFieldNames[] = {"FifoInventory", "CurrentIndex", "LayerPricingIndex", "LifoCostComplement",
                                   "FifoCostComplement", "CostFifo"};

// The entries of the field's table, and for the cost FIFO, which every road keeps in whole
// dollars as the inputs file holds it, entries with cents, and a negative one beside pool 2's
// FIFO above 0, which no road takes (a file's only beside a negative FIFO).
// A cost FIFO works out to a FIFO cost complement beside pool 2's FIFO (2,988,400), which its
// rule takes from 0 to 1.5: entries just inside (4,482,600, 1.5 times it) and just outside
// (4,482,601) for the cost FIFO, and for a FIFO cost complement given in dollars (above 1.5,
// as inputs files have always given a cost FIFO in that column).
std::vector<std::string> EntriesOf(InputsField field) {
  std::vector<std::string> entries = test_support::InputsFieldEntries();
  entries.push_back("3.6");
  if (field == InputsField::kCostFifo) entries.insert(entries.end(), {"1,262,634.49", "1,262,634.5", "0.4", "(500)"});
  if (field == InputsField::kCostFifo || field == InputsField::kFifoCostComplement)
    entries.insert(entries.end(), {"4,482,600", "4,482,601"});
  return entries;
}

// Whether a cost FIFO beside a FIFO inventory works out to a FIFO cost complement its rule
// takes (0 to 1.5); beside a FIFO of 0 it works out to none.
bool ComplementWithinRule(Double costFifo, Double fifo) {
  return fifo == 0 || (costFifo / fifo >= 0 && costFifo / fifo <= kLargestCostComplement);
}

// ---- The batch workbook's number cells ----

// A number cell of the batch workbook as a spreadsheet saves it: a number under a format, or a
// formula's cell with the value the spreadsheet stored for it, or without one (as a program
// that does not calculate saves a formula that is a plain number).
struct BatchNumberCell {
  enum Kind { kNumber, kFormulaWithValue, kFormulaWithoutValue };
  Double number;
  const char* picture;
  Kind kind = kNumber;
};

// Number cells in percent, currency and bracket formats that show an entry of the table:
// each is walked with the entry it shows, and books what that entry books, or is refused as
// it is.
const BatchNumberCell kCellsShowingAnEntry[] = {
    {-0.03, "0%;(0%)"},                                        // "(3%)"
    {-0.03, "0%;(0%)", BatchNumberCell::kFormulaWithValue},    // "(3%)"
    {-0.03, "0%;(0%)", BatchNumberCell::kFormulaWithoutValue}, // "(3%)"
    {0.02, "0%"},                                              // "2%"
    {1.05, "0%"},                                              // "105%", the index 1.05
    {0.995, "0.0%"},                                           // "99.5%", the index 0.995
    {-0.03, "$0.00;$-0.00"},                                   // "$-0.03"
    {-2, "$#,##0;$-#,##0"},                                    // "$-2"
    {2000000, "#,##0_);(#,##0)"},                              // "2,000,000"
    {11, "0_);(0)"},                                           // "11"
};

// Number cells that show an entry of their own: each books what the same entry in a text
// cell of the row books, the figure the rule reads from the text shown.
const BatchNumberCell kCellsShowingTheirOwnEntry[] = {
    {0.036, "0.0%"},                                                        // "3.6%"
    {-0.034, "0.0%;(0.0%)"},                                                // "(3.4%)"
    {-0.03, "$#,##0.00_);($#,##0.00)"},                                     // "($0.03)"
    {-0.03, "$#,##0.00_);($#,##0.00)", BatchNumberCell::kFormulaWithValue}, // "($0.03)"
    {1988400, "$#,##0.00_);($#,##0.00)"},                                   // "$1,988,400.00"
};

// Number cells whose format shows less or other than they hold: refused, naming the cell.
const BatchNumberCell kCellsHidingWhatTheyHold[] = {
    {0.036, "0%"},            // "4%", holding 3.6%
    {1.0365, "0.00"},         // "1.04"
    {1988400.4, "$#,##0"},    // "$1,988,400"
    {-1.9999999999, "0.00"},  // "-2.00", the liquidating index, holding an index of 0.0000000001
    {1988400, "#,##0,"},      // "1,988", in thousands
};

// The batch workbook of one row for pool 2 (folder suffix "c"), FIFO `fifo` and index 1.033,
// with `cell` in column `col`: a grid's number cell under its format, or a workbook file's
// formula cell read into the grid as the batch screen reads the file. ReadWorkbook's refusal
// when the file is refused.
void BatchSheetWith(WorkbookGrid& sheet, Long col, const BatchNumberCell& cell, Double fifo,
                    const std::filesystem::path& folder) {
  if (cell.kind == BatchNumberCell::kNumber) {
    sheet.SetTextRC(4, 1, "c");
    sheet.SetNumberRC(4, 2, 2);
    sheet.SetNumberRC(4, 3, fifo);
    sheet.SetNumberRC(4, 4, 1.033);
    sheet.SetSelection(4, col, 4, col);
    sheet.SetNumberFormat(cell.picture);
    sheet.SetNumberRC(4, col, cell.number);
    return;
  }
  const std::string letter = col == 3 ? "C" : "D";
  const std::string formula = cell.kind == BatchNumberCell::kFormulaWithValue
                                  ? "<f>ROUND(" + XmlNumber(cell.number * 100) + "/100,4)</f><v>" + XmlNumber(cell.number) + "</v>"
                                  : "<f>" + XmlNumber(cell.number) + "</f>";
  std::string row = "<c r=\"A4\" t=\"inlineStr\"><is><t>c</t></is></c><c r=\"B4\"><v>2</v></c>";
  row += col == 3 ? "<c r=\"C4\" s=\"1\">" + formula + "</c>" : "<c r=\"C4\"><v>" + XmlNumber(fifo) + "</v></c>";
  row += col == 4 ? "<c r=\"D4\" s=\"1\">" + formula + "</c>" : "<c r=\"D4\"><v>1.033</v></c>";
  const std::string picture = cell.picture;
  gridio_detail::ZipBuilder zip;
  zip.AddDeflated("_rels/.rels",
                  "<Relationships><Relationship Id=\"r\" Type=\"http://x/officeDocument\" Target=\"xl/workbook.xml\"/>"
                  "</Relationships>");
  zip.AddDeflated("xl/workbook.xml",
                  "<workbook xmlns:r=\"http://r\"><sheets><sheet name=\"Batch\" r:id=\"s1\"/></sheets></workbook>");
  zip.AddDeflated("xl/_rels/workbook.xml.rels",
                  "<Relationships><Relationship Id=\"s1\" Type=\"http://x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                  "<Relationship Id=\"st\" Type=\"http://x/styles\" Target=\"styles.xml\"/></Relationships>");
  zip.AddDeflated("xl/styles.xml", "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"" + picture +
                                       "\"/></numFmts><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/></cellXfs>"
                                       "</styleSheet>");
  zip.AddDeflated("xl/worksheets/sheet1.xml", "<worksheet><sheetData><row r=\"4\">" + row + "</row></sheetData></worksheet>");
  const std::string file = (folder / "batch.xlsx").string();
  test_support::WriteTextFile(file, zip.Finish());
  Integer fileType = kWorkbookTypeDefault;
  ReadWorkbook(sheet, file, fileType);
}

// What the batch grid shows for a number cell.
String ShownBy(const BatchNumberCell& cell) {
  WorkbookGrid grid;
  grid.SetSelection(4, 4, 4, 4);
  grid.SetNumberFormat(cell.picture);
  grid.SetNumberRC(4, 4, cell.number);
  return Trim(grid.TextRC(4, 4));
}

TEST_P(InputsFieldEveryRoadTest, EveryRoadTakesEachEntryAlike) {
  const Field& f = kFields[GetParam()];
  const String name = InputsFieldName(f.field);
  std::set<Double> shownExpenses;  // the LIFO expenses Screen 3 showed for the entries taken
  std::set<size_t> walkedCells;    // the number cells of kCellsShowingAnEntry walked with their entry
  // What each road did with "0" and with the inputs file's pictures of 0: typed, pasted, filed,
  // put in a batch row.
  std::map<std::string, std::array<RoadResult, 4>> zeroes;
  for (const std::string& entry : EntriesOf(f.field)) {
    SCOPED_TRACE(name + " \"" + entry + "\"");
    // A cell takes no tab (the key moves on): on Screen 3 the blanks around an entry are blanks.
    std::string inCell = entry;
    for (char& ch : inCell)
      if (ch == '\t' || ch == '\n') ch = ' ';
    const InputsFieldReading entered = ReadInputsField(f.field, InputsRoad::kEntered, inCell);
    const bool empty = Trim(entry).empty();
    // A cost FIFO typed or pasted is taken only where it works out beside pool 2's FIFO to a
    // FIFO cost complement that field takes.
    const bool enteredTaken =
        entered.Taken() && (f.field != InputsField::kCostFifo || ComplementWithinRule(entered.value, kPool2LayerFifo));

    // Screen 3: typed, then pasted over the line's own value, then the year closed.
    const std::vector<std::string> ownLine = OwnLine(f);
    OpenCopy(ownLine, f.fields);
    const Integer closedBefore = g.PeriodsClosed;
    frmScreen3* screen = OpenScreen3();
    ASSERT_NE(screen, nullptr) << Said();
    const Screen3Layout L = screen->Session().layout;
    const Long row = L.PoolRow(2);
    const Long col = f.column(L);
    const String poolName = "for pool 2 (" + Trim(g.PoolName(2)) + ")";
    const String ownText = screen->Book().TextRC(row, col);
    RoadResult typed, pasted, filed, batched;

    Forget();
    Type(screen, row, col, inCell);
    typed.refused = !Said().empty();
    typed.refusal = Said();
    if (!typed.refused) {
      Shown(screen, typed);
      screen->Action("Save_File")->trigger();
      typed.savedLine = SavedPool2Line();
    }
    EXPECT_EQ(typed.refused, !enteredTaken) << typed.refusal;
    if (typed.refused) {
      EXPECT_NE(typed.refusal.find(poolName), String::npos) << typed.refusal;
      EXPECT_NE(typed.refusal.find(Heading(L, col)), String::npos) << typed.refusal;
    }

    Type(screen, row, col, Trim(ownText));  // the line's own value again
    Forget();
    Paste(screen, col, inCell);
    pasted.refused = !Said().empty();
    pasted.refusal = Said();
    EXPECT_EQ(pasted.refused, !enteredTaken) << pasted.refusal;
    if (pasted.refused) {
      EXPECT_NE(pasted.refusal.find(poolName), String::npos) << pasted.refusal;
      EXPECT_NE(pasted.refusal.find(Heading(L, col)), String::npos) << pasted.refusal;
    } else {
      Shown(screen, pasted);
      screen->Action("Save_File")->trigger();
      pasted.savedLine = SavedPool2Line();
    }
    // Saved, then closed with Close Year; an inputs file byte-identical to one closed before
    // books what that one booked.
    screen->Action("Save_File")->trigger();
    Forget();
    const std::string closing = SavedInputsFile();
    RoadResult closedFromScreen;
    if (const auto known = closedFromScreen_.find(closing); known != closedFromScreen_.end()) {
      closedFromScreen = known->second;
    } else {
      screen->Button(3)->click();  // Close Year
      QApplication::processEvents();
      Booked(closedBefore, closedFromScreen);
      closedFromScreen_[closing] = closedFromScreen;
    }
    for (RoadResult* r : {&typed, &pasted}) {
      if (r->refused) continue;
      r->booked = closedFromScreen.booked;
      r->bookedCostFifo = closedFromScreen.bookedCostFifo;
    }

    // Typed and pasted alike; an empty entry clears a typed cell and leaves a pasted one.
    if (!typed.refused && !empty) {
      ASSERT_TRUE(typed.shown && pasted.shown);
      shownExpenses.insert(*typed.shown);
      EXPECT_DOUBLE_EQ(*typed.shown, *pasted.shown);
      EXPECT_EQ(typed.savedLine, pasted.savedLine);
    }
    // The close books what Screen 3 showed, to the cent; a cost FIFO entered with cents is
    // kept in whole dollars on screen as in the inputs file and the close.
    for (const RoadResult* r : {&typed, &pasted}) {
      if (r->refused) continue;
      ASSERT_TRUE(r->booked.has_value()) << Said();
      if (r == &typed && empty) continue;  // the close took the pasted (unchanged) value
      EXPECT_NEAR(*r->booked, *r->shown, 0.005);
      EXPECT_NEAR(r->bookedCostFifo, r->shownCostFifo, 0.005);
      if (f.field == InputsField::kCostFifo && !empty) {
        // A cost FIFO of 0 gives none: the layer the pool adds is priced at the stand-in
        // complement 0.5, and that cost FIFO is shown and booked.
        EXPECT_EQ(r->shownCostFifo, entered.value != 0 ? entered.value : 0.5 * kPool2LayerFifo);
      }
    }

    // The inputs file: the entry in pool 2's line, read by Screen 3 from the main menu and
    // closed from the main menu.
    std::vector<std::string> line = ownLine;
    line[f.piece] = entry;
    // A cost FIFO is read beside the line's FIFO.
    const Double lineFifo = ReadInputsField(InputsField::kFifo, InputsRoad::kFile, line[1]).value;
    InputsFieldReading fromFile = ReadInputsField(f.field, InputsRoad::kFile, entry, lineFifo);
    bool costFifo = f.field == InputsField::kCostFifo;
    if (f.field == InputsField::kFifoCostComplement && fromFile.verdict == InputsVerdict::kOutOfRange &&
        ReadInputsField(InputsField::kCostFifo, InputsRoad::kFile, entry).value > kLargestCostComplement) {
      // A file's FIFO cost complement above the largest one is the cost FIFO in dollars.
      fromFile = ReadInputsField(InputsField::kCostFifo, InputsRoad::kFile, entry, lineFifo);
      costFifo = true;
    }
    // A cost FIFO in the file works out to its FIFO cost complement beside the line's FIFO,
    // which meets that field's rule as a typed one does.
    const bool complementRefused = costFifo && fromFile.Taken() && !ComplementWithinRule(fromFile.value, lineFifo);
    const bool fileTakes = fromFile.Taken() && !empty && !complementRefused;
    const std::string fileFolder = OpenCopy(line, f.fields);
    const Integer fileClosedBefore = g.PeriodsClosed;
    if (frmScreen3* fileScreen = OpenScreen3()) {
      Shown(fileScreen, filed);
      fileScreen->Button(4)->click();  // Exit and Don't Save
      QApplication::processEvents();
    }
    filed.refusal = Said();
    // Report 19, Report 1 and the IPIC hand-over of the period under way from the file.
    Forget();
    const Projected projected = ProjectFromFile();
    Forget();
    menu_->Command9_Click();
    filed.refusal += Said();
    Booked(fileClosedBefore, filed);
    filed.refused = !filed.booked.has_value();
    EXPECT_EQ(filed.refused, !fileTakes) << filed.refusal;
    const String where = String(kInputsFile) + " could not be read: line " + std::to_string(kPool2FileLine);
    // The batch's close of a copy, pool 2 from its line.
    String batchSaid;
    const std::optional<Double> batchedFromFile = BatchedFromFile(line, f.fields, batchSaid);
    EXPECT_EQ(projected.report19.has_value(), fileTakes) << projected.said19;
    EXPECT_EQ(projected.report1, fileTakes) << projected.said1;
    EXPECT_EQ(projected.ipicCostFifo.has_value(), fileTakes) << projected.saidIpic;
    EXPECT_EQ(batchedFromFile.has_value(), fileTakes) << batchSaid;
    if (filed.refused) {
      // Every road refuses the file in the reader's words, naming the file, the line and the
      // figure; nothing is closed, the history as shipped, byte for byte.
      const std::vector<const String*> saids = {&filed.refusal, &projected.said19, &projected.said1, &projected.saidIpic,
                                                &batchSaid};
      for (const String* said : saids) {
        EXPECT_NE(said->find(where), String::npos) << *said;
        if (!empty) {
          EXPECT_NE(said->find(name), String::npos) << *said;
        }
      }
      if (complementRefused) {
        const String worked = "the cost FIFO " + entry + " for pool 2 (" + Trim(g.PoolName(2)) +
                              "), which beside its FIFO inventory of 2,988,400 works out to a FIFO cost complement of "
                              "1.500000335";
        for (const String* said : saids) EXPECT_NE(said->find(worked), String::npos) << *said;
      }
      EXPECT_EQ(test_support::RawFileBytes(fileFolder + "bhist.dat"), HistoryAsShipped());
      EXPECT_NE(filed.refusal.find(poolName.substr(4)), String::npos) << filed.refusal;
      if (!empty) {
        EXPECT_NE(filed.refusal.find(name), String::npos) << filed.refusal;
      }
      EXPECT_FALSE(filed.shown.has_value());  // Screen 3 did not open on it
    } else {
      ASSERT_TRUE(filed.shown.has_value()) << filed.refusal;
      EXPECT_NEAR(*filed.shown, *filed.booked, 0.005);
      // Report 19 projects and the batch books what the close books; the IPIC run takes the
      // cost FIFO the close books (where the file gives one: 0 is stood in for by the close).
      if (projected.report19) {
        EXPECT_NEAR(*projected.report19, *filed.booked, 0.5);
      }
      if (batchedFromFile) {
        EXPECT_NEAR(*batchedFromFile, *filed.booked, 0.005);
      }
      if (projected.ipicCostFifo && *projected.ipicCostFifo != 0) {
        EXPECT_NEAR(*projected.ipicCostFifo, filed.bookedCostFifo, 0.005);
      }
    }
    // Where the rule reads the file as it reads an entry, Screen 3 shows the same figure.
    if (!filed.refused && !typed.refused && !empty && fromFile.value == entered.value) {
      EXPECT_NEAR(*filed.shown, *typed.shown, 0.005);
    }

    const bool zero = entry == "0" || entry == "." || entry == "-.";
    if (zero) zeroes[entry] = {typed, pasted, filed, RoadResult{}};

    // The batch workbook's row: a text cell as the user typed it, the run closing the year.
    if (f.batchColumn == 0) continue;
    const Double fifo = f.pricesALayer ? kPool2LayerFifo : 1988400;
    {
      WorkbookGrid sheet;
      sheet.SetTextRC(4, 1, "c");
      sheet.SetNumberRC(4, 2, 2);
      if (f.batchColumn != 3) sheet.SetNumberRC(4, 3, fifo);
      if (f.batchColumn != 4) sheet.SetNumberRC(4, 4, 1.033);
      if (!entry.empty()) sheet.SetTextRC(4, f.batchColumn, entry);
      batched = Batched(f, ownLine, sheet);
    }
    EXPECT_EQ(batched.refused, !entered.Taken() || empty) << batched.refusal;
    if (zero) zeroes[entry][3] = batched;
    if (!batched.refused && !typed.refused) {
      ASSERT_TRUE(batched.booked.has_value());
      EXPECT_NEAR(*batched.booked, *typed.booked, 0.005);
    }
    // A number cell that shows the entry under a percent, currency or bracket format, and a
    // formula's cell of a workbook file showing it, with or without the value its spreadsheet
    // stored: read as the entry it shows, it books what the entry typed books.
    for (size_t k = 0; k < std::size(kCellsShowingAnEntry); ++k) {
      const BatchNumberCell& cell = kCellsShowingAnEntry[k];
      if (empty || ShownBy(cell) != Trim(inCell)) continue;
      walkedCells.insert(k);
      SCOPED_TRACE(String("a number cell ") + XmlNumber(cell.number) + " under " + cell.picture + ", kind " +
                   std::to_string(cell.kind));
      WorkbookGrid sheet;
      BatchSheetWith(sheet, f.batchColumn, cell, fifo, root_);
      const RoadResult number = Batched(f, ownLine, sheet);
      EXPECT_EQ(number.refused, batched.refused) << number.refusal;
      if (number.refused || batched.refused) continue;
      ASSERT_TRUE(number.booked.has_value());
      EXPECT_NEAR(*number.booked, *batched.booked, 0.005);
    }
  }
  if (f.batchColumn != 0) {
    // Each number cell shows an entry of the table.
    EXPECT_EQ(walkedCells.size(), std::size(kCellsShowingAnEntry));
    const Double fifo = f.pricesALayer ? kPool2LayerFifo : 1988400;
    // Number cells showing an entry of their own book what the entry in a text cell books.
    for (const BatchNumberCell& cell : kCellsShowingTheirOwnEntry) {
      const String shown = ShownBy(cell);
      SCOPED_TRACE(name + ": a number cell " + XmlNumber(cell.number) + " under " + cell.picture + " showing " + shown);
      WorkbookGrid numberSheet, textSheet;
      BatchSheetWith(numberSheet, f.batchColumn, cell, fifo, root_);
      BatchSheetWith(textSheet, f.batchColumn, {0, "General"}, fifo, root_);
      textSheet.SetTextRC(4, f.batchColumn, shown);
      const RoadResult number = Batched(f, OwnLine(f), numberSheet);
      const RoadResult text = Batched(f, OwnLine(f), textSheet);
      EXPECT_EQ(number.refused, !ReadInputsField(f.field, InputsRoad::kEntered, shown).Taken()) << number.refusal;
      EXPECT_EQ(number.refused, text.refused) << number.refusal << text.refusal;
      if (number.refused || text.refused) continue;
      ASSERT_TRUE(number.booked && text.booked);
      EXPECT_NEAR(*number.booked, *text.booked, 0.005);
    }
    // A number cell whose format shows less or other than it holds is refused, naming the
    // row, the column, what it shows and what it holds.
    for (const BatchNumberCell& cell : kCellsHidingWhatTheyHold) {
      SCOPED_TRACE(name + ": a number cell " + XmlNumber(cell.number) + " under " + cell.picture);
      WorkbookGrid sheet;
      BatchSheetWith(sheet, f.batchColumn, cell, fifo, root_);
      const BatchInputRows rows = ReadBatchInputRows(sheet);
      ASSERT_EQ(rows.problems.size(), 1u);
      EXPECT_TRUE(rows.rows.empty());
      const String& problem = rows.problems[0];
      EXPECT_EQ(problem.rfind("Row 4 (c, pool 2): the " + name + " (column " + std::to_string(f.batchColumn) + ")", 0), 0u)
          << problem;
      EXPECT_NE(problem.find(ShownBy(cell)), String::npos) << problem;
    }
  }
  // The inputs file's pictures of 0 are 0 on every road: each road takes or refuses them, shows,
  // saves and books them as it does "0".
  ASSERT_EQ(zeroes.size(), 3u);
  for (const char* picture : {".", "-."}) {
    const char* const roads[] = {"typed", "pasted", "filed", "in a batch row"};
    for (size_t k = 0; k < std::size(roads); ++k) {
      SCOPED_TRACE(name + " \"" + picture + "\" " + roads[k]);
      const RoadResult& asZero = zeroes.at("0")[k];
      const RoadResult& asPicture = zeroes.at(picture)[k];
      EXPECT_EQ(asPicture.refused, asZero.refused) << asPicture.refusal;
      EXPECT_EQ(asPicture.shown, asZero.shown);
      EXPECT_EQ(asPicture.shownCostFifo, asZero.shownCostFifo);
      EXPECT_EQ(asPicture.savedLine, asZero.savedLine);
      EXPECT_EQ(asPicture.booked, asZero.booked);
      EXPECT_EQ(asPicture.bookedCostFifo, asZero.bookedCostFifo);
    }
  }
  // The field prices pool 2: the entries it takes give more than one expense.
  EXPECT_GT(shownExpenses.size(), 1u);
}

// Each field a case of its own; the cases share one program start.
INSTANTIATE_TEST_SUITE_P(EachField, InputsFieldEveryRoadTest, ::testing::Range<size_t>(0, std::size(kFields)),
                         [](const ::testing::TestParamInfo<size_t>& info) { return kFieldNames[info.param]; });

// Custom layer prices (method 4): pool 2, given no LIFO cost complement (0), adds a layer
// priced at the latest complement its history stores, as that period's inputs state it
// (1/31/2016: 0.608). Every road a user gives the 0 by books the same history, to the last
// bit: typed on Screen 3 and pasted there (saved, the line then stating the 0.608 Screen 3
// priced the pool at, and closed with Close Year), written in the inputs file and closed from
// the main menu, and that close unclosed and closed again from the main menu. Before, the
// file's 0 priced the layer at the Single the history keeps (0.60799998), the other roads at
// 0.608, and the unclose and close moved it. A batch row giving the line's FIFO and index
// closes the file's 0 alike.
class CustomPricesComplementRoadTest : public InputsFieldEveryRoadTest {
 protected:
  // The company copied with pool 2's line `line`, under custom layer prices; its folder.
  std::string OpenUnderCustomPrices(const std::vector<std::string>& line) {
    const std::string folder = OpenCopy(line, kFieldList);
    g.LayerPricingMethod = DualCustom;
    EXPECT_TRUE(WriteCompanySetup().ok);
    return folder;
  }
  // Pool 2's history once period `n` is closed, with its new layer priced at 0.608.
  static std::vector<double> ClosedHistory(Integer n) {
    EXPECT_EQ(g.PeriodsClosed, n);
    g.CurrentPool = 2;
    EXPECT_TRUE(GetLapse().ok);
    EXPECT_GT(g.ChangeAtBase(n), 0);
    EXPECT_DOUBLE_EQ(g.LayerChangeAtCost(n), g.LayerChange(n) * 0.608);
    EXPECT_EQ(g.LifoCostComplement(n), 0.608f);
    return test_support::PoolHistoryFigures(2);
  }
};

TEST_F(CustomPricesComplementRoadTest, AComplementOfZeroBooksOneHistoryOnEveryRoad) {
  std::vector<std::string> ownLine = kPool2Line;
  ownLine[1] = kPool2LayerFifoText;
  std::vector<std::string> zeroLine = ownLine;
  zeroLine[4] = "0";

  // The inputs file's 0, closed from the main menu.
  OpenUnderCustomPrices(zeroLine);
  ASSERT_FALSE(HasFatalFailure());
  const Integer n = static_cast<Integer>(g.PeriodsClosed + 1);
  menu_->Command9_Click();
  ASSERT_EQ(g.PeriodsClosed, n) << Said();
  const std::vector<double> filed = ClosedHistory(n);
  // Unclosed and closed again from the main menu: the unclose states the 0.608 in the period's
  // inputs.
  menu_->Command10_Click();
  ASSERT_EQ(g.PeriodsClosed, n - 1) << Said();
  EXPECT_NE(SavedPool2Line().find(" 0.608 "), std::string::npos) << SavedPool2Line();
  menu_->Command9_Click();
  EXPECT_EQ(ClosedHistory(n), filed) << "closed again";

  // A batch row for pool 2 with the line's FIFO and index, run to calculate and close.
  {
    const std::string folder = OpenUnderCustomPrices(zeroLine);
    const BatchSummary run = CloseByBatchWithOneRow(folder, 2, kPool2LayerFifo, 1.033);
    ASSERT_EQ(run.companies.size(), 1u);
    EXPECT_EQ(run.companies[0].outcome, BatchOutcome::kClosed) << run.Text();
    ASSERT_TRUE(test_support::OpenCompanyFolder(folder));
    EXPECT_EQ(ClosedHistory(n), filed) << "batch";
  }

  // Typed and pasted on Screen 3 over the line's own 0.61, saved and closed with Close Year.
  for (const bool pasted : {false, true}) {
    SCOPED_TRACE(pasted ? "pasted" : "typed");
    OpenUnderCustomPrices(ownLine);
    ASSERT_FALSE(HasFatalFailure());
    frmScreen3* screen = OpenScreen3();
    ASSERT_NE(screen, nullptr) << Said();
    const Screen3Layout L = screen->Session().layout;
    if (pasted) {
      Paste(screen, L.c0 + 1, "0");
    } else {
      Type(screen, L.PoolRow(2), L.c0 + 1, "0");
    }
    EXPECT_EQ(screen->Book().NumberRC(L.PoolRow(2), L.c0 + 1), 0.608);
    screen->Action("Save_File")->trigger();
    EXPECT_NE(SavedPool2Line().find(" 0.608 "), std::string::npos) << SavedPool2Line();
    screen->Button(3)->click();  // Close Year
    QApplication::processEvents();
    EXPECT_EQ(ClosedHistory(n), filed);
  }
}

// The inputs file of LakesideStores written in the layouts the reader takes: with and without
// pool numbers, its values parted by blanks or by tabs (a spreadsheet's "save as
// tab-delimited"), pool 2's FIFO given as 0 or as "." (the file's picture of 0). Each line is
// placed by its values: Screen 3 shows every pool at its own line's FIFO, and the main menu's
// close books what Screen 3 shows, with no pool asked about as having no line; a file that
// sells pool 2 out gives every pool the figures the file with pool numbers gives. Before, a
// line without a pool number whose FIFO was 0 or "." was passed over, so that each later pool
// was shown and closed at the next pool's figures and the last one liquidated, and a file
// parted by tabs was refused ("a value is too many").
class InputsFileLayoutRoadTest : public InputsFieldEveryRoadTest {};

TEST_F(InputsFileLayoutRoadTest, EachLineIsPlacedByItsValuesOnScreen3AndInTheClose) {
  struct Layout {
    const char* name;
    bool numbered;
    bool tabs;
    const char* pool2Fifo;  // nullptr: the line's own
  };
  const Layout layouts[] = {
      {"numbered", true, false, nullptr},          {"numbered, tabs", true, true, nullptr},
      {"unnumbered, tabs", false, true, nullptr},  {"numbered, pool 2 .", true, false, "."},
      {"unnumbered, pool 2 0", false, false, "0"}, {"unnumbered, pool 2 .", false, false, "."},
      {"unnumbered, tabs, pool 2 .", false, true, "."},
  };
  struct Figures {
    Double fifo = 0, shownExpense = 0, bookedFifo = 0, bookedExpense = 0;
  };
  std::map<bool, std::vector<Figures>> firstOf;  // by whether pool 2 is sold out
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    const std::string folder = OpenCopy(kPool2Line, kFieldList);
    // The pool lines rewritten in the layout; each pool's own FIFO as shipped.
    std::string text = ReadFileBytes(folder + kInputsFile);
    std::string rewritten;
    std::vector<Double> ownFifo;
    size_t at = 0;
    while (at < text.size()) {
      const size_t end = text.find('\n', at);
      std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
      at = end == std::string::npos ? text.size() : end + 1;
      std::vector<std::string> pieces;
      if (PoolLinePieces(line, pieces)) {
        ownFifo.push_back(ReadInputsField(InputsField::kFifo, InputsRoad::kFile, pieces[1]).value);
        if (layout.pool2Fifo != nullptr && pieces[0] == "2") pieces[1] = layout.pool2Fifo;
        if (!layout.numbered) pieces.erase(pieces.begin());
        // Each value in a column 12 wide, or followed by a tab: pool 2's "0" stands alone in
        // the line's first ten columns.
        std::string joined;
        for (const std::string& piece : pieces) {
          if (!joined.empty()) joined += layout.tabs ? std::string("\t") : std::string(12 - std::min<size_t>(11, joined.size() % 12), ' ');
          joined += piece;
        }
        line = joined + "\r\n";
      }
      rewritten += line;
    }
    ASSERT_EQ(ownFifo.size(), 4U);
    test_support::WriteTextFile(folder + kInputsFile, rewritten);
    if (layout.pool2Fifo != nullptr) ownFifo[1] = 0;

    frmScreen3* screen = OpenScreen3();
    ASSERT_NE(screen, nullptr) << Said();
    const Screen3Layout L = screen->Session().layout;
    ASSERT_EQ(L.n(), 4);
    std::vector<Figures> figures(4);
    for (Integer p = 1; p <= 4; ++p) {
      Figures& f = figures[static_cast<size_t>(p - 1)];
      f.fifo = screen->Book().NumberRC(L.PoolRow(p), 4);
      f.shownExpense = screen->Book().NumberRC(L.PoolRow(p), L.c);
      EXPECT_EQ(f.fifo, ownFifo[static_cast<size_t>(p - 1)]) << "pool " << p;
    }
    EXPECT_EQ(Said().find("no line"), String::npos) << Said();
    screen->Button(4)->click();  // Exit and Don't Save
    QApplication::processEvents();
    Forget();
    const Integer before = g.PeriodsClosed;
    menu_->Command9_Click();  // the main menu's close
    ASSERT_EQ(g.PeriodsClosed, before + 1) << Said();
    EXPECT_EQ(Said().find("no line"), String::npos) << Said();
    for (Integer p = 1; p <= 4; ++p) {
      Figures& f = figures[static_cast<size_t>(p - 1)];
      g.CurrentPool = p;
      ASSERT_TRUE(GetLapse().ok);
      f.bookedFifo = g.CurrentYearCost(g.PeriodsClosed);
      f.bookedExpense = g.LifoExpense(g.PeriodsClosed);
      EXPECT_NEAR(f.bookedFifo, f.fifo, 0.005) << "pool " << p;
      EXPECT_NEAR(f.bookedExpense, f.shownExpense, 0.005) << "pool " << p;
    }
    // Every layout of the same figures gives the same figures.
    const auto first = firstOf.emplace(layout.pool2Fifo != nullptr, figures).first->second;
    for (size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(figures[k].shownExpense, first[k].shownExpense) << "pool " << k + 1;
      EXPECT_EQ(figures[k].bookedExpense, first[k].bookedExpense) << "pool " << k + 1;
    }
  }
  ASSERT_EQ(firstOf.size(), 2U);
  EXPECT_NE(firstOf[true][1].bookedExpense, firstOf[false][1].bookedExpense);
}

// The first value of pool 2's line, on every road that reads the inputs file: Screen 3 opened
// from the main menu, the main menu's close and the batch's calculate and close (a row for
// pool 1 only, so that pool 2 takes its line). In a file with pool numbers that value is the
// pool number: a whole number written in digits alone, of the company's pools (one above its
// pool count is a line for a pool its setup does not name, kept aside: the roads of
// inputs_lines_roads_test.cpp), or every road refuses the file with the same words, naming the file, the line and the value, and nothing
// is closed. In a file without pool numbers (tabs, as a spreadsheet saves one) it is pool 2's
// FIFO: "7,105.", "." and "0" hold no pool number, and each road shows or books that FIFO for
// pool 2 and its own for the others. Files with CRLF and with LF line ends alike. Before, "3.6"
// was pool 4, a pool the company lacks was passed over with a note in the log only, and a
// file whose first values were short was read as numbered, its lines passed over.
TEST_F(InputsFileLayoutRoadTest, EachFirstValueIsPlacedOrRefusedAlikeOnEveryRoad) {
  struct Case {
    const char* first;
    bool numbered;
    bool lf;
    const char* refused;  // in every road's refusal; nullptr: placed
    Double fifo = 0;      // pool 2's FIFO when placed
  };
  const Case cases[] = {
      {"3.6", true, false, "line 6 has the pool number 3.6, which is not a pool of the company (pools 1 to 4)"},
      {"7,105.", true, true, "line 6 has the pool number 7,105., which is not a pool of the company"},
      {".", true, false, "line 6 has the pool number ., which is not a pool of the company"},
      {"0", true, true, "line 6 has the pool number 0, which is not a pool of the company"},
      // A pool above the company's count but not above the most pools a company has is a
      // pool its setup does not name (tests/app/inputs_lines_roads_test.cpp); above that, none.
      {"151", true, false, "line 6 has the pool number 151, which is not a pool of the company (pools 1 to 4)"},
      {"-1", true, true, "line 6 has the pool number -1, which is not a pool of the company"},
      {"2187x", true, false, "line 6 has the pool number 2187x, which is not a pool of the company"},
      {"7,105.", false, false, nullptr, 7105},
      {".", false, true, nullptr, 0},
      {"0", false, false, nullptr, 0},
      {"2187x", false, true, "line 6 has the FIFO inventory 2187x for pool 2 (", 0},
  };
  // A fresh copy of the company whose inputs file is rewritten for the case; each pool's own
  // FIFO as shipped.
  auto copyFor = [this](const Case& c, std::vector<Double>& ownFifo) {
    const std::string folder = OpenCopy(kPool2Line, kFieldList);
    const std::string text = ReadFileBytes(folder + kInputsFile);
    std::string rewritten;
    ownFifo.clear();
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::vector<std::string> pieces;
      if (PoolLinePieces(line, pieces)) {
        ownFifo.push_back(ReadInputsField(InputsField::kFifo, InputsRoad::kFile, pieces[1]).value);
        if (pieces[0] == "2") pieces[c.numbered ? 0 : 1] = c.first;
        // A FIFO placed for pool 2 keeps a cost FIFO its FIFO cost complement's rule takes
        // (0.635 of it, in whole dollars), as a file saved by Screen 3 would.
        if (pieces[0] == "2" && !c.numbered && c.fifo > 0) pieces[5] = std::to_string(std::lround(c.fifo * 0.635));
        if (!c.numbered) pieces.erase(pieces.begin());
        line.clear();
        for (const std::string& piece : pieces) line += (line.empty() ? "" : c.numbered ? "   " : "\t") + piece;
      }
      rewritten += line + (c.lf ? "\n" : "\r\n");
    }
    test_support::WriteTextFile(folder + kInputsFile, rewritten);
    return folder;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.numbered ? "numbered" : "unnumbered") + (c.lf ? ", LF" : ", CRLF") + ", first value \"" +
                 c.first + "\"");
    std::vector<Double> ownFifo;
    std::string folder = copyFor(c, ownFifo);
    ASSERT_EQ(ownFifo.size(), 4U);
    ownFifo[1] = c.fifo;
    const std::string refusal = c.refused == nullptr ? std::string() : std::string(kInputsFile) + " could not be read: " + c.refused;

    // Screen 3 from the main menu.
    frmScreen3* screen = OpenScreen3();
    if (c.refused != nullptr) {
      EXPECT_EQ(screen, nullptr);
      EXPECT_NE(Said().find(refusal), String::npos) << Said();
    } else {
      ASSERT_NE(screen, nullptr) << Said();
      const Screen3Layout L = screen->Session().layout;
      for (Integer p = 1; p <= 4; ++p)
        EXPECT_EQ(screen->Book().NumberRC(L.PoolRow(p), 4), ownFifo[static_cast<size_t>(p - 1)]) << "pool " << p;
      screen->Button(4)->click();  // Exit and Don't Save
      QApplication::processEvents();
    }

    // The main menu's close.
    Forget();
    const Integer before = g.PeriodsClosed;
    menu_->Command9_Click();
    if (c.refused != nullptr) {
      EXPECT_EQ(g.PeriodsClosed, before);
      EXPECT_NE(Said().find(refusal), String::npos) << Said();
    } else {
      ASSERT_EQ(g.PeriodsClosed, before + 1) << Said();
      EXPECT_EQ(Said().find("no line"), String::npos) << Said();
      for (Integer p = 1; p <= 4; ++p) {
        g.CurrentPool = p;
        ASSERT_TRUE(GetLapse().ok);
        EXPECT_NEAR(g.CurrentYearCost(g.PeriodsClosed), ownFifo[static_cast<size_t>(p - 1)], 0.005) << "pool " << p;
      }
    }

    // The batch: pool 1 from its row, the others from the inputs file (on a fresh copy when
    // the close has closed the period).
    if (c.refused == nullptr) {
      folder = copyFor(c, ownFifo);
      ownFifo[1] = c.fifo;
    }
    const Integer closedBefore = g.PeriodsClosed;
    const BatchSummary run = CloseByBatchWithOneRow(folder, 1, ownFifo[0], 1.02);
    ASSERT_EQ(run.companies.size(), 1u);
    if (c.refused != nullptr) {
      EXPECT_EQ(run.companies[0].outcome, BatchOutcome::kFailed) << run.Text();
      EXPECT_NE(run.Text().find(refusal), String::npos) << run.Text();
      continue;
    }
    ASSERT_EQ(run.companies[0].outcome, BatchOutcome::kClosed) << run.Text();
    ASSERT_TRUE(test_support::OpenCompanyFolder(folder));
    ASSERT_EQ(g.PeriodsClosed, closedBefore + 1);
    for (Integer p = 1; p <= 4; ++p) {
      g.CurrentPool = p;
      ASSERT_TRUE(GetLapse().ok);
      EXPECT_NEAR(g.CurrentYearCost(g.PeriodsClosed), ownFifo[static_cast<size_t>(p - 1)], 0.005) << "pool " << p;
    }
  }
}

// What a retail pool's LIFO cost complement stands for, and so what Screen 3 shows and the
// close books. A negative one in the inputs file is refused by both, with the same words
// naming the file, the line, the pool and the field (before, Screen 3 priced the layer at
// .5 and the close at -0.3); one of 0 prices the new layer at .5 for both under method 5 (the
// same expense), and under custom layer prices (method 4) at the complement the pool's last
// closed period stores, for both.
TEST_F(InputsFieldRoadsTest, Screen3ShowsWhatTheCloseBooksForEachCostComplement) {
  struct Case {
    const char* name;
    Integer method;
    std::string complement;
  };
  const Case cases[] = {
      {"method 5, -0.3", DualIndex, "-0.3"},
      {"method 5, 0", DualIndex, "0"},
      {"method 4, 0", DualCustom, "0"},
      {"method 4, 0.61", DualCustom, "0.61"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoadDialogs boxes;
    const test_support::ScopedDialogsAndFolder restore(&boxes);
    std::vector<std::string> line = {"2", "2,200,000.", "1.033", "1.0264", c.complement, "1,400,000"};
    OpenWithPool2Line(line, c.method);
    const FileResult read = ReadLifoInputsFile();
    if (c.complement[0] == '-') {
      EXPECT_FALSE(read.ok);
      const String refusal = "line 6 has the LIFO cost complement -0.3 for pool 2 (" + Trim(g.PoolName(2)) + ")";
      EXPECT_NE(read.message.find(refusal), String::npos) << read.message;
      boxes.prompts.clear();
      EXPECT_EQ(ClosedExpense(), std::nullopt);
      EXPECT_TRUE(boxes.Said(refusal));
      continue;
    }
    ASSERT_TRUE(read.ok) << read.message;
    g.CurrentPool = 2;
    ASSERT_TRUE(GetLapse().ok);
    // The complement pool 2's 1/31/2016 inputs give, which its history keeps as a Single.
    const Double storedLast = 0.608;
    ASSERT_EQ(g.LifoCostComplement(g.PeriodsClosed), static_cast<Single>(storedLast));
    const Shown shown = Screen3Shows();
    const Double projected = Report18Projects();
    const std::optional<Double> booked = ClosedExpense();
    ASSERT_TRUE(booked.has_value()) << (boxes.prompts.empty() ? String() : boxes.prompts.back());
    EXPECT_NEAR(shown.expense, *booked, 0.005);
    EXPECT_NEAR(projected, *booked, 0.0005);
    // The new layer at the complement Screen 3 shows: for none given 0.5, under custom layer
    // prices the one the last closed period stores, as its inputs state it.
    const Double priced = c.complement != "0" ? 0.61 : c.method == DualCustom ? storedLast : 0.5;
    EXPECT_DOUBLE_EQ(shown.complement, priced);
    EXPECT_DOUBLE_EQ(g.LayerChangeAtCost(g.PeriodsClosed), g.LayerChange(g.PeriodsClosed) * priced);
  }
}

// Custom layer prices (method 4), a pool given no LIFO cost complement (0) and no custom tier
// figures: the pool is priced at the latest complement above 0 its history stores, from the
// last closed period back to its base period, as the inputs of its period state it (0.604,
// not the 0.60399997 of the Single the history keeps), and at the stand-in 0.5 only when none
// is above 0. Screen 3 shows that complement and the expense, Report 18 projects the same
// expense, and the close books it: the new layer at that complement, the expense as worked
// out by hand.
TEST_F(InputsFieldRoadsTest, CustomLayerPricesTakeTheLatestStoredCostComplement) {
  struct Case {
    const char* name;
    int periodsWithout;  // the last closed periods whose stored complement is 0 (-1: every one)
    Double byHand;       // pool 2's complement of the period looked back to (inputs1_31_2014.prn ...)
  };
  const Case cases[] = {{"the last period's", 0, 0.608}, {"three periods back", 2, 0.604}, {"none above 0", -1, 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoadDialogs boxes;
    const test_support::ScopedDialogsAndFolder restore(&boxes);
    OpenWithPool2Line({"2", "2,200,000.", "1.033", "1.0264", "0", "1,400,000"}, DualCustom);
    // Pool 2's history with no complement in its last periods.
    g.CurrentPool = 2;
    ASSERT_TRUE(GetLapse().ok);
    const Integer d = g.PeriodsClosed;
    const Integer base = g.PoolBasePeriod(2);
    const Integer from = c.periodsWithout < 0 ? base : static_cast<Integer>(d - c.periodsWithout + 1);
    for (Integer k = from; k <= d; ++k) g.LifoCostComplement(k) = 0;
    ASSERT_TRUE(WriteLayerHistory(2, d).ok);
    const Double byHand = c.byHand;
    if (c.periodsWithout >= 0) {
      ASSERT_EQ(g.LifoCostComplement(d - c.periodsWithout), static_cast<Single>(byHand));
    }
    ASSERT_TRUE(ReadLifoInputsFile().ok);

    const Shown shown = Screen3Shows();
    const Double projected = Report18Projects();
    const std::optional<Double> booked = ClosedExpense();
    ASSERT_TRUE(booked.has_value()) << (boxes.prompts.empty() ? String() : boxes.prompts.back());
    const Integer n = g.PeriodsClosed;
    ASSERT_GT(g.ChangeAtBase(n), 0);  // a new layer, priced at the complement
    EXPECT_DOUBLE_EQ(shown.complement, byHand);
    EXPECT_DOUBLE_EQ(g.LayerChangeAtCost(n), g.LayerChange(n) * byHand);
    EXPECT_NEAR(g.LifoCostComplement(n), byHand, 1e-6);
    const Double expenseByHand =
        g.CostFifoInventory(n) - (g.LifoInventory(n - 1) + g.LayerChange(n) * byHand) - g.LifoReserve(n - 1);
    EXPECT_NEAR(*booked, expenseByHand, 0.01);
    EXPECT_NEAR(shown.expense, *booked, 0.005);
    EXPECT_NEAR(projected, *booked, 0.0005);
  }
}

// LakesideStores switched to custom layer prices (method 4) with its inputs file as shipped:
// no custom tier figures price a layer, so each new layer is priced at the prior cumulative
// index times the layer pricing index the inputs file carries for the pool. Screen 3 shows
// for every pool what the close then books; before, Screen 3 priced the layers of method 4
// without the file's layer pricing index (at the prior cumulative index alone, or at the
// index the pool calculated before it left behind) and showed another expense.
TEST_F(InputsFieldRoadsTest, Screen3ShowsWhatTheCloseBooksForEveryPoolUnderCustomLayerPrices) {
  RoadDialogs boxes;
  const test_support::ScopedDialogsAndFolder restore(&boxes);
  OpenWithPool2Line(kPool2Line, DualCustom);
  const FileResult read = ReadLifoInputsFile();
  ASSERT_TRUE(read.ok) << read.message;
  struct PoolShown {
    Integer pool;
    Double expense;
    Double layerPricingIndex;  // as the inputs file gives it
  };
  std::vector<PoolShown> shown;
  {
    WorkbookGrid grid;
    Screen3Session session;
    ASSERT_EQ(BuildScreen3Sheet(grid, session), Screen3LoadStatus::kLoaded);
    for (Long k = 1; k <= session.layout.n(); ++k) {
      const Integer pool = session.layout.pools[static_cast<size_t>(k - 1)];
      shown.push_back({pool, grid.NumberRC(session.layout.PoolRow(k), session.layout.c), g.InputLayerPricingIndex(pool)});
    }
  }
  ASSERT_EQ(shown.size(), 4U);
  const Integer before = g.PeriodsClosed;
  ClosePeriod();
  ASSERT_EQ(g.PeriodsClosed, before + 1) << (boxes.prompts.empty() ? String() : boxes.prompts.back());
  for (const PoolShown& s : shown) {
    g.CurrentPool = s.pool;
    ASSERT_TRUE(GetLapse().ok);
    EXPECT_NEAR(s.expense, g.LifoExpense(g.PeriodsClosed), 0.005) << "pool " << s.pool;
    // The layer is priced at the file's layer pricing index over the prior cumulative index.
    const Integer n = g.PeriodsClosed;
    if (g.ChangeAtBase(n) > 0) {
      EXPECT_NEAR(g.InflatorIndex(n), g.CumulativeIndex(n - 1) * s.layerPricingIndex, 1e-5) << "pool " << s.pool;
    }
  }
}

// Pool `pool` named `name` added to the open company for the period under way (its base
// period), its line of the inputs file giving `fifo` at an index of 1, the LIFO cost
// complement `lifoCc` and the cost FIFO `costFifo`: the setup and the inputs file written.
void AddNewPool(Integer pool, const String& name, double fifo, double lifoCc, double costFifo) {
  g.PoolCount = pool;
  g.PoolName(pool) = name;
  g.PoolBasePeriod(pool) = static_cast<Integer>(g.PeriodsClosed + 1);
  ASSERT_TRUE(WriteCompanySetup().ok);
  for (BArray<Double>* a : {&g.InputFifo, &g.InputCurrentIndex, &g.InputLayerPricingIndex,
                            &g.InputLifoCostComplement, &g.InputFifoCostComplement})
    if (a->UBound() < pool) a->ReDimPreserve(pool);
  g.InputFifo(pool) = fifo;
  g.InputCurrentIndex(pool) = 1;
  g.InputLayerPricingIndex(pool) = 1;
  g.InputLifoCostComplement(pool) = lifoCc;
  g.InputFifoCostComplement(pool) = costFifo / fifo;
  ASSERT_TRUE(WriteLifoInputsFile().ok);
}

// A pool added for the period under way: Screen 3 (calculated, and filled from an inputs
// file) and every report of that period (18, 18a, 18c, 19 and the IPIC run's 23S) show for it the base period the close then stores (its LIFO inventory,
// reserve and expense, cost FIFO and LIFO cost complement), complements of 0 standing in at
// 0.5 as the close takes them, and each report's totals are the sums the close books over
// every pool. Report 18 takes the pool into its index averages as Screen 3 and Report 18a do
// and gives no note of missing history for it; Report 18a shows its base index as its prior
// cumulative index. Before, Reports 18c, 19 and 23S valued the pool through the engine, which
// has no history for it (LIFO 0, the whole cost FIFO a reserve; Report 19 nothing at all), as
// did Screen 3's fill from an inputs file.
// The kinds of new pool the reports of the period under way are tried with.
struct NewPoolKind {
  const char* name;
  bool retail;
  double fifo, lifoCc, costFifo;  // as the inputs file's line gives them
};
constexpr NewPoolKind kNewPoolKinds[] = {
    {"cost", false, 400000, 0, 0},
    {"retail with complements", true, 500000, 0.6, 325000},
    {"retail with complements 0", true, 500000, 0, 0},
};

TEST_F(InputsFieldRoadsTest, ReportsShowANewPoolsBasePeriodAsTheCloseStoresIt) {
  using Case = NewPoolKind;
  const auto& cases = kNewPoolKinds;
  constexpr Integer kNew = 5;
  const String name = "NEW POOL";
  constexpr double kNone = NAN;  // a figure the report does not show
  // A pool's figures of the period, and the totals of every pool's.
  struct Figures {
    std::string report;
    double lifo = kNone, reserve = kNone, expense = kNone, costFifo = kNone, lifoCc = kNone;
    double totalLifo = kNone, totalReserve = kNone, totalExpense = kNone;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoadDialogs boxes;
    const test_support::ScopedDialogsAndFolder restore(&boxes);
    const std::string folder = OpenWithPool2Line(kPool2Line);
    ASSERT_TRUE(ReadLifoInputsFile().ok);
    g.RetailOrCost = c.retail ? RetailMethod : CostMethod;
    AddNewPool(kNew, name, c.fifo, c.lifoCc, c.costFifo);
    if (HasFatalFailure()) return;
    // Each report starts from the company as the main menu opens it.
    const auto reopen = [&] {
      ASSERT_TRUE(test_support::OpenCompanyFolder(folder));
      ASSERT_TRUE(ReadLifoInputsFile().ok);
    };
    const Integer P = static_cast<Integer>(g.PeriodsClosed + 1);
    std::vector<Figures> shown;

    // Screen 3 as loaded and calculated, and its index averages, which Report 18's must equal.
    double screen3Index = 0, screen3LayerIndex = 0;
    {
      reopen();
      WorkbookGrid grid;
      Screen3Session session;
      ASSERT_EQ(BuildScreen3Sheet(grid, session), Screen3LoadStatus::kLoaded);
      const Screen3Layout& L = session.layout;
      screen3Index = grid.NumberRC(L.T, 6);
      screen3LayerIndex = grid.NumberRC(L.T, 8);
      Figures f{"Screen 3"};
      f.expense = grid.NumberRC(L.PoolRow(kNew), L.c);
      f.lifo = grid.NumberRC(L.PoolRow(kNew), L.c + 1);
      f.totalExpense = grid.NumberRC(L.T, L.c);
      f.totalLifo = grid.NumberRC(L.T, L.c + 1);
      shown.push_back(f);
    }
    // Screen 3 filled from the inputs file another screen read: the k-th pool on row 5 + 2k,
    // the totals row after the last one's hidden row, the LIFO expense and inventory after
    // the cost complements.
    {
      reopen();
      WorkbookGrid grid;
      FillScreen3FromInputs(grid);
      const Long cc = IsDualIndexPricing(g.LayerPricingMethod) ? 9 : 7;
      const Long e = c.retail ? cc + 5 : cc;
      Figures f{"Screen 3 filled from the inputs file"};
      f.expense = grid.NumberRC(5 + 2 * kNew, e);
      f.lifo = grid.NumberRC(5 + 2 * kNew, e + 1);
      f.totalExpense = grid.NumberRC(7 + 2 * kNew, e);
      f.totalLifo = grid.NumberRC(7 + 2 * kNew, e + 1);
      shown.push_back(f);
    }

    // Report 18, the sheet of the period under way.
    {
      reopen();
      WorkbookGrid book;
      const Report18BuildResult r = ProjectedSheet(book, [](WorkbookGrid& b) { return BuildReport18Workbook(b); });
      ASSERT_FALSE(r.rows.empty());
      const Long totals = r.rows[0].totalsRow;
      Long row = 0;
      for (Long k = 8; k < totals; ++k)
        if (book.NumberRC(k, 1) == kNew) row = k;
      ASSERT_NE(row, 0);
      const auto col = [&](Report18Column which) { return app_test::Report18ColumnOf(which, P > 1); };
      Figures f{"Report 18"};
      f.lifo = book.NumberRC(row, col(R18LifoInventory));
      f.reserve = book.NumberRC(row, col(R18LifoReserve));
      f.expense = book.NumberRC(row, col(R18LifoExpense));
      f.totalLifo = book.NumberRC(totals, col(R18LifoInventory));
      f.totalReserve = book.NumberRC(totals, col(R18LifoReserve));
      f.totalExpense = book.NumberRC(totals, col(R18LifoExpense));
      if (c.retail) {
        f.costFifo = book.NumberRC(row, col(R18CostFifoInventory));
        f.lifoCc = book.NumberRC(row, col(R18LifoCostComp));
      }
      shown.push_back(f);
      // No note of missing history for a pool whose base period is the one under way.
      for (Report18RowKind kind : r.rows[0].kinds) EXPECT_NE(kind, Report18RowKind::kMissingHistory);
      // The averages take the new pool in as Screen 3 does.
      EXPECT_NEAR(book.NumberRC(totals, col(R18CurYrDeflatorIndex)), screen3Index, 5e-7);
      EXPECT_NEAR(book.NumberRC(totals, col(R18CurYrInflatorIndex)), screen3LayerIndex, 5e-7);
    }

    // Report 18a, the sheet of the period under way.
    {
      reopen();
      WorkbookGrid book;
      ProjectedSheet(book, [](WorkbookGrid& b) { return BuildReport18aWorkbook(b); });
      Long col = 0;
      for (Long k = 1; k <= book.MaxCol(); ++k)
        if (Trim(book.TextRC(6, k)) == name) col = k;
      ASSERT_NE(col, 0);
      const Long total = col + 1;  // the new pool is the last one
      // The line items of a retail sheet, and of a cost one.
      const Long lifo = c.retail ? 19 : 17, reserve = c.retail ? 21 : 18, expense = c.retail ? 23 : 20;
      Figures f{"Report 18a"};
      f.lifo = book.NumberRC(lifo, col);
      f.reserve = book.NumberRC(reserve, col);
      f.expense = book.NumberRC(expense, col);
      f.totalLifo = book.NumberRC(lifo, total);
      f.totalReserve = book.NumberRC(reserve, total);
      f.totalExpense = book.NumberRC(expense, total);
      if (c.retail) f.costFifo = book.NumberRC(20, col), f.lifoCc = book.NumberRC(16, col);
      shown.push_back(f);
      EXPECT_EQ(book.DisplayText(book.Sheet(), 9, col), "1.000000");  // its base index
      EXPECT_NEAR(book.NumberRC(8, total), screen3Index, 5e-7);
    }

    // Report 18c of the one company at the period under way ("Next period to be closed").
    {
      reopen();
      test_support::ChooseOneCompanyAt(folder, P);
      WorkbookGrid book;
      const Report18cBuildResult r = BuildReport18cWorkbook(book);
      ASSERT_TRUE(r.completed) << r.failure;
      ASSERT_TRUE(r.leftOut.empty()) << r.leftOut[0];
      book.SetSheet(1);
      const auto col = [&](Report18Column which) { return app_test::Report18ColumnOf(which, P > 1); };
      Figures f{"Report 18c"};
      for (Long row = 8; row <= r.lastRow; ++row) {
        const Report18cRowKind kind = r.KindOf(row);
        if (kind == Report18cRowKind::kPool && book.NumberRC(row, 1) == kNew) {
          f.lifo = book.NumberRC(row, col(R18LifoInventory));
          f.reserve = book.NumberRC(row, col(R18LifoReserve));
          f.expense = book.NumberRC(row, col(R18LifoExpense));
        } else if (kind == Report18cRowKind::kCompanyTotal) {
          f.totalLifo = book.NumberRC(row, col(R18LifoInventory));
          f.totalReserve = book.NumberRC(row, col(R18LifoReserve));
          f.totalExpense = book.NumberRC(row, col(R18LifoExpense));
        }
      }
      shown.push_back(f);
    }

    // Report 19 of the period under way, every pool on a line of its own.
    {
      reopen();
      WorkbookGrid book;
      app_test::RunReport19OfEveryPool(book, P, P);
      const Long expense = app_test::ColumnHeaded(book, 9, "EXPENSE");
      ASSERT_NE(expense, 0);
      Figures f{"Report 19"};
      for (Long row = 10; row <= book.MaxRow(); ++row) {
        if (Trim(book.TextRC(row, 1)) == CStr(kNew)) f.expense = book.NumberRC(row, expense);
        if (Trim(book.TextRC(row, 2)) == "TOTAL") f.totalExpense = book.NumberRC(row, expense);
      }
      shown.push_back(f);
    }

    // The IPIC run's Report 23S for the period under way, one row per pool at its index.
    {
      reopen();
      g.IpicYear = 2017;
      g.IpicRunViewOnly = 0;
      g.IpicPeriod = P;
      g.InflationFactorPercent() = "100";
      g.InflationFactor = 1;
      g.IndexKindLabel = "CPI";
      g.CpiInUse = 1;
      g.IpicPeriodTitle = g.PeriodName(P);
      const long totals = test_support::FillReport23SPoolRows();
      g.Report23Table.ReDim(0, 1, 0, 1);
      g.Report24Table.ReDim(0, 1, 0, 1);
      IpicReportsHost host;
      WorkbookGrid book;
      IpicReportsLoad load(book, host);
      ASSERT_TRUE(load.Run()) << load.failure;
      ASSERT_EQ(load.LifoResultsShown, 1);
      book.SetSheet(1);
      // The LIFO columns by their headings (they stand after the index block, where the
      // company's IPIC settings show one).
      const Long expense = app_test::ColumnHeaded(book, 7, "EXPENSE");
      const Long lifo = app_test::ColumnHeaded(book, 7, "INVENTORY");
      const Long reserve = app_test::ColumnHeaded(book, 7, "RESERVE");
      ASSERT_TRUE(expense != 0 && lifo != 0 && reserve != 0);
      ASSERT_EQ(Trim(book.TextRC(totals, 2)), Trim(kTotalsLabel));
      Figures f{"Report 23S"};
      for (Long r = 8; r < totals; ++r) {
        if (book.NumberRC(r, 1) != kNew) continue;
        f.expense = book.NumberRC(r, expense);
        f.lifo = book.NumberRC(r, lifo);
        f.reserve = book.NumberRC(r, reserve);
      }
      f.totalExpense = book.NumberRC(totals, expense);
      f.totalLifo = book.NumberRC(totals, lifo);
      f.totalReserve = book.NumberRC(totals, reserve);
      shown.push_back(f);
    }

    // The close of a copy as the user closes it, and what it booked.
    reopen();
    const Integer before = g.PeriodsClosed;
    ClosePeriod();
    ASSERT_EQ(g.PeriodsClosed, before + 1) << (boxes.prompts.empty() ? String() : boxes.prompts.back());
    const Integer n = g.PeriodsClosed;
    Figures booked{"booked"};
    booked.totalLifo = booked.totalReserve = booked.totalExpense = 0;
    for (Integer pool = 1; pool <= g.PoolCount; ++pool) {
      if (Trim(g.PoolName(pool)).empty()) continue;
      g.CurrentPool = pool;
      ASSERT_TRUE(GetLapse().ok);
      booked.totalLifo += g.LifoInventory(n);
      booked.totalReserve += g.LifoReserve(n);
      booked.totalExpense += g.LifoExpense(n);
      if (pool != kNew) continue;
      booked.lifo = g.LifoInventory(n);
      booked.reserve = g.LifoReserve(n);
      booked.expense = g.LifoExpense(n);
      booked.costFifo = g.CostFifoInventory(n);
      booked.lifoCc = g.LifoCostComplement(n);
    }
    // The figures the inputs give: the cost pool one layer at its FIFO, the retail
    // pool at its complements (0.5 for none given).
    const double lifoCc = !c.retail ? 1 : c.lifoCc > 0 ? c.lifoCc : 0.5;
    const double costFifo = !c.retail ? c.fifo : c.costFifo > 0 ? c.costFifo : 0.5 * c.fifo;
    EXPECT_DOUBLE_EQ(booked.lifo, lifoCc * c.fifo);
    EXPECT_DOUBLE_EQ(booked.expense, costFifo - lifoCc * c.fifo);

    // Money figures to the cent they are kept at; the complement as the record keeps it.
    for (const Figures& f : shown) {
      SCOPED_TRACE(f.report);
      const auto same = [](double figure, double kept, double tolerance) {
        if (!std::isnan(figure)) {
          EXPECT_NEAR(figure, kept, tolerance);
        }
      };
      same(f.lifo, booked.lifo, 0.005);
      same(f.reserve, booked.reserve, 0.005);
      same(f.expense, booked.expense, 0.005);
      same(f.costFifo, booked.costFifo, 0.005);
      same(f.lifoCc, booked.lifoCc, 1e-6);
      same(f.totalLifo, booked.totalLifo, 0.005);
      same(f.totalReserve, booked.totalReserve, 0.005);
      same(f.totalExpense, booked.totalExpense, 0.005);
      EXPECT_FALSE(std::isnan(f.expense) || std::isnan(f.totalExpense)) << "no expense read";
    }
  }
}

// A pool added for the period under way of a company with UNICAP rates per pool, its rate
// for the period typed on the UNICAP rates screen: every With-UNICAP report of that period
// (18, 18a, 18c, and 19, where the retail breakdown's LIFO cost complement column carries it)
// shows for it the UNICAP layer that the same reports show for the period once the main menu
// has closed it and the company is read again: the whole base period one layer, its LIFO
// inventory as booked times the rate. Every pool with history shows the same UNICAP costs on
// the projection as on the closed period's sheets. Before, Report 19 gave the new pool no
// UNICAP layer, Report 18a left its UNICAP rows empty, and Report 19 of a closed period none
// for any pool (the history file keeps no UNICAP layers).
class NewPoolUnicapTest : public app_test::ProgramScreensTest {
 protected:
  // The UNICAP figure each report shows per pool for one period: Reports 18 and 18c the
  // UNICAP costs applied, 18a the current year's UNICAP costs capitalized, 19 (retail only)
  // its LIFO cost complement effect beyond the pool's expense.
  using Figures = std::map<Integer, double>;

  std::string folder_;
  int copies_ = 0;

  void Reopen() {
    ASSERT_TRUE(test_support::OpenCompanyFolder(folder_));
    g.CurrentInputsFile = folder_ + kInputsFile;
  }

  // The pool of the name a report shows at the head of its column.
  static Integer PoolNamed(const String& shown) {
    for (Integer p = 1; p <= g.PoolCount; ++p)
      if (!Trim(g.PoolName(p)).empty() && Trim(g.PoolName(p)) == Trim(shown)) return p;
    return 0;
  }

  // (Public: the test walks them by their addresses.)
 public:
  Figures Report18(Integer period) {
    Figures f;
    Reopen();
    EXPECT_TRUE(Report18Step(true));  // "With UNICAP" beside Report 18
    WorkbookGrid book;
    const Long totals = app_test::Report18TotalsRow(book, period);
    const Long col = app_test::Report18ColumnOf(R18UnicapCostsApplied, period > 1);
    EXPECT_NE(col, 0);
    for (Long row = 8; row < totals; ++row)
      if (book.NumberRC(row, 1) > 0) f[static_cast<Integer>(book.NumberRC(row, 1))] = book.NumberRC(row, col);
    Report18Finished();
    g.WithUnicap = "";
    return f;
  }

  Figures Report18a(Integer period) {
    Figures f;
    Reopen();
    EXPECT_TRUE(Report18aStep(true));
    WorkbookGrid book;
    const Report18aBuildResult r = BuildReport18aWorkbook(book);
    EXPECT_TRUE(r.completed) << r.failure;
    book.SetSheet((r.projected ? g.PeriodsClosed + 1 : g.PeriodsClosed) - period + 1);
    Long row = 0;
    for (Long k = 7; k <= book.MaxRow(); ++k)
      if (Trim(book.TextRC(k, 1)) == "Current year UNICAP costs capitalized") row = k;
    EXPECT_NE(row, 0);
    for (Long c = 2; c <= book.MaxCol() && row != 0; ++c)
      if (const Integer pool = PoolNamed(book.TextRC(6, c))) f[pool] = book.NumberRC(row, c);
    g.WithUnicap = "";
    return f;
  }

  Figures Report18c(Integer period) {
    Figures f;
    Reopen();
    // "With UNICAP" beside Report 18c, the one company at `period`.
    g.Report18UnicapFlag = 1;
    g.WithUnicap = "T";
    test_support::ChooseOneCompanyAt(folder_, period);
    Report18cHooks hooks;
    hooks.loadUnicapRates = [] { LoadUnicapRates(); };
    WorkbookGrid book;
    const Report18cBuildResult r = BuildReport18cWorkbook(book, hooks);
    EXPECT_TRUE(r.completed) << r.failure;
    book.SetSheet(1);
    const Long col = app_test::Report18ColumnOf(R18UnicapCostsApplied, period > 1);
    for (Long row = 8; row <= r.lastRow; ++row) {
      if (r.KindOf(row) != Report18cRowKind::kPool) continue;
      f[static_cast<Integer>(book.NumberRC(row, 1))] = book.NumberRC(row, col);
    }
    g.Report18UnicapFlag = 0;
    g.WithUnicap = "";
    return f;
  }

  Figures Report19(Integer period) {
    Figures f;
    Reopen();
    if (g.RetailOrCost != RetailMethod) return f;  // the cost breakdown shows no UNICAP figure
    LoadUnicapRates();
    WorkbookGrid book;
    app_test::RunReport19OfEveryPool(book, period, period);
    const Long lifo = app_test::ColumnHeaded(book, 9, "LIFO");
    const Long expense = app_test::ColumnHeaded(book, 9, "EXPENSE");
    EXPECT_TRUE(lifo != 0 && expense != 0);
    for (Long row = 10; row <= book.MaxRow(); ++row)
      if (Trim(book.TextRC(row, 1)) == CStr(kNewPool))
        f[kNewPool] = book.NumberRC(row, lifo) - book.NumberRC(row, expense);
    g.WithUnicap = "";
    return f;
  }

  static constexpr Integer kNewPool = 5;
};

TEST_F(NewPoolUnicapTest, UnicapReportsShowANewPoolsUnicapLayerAsTheClosedPeriodDoes) {
  using Case = NewPoolKind;
  std::vector<Case> cases(std::begin(kNewPoolKinds), std::end(kNewPoolKinds));
  cases.push_back({"cost, a negative FIFO", false, -1000, 0, 0});
  constexpr double kRate = 0.045;
  using Report = Figures (NewPoolUnicapTest::*)(Integer);
  const std::pair<const char*, Report> reports[] = {{"Report 18", &NewPoolUnicapTest::Report18},
                                                    {"Report 18a", &NewPoolUnicapTest::Report18a},
                                                    {"Report 18c", &NewPoolUnicapTest::Report18c},
                                                    {"Report 19", &NewPoolUnicapTest::Report19}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoadDialogs boxes;
    const test_support::ScopedDialogsAndFolder restore(&boxes);
    folder_ = (root_ / ("data/c" + std::to_string(++copies_))).string() + "/";
    fs::create_directories(folder_);
    fs::copy(std::string(TW_SOURCE_DIR) + "/sample-data/LakesideStores", folder_, fs::copy_options::recursive);
    Reopen();
    ASSERT_EQ(g.UnicapMode, UnicapMultipleRates);
    ASSERT_TRUE(ReadLifoInputsFile().ok);
    g.RetailOrCost = c.retail ? RetailMethod : CostMethod;
    AddNewPool(kNewPool, "NEW POOL", c.fifo, c.lifoCc, c.costFifo);
    if (HasFatalFailure()) return;
    const Integer P = static_cast<Integer>(g.PeriodsClosed + 1);

    // The UNICAP rates screen: the new pool's rate for the period typed in its column, saved.
    {
      Reopen();
      WorkbookGrid grid;
      ExcelFileGrid spread;
      ASSERT_TRUE(OpenUccSheet(grid, spread));
      const Long col = app_test::ColumnHeaded(grid, 4, "Pool " + CStr(kNewPool));
      ASSERT_NE(col, 0);
      ASSERT_TRUE(grid.UserEdit(P + 4, col, "0.045"));
      ASSERT_EQ(SaveUccRatesWorkbook(grid, spread), UccSaveStatus::kSaved);
    }

    std::vector<std::pair<std::string, Figures>> projected;
    for (const auto& [name, report] : reports) projected.emplace_back(name, (this->*report)(P));

    // The close from the main menu, the company read again from its files.
    Reopen();
    frame_->show();
    frmMAIN* menu = Forms::Show<frmMAIN>();
    ASSERT_NE(menu, nullptr);
    menu->Command9_Click();
    Forms::Unload(menu);
    Reopen();
    ASSERT_EQ(g.PeriodsClosed, P) << boxes.All();
    g.CurrentPool = kNewPool;
    ASSERT_TRUE(GetLapse().ok);
    // A base period without stock gives no UNICAP layer.
    const double layer = c.fifo > 0 ? kRate * g.LifoInventory(P) : 0;
    const double lifoCc = !c.retail ? 1 : c.lifoCc > 0 ? c.lifoCc : 0.5;
    EXPECT_DOUBLE_EQ(g.LifoInventory(P), lifoCc * c.fifo);

    for (size_t k = 0; k < std::size(reports); ++k) {
      const auto& [name, report] = reports[k];
      SCOPED_TRACE(name);
      const Figures closed = (this->*report)(P);
      const Figures& shown = projected[k].second;
      if (c.retail || name != std::string("Report 19")) {
        ASSERT_EQ(closed.count(kNewPool), 1U);
        ASSERT_EQ(shown.count(kNewPool), 1U);
        EXPECT_NEAR(closed.at(kNewPool), layer, 0.005);
        EXPECT_NEAR(shown.at(kNewPool), layer, 0.005);
      }
      // Every pool's UNICAP costs on the projection are those of the closed period.
      EXPECT_EQ(shown.size(), closed.size());
      for (const auto& [pool, figure] : shown) {
        if (closed.count(pool) == 1) {
          EXPECT_NEAR(figure, closed.at(pool), 0.005) << "pool " << pool;
        }
      }
    }
  }
}

// A new pool's base period, as Screen 3 shows it and the close stores it: the whole retail
// FIFO one layer at its LIFO cost complement, none given or a negative one at 0.5, and its
// cost FIFO at the FIFO cost complement (0.5 for none given); the cost method at the FIFO.
TEST(NewPoolBasePeriodTest, BothComplementsStandInForNoneGiven) {
  struct Case {
    double fifo, lifoCc, fifoCc;
    bool retail;
    double lifo, expense, costFifo, cc;
  };
  const Case cases[] = {
      {500000, 0.6, 0.7, true, 300000, 50000, 350000, 0.6},
      {500000, 0, 0.6, true, 250000, 50000, 300000, 0.5},
      {500000, -0.3, 0.6, true, 250000, 50000, 300000, 0.5},
      {500000, 0.6, 0, true, 300000, -50000, 250000, 0.6},
      {0, 0, 0, true, 0, 0, 0, 0},
      {500000, -0.3, 0.6, false, 500000, 0, 500000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lifoCc) + " " + std::to_string(c.fifoCc));
    const NewPoolBaseValues v = NewPoolBasePeriod(c.fifo, c.lifoCc, c.fifoCc, c.retail);
    EXPECT_DOUBLE_EQ(v.lifoInventory, c.lifo);
    EXPECT_DOUBLE_EQ(v.lifoExpense, c.expense);
    EXPECT_DOUBLE_EQ(v.costFifoInventory, c.costFifo);
    EXPECT_DOUBLE_EQ(v.lifoCostComplement, c.cc);
  }
}

}  // namespace
}  // namespace tw
