// Reports 23S and 23S-I: the summary of the run by pool, the LIFO expense, inventory and
// reserve of each pool and the block of cumulative and current indexes, whose resulting
// indexes the run has already handed to the period's LIFO inputs (ipic/computations/
// index_block.h): the window shows them and writes no company file but its workbook.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "ipic/computations/index_block.h"
#include "core/helpers/inputs_fields.h"
#include "core/files/ipic_info.h"
#include "ipic/computations/run_index.h"
#include "core/engine/current_period.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "ipic/reportswindow/logic/reports_load.h"
#include "platform/basic/convert.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/grid/heading_widths.h"
#include "platform/grid/workbook_grid.h"

namespace tw {

namespace {

// A pool number the company's pool table holds; any other row gets no LIFO results.
bool CompanyPool(Integer pool) { return pool >= 1 && pool <= kMaxPools && pool <= g.PoolCount; }

bool NamedPool(Integer pool) { return CompanyPool(pool) && !Trim(g.PoolName(pool)).empty(); }

Integer PoolOfCell(double value) {
  const double r = std::nearbyint(value);
  if (!(r >= -32768 && r <= 32767)) return 0;
  return static_cast<Integer>(r);
}

Double ProFormaOf(Integer pool) { return g.ProFormaCumIndex.Get(1, pool, 0.0); }

// Cell (r, c) takes the value of cell (r2, c2): a number stays a number, a text a text.
void CopyCell(WorkbookGrid& grid, Long r, Long c, Long r2, Long c2) {
  if (grid.CellTypeRC(r2, c2) == GridCellType::kNumber) {
    grid.SetNumberRC(r, c, grid.NumberRC(r2, c2));
  } else {
    grid.SetTextRC(r, c, grid.TextRC(r2, c2));
  }
}

// A number put into a cell; a value that is no finite number leaves the cell empty.
void PutNumber(WorkbookGrid& grid, Long r, Long c, Double value) {
  if (std::isfinite(value)) {
    grid.SetNumberRC(r, c, value);
  } else {
    grid.SetTextRC(r, c, "");
  }
}

bool IsTotalsRow(const WorkbookGrid& grid, Long row) {
  return row >= 8 && grid.NumberRC(row, 1) == 0 && grid.NumberRC(row - 1, 1) != 0;
}


// The pool's LIFO expense, inventory and reserve as the close will book them: from the pool's
// inputs of the period as they stand (the run has taken them back from the inputs file it
// saved, the file the close reads), nothing rounded on the way. A pool added for the period
// under way gets its base period (NewPoolBasePeriod); any other the engine's figures (it
// loads the pool's history itself). The reserve is the FIFO inventory at cost less the LIFO
// inventory: for a retail company that is the retail dollars at the FIFO cost complement,
// never the retail dollars themselves, so the sheet's reserve is the one the close books.
// Empty when the engine gave no result.
std::optional<std::array<Double, 3>> PoolLifoResultsAsTheCloseBooks(Integer pool) {
  SetCurrentInputsOfPool(pool);
  g.CurrentPool = pool;
  if (g.PoolBasePeriod(pool) == g.PeriodsClosed + 1) {
    const NewPoolBaseValues base = NewPoolBasePeriod(g.CurrentFifo, g.CurrentLifoCostComplement,
                                                     g.CurrentFifoCostComplement, g.RetailOrCost == RetailMethod);
    return std::array<Double, 3>{base.lifoExpense, base.lifoInventory, base.costFifoInventory - base.lifoInventory};
  }
  if (const EngineOutcome outcome = ComputeCurrentPeriod(); !outcome.ok) {
    LogTrace("IPIC reports: no LIFO results for pool " + CStr(pool) + ": " + outcome.reason);
    return std::nullopt;
  }
  return std::array<Double, 3>{g.CurrentLifoExpense, g.CurrentLifoInventory,
                               g.CurrentCostFifoInventory - g.CurrentLifoInventory};
}

// Where the LIFO totals are not the sums of the rounded pool figures above them, the sheet
// says which figures are booked: the totals are those of the close (and of Screen 3 and
// Report 18), the sums of the unrounded pool figures. The note (`note`: the LIFO totals', or
// every total's where a FIFO total is off too) goes below the sheet's last line of text.
void NoteLifoTotals(WorkbookGrid& grid, const char* note) {
  Long last = 0;
  for (Long r = grid.MaxRow(); r >= 1 && last == 0; --r)
    if (!Trim(grid.TextRC(r, 1)).empty()) last = r;
  grid.SetTextRC(last + 1, 1, note);
}

// After a run whose automatic pools the company did not keep, the sheet says below its last
// line of text that none of it is booked.
void NoteRunNotKept(WorkbookGrid& grid) {
  if (g.RunPoolsDeclined == 0) return;
  Long last = 0;
  for (Long r = grid.MaxRow(); r >= 1 && last == 0; --r)
    if (!Trim(grid.TextRC(r, 1)).empty()) last = r;
  grid.SetTextRC(last + 1, 1, kRunNotKeptNote);
  grid.SetTextRC(last + 2, 1, kRunNotKeptNote2);
  SelectRange(grid, last + 1, last + 2, 1, 1);
  grid.SetSelectionFontBold(true);
}

// Where the LIFO figures project the period under way from its inputs file, the sheet says
// below its last line of text which lines of that file it leaves out (those of pools the
// company setup does not name), in the words of every report that projects from the file.
void NoteLinesLeftOut(WorkbookGrid& grid) {
  if (!NextPeriodInputsFileSaved()) return;
  const String note = LinesLeftOutNote(LinesOfPoolsNotNamed());
  if (note.empty()) return;
  LogTrace(" Report 23S: " + note);
  // On a row of its own, where no cell cuts it short (the totals row holds its label).
  Long last = 0;
  for (Long r = grid.MaxRow(); r >= 1 && last == 0; --r)
    for (Long c = 1; c <= grid.MaxCol() && last == 0; ++c)
      if (!Trim(grid.TextRC(r, c)).empty()) last = r;
  grid.SetTextRC(last + 1, 1, note);
}

// The column numbers of the index block centred over their columns, the block's titles from
// the left of theirs.
void AlignIndexBlockHeadings(WorkbookGrid& grid) {
  SelectRange(grid, 4, 4, 4, 10);
  grid.AlignSelection(kHAlignCenter, false, kVAlignBottom, 0);
  SelectRange(grid, 5, 5, 4, 10);
  grid.AlignSelection(kHAlignLeft, false, kVAlignBottom, 0);
}

}  // namespace

void IpicReportsLoad::PutSummaryCell(Long row, Long col, const String& text) {
  grid_.SetTextRC(row, col, text);
  if (row < 8 || col < 3) return;
  const Double value = SummaryCellNumber(text);
  if (value == 0) {
    // A pool of no dollars shows its 0 as the figure it is, right-aligned among the others.
    if (IsNumeric(Trim(text))) {
      grid_.SetNumberRC(row, col, 0);
      SelectRange(grid_, row, row, col, col);
      grid_.SetNumberFormat("#,##0");
    }
    return;
  }
  grid_.SetNumberRC(row, col, value);
  SelectRange(grid_, row, row, col, col);
  grid_.SetNumberFormat(col >= 4 && InStr(text, ".") > 0 ? kIndexCellFormat : "#,###");
}

void IpicReportsLoad::SummaryNoteSizes(Long row, bool inflator) {
  const String text = UCase(grid_.TextRC(row, 1));
  // The temporary index month's mark stands out in bold on either sheet.
  if (InStr(text, "TEMPORARY INDEX MONTH") > 0) {
    SelectRange(grid_, row, row, 1, 1);
    grid_.SetSelectionFontBold(true);
  }
  auto size = [&](double points) {
    SelectRange(grid_, row, row, 1, 1);
    grid_.SetSelectionFontSize(points);
  };
  if (InStr(text, "COST COMPLEMENTS") > 0 && InStr(text, "NOT") == 0 && IndexBlockShown == 0) {
    size(!inflator && LifoResultsShown != 0 ? 8 : 7);
  }
  if (InStr(text, "IPIC DATA FILE USED FOR") > 0 && Len(grid_.TextRC(row, 1)) > 120) size(8);
  if (InStr(text, "INDEX CALCULATION METHODS") > 0 && IndexBlockShown == 0) size(8);
}

void IpicReportsLoad::FillReport23SSheet() {
  LayerHistoryBatch historyReadOnce;  // every pool's history from one read of the files
  grid_.SetSheet(kSheet23S);
  grid_.SetMaxCol(10);
  grid_.SizeColumns(1, 1, 850);
  grid_.SizeColumns(2, 2, InflationFactorIsFull(g.InflationFactorPercent()) ? 8500 : 7500);
  SelectRange(grid_, 1, 4, 1, 1);
  grid_.SetSelectionFontBold(true);
  SelectRange(grid_, 6, 7, 2, 13);
  grid_.AlignSelection(kHAlignCenter, false, kVAlignBottom, 0);
  grid_.SetFrozenColCount(2);
  grid_.SetFrozenRowCount(7);

  const IpicReportTable& table = g.Report23STable;
  const long rows = table.UBound(1);
  const long cols = table.UBound(2);
  lifoSums_ = {};
  lifoRows_ = 0;
  lifoTotalsOffRows_ = false;
  fifoTotalOffRows_ = false;
  for (long i = 1; i <= rows; ++i) {
    for (long j = 1; j <= cols; ++j) {
      if (!table(i, j).empty()) PutSummaryCell(i, j, table(i, j));
    }
    if (LifoResultsShown != 0) LifoResultsOfRow(i);
    if (IsTotalsRow(grid_, i)) {
      grid_.SetTextRC(i, 2, kTotalsLabel);
      SummaryTotalsRow = i;
      if (LifoResultsShown != 0) {
        SelectRange(grid_, i, i, 6, 8);
        grid_.SetNumberFormat(kLifoDollarsFormat);
        // No pool with LIFO figures: no totals of them either (no 0 that reads as a result).
        if (lifoRows_ > 0) {
          for (size_t k = 0; k < 3; ++k) {
            PutNumber(grid_, i, 6 + static_cast<Long>(k), lifoSums_[k].Exact());
            if (!lifoSums_[k].RowsAddUp()) lifoTotalsOffRows_ = true;
          }
        }
        lifoSums_ = {};  // a later run of pool rows sums its own pools
        lifoRows_ = 0;
      }
    }
    SummaryNoteSizes(i, false);
  }
  if (LifoResultsShown != 0) {
    grid_.SetTextRC(6, 6, "LIFO");
    grid_.SetTextRC(7, 6, "EXPENSE");
    grid_.SetTextRC(6, 7, "LIFO");
    grid_.SetTextRC(7, 7, "INVENTORY");
    grid_.SetTextRC(6, 8, "LIFO");
    grid_.SetTextRC(7, 8, "RESERVE");
  }
  if (IndexBlockShown != 0) IndexBlockPass(false);
  // A FIFO total off its rows as shown takes the note of every total.
  if (fifoTotalOffRows_) {
    NoteLifoTotals(grid_, kRoundedFiguresNote);
  } else if (lifoTotalsOffRows_) {
    NoteLifoTotals(grid_, kLifoTotalsNote);
  }
  NoteRunNotKept(grid_);
  if (LifoResultsShown != 0) NoteLinesLeftOut(grid_);
  if (IndexBlockShown != 0) {
    FormatIndexBlock(true);
    grid_.SetMaxCol(13);
  }
}

void IpicReportsLoad::LifoResultsOfRow(Long row) {
  const String text = grid_.TextRC(row, 1);
  if (row < 2 || Val(Left(text, 2)) == 0 || Left(text, 3) == "10%") return;
  SelectRange(grid_, row, row, 6, 8);
  grid_.SetNumberFormat(kLifoDollarsFormat);
  const Integer pool = PoolOfCell(grid_.NumberRC(row, 1));
  // A pool number outside the company's pools gets no LIFO results.
  if (!CompanyPool(pool) || !g.InputCurrentIndex.InBounds(pool)) {
    LogTrace("IPIC reports: pool " + CStr(pool) + " of Report 23S is not a pool of the company; no LIFO results");
    return;
  }
  // Report 23S's index stands in for a pool without one, when the inputs take it as entered.
  const Double shown = grid_.NumberRC(row, 5);
  if (g.InputCurrentIndex(pool) <= 0 && shown > 0 &&
      JudgeInputsField(InputsField::kCurrentIndex, InputsRoad::kEntered, shown).Taken())
    g.InputCurrentIndex(pool) = shown;
  // A pool without an IPIC index gets no LIFO figures: none is made up from an index of 1,
  // nor from the inputs it kept (it handed nothing over).
  if (PoolInputsWithoutIndex(pool)) {
    LogTrace("IPIC reports: pool " + CStr(pool) + " has no IPIC index; no LIFO results");
    PoolsWithoutIndex.push_back(pool);
    return;
  }
  // With the index block the block works the pool's LIFO figures out in its own columns,
  // from the index it hands over, and takes these columns for its indexes.
  if (!NamedPool(pool) || IndexBlockShown != 0) return;
  const std::optional<std::array<Double, 3>> booked = PoolLifoResultsAsTheCloseBooks(pool);
  if (!booked) return;
  const std::array<Double, 3>& values = *booked;
  ++lifoRows_;
  for (size_t k = 0; k < 3; ++k) {
    PutNumber(grid_, row, 6 + static_cast<Long>(k), values[k]);
    // The totals are the close's: sums of the unrounded figures.
    lifoSums_[k].Add(values[k]);
  }
}

// The block of cumulative and current indexes on the current sheet (1, or 4 for the
// inflator). Sums, the totals row and the FIFO of pools outside the LIFO pools belong to
// the sheet and start again after each totals row.
void IpicReportsLoad::IndexBlockPass(bool inflator) {
  // The FIFO of every pool row and of the LIFO pools among them, by the one totalling rule.
  ShownTotal fifoTotal, lifoPoolsFifo;
  std::array<ShownTotal, 3> lifo{};  // the LIFO figures' totals, by the one totalling rule
  // per column: the average index of the pool rows showing an index there
  std::array<PoolIndexAverage, 14> averages{};
  Double nonLifoFifo = 0;
  Integer lifoPools = 0;  // pool rows with LIFO figures since the last totals row
  Long totalsRow = 0;
  const bool harmonic = g.HarmonicMean() != 0;
  for (PoolIndexAverage& a : averages) a.harmonic = harmonic;
  const long rows = (inflator ? g.Report23SITable : g.Report23STable).UBound(1);
  for (long i = 8; i <= rows; ++i) {
    if (grid_.NumberRC(i, 1) > 0) {
      CopyCell(grid_, i, 8, i, 4);
      CopyCell(grid_, i, 9, i, 5);
      const Integer pool = SummaryRowPool(grid_.TextRC(i, 1));
      const bool named = NamedPool(pool);
      if (IndexBlockWorksOutPool(pool, inflator)) {
        // The figures the run handed over: worked out again here from the same inputs by
        // the same rule, and put into the inputs in memory as the run did.
        const IndexBlockInputs in = IndexBlockInputsOfPool(pool, grid_.NumberRC(i, 8), grid_.NumberRC(i, 5), inflator);
        if (in.laterPeriod) PutNumber(grid_, i, 5, RoundIndex(in.storedPriorCumulative));
        const IndexBlockFigures f = IndexBlockFiguresOf(in);
        if (f.newPool) {
          // A pool added for the period: the indexes its base period is booked with.
          for (const Long c : {4L, 6L}) grid_.SetTextRC(i, c, "");
          PutNumber(grid_, i, 7, f.column7);
          if (f.hasColumn10) {
            PutNumber(grid_, i, 10, f.column10);
          } else {
            grid_.SetTextRC(i, 10, "");
          }
        } else if (!(in.currentIndex > 0)) {
          // No current-year index for the pool (the run found none): no cumulative index of
          // this period and no current index used are worked out from one, so the row shows
          // no index of 0, which would read as a full liquidation.
          if (f.column4Replaced) PutNumber(grid_, i, 4, f.column4);
          for (const Long c : {6L, 7L, 10L}) grid_.SetTextRC(i, c, "");
        } else if (!f.derived) {
          // No prior cumulative index and no pro forma one: nothing to derive.
          grid_.SetTextRC(i, 4, "");
          grid_.SetTextRC(i, 6, "");
          grid_.SetTextRC(i, 7, "");
        } else {
          if (f.column4Replaced) PutNumber(grid_, i, 4, f.column4);
          PutNumber(grid_, i, 6, f.column6);
          PutNumber(grid_, i, 7, f.column7);
          if (f.hasColumn10) PutNumber(grid_, i, 10, f.column10);
        }
        HandOverColumn10(pool, inflator, f);
        const bool noIndex = !inflator && g.InputCurrentIndex.InBounds(pool) && PoolInputsWithoutIndex(pool);
        if (noIndex) {
          LogTrace("IPIC reports: pool " + CStr(pool) + " has no IPIC index; no LIFO results");
          PoolsWithoutIndex.push_back(pool);
        } else if (!inflator && g.InputCurrentIndex.InBounds(pool) && LifoResultsShown != 0) {
          if (const std::optional<std::array<Double, 3>> booked = PoolLifoResultsAsTheCloseBooks(pool)) {
            const std::array<Double, 3>& values = *booked;
            ++lifoPools;
            for (size_t k = 0; k < 3; ++k) {
              PutNumber(grid_, i, 11 + static_cast<Long>(k), values[k]);
              // The totals are the close's: sums of the unrounded figures.
              lifo[k].Add(values[k]);
            }
            SelectRange(grid_, i, i, 13, 13);
            grid_.SetNumberFormat(kLifoDollarsFormat);
          }
        }
      }
      bool outsideLifoPools = false;  // a pool whose FIFO the LIFO pools' total leaves out
      if (!named && !inflator) {
        if (grid_.NumberRC(i, 5) > 0) {
          CopyCell(grid_, i, 10, i, 9);
          for (const Long c : {8L, 9L, 4L, 5L}) grid_.SetTextRC(i, c, "");
        }
        if (g.AutoPoolNumbers() == 0) outsideLifoPools = true;
      }
      if (inflator && g.AutoPoolNumbers() == 0) {
        const String name = CompanyPool(pool) ? g.PoolName(pool) : String();
        if (Trim(name).empty() || InStr(name, "~") > 0) outsideLifoPools = true;
      }
      const Double fifo = grid_.NumberRC(i, 3);
      fifoTotal.Add(fifo);
      if (outsideLifoPools) {
        nonLifoFifo += fifo;
      } else {
        lifoPoolsFifo.Add(fifo);
      }
      // An average of the pools that show an index in the column: a pool without one
      // (an empty cell) takes no part.
      for (Long j = 4; j <= 10; ++j) averages[static_cast<size_t>(j)].Add(fifo, grid_.NumberRC(i, j));
    } else if (IsTotalsRow(grid_, i)) {
      totalsRow = i;
      grid_.SetTextRC(i, 2, kTotalsLabel);
      SummaryTotalsRow = i;
      PutNumber(grid_, i, 3, fifoTotal.Exact());
      if (!fifoTotal.RowsAddUp()) fifoTotalOffRows_ = true;
      if (nonLifoFifo != 0) {
        PutNumber(grid_, i + 1, 3, lifoPoolsFifo.Exact());
        grid_.SetTextRC(i + 1, 2, "  LIFO pools total");
        if (inflator) {
          grid_.SetSelection(i + 1, 3, i + 3, 8);
        } else {
          SelectRange(grid_, i + 1, i + 1, 3, 3);
        }
        grid_.SetNumberFormat("#,###");
      }
      if (!inflator && LifoResultsShown != 0 && lifoPools > 0) {
        for (size_t k = 0; k < 3; ++k) {
          PutNumber(grid_, i, 11 + static_cast<Long>(k), lifo[k].Exact());
          if (!lifo[k].RowsAddUp()) lifoTotalsOffRows_ = true;
        }
        SelectRange(grid_, i, i, 13, 13);
        grid_.SetNumberFormat(kLifoDollarsFormat);
      }
      for (Long j = 4; j <= 10; ++j) {
        const PoolIndexAverage& average = averages[static_cast<size_t>(j)];
        if (InStr(UCase(grid_.TextRC(5, j)), "CUM") > 0) {
          grid_.SetTextRC(i, j, "");
        } else if (!average.HasAverage()) {
          grid_.SetTextRC(i, j, "");  // no pool shows an index here: no average of 0
        } else {
          PutNumber(grid_, i, j, average.Average());
        }
      }
      fifoTotal = ShownTotal();
      lifoPoolsFifo = ShownTotal();
      lifo = {};
      for (PoolIndexAverage& a : averages) a = PoolIndexAverage{harmonic};
      nonLifoFifo = 0;
      lifoPools = 0;
    }
  }
  // A sheet without a totals row formats its block down to its own last row.
  IndexTotalsRow = totalsRow;
}

void IpicReportsLoad::FormatIndexBlock(bool firstSheet) {
  if (grid_.MaxRow() > 200) grid_.SetMaxRow(200);
  if (IndexTotalsRow < 1) IndexTotalsRow = grid_.MaxRow();
  if (IndexTotalsRow >= 8) {
    // Every index of the block, the totals row's averages among them, with six decimals.
    SelectRange(grid_, 8, IndexTotalsRow, 4, 10);
    grid_.SetNumberFormat(kIndexCellFormat);
    SelectRange(grid_, 8, IndexTotalsRow, 11, 12);
    grid_.SetNumberFormat(kLifoDollarsFormat);
  }
  grid_.SetTextRC(5, 4, "------------CUMULATIVE INDEXES------------");
  grid_.SetTextRC(5, 8, "-------CURRENT INDEXES-------");
  for (Long j = 4; j <= 10; ++j) grid_.SetTextRC(4, j, "(" + CStr(j) + ")");
  AlignIndexBlockHeadings(grid_);

  const String p = g.IpicPeriod >= 1 && g.IpicPeriod <= kMaxPeriods ? g.PeriodName(g.IpicPeriod) : String();
  const String q = g.IpicPeriod >= 2 && g.IpicPeriod <= kMaxPeriods + 1 ? g.PeriodName(g.IpicPeriod - 1) : String();
  const String f = InflationFactorPercentText(g.InflationFactor);
  grid_.SetTextRC(6, 4, "100%");
  grid_.SetTextRC(6, 5, f + "(Used)");
  grid_.SetTextRC(6, 6, "100%");
  grid_.SetTextRC(6, 7, f + "(Used)");
  grid_.SetTextRC(6, 8, "100%");
  grid_.SetTextRC(6, 9, f);
  grid_.SetTextRC(6, 10, f + "(Used)");
  grid_.SetTextRC(7, 4, q);
  grid_.SetTextRC(7, 5, q);
  for (Long j = 6; j <= 10; ++j) grid_.SetTextRC(7, j, p);
  if (firstSheet && LifoResultsShown != 0) {
    grid_.SetTextRC(6, 11, "LIFO");
    grid_.SetTextRC(7, 11, "EXPENSE ");
    grid_.SetTextRC(6, 12, "LIFO");
    grid_.SetTextRC(7, 12, "INVENTORY");
    grid_.SetTextRC(6, 13, "LIFO");
    grid_.SetTextRC(7, 13, "RESERVE");
  }
  if (FullFactorNoProForma == 0) {
    Long last = 0;
    for (Long r = grid_.MaxRow(); r >= 1 && last == 0; --r) {
      if (!Trim(grid_.TextRC(r, 1)).empty()) last = r;
    }
    grid_.SetTextRC(last + 2, 1, "The calculations involved for the index columns above are explained below:");
    if (ProFormaOf(g.CurrentPool) > 0) {
      grid_.SetTextRC(last + 3, 1,
                      "Column 4-This is the pro-forma cumulative index at 100% as calculated in the " +
                          g.DiskDriveDefault + "ipiccumi.xlp file.");
    } else {
      grid_.SetTextRC(last + 3, 1,
                      "Column 4-What the Column 5 " + q +
                          " cumulative index would have been had 100% been allowable under IPIC. =((Col5-1)/" + f +
                          ")+1");
    }
    grid_.SetTextRC(last + 4, 1, "Column 5-The actual " + q + " cumulative index used for LIFO calculations.");
    grid_.SetTextRC(last + 5, 1,
                    "Column 6-What the " + p + " cumulative index would be had 100% been allowable under IPIC. =Col4*Col8");
    grid_.SetTextRC(last + 6, 1,
                    "Column 7-The actual " + p + " cumulative index to be used for LIFO calculations. =((Col6-1)*" + f +
                        ")+1");
    grid_.SetTextRC(last + 7, 1, "Column 8-The " + p + " 100% IPIC inflation rate calculated.");
    grid_.SetTextRC(last + 8, 1,
                    "Column 9-Column 8 reduced by " + f + ". =((Col8-1)*" + f +
                        ")+1. This would be the LIFO inflation rate if " + f + " was applied times the current index.");
    grid_.SetTextRC(last + 9, 1,
                    "Column 10-This is the actual " + p + " inflation rate used for the LIFO calculations. =Col7/Col5");
  }
  grid_.SetZoomPercent(FullFactorNoProForma != 0 ? 100 : 90);
  grid_.SetFrozenColCount(0);
  grid_.SetFrozenRowCount(0);
}

void IpicReportsLoad::FillReport23SISheet() {
  LayerHistoryBatch historyReadOnce;  // every pool's history from one read of the files
  grid_.SetSheet(kSheet23SI);
  grid_.SetMaxCol(10);
  const IpicReportTable& table = g.Report23SITable;
  const long rows = table.UBound(1);
  const long cols = table.UBound(2);
  for (long i = 1; i <= rows; ++i) {
    for (long j = 1; j <= cols; ++j) {
      if (!table(i, j).empty()) PutSummaryCell(i, j, table(i, j));
    }
    if (IsTotalsRow(grid_, i)) {
      grid_.SetTextRC(i, 2, kTotalsLabel);
      SummaryTotalsRow = i;
    }
    SummaryNoteSizes(i, true);
  }
  NoteRunNotKept(grid_);
  grid_.SizeColumns(1, 1, 850);
  grid_.SizeColumns(2, 2, 7500);
  SelectRange(grid_, 1, 4, 1, 1);
  grid_.SetSelectionFontBold(true);
  HideHeadingBars(grid_);
  SelectRange(grid_, 5, 7, 2, 13);
  grid_.AlignSelection(kHAlignCenter, false, kVAlignBottom, 0);
  grid_.SetFrozenColCount(2);
  grid_.SetFrozenRowCount(7);
  if (IndexBlockShown != 0) {
    IndexBlockPass(true);
    FormatIndexBlock(false);
    grid_.SetMaxCol(12);
  }
}

// The cost dollars beside the pool names would cut "OUTDOOR POWER EQUIPMENT" short, and the
// ruler in column 1, running on over column 2, would run into the heading of column 3.
void FitSummaryPoolColumns(WorkbookGrid& grid) {
  WidenColumnsToTheirHeadings(grid, 8, grid.MaxRow(), 2);
  for (Long r = 5; r <= 7; ++r) {
    const String ruler = grid.TextRC(r, 1);
    const size_t word = ruler.find("POOL");
    if (word == String::npos || ruler.find_first_not_of("-POL") != String::npos || !grid.TextRC(r, 2).empty())
      continue;
    const Long room = grid.ColWidth(1) + grid.ColWidth(2);
    const GridStyle& style = grid.CellStyle(r, 1);
    size_t dashes = std::min(word, ruler.size() - word - 4);
    String fitted = ruler;
    while (dashes > 0 && GenerousTextWidth(fitted, style.font_size, style.bold) > room) {
      --dashes;
      fitted = String(dashes, '-') + "POOL" + String(dashes, '-');
    }
    if (fitted != ruler) grid.SetTextRC(r, 1, fitted);
  }
}

void LayOutViewedSummarySheet(WorkbookGrid& grid) {
  // The widths the run starts from (the formatter's fixed widths, a pool name column of
  // 5,200 twips among them, would keep the figures away from their headings), then fitted
  // to the sheet's headings and figures as the run fits them.
  const Long last = std::max<Long>(grid.MaxCol(), 2);
  // The headings as the formatter shows them up to column 11, bold, over every column.
  SelectRange(grid, 1, 7, 1, last);
  grid.SetSelectionFontBold(true);
  grid.SizeColumns(1, 1, 850);
  grid.SizeColumns(2, 2, 7500);
  for (Long c = 3; c <= grid.MaxCol(); ++c) grid.SetColWidth(c, grid.DefaultColWidth());
  FitSummaryColumnWidths(grid);
  FitSummaryPoolColumns(grid);
  SelectRange(grid, 6, 7, 2, last);
  grid.AlignSelection(kHAlignCenter, false, kVAlignBottom, 0);
  if (grid.TextRC(4, 4) == "(4)") AlignIndexBlockHeadings(grid);
  // The pool ruler ("----POOL----") and NO. stand as on the run's sheet, from the left of
  // the number column: the ruler runs on over the name column, and no fitting of the
  // headings (here, or before a print) widens the NO. column to hold the ruler.
  SelectRange(grid, 5, 7, 1, 1);
  grid.AlignSelection(kHAlignGeneral, false, kVAlignBottom, 0);
  WidenColumnsToTheirHeadings(grid, 4, 7, grid.MaxCol());  // "INVENTORY" whole on screen
}

void IpicReportsLoad::SetSummaryColumnWidths() {
  FitSummaryColumnWidths(grid_);
  if (grid_.ColWidth(7) < grid_.ColWidth(5)) grid_.SetColWidth(7, grid_.ColWidth(5));
  if (grid_.ColWidth(11) < grid_.ColWidth(5)) grid_.SetColWidth(11, grid_.ColWidth(5));
  grid_.SetSelection(8, 3, 8, 3);
}

}  // namespace tw
