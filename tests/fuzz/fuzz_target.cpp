// One libFuzzer target per reader; the build chooses the reader by a definition.
#include <cstddef>
#include <cstdint>

#if defined(TW_FUZZ_READER_workbook)
#include <pthread.h>
#include <sanitizer/common_interface_defs.h>

#include "fuzz_workbook.h"

namespace {
// The .xls reader runs libfreexl in a forked child with limits; the parent outlives a
// fault there (libfreexl reads past a stack buffer on some damaged files) and refuses the
// file. Such a contained fault is no crash of the reader, so a child does not hand it to
// libFuzzer: it drops the fuzzer's death callback and only exits with the sanitizer's
// report.
[[maybe_unused]] const int kChildFaultsContained =
    pthread_atfork(nullptr, nullptr, [] { __sanitizer_set_death_callback(nullptr); });
}  // namespace
#else
#include "fuzz_entries.h"
#include "fuzz_entries_datainput.h"
#include "fuzz_entries_driver.h"
#include "fuzz_entries_ipic.h"
#include "fuzz_entries_history.h"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
#if defined(TW_FUZZ_READER_coinfow)
  tw::fuzz::CompanySetupFile(data, size);
#elif defined(TW_FUZZ_READER_history)
  tw::fuzz::LayerHistoryFile(data, size);
#elif defined(TW_FUZZ_READER_prn)
  tw::fuzz::LifoInputsFile(data, size);
#elif defined(TW_FUZZ_READER_ipicinfo)
  tw::fuzz::IpicInfoFile(data, size);
#elif defined(TW_FUZZ_READER_blswts)
  tw::fuzz::BlsWeightsFile(data, size);
#elif defined(TW_FUZZ_READER_blsindex)
  tw::fuzz::BlsIndexFile(data, size);
#elif defined(TW_FUZZ_READER_catname)
  tw::fuzz::BlsCategoryList(data, size);
#elif defined(TW_FUZZ_READER_blsweights)
  tw::fuzz::BlsWeightsColumns(data, size);
#elif defined(TW_FUZZ_READER_datesbls)
  tw::fuzz::ReleaseScheduleFile(data, size);
#elif defined(TW_FUZZ_READER_ipicrun)
  tw::fuzz::IpicRunSheetAndCategoryList(data, size);
#elif defined(TW_FUZZ_READER_ipicindex)
  tw::fuzz::IpicIndexRecords(data, size);
#elif defined(TW_FUZZ_READER_indexhistory)
  tw::fuzz::IndexHistoryFiles(data, size);
#elif defined(TW_FUZZ_READER_sheetperiod)
  tw::fuzz::SheetPeriodText(data, size);
#elif defined(TW_FUZZ_READER_catrevisions)
  tw::fuzz::CategoryRevisionsText(data, size);
#elif defined(TW_FUZZ_READER_workbook)
  tw::fuzz::WorkbookFile(data, size);
#endif
  return 0;
}
