// The company search over a data folder of 1,500 company folders (10 client groups of 150
// companies, each company folder holding its setup file and three other files): the
// search itself, the search with the found lists filled and the company tree built, and
// as the floor a bare recursive listing of the same folders.
//
//   bench_company_search --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "bench/bench_support.h"
#include "core/state/shared_state.h"
#include "shell/logic/company_search.h"
#include "shell/logic/company_tree.h"

namespace {

namespace stdfs = std::filesystem;

const int kGroups = tw::bench::FixtureSize(10, 3);
const int kCompaniesPerGroup = tw::bench::FixtureSize(150, 10);

const stdfs::path& DataFolder() {
  // Removed with its contents when the program ends.
  static tw::bench::ScratchFolder scratch;
  static const stdfs::path folder = [] {
    scratch.Create("tw_bench_search");
    const stdfs::path& root = scratch.path;
    char name[32];
    for (int gIndex = 0; gIndex < kGroups; ++gIndex) {
      std::snprintf(name, sizeof name, "Group%02d", gIndex);
      const stdfs::path group = root / name;
      for (int c = 0; c < kCompaniesPerGroup; ++c) {
        std::snprintf(name, sizeof name, "Client%03d", c);
        const stdfs::path company = group / name;
        stdfs::create_directories(company);
        std::ofstream(company / "coinfow.dat") << "Company name:Client " << c << "\r\n"
                                               << "Period name for last period closed:12/31/2023\r\n";
        for (const char* other : {"bhist.dat", "ipicinfw.dat", "act12_23.prn"}) std::ofstream(company / other) << "x";
      }
    }
    return root;
  }();
  return folder;
}

void BM_SearchCompanyFolders(benchmark::State& state) {
  const tw::String top = DataFolder().string();
  size_t found = 0;
  for (auto _ : state) {
    tw::CompanySearchResult result = tw::SearchCompanyFolders(top);
    found = result.companies.size();
    benchmark::DoNotOptimize(result);
  }
  if (found != static_cast<size_t>(kGroups * kCompaniesPerGroup)) state.SkipWithError("wrong number of companies found");
  state.counters["companies"] = static_cast<double>(found);
}
BENCHMARK(BM_SearchCompanyFolders)->Unit(benchmark::kMillisecond);

void BM_SearchStoreAndBuildTree(benchmark::State& state) {
  const tw::String top = DataFolder().string();
  for (auto _ : state) {
    tw::CompanySearchResult result = tw::SearchCompanyFolders(top);
    tw::StoreFoundCompanies(result.companies);
    auto items = tw::BuildCompanyTree();
    benchmark::DoNotOptimize(items);
  }
}
BENCHMARK(BM_SearchStoreAndBuildTree)->Unit(benchmark::kMillisecond);

// The floor: listing the same folders with nothing else done.
void BM_RecursiveListingFloor(benchmark::State& state) {
  const stdfs::path top = DataFolder();
  for (auto _ : state) {
    size_t entries = 0;
    for (const auto& entry : stdfs::recursive_directory_iterator(top)) {
      benchmark::DoNotOptimize(entry);
      ++entries;
    }
    benchmark::DoNotOptimize(entries);
  }
}
BENCHMARK(BM_RecursiveListingFloor)->Unit(benchmark::kMillisecond);

}  // namespace

TW_BENCHMARK_MAIN()
