// The grid's page-setup and insert dialogs: the settings logic, the insert logic, and the
// dialogs driven without a modal loop.
#include "platform/grid/view/grid_dialogs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <map>
#include <utility>

#include "platform/basic/error.h"
#include "platform/basic/scripted_dialogs.h"
#include "tests/support/grid_dialog_driver.h"

namespace tw {
namespace {

using DriveDialogs = test_support::ScopedGridDialogDriver;

// Finds a control by its Qt object name, so the name and the type T must both match what the
// dialog created. EXPECT_NE records a miss under the name looked for but does not end the test.
template <typename T>
T* Field(QDialog& dialog, const char* name) {
  T* w = dialog.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

// A valid set of settings that other tests change one field at a time. It has to stay free of
// problems, or the refusal cases below would no longer show which field was refused.
PageSetupSettings Sample() {
  PageSetupSettings s;
  s.landscape = true;
  s.paper_size = kPaperLegal;
  s.margin_left = 0.5;
  s.margin_right = 0.4;
  s.margin_top = 0.3;
  s.margin_bottom = 0.7874015748;  // 2 cm, more decimals than the fields show
  // The string is in CP1252, where the accented letter is the single byte E9. The dialog test
  // compares the field against the two-byte UTF-8 form of the same text, so the conversion is
  // checked both ways. The escape ends at "t" because that is no hex digit.
  s.header_text = "&A \xE9t\xE9";   // CP1252 text
  s.footer_text = "Page &P of &N";
  s.print_range = "A1:H40";
  s.repeat_titles = "1:4";
  s.fit_to_pages = true;
  s.fit_pages_wide = 1;
  s.fit_pages_tall = 3;
  return s;
}

// ---- Page-setup settings ----

TEST(PageSetupSettingsTest, ReadGivesTheCurrentSheetsSettings) {
  WorkbookGrid g;
  g.SetNumSheets(2);
  // The setters and the reader work on the current sheet, so everything below goes to sheet 2
  // until SetSheet(1) near the end.
  g.SetSheet(2);
  g.SetLandscapePages(true);
  g.SetPaperSize(kPaperLegal);
  g.SetPageMarginLeft(0.25);
  g.SetPageMarginBottom(0.3);
  g.SetPageHeaderText("Head");
  g.SetPageFooterText("Foot");
  // Lower case on purpose: the text is expected back as it was given, not rewritten to A1:C9.
  g.SetPrintRangeText("a1:c9");
  g.SetRepeatTitlesText("2:3");
  // The arguments are scale, fit on or off, pages tall, pages wide. Tall comes before wide, as the
  // two last expectations on sheet 2 show.
  g.FitPrintToPages(400, true, 2, 1);
  PageSetupSettings s = ReadPageSetupSettings(g);
  EXPECT_TRUE(s.landscape);
  EXPECT_EQ(s.paper_size, kPaperLegal);
  EXPECT_EQ(s.margin_left, 0.25);
  // The right margin was not set above, so this is the default of 0.75.
  EXPECT_EQ(s.margin_right, 0.75);
  EXPECT_EQ(s.margin_bottom, 0.3);
  EXPECT_EQ(s.header_text, "Head");
  EXPECT_EQ(s.footer_text, "Foot");
  EXPECT_EQ(s.print_range, "a1:c9");
  EXPECT_EQ(s.repeat_titles, "2:3");
  EXPECT_TRUE(s.fit_to_pages);
  EXPECT_EQ(s.fit_pages_tall, 2);
  EXPECT_EQ(s.fit_pages_wide, 1);
  g.SetSheet(1);
  EXPECT_EQ(ReadPageSetupSettings(g), PageSetupSettings{});  // the other sheet keeps the defaults
}

TEST(PageSetupSettingsTest, ApplyThenReadGivesTheSameSettings) {
  PageSetupSettings none;
  none.print_range = "";
  none.fit_to_pages = false;
  none.fit_pages_wide = 0;  // automatic
  for (const PageSetupSettings& s : {Sample(), PageSetupSettings{}, none}) {
    WorkbookGrid g;
    // This scale, the header margin and option A are not part of PageSetupSettings. They are set
    // to unusual values first so that a reset by the apply step would show.
    g.FitPrintToPages(77, false, 1, 1);
    g.SetHeaderMargin(0.2);
    g.SetPageOptionA(true);
    ApplyPageSetupSettings(g, s);
    EXPECT_EQ(ReadPageSetupSettings(g), s);
    // What the dialog does not edit stays.
    EXPECT_EQ(g.CurrentSheetData().Print().fit_scale, 77);
    EXPECT_EQ(g.HeaderMargin(), 0.2);
    EXPECT_TRUE(g.PageOption('A'));
  }
}

TEST(PageSetupSettingsTest, ProblemsAreFoundAndApplyChangesNothing) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(PageSetupSettings&);
  };
  // Margins are in inches and legal paper is 8.5 wide, so half the width is 4.25. A margin of
  // exactly 4.25 is already refused, while 4.2 passes further down. Sample() is landscape, where
  // the 8.5 side runs from top to bottom, so 4.3 at the top fails too.
  const Case cases[] = {
      {"negative margin", [](PageSetupSettings& s) { s.margin_left = -0.1; }},
      {"margin over 20", [](PageSetupSettings& s) { s.margin_top = 20.5; }},
      {"half the paper's width", [](PageSetupSettings& s) { s.margin_right = 4.25; }},
      {"half the width, also on legal paper turned", [](PageSetupSettings& s) { s.margin_top = 4.3; }},
      {"too many pages", [](PageSetupSettings& s) { s.fit_pages_wide = 1000; }},
      {"negative pages", [](PageSetupSettings& s) { s.fit_pages_tall = -1; }},
      {"bad print area", [](PageSetupSettings& s) { s.print_range = "A1:"; }},
      {"bad repeated rows", [](PageSetupSettings& s) { s.repeat_titles = "rows 1-4"; }},
      {"repeated columns", [](PageSetupSettings& s) { s.repeat_titles = "C:D"; }},
  };
  // The unchanged sample must pass first, otherwise the refusals below could come from a field the
  // case did not touch.
  EXPECT_EQ(PageSetupProblem(Sample()), "");
  for (const Case& c : cases) {
    // Each case starts from a fresh sample, so exactly one field is wrong at a time.
    PageSetupSettings s = Sample();
    c.change(s);
    EXPECT_NE(PageSetupProblem(s), "") << c.what;
    WorkbookGrid g;
    // A copy, not a reference: a reference would follow the grid's own data and compare equal to
    // itself after a partial write.
    const GridPrintSettings before = g.CurrentSheetData().Print();
    // The throw alone is not enough. The comparison after it fails if even one setting was written
    // before the problem was found.
    EXPECT_THROW(ApplyPageSetupSettings(g, s), BasicError) << c.what;
    EXPECT_EQ(g.CurrentSheetData().Print(), before) << c.what;
  }
  // Just under half the width fits every margin; pages are not checked unless fitting.
  PageSetupSettings wide = Sample();
  // Left and right together take 8.4 of the 8.5 inches, so each margin is checked against half the
  // width on its own.
  wide.margin_left = wide.margin_right = wide.margin_top = wide.margin_bottom = 4.2;
  EXPECT_EQ(PageSetupProblem(wide), "");
  PageSetupSettings unfitted = Sample();
  unfitted.fit_to_pages = false;
  // More than the 1000 pages refused above, but ignored here because fitting is off.
  unfitted.fit_pages_wide = 5000;
  EXPECT_EQ(PageSetupProblem(unfitted), "");
}

// ---- The page-setup dialog ----

TEST(PageSetupDialogTest, FieldsShowAndGiveBackTheSettingsExactly) {
  WorkbookGrid g;
  ApplyPageSetupSettings(g, Sample());
  PageSetupDialog dialog(g);
  // The bottom margin must come back as 0.7874015748 although its field holds only 0.79. The
  // dialog therefore cannot simply read the spin box for a field that nobody edited.
  EXPECT_EQ(dialog.Settings(), Sample());
  EXPECT_TRUE(Field<QRadioButton>(dialog, "Landscape")->isChecked());
  // The paper size is kept as the item's data, not its index, so the order of the list may change
  // freely.
  EXPECT_EQ(Field<QComboBox>(dialog, "Paper")->currentData().toInt(), kPaperLegal);
  EXPECT_EQ(Field<QDoubleSpinBox>(dialog, "MarginBottom")->value(), 0.79);
  EXPECT_EQ(Field<QLineEdit>(dialog, "Header")->text(), QString::fromUtf8("&A \xC3\xA9t\xC3\xA9"));
  EXPECT_EQ(Field<QSpinBox>(dialog, "FitPagesTall")->value(), 3);

  // A paper size the dialog does not offer is kept.
  PageSetupSettings a4 = Sample();
  a4.paper_size = 9;
  dialog.SetSettings(a4);
  EXPECT_EQ(dialog.Settings(), a4);
  // A changed field gives its own value.
  Field<QDoubleSpinBox>(dialog, "MarginBottom")->setValue(1.5);
  EXPECT_EQ(dialog.Settings().margin_bottom, 1.5);
}

TEST(PageSetupDialogTest, OkAppliesTheEditedFields) {
  WorkbookGrid g;
  // Shows that the callback ran at all; if it did not, the expectations inside it would be skipped
  // without a failure.
  bool driven = false;
  // The driver must exist before RunPageSetupDialog is called, because that call returns only when
  // the dialog is finished. The callback fills the fields and presses OK from within it.
  DriveDialogs drive([&](QDialog& d) {
    driven = true;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Page Setup"));
    Field<QRadioButton>(d, "Landscape")->setChecked(true);
    QComboBox* paper = Field<QComboBox>(d, "Paper");
    // findData turns the paper size into a list index. It gives -1 for a size not in the list,
    // which would clear the selection.
    paper->setCurrentIndex(paper->findData(kPaperLegal));
    Field<QDoubleSpinBox>(d, "MarginLeft")->setValue(0.25);
    Field<QDoubleSpinBox>(d, "MarginRight")->setValue(0.5);
    Field<QDoubleSpinBox>(d, "MarginTop")->setValue(0.6);
    Field<QDoubleSpinBox>(d, "MarginBottom")->setValue(0.4);
    Field<QLineEdit>(d, "Header")->setText(QStringLiteral("&A"));
    Field<QLineEdit>(d, "Footer")->setText(QStringLiteral("Page &P"));
    // The blanks around the range are trimmed before it is stored; the dollar signs in the
    // repeated rows below are kept as typed.
    Field<QLineEdit>(d, "PrintRange")->setText(QStringLiteral(" A1:F30 "));
    Field<QLineEdit>(d, "RepeatTitles")->setText(QStringLiteral("$1:$3"));
    Field<QCheckBox>(d, "FitToPages")->setChecked(true);
    Field<QSpinBox>(d, "FitPagesWide")->setValue(2);
    // Zero is a valid count and means automatic, so it must be stored as 0 and not raised to 1.
    Field<QSpinBox>(d, "FitPagesTall")->setValue(0);
    d.accept();
  });
  EXPECT_TRUE(RunPageSetupDialog(g, nullptr));
  EXPECT_TRUE(driven);
  const GridPrintSettings& p = g.CurrentSheetData().Print();
  EXPECT_TRUE(p.landscape);
  EXPECT_EQ(p.paper_size, kPaperLegal);
  EXPECT_EQ(p.margin_left, 0.25);
  EXPECT_EQ(p.margin_right, 0.5);
  EXPECT_EQ(p.margin_top, 0.6);
  EXPECT_EQ(p.margin_bottom, 0.4);
  EXPECT_EQ(p.header_text, "&A");
  EXPECT_EQ(p.footer_text, "Page &P");
  EXPECT_EQ(p.print_range, "A1:F30");
  EXPECT_EQ(p.repeat_titles, "$1:$3");
  EXPECT_TRUE(p.fit_to_pages);
  EXPECT_EQ(p.fit_pages_wide, 2);
  EXPECT_EQ(p.fit_pages_tall, 0);
  // The scale is not set anywhere in this test; turning fitting on leaves it at its default.
  EXPECT_EQ(p.fit_scale, 100);
}

TEST(PageSetupDialogTest, CancelChangesNothing) {
  WorkbookGrid g;
  ApplyPageSetupSettings(g, Sample());
  const GridPrintSettings before = g.CurrentSheetData().Print();
  {
    // The inner blocks end the first driver before the second one is created, so each run of the
    // dialog has its own callback.
    DriveDialogs drive([](QDialog& d) {
      Field<QRadioButton>(d, "Portrait")->setChecked(true);
      Field<QLineEdit>(d, "Header")->setText(QStringLiteral("changed"));
      d.reject();
    });
    EXPECT_FALSE(RunPageSetupDialog(g, nullptr));
  }
  {
    // The callback returns without accept() or reject(). The run must still count as cancelled and
    // drop the edited margin.
    DriveDialogs drive([](QDialog& d) { Field<QDoubleSpinBox>(d, "MarginLeft")->setValue(2); });  // closed unanswered
    EXPECT_FALSE(RunPageSetupDialog(g, nullptr));
  }
  EXPECT_EQ(g.CurrentSheetData().Print(), before);
}

TEST(PageSetupDialogTest, OkWithABadFieldTellsAndStaysOpen) {
  WorkbookGrid g;
  const GridPrintSettings before = g.CurrentSheetData().Print();
  ScriptedDialogs dialogs;
  // The message is announced before the dialog runs, since the first accept() in the callback
  // raises it.
  dialogs.ExpectMsgBox("Page Setup", "The print area is not a valid cell reference, such as A1:H40.", vbOK,
                       vbOKOnly + vbExclamation);
  DriveDialogs drive([&](QDialog& d) {
    Field<QLineEdit>(d, "PrintRange")->setText(QStringLiteral("A1:"));
    Field<QLineEdit>(d, "Footer")->setText(QStringLiteral("x"));
    // accept() checks the fields first. On a problem it shows the message and returns without
    // closing, so the result is not Accepted and the same dialog can be corrected.
    d.accept();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(g.CurrentSheetData().Print(), before);  // nothing applied yet
    // Only the range is corrected. The footer typed before the refusal must survive it, which the
    // last expectation checks.
    Field<QLineEdit>(d, "PrintRange")->setText(QStringLiteral("B2:C3"));
    d.accept();
  });
  EXPECT_TRUE(RunPageSetupDialog(g, nullptr));
  EXPECT_EQ(g.PrintRangeText(), "B2:C3");
  EXPECT_EQ(g.PageFooterText(), "x");
}

// ---- Insert ----

using Place = std::pair<Long, Long>;

// Fill writes this text and WhereIs searches for it, so both depend on the same format.
String Name(Long r, Long c) { return std::to_string(r) + "," + std::to_string(c); }

// A sheet of 20 x 20 whose cells 1..6 x 1..6 hold their own address ("r,c").
void Fill(WorkbookGrid& g) {
  // The sheet is larger than the filled block, so inserting a couple of rows or columns pushes no
  // value over the edge.
  g.SetMaxRow(20);
  g.SetMaxCol(20);
  for (Long r = 1; r <= 6; ++r)
    for (Long c = 1; c <= 6; ++c) g.SetTextRC(r, c, Name(r, c));
  // Clears the flag so that a test can later tell whether an insert set it.
  g.SetModified(false);
}

// Every value of the sheet by its place.
std::map<Place, String> Cells(const WorkbookGrid& g) {
  // An ordered map can be compared as a whole, which lets tests check in one step that no value
  // moved, changed or vanished. Cells without a value are left out.
  std::map<Place, String> out;
  g.CurrentSheetData().ForEachCell([&](Long r, Long c, const GridCell& cell) {
    if (cell.HasValue()) out[{r, c}] = cell.text;
  });
  return out;
}

// Where the cell first at (r, c) is now ({0, 0} when gone).
Place WhereIs(const WorkbookGrid& g, Long r, Long c) {
  // The search goes by text, so it works only while each address text appears once on the sheet.
  // Filled cells start at 1, which keeps {0, 0} free to mean gone.
  for (const auto& [place, text] : Cells(g))
    if (text == Name(r, c)) return place;
  return {0, 0};
}

// Gives each test its own freshly filled grid. The members hide the free functions of the same
// name, hence the tw:: in their bodies.
class InsertTest : public ::testing::Test {
 protected:
  void SetUp() override { Fill(g); }
  std::map<Place, String> Cells() const { return tw::Cells(g); }
  Place WhereIs(Long r, Long c) const { return tw::WhereIs(g, r, c); }
  WorkbookGrid g;
};

TEST(InsertCellsTest, EachChoiceMovesTheRightCells) {
  struct Case {
    InsertShift shift;
    // Final places, including those of cells a choice leaves alone. With the selection B2:C3,
    // shifting right takes B2 from {2, 2} to {2, 4}, but B4 lies below the selected rows and stays
    // at {4, 2}.
    Place moved[4];  // where B2, C3, D2, B4 went
    Place stays[2];  // cells that must not move
  };
  using P = Place;
  const Case cases[] = {
      // Shift right: rows 2-3 from column 2 move two columns right.
      {InsertShift::kCellsRight, {P{2, 4}, P{3, 5}, P{2, 6}, P{4, 2}}, {P{1, 2}, P{4, 3}}},
      // Shift down: columns 2-3 from row 2 move two rows down.
      {InsertShift::kCellsDown, {P{4, 2}, P{5, 3}, P{2, 4}, P{6, 2}}, {P{2, 1}, P{1, 3}}},
      // Entire rows 2-3: every cell from row 2 moves down.
      {InsertShift::kEntireRow, {P{4, 2}, P{5, 3}, P{4, 4}, P{6, 2}}, {P{1, 1}, P{1, 6}}},
      // Entire columns B-C: every cell from column 2 moves right.
      {InsertShift::kEntireColumn, {P{2, 4}, P{3, 5}, P{2, 6}, P{4, 4}}, {P{1, 1}, P{6, 1}}},
  };
  for (const Case& c : cases) {
    // All cases share the same expectation lines, so the trace names the choice that failed.
    SCOPED_TRACE(static_cast<int>(c.shift));
    WorkbookGrid h;
    Fill(h);
    // The order is first row, first column, last row, last column. Two rows and two columns are
    // selected, hence the moves by two.
    h.SetSelection(2, 2, 3, 3);
    EXPECT_EQ(InsertCellsAtSelection(h, c.shift), InsertOutcome::kInserted);
    EXPECT_EQ(WhereIs(h, 2, 2), c.moved[0]);
    EXPECT_EQ(WhereIs(h, 3, 3), c.moved[1]);
    EXPECT_EQ(WhereIs(h, 2, 4), c.moved[2]);
    EXPECT_EQ(WhereIs(h, 4, 2), c.moved[3]);
    for (const Place& p : c.stays) EXPECT_EQ(WhereIs(h, p.first, p.second), p);
    EXPECT_EQ(h.TextRC(2, 2), "");  // the opened cells are empty
    EXPECT_EQ(h.TextRC(3, 3), "");
    EXPECT_EQ(Cells(h).size(), 36u);  // nothing lost
    EXPECT_TRUE(h.Modified());
  }
}

TEST_F(InsertTest, WholeRowsAndColumnsAreProposedAndInsertedWhole) {
  g.SetSelection(3, 2, 3, 4);
  EXPECT_EQ(DefaultInsertShift(g), InsertShift::kCellsDown);
  // A column of -1 selects whole rows, here 3 and 4; a row of -1 further down selects whole
  // columns.
  g.SetSelection(3, -1, 4, -1);
  EXPECT_EQ(DefaultInsertShift(g), InsertShift::kEntireRow);
  // Shifting whole rows down inserts whole rows.
  EXPECT_EQ(InsertCellsAtSelection(g, InsertShift::kCellsDown), InsertOutcome::kInserted);
  // Column 6 moves along with the rest, from row 3 to 3 + 2 = 5.
  EXPECT_EQ(WhereIs(3, 6), (Place{5, 6}));
  EXPECT_EQ(WhereIs(2, 6), (Place{2, 6}));
  g.SetSelection(-1, 5, -1, 5);
  EXPECT_EQ(DefaultInsertShift(g), InsertShift::kEntireColumn);
  g.SetColWidth(5, 4000);
  EXPECT_EQ(InsertCellsAtSelection(g, InsertShift::kCellsRight), InsertOutcome::kInserted);
  EXPECT_EQ(WhereIs(1, 5), (Place{1, 6}));
  EXPECT_EQ(g.ColWidth(6), 4000);  // the column's width went with it
}

TEST_F(InsertTest, ALockedSheetRefusesAndNothingMoves) {
  const auto before = Cells();
  g.SetSheetLocked(true);
  g.SetSelection(2, 2, 2, 2);
  for (InsertShift s : {InsertShift::kCellsRight, InsertShift::kCellsDown, InsertShift::kEntireRow,
                        InsertShift::kEntireColumn})
    EXPECT_EQ(InsertCellsAtSelection(g, s), InsertOutcome::kSheetLocked);
  EXPECT_EQ(Cells(), before);
  // The flag was cleared by Fill, so this also expects that locking the sheet does not mark it as
  // modified.
  EXPECT_FALSE(g.Modified());

  // The dialog is not even shown: the refusal is told at once.
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("Insert", "Cells cannot be inserted while the sheet is locked.", vbOK,
                       vbOKOnly + vbExclamation);
  bool shown = false;
  DriveDialogs drive([&](QDialog&) { shown = true; });
  EXPECT_FALSE(RunInsertCellsDialog(g, nullptr));
  EXPECT_FALSE(shown);
  EXPECT_EQ(Cells(), before);
}

TEST_F(InsertTest, ValuesAreNeverPushedOffTheSheet) {
  // The 6 x 6 block now has exactly one free row and one free column, and the "edge" value below
  // uses up the free column in row 2.
  g.SetMaxCol(7);
  g.SetMaxRow(7);
  g.SetTextRC(2, 7, "edge");
  const auto before = Cells();
  // Two columns are opened in row 2, which would send "2,6" to column 8 and "edge" to column 9 on
  // a sheet of 7.
  g.SetSelection(2, 2, 2, 3);
  EXPECT_EQ(InsertCellsAtSelection(g, InsertShift::kCellsRight), InsertOutcome::kCellsWouldBeLost);
  EXPECT_EQ(InsertCellsAtSelection(g, InsertShift::kEntireColumn), InsertOutcome::kCellsWouldBeLost);
  // Two rows would send row 6 to row 8, past the last row 7. A single row would still fit.
  g.SetSelection(1, 1, 2, 1);
  EXPECT_EQ(InsertCellsAtSelection(g, InsertShift::kEntireRow), InsertOutcome::kCellsWouldBeLost);
  EXPECT_EQ(Cells(), before);
  EXPECT_FALSE(g.Modified());
  // Row 3 has room to the right (its last value is in column 6); column 1 has room below.
  g.SetSelection(3, 2, 3, 2);
  EXPECT_EQ(InsertCellsAtSelection(g, InsertShift::kCellsRight), InsertOutcome::kInserted);
  // The value moves into the very last column, which is still allowed.
  EXPECT_EQ(g.TextRC(3, 7), "3,6");
  g.SetSelection(1, 1, 1, 1);
  EXPECT_EQ(InsertCellsAtSelection(g, InsertShift::kCellsDown), InsertOutcome::kInserted);
  EXPECT_EQ(g.TextRC(7, 1), "6,1");
  // A value already beyond the shown sheet does not block an insert; the grid's last column does.
  WorkbookGrid h;
  h.SetMaxCol(5);
  h.SetTextRC(1, 9, "hidden");  // widens the sheet
  // Shrinks the sheet again without dropping the value in column 9; it is found in column 10 after
  // the insert.
  h.SetMaxCol(5);
  h.SetSelection(1, 2, 1, 2);
  EXPECT_EQ(InsertCellsAtSelection(h, InsertShift::kCellsRight), InsertOutcome::kInserted);
  EXPECT_EQ(h.TextRC(1, 10), "hidden");
  // Nothing can move beyond kMaxGridCols, so a value there blocks the shift even though the sheet
  // shows only 5 columns.
  h.SetTextRC(1, kMaxGridCols, "last");
  h.SetMaxCol(5);
  EXPECT_EQ(InsertCellsAtSelection(h, InsertShift::kCellsRight), InsertOutcome::kCellsWouldBeLost);
}

TEST_F(InsertTest, TheDialogInsertsOnOkOnly) {
  g.SetSelection(2, 2, 2, 2);
  const auto before = Cells();
  {
    DriveDialogs drive([](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Insert"));
      EXPECT_TRUE(Field<QRadioButton>(d, "ShiftCellsDown")->isChecked());
      // Picking a choice must not insert anything by itself; only OK does.
      Field<QRadioButton>(d, "EntireColumn")->setChecked(true);
      d.reject();
    });
    EXPECT_FALSE(RunInsertCellsDialog(g, nullptr));
  }
  EXPECT_EQ(Cells(), before);
  EXPECT_FALSE(g.Modified());
  {
    DriveDialogs drive([](QDialog& d) {
      Field<QRadioButton>(d, "EntireColumn")->setChecked(true);
      d.accept();
    });
    EXPECT_TRUE(RunInsertCellsDialog(g, nullptr));
  }
  // Row 5 is outside the selection. That it moved shows the whole column was inserted and not just
  // one cell shifted.
  EXPECT_EQ(WhereIs(5, 2), (Place{5, 3}));
  EXPECT_EQ(g.TextRC(5, 2), "");
}

TEST_F(InsertTest, TheDialogTellsARefusalAndStaysOpen) {
  // No free column is left, but the sheet keeps its 20 rows. Shifting right must fail while
  // shifting down still works.
  g.SetMaxCol(6);
  g.SetSelection(2, 2, 2, 2);
  ScriptedDialogs dialogs;
  // Any wording is accepted here; the test asks only for a warning under this title.
  dialogs.ExpectMsgBox("Insert", TextMatch::Any(), vbOK, vbOKOnly + vbExclamation);
  DriveDialogs drive([](QDialog& d) {
    // SetChoice belongs to the concrete dialog. The cast to a reference throws if some other
    // dialog was opened.
    auto& insert = dynamic_cast<InsertCellsDialog&>(d);
    insert.SetChoice(InsertShift::kCellsRight);  // row 2 is full up to the sheet's edge
    insert.accept();
    EXPECT_NE(d.result(), QDialog::Accepted);
    insert.SetChoice(InsertShift::kCellsDown);
    insert.accept();
  });
  EXPECT_TRUE(RunInsertCellsDialog(g, nullptr));
  // The value of B2 is now one row lower, so the second choice was carried out and the refused one
  // left no trace.
  EXPECT_EQ(g.TextRC(3, 2), "2,2");
}

}  // namespace
}  // namespace tw
