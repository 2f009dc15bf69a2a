#include "ipic/reportswindow/logic/reports_file.h"

#include <memory>

#include "core/files/company_transaction.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/error.h"
#include "platform/basic/strings.h"
#include "platform/fs/held_folder.h"
#include "platform/fs/path.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/workbook_io.h"
#include "workbook/export/ipic_reports_export.h"

namespace tw {

String IpicReportsFileName(Integer month, Integer year, Integer sheetPool, bool hybrid, const String& kindLabel) {
  const String m = CStr(month);
  const String y = CStr(year);
  if (sheetPool != 0) {
    const String p = CStr(sheetPool);
    return sheetPool >= 10 ? "ip" + y + p + ".xlp" : "i" + m + y + p + ".xlp";
  }
  const String k = Trim(kindLabel);
  if (hybrid && !k.empty()) return "IPICRpts" + m + y + k + ".xlp";
  return "IPICRpts" + m + y + ".xlp";
}

String LastClosedReportsFileName(Integer month, const String& lastClosedLabel) {
  return "IPICRpts" + CStr(month) + Right(lastClosedLabel, 4) + ".xlp";
}

namespace {

// Removes "IPICRpts<m><y>-1.xlp" to "-10.xlp" (in any letter case) in the folder held,
// each looked for and removed there: the folder renamed, or replaced by a link, meanwhile
// steers neither.
void RemoveOlderCopies(const HeldFolder& folder, Integer month, Integer year) {
  const String stem = "IPICRpts" + CStr(month) + CStr(year) + "-";
  for (int n = 1; n <= 10; ++n) folder.RemoveAnyCase(stem + CStr(n) + ".xlp");
}

// The company's lock for a save of the reports workbook; another holder refuses the save
// (error 70) and the workbook saved before is kept.
std::unique_ptr<CompanyWriteLock> LockReportsFolder(const String& folder) {
  try {
    return LockCompanyForWrite(folder.empty() ? String(".") : folder);
  } catch (const CompanyBusyError& e) {
    RaiseError(70, "The IPIC reports were not saved: " + String(e.what()) + " The workbook saved before is kept.");
  }
}

}  // namespace

void SaveIpicReportsWorkbook(const WorkbookGrid& grid, const String& folder, const String& fileName,
                             Integer month, Integer year) {
  const String path = folder + fileName;
  // The workbook and the removal of its older copies hold the company's lock.
  const auto lock = LockReportsFolder(folder);
  try {
    // The writer puts the new file in place by one rename: the old one stays whole until
    // then, and a read-only old file is replaced as well.
    WriteWorkbook(grid, path, kWorkbookTypeDefault);
  } catch (const BasicError& e) {
    RaiseError(e.Number(), "The IPIC reports could not be saved to " + path + ": " + e.Description() +
                               " The workbook saved before is kept.");
  }
  RemoveOlderCopies(lock->Folder(), month, year);
}

void SaveIpicReportsWorkbookThroughComponent(WorkbookGrid& grid, const String& folder,
                                             const std::vector<String>& fileNames, Integer month, Integer year,
                                             String& failures) {
  IpicExportSettings settings;
  settings.retailOrCost = g.RetailOrCost;
  settings.tenPercentPools0 = g.TenPercentPools(0);
  settings.cpiInUse = g.CpiInUse;
  std::vector<String> paths;
  for (const String& name : fileNames) paths.push_back(folder + name);
  const auto lock = LockReportsFolder(folder);
  const IpicReportsSaveResult r = WriteIpicReportsWorkbook(grid, settings, paths);
  for (const String& line : r.formats.notes) LogTrace("IPIC reports workbook: " + line);
  if (!r.ok()) RaiseError(75, "The IPIC reports could not be saved: " + r.error + " The workbook saved before is kept.");
  failures = IpicReportsSaveMessage(r);
  RemoveOlderCopies(lock->Folder(), month, year);
}

}  // namespace tw
