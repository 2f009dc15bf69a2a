// The IPIC run: phases 1 to 8 (preparation to BLS weights) and the whole run with its
// reports, a PPI run over a 7,000-line catname.ppi, 10,000-line index files and a
// 2,000-line sheet, and a CPI run over the BLS sample files; and the reading of one
// 10,000-line index file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/state/shared_state.h"
#include "ipic/computations/run_hooks.h"
#include "ipic/driver/ipic_run.h"
#include "ipic/indexfiles/logic/reference_opener.h"

namespace tw::bench {
namespace {

// The BLS sample files of the repository.
const std::string kBlsData = std::string(TW_SOURCE_DIR) + "/sample-data/bls/";

// The carriage return is dropped so that the last field of a line compares and parses cleanly;
// WriteLines puts it back. Blank lines are kept, and a file that can't be opened gives an empty
// vector.
std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

void WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  // Binary mode keeps the line ends exactly as written, without a platform turning "\n" into a
  // second "\r\n".
  std::ofstream out(path, std::ios::binary);
  for (const std::string& l : lines) out << l << "\r\n";
}

// Splits at runs of white space, so column padding yields no empty fields. A blank line gives an
// empty vector, and MakeLargePpiFiles calls front() on the result, so the sample's rows must hold
// text.
std::vector<std::string> Fields(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> fields;
  for (std::string f; in >> f;) fields.push_back(f);
  return fields;
}

// Only lengthens: a text already at or over the width is returned whole, with no blank added.
std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// A large PPI list and index file made from the sample files: every code of the sample
// index file, each followed by derived codes (the code and a two-digit suffix) with
// scaled values, until the index file has `indexRows` codes. The list names the same
// codes in the same order.
struct LargePpiFiles {
  std::vector<std::string> list;   // catname.ppi
  std::vector<std::string> index;  // index file of the sample's year
};

// Variant 0 takes the sample's rows under their own codes; later variants go through the same rows
// again with a suffix and scaled values. It stops at the wanted size or after variant 98, so a
// small sample can give fewer rows than asked.
LargePpiFiles MakeLargePpiFiles(std::size_t indexRows) {
  const std::vector<std::string> names = ReadLines(std::filesystem::path(kBlsData) / "catname.ppi");
  const std::vector<std::string> sample = ReadLines(std::filesystem::path(kBlsData) / "indx2016.ppi");
  std::map<std::string, std::string> nameOf;
  // Data starts at index 2, after the two heading lines; the sample index file is read in the same
  // way.
  for (std::size_t i = 2; i < names.size(); ++i) {
    const std::string code = names[i].substr(0, names[i].find(' '));
    // Searching from the end of the code skips the padding before the name. A line with a code and
    // no name gives npos, and the code then serves as its name.
    const std::size_t at = names[i].find_first_not_of(' ', code.size());
    nameOf[code] = at == std::string::npos ? code : names[i].substr(at);
  }
  std::set<std::string> used;
  // Holding all the sample's own codes from the start prevents a derived code from repeating one
  // that appears further down the sample.
  for (std::size_t i = 2; i < sample.size(); ++i) used.insert(Fields(sample[i]).front());
  LargePpiFiles files;
  files.list = {names[0], names[1]};
  files.index = {sample[0], sample[1]};
  // The two heading lines are counted in files.index, hence the 2 added.
  const std::size_t wanted = indexRows + 2;
  for (int variant = 0; variant < 99 && files.index.size() < wanted; ++variant) {
    for (std::size_t i = 2; i < sample.size() && files.index.size() < wanted; ++i) {
      const std::vector<std::string> fields = Fields(sample[i]);
      const std::string& base = fields.front();
      std::string code = base;
      std::string name = nameOf.count(base) > 0 ? nameOf[base] : "Category " + base;
      if (variant > 0) {
        // The suffix is 50 plus the variant, so variant 1 of a code ends in 51 and variant 2 in
        // 52.
        code = base + std::to_string(50 + variant);
        // insert() reports false for a code already taken. The row is then skipped before either
        // file gets a line, which keeps list and index in step.
        if (!used.insert(code).second) continue;
        name += " - derived variant " + std::to_string(variant);
      }
      std::string row = Padded(code, 13);
      for (std::size_t m = 1; m < fields.size(); ++m) {
        char value[32];
        // Variant 5 scales by 1.02, so 100.0 becomes 102.0, printed with one decimal. std::stod
        // throws on a field that does not start with a number, so the sample's fields after the
        // code must be numeric.
        std::snprintf(value, sizeof value, "%.1f", std::stod(fields[m]) * (1.0 + 0.004 * variant));
        // The last value is left unpadded, so a row ends without trailing blanks.
        row += m + 1 < fields.size() ? Padded(value, 8) : std::string(value);
      }
      files.index.push_back(row);
      files.list.push_back(Padded(code, 13) + name);
    }
  }
  return files;
}

// Setup writes the files and the sheet once for a fixture; State then loads the shared state from
// them and is called before a run. State relies on the folder and sheet that Setup made.
struct RunFixture {
  ScratchFolder folder;
  // One entry for an input line: the category code, then the amount or marker.
  std::vector<std::vector<std::string>> sheet;
  bool ppi = true;

  // Call it once for a fixture: it appends to `sheet`, and copy_file throws when the target file
  // is already there.
  void Setup(bool ppiRun) {
    ppi = ppiRun;
    folder.Create(ppi ? "tw_bench_driver_ppi" : "tw_bench_driver_cpi");
    if (ppi) {
      const LargePpiFiles large = MakeLargePpiFiles(static_cast<std::size_t>(FixtureSize(10000, 600)));
      std::vector<std::string> list = large.list;
      // The count includes the two headings, so 7,000 lines name 6,998 codes. The index files keep
      // their 10,000 rows, and the rows past the cut have codes that the list lacks.
      list.resize(static_cast<std::size_t>(FixtureSize(7000, 420)));
      WriteLines(folder.path / "catname.ppi", list);
      std::filesystem::copy_file(std::filesystem::path(kBlsData) / "blswts.ppi", folder.path / "blswts.ppi");
      // The 10,000-line index file as the files of 2016 and 2015.
      for (const char* year : {"2016", "2015"}) {
        std::vector<std::string> lines = large.index;
        for (std::size_t h = 0; h < 2; ++h) {
          // Only the two headings change; the values are the same in both files. Stepping 4 past
          // the replaced year is essential for 2016, where the text is replaced by itself and
          // would otherwise be found at the same place forever.
          for (std::size_t at = 0; (at = lines[h].find("2016", at)) != std::string::npos; at += 4) {
            lines[h].replace(at, 4, year);
          }
        }
        WriteLines(folder.path / ("indx" + std::string(year) + ".ppi"), lines);
      }
      // Every third code of the list on the sheet: 2,000 lines with amounts and markers.
      for (std::size_t i = 2; i < list.size() && sheet.size() < 2000; i += 3) {
        const std::string code = list[i].substr(0, list[i].find(' '));
        // The first line gets 100 and the ninth 108; the tenth gets "*", and so does every tenth
        // after it. The eleventh goes on with 110.
        const std::string cell = sheet.size() % 10 == 9 ? "*" : std::to_string(100 + sheet.size());
        sheet.push_back({code, cell});
      }
    } else {
      for (const char* name : {"catname.cpi", "blswts.cpi", "indx2016.cpi", "indx2015.cpi"}) {
        std::filesystem::copy_file(std::filesystem::path(kBlsData) / name, folder.path / name);
      }
      for (const char* code : {"SEFA01", "SEFA02", "SEFB01", "SEFC01", "SEHJ01", "SEHJ02", "SEFV01", "SEFJ01"}) {
        sheet.push_back({code, "1000"});
      }
    }
  }

  // Resets and refills the shared state, which a run changes, so that runs start alike. The files
  // in the folder are left as they are.
  void State() {
    ResetSharedState();
    g.DiskDriveDefault = folder.path.string() + "/";
    g.HoldSysInfoProg = folder.path.string();
    g.HoldSysInfoData = folder.path.string();
    g.ProgramVersion = "5.4.14";
    g.IpicYear = 2016;
    g.IpicPeriodLabel = "DECEMBER 31, 2016";
    g.YearEndMonth() = "DECEMBER";
    g.YearEndMonthNumber() = 12;
    g.IndexMonth() = "DECEMBER";
    g.PriorYearIndexMonth() = "DECEMBER";
    g.InflationFactorPercent() = "100%";
    g.PoolCount = 2;
    g.PoolName(1) = "ONE";
    g.PoolName(2) = "TWO";
    g.TenPercentPools(0) = 1;
    for (Integer c = 1; c <= 15; ++c) {
      // The two assignments differ for category 6 alone: it goes to pool 2 here and to pool 1 in
      // the next line. Categories 1 to 5 are in pool 1 and 7 to 15 in pool 2 in both.
      g.CategoryPoolNumber(2, c) = c <= 5 ? 1 : 2;
      g.CategoryPoolNumber(0, c) = c <= 6 ? 1 : 2;
    }
    // Input lines start at row 5, so the upper bound is the line count plus 4: 2,000 lines fill
    // rows 5 to 2004.
    g.InputSheet.ReDim(0, static_cast<long>(sheet.size()) + 4, 0, 4);
    for (std::size_t r = 0; r < sheet.size(); ++r) {
      for (std::size_t c = 0; c < sheet[r].size(); ++c) g.InputSheet(static_cast<long>(r) + 5, static_cast<long>(c) + 1) = sheet[r][c];
    }
  }
};

// The phases run in this order and the first to return false stops the rest. Each call needs a new
// context and a shared state freshly set by State.
bool PhasesOneToEight(IpicRunContext& run) {
  // The settings are copied before PrepareRun, so the context holds them as they stood ahead of
  // the phases.
  run.SettingsAtStart = IpicSettingsAtStart{IpicSettings(g), g.TenPercentPools, g.CategoryPoolNumber};
  run.CompanyPoolCount = g.PoolCount;
  return PrepareRun(run) && ScanInputSheet(run) && LoadCategoryList(run) && LoadCategoryNames(run) &&
         CheckPoolNumbers(run) && AssignPools(run) && CheckPresence(run) && LoadBlsWeights(run);
}

void RunPhases(benchmark::State& state, bool ppi) {
  AnswerFirstButton answers;
  DialogService* previous = SetDialogService(&answers);
  RunFixture fixture;
  fixture.Setup(ppi);
  std::size_t rows = 0;
  // Only the phases are on the clock; loading the state, checking the result and closing the files
  // are not.
  for (auto _ : state) {
    state.PauseTiming();
    fixture.State();
    IpicRunContext run;
    state.ResumeTiming();
    const bool done = PhasesOneToEight(run);
    state.PauseTiming();
    if (!done || g.IpicYear != 2016 || g.IpicStatus != IpicRunNoEarlyEnd) state.SkipWithError("the run ended early");
    // Both ends are inclusive, hence the 1 added. The reference files still open are closed next,
    // from the highest number down, so they don't pile up over the iterations.
    rows = static_cast<std::size_t>(g.CategoryRowIndex - g.FirstCategoryRow + 1);
    while (OpenIpicReferenceFileCount() > 0) CloseIpicReferenceFile(g.FileNumber--);
    state.ResumeTiming();
  }
  state.counters["category_rows"] = static_cast<double>(rows);
  // `answers` is local, so the previous service must be back in place before this function
  // returns.
  SetDialogService(previous);
}

void BM_IpicRunPhases1To8Ppi(benchmark::State& state) { RunPhases(state, true); }
void BM_IpicRunPhases1To8Cpi(benchmark::State& state) { RunPhases(state, false); }

BENCHMARK(BM_IpicRunPhases1To8Ppi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IpicRunPhases1To8Cpi)->Unit(benchmark::kMillisecond);

// Answers like AnswerFirstButton and keeps the last title asked.
class AnswerAndNote : public AnswerFirstButton {
 public:
  // Holds the title and the prompt together, as "title: prompt", for the error text of WholeRun.
  std::string lastTitle;

 protected:
  int DoMsgBox(const String& prompt, int buttons, const String& title) override {
    // Noted before the base class answers, so the last message before an early end is the one
    // kept.
    lastTitle = title + ": " + prompt;
    return AnswerFirstButton::DoMsgBox(prompt, buttons, title);
  }
};

// The whole run through its thirteen phases, reports built, no window. The PPI run uses
// the dual index method, so the four index months read the 10,000-line files.
void WholeRun(benchmark::State& state, bool ppi) {
  AnswerAndNote answers;
  DialogService* previous = SetDialogService(&answers);
  RunFixture fixture;
  fixture.Setup(ppi);
  for (auto _ : state) {
    state.PauseTiming();
    fixture.State();
    // Follows State because it takes the pool count set there.
    g.ResizePoolInputArrays(g.PoolCount);
    if (ppi) {
      g.LayerPricingMethod = 5;
      // June here beside the December set by State, for the current and the prior year, makes the
      // four index months.
      g.InflatorIndexMonth() = "JUNE";
      g.InflatorPriorYearIndexMonth() = "JUNE";
    }
    state.ResumeTiming();
    RunIpicCalculation();
    if (g.IpicYear != 2016 || g.IpicStatus != IpicRunNoEarlyEnd) {
      // The last message shown usually tells why the run stopped, so it goes into the error.
      // Leaving by break rather than return still reaches the line that restores the dialog
      // service.
      state.SkipWithError(("the run ended early: " + answers.lastTitle).c_str());
      break;
    }
  }
  SetDialogService(previous);
}

void BM_IpicWholeRunPpi(benchmark::State& state) { WholeRun(state, true); }
void BM_IpicWholeRunCpi(benchmark::State& state) { WholeRun(state, false); }

// One 10,000-line PPI index file read for the 7,000 category rows of the run.
void BM_IpicReadIndexFile(benchmark::State& state) {
  AnswerFirstButton answers;
  DialogService* previous = SetDialogService(&answers);
  RunFixture fixture;
  fixture.Setup(true);
  fixture.State();
  IpicRunContext run;
  // The phases run once, off the clock, because they set the category rows that the reading fills.
  if (!PhasesOneToEight(run)) state.SkipWithError("the run ended early");
  // Sized only after the phases, since the row bounds come from them.
  run.RawCategoryIndex.ReDim(1, 2, g.FirstCategoryRow, g.CategoryRowIndex);
  g.MissingIndexMarks.ReDim(g.FirstCategoryRow, g.CategoryRowIndex);
  for (auto _ : state) {
    // Set again in each pass, so that a reading does not depend on what the one before left in
    // these fields.
    g.IndexFileYear = "2";
    g.IndexMonthLabel = "DEC2016";
    g.IndexTypeSlot = 2;
    if (!OpenIndexFile(run)) state.SkipWithError("the file was not found");
  }
  state.counters["category_rows"] = static_cast<double>(g.CategoryRowIndex - g.FirstCategoryRow + 1);
  while (OpenIpicReferenceFileCount() > 0) CloseIpicReferenceFile(g.FileNumber--);
  SetDialogService(previous);
}

BENCHMARK(BM_IpicWholeRunPpi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IpicWholeRunCpi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IpicReadIndexFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw::bench

TW_BENCHMARK_MAIN()
