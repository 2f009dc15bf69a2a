// Runs every fuzz entry point over its stored corpus (tests/fixtures/fuzz/<reader>/), so
// that the inputs found by fuzzing keep being checked in every build.
#include <gtest/gtest.h>

#include "core/files/file_result.h"
#include "core/state/shared_state.h"
#include "tests/fuzz/fuzz_corpus.h"
#include "tests/fuzz/fuzz_entries.h"
#include "tests/fuzz/fuzz_entries_company.h"

namespace tw {
namespace {

// `reader` is the folder name under tests/fixtures/fuzz/, and `entry` takes one input as raw bytes
// and a length. An entry returns nothing, so no reading result is compared here.
void RunCorpus(const std::string& reader, void (*entry)(const std::uint8_t*, std::size_t)) {
  fuzz::RunFuzzCorpus(reader, entry);
  // These tests have no fixture to reset the state around them, so whatever the entries leave in
  // it would otherwise reach the next test in the same process.
  ResetSharedState();
}

// The string has to match the corpus folder, which differs from the entry's name: "coinfow" goes
// with CompanySetupFile.
TEST(FuzzCorpus, CompanySetupFile) { RunCorpus("coinfow", &fuzz::CompanySetupFile); }
TEST(FuzzCorpus, LayerHistoryFile) { RunCorpus("history", &fuzz::LayerHistoryFile); }
TEST(FuzzCorpus, LifoInputsFile) { RunCorpus("prn", &fuzz::LifoInputsFile); }
TEST(FuzzCorpus, IpicInfoFile) { RunCorpus("ipicinfo", &fuzz::IpicInfoFile); }
TEST(FuzzCorpus, BlsIndexFile) { RunCorpus("blsindex", &fuzz::BlsIndexFile); }
TEST(FuzzCorpus, BlsCategoryList) { RunCorpus("catname", &fuzz::BlsCategoryList); }
TEST(FuzzCorpus, BlsWeightsColumns) { RunCorpus("blsweights", &fuzz::BlsWeightsColumns); }
TEST(FuzzCorpus, ReleaseScheduleFile) { RunCorpus("datesbls", &fuzz::ReleaseScheduleFile); }
// One test per reader lets a filter such as FuzzCorpus.CompanyJournal run a single corpus.
TEST(FuzzCorpus, CompanyJournal) { RunCorpus("journal", &fuzz::CompanyJournal); }
TEST(FuzzCorpus, OutsideCopyFile) { RunCorpus("twbak", &fuzz::OutsideCopyFile); }
TEST(FuzzCorpus, SysInfoFile) { RunCorpus("sysinfo", &fuzz::SysInfoFile); }
TEST(FuzzCorpus, IndexDownloadSettingsFile) { RunCorpus("indexdownload", &fuzz::IndexDownloadSettingsFile); }

}  // namespace
}  // namespace tw
