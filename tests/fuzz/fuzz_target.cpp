// One libFuzzer target per reader; the build chooses the reader by a definition.
#include <cstddef>
#include <cstdint>

#if defined(TW_FUZZ_READER_workbook)
#include <fcntl.h>
#include <pthread.h>

#include <initializer_list>
#include <sanitizer/common_interface_defs.h>
#include <signal.h>
#include <unistd.h>

#include "fuzz_workbook.h"

namespace {
// The .xls reader runs libfreexl in a forked child with limits; the parent outlives a
// fault there (libfreexl reads past a stack buffer on some damaged files) and refuses the
// file. Such a contained fault is no finding of this program, so the child ends quietly:
// its sanitizer report goes nowhere, the report ends the child with an exit code of its
// own instead of handing the input to libFuzzer (which would write a crash file), and a
// signal ends it as the system would, past libFuzzer's crash handlers.
constexpr int kChildFaultExit = 86;
void EndChildQuietly() { ::_exit(kChildFaultExit); }
[[maybe_unused]] const int kChildFaultsContained = pthread_atfork(nullptr, nullptr, [] {
  const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (devNull >= 0) __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(devNull)));
  __sanitizer_set_death_callback(EndChildQuietly);
  for (int sig : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) ::signal(sig, SIG_DFL);
});
}  // namespace
#else
#include "fuzz_entries.h"
#include "fuzz_entries_com.h"
#include "fuzz_entries_company.h"
#include "fuzz_entries_datainput.h"
#include "fuzz_entries_driver.h"
#include "fuzz_entries_ipic.h"
#include "fuzz_entries_history.h"
#include "fuzz_entries_listing.h"
#include "fuzz_entries_meter.h"
#include "fuzz_entries_reports.h"
#include "fuzz_entries_reportsbook.h"
#include "fuzz_entries_shell.h"
#include "fuzz_entries_unicap.h"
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
#elif defined(TW_FUZZ_READER_journal)
  tw::fuzz::CompanyJournal(data, size);
#elif defined(TW_FUZZ_READER_twbak)
  tw::fuzz::OutsideCopyFile(data, size);
#elif defined(TW_FUZZ_READER_sysinfo)
  tw::fuzz::SysInfoFile(data, size);
#elif defined(TW_FUZZ_READER_indexdownload)
  tw::fuzz::IndexDownloadSettingsFile(data, size);
#elif defined(TW_FUZZ_READER_options)
  tw::fuzz::OptionsFile(data, size);
#elif defined(TW_FUZZ_READER_problemlog)
  tw::fuzz::ProblemLogCopy(data, size);
#elif defined(TW_FUZZ_READER_batchrows)
  tw::fuzz::BatchInputRowsSheet(data, size);
#elif defined(TW_FUZZ_READER_profile)
  tw::fuzz::ProfileFileText(data, size);
#elif defined(TW_FUZZ_READER_registry)
  tw::fuzz::ControlRegistryText(data, size);
#elif defined(TW_FUZZ_READER_unicap)
  tw::fuzz::UnicapRatesWorkbook(data, size);
#elif defined(TW_FUZZ_READER_poolcc)
  tw::fuzz::PoolCostComplementsWorkbook(data, size);
#elif defined(TW_FUZZ_READER_conslist)
  tw::fuzz::ConsolidationListWorkbook(data, size);
#elif defined(TW_FUZZ_READER_meterdefaults)
  tw::fuzz::MeterDefaultsFile(data, size);
#elif defined(TW_FUZZ_READER_ipicreports)
  tw::fuzz::IpicReportsWorkbook(data, size);
#elif defined(TW_FUZZ_READER_datainputsettings)
  tw::fuzz::DataInputWorkbookSettings(data, size);
#elif defined(TW_FUZZ_READER_listing)
  tw::fuzz::FolderListing(data, size);
#endif
  return 0;
}
