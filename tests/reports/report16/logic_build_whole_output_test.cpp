// The whole output of the pool history workbook build, pinned for its main paths: every
// cell (value and format), every sheet's layout and print settings, the book's view, the
// shared state the build leaves, its result, the status texts and the steps it announces.
// Each case's output is kept beside this test (whole_output/) and pinned by a fingerprint
// recorded from a build known to be right, so any change to what the build produces shows
// here with the first lines that differ.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <sstream>

#include "platform/basic/convert.h"
#include "platform/basic/dates.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report16/logic/pool_history_config.h"
#include "reports/report16/logic/report16_build.h"
#include "reports/report16/logic/report16_columns.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/history_company.h"
#include "tests/support/text_digest.h"
#include "tests/support/whole_output.h"

namespace tw {
namespace {

using histco::CompanyShape;
using histco::GrowingPool;
using histco::PoolHistory;

// Seventeen significant digits are enough to tell any two doubles apart, so a change in the last
// bit of a figure still changes the text: 0.1 is written as 0.10000000000000001. The longest
// result, with sign, point and exponent, is 24 characters and fits the buffer.
String Num(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// The field order and the separators are part of the pinned text: changing either alters the
// recorded fingerprints although the build gives the same workbook.
void PutStyle(std::ostringstream& out, const GridStyle& s) {
  auto edge = [&](const GridBorderEdge& e) { out << e.style << '/' << e.color << ' '; };
  out << '[' << s.number_format << '|' << s.font_name << '|' << Num(s.font_size) << '|' << s.bold << s.italic
      << s.underline << '|' << s.font_color << '|' << s.h_align << s.word_wrap << s.v_align << s.orientation << '|'
      << s.fill_pattern << '/' << s.fill_fore << '/' << s.fill_back << '|' << s.locked << s.hidden << '|';
  edge(s.border_left);
  edge(s.border_right);
  edge(s.border_top);
  edge(s.border_bottom);
  out << ']';
}

// Writes a style by its content, not its id, so a build that numbers the same styles differently
// still gives the same text. kInheritStyle is a marker and is caught before the lookup.
void PutStyleId(std::ostringstream& out, const WorkbookGrid& book, std::uint32_t id) {
  if (id == kInheritStyle) {
    out << "inherit";
  } else {
    PutStyle(out, book.StyleById(id));
  }
}

// Reads the sheet through a const book, so dumping it cannot move the current sheet or the
// selection that the dump also records.
void PutSheet(std::ostringstream& out, const WorkbookGrid& book, Long s) {
  const GridSheet& sh = book.SheetData(s);
  out << "sheet " << s << " '" << sh.Name() << "' rows " << sh.MaxRow() << " cols " << sh.MaxCol() << " frozen "
      << sh.FrozenRowCount() << '/' << sh.FrozenColCount() << " zoom " << sh.ZoomPercent() << " locked " << sh.Locked()
      << " active " << sh.ActiveRow() << ',' << sh.ActiveCol() << " default " << sh.DefaultColWidth() << '/'
      << sh.DefaultRowHeight() << '\n';
  out << " selection";
  for (const GridRange& r : sh.SelectionRanges()) out << ' ' << r.row1 << ',' << r.col1 << ':' << r.row2 << ',' << r.col2;
  out << "\n widths";
  for (const auto& [c, w] : sh.ColWidths()) out << ' ' << c << '=' << w;
  out << "\n heights";
  for (const auto& [r, h] : sh.RowHeights()) out << ' ' << r << '=' << h;
  out << "\n hidden";
  // Columns and rows share this line, so the letter keeps hidden column 3 (c3) apart from hidden
  // row 3 (r3).
  for (Long c : sh.HiddenCols()) out << " c" << c;
  for (Long r : sh.HiddenRows()) out << " r" << r;
  out << "\n sheet style ";
  PutStyleId(out, book, sh.SheetStyleId());
  for (const auto& [c, id] : sh.ColStyles()) {
    out << "\n col " << c << ' ';
    PutStyleId(out, book, id);
  }
  for (const auto& [r, id] : sh.RowStyles()) {
    out << "\n row " << r << ' ';
    PutStyleId(out, book, id);
  }
  const GridPrintSettings& p = sh.Print();
  // Texts stand in quotes so that an empty one still shows its place, and margins go through Num
  // to keep their full precision.
  out << "\n print '" << p.job_name << "' '" << p.header_text << "' '" << p.footer_text << "' " << Num(p.margin_left)
      << ' ' << Num(p.margin_right) << ' ' << Num(p.margin_top) << ' ' << Num(p.margin_bottom) << ' '
      << Num(p.header_margin) << ' ' << Num(p.footer_margin) << " '" << p.print_range << "' '" << p.repeat_titles
      << "' " << p.landscape << ' ' << p.fit_scale << ' ' << p.fit_to_pages << ' ' << p.fit_pages_tall << ' '
      << p.fit_pages_wide << ' ' << p.paper_size << " breaks";
  for (Long r : p.row_page_breaks) out << ' ' << r;
  out << " options";
  for (const auto& [k, on] : p.page_options) out << ' ' << k << '=' << on;
  out << '\n';
  // The cell type is written as its enum number, so renumbering the enum changes the text even
  // where the cells stay the same.
  sh.ForEachCell([&](Long r, Long c, const GridCell& cell) {
    out << ' ' << r << ',' << c << ' ' << static_cast<int>(cell.type) << cell.formula << " '" << cell.text << "' "
        << Num(cell.number) << ' ';
    PutStyleId(out, book, cell.style);
    out << '\n';
  });
}

// Everything the build produces, as text; the company folder reads "<folder>".
String DumpBuild(const WorkbookGrid& book, const Report16BuildResult& r, const String& status,
                 const String& steps, const String& folder) {
  std::ostringstream out;
  // An empty historyToEnter adds nothing at all, while an empty failure or warning still leaves
  // its pair of quotes.
  out << "result " << r.completed << ' ' << r.sheets << ' ' << r.hidePrintAll << ' ' << r.hideEditMenus << " '"
      << r.failure << "' '" << r.historyWarning << "'"
      << (r.historyToEnter.empty() ? String() : " to enter '" + r.historyToEnter + "'") << " layout " << r.layout.variant.retail << r.layout.variant.unicap
      << r.layout.variant.method5 << ' ' << r.layout.sheets << " map";
  for (long k = r.layout.map.LBound(); k <= r.layout.map.UBound(); ++k) out << ' ' << r.layout.map.Get(k);
  out << "\nstatus " << status << "\nsteps " << steps << '\n';
  out << "book sheets " << book.NumSheets() << " current " << book.Sheet() << " modified " << book.Modified()
      << " headings " << book.ShowColHeading() << book.ShowRowHeading() << ' ' << book.RowHeadingWidth() << " grid "
      << book.ScreenGridColor() << " options " << book.GridOption('A') << book.GridOption('I') << '\n';
  // Sheets count from 1, and the last row and new-history flag in the shared state are indexed by
  // the same sheet number, so each is written right after its sheet.
  for (Long s = 1; s <= book.NumSheets(); ++s) {
    PutSheet(out, book, s);
    out << " state " << g.SheetLastRow.Get(s) << ' ' << g.SheetHasNewHistory.Get(s) << '\n';
  }
  // These are read from the live shared state, so the dump has to be taken before another company
  // is written or the state is reset.
  out << "g " << g.PeriodsClosed << ' ' << g.SelectedPeriod << ' ' << g.CurrentPool << ' ' << g.GridPoolNumber << ' '
      << g.ReportZoom << ' ' << g.ShadePattern << ' ' << g.ShadeForeColor << ' ' << g.ShadeBackColor << ' '
      << g.LastActiveSheet << ' ' << g.ReportSelector << ' ' << g.AltDisplay << ' ' << g.BuilderWriting << " '"
      << g.DiskDriveDefault << "'\n";
  String text = out.str();
  // The temporary folder differs from run to run and would change the fingerprint. The test for an
  // empty folder ends the loop at once, since an empty search text is found at every position. The
  // search resumes at the replacement, which has no slash and so cannot match a folder ending in
  // one.
  for (size_t at = text.find(folder); !folder.empty() && at != String::npos; at = text.find(folder, at))
    text.replace(at, folder.size(), "<folder>");
  return text;
}

struct Case {
  const char* name;
  CompanyShape shape;
  // Runs after the company folder is written, so what it sets in the shared state is what the
  // build starts from.
  std::function<void(PoolHistoryBuildConfig&)> configure;  // before the build (config and state)
  const char* failAt;  // a step that fails on pool 2 ("" for none)
  // The digest of the whole DumpBuild text, with the folder already replaced.
  std::uint64_t expected;
};

CompanyShape Shape(int periods, std::vector<PoolHistory> pools, bool retail = false, int method = SingleIndex) {
  CompanyShape shape;
  shape.periodsClosed = periods;
  shape.retail = retail;
  shape.method = method;
  shape.pools = std::move(pools);
  return shape;
}

// Each case gets its own folder, book and configuration, is built once, and has its dump compared
// with both the fingerprint and the kept text. The checks do not stop the test, so one run reports
// all the cases that differ.
TEST(BuildWholeOutput, EachPathGivesTheRecordedWorkbookAndState) {
  const auto nothing = [](PoolHistoryBuildConfig&) {};
  CompanyShape unicap = Shape(4, {GrowingPool("ONE", 1, 4, 1000), GrowingPool("TWO", 2, 3, 2500)});
  unicap.unicapMode = UnicapOneRate;
  CompanyShape thousands = Shape(3, {GrowingPool("ONE", 1, 3, 1000), GrowingPool("TWO", 1, 3, 2000)}, true, DualIndex);
  thousands.roundToThousands = -3;
  // The position in this table names the kept file: the first case is build_1.txt. A case inserted
  // in the middle shifts the files of those after it, so new cases belong at the end.
  const Case cases[] = {
      {"cost, a later base, an empty and a waiting pool",
       Shape(5, {GrowingPool("ONE", 1, 5, 1000), GrowingPool("TWO", 2, 4, 2000), PoolHistory{},
                 PoolHistory{"WAITS", 3, {}, {}}}),
       nothing, "", 18367178034675208333ull},
      {"retail dual index in thousands", thousands, nothing, "", 5050024833367061584ull},
      {"UNICAP, recomputed with the inventory without UNICAP", unicap,
       [](PoolHistoryBuildConfig&) {
         g.WithUnicap = "T";
         // A rate for each of the two pools in each of the four closed periods of this shape.
         for (int p = 1; p <= 2; ++p)
           for (int k = 1; k <= 4; ++k) g.PoolUnicapRate(p, k) = 0.1;
       },
       "", 12234652908461064021ull},
      {"an earlier period", Shape(5, {GrowingPool("ONE", 1, 5, 1000), GrowingPool("TWO", 1, 5, 3000)}),
       [](PoolHistoryBuildConfig&) { g.SelectedPeriod = 3; }, "", 17465124931531849916ull},
      {"the export view with the data path", Shape(2, {GrowingPool("ONE", 1, 2, 1000), GrowingPool("TWO", 1, 2, 2000)}),
       [](PoolHistoryBuildConfig&) {
         g.SavingAsExcel = 1;
         g.PrintDataPath = 1;
         g.LegalSizePaper = 1;
       },
       "", 6017714790450072117ull},
      {"no reportable pool", Shape(1, {PoolHistory{"LATER", 2, {}, {}}}), nothing, "", 4843391812386457171ull},
      {"a bare configuration: no combined sheet, no heading or finishing steps",
       Shape(3, {GrowingPool("ONE", 1, 3, 1000), GrowingPool("TWO", 1, 3, 2000)}),
       [](PoolHistoryBuildConfig& c) {
         // Report 16 puts the pool name in column 2 and the data path in column 5, so 3 and 6 show
         // that the build takes both from the configuration. The two null steps must be skipped
         // without failing the build.
         c.reportName = "Report X";
         c.title = "TITLE";
         c.combinedSheet = false;
         c.poolNameColumn = 3;
         c.dataPathColumn = 6;
         c.smallLongDataPath = false;
         c.heading = nullptr;
         c.finishSheet = nullptr;
         g.PrintDataPath = 1;
       },
       "", 17647747685009336723ull},
      {"a failure on pool 2's fill", Shape(3, {GrowingPool("ONE", 1, 3, 1000), GrowingPool("TWO", 1, 3, 2000)}),
       nothing, "filling the sheet", 2784605117328549230ull},
  };
  int index = 0;
  for (const Case& c : cases) {
    ++index;
    testing::TempDir dir;
    const String folder = dir.path() + "/";
    histco::WriteCompany(folder, c.shape);
    // Half a day past midnight is noon. The clock stays fixed until the end of the pass, so a date
    // or time the build takes from it is the same in each run.
    const ScopedFixedClock clock(DateSerial(2026, 3, 14) + 0.5);
    // Made anew for each case, so the bare configuration does not carry over into the case after
    // it.
    PoolHistoryBuildConfig config = Report16BuildConfig();
    c.configure(config);
    String steps;
    const String failAt = c.failAt;
    // The step is noted before the error is raised, so the failing step itself appears in the
    // dump. The hook holds references to steps and failAt, which live only for this pass.
    SetReport16StepHook([&](Integer pool, const String& step) {
      steps += CStr(pool) + ":" + step + ";";
      if (pool == 2 && step == failAt) RaiseError(kErrDivisionByZero);
    });
    String status;
    Report16BuildHooks hooks;
    // A plus marks a shown status and a minus a hidden one, as in "+Loading Pool  1 of 4...Please
    // Be Patient.;".
    hooks.status = [&](bool visible, const String& text) { status += (visible ? "+" : "-") + text + ";"; };
    ScriptedDialogs dialogs;
    // Only a failing case expects a message box, and its text must name the failed step in
    // parentheses.
    if (!failAt.empty())
      dialogs.ExpectMsgBox(config.reportName, TextMatch::Contains("(" + failAt + ")"), vbOK, vbOKOnly + vbCritical);
    WorkbookGrid book;
    const Report16BuildResult r = BuildPoolHistoryWorkbook(book, config, hooks);
    // Cleared before the locals it refers to go out of scope.
    SetReport16StepHook(nullptr);
    const String text = DumpBuild(book, r, status, steps, folder);
    EXPECT_EQ(r.completed, failAt.empty()) << c.name << ": " << r.failure;
    // An intended change of output needs both the number in the table and the kept file renewed,
    // as the two are checked separately.
    EXPECT_EQ(testsupport::TextDigest(text), c.expected) << c.name;
    EXPECT_TRUE(testsupport::MatchesWholeOutput(
        text, "tests/reports/report16/whole_output/build_" + std::to_string(index) + ".txt"))
        << c.name;
  }
  // The cases leave their settings in the shared state, so it is reset for the tests that run
  // afterwards.
  ResetSharedState();
}

}  // namespace
}  // namespace tw
