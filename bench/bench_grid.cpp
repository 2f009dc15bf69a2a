// The workbook grid at report size: 150 sheets of 110 rows by 24 columns of formatted
// numbers, filled and then read back cell by cell as displayed text.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "platform/grid/workbook_grid.h"

namespace {

// The number of sheets of the workbook (a few when CTest only runs the program).
const int kSheets = tw::bench::FixtureSize(150, 4);

const char* const kPictures[] = {"#,###,###,##0", "#.000000", "#,###", "$###,###", "0.00%", "#,##0.000"};

void FillBook(tw::WorkbookGrid& g) {
  g.SetNumSheets(kSheets);
  for (tw::Long s = 1; s <= kSheets; ++s) {
    g.SetSheet(s);
    g.SetMaxRow(110);
    g.SetMaxCol(24);
    for (tw::Long c = 1; c <= 24; ++c) {
      g.SetSelection(-1, c, -1, c);
      g.SetNumberFormat(kPictures[c % 6]);
    }
    for (tw::Long r = 1; r <= 110; ++r)
      for (tw::Long c = 1; c <= 24; ++c) g.SetNumberRC(r, c, (r * 1000.0 + c) / 7.0 * (s % 3 == 0 ? -1 : 1));
  }
}

void BM_FillAndReadAsText(benchmark::State& state) {
  for (auto _ : state) {
    tw::WorkbookGrid g;
    FillBook(g);
    size_t chars = 0;
    for (tw::Long s = 1; s <= kSheets; ++s) {
      g.SetSheet(s);
      for (tw::Long r = 1; r <= 110; ++r)
        for (tw::Long c = 1; c <= 24; ++c) chars += g.TextRC(r, c).size();
    }
    benchmark::DoNotOptimize(chars);
  }
  state.SetItemsProcessed(state.iterations() * kSheets * 110 * 24);
}
BENCHMARK(BM_FillAndReadAsText)->Unit(benchmark::kMillisecond)->Repetitions(tw::bench::Times(5))->ReportAggregatesOnly(true);

void BM_ReadAsTextOnly(benchmark::State& state) {
  tw::WorkbookGrid g;
  FillBook(g);
  for (auto _ : state) {
    size_t chars = 0;
    for (tw::Long s = 1; s <= kSheets; ++s) {
      g.SetSheet(s);
      for (tw::Long r = 1; r <= 110; ++r)
        for (tw::Long c = 1; c <= 24; ++c) chars += g.TextRC(r, c).size();
    }
    benchmark::DoNotOptimize(chars);
  }
  state.SetItemsProcessed(state.iterations() * kSheets * 110 * 24);
}
BENCHMARK(BM_ReadAsTextOnly)->Unit(benchmark::kMillisecond)->Repetitions(tw::bench::Times(5))->ReportAggregatesOnly(true);

}  // namespace

TW_BENCHMARK_MAIN()
