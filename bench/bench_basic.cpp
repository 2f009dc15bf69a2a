// Format and the number-to-text conversions run once per report cell; these measure
// the common report pictures.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "platform/basic/convert.h"
#include "platform/basic/format.h"

namespace {

void BM_FormatAmount(benchmark::State& state) {
  double v = 1234567.8912;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tw::Format(v, "#,###,###,##0.000"));
    // The step moves the last of the three decimals shown, so successive passes format different
    // numbers instead of repeating one text.
    v += 0.001;
  }
}
BENCHMARK(BM_FormatAmount);

void BM_FormatIndex(benchmark::State& state) {
  float v = 1.0523f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tw::Format(v, "0.######"));
    v += 0.0001f;
  }
}
BENCHMARK(BM_FormatIndex);

void BM_CStrDouble(benchmark::State& state) {
  // One third has no exact binary form, so the conversion starts with a long run of digits, not a
  // short round number.
  double v = 1.0 / 3;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tw::CStr(v));
    v += 1.5;
  }
}
BENCHMARK(BM_CStrDouble);

void BM_Val(benchmark::State& state) {
  // The blanks on both sides make Val deal with spaces as well as digits.
  for (auto _ : state) benchmark::DoNotOptimize(tw::Val("  1234567.891 "));
}
BENCHMARK(BM_Val);

}  // namespace

TW_BENCHMARK_MAIN()
