// Report 18a's whole workbook, cell by cell with its formats and page setup, for the main
// kinds of company: each case's workbook is reduced to one digest, so any change in a
// value, a text, a format, an alignment, a column width or the print setup of any sheet
// shows. On a mismatch the test prints the workbook it saw.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>

#include "platform/fs/textfile.h"
#include "core/state/shared_state.h"
#include "platform/basic/dates.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report18a-19-1/logic/report18a_build.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/history_company.h"
#include "tests/support/text_digest.h"
#include "tests/support/whole_output.h"

namespace tw {
namespace {

using histco::CompanyShape;
using histco::PoolHistory;

// Numbers print with nine significant digits, so noise in the last bits of a double does not reach
// the digest: 0.1 + 0.2 gives "0.3". Whole numbers stay whole up to 999999999; 1234567890 becomes
// "1.23456789e+09". Flags convert to double and print as 0 or 1.
String Num(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

// Every text in the dump names the company folder as "<folder>", so the digest does not
// depend on where the test runs.
String Portable(String text, const String& folder) {
  // The search resumes where the replacement starts. It ends because the test passes a folder with
  // a trailing "/", which "<folder>" does not contain. An empty folder would match at every
  // position and loop forever.
  for (size_t at = text.find(folder); at != String::npos; at = text.find(folder, at)) {
    text.replace(at, folder.size(), "<folder>");
  }
  return text;
}

// A style is written out field by field. Bold, italic and underline run together without a
// separator, so italic alone reads "010"; the alignment fields do the same. The order of the
// fields is part of the digest, so adding or moving one changes the digest of every case that has
// a cell.
String StyleText(const GridStyle& s) {
  auto edge = [](const GridBorderEdge& e) { return Num(e.style) + "/" + Num(e.color); };
  return s.number_format + "|" + s.font_name + "|" + Num(s.font_size) + "|" + Num(s.bold) + Num(s.italic) +
         Num(s.underline) + "|" + Num(s.font_color) + "|" + Num(s.h_align) + Num(s.word_wrap) + Num(s.v_align) +
         Num(s.orientation) + "|" + Num(s.fill_pattern) + "/" + Num(s.fill_fore) + "/" + Num(s.fill_back) + "|" +
         Num(s.locked) + Num(s.hidden) + "|" + edge(s.border_left) + "," + edge(s.border_right) + "," +
         edge(s.border_top) + "," + edge(s.border_bottom);
}

String RangeText(const GridRange& r) {
  return Num(static_cast<double>(r.row1)) + "," + Num(static_cast<double>(r.col1)) + ":" +
         Num(static_cast<double>(r.row2)) + "," + Num(static_cast<double>(r.col2));
}

// The whole workbook as lines of text.
String Dump(const WorkbookGrid& book) {
  // This text is the digest's input, so a change to a label, a space or the order of the lines
  // here alters all the expected digests, even when the workbook is the same.
  String out = "sheets " + Num(static_cast<double>(book.NumSheets())) + " current " +
               Num(static_cast<double>(book.Sheet())) + " headings " + Num(book.ShowColHeading()) +
               Num(book.ShowRowHeading()) + " " + Num(static_cast<double>(book.RowHeadingWidth())) + " options";
  for (char letter = 'A'; letter <= 'J'; ++letter) out += Num(book.GridOption(letter));
  out += "\n";
  for (Long s = 1; s <= book.NumSheets(); ++s) {
    const GridSheet& sh = book.SheetData(s);
    out += "sheet " + sh.Name() + " selected " + Num(sh.Selected()) + " max " + Num(static_cast<double>(sh.MaxRow())) +
           "x" + Num(static_cast<double>(sh.MaxCol())) + " frozen " + Num(static_cast<double>(sh.FrozenRowCount())) +
           "x" + Num(static_cast<double>(sh.FrozenColCount())) + " zoom " + Num(sh.ZoomPercent()) + " active " +
           Num(static_cast<double>(sh.ActiveRow())) + "," + Num(static_cast<double>(sh.ActiveCol())) + "\n";
    for (const auto& [c, w] : sh.ColWidths()) out += " width " + Num(static_cast<double>(c)) + " " + Num(static_cast<double>(w)) + "\n";
    for (const auto& [r, h] : sh.RowHeights()) out += " height " + Num(static_cast<double>(r)) + " " + Num(static_cast<double>(h)) + "\n";
    for (Long r : sh.HiddenRows()) out += " hidden row " + Num(static_cast<double>(r)) + "\n";
    for (Long c : sh.HiddenCols()) out += " hidden col " + Num(static_cast<double>(c)) + "\n";
    // Row and column styles are looked up and written in full, not as their ids, so styles that
    // are only numbered differently leave the digest alone.
    for (const auto& [r, id] : sh.RowStyles()) out += " row style " + Num(static_cast<double>(r)) + " " + StyleText(book.StyleById(id)) + "\n";
    for (const auto& [c, id] : sh.ColStyles()) out += " col style " + Num(static_cast<double>(c)) + " " + StyleText(book.StyleById(id)) + "\n";
    for (const GridRange& r : sh.SelectionRanges()) out += " selection " + RangeText(r) + "\n";
    const GridPrintSettings& p = sh.Print();
    out += " print " + p.job_name + "|" + p.header_text + "|" + p.footer_text + "|" + Num(p.margin_left) + "," +
           Num(p.margin_right) + "," + Num(p.margin_top) + "," + Num(p.margin_bottom) + "," + Num(p.header_margin) +
           "," + Num(p.footer_margin) + "|" + p.print_range + "|" + p.repeat_titles + "|" + Num(p.landscape) + "|" +
           Num(p.fit_scale) + Num(p.fit_to_pages) + Num(p.fit_pages_tall) + Num(p.fit_pages_wide) + "|" +
           Num(p.paper_size) + "|";
    for (Long b : p.row_page_breaks) out += Num(static_cast<double>(b)) + ",";
    out += "|";
    for (const auto& [k, on] : p.page_options) out += Num(k) + "=" + Num(on) + ",";
    out += "\n";
    // The brackets around the text make empty text and leading or trailing spaces visible. The
    // style is the effective one for that row and column. The cell type is printed as its enum
    // number, so reordering the enum changes the digests.
    sh.ForEachCell([&](Long r, Long c, const GridCell& cell) {
      out += " " + Num(static_cast<double>(r)) + "," + Num(static_cast<double>(c)) + " " +
             Num(static_cast<int>(cell.type)) + Num(cell.formula) + " " + Num(cell.number) + " [" + cell.text + "] " +
             StyleText(book.StyleById(sh.EffectiveStyleId(r, c))) + "\n";
    });
  }
  return out;
}

class Report18aWholeWorkbookTest : public ::testing::Test {
 protected:
  // The clock stands at noon on 14 March 2025 (the half is half a day), so a date or time taken
  // from it is the same on every run.
  void SetUp() override { SetClock([] { return DateSerial(2025, 3, 14) + 0.5; }); }
  void TearDown() override {
    // The clock and the shared state outlive the fixture, so both are put back here for the next
    // test. This runs once after the whole list of cases, not between them.
    SetClock(nullptr);
    ResetSharedState();
  }
};

struct Case {
  const char* name;
  std::function<void(const String& folder)> company;  // writes the company and sets the options
  std::uint64_t digest;
};

CompanyShape Example(bool secondPool) {
  CompanyShape shape;
  shape.name = "EXAMPLE CO";
  shape.periodsClosed = 3;
  shape.firstYear = 2001;
  shape.pools = {PoolHistory{"SHRINKING", 1, {1000, 1210, 1080}, {1.0, 1.1, 1.1}}};
  if (secondPool) shape.pools.push_back(PoolHistory{"GROWING", 1, {500, 600, 700}, {1.0, 1.1, 1.1}});
  return shape;
}

TEST_F(Report18aWholeWorkbookTest, EverySheetAsBuilt) {
  const std::vector<Case> cases = {
      {"cost, one pool with a decrement",
       [](const String& folder) { histco::WriteCompany(folder, Example(false)); }, 16005753530281707754ull},
      {"cost, two pools, projected, data path, legal paper, as a workbook",
       [](const String& folder) {
         histco::WriteCompany(folder, Example(true));
         // The inputs file supplies the period under way, one row per pool, beginning with the
         // pool number.
         histco::WriteInputs(folder + "act.prn", {{1, 900, 1.02}, {2, 800, 1.01}});
         // The build takes only the workbook and the hooks as arguments, so options reach it
         // through the shared state and must be set before it runs.
         g.PrintDataPath = 1;
         g.LegalSizePaper = 1;
         g.SavingAsExcel = 1;
       },
       115102814162060992ull},
      {"cost, four pools with long names and an IPIC workbook, rounded to thousands",
       [](const String& folder) {
         CompanyShape shape = Example(true);
         shape.roundToThousands = -3;
         shape.pools[0].name = "A VERY LONG POOL NAME INDEED";
         shape.pools.push_back(histco::GrowingPool("HARDWARE AND TOOLS", 1, 3, 400));
         shape.pools.push_back(histco::GrowingPool("PAINT", 1, 3, 300));
         histco::WriteCompany(folder, shape);
         // Both files hold just the letter x, so this case depends on their being there, not on
         // real content.
         AtomicWriteFile(folder + "ipicinfw.dat", std::string("x"));
         AtomicWriteFile(folder + "co_ip_1.xlp", std::string("x"));
         g.ReportZoom = 85;
       },
       14853982209281221493ull},
      {"retail, projected, trimmed to five sheets",
       [](const String& folder) {
         CompanyShape shape = Example(true);
         shape.periodsClosed = 7;
         // The pools are replaced because Example's histories have three entries each and this
         // company has seven closed periods.
         shape.pools = {histco::GrowingPool("ALPHA", 1, 7, 1000), histco::GrowingPool("BETA", 1, 7, 500)};
         shape.retail = true;
         histco::WriteCompany(folder, shape);
         histco::WriteInputs(folder + "act.prn", {{1, 2000, 1.02}, {2, 900, 1.01}});
         g.Report18aTrimSheets = 1;
       },
       3840233700402255263ull},
      {"cost, separate layer pricing index: the inflator line",
       [](const String& folder) {
         CompanyShape shape = Example(true);
         shape.method = DualIndex;
         histco::WriteCompany(folder, shape);
         // The fourth figure in each row is the second index. It differs from the third, so a
         // mix-up of the two would show.
         histco::WriteInputs(folder + "act.prn", {{1, 900, 1.02, 1.2}, {2, 1300, 1.15, 1.3}});
       },
       1954495148637113728ull},
      {"cost with UNICAP, projected",
       [](const String& folder) {
         CompanyShape shape = Example(true);
         shape.unicapMode = UnicapOneRate;
         histco::WriteCompany(folder, shape);
         histco::WriteInputs(folder + "act.prn", {{1, 900, 1.02}, {2, 800, 1.01}});
         // UNICAP takes two settings: the mode in the company's setup and this switch for the run.
         g.WithUnicap = "T";
       },
       11195067909231687852ull},
      {"retail with UNICAP",
       [](const String& folder) {
         CompanyShape shape = Example(true);
         shape.retail = true;
         shape.unicapMode = UnicapOneRate;
         histco::WriteCompany(folder, shape);
         g.WithUnicap = "T";
       },
       9108653217352793088ull},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Counting starts at 1 and names the stored output file, so a case inserted in the middle
    // renumbers the files of those after it.
    ++index;
    testing::TempDir dir;
    const String folder = dir.path() + "/";
    c.company(folder);
    std::vector<String> told;
    Report18aBuildHooks hooks;
    // The hooks record what the build reports, in the order of the calls, so a status or message
    // that is added, lost or moved also changes the digest.
    hooks.status = [&](bool visible, const String& text) { told.push_back("status " + Num(visible) + " " + text); };
    hooks.message = [&](const String& text) { told.push_back("message " + text); };
    hooks.zoomText = [&](const String& text) { told.push_back("zoom " + text); };
    WorkbookGrid book;
    const Report18aBuildResult r = BuildReport18aWorkbook(book, hooks);
    // A build that does not complete ends the whole test here, while a mismatch below lets the
    // remaining cases run.
    ASSERT_TRUE(r.completed) << r.failure;
    String all = "result " + Num(r.projected) + " " + Num(static_cast<double>(r.sheets)) + " rows";
    for (Long rows : r.sheetRows) all += " " + Num(static_cast<double>(rows));
    // The zoom is read after the build, so a change the build makes to it shows.
    all += " zoom " + Num(g.ReportZoom) + "\n";
    for (const String& t : told) all += t + "\n";
    // The folder is replaced in the recorded messages as well as in the cells, since either may
    // name the data path.
    all = Portable(all + Dump(book), folder);
    EXPECT_EQ(testsupport::TextDigest(all), c.digest);
    EXPECT_TRUE(testsupport::MatchesWholeOutput(
        all, "tests/reports/report18a-19-1/whole_output/report18a_" + std::to_string(index) + ".txt"));
  }
}

}  // namespace
}  // namespace tw
