// What the benchmark programs share: the size of a fixture, a dialog service that answers
// every question with its first button, the program's own temporary folder and scratch
// folders in it (removed at exit), a check on the fixture's own file work, and the setup
// file of a benchmark company.
#pragma once
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "core/engine/current_period.h"
#include "core/files/company_setup.h"
#include "core/files/company_transaction.h"
#include "core/files/file_result.h"
#include "core/files/layer_history.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "platform/fs/fs.h"

namespace tw::bench {

// Runs the benchmarks the command line names, reported on the console, and gives the
// program's exit status: 1 when any of them ended with an error (SkipWithError), so that a
// benchmark that did not run fails the program, and CTest's run of it.
inline int RunBenchmarks() {
  class NotingErrors : public benchmark::ConsoleReporter {
   public:
    // In colour only on a terminal, as the library's own report.
    NotingErrors() : ConsoleReporter(::isatty(STDOUT_FILENO) != 0 ? OO_Color : OO_None) {}
    bool failed = false;
    void ReportRuns(const std::vector<Run>& runs) override {
      for (const Run& run : runs) failed = failed || run.error_occurred;
      ConsoleReporter::ReportRuns(runs);
    }
  } reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return reporter.failed ? 1 : 0;
}


// The size of a fixture: `full` for the figures, `smoke` when CTest runs the program once
// only to see that it runs to its end (TW_BENCH_SMOKE set).
inline int FixtureSize(int full, int smoke) { return std::getenv("TW_BENCH_SMOKE") != nullptr ? smoke : full; }
// How many times a benchmark measures (its iterations or repetitions): `full` for the
// figures, once when CTest only runs the program to its end.
inline int Times(int full) { return FixtureSize(full, 1); }

// Answers every question with its first button (Yes / OK): nobody is there to ask.
class AnswerFirstButton : public DialogService {
 protected:
  int DoMsgBox(const String&, int buttons, const String&) override { return MsgBoxAnswers(buttons).front(); }
  String DoInputBox(const String&, const String&, const String&) override { return String(); }
  FileDialogResult DoFileDialog(const FileDialogRequest&) override { return FileDialogResult::Cancelled(); }
};

// The program's own folder: made (mkdtemp) in the temporary folder before main runs, and
// named by TMPDIR from then on, so that whatever the program and the code it measures put in
// the temporary folder lies in it, and two runs at once share nothing. Removed with its
// contents when the program ends, by returning from main or through Stop.
class ProgramFolder {
 public:
  ProgramFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tw-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("benchmark: no folder of its own in the temporary folder");
      std::_Exit(1);
    }
    path_ = pattern;
    ::setenv("TMPDIR", path_.c_str(), 1);
    RemovedOnFatalSignals(pattern);
  }
  ~ProgramFolder() {
    if (::getpid() != owner_) return;  // a child process of the program leaves it
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  // A program killed by a signal (a crash, an interrupt) removes the folder too: the handler
  // runs "rm -rf" on it in a child (nothing in the handler allocates), then ends the program
  // by the same signal. A child process of the program (a reader run apart) leaves it.
  static inline char removeArgs_[3][4096] = {"rm", "-rf", ""};
  static inline pid_t owner_ = 0;
  static void RemovedOnFatalSignals(const std::string& path) {
    if (path.size() >= sizeof removeArgs_[2]) return;
    std::memcpy(removeArgs_[2], path.c_str(), path.size() + 1);
    owner_ = ::getpid();
    struct sigaction action {};
    action.sa_handler = [](int number) {
      char* argv[] = {removeArgs_[0], removeArgs_[1], removeArgs_[2], nullptr};
      const pid_t child = ::getpid() == owner_ ? ::vfork() : -1;
      if (child == 0) {
        ::execv("/bin/rm", argv);
        ::_exit(127);
      }
      if (child > 0) ::waitpid(child, nullptr, 0);
      ::signal(number, SIG_DFL);
      ::raise(number);
    };
    ::sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (int number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGINT, SIGTERM, SIGHUP})
      ::sigaction(number, &action, nullptr);
  }

  std::filesystem::path path_;
};
inline ProgramFolder kProgramFolder;

// Ends the program at once when its fixture cannot be made, the program's folder removed.
[[noreturn]] inline void Stop(const std::string& why) {
  std::fprintf(stderr, "benchmark fixture: %s\n", why.c_str());
  std::exit(1);
}

// A fresh folder "<stem>_<pid>" in the program's folder, removed with its contents when this
// goes.
struct ScratchFolder {
  std::filesystem::path path;
  void Create(const std::string& stem) {
    path = kProgramFolder.Path() / (stem + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

// The fixture's file work and engine runs must succeed, or the numbers mean nothing.
inline void Require(const FileResult& result) {
  if (!result.ok) Stop(result.message);
}
inline void Require(const EngineOutcome& outcome) {
  if (!outcome.ok) Stop(outcome.reason);
}

// What a benchmark company's setup holds.
struct BenchCompanyShape {
  String name;
  Integer method = SingleIndex;      // layer pricing method
  Integer basis = CostMethod;        // RetailOrCost
  Integer unicap = UnicapNone;
  int yearBeforeFirst = 1930;        // period k is labelled 12/31/(yearBeforeFirst + k)
  int closed = 99;
  int pools = 150;
  std::function<String(int)> poolName;
  std::function<Integer(int)> basePeriod;
};

// Writes the setup file of `shape` into `folder` (ending with "/") and reads it back,
// with an empty bhist.dat (the marker of a company with a history) and an empty
// layerhistory.dat for the pools' histories.
inline void WriteBenchCompanySetup(const String& folder, const BenchCompanyShape& shape) {
  ResetSharedState();
  g.DiskDriveDefault = folder;
  g.CompanyName = shape.name;
  g.PeriodsClosed = static_cast<Integer>(shape.closed);
  g.LayerPricingMethod = shape.method;
  g.RetailOrCost = shape.basis;
  g.UnicapMode = shape.unicap;
  for (int k = 1; k <= kMaxPeriods; ++k) g.PeriodName(k) = "12/31/" + std::to_string(shape.yearBeforeFirst + k);
  g.PoolCount = static_cast<Integer>(shape.pools);
  for (int p = 1; p <= shape.pools; ++p) {
    g.PoolName(p) = shape.poolName(p);
    g.PoolBasePeriod(p) = shape.basePeriod(p);
  }
  ForgetCompanyOnDisk(folder);  // a new company replaces whatever the folder held
  Require(WriteCompanySetup());
  AtomicWriteFile(g.DiskDriveDefault + kBhistFileName, std::string());
  AtomicWriteFile(g.DiskDriveDefault + kLayerHistoryFileName, std::string());
  // Opened as the company selection opens it, once every file is in place: the history
  // writes that follow are this process's own and pass the check for outside changes.
  Require(ReadCompanySetup());
}

}  // namespace tw::bench

// The main of a benchmark program without Qt (bench_qt_main.h for one with Qt): as
// BENCHMARK_MAIN, but an error of a benchmark fails the program (RunBenchmarks).
#define TW_BENCHMARK_MAIN()                                        \
  int main(int argc, char** argv) {                                \
    benchmark::Initialize(&argc, argv);                            \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
    const int status = tw::bench::RunBenchmarks();                 \
    benchmark::Shutdown();                                         \
    return status;                                                 \
  }
