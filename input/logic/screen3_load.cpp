#include "input/logic/screen3_load.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "core/helpers/stored_index.h"
#include "core/files/company_setup.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/files/outside_folder.h"
#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "core/startup/sysinfo.h"
#include "input/logic/screen3_fill.h"
#include "input/logic/screen3_layout.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"

namespace tw {
namespace {

constexpr const char* kLoadTitle = "LOAD LIFO DATA FILE";
constexpr const char* kBase = "   Base";
constexpr const char* kDollarFormat = "#,##0";
constexpr GridColor kShadeBack = 0xFFFF80;
// The questions of the load set their paragraphs apart by a blank line.
constexpr const char* kParagraph = "\r\n\r\n";

String Label(long period) { return g.PeriodName.Get(period); }
String Num(long v) { return std::to_string(v); }

void FormatBlock(WorkbookGrid& grid, Long row1, Long col1, Long row2, Long col2, const String& format) {
  if (row2 < row1 || col2 < col1) return;
  grid.SetSelection(row1, col1, row2, col2);
  grid.SetNumberFormat(format);
}

void Protect(WorkbookGrid& grid, Long row1, Long col1, Long row2, Long col2, bool locked) {
  if (row2 < row1 || col2 < col1) return;
  grid.SetSelection(row1, col1, row2, col2);
  grid.ProtectSelection(locked, false);
}

}  // namespace

String NextPeriodInputsFile() { return PeriodInputsFileName(g.DiskDriveDefault, Label(g.PeriodsClosed + 1)); }

namespace {

// Why the current inputs file cannot be loaded as it is named ("" when it can, or when it
// names none): not there where its name puts it (the company folder's file of the same
// name, which a read of a moved company folder takes, is not taken in its place), or the
// folder now at the name of its folder is not the one it was read from or last saved in.
String CurrentInputsFileNotLoadable() {
  const String current = Trim(g.CurrentInputsFile);
  if (current.empty() || current.find("*.") != String::npos) return String();
  if (!LifoInputsFileThereAsNamed(current)) {
    String why = "does not exist";
    if (const String instead = InputsFileReadInPlaceOf(current); !instead.empty())
      why += " (" + StandInNotTakenText(instead) + ")";
    return why;
  }
  const String moved = FolderOfCompanyFileNoLongerIt(g.DiskDriveDefault, LifoInputsPath(current, nullptr, true));
  return moved.empty() ? String() : "is not read: " + moved;
}

}  // namespace

String ProposedInputsFile(bool toLoad) {
  const String& current = g.CurrentInputsFile;
  if (Trim(current).empty() || current.find("*.") != String::npos || ClosedPeriodOfInputsFile(current) != 0 ||
      (toLoad && !CurrentInputsFileNotLoadable().empty())) {
    return NextPeriodInputsFile();
  }
  return current;
}

String CurrentInputsFileNotLoadedText() {
  const String why = CurrentInputsFileNotLoadable();
  // The period under way's own file, chosen and not saved yet, is a new file, not a lost one.
  if (why.empty() || (SameInputsFile(g.CurrentInputsFile, NextPeriodInputsFile()) &&
                      !LifoInputsFileThereAsNamed(g.CurrentInputsFile))) {
    return String();
  }
  return "The LIFO inputs file " + Trim(g.CurrentInputsFile) + ", the company's current inputs file, " + why + "." +
         kParagraph + "The load dialog proposes " + ProposedInputsFile(true) +
         " instead: choose the file to load. Nothing is changed until a file is saved.";
}

void TakeInputsFileChosen(const String& answer) {
  g.CurrentInputsFile = StoredInputsFileName(answer);
  // The user chose it: the folder now at the name of its folder is the one it is read from.
  TakeFolderNowAtItsName(g.DiskDriveDefault, LifoInputsPath(g.CurrentInputsFile, nullptr, true));
}

bool ConfirmInputsOverwrite(const String& path) {
  const String question = InputsReplaceQuestion(path);
  return question.empty() || MsgBox(question, vbYesNo + vbExclamation + vbDefaultButton2, kReplaceInputsTitle) == vbYes;
}

void SeedInputsFromLastClosedPeriod(PoolHistoryCache& history) {
  const Integer pc = g.PeriodsClosed;
  LayerHistoryBatch historyReadOnce;  // the pools' histories from one read of the files
  for (Integer p = 1; p <= g.PoolCount; ++p) {
    if (Trim(g.PoolName(p)).empty() || g.PoolBasePeriod(p) > pc) continue;
    if (!g.InputFifo.InBounds(p)) continue;
    if (!history.Load(p).ok) continue;
    SeedPoolInputsFromHistory(p, pc);
  }
}

Screen3LoadStatus PrepareScreen3Inputs(FileDialog& dialog, PoolHistoryCache& history, IndexesAsWritten* asWritten,
                                       std::map<Integer, std::vector<Double>>* withoutLine) {
  if (asWritten) asWritten->clear();
  if (withoutLine) withoutLine->clear();
  try {
    if (g.CompanyName.empty()) {
      g.HoldGetCoinfoWhereFrom = "frmScreen3-1";
      if (!ReadCompanySetup().ok) return Screen3LoadStatus::kFailed;
    }

    // The last closed period's inputs: written as a file only when there is none yet.
    const String remembered = g.CurrentInputsFile;
    const String lastPeriodFile = LifoInputsFileNameForLabel(g.DiskDriveDefault, Label(g.PeriodsClosed));
    if (!LifoInputsFileExists(lastPeriodFile)) {
      // A file that cannot be written was reported by the writer; the screen still opens
      // on the inputs seeded from the history.
      const FileResult rebuilt = RebuildLifoInputsFile();
      if (!rebuilt.ok) LogTrace(" frmScreen3 load: last period's inputs file not rebuilt: " + rebuilt.message);
    } else {
      SeedInputsFromLastClosedPeriod(history);
      if (Trim(g.CurrentInputsFile).empty()) g.CurrentInputsFile = StoredInputsFileName(lastPeriodFile);
    }
    if (!Trim(remembered).empty()) g.CurrentInputsFile = remembered;

    CurrentDirectoryGuard directory;
    const bool exists = LifoInputsFileThereAsNamed(g.CurrentInputsFile);
    const bool loadable = exists && CurrentInputsFileNotLoadable().empty();
    const bool chosenNewOwnFile = !exists && SameInputsFile(g.CurrentInputsFile, NextPeriodInputsFile());
    if (Trim(g.CurrentInputsFile).empty() || (!loadable && !chosenNewOwnFile) || g.DataModified == 0) {
      // The current inputs file gone, or its folder another: the user is told, and which
      // file the dialog proposes instead.
      if (const String told = CurrentInputsFileNotLoadedText(); !told.empty())
        MsgBox(told, vbOKOnly + vbExclamation, kLoadTitle);
      dialog.DlgTitle = kLoadTitle;
      dialog.FileName = ProposedInputsFile(true);
      dialog.InitialDir = g.DiskDriveDefault;
      dialog.Filter = kLifoInputsFilter;
      try {
        dialog.SetAction(1);
      } catch (const BasicError& e) {
        if (e.Number() != kErrCancel) throw;
        MakeProgramFolderCurrent();
        return Screen3LoadStatus::kCancelled;
      }
      TakeInputsFileChosen(dialog.FileName);
    }
    // The period under way's own file, not saved yet: its inputs start from the last
    // closed period's figures, seeded above.
    const bool newOwnFile = SameInputsFile(g.CurrentInputsFile, NextPeriodInputsFile()) &&
                            !LifoInputsFileThereAsNamed(g.CurrentInputsFile);
    if (g.CurrentInputsFile.find("*.") == String::npos && !newOwnFile) {
      // A damaged inputs file was reported by the reader; the screen does not open on
      // inputs that are not the file's. A missing one the reader signals by its beeps.
      IndexesAsWritten written;
      const FileResult read = ReadLifoInputsFile(&written);
      if (!read.ok && !read.missing) {
        MakeProgramFolderCurrent();
        return Screen3LoadStatus::kFailed;
      }
      if (read.ok && !read.missing && withoutLine) {
        // A pool without a line keeps the last closed period's inputs seeded above; a pool new
        // for the period has none (a close would store its base period on no inputs).
        for (Integer p = 1; p <= g.PoolCount; ++p) {
          if (Trim(g.PoolName(p)).empty() || g.PoolBasePeriod(p) > g.PeriodsClosed + 1) continue;
          if (written.count(p) == 0) (*withoutLine)[p] = {};
        }
      }
      if (asWritten) *asWritten = std::move(written);
    }
    return Screen3LoadStatus::kLoaded;
  } catch (const BasicError& e) {
    LogTrace(" frmScreen3 load: " + e.Description());
    MakeProgramFolderCurrent();
    return Screen3LoadStatus::kFailed;
  }
}

void ForgetUnsavedInputsFile(const String& namedAtLoad) {
  // The file the setup file names, whatever was chosen on the screen since.
  if (!Trim(g.CurrentInputsFileInSetup).empty()) {
    if (g.CurrentInputsFile != g.CurrentInputsFileInSetup) {
      LogTrace(" frmScreen3 left without a save: the current inputs file is " + g.CurrentInputsFileInSetup +
               " again, not " + g.CurrentInputsFile);
    }
    g.CurrentInputsFile = g.CurrentInputsFileInSetup;
    return;
  }
  if (Trim(g.CurrentInputsFile).empty() || LifoInputsFileExists(g.CurrentInputsFile)) return;
  LogTrace(" frmScreen3 left: " + g.CurrentInputsFile + " was never saved; the current inputs file is " +
           namedAtLoad + " again");
  g.CurrentInputsFile = namedAtLoad;
}

void FitPoolNameColumn(WorkbookGrid& grid, const std::function<double(const String&)>& digitsWide) {
  double widest = 0;
  for (Integer p = 1; p <= g.PoolCount && p <= kMaxPools; ++p) widest = std::max(widest, digitsWide(Trim(g.PoolName(p))));
  const Long needed = static_cast<Long>(std::ceil((widest + 1.5) * 256));  // with a margin of a digit and a half
  if (grid.ColWidth(2) < needed) grid.SetColWidth(2, needed);
}

String NewPoolQuestion(Integer pool) {
  const String next = Label(g.PeriodsClosed + 1);
  return next + " is the Base Period for Pool " + Num(pool) + "." + kParagraph +
         "If you continue, the data entered for this pool will be the base period data. "
         "If you want to enter the base period data after this period end is closed, click on No, delete this pool "
         "from the Pool Maintenance screen(accessed from Main Menu), close this period, add this pool in the Pool "
         "Maintenance screen and then enter the base period data for this pool in Screen 16." +
         kParagraph + "Do you want to continue?";
}

String PoolWithoutHistoryMessage(Integer pool) {
  const Integer pc = g.PeriodsClosed;
  const Integer base = g.PoolBasePeriod(pool);
  const String last = Label(pc);
  const String through = base == pc ? last : Label(base) + " through " + last;
  return "Pool " + Num(pool) + " -" + Trim(g.PoolName(pool)) +
         ", is a pool listed in the Pool Maintenance Screen with a base period of " + Label(base) + "." + kParagraph +
         "This screen is for data input for all pools for the period ended " + Label(pc + 1) + "." + kParagraph +
         "Data cannot be entered in this screen before the layers history for this pool has been entered for " +
         through + "." + kParagraph +
         "Click OK to return to Main Menu and click Input/Edit Historical Data button to input layers history for "
         "this pool or delete this pool in the Pool Maintenance Screen.";
}

namespace {

// The sheet's size, frozen panes, column widths and the number formats of the pool,
// provision and totals rows.
void LayOutScreen3Sheet(WorkbookGrid& grid, const Screen3Layout& L) {
  const Long c0 = L.c0;
  const Long c = L.c;
  const Long last = L.flag;
  grid.SetSheetLocked(false);
  grid.SetSheetName(1, "Report 3");  // the sheet's name in a saved workbook
  grid.SetColWidth(1, g.PoolCount >= 100 ? 1200 : 800);
  grid.SetColWidth(2, L.retail ? 6000 : 7000);
  grid.SetFrozenColCount(1);
  grid.SetFrozenRowCount(6);
  grid.SetMaxRow(L.maxRow);
  grid.SetMaxCol(last);

  // Number formats of the pool, provision and totals rows.
  const Long T = L.T;
  FormatBlock(grid, 7, 3, T, 4, kDollarFormat);
  FormatBlock(grid, 7, 5, T, 6, kScreen3IndexFormat);
  if (L.dualIndex) FormatBlock(grid, 7, 7, T, 8, kScreen3IndexFormat);
  if (L.retail) {
    FormatBlock(grid, 7, c0, T, c0 + 3, kScreen3IndexFormat);
    FormatBlock(grid, 7, c0 + 4, T, c0 + 4, kDollarFormat);
  }
  FormatBlock(grid, 7, c, T, c + 1, kDollarFormat);
  FormatBlock(grid, T + 2, 4, T + 2, last - 2, kDollarFormat);
}

// A pool with a history gets a row only when its history reads and holds a cost in a
// period up to the last closed one `pc` (the user is told when it holds none).
Screen3LoadStatus CheckPoolHistory(PoolHistoryCache& history, Integer p, Integer pc) {
  if (!history.Load(p).ok) return Screen3LoadStatus::kFailed;
  bool anyCost = false;
  for (long t = std::max<long>(g.PoolBasePeriod(p), 1); t <= pc; ++t) {
    if (g.CurrentYearCost(t) != 0) anyCost = true;
  }
  if (!anyCost) {
    MsgBox(PoolWithoutHistoryMessage(p), vbOKOnly, "NEW POOL ADDED WITHOUT INPUT OF LAYERS HISTORY");
    return Screen3LoadStatus::kPoolWithoutHistory;
  }
  return Screen3LoadStatus::kLoaded;
}

// Last year's figures of a pool beside this year's inputs.
struct LastYearFigures {
  Double fifo = 0;
  Double layerIndex = 1;  // the layer pricing index of the last closed period
};

LastYearFigures LastYearOf(Integer p, bool isNew, Integer pc) {
  LastYearFigures ly;
  ly.fifo = isNew ? 0 : g.CurrentYearCost(pc);
  if (!isNew && !(pc == 1 || g.CumulativeIndex.Get(pc - 1) == 0)) {
    ly.layerIndex = StoredLayerPricingIndex(g.InflatorIndex(pc), g.CumulativeIndex(pc - 1));
  }
  return ly;
}

// Pool p's row r: its number and name, last year's figures ("Base" for a new pool) and
// this year's inputs.
void WritePoolInputs(WorkbookGrid& grid, const Screen3Layout& L, Integer p, Long r, bool isNew,
                     const LastYearFigures& ly, Integer pc, const IndexesAsWritten& asWritten) {
  const Long c0 = L.c0;
  grid.SetNumberRC(r, 1, p);
  grid.SetTextRC(r, 2, Trim(g.PoolName(p)));
  auto lastYear = [&](Long col, Double value) {
    if (isNew) {
      grid.SetTextRC(r, col, kBase);
    } else {
      grid.SetNumberRC(r, col, value);
    }
  };
  lastYear(3, ly.fifo);
  grid.SetNumberRC(r, 4, g.InputFifo(p));
  lastYear(5, isNew ? 0 : SingleAsDecimal(g.CurrentYearIndex(pc)));
  grid.SetNumberRC(r, 6, isNew ? 1.0 : IndexShown(p, asWritten));
  if (L.dualIndex) {
    lastYear(7, ly.layerIndex);
    grid.SetNumberRC(r, 8, isNew ? 1.0 : g.InputLayerPricingIndex(p));
  }
  if (L.retail) {
    lastYear(c0, isNew ? 0 : SingleAsDecimal(g.LifoCostComplement(pc)));
    grid.SetNumberRC(r, c0 + 1, g.InputLifoCostComplement(p));
    if (isNew) {
      grid.SetTextRC(r, c0 + 2, kBase);
    } else if (g.CurrentYearCost(pc) != 0) {
      grid.SetNumberRC(r, c0 + 2, g.CostFifoInventory(pc) / g.CurrentYearCost(pc));
    } else {
      grid.SetTextRC(r, c0 + 2, "");
    }
    grid.SetNumberRC(r, c0 + 3, g.InputFifoCostComplement(p));
    const Double fcc = g.InputFifoCostComplement(p);
    grid.SetNumberRC(r, c0 + 4, fcc > 0 ? fcc * g.InputFifo(p) : 0);
  }
}

// The sums of the totals row: last year's figures of the pools with a history, the LIFO
// expense and inventory of every pool.
struct LoadSums {
  Double lastYearFifo = 0;
  FifoWeightedIndex lastYearIndex;
  FifoWeightedIndex lastYearLayerIndex;
  Double lifoCcTimesFifo = 0;
  Double costFifo = 0;
  Double lifoExpense = 0;
  Double lifoInventory = 0;
};

// Adds pool p's figures, its LIFO result as the engine left it.
LoadSums AddPoolToSums(LoadSums s, const Screen3Layout& L, bool isNew, const LastYearFigures& ly, Integer pc) {
  if (!isNew) {
    s.lastYearFifo += ly.fifo;
    s.lastYearIndex.AddPeriod(ly.fifo, g.CurrentYearIndex(pc), g.InventoryAtBase(pc));
    if (L.dualIndex) {
      // As the deflator index: a last period that liquidated the pool with its FIFO kept
      // has no layer pricing index of its own to add.
      if (pc == 1) {
        s.lastYearLayerIndex.AddPeriod(ly.fifo, 1.0, g.InventoryAtBase(pc));
      } else if (g.CumulativeIndex.Get(pc - 1) != 0) {
        s.lastYearLayerIndex.AddPeriod(ly.fifo, ly.layerIndex, g.InventoryAtBase(pc));
      }
    }
    if (L.retail) {
      s.lifoCcTimesFifo += g.LifoCostComplement(pc) * ly.fifo;
      s.costFifo += g.CostFifoInventory(pc);
    }
  }
  s.lifoExpense += g.CurrentLifoExpense;
  s.lifoInventory += g.CurrentLifoInventory;
  return s;
}

struct PoolRowsFilled {
  Screen3LoadStatus status = Screen3LoadStatus::kLoaded;
  LoadSums sums;
};

// One row per shown pool with its LIFO result, asking once about new pools; stops at a pool
// whose history does not read or holds no cost, or when the user declines the new pools.
PoolRowsFilled FillPoolRows(WorkbookGrid& grid, Screen3Session& session) {
  const Screen3Layout& L = session.layout;
  const Integer pc = g.PeriodsClosed;
  const Long c = L.c;
  PoolRowsFilled filled;
  bool askedNewPool = false;
  for (Long k = 1; k <= L.n(); ++k) {
    const Integer p = L.pools[static_cast<size_t>(k - 1)];
    const Long r = L.PoolRow(k);
    g.CurrentPool = p;
    const bool isNew = IsNewPoolOnScreen3(p);
    if (isNew && !askedNewPool) {
      askedNewPool = true;
      if (MsgBox(NewPoolQuestion(p), vbYesNo, "NEW POOL ADDED") == vbNo) {
        filled.status = Screen3LoadStatus::kNewPoolDeclined;
        return filled;
      }
    }
    if (!isNew) {
      filled.status = CheckPoolHistory(session.history, p, pc);
      if (filled.status != Screen3LoadStatus::kLoaded) return filled;
    }

    const LastYearFigures ly = LastYearOf(p, isNew, pc);
    WritePoolInputs(grid, L, p, r, isNew, ly, pc, session.indexAsWritten);
    const EngineOutcome computed = ComputePoolProvision(grid, session.history, p, r, c, isNew, L.retail);
    grid.SetTextRC(r, c + 2, ErosionFlagText(PoolLayersErode(p, isNew, ly.fifo)));
    if (!computed) MarkPoolNotComputed(grid, r, c + 2, p, computed.reason, &session.notComputed);
    filled.sums = AddPoolToSums(filled.sums, L, isNew, ly, pc);

    grid.SetRowHiddenAt(r + 1, true);
    FormatBlock(grid, r + 1, 1, r + 1, L.flag, kDollarFormat);
  }
  return filled;
}

// Totals row: last year's figures of the pools with a history.
void WriteLoadTotals(WorkbookGrid& grid, const Screen3Layout& L, const LoadSums& s) {
  const Long T = L.T;
  grid.SetTextRC(T, 2, "   TOTALS OR WTD AVG");
  grid.SetNumberRC(T, 3, s.lastYearFifo);
  if (s.lastYearIndex.HasAverage()) grid.SetNumberRC(T, 5, s.lastYearIndex.Average());
  if (L.dualIndex && s.lastYearLayerIndex.HasAverage()) grid.SetNumberRC(T, 7, s.lastYearLayerIndex.Average());
  if (L.retail && s.lastYearFifo != 0) {
    grid.SetNumberRC(T, L.c0, s.lifoCcTimesFifo / s.lastYearFifo);
    grid.SetNumberRC(T, L.c0 + 2, s.costFifo / s.lastYearFifo);
  }
  grid.SetNumberRC(T, L.c, s.lifoExpense);
  grid.SetNumberRC(T, L.c + 1, s.lifoInventory);
}

// The heading rows centred and bold, the columns fitted, the cells protected and the grid's
// own headings hidden.
void FormatAndProtectSheet(WorkbookGrid& grid, const Screen3Layout& L) {
  const Long T = L.T;
  const Long last = L.flag;
  grid.SetSelection(4, 3, 6, last);
  grid.AlignSelection(kHAlignCenter, false, kVAlignCenter, 0);
  grid.SetSelection(1, 1, 6, last);
  grid.SetSelectionFontBold(true);

  grid.RangeCommandC(6, 3, T + 3, last - 1, true);
  if (grid.ColWidth(2) < 5000) grid.SetColWidth(2, 5000);

  // Protection: only the input cells of the pool rows can be typed in. The provision rows
  // and the totals row are the calculation's: what was typed there would be written over.
  Protect(grid, 1, 1, T, last + 1, true);
  for (Long k = 1; k <= L.n(); ++k) {
    const Long r = L.PoolRow(k);
    for (Long col : L.InputColumns()) Protect(grid, r, col, r, col, false);
  }

  grid.SetShowColHeading(false);
  grid.SetShowRowHeading(false);
}

// Shading of the input cells: the pool rows' input columns only. The provision rows below
// them are the calculation's, as the totals row is, and are left plain as the other
// computed cells.
void ShadeInputCells(WorkbookGrid& grid, const Screen3Layout& L) {
  g.ShadePattern = 2;
  g.ShadeForeColor = static_cast<Long>(kColorWhite);
  g.ShadeBackColor = static_cast<Long>(kShadeBack);
  bool first = true;
  for (Long k = 1; k <= L.n(); ++k) {
    const Long r = L.PoolRow(k);
    for (Long col : L.InputColumns()) {
      if (first) {
        grid.SetSelection(r, col, r, col);
        first = false;
      } else {
        grid.RangeCommandA(r, col, r, col);
      }
    }
  }
  if (!first) {
    grid.FillSelection(g.ShadePattern, static_cast<GridColor>(g.ShadeForeColor),
                       static_cast<GridColor>(g.ShadeBackColor));
  }
}

}  // namespace

Screen3LoadStatus BuildScreen3Sheet(WorkbookGrid& grid, Screen3Session& session) {
  try {
    session.layout = ComputeScreen3Layout();
    const Screen3Layout& L = session.layout;
    LayOutScreen3Sheet(grid, L);

    session.notComputed.clear();
    LayerHistoryBatch historyReadOnce;  // the pools' histories from one read of the files
    // What the close of the period says of the records stored, for every pass of the sheet.
    session.closeRefused = StoredRecordsFindingOfClose(static_cast<Integer>(g.PeriodsClosed + 1));
    const PoolRowsFilled filled = FillPoolRows(grid, session);
    if (filled.status != Screen3LoadStatus::kLoaded) return filled.status;
    WriteLoadTotals(grid, L, filled.sums);
    FormatAndProtectSheet(grid, L);
    ShadeInputCells(grid, L);

    grid.SetTextRC(4, 1, "");
    g.ActiveCell(1) = 7;
    g.ActiveCell(2) = 4;
    session.hideLastYearColumns = L.retail;
    CalcScreen3(grid, session);
    return Screen3LoadStatus::kLoaded;
  } catch (const NoDialogServiceError&) {
    throw;
  } catch (const BasicError& e) {
    LogTrace(" frmScreen3 load: " + e.Description());
    MakeProgramFolderCurrent();
    return Screen3LoadStatus::kFailed;
  }
}

}  // namespace tw
