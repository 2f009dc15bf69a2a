#include "ipic/datainput/logic/start_categories.h"

#include "core/files/bls_folders.h"
#include "core/files/look_only.h"
#include "core/state/shared_state.h"
#include "ipic/datainput/logic/category_revisions.h"
#include "ipic/datainput/logic/data_input_screen.h"
#include "ipic/datainput/logic/duplicate_rows.h"
#include "ipic/datainput/logic/start_command.h"
#include "ipic/indexfiles/logic/bls_files.h"
#include "ipic/indexfiles/logic/ppi_category_revisions.h"
#include "platform/fs/path.h"

namespace tw {

const std::vector<StartPhase>& StartPhasesBeforeRun() {
  static const std::vector<StartPhase> phases = [] {
    std::vector<StartPhase> all = StartPhases();
    all.push_back({"The CPI category list", StartCpiCategoryList});
    all.push_back({"Merge of consecutive rows of one category", StartMergeDuplicateRows});
    all.push_back({"Discontinued and recoded PPI categories", StartDiscontinuedCategories});
    all.push_back({"CPI drug categories", StartCpiDrugCategories});
    return all;
  }();
  return phases;
}

StartOutcome RunStartBeforeRun(DataInputScreen& screen, StartContext& context) {
  // A company that can only be looked at is refused before the first phase: nothing is
  // asked and nothing on the sheet is rewritten for a run that could not be saved.
  if (RefusedAsReadOnly("IPIC CALCULATION NOT RUN")) return StartOutcome::Stopped;
  return RunStartPhases(screen, context, StartPhasesBeforeRun());
}

bool StartMergeDuplicateRows(DataInputScreen& screen, StartContext& c) {
  const DuplicateRowScan scan = DetectDuplicateCodeRows(screen.Grid());
  MergeDuplicateCategoryRows(
      screen.Grid(), scan, c.sheetColumnCount, [&c](const String& code) { return c.categoryList.Contains(code); },
      c.droppedRows);
  return true;
}

bool StartDiscontinuedCategories(DataInputScreen&, StartContext& c) {
  // Nothing of an earlier run's Report 25 rows or CPI drug notes carries into this one.
  g.Report25RowCount = 0;
  g.CpiDrugReplacement = 0;
  g.CpiDrugRecoding = 0;
  c.reassignmentRequired = 0;
  if (c.ppiRowsPresent < 1) return true;
  g.CpiInUse = 0;
  g.PpiInUse = 1;
  const std::vector<String> lines = ReadPpiCategoryListLines();
  // A damaged list is named by the path read: the company folder and the program folder may
  // both hold one.
  CategoryRevisions list = ParseCategoryRevisions(lines, NormalizeSeparators(FindBlsReferenceFile("catname.ppi").path));
  if (list.oldForm) return true;
  g.CodeWidth = list.codeWidth;
  const RevisionMonths months{g.IndexYear, c.indexMonth, g.PriorIndexYear, c.priorIndexMonth};
  c.reassignmentRequired = ReassignDiscontinuedCategories(list, months) ? 1 : 0;
  return true;
}

bool StartCpiDrugCategories(DataInputScreen&, StartContext&) {
  ReplaceCpiDrugCategories();
  return true;
}

bool StartCpiCategoryList(DataInputScreen&, StartContext& c) {
  if (c.ppiRowsPresent >= 1) return true;
  // A list the index folders lack is told of by the calculation, which opens it.
  const String path = FindBlsReferenceFile("catname.cpi").path;
  if (path.empty()) return true;
  if (const String fault = CpiCategoryRowsFault(ReadBlsLines(path)); !fault.empty())
    throw DamagedCategoryListError(NormalizeSeparators(path), fault, "CPI");
  return true;
}

}  // namespace tw
