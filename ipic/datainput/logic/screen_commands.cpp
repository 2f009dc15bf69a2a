#include "ipic/datainput/logic/screen_commands.h"

#include <cmath>

#include "controls/brdialog/file_dialog.h"
#include "core/files/company_stamp.h"
#include "core/files/ipic_info.h"
#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"
#include "ipic/menu/logic/save_dialog.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/format.h"
#include "platform/basic/screen_leaving.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/grid/workbook_grid.h"
#include "shell/logic/problem_log_copy.h"

namespace tw {

namespace {

Long YearOf(const String& text) { return static_cast<Long>(std::nearbyint(Val(Right(text, 4)))); }

}  // namespace

bool ChangeSheetYear(WorkbookGrid& grid, bool up) {
  // The period stands in any of A2 to D2, after a caption without digits ("For period
  // ended:" in A2, the date in C2): the first of them with a year from 1940 on is changed.
  Long col = 0;
  Long year = 0;
  for (Long c = 1; c <= 4 && col == 0; ++c) {
    year = YearOf(grid.TextRC(2, c));
    if (year >= 1940) col = c;
  }
  if (col == 0 || year <= 1940) return false;
  const String text = grid.TextRC(2, col);
  grid.SetTextRC(2, col, Left(text, Len(text) - 4) + CStr(up ? year + 1 : year - 1));
  grid.SetModified(true);  // a change of the sheet that no file holds yet
  return true;
}

TenPercentTotalEntry TenPercentTotalChanged(const String& text, const CompanyWriteRoad& road,
                                            const std::function<bool()>& asLoaded) {
  // Only a total its rule takes is kept; a text it refuses (one being typed, too) is left for
  // the Start to name.
  const TenPercentTestTotalReading typed = ReadTenPercentTestTotal(text);
  if (!typed.problem.empty() || typed.stored.empty()) return TenPercentTotalEntry::Kept;
  const TenPercentTestTotalReading stored = ReadTenPercentTestTotal(g.TenPercentTestTotal());
  // The total the setting holds: nothing to write, as long as the file still holds what this
  // screen read or last wrote.
  if (stored.problem.empty() && typed.stored == stored.stored)
    return !asLoaded || asLoaded() ? TenPercentTotalEntry::Kept : TenPercentTotalEntry::Refused;
  const String before = g.TenPercentTestTotal();
  g.TenPercentTestTotal() = typed.stored;
  if (road(kTenPercentTotalWords, [] { return WriteIpicInfo().ok; })) return TenPercentTotalEntry::Stored;
  // Not saved: the total is not the company's, so neither the run nor a later write of the
  // settings takes it.
  g.TenPercentTestTotal() = before;
  return TenPercentTotalEntry::Refused;
}

bool DataSheetChanged(const WorkbookGrid& grid) {
  if (g.InputSheetNumber <= 0 || g.InputSheetNumber == grid.Sheet()) return false;
  g.InputSheetNumber = static_cast<Integer>(grid.Sheet());
  bool found = false;
  for (Long r = 1; r <= 10 && r < grid.MaxRow(); ++r)
    if (InStr(UCase(grid.TextRC(r, 1)), "CATEGORY") > 0) {
      found = true;
      break;
    }
  if (found) g.IpicDataSheetName() = grid.NumSheets() > 1 ? grid.SheetName(grid.Sheet()) : String();
  return found;
}

bool DataSheetSelected(WorkbookGrid& grid) {
  if (g.InputSheetNumber <= 0 || g.InputSheetNumber == grid.Sheet()) return false;
  grid.SetRowHeadingWidth(1000);
  const bool found = DataSheetChanged(grid);
  grid.SetFrozenRowCount(0);
  grid.SetFrozenColCount(0);
  if (found) {
    grid.SetSelection(1, 1, 3, 1);
    grid.SetSelectionFontBold(true);
    grid.SetSelection(8, 2, 8, 2);
  }
  return found;
}

String StepDataSheetZoom(WorkbookGrid& grid, int step) {
  g.PreviousZoom = static_cast<Integer>(grid.ZoomPercent());
  grid.SetZoomPercent(grid.ZoomPercent() + step);
  return "Zoom " + CStr(grid.ZoomPercent()) + " %";
}

bool RereadIpicSettingsWithoutYearEnd() {
  if (!Trim(g.YearEndMonth()).empty()) return false;
  (void)GetIpicInfo();
  return true;
}

void TieButtonGrandTotal(const WorkbookGrid& grid) {
  g.InputGrandTotal = 0;
  Long row = 0, col = 0;
  grid.ReadActiveCell(row, col);
  const Double value = grid.NumberRC(row, col);
  if (value > 0) g.InputGrandTotal = value;
}

void ShowCannotSaveFile() {
  MsgBox("Excel input files must be created and edited using the Excel program. The Tarnwick software will only "
         "read Excel files.",
         vbOKOnly, "CANNOT SAVE FILE FROM Tarnwick SOFTWARE!");
}

String DataInputSaveName() { return g.ReportFilePrefix + "IPICDataInput.xlsx"; }

bool SaveDataInputAsExcel(const WorkbookGrid& grid, FileDialog& dialog) {
  CurrentDirectoryGuard directory;
  g.SaveAsFileName = DataInputSaveName();
  dialog.InitialDir = g.DiskDriveDefault;
  dialog.DlgTitle = kDataInputExcelTitle;
  dialog.Filter = "Excel files(.xlsx)|*.xlsx|ALL FILES|*.*||";
  dialog.FileName = g.SaveAsFileName;
  return WriteGridThroughSaveDialog(grid, dialog, kDataInputExcelTitle, "The IPIC data input sheet");
}

bool MayLeaveDataInputSheet(WorkbookGrid& grid, FileDialog& dialog) {
  if (!grid.Modified()) return true;
  const String loadedFrom = Trim(g.LastIpicDataFile());
  const String unsaved = "The IPIC data input sheet has changes that no file holds" +
                         (loadedFrom.empty() ? String() : " (not saved in " + loadedFrom + ", which it was loaded from)") +
                         ".";
  switch (MsgBox(ScreenLeavingQuestion(unsaved, "Do you want to save it as an Excel file before leaving?"),
                 vbYesNoCancel + vbExclamation, "IPIC DATA INPUT SHEET NOT SAVED")) {
    case vbYes:
      if (!SaveDataInputAsExcel(grid, dialog)) return false;
      grid.SetModified(false);
      return true;
    case vbNo: return true;
    default: return false;
  }
}

bool DeleteDataInputSheet(WorkbookGrid& grid) {
  if (MsgBox("Are you sure you want to delete this sheet?", vbYesNo + vbDefaultButton2, "Delete Sheet") != vbYes)
    return false;
  grid.RemoveSheets(grid.Sheet(), 1);
  return true;
}

bool SaveDataInputProblemLog() {
  return SaveProblemLog(kDataInputLogPrompt, ProblemLogSavedBanner("frmIpicData")).saved;
}

}  // namespace tw
