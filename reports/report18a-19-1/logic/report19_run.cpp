#include "reports/report18a-19-1/logic/report19_run.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "core/engine/period_close.h"
#include "core/engine/engine_common.h"
#include "core/engine/engine_run.h"
#include "core/engine/pool_layers.h"
#include "core/state/layer_pricing.h"
#include "core/files/company_setup.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/helpers/consolidated_units.h"
#include "core/helpers/number_helpers.h"
#include "core/helpers/report_totals.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/dates.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/grid/heading_widths.h"
#include "platform/grid/workbook_grid.h"
#include "platform/kestrix/kestrix.h"
#include "reports/report16/logic/report16_sheets.h"
#include "reports/report18a-19-1/logic/report19_breakdown.h"

namespace tw {

namespace {

constexpr Integer kNoBaseTest = 32767;  // the name tests of ReportablePool only
constexpr Long kSheetColumns = 13;

// A pool's name passes: not blank, not a FIFO pool left out.
bool NamedPool(Integer pool) { return pool >= 1 && pool <= kMaxPools && ReportablePool(pool, kNoBaseTest); }

// Index of the sums; kRetailTotal is the sum of the three retail parts (column 9).
enum Sum : size_t { kIndex, kInflator, kErosion, kQuantity, kLifoCc, kFifoCc, kUnicap, kExpense, kRetailTotal, kSums };
using Sums = std::array<Double, kSums>;
// The total lines: each column the exact sum of its unrounded amounts (ShownTotal), which
// the "#,##0" cells round once.
using Totals = std::array<ShownTotal, kSums>;

void Add(Sums& s, const BreakdownComponents& c) {
  s[kIndex] += c.index;
  s[kInflator] += c.inflator;
  s[kErosion] += c.erosion;
  s[kQuantity] += c.quantity;
  s[kLifoCc] += c.lifoComplement;
  s[kFifoCc] += c.fifoComplement;
  s[kUnicap] += c.unicap;
  s[kExpense] += c.expense;
}

// Number of listed companies: entries from slot 0 up to the first empty one, never past 200.
Integer ListedCompanyCount() {
  Integer n = 0;
  while (n <= kMaxConsolCompanies && !g.ConsolCompanyPaths.Get(n).empty()) ++n;
  return n;
}

// Reads the setup of company folder `folder` as the run's company switch does. False when
// the setup cannot be read (the reader has said why, and `why` gets it) or does not exist
// (`missing`).
bool SwitchCompany(const String& folder, const String& tag, bool* missing = nullptr, String* why = nullptr) {
  g.DiskDriveDefault = folder;
  const FileResult r = ReadSwitchedCompanySetup(tag);
  if (missing) *missing = r.ok && r.missing;
  if (why) *why = r.message;
  return r.ok && !r.missing;
}

// A listed folder as this system writes folders (it is stored with a "\" at its end).
String ShownFolder(const String& folder) { return NormalizeSeparators(folder); }

// A company with closed periods but no history file to read them from.
bool HistoryMissing() { return g.PeriodsClosed >= 1 && !CompanyKeepsHistoryFile(); }

bool PeriodHasData(Integer p) {
  if (p >= 1 && p <= g.PeriodsClosed) return true;
  return p == g.PeriodsClosed + 1 && NextPeriodInputsFileSaved();
}

class Report19Runner {
 public:
  Report19Runner(WorkbookGrid& book, const Report19Parameters& run, const Report19Hooks& hooks)
      : book_(book), run_(run), hooks_(hooks) {}
  Report19RunResult Run();

 private:
  void Message(const String& text) {
    LogTrace(" Report 19: " + text);
    if (hooks_.message) hooks_.message(text);
  }
  void Meter(bool visible, Integer percent) {
    if (hooks_.meter) hooks_.meter(visible, percent);
  }
  void Prepare();
  void TitleBlock();
  void Headings();
  void Company(Integer company);
  void PoolPeriod(Integer pool, Integer p, bool unclosedOnly);
  const PoolHistoryCopy& History(Integer pool);
  // The history of a pool added for the period under way p, its base period as the close
  // will store it from the inputs.
  const PoolHistoryCopy& NewPoolHistory(Integer pool, Integer p);
  void ReadInputsOnce();
  // The note of the lines the inputs file just read has for pools the setup does not name.
  void LinesLeftOutOfProjection();
  // ReadInputsOnce without raising: why the inputs file was refused ("" when it was read or is
  // not there); the reader's message is not shown, the caller tells it.
  String InputsRefusedOnce();
  void WriteRow(Integer pool, Integer p);
  void TotalRow(const Totals& s, const String& label);
  void RoundedFiguresNote(Long sheet, Long row);
  // A company the totals leave out: told, and noted under every sheet with a total.
  void LeftOut(const String& note, bool tell = true);
  void LinesLeftOutNotes(Long sheet, Long afterRow);
  void FinishDetailSheet();
  void TotalsSheet();
  void RestoreConsolidationCompany();
  void RemoveColumns();
  bool ColumnFourShown() const { return IsDualIndexPricing(g.LayerPricingMethod) || dualIndexInRun_; }
  // Column 10, the UNICAP effect, is shown in a With-UNICAP run.
  static bool WithUnicapColumn() { return g.WithUnicap == "T"; }

  WorkbookGrid& book_;
  Report19Parameters run_;
  const Report19Hooks& hooks_;
  Report19RunResult result_;
  bool consolidated_ = false;
  Integer companyCount_ = 1;
  Integer reportablePoolTotal_ = 0;
  bool retailInRun_ = false;
  bool dualIndexInRun_ = false;
  std::vector<String> inThousands_;  // listed companies that keep thousands (Report 19c)
  bool anyInDollars_ = false;         // some listed company keeps dollars (Report 19c)
  String savedFolder_;
  Integer savedBasis_ = 0;
  Long detailRow_ = 9;
  Sums rowSums_{};
  Totals companyTotals_{}, grandTotals_{};
  bool rowsAddUp_ = true;  // every total line adds up from its rows as printed
  bool mark_ = false;
  bool erosionSeen_ = false;
  bool inputsMissing_ = false;
  bool inputsRead_ = false;
  // Per company whose inputs file has lines for pools its setup does not name, what the
  // projection leaves out (LinesLeftOutNote), and per listed company the totals leave out
  // (its setup missing or unreadable, no data for its period, no history, its inputs file
  // refused), why: told, and noted under each sheet that carries the grand total.
  std::vector<String> linesLeftOut_;
  Long totalsLastRow_ = 9;  // last row written on the totals sheet
  std::array<Long, 3> printedColumns_{};  // per sheet, the columns its print range holds
  // The listed companies (by list entry) left out because their inputs file was refused.
  std::set<Integer> inputsRefused_;
  Integer lastReportablePool_ = 0;
  std::map<Integer, PoolHistoryCopy> histories_;  // per pool of the current company
  std::set<String> labelsReported_;
};

Report19RunResult Report19Runner::Run() {
  consolidated_ = g.ConsolidatedReport19 != 0;
  try {
    Prepare();
    TitleBlock();
    Headings();
    detailRow_ = 9;
    for (Integer company = 1; company <= companyCount_; ++company) Company(company);
    Meter(false, 0);
    if (consolidated_) {
      ++detailRow_;
      book_.SetTextRC(detailRow_, 2, "GRAND TOTAL");
      TotalRow(grandTotals_, String());
      for (const ShownTotal& t : grandTotals_) rowsAddUp_ = rowsAddUp_ && t.RowsAddUp();
      // The selection line names the period every company reported, or says they differ.
      if (labelsReported_.size() == 1) {
        book_.SetTextRC(3, 1, "LIFO SUMMARY FOR " + *labelsReported_.begin());
      } else {
        book_.SetTextRC(3, 1, "LIFO SUMMARY FOR EACH COMPANY'S PERIOD");
      }
    }
    ++detailRow_;
    if ((run_.firstPool == run_.lastPool || run_.firstPeriod == run_.lastPeriod) && erosionSeen_) {
      book_.SetTextRC(detailRow_, 1, "E-Layer erosion.");
    }
    if (!rowsAddUp_) {
      if (!Trim(book_.TextRC(detailRow_, 1)).empty()) ++detailRow_;
      RoundedFiguresNote(1, detailRow_);
    }
    if (book_.MaxRow() < detailRow_) book_.SetMaxRow(detailRow_);
    if (ColumnFourShown()) {
      book_.SetTextRC(7, 3, "DEFLATOR");
      book_.SetTextRC(7, 4, "INFLATOR");
    }
    FinishDetailSheet();
    if (consolidated_) {
      TotalsSheet();
      RestoreConsolidationCompany();
    }
    RemoveColumns();
    if (!linesLeftOut_.empty()) {
      if (consolidated_) LinesLeftOutNotes(2, totalsLastRow_ + 1);  // after a blank row
      book_.SetSheet(1);
      LinesLeftOutNotes(1, std::max<Long>(detailRow_, book_.MaxRow()));
    }
    if (g.SavingAsExcel == 1) {
      book_.SetShowColHeading(true);
      book_.SetShowRowHeading(true);
      book_.SetRowHeadingWidth(300);
    }
    result_.completed = true;
  } catch (const NoDialogServiceError&) {
    if (consolidated_) RestoreConsolidationCompany();
    throw;
  } catch (const std::exception& e) {
    Meter(false, 0);
    const BasicError* basic = dynamic_cast<const BasicError*>(&e);
    result_.failure = "Report 19 stopped: " + (basic ? basic->Description() : String(e.what()));
    LogTrace(" " + result_.failure);
    if (consolidated_) {
      try {
        RestoreConsolidationCompany();
      } catch (const std::exception&) {
      }
    }
    g.ClosingInProgress = 0;
  }
  result_.detailRow = detailRow_;
  result_.erosionSeen = erosionSeen_;
  return result_;
}

void Report19Runner::Prepare() {
  book_.SetShowColHeading(false);
  book_.SetShowRowHeading(false);
  book_.SetColWidthTwips(1, 900);
  book_.SetColWidthTwips(11, 800);
  // The name column in the sheet's own unit (1/256 of a character): 31 characters and less,
  // widened to the longest name once the rows are written (FinishDetailSheet), so that a page
  // fitted to the sheet's width prints no blank room.
  if (g.RetailOrCost == RetailMethod) {
    book_.SetColWidth(2, 6000);
    if (IsDualIndexPricing(g.LayerPricingMethod)) {
      book_.SetColWidth(2, 5000);
      book_.SetZoomPercent(90);
    }
  } else {
    book_.SetColWidth(2, 8000);
  }
  savedFolder_ = g.DiskDriveDefault;
  savedBasis_ = g.RetailOrCost;
  Integer highest = g.PoolCount;
  if (!consolidated_) {
    book_.SetNumSheets(1);
    book_.SetSheetTabsMode(0);
    book_.SetSheetName(1, "Report 19");
    companyCount_ = 1;
    retailInRun_ = g.RetailOrCost == RetailMethod;
    for (Integer p = 1; p <= g.PoolCount; ++p) {
      if (NamedPool(p)) ++reportablePoolTotal_;
    }
  } else {
    Meter(true, 0);
    book_.SetNumSheets(2);
    book_.SetSheetTabsMode(2);
    book_.SetSheetName(1, "Detail");
    book_.SetSheetName(2, "Company Totals Only");
    companyCount_ = ListedCompanyCount();
    highest = 0;
    for (Integer k = 0; k < companyCount_; ++k) {
      if (!SwitchCompany(g.ConsolCompanyPaths.Get(k), "frmRpt19-run")) continue;
      if (g.RoundToThousands == -3) {
        inThousands_.push_back(Trim(g.CompanyName));
      } else {
        anyInDollars_ = true;
      }
      if (g.RetailOrCost == RetailMethod) retailInRun_ = true;
      if (IsDualIndexPricing(g.LayerPricingMethod)) dualIndexInRun_ = true;
      for (Integer p = 1; p <= g.PoolCount; ++p) {
        if (!NamedPool(p)) continue;
        ++reportablePoolTotal_;
        highest = std::max(highest, p);
      }
    }
  }
  if (run_.lastPool == 0 && run_.firstPool == 1) run_.lastPool = highest;
  book_.SetSheet(1);
  Long maxRow = 2L * companyCount_ + 12;
  if (run_.rowsFor == "Y") {
    maxRow += consolidated_ ? 0 : g.PeriodsClosed;
  } else {
    maxRow += reportablePoolTotal_;
  }
  if (!consolidated_) maxRow -= 2;
  book_.SetMaxRow(maxRow);
  if (consolidated_) {
    book_.SetSheetName(1, run_.rowsFor == "Y" ? "Years Detail" : "Pools Detail");
    run_.rowsFor = "P";
  }
  book_.SetMaxCol(kSheetColumns);
  for (Integer p = run_.firstPool; p <= run_.lastPool && p <= kMaxPools; ++p) {
    if (NamedPool(p)) lastReportablePool_ = p;
  }
}

void Report19Runner::TitleBlock() {
  book_.SetTextRC(1, 1, consolidated_ ? String("CONSOLIDATED REPORT 19") : g.CompanyName);
  book_.SetTextRC(2, 1,
                  consolidated_ ? "BREAKDOWN OF LIFO EXPENSE COMPONENTS    REPORT 19c "
                                : "BREAKDOWN OF LIFO EXPENSE COMPONENTS    REPORT 19 ");
  book_.SetTextRC(1, 11, GeneralDateText(Now() + static_cast<double>(g.ReportDateOffsetDays)));
  if (!consolidated_ && g.PrintDataPath == 1) book_.SetTextRC(5, 1, "Data path:" + g.DiskDriveDefault);
  if (!consolidated_) {
    if (g.RoundToThousands == -3) book_.SetTextRC(4, 1, "Dollar balances rounded to thousands");
  } else if (const String note = ConsolidatedUnitNote(!inThousands_.empty() && !anyInDollars_,
                                                      anyInDollars_ ? inThousands_ : std::vector<String>{});
             !note.empty()) {
    book_.SetTextRC(4, 1, note);
  }
  const Report19Parameters& r = run_;
  String line;
  if (r.lastPool > r.firstPool && r.rowsFor == "Y") line = "ALL POOLS";
  if (r.lastPeriod > r.firstPeriod && r.rowsFor == "P") {
    line = "YEARS:" + g.PeriodName.Get(r.firstPeriod) + " THROUGH " + g.PeriodName.Get(r.lastPeriod);
  }
  if (r.lastPeriod == r.firstPeriod) line = "LIFO SUMMARY FOR " + g.PeriodName.Get(r.lastPeriod);
  if (r.lastPool == r.firstPool && r.lastPeriod > r.firstPeriod) {
    line = "Pool:" + CStr(r.lastPool) + "    " + g.PoolName.Get(r.lastPool);
  }
  if (!line.empty()) book_.SetTextRC(3, 1, line);
  if (!consolidated_ && r.lastPeriod == g.PeriodsClosed + 1 && !Trim(g.CurrentInputsFile).empty()) {
    book_.SetTextRC(4, 1,
                    g.PeriodName.Get(g.PeriodsClosed + 1) + " Projection Variables File Name: " +
                        InputsFileNameAsSpelt(g.CurrentInputsFile));
  }
}

void Report19Runner::Headings() {
  if (run_.rowsFor == "Y") {
    book_.SetTextRC(9, 1, "YEAR");
  } else {
    book_.SetTextRC(9, 1, "NO.");
    book_.SetTextRC(8, 1, "-------------POOL-------------");
    book_.SetTextRC(9, 2, "       NAME");
  }
  book_.SetTextRC(9, 3, "   EFFECT   ");
  book_.SetTextRC(8, 3, "INDEX");
  book_.SetTextRC(9, 4, "  EFFECT  ");
  book_.SetTextRC(8, 4, "INDEX");
  if (IsSingleIndexPricing(g.LayerPricingMethod) && g.RetailOrCost == CostMethod) book_.SetTextRC(8, 3, "INFLATION");
  if (IsDualIndexPricing(g.LayerPricingMethod)) {
    book_.SetTextRC(7, 3, " DEFLATOR ");
    book_.SetTextRC(7, 4, " INFLATOR ");
    book_.SetTextRC(9, 3, "   EFFECT   ");
    book_.SetTextRC(8, 3, "INDEX");
  }
  book_.SetTextRC(7, 5, "LAYER");
  book_.SetTextRC(8, 5, " EROSIONS ");
  book_.SetTextRC(9, 5, retailInRun_ ? "(INFLATION)" : "  EFFECT  ");
  if (retailInRun_) {
    book_.SetTextRC(7, 6, "------COST COMPLEMENTS DIFFERENCES EFFECT------");
    book_.SetTextRC(8, 6, " QUANTITY ");
    book_.SetTextRC(9, 6, "  CHANGE  ");
    book_.SetTextRC(8, 7, "--CHANGE IN COST COMPS--");
    book_.SetTextRC(9, 7, "    LIFO   ");
    book_.SetTextRC(9, 8, "    FIFO   ");
    book_.SetTextRC(9, 9, "   TOTAL   ");
  }
  // A With-UNICAP run shows the UNICAP layer's part of each expense, so that every row's
  // parts add to the expense it shows.
  if (WithUnicapColumn()) {
    book_.SetTextRC(8, 10, "  UNICAP  ");
    book_.SetTextRC(9, 10, "  EFFECT  ");
  }
  book_.SetTextRC(8, 11, " TOTAL LIFO ");
  book_.SetTextRC(9, 11, "  EXPENSE  ");
}

const PoolHistoryCopy& Report19Runner::History(Integer pool) {
  auto it = histories_.find(pool);
  if (it != histories_.end()) return it->second;
  g.CurrentPool = pool;
  g.PoolIndex = pool;
  const FileResult loaded = GetLapse();
  if (!loaded.ok) RaiseError(kErrPathFileAccess, loaded.message);
  PoolHistoryCopy h = PoolHistoryCopy::FromSharedState(g.PeriodsClosed + 1);
  if (engine_detail::UnicapRun()) {
    // The history file keeps no UNICAP layers: a With-UNICAP run takes those of the closed
    // periods from the recomputation every With-UNICAP report makes, and every other figure
    // as stored.
    engine_detail::ComputePoolLayersOrThrow(EngineRun{pool, g.PeriodsClosed, 0});
    const PoolHistoryCopy recomputed = PoolHistoryCopy::FromSharedState(g.PeriodsClosed);
    for (long k = 1; k <= g.PeriodsClosed; ++k) {
      h.unicapLayer[static_cast<size_t>(k)] = recomputed.unicapLayer[static_cast<size_t>(k)];
    }
  }
  return histories_.emplace(pool, std::move(h)).first->second;
}

const PoolHistoryCopy& Report19Runner::NewPoolHistory(Integer pool, Integer p) {
  ReadInputsOnce();
  return histories_.insert_or_assign(pool, PoolHistoryCopy::NewPoolBase(pool, p)).first->second;
}

void Report19Runner::ReadInputsOnce() {
  if (inputsRead_) return;
  // The inputs file is read once per company; a missing file leaves the inputs as they are.
  inputsRead_ = true;
  if (NextPeriodInputsFileSaved()) {
    // A refused file stops the run, said once, in the run's own box; so does a close of the
    // period refused for the records stored (nothing is projected that it refuses).
    const FileResult read = ReadInputsForProjection();
    if (!read.ok) RaiseError(kErrPathFileAccess, read.message);
    LinesLeftOutOfProjection();
  }
}

String Report19Runner::InputsRefusedOnce() {
  if (inputsRead_ || !NextPeriodInputsFileSaved()) return String();
  inputsRead_ = true;
  const FileResult read = ReadInputsForProjection();  // a refusal told once, by the caller
  if (!read.ok) return read.message;
  LinesLeftOutOfProjection();
  return String();
}

void Report19Runner::LinesLeftOutOfProjection() {
  if (const String note = LinesLeftOutNote(LinesOfPoolsNotNamed()); !note.empty()) {
    LogTrace(" Report 19: " + note);
    if (hooks_.message) hooks_.message(note);
    linesLeftOut_.push_back(note);
  }
}

void Report19Runner::PoolPeriod(Integer pool, Integer p, bool /*unclosedOnly*/) {
  BreakdownOptions o;
  o.periodsClosed = g.PeriodsClosed;
  o.basePeriod = g.PoolBasePeriod(pool);
  o.retail = g.RetailOrCost == RetailMethod;
  o.layerPricingMethod = g.LayerPricingMethod;
  o.withUnicap = g.WithUnicap == "T";
  // A pool added for the period under way: its base period as the close will store it, which
  // the base period's breakdown splits.
  const bool newPool = p == g.PeriodsClosed + 1 && p == o.basePeriod;
  const PoolHistoryCopy& h = newPool ? NewPoolHistory(pool, p) : History(pool);
  std::optional<ProjectedPeriod> projection;
  if (p == g.PeriodsClosed + 1 && p - 1 >= o.basePeriod) {
    ReadInputsOnce();
    projection = ProjectPoolPeriod(pool);
  }
  BreakdownComponents c = BreakdownPoolPeriod(h, p, projection ? &*projection : nullptr, o);
  // A company kept in thousands among companies kept in dollars is added in dollars.
  if (consolidated_ && anyInDollars_ && g.RoundToThousands == -3) {
    for (Double* amount : {&c.index, &c.inflator, &c.erosion, &c.quantity, &c.lifoComplement, &c.fifoComplement,
                           &c.unicap, &c.expense})
      *amount *= kThousandsToDollars;
  }
  if (c.erosionMark) erosionSeen_ = true;
  mark_ = c.erosionMark;
  Add(rowSums_, c);
  const bool complete = run_.rowsFor == "Y" ? (pool == lastReportablePool_ || pool == g.PoolCount)
                                            : p == run_.lastPeriod;
  if (complete) WriteRow(pool, p);
  // Without UNICAP the UNICAP amounts (all 0) show on the total lines only.
  if (!WithUnicapColumn()) companyTotals_[kUnicap].Add(c.unicap);
}

void Report19Runner::WriteRow(Integer pool, Integer p) {
  ++detailRow_;
  if (book_.MaxRow() < detailRow_) book_.SetMaxRow(detailRow_);
  const Long r = detailRow_;
  const Sums& s = rowSums_;
  if (run_.rowsFor == "Y") {
    book_.SetTextRC(r, 1, g.PeriodName.Get(p));
  } else {
    book_.SetTextRC(r, 1, CStr(pool));
    book_.SetTextRC(r, 2, Trim(g.PoolName.Get(pool)));
  }
  book_.SetNumberRC(r, 3, s[kIndex]);
  if (ColumnFourShown()) book_.SetNumberRC(r, 4, s[kInflator]);
  book_.SetNumberRC(r, 5, s[kErosion]);
  if (g.RetailOrCost == RetailMethod) {
    book_.SetNumberRC(r, 6, s[kQuantity]);
    book_.SetNumberRC(r, 7, s[kLifoCc]);
    book_.SetNumberRC(r, 8, s[kFifoCc]);
    book_.SetNumberRC(r, 9, s[kFifoCc] + s[kLifoCc] + s[kQuantity]);
  }
  if (WithUnicapColumn()) book_.SetNumberRC(r, 10, s[kUnicap]);
  book_.SetNumberRC(r, 11, s[kExpense]);
  if (run_.firstPool == run_.lastPool || run_.firstPeriod == run_.lastPeriod) {
    book_.SetTextRC(r, 12, mark_ ? "E  " : "   ");
  }
  // The company's total adds this row's unrounded amounts.
  Totals& t = companyTotals_;
  t[kIndex].Add(s[kIndex]);
  if (ColumnFourShown()) t[kInflator].Add(s[kInflator]);
  t[kErosion].Add(s[kErosion]);
  if (g.RetailOrCost == RetailMethod) {
    t[kQuantity].Add(s[kQuantity]);
    t[kLifoCc].Add(s[kLifoCc]);
    t[kFifoCc].Add(s[kFifoCc]);
    t[kRetailTotal].Add(s[kFifoCc] + s[kLifoCc] + s[kQuantity]);
  }
  if (WithUnicapColumn()) t[kUnicap].Add(s[kUnicap]);
  t[kExpense].Add(s[kExpense]);
  rowSums_.fill(0);
}

void Report19Runner::TotalRow(const Totals& s, const String& label) {
  const Long r = detailRow_;
  if (book_.MaxRow() < r) book_.SetMaxRow(r);
  if (!label.empty()) book_.SetTextRC(r, 2, label);
  book_.SetNumberRC(r, 3, s[kIndex].Exact());
  book_.SetNumberRC(r, 4, s[kInflator].Exact());
  book_.SetNumberRC(r, 5, s[kErosion].Exact());
  book_.SetNumberRC(r, 6, s[kQuantity].Exact());
  book_.SetNumberRC(r, 7, s[kLifoCc].Exact());
  book_.SetNumberRC(r, 8, s[kFifoCc].Exact());
  book_.SetNumberRC(r, 9, s[kRetailTotal].Exact());
  book_.SetNumberRC(r, 10, s[kUnicap].Exact());
  book_.SetNumberRC(r, 11, s[kExpense].Exact());
}

// The one line under a table whose rounded rows do not add to its totals.
void Report19Runner::RoundedFiguresNote(Long sheet, Long row) {
  book_.SetSheet(sheet);
  if (book_.MaxRow() < row) book_.SetMaxRow(row);
  book_.SetTextRC(row, 1, kRoundedFiguresNote);
}

void Report19Runner::LeftOut(const String& note, bool tell) {
  if (tell) Message(note);
  linesLeftOut_.push_back(note);
}

// Under a sheet's rows from `afterRow` on, the notes of what its totals leave out (companies
// and the lines the projections left out), in lines as wide as the columns printed; the print
// range grows to hold them.
void Report19Runner::LinesLeftOutNotes(Long sheet, Long afterRow) {
  book_.SetSheet(sheet);
  Long row = afterRow;
  // As wide as the page prints: a note line wider would run past the print range and be cut.
  const Long printed = printedColumns_[static_cast<size_t>(sheet)];
  const Long columns = printed > 0 ? std::min(printed, book_.MaxCol()) : book_.MaxCol();
  for (const String& note : linesLeftOut_) row = WriteNoteLines(book_, row + 1, columns, note);
  const String range = book_.PrintRangeText();
  const size_t cut = range.rfind('$');
  if (cut != String::npos) book_.SetPrintRangeText(range.substr(0, cut + 1) + CStr(row));
  book_.SetSelection(10, sheet == 1 ? 3 : 2, 10, sheet == 1 ? 3 : 2);
}

void Report19Runner::Company(Integer company) {
  histories_.clear();
  inputsRead_ = false;
  inputsMissing_ = false;
  Integer firstPeriod = run_.firstPeriod;
  Integer lastPeriod = run_.lastPeriod;
  if (consolidated_) {
    const Integer k = company - 1;
    const String folder = g.ConsolCompanyPaths.Get(k);
    if (hooks_.events) hooks_.events();
    bool missing = false;
    String why;
    if (!SwitchCompany(folder, "frmRpt19-1", &missing, &why)) {
      // A damaged setup file has been named by its reader; a missing one is named here.
      if (missing) {
        LeftOut("No company setup file exists in " + ShownFolder(folder) + "; the company is not included in totals.");
      } else {
        LeftOut("The company in " + ShownFolder(folder) + " is not included in totals: " + why, false);
      }
      return;
    }
    const Integer p = g.ConsolPeriodIndex.Get(k);
    if (!PeriodHasData(p)) {
      LeftOut("No data exists for this period for " + g.CompanyName + " and will not be included in totals.");
      return;
    }
    ++detailRow_;
    String line = Trim(g.CompanyName) + " " + g.PeriodName.Get(p);
    // The folder as this system writes it (a listed folder is stored with a "\" at its end).
    if (g.PrintDataPath == 1) line += "  Data path:" + NormalizeSeparators(g.DiskDriveDefault);
    const bool withoutHistory = HistoryMissing();
    // Its closed periods would read as zeros: the company is named, with why it adds nothing.
    if (withoutHistory) line += "  No history file exists for this company.";
    // The period under way is projected from the inputs file: one refused leaves the company
    // out, named on its line and in a note under the sheet, and the walk goes on.
    const String refused = !withoutHistory && p == g.PeriodsClosed + 1 ? InputsRefusedOnce() : String();
    if (!refused.empty()) line += "  Its LIFO inputs file cannot be read (see the note below).";
    if (book_.MaxRow() < detailRow_) book_.SetMaxRow(detailRow_);
    book_.SetTextRC(detailRow_, 1, line);
    Meter(true, CInt(static_cast<Double>(company) / companyCount_ * 100.0));
    if (withoutHistory) {
      LeftOut("No history file exists for " + Trim(g.CompanyName) + "; the company is not included in totals.");
      return;
    }
    if (!refused.empty()) {
      LeftOut(Trim(g.CompanyName) + " is not included in totals: " + refused);
      inputsRefused_.insert(k);
      return;
    }
    firstPeriod = lastPeriod = p;
    run_.firstPeriod = run_.lastPeriod = p;
    labelsReported_.insert(g.PeriodName.Get(p));
  }
  // Every history read of this company comes from one copy of its files.
  LayerHistoryBatch historyReadOnce;
  const bool unclosedOnly = lastPeriod == g.PeriodsClosed + 1 && lastPeriod == firstPeriod;
  // Looked for once per company, not once per pool.
  const bool unclosedWithoutInputs = unclosedOnly && !NextPeriodInputsFileSaved();
  if (run_.rowsFor != "Y") {
    for (Integer pool = run_.firstPool; pool <= run_.lastPool && pool <= kMaxPools; ++pool) {
      if (!NamedPool(pool) || inputsMissing_) continue;
      g.CurrentPool = pool;
      for (Integer p = firstPeriod; p <= lastPeriod; ++p) {
        if (p < g.PoolBasePeriod(pool)) continue;
        if (unclosedWithoutInputs) {
          inputsMissing_ = true;
          Message(g.PeriodName.Get(g.PeriodsClosed + 1) + " not Available for " + g.CompanyName +
                  " and will not be included in totals.");
          book_.SetTextRC(detailRow_, 1,
                          Trim(g.CompanyName) + "  Data path:" + NormalizeSeparators(g.DiskDriveDefault) +
                              "  No LIFO inputs file exists for this company yet.");
          break;
        }
        PoolPeriod(pool, p, unclosedOnly);
      }
    }
  } else {
    const Integer first = firstPeriod > g.PeriodsClosed ? 1 : firstPeriod;
    for (Integer p = first; p <= lastPeriod; ++p) {
      for (Integer pool = run_.firstPool; pool <= run_.lastPool && pool <= kMaxPools; ++pool) {
        if (!NamedPool(pool)) continue;
        g.CurrentPool = pool;
        PoolPeriod(pool, p, unclosedOnly);
      }
    }
  }
  if (!inputsMissing_) {
    ++detailRow_;
    TotalRow(companyTotals_, "  TOTAL");
    // Without UNICAP the UNICAP amounts have no rows of their own to add up from.
    for (size_t k = 0; k < kSums; ++k) {
      if (k != kUnicap || WithUnicapColumn()) rowsAddUp_ = rowsAddUp_ && companyTotals_[k].RowsAddUp();
    }
    // The grand total adds the companies' exact totals; on the totals sheet the company
    // totals are its rows.
    for (size_t k = 0; k < kSums; ++k) grandTotals_[k].AddTotal(companyTotals_[k]);
  }
  companyTotals_ = Totals{};
}

void Report19Runner::FinishDetailSheet() {
  const Long maxRow = book_.MaxRow();
  auto centre = [this](Long r1, Long c1, Long r2, Long c2) {
    book_.SetSelection(r1, c1, r2, c2);
    book_.AlignSelection(kHAlignCenter, false, kVAlignBottom, 0);
  };
  centre(7, 3, 9, 5);
  centre(8, 6, 9, 6);
  centre(9, 7, 9, 9);
  centre(7, 10, 9, 11);
  // A centred heading cannot run on into its neighbours: its column holds it whole; so does
  // the name column each pool's name and total label.
  WidenColumnsToTheirHeadings(book_, 7, 9, kSheetColumns);
  WidenColumnsToTheirHeadings(book_, 10, maxRow, 2);
  book_.SetSelection(1, -1, 3, -1);
  book_.SetSelectionFontBold(true);
  if (maxRow >= 10) {
    book_.SetSelection(10, 3, maxRow, kSheetColumns);
    book_.SetNumberFormat("#,##0");
  }
  book_.RangeCommandC(9, 3, maxRow, 11, true);
  if (g.RetailOrCost == RetailMethod || IsDualIndexPricing(g.LayerPricingMethod) || dualIndexInRun_) book_.SetColHiddenAt(13, true);
  if (run_.rowsFor == "Y") book_.SetColWidthTwips(1, 1600);
  book_.SetSelection(10, 3, 10, 3);
  book_.SetFrozenRowCount(9);
}

void Report19Runner::TotalsSheet() {
  // The company open when the run began sizes the totals sheet.
  g.RetailOrCost = savedBasis_;
  SwitchCompany(savedFolder_, "frmRpt19-2");
  book_.SetSheet(1);
  const Long C = book_.MaxCol();
  const Long R = book_.MaxRow();
  std::vector<Long> widths(static_cast<size_t>(C + 1), 0);
  for (Long j = 1; j <= C; ++j) widths[static_cast<size_t>(j)] = book_.ColWidthTwips(j);
  const GridBookHandle handle = book_.BookHandle();
  book_.SetSheet(2);
  book_.SetShowColHeading(false);
  book_.SetShowRowHeading(false);
  book_.SetMaxCol(C - 1);
  book_.SetMaxRow(companyCount_ + 11);
  for (Long j = 1; j <= C - 1; ++j) book_.SetColWidthTwips(j, widths[static_cast<size_t>(j + 1)]);
  book_.SetColWidthTwips(1, CInt(static_cast<Double>(book_.ColWidthTwips(1)) * 1.4));
  book_.RangeCommandG(2, 1, 1, 9, C - 1, handle, 1, 1, 2, 9, C);
  book_.RangeCommandG(2, 1, 1, 3, C - 5, handle, 1, 1, 1, 3, C - 4);
  book_.SetTextRC(9, 1, "");
  auto centre = [this](Long r1, Long c1, Long r2, Long c2) {
    book_.SetSelection(r1, c1, r2, c2);
    book_.AlignSelection(kHAlignCenter, false, kVAlignBottom, 0);
  };
  centre(7, 2, 9, 4);
  centre(8, 5, 9, 5);
  centre(9, 6, 9, 8);
  centre(7, 9, 9, 10);
  book_.SetSelection(1, -1, 3, -1);
  book_.SetSelectionFontBold(true);
  Long row = 9;
  for (Long r = 1; r <= R; ++r) {
    book_.SetSheet(1);
    const String t = Trim(book_.TextRC(r, 2));
    if (t == "TOTAL" || t == "GRAND TOTAL") {
      ++row;
      book_.SetSheet(2);
      if (book_.MaxRow() < row) book_.SetMaxRow(row);
      book_.RangeCommandG(2, row, 1, row, C - 3, handle, 1, r, 2, r, C - 1);
    }
  }
  // The company totals are this sheet's rows: where they do not add to the grand total as
  // printed, the sheet says so under it.
  bool companiesAddUp = true;
  for (const ShownTotal& t : grandTotals_) companiesAddUp = companiesAddUp && t.RowsAddUp();
  totalsLastRow_ = row;
  if (!companiesAddUp) RoundedFiguresNote(2, totalsLastRow_ = row + 1);
  book_.SetSheet(2);
  if (book_.MaxRow() >= 10) {
    book_.SetSelection(10, 2, book_.MaxRow(), book_.MaxCol());
    book_.SetNumberFormat("#,##0");
  }
  book_.SetSheet(1);
  // The erosion marks' column: 10000 in the sheet's own unit (1/256 of a character), room for
  // the mark and the date running on into it, not 96 characters of blank paper that a page
  // fitted to its width prints everything smaller for.
  if (g.RetailOrCost != RetailMethod) book_.SetColWidth(12, 10000);
  book_.SetSheet(2);
  book_.RangeCommandC(9, 2, book_.MaxRow(), 10, true);
  const String suffix = run_.firstPool == run_.lastPool ? "     POOL " + CStr(run_.lastPool) : "     ALL POOLS ";
  book_.SetTextRC(3, 1, book_.TextRC(3, 1) + suffix);
  book_.SetSheet(1);
  book_.SetTextRC(3, 1, book_.TextRC(3, 1) + suffix);
  book_.SetSheet(2);
  // The company rows: each listed company with data, by name and period.
  Long totalsRow = 9;
  for (Integer k = 0; k <= kMaxConsolCompanies && !g.ConsolCompanyPaths.Get(k).empty(); ++k) {
    if (!SwitchCompany(g.ConsolCompanyPaths.Get(k), "frmRpt19-3")) continue;
    const Integer p = g.ConsolPeriodIndex.Get(k);
    if (!PeriodHasData(p) || HistoryMissing() || inputsRefused_.count(k) > 0) continue;
    ++totalsRow;
    book_.SetTextRC(totalsRow, 1, g.CompanyName + " " + g.PeriodName.Get(p));
  }
  // Each company's name and period whole beside its figures.
  WidenColumnsToTheirHeadings(book_, 10, totalsRow, 1);
  if (g.RetailOrCost == RetailMethod || IsDualIndexPricing(g.LayerPricingMethod) || dualIndexInRun_) book_.SetColHiddenAt(12, true);
  if (IsSingleIndexPricing(g.LayerPricingMethod) && !dualIndexInRun_) book_.SetColHiddenAt(3, true);
  if (g.RetailOrCost != RetailMethod) book_.RangeCommandE(5, 8, true);
  if (g.WithUnicap != "T") book_.SetColHiddenAt(9, true);
  book_.SetSelection(10, 2, 10, 2);
  book_.SetSheet(1);
  book_.SetSelection(10, 3, 10, 3);
}

void Report19Runner::RestoreConsolidationCompany() { RestoreCompanyBeforeConsolidation(hooks_); }

void Report19Runner::RemoveColumns() {
  const bool retail = g.RetailOrCost == RetailMethod || retailInRun_;
  const bool dual = IsDualIndexPricing(g.LayerPricingMethod) || dualIndexInRun_;
  // A With-UNICAP run keeps its UNICAP column, one column more in the print area.
  const bool unicap = WithUnicapColumn();
  auto removeOn = [this, retail, dual, unicap](Long sheet, Long unicapCol, Long firstRetail, Long methodCol,
                                               const char* letters) {
    book_.SetSheet(sheet);
    if (!unicap) {
      book_.RemoveCells(-1, unicapCol, -1, unicapCol, 4);
      book_.SetMaxCol(book_.MaxCol() - 1);
    }
    if (!retail) {
      book_.RemoveCells(-1, firstRetail, -1, firstRetail + 3, 4);
      book_.SetMaxCol(book_.MaxCol() - 4);
    }
    if (!dual) {
      book_.RemoveCells(-1, methodCol, -1, methodCol, 4);
      book_.SetMaxCol(book_.MaxCol() - 1);
    }
    // letters: retail dual, retail single, cost dual, cost single
    const char last = static_cast<char>((retail ? (dual ? letters[0] : letters[1]) : (dual ? letters[2] : letters[3])) +
                                        (unicap ? 1 : 0));
    book_.SetPrintRangeText("$A$1:$" + String(1, last) + "$" + CStr(book_.MaxRow()));
    printedColumns_[static_cast<size_t>(sheet)] = (last >= 'a' ? last - 'a' : last - 'A') + 1;
  };
  removeOn(1, 10, 6, 4, "LKHg");
  if (consolidated_) {
    removeOn(2, 9, 5, 3, "kjgf");
    book_.SetSheet(1);
    book_.SetSelection(10, 3, 10, 3);
  }
}

}  // namespace

bool Report19ShowsRowsFor(const Report19Selection& s) {
  if (s.pool != 0) return false;
  if (s.yearOption == 1 || s.yearOption == 4) return true;
  return s.yearOption == 2 && s.toIndex < s.fromIndex;
}

Report19Parameters Report19ParametersOf(Report19Selection s, Integer periodsClosed, bool inputsFileExists,
                                        Integer highestPool, bool autoPrint, bool consolidated) {
  Report19Parameters r;
  if (s.pool == 0) {
    r.firstPool = 1;
    r.lastPool = highestPool;
  } else {
    r.firstPool = r.lastPool = s.pool;
  }
  if (!consolidated) {
    const Integer unclosed = inputsFileExists ? 1 : 0;
    const Integer P = periodsClosed;
    if (s.yearOption == 2) {
      r.firstPeriod = static_cast<Integer>(P - s.fromIndex + unclosed);
      r.lastPeriod = static_cast<Integer>(P - s.toIndex + unclosed);
    } else {
      if (autoPrint) s.yearOption = 1;
      switch (s.yearOption) {
        case 0: r.firstPeriod = r.lastPeriod = P; break;
        case 1: r.firstPeriod = 1; r.lastPeriod = P; break;
        case 3: r.firstPeriod = r.lastPeriod = static_cast<Integer>(P + 1); break;
        case 4: r.firstPeriod = 1; r.lastPeriod = static_cast<Integer>(P + 1); break;
        default: break;
      }
    }
    if (r.firstPeriod > r.lastPeriod) r.lastPeriod = r.firstPeriod;
  }
  if (autoPrint) {
    r.rowsFor = "Y";
  } else {
    if (s.pool != 0 && r.lastPeriod != r.firstPeriod) r.rowsFor = "Y";
    if (Report19ShowsRowsFor(s)) r.rowsFor = s.rowsForPools ? "P" : "Y";
  }
  return r;
}

std::vector<String> Report19YearOptions() {
  const Integer P = g.PeriodsClosed;
  std::vector<String> out = {"Last year closed=" + g.PeriodName.Get(P),
                             "All years closed=" + g.PeriodName.Get(1) + " thru " + g.PeriodName.Get(P),
                             "Range of years"};
  if (NextPeriodInputsFileSaved()) {
    out.push_back("Unclosed year=" + g.PeriodName.Get(P + 1));
    out.push_back("All years=" + g.PeriodName.Get(1) + " thru " + g.PeriodName.Get(P + 1));
  }
  return out;
}

std::vector<String> Report19PeriodLabels() {
  const bool inputs = NextPeriodInputsFileSaved();
  const Integer n = static_cast<Integer>(g.PeriodsClosed + (inputs ? 1 : 0));
  std::vector<String> out;
  for (Integer k = n; k >= 1; --k) out.push_back(g.PeriodName.Get(k));
  return out;
}

std::vector<String> Report19PoolEntries(bool consolidated) {
  std::vector<bool> listed(static_cast<size_t>(kMaxPools) + 1, false);
  if (!consolidated) {
    for (Integer p = 1; p <= g.PoolCount; ++p) listed[static_cast<size_t>(p)] = NamedPool(p);
  } else {
    for (Integer k = 0; k <= kMaxConsolCompanies && !g.ConsolCompanyPaths.Get(k).empty(); ++k) {
      g.WherePath = g.ConsolCompanyPaths.Get(k);
      if (!SwitchCompany(g.ConsolCompanyPaths.Get(k), "frmRpt19-5")) continue;
      for (Integer p = 1; p <= g.PoolCount; ++p) {
        if (NamedPool(p)) listed[static_cast<size_t>(p)] = true;
      }
    }
  }
  std::vector<String> out;
  for (Integer p = 1; p <= kMaxPools; ++p) {
    if (listed[static_cast<size_t>(p)]) out.push_back("Pool " + CStr(p));
  }
  return out;
}

void RestoreCompanyBeforeConsolidation(const Report19Hooks& hooks) {
  const String folder = g.ConsolSavedCompany.Get(1);
  if (folder.empty()) return;
  g.RetailOrCost = CInt(ParseNumber(g.ConsolSavedCompany.Get(2)));
  bool missing = false;
  if (!SwitchCompany(folder, "frmRpt19-4", &missing) && missing && hooks.message) {
    hooks.message("No company setup file exists in " + folder + ".");
  }
  g.WherePath = g.DiskDriveDefault;
  if (hooks.status) hooks.status("Data Path = " + g.DiskDriveDefault);
}

Report19RunResult RunReport19(WorkbookGrid& book, const Report19Parameters& run, const Report19Hooks& hooks) {
  Report19Runner runner(book, run, hooks);
  return runner.Run();
}

Integer Report19PrintSetup(WorkbookGrid& book, Long* printWidth) {
  const Long maxCol = book.MaxCol();
  const Long maxRow = book.MaxRow();
  auto used = [&book](Long r, Long c) { return !Trim(book.TextRC(r, c)).empty(); };
  Long titleLast = 0;
  for (Long c = maxCol; c >= 1 && titleLast == 0; --c) {
    if (used(1, c)) titleLast = c;
  }
  Long dataLast = 0;
  for (Long c = maxCol; c >= 1 && dataLast == 0; --c) {
    for (Long r = 9; r <= maxRow; ++r) {
      if (used(r, c)) {
        dataLast = c;
        break;
      }
    }
  }
  const Long width = std::max(dataLast, titleLast + 1);
  if (printWidth) *printWidth = width;
  Long lastRow = 0;
  for (Long r = maxRow; r >= 9 && lastRow == 0; --r) {
    if (used(r, 1) || used(r, 2)) lastRow = r;
  }
  // A text running on to the printed width's edge (the date, a note, a company's line with its
  // data path) is printed whole: the last column printed gets the room it lacks.
  WidenLastColumnForRunOnTexts(book, 1, std::max<Long>(lastRow, 1), width);
  const Integer pagesTall = lastRow > 70 ? static_cast<Integer>(lastRow / 70 + 1) : 1;
  book.SetPageMarginTop(0.5);
  book.SetPageMarginBottom(0.5);
  book.SetPageMarginLeft(1.0);
  book.SetPageMarginRight(0.5);
  book.SetFooterMargin(0.3);
  book.SetPageFooterText(pagesTall > 1 ? "    Page &P of &N" : "");
  book.SetLandscapePages(false);
  book.SetRepeatTitlesText("a7:iv9");
  book.SetSelection(1, 1, std::max<Long>(lastRow, 1), std::max<Long>(width, 1));
  book.UseSelectionAsPrintRange();
  book.FitPrintToPages(400, true, pagesTall, 1);
  book.SetPageHeaderText("");
  book.SetPageOptionA(maxRow > 25);
  GridPageSetup paper = book.PageSetupObject();
  paper.PaperSizeCode = g.LegalSizePaper != 0 ? 5 : 1;
  book.ApplyPageSetup(paper);
  return pagesTall;
}

}  // namespace tw
