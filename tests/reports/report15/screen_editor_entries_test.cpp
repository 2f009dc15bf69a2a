// The history editors take a pool's inputs by the fields' one rule: every entry of the
// shared list, typed into a cell and pasted into it, in each cell of a pool input field
// (FIFO inventory, current-year deflator index, current-year inflator index, LIFO and FIFO
// cost complements) of LakesideStores' pool 2 on 1/31/2014, in Report 16's Edit Data Mode
// and in Report 15's editor. A refused entry is refused where it is entered, naming the
// pool, the period and the column, with the field's rule, and the cell keeps its value;
// a taken one is calculated and saved, and the history file holds the figure the rule read
// (or the stand-in Calculate says it took for a complement that gives none). A FIFO cost
// complement is kept as the cost FIFO it gives the row, which the cost FIFO's rule judges
// (0.000000004 gives 0.007 on 1,745,600 and is refused). Both editors recalculate by one
// rule: a change under custom layer prices saves one history whichever editor takes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <string>

#include "core/files/layer_history.h"
#include "core/files/layer_history_record.h"
#include "core/helpers/inputs_fields.h"
#include "core/helpers/number_helpers.h"
#include "core/helpers/stored_index.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/grid/view/grid_view.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "reports/report15/frmrpt15.h"
#include "reports/report16/editor/history_calculate.h"
#include "reports/report16/editor/history_rules.h"
#include "reports/report16/frmRpt16.h"
#include "reports/report16/logic/report16_columns.h"
#include "shell/logic/menu_targets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/support/inputs_field_entries.h"
#include "tests/support/open_company_copy.h"
#include "tests/support/recording_dialogs.h"
#include "tests/support/test_files.h"

namespace tw {
namespace {

constexpr const char* kPeriod = "1/31/2014";
constexpr Long kPoolSheet = 2;

class EditorEntriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSharedState();
    root_ = test_support::FreshTempFolder("tw_r15entries_", {"prog"});
    savedCwd_ = test_support::EnterFolder(root_ / "prog");
    ClearMenuTargets();
    RegisterReport15Screens();
    RegisterReport16Screens();
    frame_ = std::make_unique<MDIForm1>();
  }
  void TearDown() override {
    {
      test_support::RecordingDialogs dialogs;  // nothing is left unsaved; anything asked goes
      Forms::UnloadAll();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frame_.reset();
    ClearMenuTargets();
    CloseProblemLog();
    test_support::LeaveAndRemove(savedCwd_, root_);
    ResetSharedState();
  }
  std::string Folder() const { return (root_ / "co").string(); }

  // A fresh copy of a sample company (LakesideStores unless named) opened from the main menu in
  // the history editor of Report 16 (Input/Edit Historical Data) or of Report 15 (Edit Data
  // Mode), on pool `sheet`'s sheet; with `method` above 0 its setup stores that layer pricing
  // method.
  PoolHistoryForm* OpenEditor(bool report15, Long sheet = kPoolSheet, Integer method = 0,
                              const char* company = "LakesideStores") {
    {
      test_support::RecordingDialogs dialogs;
      Forms::UnloadAll();
    }
    std::filesystem::remove_all(Folder());
    std::filesystem::copy(std::string(TW_SOURCE_DIR) + "/sample-data/" + company, Folder());
    EXPECT_TRUE(test_support::OpenCompanyFolder(Folder() + "/", "test"));
    if (method > 0) {
      g.LayerPricingMethod = method;
      EXPECT_TRUE(WriteCompanySetup().ok);
      EXPECT_TRUE(test_support::OpenCompanyFolder(Folder() + "/", "test"));
      EXPECT_EQ(g.LayerPricingMethod, method);
    }
    frmMAIN* menu = Forms::Show<frmMAIN>();
    if (menu == nullptr) return nullptr;
    PoolHistoryForm* report = nullptr;
    if (report15) {
      menu->Command30_Click();
      frm15Year* year = Forms::Find<frm15Year>();
      if (year == nullptr) return nullptr;
      year->Command1_Click();
      report = Forms::Find<frmrpt15>();
      if (report == nullptr) return nullptr;
      report->EditDataMode->trigger();
    } else {
      menu->Command16_Click();
      report = Forms::Find<frmRpt16>();
    }
    if (report == nullptr) return nullptr;
    EXPECT_TRUE(report->EditDataMode->isChecked());
    report->Book().UserSelectSheet(sheet);
    return report;
  }

  static Long RowOf(const WorkbookGrid& book, const String& period) {
    for (Long r = 7; r <= book.MaxRow(); ++r)
      if (Trim(book.TextRC(r, 1)) == period) return r;
    return 0;
  }

  // Typed as the user types: the cell's editor opened (F2), holding the entry, Enter.
  static void TypeInto(PoolHistoryForm& report, Long row, Long col, const String& entry) {
    GridView* view = report.Grid();
    report.Book().PlaceActiveCell(row, col);
    view->Sync();
    QTest::keyClick(view, Qt::Key_F2);
    ASSERT_TRUE(view->IsEditing());
    view->Editor()->setText(QString::fromStdString(entry));
    QTest::keyClick(view->Editor(), Qt::Key_Return);
  }
  // Pasted as the user pastes: the text on the clipboard, Ctrl+V on the cell.
  static void PasteInto(PoolHistoryForm& report, Long row, Long col, const String& entry) {
    GridView* view = report.Grid();
    report.Book().PlaceActiveCell(row, col);
    view->Sync();
    QGuiApplication::clipboard()->setText(QString::fromStdString(entry));
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
  }

  std::filesystem::path root_;
  std::filesystem::path savedCwd_;
  std::unique_ptr<MDIForm1> frame_;
};

// The figure the history file holds for the field in period `p` of the pool loaded.
double StoredFigure(InputsField field, Integer p) {
  switch (field) {
    case InputsField::kFifo: return g.CurrentYearCost(p);
    case InputsField::kCurrentIndex: return g.CurrentYearIndex(p);
    case InputsField::kLayerPricingIndex: return StoredLayerPricingIndex(g.InflatorIndex(p), g.CumulativeIndex(p - 1));
    case InputsField::kLifoCostComplement: return g.LifoCostComplement(p);
    case InputsField::kFifoCostComplement: return g.CostFifoInventory(p) / g.CurrentYearCost(p);
    case InputsField::kCostFifo: return g.CostFifoInventory(p);
  }
  return 0;
}

TEST_F(EditorEntriesTest, EveryEntryOfEachPoolInputCellIsTakenOrRefusedByTheFieldsRule) {
  struct Column {
    Report16Column column;
    InputsField field;
  };
  const Column columns[] = {{ColCurrentYearCost, InputsField::kFifo},
                            {ColCurYrDeflatorIndex, InputsField::kCurrentIndex},
                            {ColCurYrInflatorIndex, InputsField::kLayerPricingIndex},
                            {ColLifoCostComp, InputsField::kLifoCostComplement},
                            {ColFifoCostComp, InputsField::kFifoCostComplement}};
  int refused = 0, taken = 0;
  for (const bool report15 : {false, true}) {
    for (const Column& k : columns) {
      for (const bool pasted : {false, true}) {
        PoolHistoryForm* report = nullptr;  // open while nothing has been saved on it
        for (const std::string& entry : test_support::InputsFieldEntries()) {
          // A paste of nothing pastes nothing; a tab in a clipboard text parts cells.
          if (pasted && (entry.empty() || entry.find('\t') != std::string::npos)) continue;
          SCOPED_TRACE(std::string(report15 ? "Report 15" : "Report 16") + ", column " +
                       std::to_string(k.column) + (pasted ? ", pasted \"" : ", typed \"") + entry + "\"");
          if (report == nullptr) report = OpenEditor(report15);
          ASSERT_NE(report, nullptr);
          WorkbookGrid& book = report->Book();
          ASSERT_EQ(book.Sheet(), kPoolSheet);
          const Long row = RowOf(book, kPeriod);
          ASSERT_GT(row, 7);
          const Long col = MapCol(k.column);
          ASSERT_GT(col, 0);
          InputsFieldReading reading = ReadInputsField(k.field, InputsRoad::kEntered, entry);
          // A FIFO cost complement is kept as the cost FIFO it gives the row, by that field's rule.
          if (k.field == InputsField::kFifoCostComplement && reading.Taken() && reading.value > 0) {
            const InputsFieldReading costFifo = JudgeInputsField(
                InputsField::kCostFifo, InputsRoad::kEntered, reading.value * book.NumberRC(row, MapCol(ColCurrentYearCost)));
            if (!costFifo.Taken()) reading = costFifo;
          }
          const std::string bytes = ReadFileBytes(Folder() + "/bhist.dat");
          const String before = book.EntryRC(row, col);
          test_support::RecordingDialogs dialogs;
          if (pasted) PasteInto(*report, row, col, entry);
          else TypeInto(*report, row, col, entry);
          if (!reading.Taken()) {
            ++refused;
            ASSERT_EQ(dialogs.boxes.size(), 1u);
            const std::string& box = dialogs.boxes[0];
            EXPECT_EQ(box.rfind(String(kEntryRefusedTitle) + ": ", 0), 0u) << box;
            EXPECT_NE(box.find("The entry \"" + entry + "\" for pool 2 (" + Trim(g.PoolName(2)) + "), period " +
                               kPeriod + ", "),
                      std::string::npos)
                << box;
            // An index of 0: the one advice of the sheet, what a cleared cell does instead.
            EXPECT_NE(box.find(reading.verdict == InputsVerdict::kNoIndex ? String("An index of 0 is no index")
                                                                          : reading.rule),
                      std::string::npos)
                << box;
            EXPECT_EQ(box.find(kZeroIndexRule), std::string::npos) << box;
            // A percentage where the field takes none ("(3%)" as a complement) is called one.
            const NumberEntry asIndex = ReadNumberEntry(Trim(entry), true);
            const bool index = k.field == InputsField::kCurrentIndex || k.field == InputsField::kLayerPricingIndex;
            if (!index && asIndex.number && asIndex.percent) {
              EXPECT_NE(box.find("It is a percentage"), std::string::npos) << box;
            }
            EXPECT_NE(box.find("the cell keeps its value"), std::string::npos) << box;
            EXPECT_EQ(book.EntryRC(row, col), before);
            EXPECT_EQ(ReadFileBytes(Folder() + "/bhist.dat"), bytes);
            continue;
          }
          ++taken;
          EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes.front();
          // The figure the rule read; a complement that gives none stands in as a close takes it.
          const bool complement =
              k.field == InputsField::kLifoCostComplement || k.field == InputsField::kFifoCostComplement;
          double figure = reading.value;
          if (k.field == InputsField::kCurrentIndex && figure != kLiquidatingIndex) figure = IndexOfEntry(figure, false);
          if (k.field == InputsField::kLayerPricingIndex) figure = IndexOfEntry(figure, false);
          const bool standIn = complement && figure == 0;
          if (standIn) figure = kStandInCostComplement;
          if (entry.empty() && !complement) {
            // A cleared index, cost: worked out from the row, said by Calculate; checked elsewhere.
            report = nullptr;
            continue;
          }
          ASSERT_TRUE(report->Calculate->isEnabled());
          report->Calculate->trigger();
          if (!report->SaveNewData->isEnabled() && !dialogs.boxes.empty() &&
              dialogs.boxes.back().find("which is no figure its column can hold") != std::string::npos) {
            // Taken, but a figure worked out from it lies beyond its own column's rule (an
            // index of 0.0000001 works the inventory at base out beyond what a cell keeps):
            // Calculate names it and nothing is saved.
            EXPECT_NE(dialogs.boxes.back().find("typed " + entry), std::string::npos) << dialogs.boxes.back();
            EXPECT_EQ(ReadFileBytes(Folder() + "/bhist.dat"), bytes);
            report = nullptr;
            continue;
          }
          ASSERT_TRUE(report->SaveNewData->isEnabled()) << (dialogs.boxes.empty() ? "" : dialogs.boxes.back());
          // Calculate's word names the number the sheet took.
          const String reading6 = TypedIndexReading(k.column, entry);
          if (!reading6.empty() || standIn) {
            bool said = false;
            for (const std::string& box : dialogs.boxes)
              said = said || box.find("taken as " + Format(figure, "0.000000")) != std::string::npos;
            EXPECT_TRUE(said) << (dialogs.boxes.empty() ? "no box" : dialogs.boxes.back());
          }
          if (k.field != InputsField::kFifo && figure != kLiquidatingIndex) {
            // Six decimals; a figure too small for them by its digits (0.0000001, not 0.000000).
            EXPECT_EQ(Trim(book.TextRC(row, col)), Format(figure, IndexFigureFormat(figure)));
          }
          report->SaveNewData->trigger();
          EXPECT_FALSE(report->SaveNewData->isEnabled());
          g.CurrentPool = 2;
          ASSERT_TRUE(GetLapse().ok);
          Integer p = 0;
          for (Integer q = 1; q <= g.PeriodsClosed; ++q)
            if (Trim(g.PeriodName(q)) == kPeriod) p = q;
          ASSERT_GT(p, 1);
          if (figure == kLiquidatingIndex) {
            EXPECT_EQ(g.LifoInventory(p), 0);
          } else {
            EXPECT_NEAR(StoredFigure(k.field, p), figure, 1e-6 * std::max(1.0, std::fabs(figure)));
          }
          report = nullptr;  // saved: the next entry starts from the sample again
        }
      }
    }
  }
  EXPECT_GT(refused, 50);
  EXPECT_GT(taken, 50);
}

// Every column of both editors takes what is typed and what is pasted by one rule, on the base
// row as on a later row: one refusal, which quotes the entry and names the period (the cell
// keeps its value), or one figure, the number the column's rule reads, which the cell keeps
// whatever the spelling. A priced increase of 0.6 is 0.6 on the base row as on any other (what
// Calculate makes of it is the close's, tested with the editor's Calculate), "$+1000000" is
// 1,000,000 and "." is 0 in the inventory at base, as on every other road.
TEST_F(EditorEntriesTest, EveryColumnTakesOneFigureOrOneRefusalTypedOrPastedOnEveryRow) {
  const std::vector<std::string> values = {"",      "0",   "-5",   "99999999999999", "abc", "(3%)",
                                           "3.6",   "2187x", "$+1000000", ".", "0.6"};
  struct Verdict {
    bool taken = false;
    double number = 0;
  };
  for (const bool report15 : {false, true}) {
    PoolHistoryForm* report = OpenEditor(report15);
    ASSERT_NE(report, nullptr);
    WorkbookGrid& book = report->Book();
    const Long rows[] = {7, RowOf(book, kPeriod)};
    ASSERT_GT(rows[1], 7);
    for (Long col = 2; col <= book.LastCol(); ++col) {
      if (Trim(book.TextRC(6, col)).empty()) continue;
      // (A column hidden, or locked on a locked sheet, takes no entry.)
      if (book.ColWidth(col) == 0 || (book.SheetLocked() && book.CellStyle(rows[1], col).locked)) continue;
      report->Grid()->Sync();
      if (report->Grid()->ColWidthPixels(col) == 0) continue;
      Report16Column column = ColPeriod;
      for (Integer k = 1; k <= kReport16ColumnCount; ++k)
        if (MapCol(static_cast<Report16Column>(k)) == col) column = static_cast<Report16Column>(k);
      for (const std::string& value : values) {
        Verdict seen[2][2];
        for (int at = 0; at < 2; ++at) {
          const Long row = rows[at];
          for (const bool pasted : {false, true}) {
            if (pasted && value.empty()) {
              seen[at][1] = seen[at][0];  // a paste of nothing pastes nothing
              continue;
            }
            SCOPED_TRACE(std::string(report15 ? "Report 15" : "Report 16") + ", column " + std::to_string(col) +
                         " (" + Trim(book.TextRC(6, col)) + "), row " + std::to_string(row) +
                         (pasted ? ", pasted \"" : ", typed \"") + value + "\"");
            const String before = book.EntryRC(row, col);
            const String shown = book.TextRC(row, col);
            test_support::RecordingDialogs dialogs;
            if (pasted) PasteInto(*report, row, col, value);
            else TypeInto(*report, row, col, value);
            if (!dialogs.boxes.empty()) {
              ASSERT_EQ(dialogs.boxes.size(), 1u);
              const std::string& box = dialogs.boxes[0];
              EXPECT_EQ(box.rfind(String(kEntryRefusedTitle) + ": ", 0), 0u) << box;
              EXPECT_NE(box.find("The entry \"" + value + "\""), std::string::npos) << box;
              EXPECT_NE(box.find("period " + Trim(book.TextRC(row, 1))), std::string::npos) << box;
              EXPECT_EQ(book.EntryRC(row, col), before);
              continue;
            }
            seen[at][pasted] = {true, book.NumberRC(row, col)};
            // The number the column's rule reads, unless the figure was retyped as shown.
            if (!value.empty() && Trim(value) != Trim(shown) && !HasWMarker(value)) {
              EXPECT_DOUBLE_EQ(book.NumberRC(row, col),
                               HistoryEntryValue(column, Trim(value), g.LayerPricingMethod, true));
              EXPECT_EQ(book.CellTypeRC(row, col), GridCellType::kNumber);
            }
            book.SetEntryRC(row, col, before);  // the next entry finds the cell as built
          }
          EXPECT_EQ(seen[at][0].taken, seen[at][1].taken) << "typed and pasted, row " << row << " \"" << value << "\"";
          EXPECT_EQ(seen[at][0].number, seen[at][1].number) << "typed and pasted, row " << row << " \"" << value << "\"";
        }
        // A FIFO cost complement is judged with its row's FIFO inventory.
        if (column != ColFifoCostComp) {
          EXPECT_EQ(seen[0][0].taken, seen[1][0].taken) << "column " << col << ", base and later row, \"" << value << "\"";
        }
        if (column == ColLayerChange && value == "0.6") {
          EXPECT_EQ(seen[0][0].number, 0.6);
        }
        if (column == ColInventoryAtBase && value == "$+1000000") {
          EXPECT_EQ(seen[1][0].number, 1000000);
        }
        if (column == ColInventoryAtBase && value == ".") {
          EXPECT_TRUE(seen[1][0].taken && seen[1][0].number == 0);
        }
      }
    }
  }
}

// Both editors recalculate a history by one rule. LakesideStores' history was closed under
// method 5, whose decrements store an inflator index (pool 3's 1/31/2016: 1.144933); with the
// company set to custom layer prices (method 4), a LIFO cost complement of 0.5 typed or
// pasted on pool 3's 1/31/2014 recalculates the periods after it, and each editor's Save
// stores the same history, byte for byte, in which the decrements recalculated hold no
// inflator index, as a close of the same entries stores them (compared with unclose and close
// in the editor's own tests).
TEST_F(EditorEntriesTest, BothEditorsStoreOneHistoryForAChangeUnderCustomPrices) {
  constexpr Long kSheet = 3;
  std::string first;  // bhist.dat as the first road saved it
  for (const bool report15 : {false, true}) {
    for (const bool pasted : {false, true}) {
      SCOPED_TRACE(std::string(report15 ? "Report 15" : "Report 16") + (pasted ? ", pasted" : ", typed"));
      PoolHistoryForm* report = OpenEditor(report15, kSheet, DualCustom);
      ASSERT_NE(report, nullptr);
      g.CurrentPool = kSheet;
      ASSERT_TRUE(GetLapse().ok);
      const Integer last = g.PeriodsClosed;
      ASSERT_LT(g.ChangeAtBase(last), 0);
      EXPECT_EQ(Format(g.InflatorIndex(last), "0.000000"), "1.144933");
      WorkbookGrid& book = report->Book();
      ASSERT_EQ(book.Sheet(), kSheet);
      const Long row = RowOf(book, "1/31/2014");
      ASSERT_GT(row, 7);
      test_support::RecordingDialogs dialogs;
      if (pasted) PasteInto(*report, row, MapCol(ColLifoCostComp), "0.5");
      else TypeInto(*report, row, MapCol(ColLifoCostComp), "0.5");
      ASSERT_TRUE(report->Calculate->isEnabled());
      report->Calculate->trigger();
      ASSERT_TRUE(report->SaveNewData->isEnabled()) << (dialogs.boxes.empty() ? "" : dialogs.boxes.back());
      report->SaveNewData->trigger();
      EXPECT_FALSE(report->SaveNewData->isEnabled());
      g.CurrentPool = kSheet;
      ASSERT_TRUE(GetLapse().ok);
      EXPECT_EQ(g.InflatorIndex(last), 0);
      EXPECT_EQ(g.InflatorIndex(last - 1), 0);  // 1/31/2015, a decrement too
      const std::string saved = ReadFileBytes(Folder() + "/bhist.dat");
      if (first.empty()) {
        first = saved;
      } else {
        EXPECT_TRUE(saved == first);
      }
    }
  }
}

// What the editor fills in on its own is said before Save New Data stores it, in both editors
// and by every door a user has: a cost cleared (Delete, Ctrl+X, or an empty entry typed) is
// carried down from the period above, an inventory at base typed beside a row's cost works the
// row's index out anew over the one it showed, a LIFO cost complement cleared is taken as .5
// (also beside a cost cleared, which carries the cost down to it).
// Calculate names the cell, the figure and where it came from; until Save New Data bhist.dat
// keeps every byte, and then its 148-byte record of the period holds the figure Calculate
// named. The Main Menu button chosen straight after the entry, answered Yes (save), calculates
// first, and its word comes before the save's question.
TEST_F(EditorEntriesTest, AFigureTheEditorFillsInIsSaidBeforeSaveNewDataStoresIt) {
  enum class Door { kDelete, kCut, kTypedEmpty, kTyped };
  struct Case {
    const char* what;
    const char* company;
    Long sheet;
    const char* period;
    Report16Column column;
    Door door;
    const char* typed;  // kTyped
    const char* title;
    String said;        // the line of Calculate's message (the headings are the sheet's)
    LayerField field;   // the figure stored
    bool single;        // held in single precision
    double figure;
    Report16Column also = ColPeriod;  // a second cell of the row cleared by the same door first
  };
  for (const bool report15 : {false, true}) {
    for (const bool viaMainMenu : {false, true}) {
      // The headings as the sheets of the company show them: read once a company is open.
      const auto cases = [&]() {
        return std::vector<Case>{
            {"cost deleted", "HarborHardware", 1, "12/31/2011", ColCurrentYearCost, Door::kDelete, "",
             kFiguresFilledInTitle,
             "12/31/2011, " + HistoryColumnHeading(ColCurrentYearCost) +
                 ": cleared, carried down from 12/31/2010 as 1,402,900",
             LayerField::CurrentYearCost, false, 1402900},
            {"cost cut", "HarborHardware", 1, "12/31/2011", ColCurrentYearCost, Door::kCut, "", kFiguresFilledInTitle,
             "12/31/2011, " + HistoryColumnHeading(ColCurrentYearCost) +
                 ": cleared, carried down from 12/31/2010 as 1,402,900",
             LayerField::CurrentYearCost, false, 1402900},
            {"cost typed empty", "HarborHardware", 1, "12/31/2011", ColCurrentYearCost, Door::kTypedEmpty, "",
             kFiguresFilledInTitle,
             "12/31/2011, " + HistoryColumnHeading(ColCurrentYearCost) +
                 ": cleared, carried down from 12/31/2010 as 1,402,900",
             LayerField::CurrentYearCost, false, 1402900},
            {"inventory at base typed", "HarborHardware", 1, "12/31/2014", ColInventoryAtBase, Door::kTyped, "146231",
             kFiguresFilledInTitle,
             "12/31/2014, " + HistoryColumnHeading(ColCurYrDeflatorIndex) +
                 ": showed 1.071000, worked out anew from the " + HistoryColumnHeading(ColInventoryAtBase) +
                 " typed 146231 as 9.999993",
             LayerField::CurrentYearIndex, true, 9.999993},
            {"complement deleted", "LakesideStores", 2, kPeriod, ColLifoCostComp, Door::kDelete, "",
             kTypedComplementsTakenTitle,
             String(kPeriod) + ", " + HistoryColumnHeading(ColLifoCostComp) + ": cleared, taken as 0.500000",
             LayerField::LifoCostComplement, true, 0.5},
            {"cost and complement deleted", "LakesideStores", 2, "1/31/2016", ColLifoCostComp, Door::kDelete, "",
             kEntriesTakenTitle,
             "1/31/2016, " + HistoryColumnHeading(ColLifoCostComp) + ": cleared, taken as 0.500000",
             LayerField::LifoCostComplement, true, 0.5, ColCurrentYearCost},
        };
      };
      for (size_t k = 0; k < cases().size(); ++k) {
        // The Main Menu's road once for each company.
        if (viaMainMenu && k != 0 && cases()[k].company == cases()[k - 1].company) continue;
        const String company = cases()[k].company;
        PoolHistoryForm* report = OpenEditor(report15, cases()[k].sheet, 0, company.c_str());
        ASSERT_NE(report, nullptr);
        const Case c = cases()[k];  // the headings of the company open
        SCOPED_TRACE(std::string(report15 ? "Report 15, " : "Report 16, ") + c.what +
                     (viaMainMenu ? ", Main Menu answered Yes" : ", Calculate then Save New Data"));
        WorkbookGrid& book = report->Book();
        ASSERT_EQ(book.Sheet(), c.sheet);
        const Long row = RowOf(book, c.period);
        ASSERT_GT(row, 7);
        const Long col = MapCol(c.column);
        ASSERT_GT(col, 0);
        const std::string stored = ReadFileBytes(Folder() + "/bhist.dat");
        test_support::RecordingDialogs dialogs;
        GridView* view = report->Grid();
        for (const Long at : {c.also == ColPeriod ? Long{0} : MapCol(c.also), col}) {
          if (at == 0) continue;
          switch (c.door) {
            case Door::kDelete:
            case Door::kCut:
              book.PlaceActiveCell(row, at);
              book.SetSelection(row, at, row, at);
              view->Sync();
              QTest::keyClick(view, c.door == Door::kDelete ? Qt::Key_Delete : Qt::Key_X,
                              c.door == Door::kDelete ? Qt::NoModifier : Qt::ControlModifier);
              break;
            case Door::kTypedEmpty:
              TypeInto(*report, row, at, "");
              break;
            case Door::kTyped:
              TypeInto(*report, row, at, c.typed);
              break;
          }
        }
        ASSERT_TRUE(dialogs.boxes.empty()) << dialogs.boxes.front();
        ASSERT_EQ(Trim(book.EntryRC(row, col)), c.door == Door::kTyped ? String(c.typed) : String());
        ASSERT_TRUE(report->Calculate->isEnabled());
        if (viaMainMenu) {
          report->Command2->click();  // asks to save first (Yes), and stays to show what was saved
        } else {
          report->Calculate->trigger();
          ASSERT_TRUE(report->SaveNewData->isEnabled()) << (dialogs.boxes.empty() ? "" : dialogs.boxes.back());
          // Told, and nothing stored yet.
          EXPECT_EQ(ReadFileBytes(Folder() + "/bhist.dat"), stored);
          report->SaveNewData->trigger();
        }
        EXPECT_FALSE(report->SaveNewData->isEnabled());
        // The word came first, naming the cell, the figure and where it came from; then the save's question.
        size_t said = dialogs.boxes.size(), asked = dialogs.boxes.size();
        for (size_t i = 0; i < dialogs.boxes.size(); ++i) {
          if (said == dialogs.boxes.size() && dialogs.boxes[i].rfind(String(c.title) + ": ", 0) == 0 &&
              dialogs.boxes[i].find(c.said) != std::string::npos)
            said = i;
          if (asked == dialogs.boxes.size() && dialogs.boxes[i].find("overwrite") != std::string::npos) asked = i;
        }
        EXPECT_LT(said, dialogs.boxes.size()) << "not said: " << c.said << "\nboxes: "
                                              << (dialogs.boxes.empty() ? "none" : dialogs.boxes.front());
        EXPECT_LT(said, asked);
        // bhist.dat's record of the period holds the figure said.
        const std::string saved = ReadFileBytes(Folder() + "/bhist.dat");
        ASSERT_EQ(saved.size(), stored.size());
        EXPECT_NE(saved, stored);
        Integer p = 0;
        for (Integer q = 1; q <= g.PeriodsClosed; ++q)
          if (Trim(g.PeriodName(q)) == c.period) p = q;
        ASSERT_GT(p, 1);
        const long record = HistoryRecordNumber(HistoryFile::kBhist, c.sheet, g.PoolBasePeriod(c.sheet), p);
        ASSERT_GT(record, 0);
        LayerHistoryRecord r;
        const size_t at = static_cast<size_t>(record - 1) * kLayerHistoryRecordSize;
        ASSERT_LE(at + kLayerHistoryRecordSize, saved.size());
        std::copy(saved.begin() + static_cast<std::ptrdiff_t>(at),
                  saved.begin() + static_cast<std::ptrdiff_t>(at + kLayerHistoryRecordSize), r.bytes.begin());
        if (c.single) {
          EXPECT_NEAR(r.GetSingle(c.field), c.figure, 1e-6);
        } else {
          EXPECT_DOUBLE_EQ(r.GetDouble(c.field), c.figure);
        }
      }
    }
  }
}

}  // namespace
}  // namespace tw
