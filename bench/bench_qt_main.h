// The main of a benchmark program whose code needs Qt: Qt is loaded and its application
// object made (on the offscreen platform unless one is named) before any timing, as in
// the program, which always has Qt loaded. An error of a benchmark fails the program
// (RunBenchmarks).
#pragma once
#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench/bench_support.h"

#define TW_BENCHMARK_MAIN_WITH_QT()                                                             \
  int main(int argc, char** argv) {                                                             \
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen"); \
    QApplication app(argc, argv);                                                               \
    benchmark::Initialize(&argc, argv);                                                         \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;                           \
    const int status = tw::bench::RunBenchmarks();                                              \
    benchmark::Shutdown();                                                                      \
    return status;                                                                              \
  }
