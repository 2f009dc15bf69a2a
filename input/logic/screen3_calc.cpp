#include "input/logic/screen3_calc.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <vector>

#include "core/files/layer_history.h"
#include "core/engine/current_period.h"
#include "core/helpers/inputs_fields.h"
#include "core/helpers/number_helpers.h"
#include "core/helpers/report_totals.h"
#include "core/log/problem_log.h"
#include "core/state/layer_pricing.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/dates.h"
#include "platform/basic/format.h"
#include "platform/grid/heading_widths.h"
#include "platform/basic/error.h"
#include "platform/basic/strings.h"

namespace tw {
namespace {

constexpr const char* kProvisionLabel = "  Provision breakdown==>";
constexpr const char* kErosionNote = "E-Layer erosion occurs for this pool.";

// Pool number of a row: the number of column 1 rounded to the nearest whole number
// (halves to the even number).
Integer PoolOfRow(const WorkbookGrid& grid, Long row) {
  const double v = grid.NumberRC(row, 1);
  if (!(v > 0) || v > kMaxPools + 0.5) return 0;
  return CInt(v);
}

// An index cell as it is shown and saved. The cell holds the number the field's rule read
// from the entry typed or pasted (ReadScreen3Entry: a percentage already 1 plus it), or the
// one the inputs file gave; a negative number becomes the number + 2 (-0.03 is 1.97). A
// current index that comes to 0 or below so is the liquidating index (-2), kept as it
// stands; a layer pricing index there is 1, as the engine prices with it. An index of 0 or
// none (a cleared cell) is no index given and shows as 1. The index so adjusted is 1, the
// liquidating index or above 0, so a later pass finds nothing more to adjust: an entry is
// adjusted once, as it was typed. The cell keeps its index whatever the pool's FIFO: the
// current index of a pool without FIFO counts as 1 for the calculation only
// (CurrentIndexAsGiven, as the inputs file reader reads it), so a FIFO typed back finds the
// index that was typed. Returns the cell's number afterwards.
double NormaliseIndexCell(WorkbookGrid& grid, Long row, Long col, bool currentIndex) {
  const Double atOrBelowZero = currentIndex ? kLiquidatingIndex : 1.0;
  double v = grid.NumberRC(row, col);
  if (v < 0 && v != atOrBelowZero) v = v + 2 > 0 ? v + 2 : atOrBelowZero;
  // An index of 0 is no index given, 1, for either index (LayerPricingIndexAsGiven is that
  // reading without the current index's FIFO rule).
  v = LayerPricingIndexAsGiven(v);
  if (v != grid.NumberRC(row, col) || grid.CellTypeRC(row, col) != GridCellType::kNumber) grid.SetNumberRC(row, col, v);
  return v;
}

String Label(long period) { return g.PeriodName.Get(period); }

// The mark of a pool row with no LIFO result, told: with each pool's reason, except the
// close's refusal of the records stored, which the note says in its own words.
String NotComputedNote(const std::map<Integer, String>& notComputed, const String& saidBelow) {
  if (notComputed.empty()) return {};
  String reasons;
  for (const auto& [p, why] : notComputed) {
    if (why == saidBelow) continue;
    const String text = Trim(Replace(Replace(why, "\r\n", " "), "\n", " "));
    reasons += " Pool " + CStr(p) + ": " + text + (text.empty() || text.back() == '.' ? "" : ".");
  }
  return String(kPoolNotComputedMark) + "-No LIFO expense or inventory is computed for this pool" +
         (reasons.empty() ? String(".") : String(":") + reasons);
}

}  // namespace

void MarkPoolNotComputed(WorkbookGrid& grid, Long r, Long flagCol, Integer p, const String& reason,
                         std::map<Integer, String>* notComputed) {
  grid.SetTextRC(r, flagCol, kPoolNotComputedMark);
  LogTrace(" Screen 3: the LIFO result of pool " + std::to_string(p) + " could not be computed: " + reason);
  if (notComputed) (*notComputed)[p] = reason;
}

EngineOutcome ComputePoolProvision(WorkbookGrid& grid, PoolHistoryCache& history, Integer p, Long r, Long c,
                                   bool isNew, bool retail) {
  // The pool's inputs as the close takes them, the layer pricing index of custom layer
  // prices (which has no column here) included.
  SetCurrentInputsOfPool(p);
  EngineOutcome outcome;
  if (!isNew) {
    outcome = ComputeCurrentPeriodCached(history, p);
  } else {
    // The base period as the close will store it.
    const NewPoolBaseValues base =
        NewPoolBasePeriod(g.CurrentFifo, g.CurrentLifoCostComplement, g.CurrentFifoCostComplement, retail);
    g.CurrentLifoInventory = base.lifoInventory;
    g.CurrentLifoExpense = base.lifoExpense;
  }
  grid.SetNumberRC(r, c, g.CurrentLifoExpense);
  grid.SetNumberRC(r, c + 1, g.CurrentLifoInventory);
  return outcome;
}

namespace {

// The inflator effect of the new layer the engine formed: the layer at cost priced at this
// period's cumulative (deflator) index less the layer as the engine priced it, at its
// inflator index (the prior cumulative index when it gave none); 0 without a layer or with
// a single index. The same figure as the reports' breakdown of the period under way.
Double InflatorEffectOfTheNewLayer() {
  const Double layer = g.CurrentLayerChangeAtCost;
  const Double prior = g.CumulativeIndex.Get(g.PeriodsClosed);
  if (!IsDualIndexPricing(g.LayerPricingMethod) || !(layer > 0)) return 0;
  const Double inflator = g.CurrentInflatorIndex > 0 ? g.CurrentInflatorIndex : prior;
  return NewLayerInflatorEffect(layer, inflator, prior * g.CurrentIndexInput);
}

// The components of a pool that starts the period without a LIFO inventory, as Reports 18a
// and 19 split such a period: in the cost method the expense (the prior reserve released,
// the FIFO kept now held at a LIFO value, and the new layer's reserve) less the new layer's
// inflator effect is the index component, the inflator effect the layer pricing component
// (method 5; otherwise the layer component's), and no layer is eroded. In the retail method
// nothing was there to inflate: the index component is 0 (the whole expense when there was
// no FIFO either), and the layer component balances as for any pool.
void StartOverWithoutLifoInventory(bool layerIndexGiven, Double (&comp)[6]) {
  if (g.RetailOrCost == RetailMethod) {
    const bool noPriorFifo = g.CurrentYearCost.Get(g.PeriodsClosed) <= 0 && g.CurrentLifoExpense != 0;
    comp[kProvisionIndex] = noPriorFifo ? g.CurrentLifoExpense : 0;
    return;
  }
  if (!(g.CurrentFifo > 0)) return;
  const Double inflatorEffect = InflatorEffectOfTheNewLayer();
  const bool shownApart = g.LayerPricingMethod == DualIndex && layerIndexGiven;
  comp[kProvisionLayerPrice] = shownApart ? inflatorEffect : 0;
  comp[kProvisionIndex] = g.CurrentLifoExpense - inflatorEffect;
}

}  // namespace

void ProvisionComponentsOf(bool newPool, bool layerIndexGiven, Double (&comp)[6]) {
  for (Double& v : comp) v = 0;
  const Integer pc = g.PeriodsClosed;
  if (newPool) {
    comp[kProvisionFifoCc] = g.CurrentLifoExpense;
  } else {
    comp[kProvisionIndex] = (g.CurrentIndexInput - 1) * g.CostFifoInventory.Get(pc);
    const Double d = g.CurrentFifo - g.CurrentIndexInput * g.CurrentYearCost.Get(pc);
    if (d >= 0) {
      if (g.RetailOrCost == RetailMethod) {
        comp[kProvisionLifoCc] = (g.LifoCostComplement.Get(pc) - g.CurrentLifoCostComplement) * d;
      }
      if (g.LayerPricingMethod == DualIndex) {
        const Double cum = g.CumulativeIndex.Get(pc);
        // A layer pricing index of 0 gives no repricing (and no division by it).
        if (layerIndexGiven && cum * g.CurrentIndexInput > 0 && g.CurrentLayerPricingIndex != 0) {
          const Double repriced =
              g.CurrentLayerChangeAtCost / (cum * g.CurrentLayerPricingIndex) * (cum * g.CurrentIndexInput);
          comp[kProvisionLayerPrice] = repriced - g.CurrentLayerChangeAtCost;
        }
      }
    }
    if (g.RetailOrCost == RetailMethod && g.CurrentYearCost.Get(pc) > 0) {
      const Double q = g.CostFifoInventory.Get(pc) / g.CurrentYearCost.Get(pc);
      if (std::fabs(g.CurrentFifoCostComplement - q) < 0.00001 || g.CurrentFifo <= 1) {
        comp[kProvisionFifoCc] = 0;
      } else {
        comp[kProvisionFifoCc] = (g.CurrentFifoCostComplement - q) * g.CurrentFifo;
      }
    }
    if (PeriodLiquidatesPool(g.LifoInventory.Get(pc), g.InventoryAtBase.Get(pc))) {
      // The pool starts the period without a LIFO inventory (the last closed period
      // liquidated it): no layer was there to inflate or erode.
      StartOverWithoutLifoInventory(layerIndexGiven, comp);
    }
    if (g.CurrentFifo > 0) {
      comp[kProvisionLayer] = g.CurrentLifoExpense - (comp[kProvisionIndex] + comp[kProvisionLayerPrice] +
                                                      comp[kProvisionLifoCc] + comp[kProvisionFifoCc]);
    }
  }
  // Full liquidation, as the engine has it (no FIFO worth half a rounding unit, or the
  // liquidating index; a pool new this period goes by its FIFO alone, without the engine):
  // the whole expense is the layers' going.
  const bool liquidated = newPool ? FifoLiquidatesPool(g.CurrentFifo, g.RoundToThousands)
                                  : PoolLiquidates(g.CurrentFifo, g.CurrentIndexInput, g.RoundToThousands);
  if (liquidated) {
    comp[kProvisionLayer] = newPool ? 0 : g.CurrentLifoExpense;
    for (int k = kProvisionIndex; k <= kProvisionFifoCc; ++k) comp[k] = 0;
  }
  comp[kProvisionWhole] = g.CurrentLifoExpense;
}

std::pair<String, String> Screen3ColumnHeading(const Screen3Layout& L, Long col) {
  const String last = Label(g.PeriodsClosed);
  const String next = Label(g.PeriodsClosed + 1);
  const String fifo = L.retail ? "RETAIL FIFO" : "FIFO $";
  if (col == 3) return {fifo, last};
  if (col == 4) return {fifo, next};
  if (col == 5) return {"INDEX", last};
  if (col == 6) return {"INDEX", next};
  if (L.dualIndex && col == 7) return {"INDEX", last};
  if (L.dualIndex && col == 8) return {"INDEX", next};
  if (L.retail) {
    if (col == L.c0) return {"LIFO CC", last};
    if (col == L.c0 + 1) return {"LIFO CC", next};
    if (col == L.c0 + 2) return {"FIFO CC", last};
    // The "*" marks the quantity held constant.
    if (col == L.c0 + 3) return {g.CostFifoConstant == 0 ? "*FIFO CC" : "FIFO CC", next};
    if (col == L.c0 + 4) return {g.CostFifoConstant == 1 ? "*COST FIFO" : "COST FIFO", "INVENTORY"};
  }
  if (col == L.c) return {"LIFO", "EXPENSE"};
  if (col == L.c + 1) return {"LIFO", "INVENTORY"};
  return {String(), String()};
}

namespace {

// The place of a pool row's cell as the screen labels it: the pool of the row and the
// column's heading (with the deflator or inflator over a dual index's columns).
String Screen3Place(const Screen3Layout& layout, Long row, Long col) {
  const size_t k = static_cast<size_t>((row - 5) / 2 - 1);
  const Integer pool = k < layout.pools.size() ? layout.pools[k] : Integer{0};
  auto [top, bottom] = Screen3ColumnHeading(layout, col);
  if (!top.empty() && top.front() == '*') top.erase(0, 1);
  if (layout.dualIndex && col >= 5 && col <= 8) top = (col <= 6 ? "DEFLATOR " : "INFLATOR ") + top;
  String place = "for pool " + CStr(pool) + " (" + Trim(g.PoolName.Get(pool)) + ")";
  if (!top.empty() || !bottom.empty()) place += ", " + Trim(top + " " + bottom);
  return place;
}

// The field of an input column.
InputsField FieldOfColumn(const Screen3Layout& layout, Long col) {
  if (col == kScreen3CurrentIndexCol) return InputsField::kCurrentIndex;
  if (layout.dualIndex && col == kScreen3LayerPricingIndexCol) return InputsField::kLayerPricingIndex;
  if (layout.retail && col == layout.c0 + 1) return InputsField::kLifoCostComplement;
  if (layout.retail && col == layout.c0 + 3) return InputsField::kFifoCostComplement;
  if (layout.retail && col == layout.c0 + 4) return InputsField::kCostFifo;
  return InputsField::kFifo;
}

}  // namespace

Screen3EntryReading ReadScreen3Entry(const Screen3Layout& layout, Long row, Long col, const String& entry) {
  if (!layout.IsPoolRow(row) || !layout.IsInputColumn(col)) return {};
  // The one rule of the field, as every road that takes it reads it (an empty entry clears
  // the cell). An index that comes to 0 is refused: an inputs file reads 0 as 1, so it would
  // be shown and closed as something else than was typed, unless it is the liquidating
  // current index.
  const InputsField field = FieldOfColumn(layout, col);
  EnteredInputsField read = ReadEnteredInputsField(field, entry, Screen3Place(layout, row, col));
  if (!read.problem.empty()) return {std::move(read.problem), {}};
  if (Trim(entry).empty()) return {};
  return {String(), read.reading.value};
}

String HeldCostFifoProblem(const WorkbookGrid& grid, const Screen3Layout& layout, Long row, Long col,
                           const String& entry, Double value) {
  if (!layout.retail || !layout.IsPoolRow(row)) return String();
  const Long costCol = layout.c0 + 4;
  const bool fifoUnderHeldCost = col == 4 && g.CostFifoConstant == 1;
  if (!fifoUnderHeldCost && col != costCol) return String();
  // The FIFO inventory and the cost FIFO the row will hold, and the complement they give.
  const Double fifo = col == 4 ? value : grid.NumberRC(row, 4);
  const Double costFifo = col == 4 ? grid.NumberRC(row, costCol) : value;
  const InputsFieldReading reading = JudgeComplementOfCostFifo(costFifo, fifo);
  if (reading.Taken()) return String();
  const Double complement = costFifo / fifo;
  const String how = fifoUnderHeldCost
                         ? "With the cost FIFO held constant (Constant Cost FIFO > Cost FIFO $ Constant) at " +
                               Format(costFifo, "#,##0") + ", this FIFO inventory"
                         : "With the pool's FIFO inventory of " + Format(fifo, "#,##0") + ", this cost FIFO";
  return EntryNotTaken(Trim(entry), Screen3Place(layout, row, col),
                       how + " would make the pool's FIFO cost complement " + FifoCostComplementText(complement) +
                           " (the cost FIFO over the FIFO inventory). " + reading.rule);
}

void DeclareScreen3Rules(WorkbookGrid& grid, const Screen3Session& session, const void* owner) {
  grid.ClearColumnRules(owner);
  for (Long col = 1; col <= grid.MaxCol(); ++col) {
    if (!session.layout.IsInputColumn(col)) continue;
    grid.SetColumnRule(
        col,
        [&session, &grid](Long row, Long c, const String& entry) {
          const Screen3EntryReading reading = ReadScreen3Entry(session.layout, row, c, entry);
          if (!reading.problem.empty()) return GridEntryVerdict::Refuse(reading.problem);
          if (!reading.number) return GridEntryVerdict::TakenAsTyped();
          // The FIFO cost complement the entry makes the row work out passes that column's rule.
          if (String held = HeldCostFifoProblem(grid, session.layout, row, c, entry, *reading.number); !held.empty())
            return GridEntryVerdict::Refuse(std::move(held));
          return GridEntryVerdict::TakenAs(*reading.number);
        },
        owner);
  }
}

String Screen3EntryProblem(const Screen3Layout& layout, Long row, Long col, const String& entry) {
  return ReadScreen3Entry(layout, row, col, entry).problem;
}

String Screen3PasteProblem(const Screen3Layout& layout, Long row, Long col, const String& entry) {
  if (layout.IsPoolRow(row) && layout.IsInputColumn(col)) return Screen3EntryProblem(layout, row, col, entry);
  const String value = "\"" + entry + "\"";
  const String at = " at cell " + GridColumnLetters(col) + std::to_string(row);  // the cell refused, by its address
  String where;
  if (layout.IsPoolRow(row)) {
    where = "The cell " + Screen3Place(layout, row, col) + " takes no entry (" + value + " would go there).";
  } else if (row >= layout.T) {
    where = value + " would go below the last pool" + at + ", where no cell takes an entry.";
  } else if (layout.IsPoolRow(row - 1)) {
    const size_t k = static_cast<size_t>((row - 6) / 2 - 1);
    const Integer pool = k < layout.pools.size() ? layout.pools[k] : Integer{0};
    where = value + " would go into the provision breakdown of pool " + CStr(pool) + " (" +
            Trim(g.PoolName.Get(pool)) + ")" + at + ", where no cell takes an entry.";
  } else {
    where = value + " would go into a heading row" + at + ", where no cell takes an entry.";
  }
  return where + " A paste fills only a pool's FIFO, index and cost complement cells.";
}

void Screen3CellsEdited(WorkbookGrid& grid, Screen3Session& session) {
  Long row = 0, col = 0;
  grid.ReadActiveCell(row, col);
  g.ActiveCell(1) = row;
  g.ActiveCell(2) = col;
  g.ActiveCell(0) = g.ActiveCell(1);
  // The cursor comes back on the next pool's row; after the last pool it stays on the row
  // (the totals row below takes no entry).
  if (grid.GridFlagF() && session.layout.IsPoolRow(row + 2)) g.ActiveCell(1) = g.ActiveCell(1) + 2;
  g.DataModified = 1;
  session.edited = true;
  session.changed = true;
}

void WriteScreen3Headings(WorkbookGrid& grid, const Screen3Layout& L) {
  auto heading = [&](Long col) {
    const auto [row5, row6] = Screen3ColumnHeading(L, col);
    grid.SetTextRC(5, col, row5);
    grid.SetTextRC(6, col, row6);
  };
  grid.SetTextRC(6, 2, "POOL");
  for (Long col : {3L, 4L, 5L, 6L}) heading(col);
  if (L.dualIndex) {
    heading(7);
    heading(8);
    grid.SetTextRC(4, 5, "DEFLATOR");
    grid.SetTextRC(4, 6, "DEFLATOR");
    grid.SetTextRC(4, 7, "INFLATOR");
    grid.SetTextRC(4, 8, "INFLATOR");
    grid.SetSelection(4, 5, 4, 8);
    grid.SetSelectionFontSize(9);
  }
  if (L.retail) {
    for (Long col = L.c0; col <= L.c0 + 4; ++col) heading(col);
    grid.SetSelection(5, 3, 5, 4);
    grid.SetSelectionFontSize(9);
  }
  heading(L.c);
  heading(L.c + 1);
  grid.SetSelection(6, 3, 6, L.flag);
  grid.SetSelectionFontItalic(true);
}

void SetScreen3PrintLayout(WorkbookGrid& grid, const Screen3Layout& layout) {
  // The notes below the erosion note are printed with the sheet when they are there; the
  // last one, on the pools without a line, may take several rows.
  Long last = layout.LastRow();
  for (Long note = layout.IndexNoteRow(); note <= grid.MaxRow(); ++note) {
    if (!grid.TextRC(note, 2).empty()) last = note;
  }
  int tall = 1;
  if (last <= 80) {
    grid.SetPageFooterText("");
  } else {
    tall = static_cast<int>(last / 80 + 1);
    grid.SetPageFooterText("&A     Page &P of &N");
    grid.SetSelection(5, -1, 6, -1);
    grid.UseSelectionAsRepeatTitles();
  }
  if (last > 50) {
    grid.SetLandscapePages(false);
    grid.SetPageMarginLeft(1.1);
    grid.SetPageMarginTop(0.75);
  } else {
    grid.SetLandscapePages(true);
    grid.SetPageMarginLeft(0.75);
    grid.SetPageMarginTop(1.1);
  }
  grid.SetPrintRangeText("A1:" + GridColumnLetters(layout.flag) + std::to_string(last));
  grid.FitPrintToPages(400, true, tall, 1);
  grid.SetPageMarginRight(0.75);
  grid.SetPageMarginBottom(0.5);
  grid.SetPageOptionC(true);
  grid.SetPageHeaderText("");
}

double Screen3TextDigits(const String& text) {
  double digits = 0;
  for (const char ch : text) {
    const bool wide = (ch >= 'A' && ch <= 'Z') || ch == '%' || ch == '&' || ch == '@' || ch == 'm' || ch == 'w';
    digits += wide ? 1.3 : 1.0;
  }
  return digits;
}

std::vector<String> Screen3NoteLines(const String& note, double digits,
                                     const std::function<double(const String&)>& measure) {
  std::vector<String> lines;
  String line;
  size_t at = 0;
  while (at < note.size()) {
    const size_t blank = note.find(' ', at);
    const String word = note.substr(at, blank == String::npos ? String::npos : blank - at);
    at = blank == String::npos ? note.size() : blank + 1;
    if (word.empty()) continue;
    const String longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && measure(longer) > digits) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void ApplyLastYearColumns(WorkbookGrid& grid, const Screen3Session& session) {
  for (Long col : session.layout.LastYearColumns()) grid.SetColHiddenAt(col, session.hideLastYearColumns);
}

namespace {

// Title rows: the company, the date, the period and Report 3's name, the inputs file.
void WriteTitleRows(WorkbookGrid& grid, const Screen3Layout& L) {
  const Integer pc = g.PeriodsClosed;
  grid.SetTextRC(1, 2, g.CompanyName);
  grid.SetTextRC(1, 7, GeneralDateText(Now() + static_cast<double>(g.ReportDateOffsetDays)));
  grid.SetTextRC(2, 2, "DATA INPUT FOR " + Label(pc + 1) + " LIFO CALCULATIONS           Tarnwick Report 3");
  grid.SetTextRC(3, 2, "DATA FILE NAME:" + g.CurrentInputsFile);
  if (g.RoundToThousands == -3) grid.SetTextRC(4, 2, "Dollar balances rounded to thousands");
  grid.SizeColumns(L.flag, L.flag, 800, false);
}

// An index or a cost complement its rule takes (above 0) that six decimals would show as 0
// (0.0000001) shows its own digits in its cell, never 0.000000 beside the figures the close
// takes it in. Only such a cell is written with the column's format to tell (once); every
// other keeps the column's. (The pass puts the cursor back where the user left it at its end.)
void ShowSmallFigureDigits(WorkbookGrid& grid, Long r, Long col) {
  const String format = IndexFigureFormat(grid.NumberRC(r, col));
  if (format == kScreen3IndexFormat) return;
  grid.SetSelection(r, col, r, col);
  grid.SetNumberFormat(format);
}

// Pool p's inputs read from row r into the shared state, normalised in the grid: the
// indexes, and the FIFO cost complement and the cost FIFO, which follow each other (a retail
// LIFO cost complement of 0 once the pool is priced, KeepPricedLifoCostComplement); a new
// pool's FIFO cost complement of 0 shows the stand-in its base period is closed with, and its
// cost FIFO.
void ReadPoolInputs(WorkbookGrid& grid, const Screen3Layout& L, Integer p, Long r, Long editedCol, bool isNew) {
  const Long c0 = L.c0;
  g.InputFifo(p) = grid.NumberRC(r, 4);
  g.InputCurrentIndex(p) = NormaliseIndexCell(grid, r, kScreen3CurrentIndexCol, true);
  ShowSmallFigureDigits(grid, r, kScreen3CurrentIndexCol);
  if (L.dualIndex) {
    g.InputLayerPricingIndex(p) = NormaliseIndexCell(grid, r, kScreen3LayerPricingIndexCol, false);
    ShowSmallFigureDigits(grid, r, kScreen3LayerPricingIndexCol);
  }
  if (L.retail) {
    g.InputLifoCostComplement(p) = grid.NumberRC(r, c0 + 1);
    ShowSmallFigureDigits(grid, r, c0 + 1);
    // The FIFO cost complement and the cost FIFO follow each other: which one leads
    // depends on the column edited last and on the quantity held constant.
    const bool complementLeads = (editedCol == 4 && g.CostFifoConstant == 0) || editedCol == c0 + 3;
    const bool costLeads = (editedCol == 4 && g.CostFifoConstant == 1) || editedCol == c0 + 4;
    if (complementLeads) {
      // The cost FIFO in whole dollars, as the inputs file will hold it and the close book
      // it; the pool is priced at the complement that gives it.
      g.InputFifoCostComplement(p) = FifoCostComplementKept(grid.NumberRC(r, c0 + 3), g.InputFifo(p));
      grid.SetNumberRC(r, c0 + 4, g.InputFifoCostComplement(p) * g.InputFifo(p));
    } else if (costLeads) {
      if (g.InputFifo(p) != 0) grid.SetNumberRC(r, c0 + 3, grid.NumberRC(r, c0 + 4) / g.InputFifo(p));
      g.InputFifoCostComplement(p) = grid.NumberRC(r, c0 + 3);
    }
    ShowSmallFigureDigits(grid, r, c0 + 3);
    if (isNew) {
      const Double standIn = FifoCostComplementAsGiven(g.InputFifoCostComplement(p), g.InputFifo(p));
      if (standIn != g.InputFifoCostComplement(p)) {
        g.InputFifoCostComplement(p) = standIn;
        grid.SetNumberRC(r, c0 + 3, standIn);
        grid.SetNumberRC(r, c0 + 4, standIn * g.InputFifo(p));
      }
    }
  }
}

// A retail pool's LIFO cost complement in its cell and its input as the pool was priced at
// (none given: the stand-in 0.5, or under custom layer prices the latest one the pool's
// history stores), as the close takes it and stores it with the period.
void KeepPricedLifoCostComplement(WorkbookGrid& grid, const Screen3Layout& L, Integer p, Long r, bool isNew) {
  const Double priced = isNew ? NewPoolBasePeriod(g.InputFifo(p), g.InputLifoCostComplement(p), 0, true).lifoCostComplement
                              : LifoCostComplementOfPool(p);
  if (priced == g.InputLifoCostComplement(p)) return;
  grid.SetNumberRC(r, L.c0 + 1, priced);
  g.InputLifoCostComplement(p) = priced;
}

// A retail pool's FIFO cost complement and cost FIFO in their cells as the pool was priced
// (`priced`: the engine calculated it): given none on an increment, the stand-in 0.5 the close
// prices it at too. The input keeps what was given, which the inputs file writes and the
// close reads and stands in for alike. Returns the cost FIFO shown.
Double ShowPricedFifoCostComplement(WorkbookGrid& grid, const Screen3Layout& L, Integer p, Long r, bool priced) {
  const Double given = g.InputFifoCostComplement(p);
  if (!priced || g.CurrentFifoCostComplement == given) return given * g.InputFifo(p);
  grid.SetNumberRC(r, L.c0 + 3, g.CurrentFifoCostComplement);
  grid.SetNumberRC(r, L.c0 + 4, g.CurrentCostFifoInventory);
  return g.CurrentCostFifoInventory;
}

// The erosion flag of row r: last year's FIFO at this year's prices above this year's FIFO
// erodes the layers. True when the pool's layers erode. A pool liquidated last year (by the
// index -2, its FIFO kept) has no layer left to erode: no LIFO inventory (the loaded history).
bool FlagErosion(WorkbookGrid& grid, Long r, Long c, Integer p, bool isNew) {
  const bool erodes = PoolLayersErode(p, isNew, grid.NumberRC(r, 3));
  grid.SetTextRC(r, c + 2, ErosionFlagText(erodes));
  return erodes;
}

// Pool p's provision components on its provision row r + 1, labelled, and in the session
// (with the all-pool totals).
void WriteProvisionRow(WorkbookGrid& grid, Screen3Session& session, Integer p, Long r, bool isNew) {
  const Screen3Layout& L = session.layout;
  Double comp[6];
  ProvisionComponentsOf(isNew, !L.dualIndex || g.InputLayerPricingIndex(p) != 0, comp);
  grid.SetNumberRC(r + 1, 4, comp[kProvisionLayer]);
  grid.SetNumberRC(r + 1, 6, comp[kProvisionIndex]);
  if (L.dualIndex) grid.SetNumberRC(r + 1, 8, comp[kProvisionLayerPrice]);
  if (L.retail) {
    grid.SetNumberRC(r + 1, L.c0 + 1, comp[kProvisionLifoCc]);
    grid.SetNumberRC(r + 1, L.c0 + 3, comp[kProvisionFifoCc]);
  }
  for (int k = 0; k <= 5; ++k) {
    session.provisionComponents(p, k) = comp[k];
    session.provisionComponents(0, k) = session.provisionComponents(0, k) + comp[k];
  }
  grid.SetTextRC(r + 1, 2, kProvisionLabel);
}

// The sums of the totals row over the pools calculated, and whether any pool's layers erode.
struct CalcSums {
  Double totalFifo = 0;
  FifoWeightedIndex index;
  FifoWeightedIndex layerIndex;
  Double sumLifoCc = 0;
  Double sumFifoCc = 0;
  // The LIFO expense and inventory totals, by the one totalling rule.
  ShownTotal totalExpense;
  ShownTotal totalInventory;
  bool erosion = false;
  // The pools whose current index, as the cell shows it, is not the one the calculation
  // takes (a pool without FIFO is calculated at 1): pool and the index shown.
  std::vector<std::pair<Integer, Double>> indexNotTaken;
  // The pools that still show the last closed period's inputs, the inputs file read having
  // no line for them.
  std::vector<Integer> lastPeriodInputs;
  // The pools new for the period that the inputs file read has no line for and whose inputs
  // nobody has entered since: a close would store their base period on no inputs.
  std::vector<Integer> newWithoutInputs;
  // Under custom layer prices, the pools whose new layer the layer pricing index of their
  // inputs priced (no custom tier figures price it), with that index: no column shows it.
  std::vector<std::pair<Integer, Double>> layerPricedByIndex;
};

// Whether pool p on row r still shows the inputs it kept from the last closed period, the
// inputs file the load read having no line for it: its input cells as the first pass left
// them are recorded, and once one of them changes the pool's inputs are the user's.
bool ShowsLastPeriodInputs(const WorkbookGrid& grid, Screen3Session& session, Integer p, Long r) {
  const auto kept = session.lastPeriodInputs.find(p);
  if (kept == session.lastPeriodInputs.end()) return false;
  std::vector<Double> cells;
  for (Long col : session.layout.InputColumns()) cells.push_back(grid.NumberRC(r, col));
  if (kept->second.empty()) {
    kept->second = std::move(cells);
    return true;
  }
  if (kept->second == cells) return true;
  session.lastPeriodInputs.erase(kept);
  return false;
}

// Adds pool p's inputs and its LIFO result as the engine left it. Each index average counts
// a pool's FIFO with its own deflated FIFO (FifoWeightedIndex); a pool the period liquidates
// (`liquidated`: nothing left at base, PeriodLiquidatesPool) has no index of its own to
// add to either average, whatever its layer pricing index, as the reports leave it out.
CalcSums AddPoolToSums(CalcSums s, const Screen3Layout& L, Integer p, bool liquidated, Double costFifoShown) {
  s.totalFifo += g.InputFifo(p);
  const Double takenIndex = CurrentIndexAsGiven(g.InputCurrentIndex(p), g.InputFifo(p));
  if (!liquidated) {
    s.index.Add(g.InputFifo(p), IndexTheEngineTakes(takenIndex));
    if (L.dualIndex) s.layerIndex.Add(g.InputFifo(p), IndexTheEngineTakes(g.InputLayerPricingIndex(p)));
  }
  if (CurrentIndexNotTaken(g.InputCurrentIndex(p), g.InputFifo(p))) s.indexNotTaken.emplace_back(p, g.InputCurrentIndex(p));
  if (L.retail) {
    s.sumLifoCc += g.InputLifoCostComplement(p) * g.InputFifo(p);
    s.sumFifoCc += costFifoShown;
  }
  s.totalExpense.Add(g.CurrentLifoExpense);
  s.totalInventory.Add(g.CurrentLifoInventory);
  return s;
}

// Whether the close of the period under way is refused naming pool p (Screen3Session::closeRefused).
bool NamedByCloseRefusal(const Screen3Session& session, Integer p) {
  const std::vector<Integer>& pools = session.closeRefused.pools;
  return std::find(pools.begin(), pools.end(), p) != pools.end();
}

// Pool p on row r as the close of the period under way leaves it, refused naming it: no LIFO
// result and no provision, its cells empty and marked, the reason in `notComputed`.
void ShowNoResultTheCloseRefuses(WorkbookGrid& grid, Screen3Session& session, Integer p, Long r) {
  const Screen3Layout& L = session.layout;
  ClearCurrentPeriodResults();
  grid.SetTextRC(r, L.c, "");
  grid.SetTextRC(r, L.c + 1, "");
  for (Long col : L.InputColumns()) grid.SetTextRC(r + 1, col, "");
  MarkPoolNotComputed(grid, r, L.flag, p, session.closeRefused.refusal, &session.notComputed);
}

// Every pool row of the sheet calculated; a row that holds no pool of the company, or whose
// calculation fails, is passed over (the problem log says which).
CalcSums CalcPoolRows(WorkbookGrid& grid, Screen3Session& session) {
  const Screen3Layout& L = session.layout;
  CalcSums sums;
  const Long editedCol = g.ActiveCell.Get(2);
  for (Long r = kScreen3FirstPoolRow; r <= L.T - 1; ++r) {
    if (!(grid.NumberRC(r, 1) > 0)) continue;
    const Integer p = PoolOfRow(grid, r);
    if (p < 1 || p > g.PoolCount) {
      LogTrace(" CalcScreen3: row " + std::to_string(r) + " holds no pool of the company; passed over");
      continue;
    }
    try {
      g.PoolIndex = p;
      g.CurrentPool = p;
      const bool isNew = IsNewPoolOnScreen3(p);
      // A history that cannot be read gives the pool no result below (and is marked).
      if (!isNew) static_cast<void>(session.history.Load(p));
      ReadPoolInputs(grid, L, p, r, editedCol, isNew);
      if (NamedByCloseRefusal(session, p)) {
        ShowNoResultTheCloseRefuses(grid, session, p, r);
        sums = AddPoolToSums(sums, L, p, false, g.InputFifoCostComplement(p) * g.InputFifo(p));
        continue;
      }
      const EngineOutcome computed =
          ComputePoolProvision(grid, session.history, p, r, L.c, isNew, L.retail);
      if (L.retail) KeepPricedLifoCostComplement(grid, L, p, r, isNew);
      const Double costFifoShown = L.retail ? ShowPricedFifoCostComplement(grid, L, p, r, computed && !isNew) : 0;
      if (FlagErosion(grid, r, L.c, p, isNew)) sums.erosion = true;
      if (isNew && ShowsLastPeriodInputs(grid, session, p, r)) {
        grid.SetTextRC(r, L.c + 2, kNoInputsMark);
        sums.newWithoutInputs.push_back(p);
      }
      if (!computed) MarkPoolNotComputed(grid, r, L.c + 2, p, computed.reason, &session.notComputed);
      if (computed && !isNew && !L.dualIndex && PricesFromCustomTiers(g.LayerPricingMethod) &&
          g.CurrentChangeAtBase > 0 && !CustomTierFiguresPriceLayer(static_cast<Integer>(g.PeriodsClosed + 1), p))
        sums.layerPricedByIndex.emplace_back(p, g.CurrentLayerPricingIndex);
      WriteProvisionRow(grid, session, p, r, isNew);
      const bool liquidated = computed && PeriodLiquidatesPool(g.CurrentLifoInventory, g.CurrentInventoryAtBase);
      sums = AddPoolToSums(sums, L, p, liquidated, costFifoShown);
      if (!isNew && ShowsLastPeriodInputs(grid, session, p, r)) sums.lastPeriodInputs.push_back(p);
    } catch (const BasicError& e) {
      LogTrace(" CalcScreen3: pool " + std::to_string(p) + " not calculated: " + e.Description());
    }
  }
  return sums;
}

// Items as the notes list them: "a", "a and b", "a, b and c"; `item(i)` words the i-th.
template <typename Item>
String ListedInNote(size_t count, const Item& item) {
  String listed;
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) listed += i + 1 == count ? " and " : ", ";
    listed += item(i);
  }
  return listed;
}

// The note of the pools whose current index shown is not the one calculated: a pool without
// FIFO is liquidated whatever its index, and counts at 1 (CurrentIndexAsGiven); its cell keeps
// the index typed, which counts again once a FIFO is typed.
String IndexNotTakenNote(const std::vector<std::pair<Integer, Double>>& pools) {
  if (pools.empty()) return String();
  auto name = [](Integer p) { return std::to_string(p) + " (" + Trim(g.PoolName.Get(p)); };
  auto index = [](Double shown) { return Format(shown, "0.000000"); };
  if (pools.size() == 1) {
    return "Pool " + name(pools[0].first) + ") has no FIFO: calculated as liquidated, at an index of 1; its index " +
           index(pools[0].second) + " counts once a FIFO is entered.";
  }
  const String names =
      ListedInNote(pools.size(), [&](size_t i) { return name(pools[i].first) + ", index " + index(pools[i].second) + ")"; });
  return "Pools " + names + " have no FIFO: calculated as liquidated, at an index of 1; each index shown counts once "
         "a FIFO is entered.";
}

// Pools as the notes name them: "6 (SEASONAL)", "3 (A) and 6 (B)", "1 (A), 3 (B) and 6 (C)".
String PoolsNamedInNote(const std::vector<Integer>& pools) {
  return ListedInNote(pools.size(),
                      [&](size_t i) { return std::to_string(pools[i]) + " (" + Trim(g.PoolName.Get(pools[i])) + ")"; });
}

// The note of the pools the inputs file read has no line for: they show the last closed
// period's FIFO and indexes, which a close takes as they stand unless somebody types this
// period's.
String LastPeriodInputsNote(const std::vector<Integer>& pools) {
  if (pools.empty()) return String();
  const String names = PoolsNamedInNote(pools);
  const bool one = pools.size() == 1;
  return String(one ? "Pool " : "Pools ") + names + (one ? " has" : " have") + " no line in the LIFO inputs file " +
         Trim(g.CurrentInputsFile) + ": " + (one ? "its" : "their") +
         " figures shown are last period's, not entered for this period; saving or closing writes them into the "
         "file.";
}

// The note of the pools new for the period that the inputs file read has no line for (their
// rows flagged kNoInputsMark): a close would store their base period on no inputs.
String NewPoolsWithoutInputsNote(const std::vector<Integer>& pools) {
  if (pools.empty()) return String();
  const String names = PoolsNamedInNote(pools);
  const bool one = pools.size() == 1;
  return String(kNoInputsMark) + "-" + (one ? "Pool " : "Pools ") + names + (one ? " has" : " have") +
         " no line in the LIFO inputs file " + Trim(g.CurrentInputsFile) + ": " + (one ? "it is" : "they are") +
         " new for this period and would be closed on no inputs, " + (one ? "its" : "their") +
         " base period stored with a FIFO inventory of 0. Enter " + (one ? "its" : "their") +
         " base period figures and save them.";
}

// The note of the pools whose new layer, under custom layer prices, the layer pricing index of
// their inputs priced (no custom tier figures price it): the screen has no column for that
// index, so the note names it.
String LayerPricedByIndexNote(const std::vector<std::pair<Integer, Double>>& pools) {
  if (pools.empty()) return String();
  const String names = ListedInNote(pools.size(), [&](size_t i) {
    return std::to_string(pools[i].first) + " (" + Trim(g.PoolName.Get(pools[i].first)) + ", index " +
           Format(pools[i].second, "0.000000") + ")";
  });
  const bool one = pools.size() == 1;
  return String("No custom layer prices are entered for ") + (one ? "pool " : "pools ") + names + ": " +
         (one ? "its new layer is" : "their new layers are") + " priced at the prior cumulative index times the "
         "layer pricing index shown here, from the LIFO inputs file " + Trim(g.CurrentInputsFile) +
         " (1 where it gives none), which this screen has no column for.";
}

// The note of the lines the inputs file read holds for pools the company setup does not name
// (LinesOfPoolsNotNamed): no row shows them and a close books nothing of them; a save keeps them.
String LinesNotNamedNote(const std::vector<LineOfPoolNotNamed>& lines) {
  if (lines.empty()) return String();
  const bool one = lines.size() == 1;
  return "The LIFO inputs file " + Trim(g.CurrentInputsFile) + " also has " + (one ? "a line" : "lines") + " for " +
         PoolsOfLinesNotNamed(lines) + ", which the company setup does not name: " + (one ? "it is" : "they are") +
         " not shown or calculated here and a close books nothing of " + (one ? "it" : "them") + "; saving keeps " +
         (one ? "it" : "them") + " in the file.";
}

// The note on the pools without a line, from row LastPeriodInputsNoteRow down, one line of
// it per row, each as wide as the columns shown from the pool names to the last one allow, so
// that it is read whole on the screen and on the page (whose width is the sheet's). Rows a
// longer note of an earlier pass used are cleared.
void WriteLastPeriodInputsNote(WorkbookGrid& grid, const Screen3Session& session, const String& note) {
  const Screen3Layout& L = session.layout;
  const Long first = L.LastPeriodInputsNoteRow();
  for (Long r = first; r <= grid.MaxRow(); ++r) {
    if (!grid.TextRC(r, 2).empty()) grid.SetTextRC(r, 2, "");
  }
  if (note.empty()) return;
  double digits = 0;
  for (Long col = 2; col <= L.flag; ++col) {
    if (!grid.ColHiddenAt(col)) digits += static_cast<double>(grid.ColWidth(col)) / 256.0;
  }
  // The cell's margins, and room to spare for the printer's font, whose letters may be wider
  // against its digits than the screen's.
  digits = digits * 0.85 - 2;
  const auto measure = session.textDigits ? session.textDigits : Screen3TextDigits;
  const std::vector<String> lines = Screen3NoteLines(note, digits, measure);
  const Long last = first + static_cast<Long>(lines.size()) - 1;
  if (grid.MaxRow() < last) grid.SetMaxRow(last);
  for (size_t k = 0; k < lines.size(); ++k) grid.SetTextRC(first + static_cast<Long>(k), 2, lines[k]);
}

// Provision totals and the notes: the erosion note, below it the note of the pools whose
// index shown is not the one calculated, and below that the note of the pools showing last
// period's inputs.
void WriteProvisionTotals(WorkbookGrid& grid, const Screen3Layout& L, const BArray2<Double>& components,
                          bool erosion, const String& indexNote) {
  const Long c0 = L.c0;
  const Long t2 = L.T + 2;
  grid.SetTextRC(t2, 2, kProvisionLabel);
  grid.SetNumberRC(t2, 4, components(0, kProvisionLayer));
  grid.SetNumberRC(t2, 6, components(0, kProvisionIndex));
  if (L.dualIndex) grid.SetNumberRC(t2, 8, components(0, kProvisionLayerPrice));
  if (L.retail) {
    grid.SetNumberRC(t2, c0 + 1, components(0, kProvisionLifoCc));
    grid.SetNumberRC(t2, c0 + 3, components(0, kProvisionFifoCc));
  }
  grid.SetNumberRC(t2, L.c, components(0, kProvisionWhole));
  grid.SetTextRC(L.T + 4, 2, erosion ? kErosionNote : "");
  grid.SetTextRC(L.IndexNoteRow(), 2, indexNote);
}

// Totals row.
void WriteCalcTotals(WorkbookGrid& grid, const Screen3Layout& L, const CalcSums& s) {
  const Long c0 = L.c0;
  grid.SetNumberRC(L.T, 4, s.totalFifo);
  if (s.index.HasAverage()) grid.SetNumberRC(L.T, 6, s.index.Average());
  if (L.dualIndex && s.layerIndex.HasAverage()) grid.SetNumberRC(L.T, 8, s.layerIndex.Average());
  if (L.retail) {
    if (s.totalFifo != 0) {
      grid.SetNumberRC(L.T, c0 + 1, s.sumLifoCc / s.totalFifo);
      grid.SetNumberRC(L.T, c0 + 3, s.sumFifoCc / s.totalFifo);
    }
    grid.SetNumberRC(L.T, c0 + 4, s.sumFifoCc);
  }
  WriteScreen3LifoTotals(grid, L, s.totalExpense, s.totalInventory);
}

// Column widths only grow.
void FitScreen3Columns(WorkbookGrid& grid, const Screen3Layout& L) {
  const Long c = L.c;
  std::vector<Long> widths;
  for (Long col = 3; col <= c + 1; ++col) widths.push_back(grid.ColWidth(col));
  grid.RangeCommandC(5, 2, L.T + 3, c + 1, true);
  grid.RangeCommandC(4, 3, L.T + 3, c + 1, true);
  for (Long col = 3; col <= c + 1; ++col) {
    const Long saved = widths[static_cast<size_t>(col - 3)];
    if (grid.ColWidth(col) < saved) grid.SetColWidth(col, saved);
  }
  // Headings, pool names and the totals line whole on the screen and on the printed report:
  // a text that meets a value on its right, or stands centred, gets a column as wide as it.
  WidenColumnsToTheirHeadings(grid, 4, L.T, c + 1);
  // The mark of a pool with no LIFO result read whole, as the note below names it.
  for (Long r = 4; r <= L.T; ++r)
    if (grid.TextRC(r, L.flag) == kPoolNotComputedMark) WidenColumnToShowCell(grid, r, L.flag);
}

}  // namespace

bool PoolLayersErode(Integer p, bool isNew, Double lastYearFifo) {
  if (isNew) return false;
  const Integer pc = g.PeriodsClosed;
  if (PeriodLiquidatesPool(g.LifoInventory.Get(pc), g.InventoryAtBase.Get(pc))) return false;
  return lastYearFifo * CurrentIndexAsGiven(g.InputCurrentIndex(p), g.InputFifo(p)) > g.InputFifo(p);
}

void WriteScreen3LifoTotals(WorkbookGrid& grid, const Screen3Layout& L, const ShownTotal& expense,
                            const ShownTotal& inventory) {
  grid.SetNumberRC(L.T, L.c, expense.Exact());
  grid.SetNumberRC(L.T, L.c + 1, inventory.Exact());
  const bool addUp = AllRowsAddUp({&expense, &inventory});
  grid.SetTextRC(L.RoundedFiguresNoteRow(), 2, addUp ? String() : String(kRoundedFiguresNote));
}

void CalcScreen3(WorkbookGrid& grid, Screen3Session& session) {
  Screen3Layout& L = session.layout;
  L = ComputeScreen3Layout();
  WriteTitleRows(grid, L);

  session.provisionComponents.ReDim(0, g.PoolCount, 0, 5);
  session.notComputed.clear();
  // Histories not yet in the cache (the first pass) come from one read of the files.
  LayerHistoryBatch historyReadOnce;
  const CalcSums sums = CalcPoolRows(grid, session);

  WriteProvisionTotals(grid, L, session.provisionComponents, sums.erosion, IndexNotTakenNote(sums.indexNotTaken));
  WriteScreen3Headings(grid, L);
  WriteCalcTotals(grid, L, sums);
  FitScreen3Columns(grid, L);

  ApplyLastYearColumns(grid, session);
  // Broken into lines by the widths of the columns shown.
  // And below it the lines of pools not named, which no row shows.
  String note = NotComputedNote(session.notComputed, session.closeRefused.refusal);
  if (const String added = NewPoolsWithoutInputsNote(sums.newWithoutInputs); !added.empty())
    note += (note.empty() ? "" : " ") + added;
  if (const String refused = ProjectionRefusedText(session.closeRefused, static_cast<Integer>(g.PeriodsClosed + 1));
      !refused.empty())
    note += (note.empty() ? "" : " ") + Trim(Replace(refused, "\r\n", " "));
  if (const String last = LastPeriodInputsNote(sums.lastPeriodInputs); !last.empty())
    note += (note.empty() ? "" : " ") + last;
  if (const String priced = LayerPricedByIndexNote(sums.layerPricedByIndex); !priced.empty())
    note += (note.empty() ? "" : " ") + priced;
  if (const String notNamed = LinesNotNamedNote(LinesOfPoolsNotNamed()); !notNamed.empty())
    note += (note.empty() ? "" : " ") + notNamed;
  WriteLastPeriodInputsNote(grid, session, note);
  SetScreen3PrintLayout(grid, L);

  const Long row = g.ActiveCell.Get(1);
  const Long col = g.ActiveCell.Get(2);
  if (row > 0 && col > 0) {
    grid.PlaceActiveCell(row, col);
    grid.SetSelection(row, col, row, col);
  }
  g.Screen3LoadGaveUp = 0;
  grid.SetSheetLocked(true);
  session.shownInputs = g.CopyPoolInputs();
  ++session.passes;
}

}  // namespace tw
