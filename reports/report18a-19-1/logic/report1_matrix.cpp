#include "reports/report18a-19-1/logic/report1_matrix.h"

#include <algorithm>
#include <cmath>

#include "core/engine/current_period.h"
#include "core/engine/period_close.h"
#include "core/files/lifo_inputs.h"
#include "core/helpers/inputs_fields.h"
#include "core/state/layer_pricing.h"
#include "core/files/layer_history.h"
#include "core/helpers/number_helpers.h"
#include "core/helpers/report_totals.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/dates.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report16/logic/report16_sheets.h"

namespace tw {

namespace {

// A whole number, halves to even.
Double RoundEven(Double v) { return std::nearbyint(v); }

// What each entry box holds and where the messages place it.
struct EntryBox {
  const char* place;
  bool index;  // the first index: read as the current index is everywhere
  bool amount; // a FIFO balance or increment: read as a FIFO inventory is everywhere
};
constexpr std::array<EntryBox, 4> kEntryBoxes = {{
    {"in First FIFO Value", false, true},
    {"in FIFO Value Increments", false, true},
    {"in First Index", true, false},
    {"in Index Increments", false, false},
}};

// Box k's entry as the field it holds is read on every other road: the FIFO values as a
// FIFO inventory, the first index as a current index ("(3%)" is 0.97, "3%" 1.03), the index
// increment as a plain number. "" when taken (the value in `value`), else the message.
String ReadEntryBox(size_t k, const String& text, Double& value) {
  const EntryBox& box = kEntryBoxes[k];
  if (Trim(text).empty()) return "\"" + text + "\" is not a number: type a number in the box.";
  if (box.index || box.amount) {
    const InputsField field = box.index ? InputsField::kCurrentIndex : InputsField::kFifo;
    const InputsFieldReading reading = ReadInputsField(field, InputsRoad::kEntered, text);
    if (!reading.Taken()) return EnteredInputsFieldProblem(field, text, box.place);
    value = reading.value;
    return String();
  }
  const NumberEntry entry = ReadNumberEntry(Trim(text), false);
  if (!entry.number || !(std::fabs(entry.value) <= kLargestNumberEntry)) {
    return NumberEntryProblemAt(Trim(text), box.place, false);
  }
  value = entry.value;
  return String();
}

// f x 10^(d - 1): the value cut to its leading digit (0 and negatives give 0).
Double LeadingDigit(Double v) {
  if (v <= 0) return 0;
  if (v < 10) return std::floor(v);
  const Double scale = std::pow(10.0, std::floor(std::log10(v)));
  Double f = std::floor(v / scale);
  if (f >= 10) f = 9;  // guards the rounding of log10 at exact powers
  return f * scale;
}

}  // namespace

Double Report1StepSize(Double lastFifo) {
  Double step = 1000;
  Double limit = 7500;
  while (!(lastFifo < limit) && limit < 1e300) {
    step *= 10;
    limit *= 10;
  }
  return step;
}

void Report1FifoRange(Double lastFifo, Double& first, Double& increment) {
  const Double step = Report1StepSize(lastFifo);
  const Double seventy = RoundEven(lastFifo * 0.7);
  first = std::trunc(seventy / RoundEven(step)) * step;
  if (first <= 0) first = std::trunc(seventy / 10000) * 10000;
  first = LeadingDigit(first);
  increment = step / 10;
  const Single spread = static_cast<Single>(lastFifo * 1.5 - first);
  if (spread / increment > 50) increment *= 2;
  if (spread / increment > 50) increment *= 5;
  if (lastFifo * 2 < increment * 25 + first) increment /= 2;
}

Report1Matrix CalcReport1Matrix(Integer pool, const Report1Entries& entries) {
  Report1Matrix m;
  if (pool < 1) {
    m.message = "No pool is chosen.";
    return m;
  }
  // Every cell computes from the pool's history as read once.
  LayerHistoryBatch historyReadOnce;
  g.CurrentPool = pool;
  g.PoolIndex = pool;
  const Integer P = g.PeriodsClosed;
  // A pool added for the period under way has no history: the period is its base period,
  // which the close books from the pool's inputs (StoreNewPoolBasePeriod), whatever index.
  const bool newPool = g.PoolBasePeriod(pool) == P + 1;
  Double rangeFifo = 0;  // the balance the default FIFO rows spread around
  String leftOut;        // the note of the inputs file's lines the projection leaves out
  // The close of the period refused naming a pool with history (closed periods without records
  // it would read as liquidations, records of another base it would write over): nothing is
  // projected for it.
  if (!newPool) {
    const StoredRecordsFinding refused = StoredRecordsFindingOfClose(static_cast<Integer>(P + 1));
    if (std::find(refused.pools.begin(), refused.pools.end(), pool) != refused.pools.end()) {
      m.message = ProjectionRefusedText(refused, static_cast<Integer>(P + 1));
      return m;
    }
  }
  if (newPool) {
    if (NextPeriodInputsFileSaved()) {
      const FileResult read = ReadLifoInputsFileRefusalSaidByCaller();  // said once, in m.message
      if (!read.ok) {
        m.message = read.message;
        return m;
      }
      leftOut = LinesLeftOutNote(LinesOfPoolsNotNamed());
    }
    g.ResizePeriodHistoryArrays(P + 1);
    // Last year's balance and index are the pool's own: it had none.
    m.lastFifo = 0;
    m.lastIndex = 0;
    m.newPool = true;
    rangeFifo = g.InputFifo.InBounds(pool) ? g.InputFifo.Get(pool) : 0;
  } else {
    const FileResult loaded = GetLapse();
    if (!loaded.ok) {
      m.message = loaded.message;
      return m;
    }
    if (!PoolHasHistory()) {
      m.message = "Pool " + CStr(pool) + " has no layer history: there is nothing to project.";
      return m;
    }
    m.lastFifo = g.CurrentYearCost.Get(P);
    m.lastIndex = g.CurrentYearIndex.Get(P);
    rangeFifo = m.lastFifo;
  }
  std::array<Double, 4> typed{};
  for (size_t k = 0; k < 4; ++k) {
    if (!entries.edited[k]) continue;
    m.message = ReadEntryBox(k, entries.text[k], typed[k]);
    if (!m.message.empty()) return m;
  }
  Single first = 0.97f;
  if (entries.edited[2]) first = static_cast<Single>(typed[2]);
  Single step = 0.01f;
  if (entries.edited[3]) step = static_cast<Single>(typed[3]);
  if (step <= 0) {
    m.message = "The index increment must be above 0.";
    return m;
  }
  m.index[0] = first;
  for (size_t k = 1; k < 10; ++k) m.index[k] = m.index[k - 1] + step;

  Double fifo1 = 0, increment = 0;
  Report1FifoRange(rangeFifo, fifo1, increment);
  m.stepSize = Report1StepSize(rangeFifo);
  if (entries.edited[0]) fifo1 = typed[0];
  if (entries.edited[1]) increment = typed[1];
  if (increment <= 0) {
    m.message = "The FIFO value increment must be above 0.";
    return m;
  }
  if (fifo1 < 0) {
    m.message = "The first FIFO value cannot be below 0.";
    return m;
  }
  Double rows = RoundEven((rangeFifo - fifo1) / increment * 2);
  if (rows < 25) rows = 25;
  if (rows > kReport1MaxRows) {
    rows = kReport1MaxRows;
    m.message = "The matrix is limited to " + CStr(kReport1MaxRows) + " rows of FIFO values.";
  }
  const size_t n = static_cast<size_t>(rows);
  m.fifo.resize(n);
  m.fifo[0] = fifo1;
  for (size_t k = 1; k < n; ++k) m.fifo[k] = m.fifo[k - 1] + increment;
  m.shown.edited = {true, true, true, true};
  m.shown.text = {Format(fifo1, "###,###"), Format(increment, "###,###"), Format(first, "#.00#"),
                  Format(step, "#.00#")};

  // Below 10 shows as 0; in thousands below 0.01.
  const Double least = g.RoundToThousands == -3 ? 0.01 : 10.0;
  // Every cell recomputes period P + 1 from the history as read above.
  const EngineRun run{pool, P, static_cast<Integer>(P + 1)};
  m.expense.assign(n, {});
  if (newPool) {
    // The close runs no engine for a new pool: every column books the base period of the
    // row's FIFO, as StoreNewPoolBasePeriod stores it from the pool's inputs.
    for (size_t r = 0; r < n; ++r) {
      g.CurrentPool = pool;
      g.PoolIndex = pool;
      SetCurrentInputsOfPool(pool);
      g.CurrentFifo = m.fifo[r];
      StoreNewPoolBasePeriod(P + 1);
      Double expense = g.LifoExpense.Get(P + 1);
      if (std::fabs(expense) < least) expense = 0;
      m.expense[r].fill(RoundedAsShown(expense));
    }
    ClearHistoryPeriod(P + 1);
    m.ok = true;
    if (!leftOut.empty()) m.message = leftOut + (m.message.empty() ? String() : " " + m.message);
    return m;
  }
  for (size_t r = 0; r < n; ++r) {
    for (size_t c = 0; c < 10; ++c) {
      const Double index = ParseNumber(CStr(m.index[c]));
      g.CurrentPool = pool;
      g.PoolIndex = pool;
      g.CurrentFifo = m.fifo[r];
      g.CurrentIndexInput = index;
      g.CurrentLayerPricingIndex = index;
      g.CurrentLifoCostComplement = 1.0;
      g.CurrentFifoCostComplement = 1.0;
      g.CurrentInventoryAtBase = 0;
      const EngineOutcome outcome = ComputeCurrentPeriod(run);
      Double expense = outcome.ok ? g.CurrentLifoExpense : 0;
      if (std::fabs(expense) < least) expense = 0;
      // Rounded once, as every report rounds the expense it shows.
      Double shown = RoundedAsShown(expense);
      if (index == 1.0 && index * m.lastFifo < m.fifo[r] && IsSingleIndexPricing(g.LayerPricingMethod)) shown = 0;
      m.expense[r][c] = shown;
    }
  }
  m.ok = true;
  return m;
}

String Report1Title(Integer pool) {
  return "PROJECTION FOR:" + g.PeriodName.Get(g.PeriodsClosed + 1) + "    For Pool " + CStr(pool) + "  " +
         g.PoolName.Get(pool);
}

void FillReport1Grid(WorkbookGrid& book, Integer pool, const Report1Matrix& m) {
  const Integer P = g.PeriodsClosed;
  const Long n = static_cast<Long>(m.fifo.size());
  // The sheet is named for the report, in the saved workbook too (not "Sheet1").
  book.SetSheetName(book.Sheet(), "Report 1");
  book.SetTextRC(1, 1, g.CompanyName);
  book.SetTextRC(1, 7, GeneralDateText(Now() + static_cast<double>(g.ReportDateOffsetDays)));
  book.SetTextRC(2, 1, "LIFO PROJECTION REPORT FOR RANGE OF FIFO INVENTORY VALUES & INDEXES    REPORT 1 ");
  book.SetTextRC(3, 1, Report1Title(pool));
  // A company kept in thousands says so, as Reports 16, 18 and 19 do.
  book.SetTextRC(4, 1, g.RoundToThousands == -3 ? String("Dollar balances rounded to thousands") : String());
  book.SetTextRC(5, 1, "FIFO");
  book.SetTextRC(5, 2, "---------------LIFO EXPENSE (INCOME) USING INDEXES ON FOLLOWING ROW---------------");
  book.SetColWidthTwips(1, 3500);
  // Everything below the headings goes: an earlier, longer matrix leaves nothing behind.
  const Long old = std::max(book.LastUsedRow(), book.MaxRow());
  if (old >= 6) book.ClearCells(6, 1, old, std::max<Long>(book.MaxCol(), 11), 3);
  if (old > n + 12) book.RemoveCells(n + 13, 1, old, 11, 3);
  book.SetMaxRow(std::max<Long>(n + 12, 12));
  book.SetMaxCol(11);
  book.SetTextRC(6, 1, "VALUES");
  for (Long k = 1; k <= 10; ++k) {
    book.SetEntryRC(6, k + 1, CStr(m.index[static_cast<size_t>(k - 1)]));
    book.SetSelection(6, k + 1, 6, k + 1);
    book.SetNumberFormat("#.00#");
  }
  for (Long r = 0; r < n; ++r) {
    book.SetNumberRC(r + 7, 1, m.fifo[static_cast<size_t>(r)]);
    for (Long c = 0; c < 10; ++c) book.SetNumberRC(r + 7, c + 2, m.expense[static_cast<size_t>(r)][static_cast<size_t>(c)]);
  }
  if (n > 0) {
    book.SetSelection(7, 2, n + 6, 11);
    book.SetNumberFormat("#,##0");
    book.SetSelection(7, 1, n + 6, 1);
    book.SetNumberFormat("#,###");
    book.RangeCommandC(7, 2, n + 6, 11, true);
  }
  book.SetTextRC(n + 8, 1,
                 "Actual FIFO balance at " + g.PeriodName.Get(P) + " year end: " + Format(m.lastFifo, "###,###"));
  book.SetTextRC(n + 9, 1,
                 "Actual current year LIFO index for " + g.PeriodName.Get(P) + " year end: " +
                     Format(m.lastIndex, "#.00#"));
  book.SetTextRC(n + 11, 1,
                 g.PeriodName.Get(P + 1) + " Minimum FIFO balance required to avoid LIFO layer erosions:");
  const Long minimumRow = n + 12;
  for (Long c = 2; c <= 11; ++c) {
    book.SetNumberRC(minimumRow, c, book.NumberRC(6, c) * m.lastFifo);
  }
  book.SetSelection(minimumRow, 2, minimumRow, 11);
  book.SetNumberFormat("#,###");
  book.SetSelection(1, 1, 6, 11);
  book.SetSelectionFontBold(true);
  book.PlaceActiveCell(1, 1);
  book.ScrollToActiveCell();
  book.SetSelection(6, 1, 6, 11);
  book.AlignSelection(kHAlignCenter, false, kVAlignBottom, 0);
  book.SetSelection(5, 1, 5, 1);
  book.AlignSelection(kHAlignCenter, false, kVAlignBottom, 0);
  book.RangeCommandC(6, 2, minimumRow, 11, true);
  book.SetPageMarginTop(0.8);
  book.SetPageMarginLeft(0.8);
  book.SetPageMarginRight(0.8);
  book.SetPageMarginBottom(0.8);
  book.SetPageHeaderText("");
  book.SetRepeatTitlesText("");
  book.SetSelection(1, 1, minimumRow, 11);
  book.UseSelectionAsPrintRange();
  book.SetSelection(7, 2, 7, 2);
  book.SetPageFooterText("");
  book.SetLandscapePages(false);
  book.SetPageOptionA(true);
  book.FitPrintToPages(400, true, 1, 1);
}

}  // namespace tw
