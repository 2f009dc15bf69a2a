#include "platform/print/printing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <set>
#include <QPrinter>
#include <QPushButton>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/basic/dates.h"
#include "platform/basic/error.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/fs/path.h"
#include "platform/print/print_dialog_file.h"
#include "platform/print/print_layout.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/command_output.h"
#include "tests/support/other_user.h"
#include "tests/support/user_home.h"

namespace tw {
namespace {

using testing::TempDir;

using test_support::HaveTool;
using test_support::RunCommand;

// Every run of blanks and line ends made one blank.
std::string OneBlank(const std::string& raw) {
  std::string out;
  for (char c : raw) {
    bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\f';
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  return out;
}

std::string PageText(const std::string& pdf, int page) { return OneBlank(test_support::PdfText(pdf, page)); }

int PageCount(const std::string& pdf) { return test_support::PdfPageCount(pdf); }

// A report sheet: three title lines, three heading rows, then data rows.
void FillReportSheet(WorkbookGrid& g, Long sheet, const String& name, int data_rows) {
  g.SetSheet(sheet);
  g.SetSheetName(sheet, name);
  g.SetTextRC(1, 1, "ACME WIDGETS INC.");
  g.SetTextRC(2, 1, "LIFO HISTORY - " + name);
  g.SetSelection(1, 1, 2, 1);
  g.SetSelectionFontBold(true);
  const char* heads[] = {"PERIOD", "CURRENT YR", "CUM INDEX", "LIFO"};
  for (int c = 0; c < 4; ++c) {
    g.SetTextRC(5, c + 1, heads[c]);
    g.SetTextRC(6, c + 1, "------");
  }
  g.SetSelection(5, 1, 6, 4);
  g.AlignSelection(kHAlignCenter);
  for (int i = 0; i < data_rows; ++i) {
    Long r = 7 + i;
    g.SetTextRC(r, 1, "Period " + std::to_string(i + 1));
    g.SetNumberRC(r, 2, 1000.0 * (i + 1) + 0.891);
    g.SetNumberRC(r, 3, 1.0 + (i + 1) / 1000.0);
    g.SetNumberRC(r, 4, -250.5 * (i + 1));
  }
  g.SetSelection(7, 2, 6 + data_rows, 2);
  g.SetNumberFormat("#,##0.00");
  g.SetSelection(7, 3, 6 + data_rows, 3);
  g.SetNumberFormat("0.000000");
  g.SetSelection(7, 4, 6 + data_rows, 4);
  g.SetNumberFormat("#,##0;(#,##0)");
  g.SetColWidth(1, 14 * 256);
  for (Long c = 2; c <= 4; ++c) g.SetColWidth(c, 13 * 256);
  g.SetPageMarginTop(0.5);
  g.SetPageMarginBottom(0.5);
  g.SetHeaderMargin(0.2);
  g.SetFooterMargin(0.2);
  g.SetPageHeaderText("&LACME WIDGETS&RTarnwick");
  g.SetPageFooterText("&A     Page &P of &N");
}

TEST(Printing, ThreeSheetWorkbookToPdf) {
  if (!HaveTool("pdftotext") || !HaveTool("pdfinfo")) GTEST_SKIP() << "poppler-utils missing";
  TempDir dir;
  WorkbookGrid g;
  g.SetNumSheets(3);
  // Sheet 1: 80 periods, a page break before row 50; rows 4 to 6 repeat on every page.
  FillReportSheet(g, 1, "Pool 1", 80);
  g.SetNumberRC(50, 2, 1234567.891);
  g.SetRepeatTitlesText("a4:iv6");
  g.AddRowPageBreak(50);
  g.SetTextRC(3, 1, "");
  // Sheet 2: landscape legal; a hidden column and a hidden row are left out; a number
  // too wide for its column prints as #.
  FillReportSheet(g, 2, "Pool 2", 10);
  g.SetLandscapePages(true);
  g.SetPaperSize(5);
  g.SetTextRC(8, 6, "HIDDEN-COLUMN");
  g.SetColHiddenAt(6, true);
  g.SetTextRC(9, 1, "HIDDEN-ROW");
  g.SetRowHiddenAt(9, true);
  g.SetNumberRC(12, 5, 123456789012.0);
  g.SetColWidth(5, 3 * 256);
  // Sheet 3: only the print area is printed.
  FillReportSheet(g, 3, "Combined", 20);
  g.SetPrintRangeText("a1:d10");
  g.SetPageHeaderText("&CCombined totals&RPrinted &D &T");
  for (Long s = 1; s <= 3; ++s) g.SetSheetIsSelected(s, true);
  g.SetPrintJobName("TESTReport16");

  SetPdfPrintFolder(dir.path());
  ScopedFixedClock clock(DateSerial(2024, 3, 1) + TimeSerial(21, 5, 30).serial);
  const String pdf = PrintWorkbook(g, true, false);  // the dialog is not shown for PDF files
  ResetPrinterChoice();
  if (const char* keep = std::getenv("TW_KEEP_PRINT_PDF")) std::system(("cp '" + pdf + "' '" + keep + "'").c_str());
  EXPECT_EQ(pdf, dir / "TESTReport16.pdf");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"TESTReport16.pdf"});
  ASSERT_EQ(PageCount(pdf), 4);

  const std::string p1 = PageText(pdf, 1), p2 = PageText(pdf, 2), p3 = PageText(pdf, 3), p4 = PageText(pdf, 4);
  EXPECT_NE(p1.find("ACME WIDGETS"), std::string::npos);
  EXPECT_NE(p1.find("Tarnwick"), std::string::npos);
  EXPECT_NE(p1.find("Pool 1 Page 1 of 2"), std::string::npos) << p1;
  EXPECT_NE(p1.find("Period 43"), std::string::npos);   // row 49
  EXPECT_EQ(p1.find("Period 44"), std::string::npos);   // row 50 starts page 2
  EXPECT_NE(p2.find("Pool 1 Page 2 of 2"), std::string::npos) << p2;
  EXPECT_NE(p2.find("CURRENT YR"), std::string::npos);  // the repeated heading rows
  EXPECT_NE(p2.find("1,234,567.89"), std::string::npos) << p2;
  EXPECT_EQ(p1.find("1,234,567.89"), std::string::npos);
  EXPECT_NE(p2.find("(20,040)"), std::string::npos);  // row 86: -250.5 * 80
  EXPECT_NE(p3.find("Pool 2 Page 1 of 1"), std::string::npos) << p3;
  EXPECT_EQ(p3.find("HIDDEN-COLUMN"), std::string::npos);
  EXPECT_EQ(p3.find("HIDDEN-ROW"), std::string::npos);
  EXPECT_NE(p3.find("(1,503) ##"), std::string::npos) << p3;
  EXPECT_EQ(p3.find("123456789012"), std::string::npos);
  EXPECT_NE(p4.find("Combined totals"), std::string::npos);
  EXPECT_NE(p4.find("Printed 3/1/2024 9:05 PM"), std::string::npos) << p4;  // the program's clock
  EXPECT_NE(p4.find("Period 4"), std::string::npos);    // row 10, the last of the area
  EXPECT_EQ(p4.find("Period 5 "), std::string::npos);   // row 11 lies outside it

  std::string info = OneBlank(RunCommand("pdfinfo -f 1 -l 4 '" + pdf + "'"));
  EXPECT_NE(info.find("Page 1 size: 612 x 792 pts"), std::string::npos) << info;
  EXPECT_NE(info.find("Page 3 size: 1008 x 612 pts"), std::string::npos) << info;
  EXPECT_NE(info.find("Title: TESTReport16"), std::string::npos) << info;
}

// A sheet laid out like Report 16: centred titles, boxed and shaded headings, a totals
// row, landscape, fitted to one page.
TEST(Printing, ReportLikeSheetOnOnePage) {
  if (!HaveTool("pdftotext") || !HaveTool("pdfinfo")) GTEST_SKIP() << "poppler-utils missing";
  TempDir dir;
  WorkbookGrid g;
  g.SetSheetName(1, "Pool 3");
  const int cols = 9, periods = 40;
  g.SetTextRC(1, 1, "ACME WIDGETS INC.");
  g.SetTextRC(2, 1, "REPORT 16 - LIFO LAYER HISTORY - POOL 3 HARDWARE");
  g.SetTextRC(3, 1, "FOR THE PERIODS ENDED 12/31/1985 TO 12/31/2024");
  g.SetSelection(1, 1, 3, cols);
  g.AlignSelection(kHAlignCenterAcross);
  g.SetSelectionFontBold(true);
  const char* h1[] = {"PERIOD", "CURRENT YR", "CURRENT YR", "CUMULATIVE", "INVENTORY", "INCREASE", "CUMULATIVE", "LIFO", " INVENTORY "};
  const char* h2[] = {"ENDED", "COST", "INDEX", "INDEX", "AT BASE", "(DECREASE)", "INFLATOR", "LAYER", "LIFO"};
  for (int c = 0; c < cols; ++c) {
    g.SetTextRC(5, c + 1, h1[c]);
    g.SetTextRC(6, c + 1, h2[c]);
  }
  g.SetSelection(5, 1, 6, cols);
  g.AlignSelection(kHAlignCenter);
  g.FillSelection(1, 0xE0E0E0, kColorWhite);
  g.SetSelectionFontBold(true);
  g.SetSelection(6, 1, 6, cols);
  g.DrawSelectionBorder(-1, -1, -1, -1, 1, -1, 0, 0, 0, 0, 0);
  for (int i = 0; i < periods; ++i) {
    Long r = 7 + i;
    g.SetTextRC(r, 1, "12/31/" + std::to_string(1985 + i));
    g.SetNumberRC(r, 2, 1500000.0 + 37251.25 * i);
    g.SetNumberRC(r, 3, 1.0 + 0.0213 * i);
    g.SetNumberRC(r, 4, 1.0 + 0.0311 * i);
    g.SetNumberRC(r, 5, 1400000.0 + 1000.5 * i);
    g.SetNumberRC(r, 6, i % 7 == 3 ? -12500.75 : 8400.25);
    g.SetNumberRC(r, 7, 1.0 + 0.0311 * i);
    g.SetNumberRC(r, 8, 8000.0 + 10 * i);
    g.SetNumberRC(r, 9, 1350000.0 + 2000 * i);
  }
  const Long total = 7 + periods;
  g.SetTextRC(total, 1, "TOTAL");
  g.SetNumberRC(total, 9, 98765432.1);
  g.SetSelection(total, 1, total, cols);
  g.SetSelectionFontBold(true);
  g.DrawSelectionBorder(-1, -1, -1, 6, -1, -1, 0, 0, 0, 0, 0);
  auto format = [&](Long c, const char* picture) {
    g.SetSelection(7, c, total, c);
    g.SetNumberFormat(picture);
  };
  for (Long c : {2, 5, 6, 8, 9}) format(c, "#,##0;(#,##0)");
  for (Long c : {3, 4, 7}) format(c, "0.0000");
  g.SetColWidth(1, 11 * 256);
  for (Long c = 2; c <= cols; ++c) g.SetColWidth(c, 12 * 256);
  g.SetLandscapePages(true);
  g.SetPageMarginLeft(0.4);
  g.SetPageMarginRight(0.25);
  g.SetPageMarginTop(0.65);
  g.SetPrintRangeText("A1:I" + std::to_string(total));
  g.FitPrintToPages(400, true, 1, 1);
  g.SetPageFooterText("&LData path: C:\\DATA\\ACME\\&R&A");
  g.SetPrintJobName("Report16");

  SetPdfPrintFolder(dir.path());
  const String pdf = PrintWorkbook(g, true, false);
  ResetPrinterChoice();
  if (const char* keep = std::getenv("TW_KEEP_REPORT_PDF")) std::system(("cp '" + pdf + "' '" + keep + "'").c_str());
  ASSERT_EQ(PageCount(pdf), 1);
  const std::string text = PageText(pdf, 1);
  EXPECT_NE(text.find("REPORT 16 - LIFO LAYER HISTORY - POOL 3 HARDWARE"), std::string::npos) << text;
  EXPECT_NE(text.find("98,765,432"), std::string::npos);
  EXPECT_NE(text.find("(12,501)"), std::string::npos);
  EXPECT_NE(text.find("Data path: C:\\DATA\\ACME\\"), std::string::npos);
  EXPECT_NE(text.find("Pool 3"), std::string::npos);
}

TEST(Printing, TheCurrentSheetWhenNoneIsSelectedAndTheJobNameMadeSafe) {
  WorkbookGrid g;
  g.SetNumSheets(3);
  for (Long s = 1; s <= 3; ++s) g.SetSheetIsSelected(s, false);
  g.SetSheet(2);
  EXPECT_EQ(SheetsToPrint(g), std::vector<Long>{2});
  g.SetSheetIsSelected(3, true);
  g.SetSheetIsSelected(1, true);
  EXPECT_EQ(SheetsToPrint(g), (std::vector<Long>{1, 3}));
  EXPECT_EQ(PdfFileForJob("/out", "ACME Report23S "), "/out/ACME Report23S.pdf");
  EXPECT_EQ(PdfFileForJob("/out", "A/B: 1?"), "/out/AB 1.pdf");
  EXPECT_EQ(PdfFileForJob("/out", ""), "/out/Tarnwick.pdf");
}

TEST(Printing, TheJournalNamesTheJobThePrintWentUnder) {
  TempDir dir;
  WorkbookGrid g;
  g.SetNumSheets(2);
  FillReportSheet(g, 1, "Report 23S", 3);
  FillReportSheet(g, 2, "Report 23", 3);
  g.SetPrintJobName("ACME Reports");
  g.SetSheet(2);
  g.SetSheetPrintJobName("ACME Report23");
  SetPdfPrintFolder(dir.path());
  ScopedPrintJournal journal;
  const String pdf = PrintWorkbook(g, false, false);
  ResetPrinterChoice();
  const std::vector<PrintRecord> prints = journal.Since(0);
  ASSERT_EQ(prints.size(), 1u);
  EXPECT_EQ(prints[0].job, "ACME Report23");
  EXPECT_EQ(prints[0].pdf_file, pdf);
  EXPECT_EQ(pdf, dir / "ACME Report23.pdf");
  EXPECT_TRUE(prints[0].error.empty());
}

// What a page cannot show whole is named in the journal: a centred heading between two
// filled cells is cut, the same heading with empty neighbours runs on into them (centred on
// its own cell, so that it does not drift over a neighbour's overflow) and is not.
TEST(Printing, TheJournalNamesTheTextsAPageCutsShort) {
  TempDir dir;
  struct Case {
    const char* name;
    bool neighbours;
    bool cut;
  };
  const Case cases[] = {{"filled neighbours", true, true}, {"empty neighbours", false, false}};
  for (const Case& c : cases) {
    std::filesystem::remove(dir / "Heads.pdf");  // each case prints anew, nothing to replace
    WorkbookGrid g;
    g.SetSheetName(1, "Heads");
    for (Long col = 1; col <= 3; ++col) g.SetColWidth(col, 9 * 256);
    g.SetTextRC(1, 2, "INVENTORY BALANCE");
    g.SetSelection(1, 2, 1, 2);
    g.AlignSelection(kHAlignCenter);
    if (c.neighbours) {
      g.SetTextRC(1, 1, "A");
      g.SetTextRC(1, 3, "B");
    }
    g.SetTextRC(2, 1, "short");
    g.SetTextRC(2, 3, "short");  // three columns in the print
    g.SetPrintJobName("Heads");
    SetPdfPrintFolder(dir.path());
    ScopedPrintJournal journal;
    (void)PrintWorkbook(g, false, false);
    ResetPrinterChoice();
    const std::vector<PrintRecord> prints = journal.Since(0);
    ASSERT_EQ(prints.size(), 1u) << c.name;
    EXPECT_EQ(prints[0].cut_texts, c.cut ? std::vector<String>{"Heads!R1C2: INVENTORY BALANCE"} : std::vector<String>{})
        << c.name;
  }
}

// A print into a PDF file of an earlier print replaces it only after a question (No, the
// default, keeps it byte for byte and prints nothing); within a batch one question at the
// first such file answers for the whole batch. A file not there yet is written unasked.
TEST(Printing, AnEarlierPdfFileIsReplacedOnlyAfterAQuestion) {
  TempDir dir;
  WorkbookGrid one, two;
  FillReportSheet(one, 1, "One", 2);
  one.SetPrintJobName("ACME-Report17");
  FillReportSheet(two, 1, "Two", 2);
  two.SetPrintJobName("ACME-Report19");
  SetPdfPrintFolder(dir.path());
  const std::string earlier = "%PDF-1.4 an earlier print";
  struct Case {
    const char* what;
    bool batch;
    std::vector<int> answers;  // the questions shown and their answers
    bool replaced;
    const char* prefix;  // how the earlier files spell the job's "ACME-Report" on disk
  };
  const Case cases[] = {{"one file, No", false, {vbNo, vbNo}, false, "ACME-Report"},
                        {"one file, Yes", false, {vbYes, vbYes}, true, "ACME-Report"},
                        {"a batch, No", true, {vbNo}, false, "ACME-Report"},
                        {"a batch, Yes", true, {vbYes}, true, "ACME-Report"},
                        {"another letter case, No", false, {vbNo, vbNo}, false, "acme-report"},
                        {"another letter case, a batch, Yes", true, {vbYes}, true, "acme-REPORT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const String on17 = String(c.prefix) + "17.pdf", on19 = String(c.prefix) + "19.pdf";
    for (const String& name : {on17, on19}) dir.Write(name, earlier);
    ScriptedDialogs dialogs;
    for (int answer : c.answers) {
      // No unless the user says Yes; the earlier file named as it lies on disk.
      dialogs.ExpectMsgBox(TextMatch::Any(),
                           TextMatch::Contains("The folder " + dir.path() + " already holds " + c.prefix + "1"), answer,
                           vbYesNo + vbQuestion + vbDefaultButton2);
    }
    ScopedPrintJournal journal;
    {
      std::unique_ptr<ScopedPdfReplaceBatch> batch;
      if (c.batch) batch = std::make_unique<ScopedPdfReplaceBatch>("Automated Report Printing");
      // The earlier file replaced keeps its name.
      EXPECT_EQ(PrintWorkbook(one, false, false), c.replaced ? dir / on17 : String());
      EXPECT_EQ(PrintWorkbook(two, false, false), c.replaced ? dir / on19 : String());
    }
    const std::vector<PrintRecord> prints = journal.Since(0);
    ASSERT_EQ(prints.size(), 2u);
    for (const PrintRecord& r : prints) {
      EXPECT_EQ(r.replaced, c.replaced);
      EXPECT_EQ(r.kept, !c.replaced);
      EXPECT_EQ(r.error, c.replaced ? String() : KeptPdfFileText(c.prefix + r.job.substr(11) + ".pdf"));
    }
    EXPECT_EQ(dir.Read(on17) == earlier, !c.replaced);
    EXPECT_EQ(dir.Read(on19) == earlier, !c.replaced);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{on17, on19}));  // no second file beside them
    ASSERT_FALSE(dialogs.Shown().empty());
    EXPECT_EQ(dialogs.Shown()[0].title,
              c.batch ? String("Automated Report Printing") : "Replace " + on17 + "?");
    for (const String& name : {on17, on19}) std::filesystem::remove(dir / name);
  }
  // A file not there yet: no question.
  {
    ScriptedDialogs none;
    EXPECT_EQ(PrintWorkbook(one, false, false), dir / "ACME-Report17.pdf");
  }
  ResetPrinterChoice();
}

// The printer writes into a temporary file it makes anew: a link planted at the name the
// temporary file once had ("<job>.pdf.tmp") or a file of another program there is left as
// it is, the file the link names is not written, and the PDF is a file of its own with the
// permissions of any new file, nothing else left in the folder.
TEST(Printing, ThePrintersTemporaryFileIsMadeAnewNeverThroughALink) {
  namespace stdfs = std::filesystem;
  TempDir dir;
  TempDir outside;
  outside.Write("victim.pdf", "VICTIM");
  stdfs::create_symlink(outside / "victim.pdf", dir / "Planted.pdf.tmp");
  dir.Write(".Planted.pdf.tw-AB12CD", "another program's");
  WorkbookGrid g;
  FillReportSheet(g, 1, "Report 16", 3);
  g.SetPrintJobName("Planted");
  SetPdfPrintFolder(dir.path());
  const String pdf = PrintWorkbook(g, false, false);
  ResetPrinterChoice();
  EXPECT_EQ(pdf, dir / "Planted.pdf");
  EXPECT_EQ(outside.Read("victim.pdf"), "VICTIM");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{".Planted.pdf.tw-AB12CD", "Planted.pdf", "Planted.pdf.tmp"}));
  EXPECT_TRUE(stdfs::is_symlink(dir / "Planted.pdf.tmp"));
  EXPECT_EQ(dir.Read(".Planted.pdf.tw-AB12CD"), "another program's");
  EXPECT_EQ(dir.Read("Planted.pdf").rfind("%PDF", 0), 0u);
  const stdfs::perms perms = stdfs::status(dir / "Planted.pdf").permissions();
  EXPECT_NE(perms & stdfs::perms::owner_read, stdfs::perms::none);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(static_cast<mode_t>(perms) & 0777, 0666 & ~mask);
}

// The rule of where a printed PDF file may go, installed for one test and taken off after it.
struct ScopedPrintFileRule {
  explicit ScopedPrintFileRule(PrintFileRule rule) { SetPrintFileRule(std::move(rule)); }
  ~ScopedPrintFileRule() {
    SetPrintFileRule(PrintFileRule{});
    SetPrintFileFolder(nullptr);
  }
  ScopedPrintFileRule(const ScopedPrintFileRule&) = delete;
  ScopedPrintFileRule& operator=(const ScopedPrintFileRule&) = delete;
};

// A new PDF file gets the read and write permissions of the file the rule names (the
// company's setup file), as an office folder's files are shared, whatever the user's own mask
// for new files; never more than reading and writing, and always the owner's. An earlier PDF
// replaced keeps its own; without a file named, a new one gets those of any new file.
TEST(Printing, ANewPdfFileGetsThePermissionsOfTheCompanysFiles) {
  namespace stdfs = std::filesystem;
  struct Case {
    const char* what;
    int like;     // the mode of the file named (-1: none named)
    int earlier;  // the mode of an earlier PDF at the name (-1: none)
    int pdf;      // the PDF's permissions (-1: those of any new file)
  };
  const Case cases[] = {{"an office's shared files", 0664, -1, 0664},
                        {"the user's own files", 0644, -1, 0644},
                        {"private files", 0600, -1, 0600},
                        {"a file that runs, and others may write", 0777, -1, 0666},
                        {"an earlier PDF replaced", 0664, 0640, 0640},
                        {"no file named", -1, -1, -1}};
  const mode_t mask = ::umask(022);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir office;
    office.Write("coinfow.dat", "setup");
    if (c.like >= 0) {
      ASSERT_EQ(::chmod((office / "coinfow.dat").c_str(), static_cast<mode_t>(c.like)), 0);
    }
    stdfs::create_directory(office / "pdfs");
    if (c.earlier >= 0) {
      office.Write("pdfs/Report3.pdf", "EARLIER");
      ASSERT_EQ(::chmod((office / "pdfs/Report3.pdf").c_str(), static_cast<mode_t>(c.earlier)), 0);
    }
    ScopedPrintFileRule rule({nullptr, nullptr, nullptr, [&](const String&) {
                                return c.like >= 0 ? String(office / "coinfow.dat") : String();
                              }});
    SetPdfPrintFolder(office / "pdfs");
    WorkbookGrid g;
    FillReportSheet(g, 1, "Report 3", 3);
    g.SetPrintJobName("Report3");
    ScriptedDialogs dialogs;
    if (c.earlier >= 0) dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains("already holds Report3.pdf"), vbYes);
    EXPECT_EQ(PrintWorkbook(g, false, false), office / "pdfs/Report3.pdf");
    ResetPrinterChoice();
    EXPECT_EQ(office.Read("pdfs/Report3.pdf").rfind("%PDF", 0), 0u);
    const auto perms = static_cast<int>(stdfs::status(office / "pdfs/Report3.pdf").permissions()) & 07777;
    EXPECT_EQ(perms, c.pdf >= 0 ? c.pdf : 0644);
  }
  ::umask(mask);
}

// A PDF file is written only where the program's writer writes, by both roads that name one:
// the PDF folder of a run's printer choice and the print dialog's print to a file. A link at
// the name to a file outside the folder, a folder or a pipe there is refused, naming the file,
// before any question (the earlier-file question of the PDF folder included); the file the
// link names keeps its bytes, the pipe is never waited on. A file the program's rule refuses
// is refused with the rule's words, before the question too, and an earlier file there keeps
// its bytes. Nothing at the name: the PDF is written without a question.
TEST(Printing, APdfFileIsWrittenOnlyWhereTheWriterWritesByEitherRoad) {
  namespace stdfs = std::filesystem;
  struct Place {
    const char* what;
    std::function<void(const TempDir& dir, const TempDir& outside)> make;
    const char* refusal;  // "" when the PDF is written
  };
  const Place places[] = {
      {"nothing there", [](const TempDir&, const TempDir&) {}, ""},
      {"a link to a file outside the folder",
       [](const TempDir& dir, const TempDir& outside) { stdfs::create_symlink(outside / "own.txt", dir / "Report3.pdf"); },
       "is a link to a file outside its folder"},
      {"a folder", [](const TempDir& dir, const TempDir&) { stdfs::create_directory(dir / "Report3.pdf"); },
       "is a folder, not a file"},
      {"a pipe", [](const TempDir& dir, const TempDir&) { ASSERT_EQ(::mkfifo((dir / "Report3.pdf").c_str(), 0600), 0); },
       "is not a regular file"},
      {"an earlier file the rule refuses",
       [](const TempDir& dir, const TempDir&) {
         dir.Write("Report3.pdf", "EARLIER");
         dir.Write("refused", "");
       },
       "The PDF file may not go to "},
  };
  ScopedPrintFileRule rule({[](const String& file, const String& what) {
                              return FileExists(JoinPath(ParentPath(file), "refused"))
                                         ? what + " may not go to " + file + "."
                                         : String();
                            },
                            nullptr, nullptr, nullptr});
  for (const bool dialog : {false, true}) {
    for (const Place& place : places) {
      SCOPED_TRACE(std::string(dialog ? "the print dialog's file, " : "the PDF folder, ") + place.what);
      TempDir dir;
      TempDir outside;
      outside.Write("own.txt", "the user's own 47 bytes, outside the company...");
      place.make(dir, outside);
      const std::vector<std::string> names = dir.Names();
      const String target = dir / "Report3.pdf";
      WorkbookGrid g;
      FillReportSheet(g, 1, "Report 3", 3);
      g.SetPrintJobName("Report3");
      ScriptedDialogs dialogs;
      if (dialog) {
        dialogs.ExpectControlDialog(kPrintDialogKind, TextMatch::Exactly("Report3"),
                                    {{kPrintToFileValue, "1"}, {kOutputFileValue, target}});
      } else {
        SetPdfPrintFolder(dir.path());
      }
      String written;
      String error;
      try {
        written = PrintWorkbook(g, dialog, false);
      } catch (const BasicError& e) {
        EXPECT_EQ(e.Number(), 75);
        error = e.Description();
      }
      ResetPrinterChoice();
      EXPECT_EQ(outside.Read("own.txt"), "the user's own 47 bytes, outside the company...");
      EXPECT_EQ(dialogs.Shown().size(), dialog ? 1u : 0u);  // no question about an earlier file
      if (*place.refusal == '\0') {
        EXPECT_EQ(error, String());
        EXPECT_EQ(written, target);
        EXPECT_EQ(dir.Read("Report3.pdf").rfind("%PDF", 0), 0u);
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"Report3.pdf"});
      } else {
        EXPECT_NE(error.find(place.refusal), std::string::npos) << error;
        EXPECT_NE(error.find(target), std::string::npos) << error;
        EXPECT_EQ(dir.Names(), names);  // nothing made, nothing left
        if (stdfs::is_regular_file(stdfs::symlink_status(target))) {
          EXPECT_EQ(dir.Read("Report3.pdf"), "EARLIER");
        }
      }
    }
  }
}

// The print dialog is asked through the dialog service: titled with the job, it proposes its
// print to a file in the folder the program names as the rule moves it, without choosing it
// (a printer stays the choice); a cancelled dialog prints nothing and says so in the journal.
TEST(PrintDialog, ProposesItsFileWhereTheRuleStartsAndACancelPrintsNothing) {
  TempDir dir;
  const String company = dir / "company";
  const String outside = dir / "outside";
  std::filesystem::create_directories(company);
  std::filesystem::create_directories(outside);
  ScopedPrintFileRule rule({nullptr, nullptr, [&](const String& folder) { return folder == company ? outside : folder; }, nullptr});
  SetPrintFileFolder([&] { return company; });
  WorkbookGrid g;
  FillReportSheet(g, 1, "Report 3", 3);
  g.SetPrintJobName("Report3 ");
  ScriptedDialogs dialogs;
  dialogs.ExpectControlDialogCancel(kPrintDialogKind, TextMatch::Exactly("Report3 "));
  ScopedPrintJournal journal;
  EXPECT_EQ(PrintWorkbook(g, true, false), String());
  ASSERT_EQ(dialogs.Shown().size(), 1u);
  const std::map<String, String>& values = dialogs.Shown()[0].controlRequest.values;
  EXPECT_EQ(values.at(kOutputFileValue), outside + "/Report3.pdf");
  EXPECT_EQ(values.at(kPrintToFileValue), "0");
  const std::vector<PrintRecord> prints = journal.Since(0);
  ASSERT_EQ(prints.size(), 1u);
  EXPECT_EQ(prints[0].error, "The print dialog was cancelled.");
  EXPECT_TRUE(dir.Names("company").empty());
  EXPECT_TRUE(dir.Names("outside").empty());
}

// The PDF folder chooser starts where the program's rule moves the folder it would start in,
// and a folder the rule refuses is told, with the rule's words, and chosen again (starting
// where the rule moves it); Cancel there keeps the earlier choice.
TEST(Printing, ThePdfFolderChooserStartsWhereTheRuleSaysAndAsksAgainForARefusedFolder) {
  TempDir dir;
  const String company = dir / "company";
  const String outside = dir / "outside";
  std::filesystem::create_directories(company);
  std::filesystem::create_directories(outside);
  ResetPrinterChoice();
  SetPdfFolderMemory([] { return String(); }, [](const String&) {});
  ScopedPrintFileRule rule({nullptr,
                            [&](const String& folder, const String& what) {
                              return folder == company ? what + " may not go to " + folder + "." : String();
                            },
                            [&](const String& folder) { return folder == company ? outside : folder; },
                            nullptr});
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectControlDialog("PrinterChoice", TextMatch::Any(), {{"Printer", kPdfFilesChoice}});
    dialogs.ExpectOpenFile("Folder for the PDF files", company);
    dialogs.ExpectMsgBox(TextMatch::Exactly("Folder for the PDF files"),
                         TextMatch::Exactly("The PDF files of the reports may not go to " + company + "."), vbOK);
    dialogs.ExpectOpenFile("Folder for the PDF files", outside);
    ASSERT_TRUE(PrinterSetupDialog(company));
    std::vector<String> starts;
    for (const auto& shown : dialogs.Shown())
      if (shown.fileRequest.title == "Folder for the PDF files") starts.push_back(shown.fileRequest.initialDir);
    EXPECT_EQ(starts, (std::vector<String>{outside, outside}));
    EXPECT_EQ(CurrentPrinterChoice().pdf_folder, outside);
  }
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectControlDialog("PrinterChoice", TextMatch::Any(), {{"Printer", kPdfFilesChoice}});
    dialogs.ExpectOpenFile("Folder for the PDF files", company);
    dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains("may not go to " + company), vbOK);
    dialogs.ExpectOpenFileCancel("Folder for the PDF files");
    EXPECT_FALSE(PrinterSetupDialog(company));
    EXPECT_EQ(CurrentPrinterChoice().pdf_folder, outside);
  }
  ResetPrinterChoice();
  SetPdfFolderMemory(nullptr, nullptr);
}

TEST(Printing, MissingPdfFolderIsRefused) {
  TempDir dir;
  try {
    SetPdfPrintFolder(dir / "gone");
    FAIL();
  } catch (const BasicError& e) {
    EXPECT_EQ(e.Number(), 76);
  }
  EXPECT_EQ(CurrentPrinterChoice().kind, PrinterKind::kDefault);
}

// The folder chooser of "PDF files in a folder" starts in the folder chosen last, also
// after the run that chose it has ended its printer choice (not again in the company folder
// proposed), and in the proposed one the first time.
TEST(Printing, ThePdfFolderChooserStartsInTheFolderChosenLast) {
  TempDir dir;
  const String company = dir / "company";
  const String pdfs = dir / "pdfs";
  std::filesystem::create_directories(company);
  std::filesystem::create_directories(pdfs);
  ResetPrinterChoice();
  ScriptedDialogs dialogs;
  for (int round = 0; round < 3; ++round) {
    dialogs.ExpectControlDialog("PrinterChoice", TextMatch::Any(), {{"Printer", kPdfFilesChoice}});
    dialogs.ExpectOpenFile("Folder for the PDF files", pdfs);
    ASSERT_TRUE(PrinterSetupDialog(company));
    if (round == 1) ResetPrinterChoice();  // a run ended its choice: the next starts there all the same
  }
  std::vector<String> starts;
  for (const auto& shown : dialogs.Shown())
    if (shown.fileRequest.title == "Folder for the PDF files") starts.push_back(shown.fileRequest.initialDir);
  EXPECT_EQ(starts, (std::vector<String>{company, pdfs, pdfs}));
  EXPECT_EQ(CurrentPrinterChoice().pdf_folder, pdfs);
  ResetPrinterChoice();
}

// Message boxes and questions answered from a list (No once it is used up) and noted, with
// something done as a box shows (a colleague acting while a question stands); the folder
// chooser answers `folder`, the printer choice PDF files; the print dialog is Qt's own,
// run as the program runs it.
class RealPrintDialogs : public DialogService {
 public:
  RealPrintDialogs() { previous_ = SetDialogService(this); }
  ~RealPrintDialogs() override { SetDialogService(previous_); }
  std::deque<int> answers;
  std::function<void()> onBox;
  std::vector<std::string> boxes;  // "<title>: <text>"
  String folder;
  std::vector<String> chooserStarts;

 protected:
  int DoMsgBox(const String& prompt, int, const String& title) override {
    boxes.push_back(title + ": " + prompt);
    if (onBox) onBox();
    if (answers.empty()) return vbNo;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  String DoInputBox(const String&, const String&, const String&) override { return String(); }
  FileDialogResult DoFileDialog(const FileDialogRequest& r) override {
    chooserStarts.push_back(r.initialDir);
    return folder.empty() ? FileDialogResult::Cancelled() : FileDialogResult::Chosen(folder);
  }
  ControlDialogResult DoControlDialog(const ControlDialogRequest& r) override {
    if (r.kind == "PrinterChoice") return ControlDialogResult{true, {{"Printer", kPdfFilesChoice}}};
    return DialogService::DoControlDialog(r);
  }

 private:
  DialogService* previous_ = nullptr;
};

// A user at Qt's print dialog: once it shows, takes its "Print to File (PDF)" entry, types
// `name` into the file field and presses OK. A box the toolkit shows by itself (its question
// about a file already there) is noted and answered Yes, as the user who trusts it would.
class UserAtPrintDialog : public QObject {
 public:
  explicit UserAtPrintDialog(QString name) : name_(std::move(name)) { qApp->installEventFilter(this); }
  ~UserAtPrintDialog() override { qApp->removeEventFilter(this); }
  std::vector<std::string> toolkitBoxes;
  int dialogsShown = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    if (auto* dialog = qobject_cast<QPrintDialog*>(watched)) {
      ++dialogsShown;
      QMetaObject::invokeMethod(dialog, [this, dialog] { PrintToTheFile(*dialog); }, Qt::QueuedConnection);
    } else if (auto* box = qobject_cast<QMessageBox*>(watched)) {
      toolkitBoxes.push_back(box->text().toStdString());
      QMetaObject::invokeMethod(box, [box] { box->done(QMessageBox::Yes); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  void PrintToTheFile(QPrintDialog& dialog) {
    auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    if (printers == nullptr || field == nullptr || buttons == nullptr) {
      ADD_FAILURE() << "the print dialog has not the form the program drives";
      dialog.reject();
      return;
    }
    printers->setCurrentIndex(printers->count() - 1);  // Print to File (PDF)
    field->setText(name_);
    buttons->button(QDialogButtonBox::Ok)->click();
  }
  QString name_;
};

// With Qt's own print dialog, a print to a file is judged by the program before any question:
// a colleague's link at the name proposed is refused naming the file and no question is asked
// (the toolkit's "already exists. Do you want to overwrite it?" never shows); an earlier PDF
// of the user's is asked about once, by the program (Yes replaces it, No keeps it and prints
// nothing); a relative name is taken in the folder the dialog proposed, never in the current
// folder nor the home folder.
TEST(PrintDialog, TheRealDialogLeavesTheFileToTheProgramWhichRefusesBeforeItAsks) {
  namespace stdfs = std::filesystem;
  struct Case {
    const char* what;
    const char* typed;  // "" for the name proposed; relative, or in the company folder when it starts with "@"
    std::function<void(const TempDir& company, const TempDir& outside)> make;
    std::vector<int> answers;  // the program's questions and their answers
    const char* written;       // the file made or replaced below the company folder ("" for none)
    const char* refusal;       // in the error raised ("" for none)
    const char* onDisk = "Report3.pdf";  // the earlier entry at the name, as the questions and refusals name it
  };
  // Another user's link is never followed; the user's own leads out of the folder.
  const char* linkRefusal = ::geteuid() == 0 ? "is a link of " : "is a link to a file outside its folder";
  const Case cases[] = {
      {"a colleague's link at the name proposed", "",
       [](const TempDir& company, const TempDir& outside) {
         stdfs::create_symlink(outside / "own.txt", company / "Report3.pdf");
         if (::geteuid() == 0) {
           ASSERT_EQ(::lchown((company / "Report3.pdf").c_str(), testsupport::kOtherUser, testsupport::kOtherUser), 0);
         }
       },
       {}, "", linkRefusal},
      {"an earlier PDF of the user's, replaced", "",
       [](const TempDir& company, const TempDir&) { company.Write("Report3.pdf", "EARLIER"); }, {vbYes},
       "Report3.pdf", ""},
      {"an earlier PDF of the user's, kept", "",
       [](const TempDir& company, const TempDir&) { company.Write("Report3.pdf", "EARLIER"); }, {vbNo}, "", ""},
      {"an earlier PDF in another letter case, replaced", "@REPORT3.PDF",
       [](const TempDir& company, const TempDir&) { company.Write("Report3.pdf", "EARLIER"); }, {vbYes},
       "Report3.pdf", ""},
      {"an earlier PDF in another letter case, kept", "@REPORT3.PDF",
       [](const TempDir& company, const TempDir&) { company.Write("Report3.pdf", "EARLIER"); }, {vbNo}, "", ""},
      {"a colleague's link at the name in another letter case", "",
       [](const TempDir& company, const TempDir& outside) {
         stdfs::create_symlink(outside / "own.txt", company / "REPORT3.PDF");
         if (::geteuid() == 0) {
           ASSERT_EQ(::lchown((company / "REPORT3.PDF").c_str(), testsupport::kOtherUser, testsupport::kOtherUser), 0);
         }
       },
       {}, "", linkRefusal, "REPORT3.PDF"},
      {"a relative name", "typed.pdf", [](const TempDir&, const TempDir&) {}, {}, "typed.pdf", ""},
      {"a relative name with a folder", "sub/typed.pdf",
       [](const TempDir& company, const TempDir&) { stdfs::create_directory(company / "sub"); }, {}, "sub/typed.pdf",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir company;
    TempDir outside;
    TempDir elsewhere;  // the current folder and the home folder
    outside.Write("own.txt", "the user's own 47 bytes, outside the company...");
    c.make(company, outside);
    const std::vector<std::string> before = company.Names();
    CurrentDirectoryGuard cwd;
    SetCurrentDirectory(elsewhere.path());
    const test_support::UserHomeFolder home(elsewhere.path());
    ScopedPrintFileRule rule({nullptr, nullptr, nullptr, nullptr});
    SetPrintFileFolder([&] { return String(company.path()); });
    WorkbookGrid g;
    FillReportSheet(g, 1, "Report 3", 3);
    g.SetPrintJobName("Report3");
    RealPrintDialogs dialogs;
    dialogs.answers.assign(c.answers.begin(), c.answers.end());
    const std::string typed = *c.typed == '\0' ? company / "Report3.pdf"
                              : *c.typed == '@'  ? company / (c.typed + 1)
                                                 : std::string(c.typed);
    UserAtPrintDialog user(QString::fromStdString(typed));
    ScopedPrintJournal journal;
    String written, error;
    try {
      written = PrintWorkbook(g, true, false);
    } catch (const BasicError& e) {
      EXPECT_EQ(e.Number(), 75);
      error = e.Description();
    }
    EXPECT_EQ(user.dialogsShown, 1);
    EXPECT_EQ(user.toolkitBoxes, std::vector<std::string>{});  // the toolkit asked nothing of its own
    ASSERT_EQ(dialogs.boxes.size(), c.answers.size());
    for (const std::string& box : dialogs.boxes) {
      EXPECT_NE(box.find("The folder " + company.path() + " already holds " + c.onDisk), std::string::npos) << box;
    }
    EXPECT_EQ(outside.Read("own.txt"), "the user's own 47 bytes, outside the company...");
    EXPECT_TRUE(elsewhere.Names().empty());
    if (*c.refusal != '\0') {
      EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
      EXPECT_NE(error.find(company / c.onDisk), std::string::npos) << error;
      EXPECT_EQ(company.Names(), before);
    } else if (*c.written != '\0') {
      EXPECT_EQ(error, String());
      EXPECT_EQ(written, company / c.written);
      EXPECT_EQ(company.Read(c.written).rfind("%PDF", 0), 0u);
      std::set<std::string> names(before.begin(), before.end());
      names.insert(stdfs::path(c.written).begin()->string());
      EXPECT_EQ(company.Names(), std::vector<std::string>(names.begin(), names.end()));  // no second spelling
    } else {
      EXPECT_EQ(written, String());
      EXPECT_EQ(company.Read("Report3.pdf"), "EARLIER");
      const std::vector<PrintRecord> prints = journal.Since(0);
      ASSERT_EQ(prints.size(), 1u);
      EXPECT_TRUE(prints[0].kept);
    }
  }
}

// The folder chosen for the PDF files is held from the choice to the last PDF file: a folder
// another user renames or moves to its name since (the chosen one renamed aside), after the
// choice or while the question about an earlier file stands, is refused naming it, and
// nothing is written, neither into the folder now at the name nor into the one renamed aside;
// a relative folder given to the chooser lies in the folder the chooser started in.
TEST(Printing, ThePdfFolderChosenIsHeldFromTheChoiceToTheLastPdf) {
  namespace stdfs = std::filesystem;
  // The other user renames the folder chosen aside and makes one of their own at its name,
  // holding a file of theirs (the user acts as themselves where the test cannot act as another).
  const auto swap = [](const std::string& office) {
    const auto act = [&] {
      stdfs::rename(office + "/pdfs", office + "/pdfs.aside");
      stdfs::create_directory(office + "/pdfs");
      std::ofstream(office + "/pdfs/private.txt") << "theirs";
    };
    if (::geteuid() == 0) {
      testsupport::AsOtherUser(act);
    } else {
      act();
    }
  };
  enum class When { kNever, kAfterTheChoice, kWhileTheQuestionStands };
  struct Case {
    const char* what;
    When when;
    bool earlier;  // an earlier Report17.pdf in the folder chosen (asked about, answered Yes)
  };
  const Case cases[] = {{"nothing moved", When::kNever, false},
                        {"an earlier file, nothing moved", When::kNever, true},
                        {"another folder put in after the choice", When::kAfterTheChoice, false},
                        {"another folder put in while the question stands", When::kWhileTheQuestionStands, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir office;
    ASSERT_EQ(::chmod(office.path().c_str(), 0777), 0);  // a shared office folder
    stdfs::create_directory(office / "pdfs");
    if (c.earlier) office.Write("pdfs/Report17.pdf", "EARLIER");
    ResetPrinterChoice();
    SetPdfFolderMemory([] { return String(); }, [](const String&) {});
    RealPrintDialogs dialogs;
    dialogs.folder = "pdfs";  // typed relative to the folder the chooser shows
    dialogs.answers = {vbYes};
    ASSERT_TRUE(PrinterSetupDialog(office.path()));
    EXPECT_EQ(dialogs.chooserStarts, std::vector<String>{office.path()});
    EXPECT_EQ(CurrentPrinterChoice().pdf_folder, office / "pdfs");
    if (c.when == When::kAfterTheChoice) swap(office.path());
    if (c.when == When::kWhileTheQuestionStands) dialogs.onBox = [&] { swap(office.path()); };
    WorkbookGrid g;
    FillReportSheet(g, 1, "Report 17", 3);
    g.SetPrintJobName("Report17");
    String written, error;
    {
      ScopedPdfReplaceBatch batch("Automated Report Printing");
      try {
        written = PrintWorkbook(g, false, false);
      } catch (const BasicError& e) {
        error = e.Description();
        EXPECT_EQ(e.Number(), 75);
      }
    }
    ResetPrinterChoice();
    SetPdfFolderMemory(nullptr, nullptr);
    EXPECT_EQ(dialogs.boxes.size(), c.earlier ? 1u : 0u);
    if (c.when == When::kNever) {
      EXPECT_EQ(error, String());
      EXPECT_EQ(written, office / "pdfs/Report17.pdf");
      EXPECT_EQ(office.Read("pdfs/Report17.pdf").rfind("%PDF", 0), 0u);
    } else {
      EXPECT_NE(error.find("The folder " + office / "pdfs" + " is no longer the folder chosen for this print"),
                std::string::npos)
          << error;
      EXPECT_EQ(office.Names("pdfs"), std::vector<std::string>{"private.txt"});
      EXPECT_EQ(office.Names("pdfs.aside"),
                c.earlier ? std::vector<std::string>{"Report17.pdf"} : std::vector<std::string>{});
      if (c.earlier) {
        EXPECT_TRUE(office.Read("pdfs.aside/Report17.pdf") == "EARLIER") << "the earlier file was replaced";
      }
    }
  }
}

// The system print dialog proposes a print to a file in the company's folder, named for
// the job as a PDF print names it, without choosing the file entry over a printer; taking
// the file entry prints there. A folder that does not exist leaves the dialog's proposal.
TEST(PrintDialog, ProposesThePrintToFileInTheCompanyFolderWithoutChoosingIt) {
  TempDir dir;
  const std::string folder = dir.path() + "/ACME";
  std::filesystem::create_directories(folder);
  auto choiceOf = [](QPrintDialog& dialog) {
    auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
    return printers == nullptr ? QString() : printers->currentText();
  };
  QPrinter plain(QPrinter::HighResolution);
  QPrintDialog untouched(&plain);
  untouched.show();
  const QString systemChoice = choiceOf(untouched);
  untouched.hide();

  QPrinter printer(QPrinter::HighResolution);
  const QPrinter::OutputFormat format = printer.outputFormat();
  QPrintDialog dialog(&printer);
  auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
  ASSERT_NE(field, nullptr);
  const QString qtProposal = field->text();
  EXPECT_FALSE(ProposePrintFile(dialog, folder + "/gone", "Report23S "));
  EXPECT_EQ(field->text(), qtProposal);

  ASSERT_TRUE(ProposePrintFile(dialog, folder + "/", "Report23S "));
  const QString proposed = QString::fromStdString(folder + "/Report23S.pdf");
  EXPECT_EQ(field->text(), proposed);
  EXPECT_TRUE(printer.outputFileName().isEmpty());
  EXPECT_EQ(printer.outputFormat(), format);
  dialog.show();
  EXPECT_EQ(choiceOf(dialog), systemChoice);

  auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
  ASSERT_NE(printers, nullptr);
  printers->setCurrentIndex(printers->count() - 1);  // Print to File (PDF)
  dialog.accept();
  EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
  EXPECT_EQ(printer.outputFileName(), proposed);
}

// The road by which every print dialog takes a print to a file holds on this Qt: the private
// slot it runs for a printer's settings is there, and with Qt's own form OK takes the name as
// typed without Qt's look at the file (which would make the file a dangling link at the name
// points to). On a dialog of another form (no file field, no button box of its own) the road
// refuses: the dialog offers no print to a file at all.
TEST(PrintDialog, TheRoadOfAPrintToAFileHoldsOnThisQtAndRefusesAnotherForm) {
  namespace stdfs = std::filesystem;
  EXPECT_GE(QPrintDialog::staticMetaObject.indexOfMethod(kPrintDialogCheckSlot), 0)
      << "Qt's print dialog has no slot " << kPrintDialogCheckSlot;
  struct Case {
    const char* what;
    std::function<void(QPrintDialog&)> change;
    bool taken;
  };
  const Case cases[] = {
      {"Qt's own form", [](QPrintDialog&) {}, true},
      {"no file field",
       [](QPrintDialog& dialog) {
         if (auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"))) field->setObjectName("other");
       },
       false},
      {"no button box of its own",
       [](QPrintDialog& dialog) {
         if (auto* buttons = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly))
           buttons->setParent(new QWidget(&dialog));
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    TempDir elsewhere;
    stdfs::create_symlink(elsewhere / "made.pdf", dir / "Report.pdf");  // dangling
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer);
    c.change(dialog);
    bool to_file = false;
    QString typed;
    EXPECT_EQ(TakePrintToFileAsTyped(dialog, to_file, typed), c.taken);
    EXPECT_EQ(dialog.testOption(QAbstractPrintDialog::PrintToFile), c.taken);
    dialog.show();
    auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
    ASSERT_NE(printers, nullptr);
    EXPECT_EQ(printers->findText(QStringLiteral("Print to File (PDF)")) >= 0, c.taken);
    if (c.taken) {
      printers->setCurrentIndex(printers->findText(QStringLiteral("Print to File (PDF)")));
      auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
      ASSERT_NE(field, nullptr);
      field->setText(QString::fromStdString(dir / "Report.pdf"));
      dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly)->button(QDialogButtonBox::Ok)->click();
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
      EXPECT_TRUE(to_file);
      EXPECT_EQ(typed.toStdString(), dir / "Report.pdf");
    }
    dialog.hide();
    EXPECT_TRUE(elsewhere.Names().empty());  // Qt never opened the name
  }
}

TEST(PrintLayout, FitToPagesScalesDownAndPagesBreakAtRows) {
  WorkbookGrid g;
  FillReportSheet(g, 1, "Pool", 300);  // about 3,900 points of rows
  g.SetRepeatTitlesText("a5:iv6");
  struct Case {
    int tall, wide;
    int pages_down;
  };
  for (const Case& c : {Case{1, 1, 1}, Case{3, 1, 3}, Case{0, 1, 6}}) {
    SCOPED_TRACE(c.tall);
    g.FitPrintToPages(400, true, c.tall, c.wide);
    SheetPrintLayout L = LayoutSheetForPrint(g, 1);
    EXPECT_EQ(L.pages_down, c.pages_down);
    EXPECT_EQ(L.pages_across, 1);
    EXPECT_LE(L.scale, 1.0);
    // Every page but the first starts after the repeated rows and carries them.
    for (size_t i = 1; i < L.pages.size(); ++i) EXPECT_TRUE(L.pages[i].with_titles);
    EXPECT_FALSE(L.pages[0].with_titles);
    // All rows once, in order.
    Long next = 1;
    for (const auto& p : L.pages)
      for (Long r : p.rows) EXPECT_EQ(r, next++);
    EXPECT_EQ(next, 307);
  }
  // Not fitted: a fixed scale; a wide sheet goes across.
  g.FitPrintToPages(50, false, 1, 1);
  g.SetPrintRangeText("a1:d20");
  for (Long c = 1; c <= 4; ++c) g.SetColWidth(c, 100 * 256);
  SheetPrintLayout L = LayoutSheetForPrint(g, 1);
  EXPECT_DOUBLE_EQ(L.scale, 0.5);
  EXPECT_EQ(L.pages_across, 4);
  EXPECT_EQ(L.pages_down, 1);
}

}  // namespace
}  // namespace tw
