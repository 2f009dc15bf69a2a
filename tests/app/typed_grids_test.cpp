// Every screen whose grid a user types or pastes into declares the rule of each column that
// takes entries, and its grid takes nothing in a column it declared none for: walked over the
// sample company's screens (Company Setup's pools and periods sheets, Screen 3, the UNICAP
// rates, the pool cost complements, Report 16's Edit Data Mode, the IPIC pool numbers, the
// IPIC data input, the consolidation list and the batch workbook). The consolidation periods
// only show what the year options and spin buttons chose: no column of theirs takes an entry.
// A screen that took entries by the grid's own reading, or a column a user types into without
// a rule, fails here. The report sheets take notes: kept as typed, shown, printed and saved
// as that text.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "app/screen_registry.h"
#include "core/files/ipic_info.h"
#include "core/state/shared_state.h"
#include "input/frmPoolCC.h"
#include "input/frmScreen3.h"
#include "input/frmUCC.h"
#include "input/input_screens.h"
#include "ipic/datainput/frmIpicData.h"
#include "ipic/menu/frmIpicMenu.h"
#include "ipic/menu/frmIpicPoolNo.h"
#include "platform/basic/dates.h"
#include "platform/grid/view/grid_view.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/workbook_io.h"
#include "platform/print/printing.h"
#include "platform/ui/forms.h"
#include "platform/ui/qt_text.h"
#include "platform/grid/view/grid_dialogs.h"
#include "reports/report15/frmrpt15.h"
#include "reports/report16/editor/history_edit_sheet.h"
#include "reports/report16/frmRpt16.h"
#include "reports/report16/logic/report16_columns.h"
#include "reports/report16/report_form_frame.h"
#include "reports/report16a-17/frmRpt16a.h"
#include "reports/report16a-17/frmRpt17.h"
#include "reports/report18/frm18SYr.h"
#include "reports/report18/frm18sl.h"
#include "reports/report18/frmConslist.h"
#include "reports/report18/frmRpt18.h"
#include "reports/report18/frmRpt18S.h"
#include "reports/report18a-19-1/frmRpt1.h"
#include "reports/report18a-19-1/frmRpt19.h"
#include "reports/report18a-19-1/frmrpt18a.h"
#include "shell/batch/batch_run.h"
#include "shell/batch/frmFlem.h"
#include "shell/cosetup/FrmCoInfoA.h"
#include "shell/logic/pools_periods_sheets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/command_output.h"
#include "tests/support/recording_dialogs.h"
#include "tests/support/sample_company_look.h"

namespace tw {
namespace {

// A cell a user types into: its sheet, row and column.
struct UserCell {
  Long sheet, row, col;
};

// One screen with a typed grid: how it is opened, its grid, the cells its users type into.
struct TypedGrid {
  const char* name;
  const char* chosen;  // the file of the company an Open dialog chooses ("" none)
  std::function<QWidget*()> open;
  std::function<WorkbookGrid&(QWidget*)> book;
  std::vector<UserCell> cells;
  // The cells whose columns are known only once the screen is open.
  std::function<std::vector<UserCell>()> cellsOnceOpen = nullptr;
  bool showsOnly = false;  // no column of the grid takes an entry, rule or none
  // Words of the screen's refusal of every change a user makes to a cell, typed or not ("" none).
  const char* refusesEveryChange = "";
};

// The screens with a typed grid, the IPIC menu's list of index files (only shown) and
// Report 15's editor in View Only Mode, over the sample company.
std::vector<TypedGrid> TypedGridsOfTheSample() {
  return {
    {"Company Setup", "",
     [] {
       Forms::Find<frmMAIN>()->Command3_Click();
       return static_cast<QWidget*>(Forms::Find<FrmCoInfoA>());
     },
     [](QWidget* s) -> WorkbookGrid& { return static_cast<FrmCoInfoA*>(s)->Book(); },
     {{kPoolsSheet, 5, 1}, {kPoolsSheet, 5, 2}, {kPeriodsSheet, 3, 1}, {kPeriodsSheet, 3, 2}}},
    {"Screen 3", "inputs1_31_2017.prn", [] { return static_cast<QWidget*>(ShowScreen3()); },
     [](QWidget* s) -> WorkbookGrid& { return static_cast<frmScreen3*>(s)->Book(); }, {{1, 7, 4}}},
    {"UNICAP rates", "", [] { return static_cast<QWidget*>(ShowUnicapRates()); },
     [](QWidget* s) -> WorkbookGrid& { return static_cast<frmUCC*>(s)->Book(); }, {{1, 8, 2}, {1, 8, 3}}},
    {"pool cost complements", "", [] { return static_cast<QWidget*>(ShowPoolCostComplements()); },
     [](QWidget* s) -> WorkbookGrid& { return static_cast<frmPoolCC*>(s)->Book(); }, {{1, 6, 2}, {1, 7, 3}}},
    {"Report 16's Edit Data Mode", "",
     [] {
       Forms::Find<frmMAIN>()->Command16_Click();
       auto* report = Forms::Find<frmRpt16>();
       if (report != nullptr) report->EditDataMode->trigger();
       return static_cast<QWidget*>(report);
     },
     [](QWidget* s) -> WorkbookGrid& { return static_cast<frmRpt16*>(s)->Book(); },
     {},
     [] { return std::vector<UserCell>{{1, kFirstPeriodRow, MapCol(ColCurrentYearCost)}}; }},
    {"IPIC pool numbers", "", [] { return static_cast<QWidget*>(ShowIpicPoolNumbers()); },
     [](QWidget* s) -> WorkbookGrid& { return static_cast<frmIpicPoolNo*>(s)->Book(); }, {{1, 1, 2}}},
    {"IPIC data input", "IPICDataInput2017.xlsx",
     app_test::ShowIpicDataInputToLoad,
     [](QWidget* s) -> WorkbookGrid& { return static_cast<frmIpicData*>(s)->Grid(); },
     {{1, 9, 1}, {1, 9, 2}, {1, 9, 3}, {1, 2, 3}}},
    {"consolidation list", "", [] { return static_cast<QWidget*>(Forms::Show<frmConslist>()); },
     [](QWidget* s) -> WorkbookGrid& { return static_cast<frmConslist*>(s)->Book(); }, {{1, 1, 1}}},
    {"consolidation periods", "", [] { return static_cast<QWidget*>(Forms::Show<frm18SYr>()); },
     [](QWidget* s) -> WorkbookGrid& { return static_cast<frm18SYr*>(s)->Book(); }, {}, nullptr, true},
    {"batch", "", [] { return static_cast<QWidget*>(Forms::Show<frmFlem>()); },
     [](QWidget* s) -> WorkbookGrid& { return static_cast<frmFlem*>(s)->F1Book1; },
     {{1, 4, 1}, {1, 4, 2}, {1, 4, 3}, {1, 4, 4}}},
    {"IPIC menu's index files", "", [] { return static_cast<QWidget*>(ShowIpicMenu()); },
     [](QWidget* s) -> WorkbookGrid& { return static_cast<frmIpicMenu*>(s)->FileGrid(); }, {}, nullptr, true},
    {"Report 15's editor in View Only Mode", "",
     []() -> QWidget* {
       Forms::Find<frmMAIN>()->Command30_Click();
       frm15Year* year = Forms::Find<frm15Year>();
       if (year == nullptr) return nullptr;
       year->Command1_Click();
       frmrpt15* report = Forms::Find<frmrpt15>();
       if (report != nullptr) report->ViewOnlyMode->trigger();
       return report;
     },
     [](QWidget* s) -> WorkbookGrid& { return static_cast<frmrpt15*>(s)->Book(); }, {}, nullptr, false,
     "View Only Mode"},
  };
}

// Opens each screen of TypedGridsOfTheSample over the sample company from the main menu, in
// turn, and hands it to `walk` with its grid and the dialogs that answer its boxes.
void WalkTypedGrids(
    const std::function<void(const TypedGrid&, QWidget*, WorkbookGrid&, test_support::RecordingDialogs&)>& walk) {
  testing::TempDir shots;
  test_support::SampleCompanyLook look(shots.path(), "LakesideStores", DateSerial(2018, 6, 1));
  ASSERT_TRUE(look.CompanyRead());
  RegisterProgramScreens();
  const String folder = g.DiskDriveDefault;
  ASSERT_NE(Forms::Show<frmMAIN>(), nullptr);
  for (const TypedGrid& screen : TypedGridsOfTheSample()) {
    SCOPED_TRACE(screen.name);
    test_support::RecordingDialogs dialogs;
    if (*screen.chosen != '\0') dialogs.file = folder + screen.chosen;
    QWidget* form = screen.open();
    ASSERT_NE(form, nullptr) << ::testing::PrintToString(dialogs.boxes);
    QApplication::processEvents();
    walk(screen, form, screen.book(form), dialogs);
    Forms::UnloadAll();
    ASSERT_NE(Forms::Show<frmMAIN>(), nullptr);
  }
}

TEST(TypedGridsTest, EveryColumnAUserTypesIntoHasItsRuleAndNoOtherTakesAnEntry) {
  WalkTypedGrids([](const TypedGrid& screen, QWidget*, WorkbookGrid& book, test_support::RecordingDialogs&) {
    // The cells its users type into take entries by their column's rule.
    std::vector<UserCell> cells = screen.cells;
    if (screen.cellsOnceOpen) cells = screen.cellsOnceOpen();
    for (const UserCell& cell : cells) {
      SCOPED_TRACE(::testing::Message() << "sheet " << cell.sheet << ", cell " << GridColumnLetters(cell.col)
                                        << cell.row);
      EXPECT_TRUE(book.HasColumnRule(cell.col));
      EXPECT_TRUE(book.ColumnTakesEntries(cell.col));
    }
    // Every other column of every sheet takes none: a typed entry and a paste are refused
    // naming the cell, and the cell keeps what it held.
    const Long current = book.Sheet();
    for (Long s = 1; s <= book.NumSheets(); ++s) {
      book.SetSheet(s);
      for (Long col = 1; col <= book.MaxCol(); ++col) {
        if (book.HasColumnRule(col) && !screen.showsOnly) continue;
        SCOPED_TRACE(::testing::Message() << "sheet " << s << ", column " << GridColumnLetters(col));
        if (!screen.showsOnly) { EXPECT_FALSE(book.ColumnTakesEntries(col)); }
        for (const Long row : {Long{1}, std::max<Long>(book.MaxRow(), 1)}) {
          const String held = book.EntryRC(row, col);
          if (!book.UserEdit(row, col, "0110")) {
            EXPECT_EQ(book.EntryRC(row, col), held) << "row " << row;
            // Refused in the grid's words (a screen's own rule for the column in its own); a
            // protected cell by its protection, without words.
            if (book.SheetLocked() && book.CellStyle(row, col).locked) continue;
            const String cell = "The entry \"0110\" in cell " + GridColumnLetters(col) + std::to_string(row);
            EXPECT_EQ(book.RefusedEntry().rfind(cell, 0), 0u) << "row " << row << ": " << book.RefusedEntry();
            if (!book.HasColumnRule(col)) {
              EXPECT_NE(book.RefusedEntry().find("is not taken: its column takes no typed or pasted entry"),
                        String::npos)
                  << book.RefusedEntry();
            }
          } else {
            ADD_FAILURE() << "a typed entry was taken without a rule, row " << row;
          }
        }
      }
    }
    book.SetSheet(current);
  });
}

// The grid of a screen among the screen's grid views.
GridView* ViewOf(QWidget* screen, WorkbookGrid& book) {
  for (GridView* view : screen->findChildren<GridView*>())
    if (&view->Book() == &book) return view;
  return nullptr;
}

// Every grid of the walk above, by the other ways a cell changes: Delete and Ctrl+X on the
// first and last cell holding a value in each column of each sheet, and an insert shifting
// each such column down from its first value. A cell emptied where its column's rule takes
// an empty entry, else nothing changed and the refusal named in the rule's words (one box;
// a protected cell named as locked); in View Only Mode every change refused in its words. An
// insert refused naming a moved cell that its new place's rule would not take, or made, with
// every moved cell then taking its rule where it stands.
TEST(TypedGridsTest, DeleteCutAndInsertChangeACellOnlyByItsColumnsRule) {
  int emptied = 0, refused = 0, inserts = 0, insertsRefused = 0;
  WalkTypedGrids([&](const TypedGrid& screen, QWidget* form, WorkbookGrid& book,
                     test_support::RecordingDialogs& dialogs) {
    GridView* view = ViewOf(form, book);
    ASSERT_NE(view, nullptr);
    view->setFocus();
    for (Long s = 1; s <= book.NumSheets(); ++s) {
      book.SetSheet(s);
      // The first and the last cell holding a value in each shown column, on rows shown (a cell
      // of a hidden row or column is no cell a user stands on).
      std::map<Long, std::pair<Long, Long>> valued;
      book.SheetData(s).ForEachCell([&](Long r, Long c, const GridCell& cell) {
        if (!cell.HasValue() || r > book.MaxRow() || c > book.MaxCol()) return;
        if (book.RowHiddenAt(r) || book.ColHiddenAt(c)) return;
        auto [it, fresh] = valued.try_emplace(c, r, r);
        if (!fresh) it->second.second = r;
      });
      for (const auto& [col, rows] : valued) {
        for (const bool cut : {false, true}) {
          const Long row = cut ? rows.second : rows.first;
          if (book.CellTypeRC(row, col) == GridCellType::kEmpty) continue;  // emptied by the Delete
          SCOPED_TRACE(::testing::Message() << (cut ? "Ctrl+X" : "Delete") << " on sheet " << s << ", cell "
                                            << GridColumnLetters(col) << row);
          const String held = book.EntryRC(row, col);
          const GridEntryVerdict verdict = book.JudgeUserEntry(row, col, String());
          book.PlaceActiveCell(row, col);
          view->Sync();
          dialogs.boxes.clear();
          if (cut) QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
          else QTest::keyClick(view, Qt::Key_Delete);
          if (book.Sheet() != s) book.SetSheet(s);
          if (*screen.refusesEveryChange == '\0' && book.SheetLocked() && book.CellStyle(row, col).locked) {
            // A protected cell: refused, said (not only a beep).
            ++refused;
            EXPECT_EQ(book.EntryRC(row, col), held);
            ASSERT_EQ(dialogs.boxes.size(), 1u) << ::testing::PrintToString(dialogs.boxes);
            EXPECT_NE(dialogs.boxes[0].find("The cell " + GridColumnLetters(col) + std::to_string(row) + " is locked"),
                      std::string::npos)
                << dialogs.boxes[0];
            continue;
          }
          if (*screen.refusesEveryChange != '\0' || verdict.Refused()) {
            ++refused;
            EXPECT_EQ(book.EntryRC(row, col), held);
            ASSERT_EQ(dialogs.boxes.size(), 1u) << ::testing::PrintToString(dialogs.boxes);
            if (*screen.refusesEveryChange != '\0') {
              EXPECT_NE(dialogs.boxes[0].find(screen.refusesEveryChange), std::string::npos) << dialogs.boxes[0];
              continue;
            }
            EXPECT_EQ(dialogs.boxes[0].rfind(std::string(kGridEntryRefusedTitle) + ": Nothing was " +
                                                 (cut ? "cut" : "deleted") + ": one cell cannot be emptied.",
                                             0),
                      0u)
                << dialogs.boxes[0];
            EXPECT_NE(dialogs.boxes[0].find(verdict.problem), std::string::npos) << dialogs.boxes[0];
            continue;
          }
          ++emptied;
          if (verdict.number) {
            EXPECT_DOUBLE_EQ(book.NumberRC(row, col), *verdict.number);
          } else {
            EXPECT_EQ(book.CellTypeRC(row, col), GridCellType::kEmpty) << book.EntryRC(row, col);
          }
        }
      }
      // An insert shifting each column down from its first value.
      for (const auto& [col, rows] : valued) {
        SCOPED_TRACE(::testing::Message() << "Insert on sheet " << s << " at " << GridColumnLetters(col) << rows.first);
        std::vector<String> before;
        for (Long r = rows.first; r <= rows.second + 1; ++r) before.push_back(book.EntryRC(r, col));
        book.SetSelection(rows.first, col, rows.first, col);
        const InsertOutcome outcome = InsertCellsAtSelection(book, InsertShift::kCellsDown);
        if (outcome == InsertOutcome::kInserted) {
          ++inserts;
          EXPECT_FALSE(screen.showsOnly);
          for (Long r = rows.first + 1; r <= rows.second + 1; ++r) {
            if (book.CellTypeRC(r, col) == GridCellType::kEmpty || !book.HasColumnRule(col)) continue;
            EXPECT_EQ(book.JudgeUserEntry(r, col, book.EntryRC(r, col)).problem, "") << "row " << r;
          }
          book.RemoveCells(rows.first, col, rows.first, col, kShiftVertical);
          continue;
        }
        std::vector<String> after;
        for (Long r = rows.first; r <= rows.second + 1; ++r) after.push_back(book.EntryRC(r, col));
        EXPECT_EQ(after, before);
        if (outcome == InsertOutcome::kRefusedByRule) {
          ++insertsRefused;
          EXPECT_EQ(book.RefusedEntry().rfind("Nothing was inserted: ", 0), 0u) << book.RefusedEntry();
          EXPECT_NE(book.RefusedEntry().find("\n\nCell " + GridColumnLetters(col)), String::npos)
              << book.RefusedEntry();
        }
      }
    }
  });
  // The walk met both outcomes of each.
  EXPECT_GT(emptied, 0);
  EXPECT_GT(refused, 0);
  EXPECT_GT(inserts, 0);
  EXPECT_GT(insertsRefused, 0);
}

// The batch workbook and the consolidation periods, entered by every door a user has: typed
// and ended by Enter, pasted by Ctrl+V and by Edit > Paste. The batch keeps its folder suffix,
// pool number, FIFO inventory and index as typed, and the batch run reads them by the fields'
// rules as Screen 3 reads them typed ("0110" stays that folder suffix, "2%" is the index
// 1.02); a column the batch never reads takes nothing. The consolidation periods take nothing:
// the year options and spin buttons choose them.
TEST(TypedGridsTest, TheBatchAndTheConsolidationPeriodsTakeWhatTheirRulesTakeByEveryDoor) {
  testing::TempDir shots;
  test_support::SampleCompanyLook look(shots.path(), "LakesideStores", DateSerial(2018, 6, 1));
  ASSERT_TRUE(look.CompanyRead());
  RegisterProgramScreens();
  ASSERT_NE(Forms::Show<frmMAIN>(), nullptr);
  enum class Door { kTyped, kKeyPaste, kMenuPaste };
  struct Entry {
    Long row, col;
    const char* entry;
    const char* refusal;  // "" taken as typed; else words of the message that refuses it
  };
  struct Screen {
    const char* name;
    std::function<Form*()> open;
    std::function<GridView*(Form*)> view;
    std::vector<Entry> entries;
  };
  const Screen screens[] = {
      {"batch",
       [] {
         frmFlem* batch = Forms::Show<frmFlem>();
         if (batch != nullptr) batch->Command3_Click();  // Run Projections: the workbook's grid
         return static_cast<Form*>(batch);
       },
       [](Form* f) { return static_cast<frmFlem*>(f)->F1Book1View; },
       {{4, 1, "0110", ""},
        {4, 2, "1", ""},
        {4, 3, "1,000", ""},
        {4, 4, "2%", ""},
        {4, 5, "5%", "its column takes no typed or pasted entry"}}},
      {"consolidation periods", [] { return static_cast<Form*>(Forms::Show<frm18SYr>()); },
       [](Form* f) { return f->findChild<GridView*>(QStringLiteral("F1Book1")); },
       {{1, 6, "12/31/2016", "the periods are chosen with the year options"},
        {1, 2, "0110", "the periods are chosen with the year options"}}},
  };
  for (const Screen& screen : screens) {
    for (const Door door : {Door::kTyped, Door::kKeyPaste, Door::kMenuPaste}) {
      SCOPED_TRACE(std::string(screen.name) + ", " +
                   (door == Door::kTyped ? "typed" : door == Door::kKeyPaste ? "Ctrl+V" : "Edit > Paste"));
      test_support::RecordingDialogs dialogs;
      Form* form = screen.open();
      ASSERT_NE(form, nullptr);
      GridView* view = screen.view(form);
      ASSERT_NE(view, nullptr);
      WorkbookGrid& book = view->Book();
      view->setFocus();
      for (const Entry& e : screen.entries) {
        SCOPED_TRACE(e.entry);
        const String held = book.EntryRC(e.row, e.col);
        dialogs.boxes.clear();
        book.SetSelection(e.row, e.col, e.row, e.col);
        book.PlaceActiveCell(e.row, e.col);
        view->Sync();
        if (door == Door::kTyped) {
          QTest::keyClicks(view, QString::fromLatin1(e.entry));
          QTest::keyClick(view, Qt::Key_Return);
        } else {
          CurrentGridClipboard().SetText(String(e.entry) + "\r\n");
          if (door == Door::kKeyPaste) {
            QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
          } else {
            QAction* paste = nullptr;
            for (QMenu* menu : form->Menus())
              if (menu->title() == QStringLiteral("&Edit"))
                for (QAction* a : menu->actions())
                  if (a->text() == QStringLiteral("&Paste")) paste = a;
            ASSERT_NE(paste, nullptr);
            paste->trigger();
          }
        }
        EXPECT_FALSE(view->IsEditing());
        if (*e.refusal == '\0') {
          EXPECT_EQ(book.CellTypeRC(e.row, e.col), GridCellType::kText);
          EXPECT_EQ(book.TextRC(e.row, e.col), e.entry);
          EXPECT_TRUE(dialogs.boxes.empty()) << ::testing::PrintToString(dialogs.boxes);
        } else {
          EXPECT_EQ(book.EntryRC(e.row, e.col), held);
          // Told in one box by every door, in the same words, a column that takes no entry at all
          // included (typed there, the entry is refused when it ends, as a paste there is).
          ASSERT_EQ(dialogs.boxes.size(), 1u) << ::testing::PrintToString(dialogs.boxes);
          EXPECT_EQ(dialogs.boxes[0].rfind(std::string(kGridEntryRefusedTitle) + ": ", 0), 0u) << dialogs.boxes[0];
          const std::string cell = "The entry \"" + std::string(e.entry) + "\" in cell " + GridColumnLetters(e.col) +
                                   std::to_string(e.row) + " is not taken";
          EXPECT_NE(dialogs.boxes[0].find(cell), std::string::npos) << dialogs.boxes[0];
          EXPECT_NE(dialogs.boxes[0].find(e.refusal), std::string::npos) << dialogs.boxes[0];
        }
      }
      if (screen.name == std::string("batch")) {
        // The run reads the row as Screen 3 reads the same entries typed.
        const BatchInputRows read = ReadBatchInputRows(book);
        ASSERT_EQ(read.rows.size(), 1u) << ::testing::PrintToString(read.problems);
        EXPECT_EQ(read.rows[0].suffix, "0110");
        EXPECT_EQ(read.rows[0].pool, 1);
        EXPECT_DOUBLE_EQ(read.rows[0].fifo, 1000);
        EXPECT_DOUBLE_EQ(read.rows[0].index, 1.02);
      }
      Forms::UnloadAll();
      ASSERT_NE(Forms::Show<frmMAIN>(), nullptr);
    }
  }
}

// Every box answered with its first button; a Save As dialog chooses `saveAs`; the print
// dialog prints into the PDF file it proposes, noted in `printed`.
class NoteDialogs : public DialogService {
 public:
  NoteDialogs() { previous_ = SetDialogService(this); }
  ~NoteDialogs() override { SetDialogService(previous_); }
  std::vector<std::string> boxes;  // "<title>: <text>"
  std::vector<String> printed;
  String saveAs;

 protected:
  int DoMsgBox(const String& prompt, int buttons, const String& title) override {
    boxes.push_back(title + ": " + prompt);
    return MsgBoxAnswers(buttons).front();
  }
  String DoInputBox(const String&, const String&, const String&) override { return String(); }
  FileDialogResult DoFileDialog(const FileDialogRequest& r) override {
    if (r.kind == FileDialogKind::Save && !saveAs.empty()) return FileDialogResult::Chosen(saveAs);
    return FileDialogResult::Cancelled();
  }
  ControlDialogResult DoControlDialog(const ControlDialogRequest& r) override {
    ControlDialogResult result{r.kind == kPrintDialogKind, r.values};
    if (result.ok) {
      printed.push_back(r.values.at(kOutputFileValue));
      result.answer[kPrintToFileValue] = "1";
    }
    return result;
  }

 private:
  DialogService* previous_ = nullptr;
};

// The report sheets take notes: every entry, typed and ended by Enter, pasted by Ctrl+V and
// by Edit > Paste, is kept as the text typed, whatever it spells ("00417" no 417, "7,531" no
// 7531, "8.5%" no 0.085, "12-2015" no date, "3e5" no 300000). The sheet shows it so, the
// printed page (a PDF through the print dialog) reads it so, and a workbook saved from a
// screen that saves what it shows holds it as that text cell; the other screens save their
// workbook built anew, as they show it after the save.
TEST(TypedGridsTest, TheReportSheetsKeepANoteAsTypedByEveryDoor) {
  testing::TempDir shots;
  test_support::SampleCompanyLook look(shots.path(), "LakesideStores", DateSerial(2018, 6, 1));
  ASSERT_TRUE(look.CompanyRead());
  RegisterProgramScreens();
  g.YearsOptionOff = 1;  // Reports 16a and 17 open without their period selection
  const String data = g.HoldSysInfoData;
  const auto menu = [] { return Forms::Find<frmMAIN>(); };
  struct Report {
    const char* name;
    std::function<ReportFormFrame*()> open;  // from the main menu
    bool savesShown;                          // Save as Excel writes the sheets as shown
  };
  const Report reports[] = {
      {"Report 16a", [&] { menu()->Command32_Click(); return static_cast<ReportFormFrame*>(Forms::Find<frmRpt16a>()); },
       false},
      {"Report 17", [&] { menu()->Command2_Click(); return static_cast<ReportFormFrame*>(Forms::Find<frmRpt17>()); },
       false},
      {"Report 18", [&] { menu()->Command1_Click(); return static_cast<ReportFormFrame*>(Forms::Find<frmRpt18>()); },
       false},
      {"Report 18a", [&] { menu()->Command34_Click(); return static_cast<ReportFormFrame*>(Forms::Find<frmrpt18a>()); },
       false},
      {"Report 18c",
       [&]() -> ReportFormFrame* {
         // The companies the company list found in the data folder.
         const char* companies[] = {"HarborHardware", "LakesideStores", "PrairieEquipment"};
         for (Long i = 0; i < 3; ++i) {
           g.HoldFoundPath(i) = data + "/" + companies[i];
           g.CompanyListName(i) = companies[i];
           g.CompanyListPeriod(i) = "last";
         }
         menu()->Command22_Click();
         frm18sl* tree = Forms::Find<frm18sl>();
         if (tree == nullptr) return nullptr;
         for (size_t i = 0; i < tree->TreeItems().size(); ++i)
           if (tree->TreeItems()[i].text == "data") tree->SelectTreeItem(static_cast<int>(i));
         tree->Command1_Click();
         frm18SYr* periods = Forms::Find<frm18SYr>();
         if (periods == nullptr) return nullptr;
         periods->Command1_Click();
         return Forms::Find<frmRpt18S>();
       },
       false},
      {"Report 19",
       [&]() -> ReportFormFrame* {
         menu()->Command15_Click();
         frmRpt19* report = Forms::Find<frmRpt19>();
         if (report != nullptr) report->Command1_Click();  // Run Report 19
         return report;
       },
       true},
      {"Report 1", [&] { menu()->Command12_Click(); return static_cast<ReportFormFrame*>(Forms::Find<frmRpt1>()); },
       true},
  };
  const char* const notes[] = {"00417", "7,531", "8.5%", "12-2015", "3e5"};
  enum class Door { kTyped, kKeyPaste, kMenuPaste };
  const Door doors[] = {Door::kTyped, Door::kKeyPaste, Door::kMenuPaste};
  const bool readPdf = test_support::HaveTool("pdftotext");

  for (const Report& report : reports) {
    SCOPED_TRACE(report.name);
    ASSERT_NE(Forms::Show<frmMAIN>(), nullptr);
    NoteDialogs dialogs;
    ReportFormFrame* screen = report.open();
    ASSERT_NE(screen, nullptr) << ::testing::PrintToString(dialogs.boxes);
    QApplication::processEvents();
    dialogs.boxes.clear();
    GridView* view = screen->Grid();
    WorkbookGrid& book = screen->Book();
    const Long sheet = book.Sheet();
    // A cell a user sees for each door and note: visible rows and columns of the report.
    std::vector<Long> rows, cols;
    for (Long r = 1; r <= book.MaxRow() && rows.size() < std::size(notes); ++r)
      if (!book.RowHiddenAt(r)) rows.push_back(r);
    for (Long c = 1; c <= book.MaxCol() && cols.size() < std::size(doors); ++c)
      if (!book.ColHiddenAt(c) && book.ColWidth(c) >= 2300) cols.push_back(c);
    ASSERT_EQ(rows.size(), std::size(notes));
    ASSERT_EQ(cols.size(), std::size(doors));
    view->setFocus();
    for (size_t d = 0; d < std::size(doors); ++d) {
      for (size_t n = 0; n < std::size(notes); ++n) {
        const Long row = rows[n], col = cols[d];
        SCOPED_TRACE(::testing::Message() << notes[n] << " in " << GridColumnLetters(col) << row << " by door " << d);
        book.SetSelection(row, col, row, col);
        book.PlaceActiveCell(row, col);
        view->Sync();
        if (doors[d] == Door::kTyped) {
          QTest::keyClicks(view, QString::fromLatin1(notes[n]));
          QTest::keyClick(view, Qt::Key_Return);
        } else {
          CurrentGridClipboard().SetText(String(notes[n]) + "\r\n");
          if (doors[d] == Door::kKeyPaste) {
            QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
          } else {
            ASSERT_NE(screen->Paste, nullptr);
            screen->Paste->trigger();
          }
        }
        EXPECT_FALSE(view->IsEditing());
        EXPECT_EQ(book.CellTypeRC(row, col), GridCellType::kText);
        EXPECT_EQ(book.TextRC(row, col), notes[n]);
        EXPECT_EQ(book.DisplayText(sheet, row, col), notes[n]);  // as the sheet shows it
      }
    }
    EXPECT_TRUE(dialogs.boxes.empty()) << ::testing::PrintToString(dialogs.boxes);

    // Printed: the page reads every note as typed.
    ASSERT_NE(screen->PrintAllButton, nullptr);
    screen->PrintAllButton->click();
    ASSERT_EQ(dialogs.printed.size(), 1u) << ::testing::PrintToString(dialogs.boxes);
    if (readPdf) {
      const std::string page = test_support::PdfText(dialogs.printed[0]);
      for (const char* note : notes) EXPECT_NE(page.find(note), std::string::npos) << note << " not printed:\n" << page;
    }

    // Saved as a workbook through Save as Excel.
    dialogs.saveAs = shots.path() + "/" + report.name + ".xlsx";
    ASSERT_NE(screen->SaveAsExcel, nullptr);
    screen->SaveAsExcel->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(dialogs.boxes.empty()) << ::testing::PrintToString(dialogs.boxes);
    WorkbookGrid saved;
    Integer type = 0;
    ReadWorkbook(saved, dialogs.saveAs, type);
    saved.SetSheet(sheet);
    if (report.savesShown) {
      for (size_t d = 0; d < std::size(doors); ++d)
        for (size_t n = 0; n < std::size(notes); ++n) {
          EXPECT_EQ(saved.CellTypeRC(rows[n], cols[d]), GridCellType::kText) << notes[n];
          EXPECT_EQ(saved.TextRC(rows[n], cols[d]), notes[n]);
        }
    } else {
      EXPECT_GT(saved.MaxRow(), 1);
    }
    Forms::UnloadAll();
  }
}

// A paste, a cut or a Delete over a block holding locked cells, by the screen's own Edit menu
// entries and the Delete key: refused in one box that names a locked cell of the block, and
// every cell of the block keeps what it held (never only a beep).
TEST(TypedGridsTest, APasteCutOrDeleteOverLockedCellsIsRefusedInOneBoxNamingThem) {
  enum class Command { kPaste, kCut, kDelete };
  struct Case {
    const char* screen;  // a screen of TypedGridsOfTheSample
    Long row1, col1, row2, col2;
    Command command;
    const char* named;  // a locked cell of the block the box names
  };
  const Case cases[] = {
      {"Screen 3", 4, 4, 5, 6, Command::kPaste, "D5"},
      {"Screen 3", 4, 4, 5, 6, Command::kCut, "D5"},
      {"Screen 3", 4, 4, 5, 6, Command::kDelete, "D5"},
      {"Screen 3", 5, 4, 5, 4, Command::kDelete, "D5"},
  };
  WalkTypedGrids([&](const TypedGrid& screen, QWidget* form, WorkbookGrid& book,
                     test_support::RecordingDialogs& dialogs) {
    GridView* view = ViewOf(form, book);
    ASSERT_NE(view, nullptr);
    view->setFocus();
    for (const Case& k : cases) {
      if (screen.name != std::string(k.screen)) continue;
      SCOPED_TRACE(::testing::Message() << GridColumnLetters(k.col1) << k.row1 << ":" << GridColumnLetters(k.col2)
                                        << k.row2 << " command " << static_cast<int>(k.command));
      ASSERT_TRUE(book.SheetLocked());
      std::vector<String> held;
      for (Long r = k.row1; r <= k.row2; ++r)
        for (Long c = k.col1; c <= k.col2; ++c) held.push_back(book.EntryRC(r, c));
      book.SetSelection(k.row1, k.col1, k.row2, k.col2);
      book.PlaceActiveCell(k.row1, k.col1);
      book.SetSelection(k.row1, k.col1, k.row2, k.col2);
      view->Sync();
      dialogs.boxes.clear();
      if (k.command == Command::kDelete) {
        QTest::keyClick(view, Qt::Key_Delete);
      } else {
        String clip;
        for (Long r = k.row1; r <= k.row2; ++r) {
          for (Long c = k.col1; c <= k.col2; ++c) clip += (c == k.col1 ? "" : "\t") + std::string("7");
          clip += "\r\n";
        }
        CurrentGridClipboard().SetText(clip);
        const QString caption = k.command == Command::kPaste ? QStringLiteral("&Paste") : QStringLiteral("Cu&t");
        QAction* entry = nullptr;
        for (QAction* a : form->findChildren<QAction*>())
          if (a->text() == caption) entry = a;
        ASSERT_NE(entry, nullptr);
        entry->trigger();
      }
      QApplication::processEvents();
      std::vector<String> after;
      for (Long r = k.row1; r <= k.row2; ++r)
        for (Long c = k.col1; c <= k.col2; ++c) after.push_back(book.EntryRC(r, c));
      EXPECT_EQ(after, held);
      ASSERT_EQ(dialogs.boxes.size(), 1u) << ::testing::PrintToString(dialogs.boxes);
      EXPECT_NE(dialogs.boxes[0].find(k.named), std::string::npos) << dialogs.boxes[0];
    }
  });
}

}  // namespace
}  // namespace tw
