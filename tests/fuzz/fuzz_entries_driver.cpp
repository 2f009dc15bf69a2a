/*
 * Runs two parts of the IPIC run on fuzz bytes without a window: the scan of the input sheet with
 * its category names, and the loading of the index files. Each entry silences the dialogs, resets
 * the shared state g, writes its files to a common scratch folder and fills in the settings that
 * the phases read. Only then does it call them, with a fresh IpicRunContext. The results are not
 * checked; the entries look for crashes and hangs, and a BasicError counts as a normal end.
 */
#include "fuzz_entries_driver.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/state/shared_state.h"
#include "ipic/driver/ipic_run.h"
#include "ipic/indexfiles/logic/reference_opener.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "tests/fuzz/scratch_folder.h"

namespace tw::fuzz {
namespace {

const std::filesystem::path& ScratchFolder() {
  static const ProcessScratchFolder folder("driver_");
  return folder.Path();
}

class QuietDialogs : public DialogService {
 protected:
  int DoMsgBox(const String&, int buttons, const String&) override { return MsgBoxSafeAnswer(buttons); }
  String DoInputBox(const String&, const String&, const String&) override { return String(); }
  FileDialogResult DoFileDialog(const FileDialogRequest&) override { return FileDialogResult{}; }
};

// Starts with one row, so rows.back() is valid from the first character. Empty text gives one row
// with one empty cell, and "a", tab, "b", line feed gives a row of two cells followed by a row
// with one empty cell.
std::vector<std::vector<std::string>> SheetRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows(1);
  std::string cell;
  for (char c : text) {
    if (c == '\n') {
      rows.back().push_back(cell);
      cell.clear();
      rows.emplace_back();
    } else if (c == '\t') {
      rows.back().push_back(cell);
      cell.clear();
    } else if (c != '\r') {
      cell += c;
    }
  }
  rows.back().push_back(cell);
  return rows;
}

}  // namespace

void IpicRunSheetAndCategoryList(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  static QuietDialogs quiet;
  DialogService* previous = SetDialogService(&quiet);
  ResetSharedState();
  const int flags = data[0];
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  // Only the first form feed divides the input; later ones stay in the list. Without one the whole
  // rest is the sheet and the list file is written empty.
  const std::size_t split = rest.find('\f');
  const std::string sheet = rest.substr(0, split);
  const std::string list = split == std::string::npos ? std::string() : rest.substr(split + 1);
  const bool ppi = (flags & 1) != 0;
  {
    // The stream lives in its own block so that the file is flushed and closed before the run
    // opens it.
    std::ofstream out(ScratchFolder() / (ppi ? "catname.ppi" : "catname.cpi"), std::ios::binary | std::ios::trunc);
    out.write(list.data(), static_cast<std::streamsize>(list.size()));
  }
  g.DiskDriveDefault = ScratchFolder().string() + "/";
  g.HoldSysInfoProg = ScratchFolder().string();
  g.HoldSysInfoData = ScratchFolder().string();
  g.ProgramVersion = "5.4.14";
  g.IpicYear = 2016;
  g.IpicPeriodLabel.clear();
  g.YearEndMonth() = "DECEMBER";
  g.YearEndMonthNumber() = 12;
  g.IndexMonth() = "DECEMBER";
  g.PriorYearIndexMonth() = "DECEMBER";
  g.InflationFactorPercent() = "100%";
  g.PoolCount = 3;
  g.SheetHasPoolColumn = (flags & 2) != 0 ? 1 : 0;
  g.SecondDollarColumn = (flags & 4) != 0 ? 1 : 0;
  g.CpiDrugReplacement = (flags & 8) != 0 ? 1 : 0;
  const std::vector<std::vector<std::string>> rows = SheetRows(sheet);
  // Sheet lines start at row 5, so the row bound is their number plus 4: three lines fill rows 5
  // to 7. The POOL column raises the column bound from 4 to 5.
  g.InputSheet.ReDim(0, static_cast<long>(rows.size()) + 4, 0, 4 + g.SheetHasPoolColumn);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // Cells beyond the last column are dropped, since a line may hold more tabs than the array has
    // columns.
    for (std::size_t c = 0; c < rows[r].size() && static_cast<long>(c) + 1 <= g.InputSheet.UBound(2); ++c) {
      g.InputSheet(static_cast<long>(r) + 5, static_cast<long>(c) + 1) = rows[r][c];
    }
  }
  IpicRunContext run;
  // Built from g, so this has to follow the settings made above.
  run.SettingsAtStart = IpicSettingsAtStart{IpicSettings(g), g.TenPercentPools, g.CategoryPoolNumber};
  try {
    // The scan runs only if the preparation succeeded, and the category names are loaded only
    // after both.
    if (PrepareRun(run) && ScanInputSheet(run)) {
      // The category rows of the codes the sheet lists, as the code tree would keep them.
      if (g.PpiInUse == 1) {
        g.CodeWidth = 12;
        run.PpiCodeList = run.SheetPpiCodes;
        run.PpiCodeCount = static_cast<Integer>(run.SheetPpiCodes.size());
      } else {
        g.FirstCategoryRow = 101;
        g.CategoryRowIndex = 400;
      }
      g.IpicPoolCount = 12;
      (void)LoadCategoryNames(run);
    }
  } catch (const BasicError&) {
    // A runtime error is a valid end of the run (the run's handler reports it).
  }
  while (OpenIpicReferenceFileCount() > 0) CloseIpicReferenceFile(g.FileNumber--);
  // Reached after a BasicError too, because the handler above does not leave the function.
  SetDialogService(previous);
}

}  // namespace tw::fuzz

namespace tw::fuzz {

void IpicIndexRecords(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  static QuietDialogs quiet;
  DialogService* previous = SetDialogService(&quiet);
  ResetSharedState();
  const int flags = data[0];
  const std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
  const bool ppi = (flags & 1) != 0;
  const bool early = (flags & 8) != 0;
  g.PpiInUse = ppi ? 1 : 0;
  g.PpiCodesFound = g.PpiInUse;
  g.CpiInUse = ppi ? 0 : 1;
  g.NewCpiSeries = (flags & 2) != 0 ? 1 : 0;
  g.LayerPricingMethod = (flags & 4) != 0 ? 5 : 1;
  // The prior year follows from this one, so the files are those of 1999 and 1998, or of 2016 and
  // 2015.
  g.IndexYear = early ? 1999 : 2016;
  g.PriorIndexYear = g.IndexYear - 1;
  // The inflator uses the same two years but June instead of December, so both sets of indexes
  // come from the same pair of files.
  g.InflatorIndexYear = g.IndexYear;
  g.InflatorPriorIndexYear = g.PriorIndexYear;
  // Both years get identical bytes; an early PPI run, for example, writes indx1999.ppi and
  // indx1998.ppi.
  for (const Integer year : {g.IndexYear, g.PriorIndexYear}) {
    std::ofstream out(ScratchFolder() / ("indx" + std::to_string(year) + (ppi ? ".ppi" : ".cpi")),
                      std::ios::binary | std::ios::trunc);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
  }
  g.DiskDriveDefault = ScratchFolder().string() + "/";
  g.HoldSysInfoProg = ScratchFolder().string();
  g.HoldSysInfoData = ScratchFolder().string();
  g.IpicYear = 2016;
  g.IndexMonth() = "DECEMBER";
  g.PriorYearIndexMonth() = "DECEMBER";
  g.InflatorIndexMonth() = "JUNE";
  g.InflatorPriorYearIndexMonth() = "JUNE";
  g.CurrentYearIndexType() = "Preliminary";
  g.PriorYearIndexType() = "Preliminary";
  g.IncludePpiMissingIndexes() = 1;
  for (Integer gr = 1; gr <= kPpiGroupCount; ++gr) g.PpiGroupPresent(gr) = gr;
  // The old and new codes of both pairs also stand in the category rows below, so a recoding has
  // rows to act on.
  if ((flags & 16) != 0) {
    g.RecodedCode(1) = "0111";
    g.RecodedNewCode(1) = "011101";
    g.RecodedCode(2) = "SA0";
    g.RecodedNewCode(2) = "SAF";
  }
  // CPI and PPI codes are mixed whatever the run, with an empty code, a heading word and a second
  // SA0, so the lookup meets codes that do not fit, are blank or repeat.
  const std::vector<String> codes = {"SA0", "SAF", "SAF1", "", "0111", "011101", "0112", "COMMCODE", "01", "SA0"};
  const long n = static_cast<long>(codes.size());
  g.FirstCategoryRow = 1;
  g.CategoryRowIndex = static_cast<Integer>(n);
  g.CategoryCode.ReDim(0, n);
  g.CategoryLevel.ReDim(0, n);
  for (long r = 1; r <= n; ++r) {
    g.CategoryCode(r) = codes[static_cast<std::size_t>(r - 1)];
    // The level is taken from the length of the code: 3 for "SA0", 6 for "011101" and 0 for the
    // empty one.
    g.CategoryLevel(r) = static_cast<Integer>(g.CategoryCode(r).size());
  }
  // The arrays must cover all n category rows before the load, which is handed no sizes of its
  // own.
  g.CategoryIndex.ReDim(1, 2, 0, n);
  g.InflatorCategoryIndex.ReDim(1, 2, 0, n);
  g.CategoryIndexFlags.ReDim(1, 5, 1, n);
  IpicRunContext run;
  try {
    (void)LoadIndexes(run);
  } catch (const BasicError&) {
    // A file beyond the readers' bounds is refused with a runtime error, a valid end.
  }
  SetDialogService(previous);
}

}  // namespace tw::fuzz
