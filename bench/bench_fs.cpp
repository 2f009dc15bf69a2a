// Cost of resolving Windows-spelled paths: the exact spelling (one stat per component)
// against a spelling that differs in case (a scan of the folder).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_support.h"
#include "platform/fs/path.h"
#include "platform/fs/textfile.h"
#include "platform/kestrix/kestrix.h"

namespace {

// Fills a fresh temporary folder with file0.dat, file1.dat and so on, then Coinfow.dat, so an
// argument of 10 gives 11 files. The caller must remove the folder.
std::string MakeFolder(int entries) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "twbench-XXXXXX").string();
  // mkdtemp overwrites the six X's in place, so it needs the writable buffer of tmpl.
  std::string dir = ::mkdtemp(tmpl.data());
  for (int i = 0; i < entries; ++i) std::ofstream(dir + "/file" + std::to_string(i) + ".dat") << "x";
  std::ofstream(dir + "/Coinfow.dat") << "x";
  return dir;
}

void BM_ResolveExactSpelling(benchmark::State& state) {
  // The folder is built before the loop and removed after it, so neither is timed.
  std::string dir = MakeFolder(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(tw::FileExists(dir + "/Coinfow.dat"));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ResolveExactSpelling)->Arg(10)->Arg(1000);

void BM_ResolveOtherCase(benchmark::State& state) {
  std::string dir = MakeFolder(static_cast<int>(state.range(0)));
  // Both the separator and the case differ from the name on disk.
  for (auto _ : state) benchmark::DoNotOptimize(tw::FileExists(dir + "\\COINFOW.DAT"));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ResolveOtherCase)->Arg(10)->Arg(1000);

void BM_ExistPattern(benchmark::State& state) {
  std::string dir = MakeFolder(static_cast<int>(state.range(0)));
  // MakeFolder writes only .dat names, so nothing matches and no early match can shorten the
  // search.
  for (auto _ : state) benchmark::DoNotOptimize(tw::Exist(dir + "\\*.cpi"));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ExistPattern)->Arg(10)->Arg(1000);

// Whole read of a history file the size of a large company's (3.3 MB).
void BM_ReadFileBytes(benchmark::State& state) {
  std::string dir = MakeFolder(0);
  std::string file = dir + "/bhist.dat";
  std::string bytes(3'300'000, '\0');
  // Keeps the low byte of the product: i = 2 gives 262, stored as 6. As 131 is odd, all 256 byte
  // values occur, line ends and NULs included.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131u);
  // The temporary stream closes at the end of this statement, so the data is flushed before the
  // first timed read.
  std::ofstream(file, std::ios::binary) << bytes;
  for (auto _ : state) benchmark::DoNotOptimize(tw::ReadFileBytes(file).size());
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMicrosecond);

}  // namespace

TW_BENCHMARK_MAIN()
