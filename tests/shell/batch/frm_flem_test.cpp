// The batch screen: how it opens, the job buttons and default names, loading the batch
// workbook through the file dialog, the questions, the progress meter and its stop button,
// the summary, and the end on the start screen.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

#include "batch_test_support.h"
#include "core/engine/period_close.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/grid/view/grid_view.h"
#include "platform/gridio/workbook_io.h"
#include "platform/ui/qt_text.h"
#include "shell/batch/frmFlem.h"
#include "shell/screens/dir_list_box.h"
#include "shell/screens/frmCopyR.h"

namespace tw {
namespace {

using batch_test::BatchTest;
using batch_test::Row;

constexpr int kYesNoDefaultNo = vbYesNo + vbDefaultButton2;

String ComboText(const frmFlem* f) { return FromQString(f->Combo1->currentText()); }

class FlemTest : public BatchTest {
 protected:
  // The screen as the company selection opens it, at the folder `folder`.
  frmFlem* Open(const String& folder) {
    frmFlem* f = ShowMultiFolderBatch();
    EXPECT_NE(f, nullptr);
    if (f) f->Dir1->SetPath(folder);
    return f;
  }

  // The screen at the data folder with `workbook` loaded as a user loads it.
  frmFlem* Loaded(const String& workbook) {
    frmFlem* f = Open(InData(""));
    if (f == nullptr) return nullptr;
    f->Command4_Click();
    ScriptedDialogs dialogs;
    dialogs.ExpectOpenFile("LOAD EXCEL FILE CONTAINING ALL LIFO INPUT DATA", workbook);
    f->Command1_Click();
    dialogs.Verify();
    return f;
  }

  // The pixels the grid needs to paint `shown` in the font of the cell, inside its margins.
  static int NeededPixels(frmFlem* f, Long row, Long col, const String& shown) {
    const GridStyle& style = f->F1Book1.CellStyle(row, col);
    QFont font(ToQString(style.font_name));
    font.setPointSizeF(style.font_size);
    font.setBold(style.bold);
    return QFontMetrics(font).horizontalAdvance(ToQString(shown));
  }
};

TEST_F(FlemTest, OpensOnTheChoiceOfJobAndOffersTheBaseOfTheFileNames) {
  const String co = MakeCompany("CO1", {"12/31/2009"});
  SetFound({co});
  frmFlem* f = ShowMultiFolderBatch();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Caption(), "Read Multiple Folder Excel LIFO Data Input File");
  EXPECT_EQ(ComboText(f), "");  // each company's file adds its own next period
  EXPECT_EQ(FromQString(f->Text2->text()), Data());
  for (QWidget* w : std::initializer_list<QWidget*>{f->Label1, f->Label2, f->Combo1, f->Text2, f->Dir1, f->F1Book1View,
                                                     f->Command1, f->Command6, f->Command7, f->Text1})
    EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
  for (QWidget* w : std::initializer_list<QWidget*>{f->Command3, f->Command4, f->Command5, f->Command8, f->Command2})
    EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
  EXPECT_FALSE(f->Command8->isEnabled());  // the consolidation selection has no screen to open
  // The screen fits a screen of 1024x768 (its caption, the menu bar and the frame's edges
  // besides), as it opens and once a job shows the grid.
  auto fits = [](const frmFlem* screen) {
    const QSize least = screen->minimumSizeHint();
    EXPECT_LE(least.width(), 1000) << least.width();
    EXPECT_LE(least.height(), 680) << least.height();
  };
  fits(f);

  f->Command3_Click();
  fits(f);
  EXPECT_EQ(ComboText(f), "proj");
  EXPECT_EQ(g.BatchMode, kBatchProjections);
  for (QWidget* w : std::initializer_list<QWidget*>{f->Label1, f->Combo1, f->Dir1, f->F1Book1View, f->Command1})
    EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
  EXPECT_TRUE(f->Command3->isHidden());
  f->Command2_Click();
  EXPECT_EQ(g.BatchMode, kBatchIdle);
  EXPECT_FALSE(Forms::IsLoaded<frmFlem>());

  frmFlem* again = ShowMultiFolderBatch();
  ASSERT_NE(again, nullptr);
  again->Command4_Click();
  EXPECT_EQ(ComboText(again), "act");
  EXPECT_EQ(g.BatchMode, kBatchCalculateAndClose);
}

TEST_F(FlemTest, CalculateAndCloseFromAChosenWorkbookEndsOnTheStartScreen) {
  const String co1 = MakeCompany("A/CO1");
  const String co2 = MakeCompany("A/CO2");
  const String outside = MakeCompany("B/CO1");
  SetFound({co1, outside, co2});
  const auto outsideBefore = Snapshot(outside);
  WorkbookGrid book;
  FillGrid(book, {{"CO1", 1, 11000, 1.05}, {"CO2", 1, 11000, 1.05}, {"CO2", 2, 22000, 1.05}});
  book.SetTextRC(7, 1, "Total");  // passed over, and said so
  book.SetNumberRC(7, 3, 44000);
  const String workbook = InData("batch.xlsx");
  WriteWorkbook(book, workbook);

  frmFlem* f = Open(InData("A"));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(FromQString(f->Text2->text()), InData("A"));
  f->Command4_Click();
  f->Combo1->setEditText(QStringLiteral("act.xls"));

  ScriptedDialogs dialogs;
  dialogs.ExpectOpenFile("LOAD EXCEL FILE CONTAINING ALL LIFO INPUT DATA", workbook);
  f->Command1_Click();
  EXPECT_FALSE(f->Command7->isHidden());
  EXPECT_TRUE(f->Command1->isHidden());
  EXPECT_EQ(f->F1Book1.TextRC(5, 1), "CO2");
  dialogs.Verify();

  // The meter while the first company closes.
  String meterText;
  bool meterShown = false;
  SetPeriodCloseStepHook([&](Integer, const String&) {
    if (!meterText.empty()) return;
    if (frmFlem* screen = Forms::Find<frmFlem>()) {
      meterText = FromQString(screen->MeterLabel->text());
      meterShown = !screen->Meter->isHidden();
    }
  });
  dialogs.ExpectMsgBox("CALCULATE AND CLOSE YEAR-ENDS",
                       "If Yes is selected, calculation will be run for all companies contained in the " +
                           InData("A") +
                           " directory using data from the Excel file and these companies' year-ends will be "
                           "closed.\r\n\r\nDo you want to proceed?",
                       vbYes, kYesNoDefaultNo);
  dialogs.ExpectMsgBox("BATCH RUN SUMMARY", TextMatch::Contains("2 closed; 1 row passed over."), vbOK,
                       vbOKOnly + vbInformation);
  f->Command7_Click();
  dialogs.Verify();

  EXPECT_TRUE(meterShown);
  EXPECT_EQ(meterText, "Processing " + co1 + " (1 of 2)");
  EXPECT_EQ(PeriodsClosedOf(co1), 2);
  EXPECT_EQ(PeriodsClosedOf(co2), 2);
  EXPECT_TRUE(FileExists(co1 + "/act12_10.prn"));
  EXPECT_TRUE(Snapshot(outside) == outsideBefore);
  // The run ends on the start screen, which searches the company folders again at once.
  EXPECT_FALSE(Forms::IsLoaded<frmFlem>());
  frmCopyR* start = Forms::Find<frmCopyR>();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->Timer1.Interval(), 10);
}

// A FIFO of the batch workbook in a General cell of a narrow column shows whole once loaded,
// never as "####": its column is widened to it (and no column is narrowed).
TEST_F(FlemTest, EveryNumberOfTheLoadedWorkbookShowsWhole) {
  const String co1 = MakeCompany("CO1");
  SetFound({co1});
  WorkbookGrid book;
  FillGrid(book, {{"CO1", 1, 1745200, 1.022}});
  book.SetColWidth(3, 1100);  // about four digits wide
  book.SetColWidth(1, 6000);
  const String workbook = InData("batch.xlsx");
  WriteWorkbook(book, workbook);

  frmFlem* f = Loaded(workbook);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->F1Book1.NumberRC(4, 3), 1745200);
  const String shown = f->F1Book1.DisplayText(f->F1Book1.Sheet(), 4, 3);
  EXPECT_EQ(shown, "1745200");
  EXPECT_GT(f->F1Book1View->ColWidthPixels(3), NeededPixels(f, 4, 3, shown) + 4);
  EXPECT_GE(f->F1Book1.ColWidth(1), 6000);
}

// The figures of a loaded batch workbook show whole wherever they stand, never as "####": the
// column of each is as wide as the figure's text in its own font, as the grid paints it. The
// table: figures with thousands separators in columns of the workbook's width, on the second
// sheet, in a larger bold font, and in the font a spreadsheet program gives a new workbook
// (Calibri 11, shown in the font standing in for it where it is not installed).
TEST_F(FlemTest, EveryFigureOfTheLoadedWorkbookShowsWholeInItsFont) {
  struct Case {
    const char* what;
    Long sheet;        // the sheet holding the figures
    const char* format;
    const char* font;
    double points;
    bool bold;
    Long width;        // the figures' column width, 0 for the workbook's standard width
  };
  const Case cases[] = {
      {"separators, standard width", 1, "#,##0", "Arial", 10, false, 0},
      {"second sheet", 2, "General", "Arial", 10, false, 1100},
      {"larger bold font", 1, "#,##0", "Arial", 12, true, 2600},
      {"a new workbook's font", 1, "General", "Calibri", 11, false, 1100},
  };
  const String co1 = MakeCompany("CO1");
  SetFound({co1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkbookGrid book;
    book.SetNumSheets(2);
    book.SetSheet(c.sheet);
    FillGrid(book, {{"CO1", 1, 1955555, 1.022}, {"CO1", 2, 1222600, 1.02}});
    book.SetSelection(4, 3, 5, 3);
    book.SetNumberFormat(c.format);
    book.SetSelectionFontName(c.font);
    book.SetSelectionFontSize(c.points);
    book.SetSelectionFontBold(c.bold);
    if (c.width > 0) book.SetColWidth(3, c.width);
    const String workbook = InData("figures.xlsx");
    WriteWorkbook(book, workbook);

    frmFlem* f = Loaded(workbook);
    ASSERT_NE(f, nullptr);
    f->F1Book1.SetSheet(c.sheet);
    f->F1Book1View->Sync();
    for (Long row : {4L, 5L}) {
      const String shown = f->F1Book1.DisplayText(c.sheet, row, 3);
      EXPECT_EQ(shown.find('#'), String::npos) << shown;
      // The grid paints a number inside its cell's margins (2 pixels each side, and the border).
      EXPECT_GE(f->F1Book1View->ColWidthPixels(3), NeededPixels(f, row, 3, shown) + 5) << shown;
    }
    Forms::Unload(f);
  }
}

TEST_F(FlemTest, TheStopButtonEndsTheRunAfterTheCompanyUnderWay) {
  const String co1 = MakeCompany("CO1");
  const String co2 = MakeCompany("CO2");
  SetFound({co1, co2});
  frmFlem* f = Open(Data());
  ASSERT_NE(f, nullptr);
  f->Command4_Click();
  FillGrid(f->F1Book1, {{"CO1", 1, 11000, 1.05}, {"CO2", 1, 11000, 1.05}});
  SetPeriodCloseStepHook([](Integer, const String&) {
    if (frmFlem* screen = Forms::Find<frmFlem>(); screen && screen->cmdStop->isEnabled()) screen->cmdStop->click();
  });
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("CALCULATE AND CLOSE YEAR-ENDS", TextMatch::Any(), vbYes);
  dialogs.ExpectMsgBox("BATCH RUN SUMMARY", TextMatch::Contains("1 closed, 1 not processed; 1 row of the batch workbook not used."), vbOK,
                       vbOKOnly + vbExclamation);
  f->RunBatchCalculations();
  dialogs.Verify();
  EXPECT_EQ(PeriodsClosedOf(co1), 2);
  EXPECT_EQ(PeriodsClosedOf(co2), 1);
}

TEST_F(FlemTest, ProjectionsCloseOnlyTheBatchScreen) {
  const String co1 = MakeCompany("CO1");
  SetFound({co1});
  frmFlem* f = Open(Data());
  ASSERT_NE(f, nullptr);
  f->Command3_Click();
  FillGrid(f->F1Book1, {{"CO1", 1, 11000, 1.05}});
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("RUN PROJECTIONS",
                       "If Yes is selected, projections will be run for all companies contained in the " + Data() +
                           " directory using data from the Excel file.\r\n\r\nDo you want to proceed?",
                       vbYes, kYesNoDefaultNo);
  dialogs.ExpectMsgBox("BATCH RUN SUMMARY", TextMatch::Contains("1 projected."), vbOK);
  f->RunBatchCalculations();
  EXPECT_TRUE(FileExists(co1 + "/proj12_31_2010.prn"));
  EXPECT_EQ(PeriodsClosedOf(co1), 1);
  EXPECT_EQ(g.BatchMode, kBatchIdle);
  EXPECT_FALSE(Forms::IsLoaded<frmFlem>());
  EXPECT_FALSE(Forms::IsLoaded<frmCopyR>());
}

TEST_F(FlemTest, BadRowsOrANoChangeNothing) {
  const String co1 = MakeCompany("CO1");
  SetFound({co1});
  const auto before = Snapshot(co1);
  frmFlem* f = Open(Data());
  ASSERT_NE(f, nullptr);
  f->Command4_Click();
  FillGrid(f->F1Book1, {{"CO1", 1, 11000, 1.05}});
  // A folder outside the data folder holds no company of the company list: the run says
  // where the batch's companies are.
  f->Dir1->SetPath(Prog());
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("MULTI-COMPANY BATCH",
                         TextMatch::Contains("No company folder of the company list lies in " + Prog() +
                                             ", so there is nothing to run.\r\n\r\nThe batch works on the companies "
                                             "of the company list, those found below the data folder " + Data()),
                         vbOK);
    f->RunBatchCalculations();
  }
  f->Dir1->SetPath(Data());
  f->F1Book1.SetTextRC(5, 1, "CO1");
  f->F1Book1.SetNumberRC(5, 2, 2);
  f->F1Book1.SetTextRC(5, 3, "eleven thousand");
  f->F1Book1.SetNumberRC(5, 4, 1.05);
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("MULTI-COMPANY BATCH", TextMatch::Contains("Row 5 (CO1, pool 2)"), vbOK);
    f->RunBatchCalculations();
  }
  EXPECT_EQ(g.ErrorFlag, 1);
  f->F1Book1.SetNumberRC(5, 3, 11000);
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("CALCULATE AND CLOSE YEAR-ENDS", TextMatch::Any(), vbNo);
    f->RunBatchCalculations();
  }
  EXPECT_EQ(g.ErrorFlag, 1);
  EXPECT_TRUE(Snapshot(co1) == before);
  EXPECT_TRUE(Forms::IsLoaded<frmFlem>());
}

TEST_F(FlemTest, UncloseAsksAboutDifferentYearsAndUnclosesOnlyThatYear) {
  const String a = MakeCompany("CO_A", {"12/31/08", "12/31/09"});
  const String b = MakeCompany("CO_B", {"12/31/2008", "12/31/2009"});
  const String c = MakeCompany("CO_C", {"12/31/2009", "12/31/10"});
  SetFound({a, b, c});
  const auto all = std::vector<String>{a, b, c};
  std::vector<std::map<String, std::string>> before;
  for (const String& co : all) before.push_back(Snapshot(co));

  frmFlem* f = Open(Data());
  ASSERT_NE(f, nullptr);
  f->Command5_Click();
  EXPECT_EQ(f->Caption(), "Unclose Companies' Last Year-ends");
  EXPECT_FALSE(f->Command6->isHidden());
  EXPECT_TRUE(f->Combo1->isHidden());
  EXPECT_EQ(g.BatchMode, kBatchUnclose);

  const String question = "If Yes is selected, the last year-ends will be unclosed for all companies contained in the " +
                          Data() + " directory.\r\n\r\nDo you want to unclose the year-ends?";
  const String mismatch = "The last year closed for the companies in the " + Data() +
                          " folder are not all the same.\r\n\r\nClick on Yes to unclose all companies with 2009 "
                          "year-end.\r\n\r\nClick on No to exit screen.";
  {
    // No to the years question: nothing changes and the screen stays.
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("UNCLOSE COMPANIES' LAST YEAR-ENDS", question, vbYes, kYesNoDefaultNo);
    dialogs.ExpectMsgBox("COMPANIES' LAST YEAR-ENDS NOT ALL THE SAME", mismatch, vbNo, kYesNoDefaultNo);
    f->Command6_Click();
  }
  for (size_t i = 0; i < all.size(); ++i) EXPECT_TRUE(Snapshot(all[i]) == before[i]) << all[i];
  ASSERT_TRUE(Forms::IsLoaded<frmFlem>());
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("UNCLOSE COMPANIES' LAST YEAR-ENDS", question, vbYes);
    dialogs.ExpectMsgBox("COMPANIES' LAST YEAR-ENDS NOT ALL THE SAME", mismatch, vbYes);
    dialogs.ExpectMsgBox("BATCH RUN SUMMARY", TextMatch::Contains("2 unclosed, 1 skipped."), vbOK,
                         vbOKOnly + vbInformation);  // the skipped one ends in another year
    f->Command6_Click();
  }
  EXPECT_EQ(PeriodsClosedOf(a), 1);
  EXPECT_EQ(PeriodsClosedOf(b), 1);
  EXPECT_TRUE(Snapshot(c) == before[2]);
  EXPECT_FALSE(Forms::IsLoaded<frmFlem>());
  EXPECT_TRUE(Forms::IsLoaded<frmCopyR>());
}

}  // namespace
}  // namespace tw
