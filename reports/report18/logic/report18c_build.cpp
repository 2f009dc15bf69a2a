#include "reports/report18/logic/report18c_build.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

#include "core/engine/current_period.h"
#include "core/engine/period_close.h"
#include "core/state/layer_pricing.h"
#include "core/engine/pool_layers.h"
#include "core/files/company_setup.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/helpers/consolidated_units.h"
#include "core/helpers/erosion_mark.h"
#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/dates.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/grid/heading_widths.h"
#include "platform/grid/workbook_grid.h"
#include "platform/kestrix/kestrix.h"
#include "reports/report18/logic/consolidation_selection.h"
#include "reports/report18/logic/report18_build.h"
#include "reports/report18/logic/report18_columns.h"
#include "reports/report18/logic/report18_totals.h"

namespace tw {

namespace {

std::function<void(const String&, Integer, const String&)>& StepHook() {
  static std::function<void(const String&, Integer, const String&)> hook;
  return hook;
}

constexpr const char* kTitle = "CONSOLIDATED REPORT 18";
constexpr const char* kNotApplicable = "       N/A";
constexpr const char* kIndexPicture = "0.000000";  // a leading zero below 1
constexpr Long kFirstRow = 8;
constexpr Integer kShadePattern = 2;
constexpr GridColor kShadeFore = 0xFFFFFF;
constexpr GridColor kShadeBack = 0xFFFF80;

// The first column from `c` on (up to `maxCol`) that leaves the text in column 1 of `row`
// the room of the columns before it, so that a text placed there never cuts it short.
Long ColumnClearOfFirstText(const WorkbookGrid& book, Long row, Long c, Long maxCol) {
  const String text = book.TextRC(row, 1);
  if (text.empty()) return c;
  const GridStyle& st = book.CellStyle(row, 1);
  const Long needed = GenerousTextWidth(text, st.font_size, st.bold);
  Long room = 0;
  for (Long k = 1; k < c; ++k) room += book.ColWidth(k);
  while (room < needed && c < maxCol) room += book.ColWidth(c++);
  return c;
}

constexpr Double kImbalanceTolerance = 5.0;
constexpr Long kNameWidthUnicap = 7800;
constexpr Long kNameWidthLeast = 1800;

// Logical columns: the fifteen of Report18Columns and the prior-year reserve (16).
constexpr int kColumns = 16;

// Money amounts go into the grid rounded to three decimals, as their text shows them.
Double Round3(Double x) { return Val(Replace(Format(x, "#,###,###,##0.000"), ",", "")); }
String F6(Double x) { return Format(x, kIndexPicture); }
// An index as F6 shows it, as a number.
Double Round6(Double x) { return Val(F6(x)); }
// An index whose layer eroded: the number with its "E " mark in front, as the mark is shown.
constexpr const char* kErodedIndexPicture = "\"E \"0.000000";

struct Cell {
  enum Type { kNone, kText, kNumber, kEntry } type = kNone;
  String text;
  Double number = 0;
  const char* format = nullptr;  // a number's own picture (the erosion mark's), else the column's
};

struct Line {
  Report18cRowKind kind = Report18cRowKind::kBlank;
  int company = -1;                       // index among the companies reported
  std::array<Cell, kColumns + 1> cells{};  // by Report18Column (1..16)
  Double prior = 0;                        // PriorReserveByRow

  Cell& At(Report18Column c) { return cells[static_cast<size_t>(c)]; }
  void Text(Report18Column c, const String& t) { At(c) = Cell{Cell::kText, t, 0}; }
  void Number(Report18Column c, Double v) { At(c) = Cell{Cell::kNumber, String(), v}; }
  void Entry(Report18Column c, const String& t) { At(c) = Cell{Cell::kEntry, t, 0}; }
  // A number shown under its own picture: a workbook keeps the number, the mark is its format's.
  void Marked(Report18Column c, Double v, const char* picture) { At(c) = Cell{Cell::kNumber, String(), v, picture}; }
};

// The figures a company's totals line and the grand total line share: cost, indexes,
// LIFO figures and the cost complements of `s`.
void PutTotals(Line& total, const Report18Totals& s) {
  total.Number(R18CurrentYearCost, s.fifo);
  if (const auto index = s.DeflatorIndex()) total.Number(R18CurYrDeflatorIndex, *index);
  total.Number(R18LifoInventory, s.lifoInventory);
  total.Number(R18LifoReserve, s.lifoReserve);
  total.Number(R18LifoExpense, s.lifoExpense);
  total.Number(R18CostFifoInventory, s.costFifoInventory);
  if (const auto complement = s.LifoCostComplementOfPoolsWithOne()) total.Number(R18LifoCostComp, *complement);
  if (const auto complement = s.FifoCostComplement()) total.Number(R18FifoCostComp, *complement);
}

// The values of one pool at the company's period P (and what the sums need of P - 1).
struct PoolValues {
  Integer pool = 0;
  String name;
  Integer base = 0;
  Double cost = 0, inventoryAtBase = 0, changeAtBase = 0, lifo = 0, reserve = 0, expense = 0, costFifo = 0, applied = 0, rate = 0;
  Single curIndex = 0, cumIndex = 0, inflator = 0, lifoCc = 0, cumPrev = 0;
  Double reservePrev = 0;
  bool imbalance = false;
};

// The money amounts of a pool kept in thousands, in dollars (its indexes and ratios stay).
void ToDollars(PoolValues& v) {
  for (Double* amount : {&v.cost, &v.inventoryAtBase, &v.changeAtBase, &v.lifo, &v.reserve, &v.expense, &v.costFifo, &v.applied,
                         &v.reservePrev})
    *amount *= kThousandsToDollars;
}

// Why a company is left out, as an exception that the walk catches for that company.
struct LeaveOut {
  String why;
};

struct Place {
  String company;
  Integer pool = 0;
  String step = "preparing the report";
  void Enter(Integer p, const String& name) {
    pool = p;
    step = name;
    if (StepHook()) StepHook()(company, p, name);
  }
};

bool InputsFileExists() { return ConsolInputsFileExists(); }

String Label(long period) { return g.PeriodName.InBounds(period) ? g.PeriodName(period) : String(); }

Double RateOf(Integer pool, long period) {
  return g.PoolUnicapRate.InBounds(pool, period) ? g.PoolUnicapRate(pool, period) : 0;
}

// The company that was current when the consolidation began is current again when the
// build ends, however it ends; no later report runs with the With-UNICAP flag.
class HomeAgain {
 public:
  ~HomeAgain() {
    try {
      CollectFileMessages quiet;
      (void)RestoreConsolidationHome("frmRpt18S-3");
    } catch (...) {
      // The build's own result says what went wrong; the restore is best effort here.
    }
    g.Report18UnicapFlag = 0;
  }
};

class Report18cBuilder {
 public:
  Report18cBuilder(WorkbookGrid& book, const Report18cHooks& hooks) : book_(book), hooks_(hooks) {}
  Report18cBuildResult Run();

 private:
  void RoundingPass();
  void Company(int entry);
  std::vector<PoolValues> ReadPools(Integer P, bool unclosed);
  void AddToSums(Report18Totals& s, const PoolValues& v, Integer P);
  void CompanyTotals(int company, Integer P, const Report18Totals& s, size_t firstPoolLine);
  void GrandLines();
  void FinalValues();
  void LayOut();
  void SetUpSheet(Long sheet);
  void WriteSheet(Long sheet, const std::vector<Report18Column>& columns, const std::vector<const Line*>& lines);
  std::vector<Report18Column> SheetColumns(Long sheet) const;
  Line& NewLine(Report18cRowKind kind, int company) {
    lines_.push_back(Line{});
    lines_.back().kind = kind;
    lines_.back().company = company;
    return lines_.back();
  }

  WorkbookGrid& book_;
  const Report18cHooks& hooks_;
  Report18cBuildResult result_;
  Place place_;
  bool unicap_ = false;
  bool anyData_ = false;
  bool anyAddBack_ = false;
  bool anyUnclosed_ = false;
  std::vector<Line> lines_;
  Report18Totals grand_;
  // The company totals lines as the rows of the grand total (Company Totals Only), and
  // whether some totals line does not add up from the rounded lines above it.
  Report18PrintedColumns grandOfCompanies_;
  bool detailAddsUp_ = true;
  // Whether the grand total including UNICAP costs adds up from the two grand lines above it.
  bool grandIncludingAddsUp_ = true;
  Long grandRow_ = 0;    // index into lines_ of the grand total line
  bool grandAddBack_ = false;
  // Per company reported with add-back lines: the index of its add-back line.
  struct AddBackSpan {
    size_t firstPool;
    size_t total;
    size_t addBack;
  };
  std::vector<AddBackSpan> addBackSpans_;
  std::vector<std::pair<size_t, size_t>> poolSpans_;  // per company: first and end pool line
};

Report18cBuildResult Report18cBuilder::Run() {
  HomeAgain home;
  unicap_ = g.WithUnicap == "T";
  LogTrace(" Report 18c build: WithUnicap = " + String(g.WithUnicap) + "  SavingAsExcel = " + CStr(g.SavingAsExcel) +
           "  companies = " + CStr(static_cast<Long>(ConsolListCount())));
  try {
    RoundingPass();
    const int count = ConsolListCount();
    for (int j = 0; j < count; ++j) {
      place_ = Place{};
      place_.company = g.ConsolCompanyPaths(j);
      Company(j);
      if (hooks_.events) hooks_.events();
    }
    place_ = Place{};
    place_.step = "writing the grand totals";
    GrandLines();
    FinalValues();
    place_.step = "laying out the sheets";
    LayOut();
    result_.completed = true;
  } catch (const NoDialogServiceError&) {
    throw;
  } catch (const std::exception& e) {
    const BasicError* basic = dynamic_cast<const BasicError*>(&e);
    const String detail = basic ? basic->Description() : String(e.what());
    String where = place_.company.empty() ? String("the report") : "the company " + place_.company;
    if (place_.pool > 0) where += ", pool " + CStr(place_.pool);
    result_.failure = "Report 18c stopped while building " + where + " (" + place_.step + "):" + g.CrLf + detail +
                      g.CrLf + g.CrLf + "The report is incomplete.";
    LogTrace(" Report 18c build failed: " + result_.failure);
    g.ErrorFlag = 1;
    MsgBox(result_.failure, vbOKOnly + vbCritical, kTitle);
  }
  if (!result_.linesLeftOut.empty()) {
    String text;
    for (const String& note : result_.linesLeftOut) text += (text.empty() ? "" : g.CrLf) + note;
    MsgBox(text, vbOKOnly + vbInformation, kTitle);
  }
  if (!result_.leftOut.empty()) {
    String text = "These companies are left out of Report 18c:";
    for (const String& why : result_.leftOut) text += g.CrLf + why;
    LogTrace(" Report 18c: " + text);
    MsgBox(text, vbOKOnly + vbExclamation, kTitle);
  }
  return result_;
}

void Report18cBuilder::RoundingPass() {
  place_.step = "checking the rounding of the companies";
  g.ConsolRoundingFlags.Clear();
  const int count = ConsolListCount();
  int rounding = 0;
  int readable = 0;
  CollectFileMessages quiet;  // a company that cannot be read is named by the walk
  for (int k = 1; k <= count; ++k) {
    g.DiskDriveDefault = g.ConsolCompanyPaths(k - 1);
    const FileResult r = ReadSwitchedCompanySetup("frmRpt18S-2");
    if (!r.ok || r.missing) continue;
    ++readable;
    if (g.RoundToThousands == -3) {
      g.ConsolRoundingFlags(k) = 1;
      ++rounding;
    }
  }
  g.ConsolRoundingFlags(0) = rounding == 0 ? 0 : (rounding == readable ? 1 : 2);
}

void Report18cBuilder::Company(int entry) {
  // The folder as listed ends in "\"; it is used, and a left-out company named, as this
  // system writes folders, so that no message mixes the two separators.
  String shown = NormalizeSeparators(g.ConsolCompanyPaths(entry));
  while (shown.size() > 1 && shown.back() == '/') shown.pop_back();
  const String folder = shown.back() == '/' ? shown : shown + "/";
  place_.Enter(0, "reading the company setup");
  g.WhereFile = folder + "CoInfow.Dat";
  g.WherePath = folder;
  g.DiskDriveDefault = folder;
  {
    CollectFileMessages quiet;
    const FileResult r = ReadSwitchedCompanySetup("frmRpt18S-3");
    if (r.missing) {
      result_.leftOut.push_back(shown + ": the folder or its company setup file is missing");
      return;
    }
    if (!r.ok) {
      result_.leftOut.push_back(shown + ": " + r.message);
      return;
    }
  }
  if (g.RetailOrCost == RetailMethod) result_.anyRetail = true;
  if (g.LayerPricingMethod > DualCustom) result_.anyDualIndex = true;
  if (unicap_ && g.UnicapMode > 0 && g.UnicapMode > result_.highestUnicapMode) result_.highestUnicapMode = g.UnicapMode;

  const Integer P = g.ConsolPeriodIndex(entry);
  const bool unclosed = P == g.PeriodsClosed + 1;
  const bool hasData = (unclosed && InputsFileExists()) || (P >= 1 && P <= g.PeriodsClosed);
  if (!hasData) return;
  g.ConsolReportPeriod = P;

  std::vector<PoolValues> pools;
  try {
    pools = ReadPools(P, unclosed);
  } catch (const LeaveOut& out) {
    result_.leftOut.push_back(shown + ": " + out.why);
    return;
  }

  // A company kept in thousands among companies kept in dollars is brought to dollars
  // before anything is added, so that every total adds like with like.
  if (g.ConsolRoundingFlags(0) == 2 && g.ConsolRoundingFlags(entry + 1) == 1) {
    for (PoolValues& v : pools) ToDollars(v);
    result_.convertedToDollars.push_back(Trim(g.CompanyName));
  }

  const int company = static_cast<int>(poolSpans_.size());
  anyData_ = true;
  place_.Enter(0, "writing the company's lines");
  String header = g.CompanyName + " " + Label(P);
  // Paths as this system writes them (a listed folder is stored with a "\" at its end).
  if (unclosed) {
    header += "*  LIFO inputs file is " + NormalizeSeparators(InputsFileNameAsSpelt(g.CurrentInputsFile));
    anyUnclosed_ = true;
  } else if (g.PrintDataPath == 1) {
    header += "   Data path:" + NormalizeSeparators(g.DiskDriveDefault);
  }
  if (unicap_) {
    if (g.UnicapMode == UnicapOneRate) {
      const Double rate = RateOf(g.PoolCount, P);
      header += rate > 0 ? "   UNICAP Rate= " + Format(rate, "#.########") : String("   UNICAP Rate= 0");
    } else if (g.UnicapMode == UnicapNone) {
      header += "   No UNICAP costs are included";
    }
  }
  NewLine(Report18cRowKind::kCompanyHeader, company).Text(R18PoolNumber, header);

  Report18Totals s;
  const size_t firstPool = lines_.size();
  for (const PoolValues& v : pools) {
    Line& line = NewLine(Report18cRowKind::kPool, company);
    line.Number(R18PoolNumber, v.pool);
    line.Text(R18PoolName, Trim(v.name));
    line.Number(R18CurrentYearCost, Round3(v.cost));
    // A pool the period liquidates has no index of its own in it: its index cells say so, as
    // on Reports 18 and 18a.
    const bool liquidated = PeriodShowsNoIndex(P, v.base, v.lifo, v.inventoryAtBase);
    if (liquidated) {
      for (Report18Column c : {R18CurYrDeflatorIndex, R18CumDeflatorIndex, R18CumInflatorIndex}) line.Text(c, kNotApplicable);
    } else {
      line.Entry(R18CurYrDeflatorIndex, F6(v.curIndex));
      line.Entry(R18CumDeflatorIndex, F6(v.cumIndex));
      if (v.changeAtBase > 0) {
        line.Entry(R18CumInflatorIndex, F6(v.inflator));
      } else if (!PeriodErodesLayers(v.changeAtBase, v.inventoryAtBase)) {
        // Liquidated before the period and unchanged by it: no layer, nothing eroded.
        line.Text(R18CumInflatorIndex, kNotApplicable);
      } else {
        if (v.inflator > 0) {
          line.Marked(R18CumInflatorIndex, Round6(v.inflator), kErodedIndexPicture);
        } else {
          line.Text(R18CumInflatorIndex, kNotApplicable);
        }
        if (g.LayerPricingMethod == DualCustom) line.Text(R18CumInflatorIndex, kNotApplicable);
      }
    }
    line.Number(R18LifoInventory, Round3(v.lifo));
    line.Number(R18LifoReserve, Round3(v.reserve));
    line.Number(R18LifoExpense, Round3(v.expense));
    line.Number(R18CostFifoInventory, Round3(v.costFifo));
    line.Number(R18LifoCostComp, SingleAsDecimal(v.lifoCc));
    // A pool without a current-year cost (liquidated by a FIFO of 0) has no FIFO cost
    // complement: the cell says so rather than staying blank.
    if (v.cost > 0) {
      line.Number(R18FifoCostComp, v.costFifo / v.cost);
    } else {
      line.Text(R18FifoCostComp, kNotApplicable);
    }
    if (unicap_ && g.UnicapMode > 0) line.Number(R18UnicapCostsApplied, Round3(v.applied));
    if (g.UnicapMode > 0) line.Number(R18UnicapRate, v.rate);
    if (liquidated) {
      line.Text(R18CurYrInflatorIndex, kNotApplicable);
    } else if (v.inflator > 0 && P == v.base) {
      line.Entry(R18CurYrInflatorIndex, CStr(v.inflator));
    } else if (v.inflator > 0 && v.cumPrev > 0) {
      line.Entry(R18CurYrInflatorIndex, CStr(static_cast<Single>(v.inflator / v.cumPrev)));
    } else if (!(v.inflator > 0)) {
      line.Text(R18CurYrInflatorIndex, kNotApplicable);
    }
    if (P > 1) line.prior = v.reservePrev;
    AddToSums(s, v, P);
  }
  poolSpans_.emplace_back(firstPool, lines_.size());
  CompanyTotals(company, P, s, firstPool);

  for (const PoolValues& v : pools) {
    if (!v.imbalance) continue;
    ++result_.imbalanceWarnings;
    const String text = "The LIFO inventory balance differs from the sum of the LIFO layers for pool number " +
                        CStr(v.pool) + " for " + g.CompanyName;
    LogTrace(" Report 18c: " + text);
    MsgBox(text, vbOKOnly + vbCritical, "Layer History Imbalance Warning!");
  }
}

std::vector<PoolValues> Report18cBuilder::ReadPools(Integer P, bool unclosed) {
  // Every pool of the company comes from the same history files: read them once.
  LayerHistoryBatch historyReadOnce;
  CollectFileMessages quiet;
  if (unicap_) {
    place_.Enter(0, "loading the UNICAP rates");
    g.RateTableRequest = 16;
    g.UnicapRatesRefusal.clear();
    if (hooks_.loadUnicapRates) hooks_.loadUnicapRates();
    // A refused rates workbook (told by the loader) gives the company no line: a With-UNICAP
    // line shows only rates the company's workbook holds, never none in their place.
    if (const String& refusal = g.UnicapRatesRefusal; !refusal.empty())
      throw LeaveOut{"its UNICAP rates were not loaded: " + refusal.substr(0, refusal.find("\r\n"))};
  }
  if (unclosed) {
    place_.Enter(0, "reading the LIFO inputs file");
    // A close of the period refused for the records stored leaves the company out too.
    std::vector<Integer> refusedPools;
    const FileResult inputs = ReadInputsForProjection(true, &refusedPools);
    if (!inputs.ok && !refusedPools.empty()) throw LeaveOut{inputs.message};
    if (!inputs.ok) throw LeaveOut{"the LIFO inputs file " + g.CurrentInputsFile + " cannot be read: " + inputs.message};
    // What the read told (another file read in place of the one named) is kept with the
    // projection's notes: the messages of the read are collected, not shown.
    for (const String& told : inputs.notes) {
      LogTrace(" Report 18c: " + place_.company + ": " + told);
      result_.linesLeftOut.push_back(place_.company + ": " + told);
    }
    if (const String note = LinesLeftOutNote(LinesOfPoolsNotNamed()); !note.empty()) {
      LogTrace(" Report 18c: " + place_.company + ": " + note);
      result_.linesLeftOut.push_back(place_.company + ": " + note);
    }
  }
  std::vector<PoolValues> pools;
  for (Integer p = 1; p <= g.PoolCount; ++p) {
    if (!Report18ListsPool(p, P)) continue;
    place_.Enter(p, "loading the layer history");
    g.CurrentPool = p;
    const FileResult loaded = GetLapse();
    if (!loaded.ok) throw LeaveOut{"the layer history of pool " + CStr(p) + " cannot be read: " +
                                    (loaded.cause.empty() ? loaded.message : loaded.cause)};
    // A pool added for the period under way: its base period as the close will store it (with
    // UNICAP, its UNICAP layer as the report of the closed period will show it); no engine
    // runs for it and there are no layers to recompute.
    const bool newPool = unclosed && g.PoolBasePeriod(p) == P;
    if (newPool) {
      place_.Enter(p, "projecting the unclosed period");
      SetCurrentInputsOfPool(p);  // as the close takes them
      StoreNewPoolBasePeriod(P);
    } else if (unclosed) {
      place_.Enter(p, "projecting the unclosed period");
      ClearHistoryPeriod(P);  // the period starts empty, as the close starts it
      SetCurrentInputsOfPool(p);  // as the close takes them
      engine_detail::ComputeCurrentPeriodOrThrow(EngineRun{p, g.PeriodsClosed, P});
      g.CurrentYearCost(P) = g.CurrentFifo;
      g.InventoryAtBase(P) = g.CurrentInventoryAtBase;
      g.LayerChange(P) = g.CurrentLayerChange;
      g.LayerChangeAtCost(P) = g.CurrentLayerChangeAtCost;
      g.CostFifoInventory(P) = g.CurrentCostFifoInventory;
      g.LifoCostComplement(P) = static_cast<Single>(LifoCostComplementOfPool(p));
    }
    if (!newPool && ((unicap_ && g.UnicapMode > 0) || unclosed)) {
      // Unclosed: the layers through the projected period P; closed: through the last closed period.
      place_.Enter(p, "recomputing the layers");
      engine_detail::ComputePoolLayersOrThrow(EngineRun{p, g.PeriodsClosed, unclosed ? P : Integer{0}});
    }

    place_.Enter(p, "taking the pool's values");
    PoolValues v;
    v.pool = p;
    v.name = g.PoolName(p);
    v.base = g.PoolBasePeriod(p);
    v.cost = g.CurrentYearCost(P);
    v.curIndex = g.CurrentYearIndex(P);
    v.inventoryAtBase = g.InventoryAtBase(P);
    v.cumIndex = g.CumulativeIndex(P);
    v.changeAtBase = g.ChangeAtBase(P);
    v.inflator = g.InflatorIndex(P);
    v.lifo = g.LifoInventory(P);
    v.reserve = g.LifoReserve(P);
    v.expense = g.LifoExpense(P);
    v.costFifo = g.CostFifoInventory(P);
    // A cost company keeps its inventories at cost: its cost complement is 1 whatever the
    // history holds (an eroded pool's record keeps none).
    v.lifoCc = g.RetailOrCost == RetailMethod ? g.LifoCostComplement(P) : Single{1};
    if (P - 1 >= 0) {
      v.cumPrev = g.CumulativeIndex(P - 1);
      v.reservePrev = g.LifoReserve(P - 1);
    }
    if (unicap_ && g.UnicapMode > 0) {
      for (long t = v.base; t <= P; ++t) v.applied += g.UnicapLayer(t);
    }
    if (g.UnicapMode > 0) v.rate = RateOf(p, P);
    if (!unclosed) {
      Double layers = 0;
      for (long t = v.base; t <= g.PeriodsClosed; ++t) layers += g.RemainingLayerAtCost(t);
      v.imbalance = std::fabs(g.LifoInventory(g.PeriodsClosed) - layers) >= kImbalanceTolerance;
    }
    pools.push_back(v);
  }
  return pools;
}

void Report18cBuilder::AddToSums(Report18Totals& s, const PoolValues& v, Integer P) {
  Report18PoolAmounts amounts;
  amounts.fifo = v.cost;
  amounts.currentIndex = v.curIndex;
  amounts.inventoryAtBase = v.inventoryAtBase;
  amounts.inflator = v.inflator;
  if (P == v.base) {
    amounts.currentInflator = static_cast<Double>(v.inflator);
  } else if (v.cumPrev > 0) {
    amounts.currentInflator = static_cast<Double>(v.inflator) / v.cumPrev;
  }
  amounts.lifoInventory = v.lifo;
  amounts.lifoReserve = v.reserve;
  amounts.lifoExpense = v.expense;
  amounts.costFifoInventory = v.costFifo;
  amounts.lifoCostComplement = v.lifoCc;
  amounts.costMethod = g.RetailOrCost != RetailMethod;
  amounts.unicapCounts = unicap_ && g.UnicapMode > 0;
  amounts.unicapApplied = v.applied;
  amounts.unicapRate = v.rate;
  amounts.hasPriorYear = P > 1;
  amounts.priorYearAfterBase = P - 1 > v.base;
  amounts.priorReserve = v.reservePrev;
  s.Add(amounts);
  grand_.Add(amounts);
}

void Report18cBuilder::CompanyTotals(int company, Integer P, const Report18Totals& s, size_t firstPool) {
  Line& total = NewLine(Report18cRowKind::kCompanyTotal, company);
  if (unicap_) {
    total.Text(R18PoolName, " Total excluding UNICAP costs");
  } else {
    total.Text(R18PoolNumber, "Totals");
    total.Text(R18PoolName, g.CompanyName + " " + Label(P));
  }
  PutTotals(total, s);
  grandOfCompanies_.AddTotal(s.printed);
  detailAddsUp_ = detailAddsUp_ && s.printed.RowsAddUp();
  if (g.UnicapMode > 0) {
    if (s.unicapApplied > 0) total.Number(R18UnicapCostsApplied, s.unicapApplied);
    if (const auto rate = s.UnicapRate()) total.Number(R18UnicapRate, *rate);
  }
  if (const auto inflator = s.CurrentInflator()) total.Entry(R18CurYrInflatorIndex, CStr(*inflator));
  total.prior = s.priorReserve;
  const size_t totalIndex = lines_.size() - 1;

  if (unicap_) {
    NewLine(Report18cRowKind::kUnicapCosts, company).Text(R18PoolName, " Total UNICAP costs");
    lines_.back().Number(R18LifoInventory, s.unicapApplied);
    NewLine(Report18cRowKind::kIncludingUnicap, company).Text(R18PoolName, " Total including UNICAP costs");
    const ShownTotal including = s.IncludingUnicap();
    lines_.back().Number(R18LifoInventory, including.Exact());
    detailAddsUp_ = detailAddsUp_ && including.RowsAddUp();
  } else if (g.NegativeReserveAddback != 0 && (s.negativeReserve < 0 || s.negativePriorReserve < 0)) {
    Line& addBack = NewLine(Report18cRowKind::kAddBack, company);
    addBack.Text(R18PoolNumber, "Add back negative LIFO Reserve effect");
    addBack.Number(R18LifoInventory, -s.negativeReserve);
    addBack.Number(R18LifoReserve, -s.negativeReserve);
    const size_t addBackIndex = lines_.size() - 1;
    Line& balances = NewLine(Report18cRowKind::kBalancesExcluding, company);
    balances.Text(R18PoolNumber, "Balances excluding negative LIFO Reserves");
    balances.Number(R18LifoInventory, s.lifoInventory + s.negativeReserve);
    balances.Number(R18LifoReserve, s.lifoReserve - s.negativeReserve);
    anyAddBack_ = true;
    addBackSpans_.push_back({firstPool, totalIndex, addBackIndex});
  }
}

void Report18cBuilder::GrandLines() {
  const Report18Totals& G = grand_;
  Line& total = NewLine(Report18cRowKind::kGrandTotal, -1);
  total.Text(R18PoolName, unicap_ ? "  Grand total excluding UNICAP costs" : "  Grand total");
  PutTotals(total, G);
  total.Number(R18UnicapCostsApplied, G.unicapApplied);
  if (const auto rate = G.UnicapRate()) total.Number(R18UnicapRate, *rate);
  if (const auto inflator = G.CurrentInflator()) total.Entry(R18CurYrInflatorIndex, CStr(*inflator));
  total.prior = G.priorReserve;
  grandRow_ = static_cast<Long>(lines_.size() - 1);

  if (unicap_) {
    NewLine(Report18cRowKind::kGrandUnicapCosts, -1).Text(R18PoolName, " Grand Total UNICAP costs");
    lines_.back().Number(R18LifoInventory, G.unicapApplied);
    NewLine(Report18cRowKind::kGrandIncludingUnicap, -1).Text(R18PoolName, " Grand Total including UNICAP costs");
    const ShownTotal including = G.IncludingUnicap();
    lines_.back().Number(R18LifoInventory, including.Exact());
    grandIncludingAddsUp_ = including.RowsAddUp();
  } else if (anyAddBack_ && (G.negativeReserve < 0 || G.negativePriorReserve < 0)) {
    Line& addBack = NewLine(Report18cRowKind::kGrandAddBack, -1);
    addBack.Text(R18PoolNumber, "Add back negative LIFO Reserve effect");
    addBack.Number(R18LifoInventory, -G.negativeReserve);
    addBack.Number(R18LifoReserve, -G.negativeReserve);
    Line& balances = NewLine(Report18cRowKind::kGrandBalancesExcluding, -1);
    balances.Text(R18PoolNumber, "Balances excluding negative LIFO Reserves");
    balances.Number(R18LifoInventory, G.lifoInventory + G.negativeReserve);
    balances.Number(R18LifoReserve, G.lifoReserve - G.negativeReserve);
    grandAddBack_ = true;
  }
}

// The prior-year cells and the prior-year and expense cells of the add-back lines.
void Report18cBuilder::FinalValues() {
  for (Line& line : lines_) {
    if (line.prior != 0) line.Number(R18PriorLifoReserve, line.prior);
  }
  auto negativePrior = [this](size_t from, size_t to) {
    Double a = 0;
    for (size_t i = from; i < to; ++i) {
      if (lines_[i].kind == Report18cRowKind::kPool && lines_[i].prior < 0) a -= lines_[i].prior;
    }
    return a;
  };
  auto setPriorAndExpense = [this](size_t index, Double prior) {
    Line& line = lines_[index];
    line.Number(R18PriorLifoReserve, prior);
    line.Number(R18LifoExpense, line.At(R18LifoReserve).number - prior);
  };
  for (const AddBackSpan& span : addBackSpans_) {
    const Double a = negativePrior(span.firstPool, span.total);
    setPriorAndExpense(span.addBack, a);
    setPriorAndExpense(span.addBack + 1, lines_[span.total].prior + a);
  }
  if (grandAddBack_) {
    // Over every company, as the this-year cells of the grand add-back lines are.
    Double all = 0;
    for (const auto& span : poolSpans_) all += negativePrior(span.first, span.second);
    const size_t gRow = static_cast<size_t>(grandRow_);
    setPriorAndExpense(gRow + 1, all);
    setPriorAndExpense(gRow + 2, lines_[gRow].prior + all);
  }
  // Under the table, where its rounded lines do not add to a company's or the grand total.
  if (!detailAddsUp_ || !grandIncludingAddsUp_ || !grand_.printed.RowsAddUp() || !grandOfCompanies_.RowsAddUp()) {
    NewLine(Report18cRowKind::kRoundedFigures, -1).Text(R18PoolNumber, kRoundedFiguresNote);
  }
  // Under the table wherever the complement columns are shown: what the total lines' cost
  // complements average, as a reader cannot work them out from the line's own columns.
  if (result_.anyRetail && anyData_) {
    for (const char* note : kReport18cCostComplementNotes)
      NewLine(Report18cRowKind::kCostComplementsNote, -1).Text(R18PoolNumber, note);
  }
  NewLine(Report18cRowKind::kBlank, -1);
  Line& last = NewLine(Report18cRowKind::kUnclosedNote, -1);
  if (anyUnclosed_) {
    last.Text(R18PoolNumber, " * ");
    last.Text(R18PoolName, "This year not yet closed. Values shown are using current LIFO inputs file.");
  }
}

// ---- Layout ------------------------------------------------------------------------------------

struct ColumnLook {
  const char* rows[3];
  const char* format;  // nullptr: none
  Long width;          // 1/256 character
};

ColumnLook LookOf(Report18Column c) {
  switch (c) {
    case R18PoolNumber: return {{" ", "POOL", " NO. "}, nullptr, 1400};
    case R18PoolName: return {{"  ", "", "POOL NAME"}, nullptr, 6000};
    case R18CurrentYearCost: return {{" ", "CURRENT", "YEAR COST"}, "###,###,##0", 3600};
    case R18CurYrDeflatorIndex: return {{"  CURRENT  ", "  DEFLATOR  ", "  INDEX"}, kIndexPicture, 2600};
    case R18CumDeflatorIndex: return {{"  CUMLTV ", "  DEFLATOR  ", "  INDEX"}, kIndexPicture, 2600};
    case R18CumInflatorIndex: return {{"  CUMLTV ", "INFLATOR", "  INDEX"}, kIndexPicture, 2600};
    case R18LifoInventory: return {{"         ", "    LIFO     ", "INVENTORY"}, "###,###,##0", 3600};
    case R18LifoReserve: return {{"THIS YEAR", "   LIFO ", "  RESERVE"}, "###,###,##0", 3300};
    case R18LifoExpense: return {{"    ", "  LIFO   ", "  EXPENSE"}, "###,###,##0", 3200};
    case R18CostFifoInventory: return {{"", " COST  ", " FIFO "}, "###,###,##0", 3600};
    // Wide enough for 1.000000 printed as well as on screen.
    case R18LifoCostComp: return {{"LIFO", "COST", "COMP."}, kIndexPicture, 2600};
    case R18FifoCostComp: return {{"FIFO", "COST", "COMP."}, kIndexPicture, 2600};
    case R18UnicapCostsApplied: return {{"UNICAP", " COSTS  ", "APPLIED "}, "###,###,##0", 3100};
    case R18UnicapRate: return {{"UNICAP", " COSTS ", " RATE "}, kIndexPicture, 2600};
    case R18CurYrInflatorIndex: return {{"  CURRENT  ", "  INFLATOR  ", "  INDEX"}, kIndexPicture, 2600};
    case R18PriorLifoReserve: return {{"PRIOR YEAR", "   LIFO ", "  RESERVE"}, "###,###,##0", 3300};
  }
  return {{"", "", ""}, nullptr, 2600};
}

std::vector<Report18Column> Report18cBuilder::SheetColumns(Long sheet) const {
  std::vector<Report18Column> cols{R18PoolNumber, R18PoolName, R18CurrentYearCost, R18CurYrDeflatorIndex,
                                   R18CumDeflatorIndex};
  if (result_.anyDualIndex) cols.push_back(R18CurYrInflatorIndex);
  cols.insert(cols.end(), {R18CumInflatorIndex, R18LifoInventory, R18LifoReserve, R18PriorLifoReserve, R18LifoExpense});
  if (result_.anyRetail) cols.insert(cols.end(), {R18CostFifoInventory, R18LifoCostComp, R18FifoCostComp});
  if (unicap_) {
    cols.push_back(R18UnicapCostsApplied);
    if (result_.highestUnicapMode != UnicapOneRate) cols.push_back(R18UnicapRate);
  }
  if (sheet == 2) {
    std::erase_if(cols, [](Report18Column c) {
      return c == R18PoolNumber || c == R18CumDeflatorIndex || c == R18CumInflatorIndex;
    });
  }
  return cols;
}

void Report18cBuilder::SetUpSheet(Long sheet) {
  book_.SetSheet(sheet);
  book_.SetSheetName(1, "Pool Detail");
  if (book_.NumSheets() >= 2) book_.SetSheetName(2, "Company Totals Only");
  book_.SetShowColHeading(g.SavingAsExcel != 0);
  book_.SetShowRowHeading(g.SavingAsExcel != 0);
  if (g.SavingAsExcel != 0) book_.SetRowHeadingWidth(300);
  book_.SetGridOptionI(true);
  book_.SetLandscapePages(false);
  book_.SetPageMarginLeft(0.7);
  book_.SetPageMarginRight(0.4);
  book_.SetPageOptionD(true);
  book_.SetPageOptionA(false);
  book_.SetPageHeaderText(String());
  book_.SetFrozenColCount(1);
  book_.SetFrozenRowCount(7);
  book_.SetGridOptionA(false);
}

void Report18cBuilder::WriteSheet(Long sheet, const std::vector<Report18Column>& columns,
                                  const std::vector<const Line*>& lines) {
  book_.SetSheet(sheet);
  const Long maxCol = static_cast<Long>(columns.size());
  const Long maxRow = kFirstRow - 1 + static_cast<Long>(lines.size());
  book_.SetMaxCol(maxCol);
  book_.SetMaxRow(std::max<Long>(maxRow, 7));
  auto colOf = [&](Report18Column c) -> Long {
    for (size_t i = 0; i < columns.size(); ++i)
      if (columns[i] == c) return static_cast<Long>(i + 1);
    return 0;
  };
  if (anyData_) {
    // Title block: titles in the first column, the date over the LIFO inventory, the
    // rounding note over the current deflator index.
    book_.SetTextRC(1, 1, "CONSOLIDATED REPORT 18");
    book_.SetTextRC(2, 1, unicap_ ? "ACTUAL YEAR-END LIFO SUMMARY WITH UNICAP COSTS    REPORT 18c"
                                  : "ACTUAL YEAR-END LIFO CALCULATION SUMMARY      REPORT 18c ");
    book_.SetTextRC(3, 1, sheet == 1 ? "POOL DETAIL" : "COMPANY TOTALS ONLY");
    book_.SetSelection(1, -1, 3, -1);
    book_.SetSelectionFontBold(true);
    for (Long c = 1; c <= maxCol; ++c) {
      const Report18Column col = columns[static_cast<size_t>(c - 1)];
      ColumnLook look = LookOf(col);
      Long width = look.width;
      if (col == R18PoolName) width = sheet == 1 ? 6000 : 8500;
      if (col == R18CurrentYearCost && result_.anyRetail) look.rows[0] = "RETAIL";
      if (col == R18PoolName && sheet == 2) look.rows[2] = "COMPANY NAME";
      if (col == R18PoolName && sheet == 2) look.rows[0] = "";
      if (look.format) {
        book_.SetSelection(-1, c, -1, c);
        book_.SetNumberFormat(look.format);
      }
      book_.SetColWidth(c, width);
      for (int r = 0; r < 3; ++r) book_.SetTextRC(5 + r, c, look.rows[r]);
      if (col == R18CurYrDeflatorIndex || col == R18CumDeflatorIndex) {
        book_.SetSelection(6, c, 6, c);
        book_.SetSelectionFontSize(9);
      }
    }
    // The date over the LIFO inventory, or further right where the title beside it needs the
    // room (the Company Totals Only sheet has fewer columns before it).
    if (const Long c = colOf(R18LifoInventory)) {
      book_.SetTextRC(2, ColumnClearOfFirstText(book_, 2, c, maxCol),
                      GeneralDateText(Now() + static_cast<double>(g.ReportDateOffsetDays)));
    }
    book_.SetSelection(5, 3, 7, maxCol);
    book_.AlignSelection(kHAlignCenter, false, kVAlignBottom, 0);
    if (g.SavingAsExcel == 0) {
      g.ShadeBackColor = static_cast<Long>(kShadeBack);
      g.ShadeForeColor = static_cast<Long>(kShadeFore);
      g.ShadePattern = kShadePattern;
      book_.SetSelection(5, -1, 7, -1);
      book_.FillSelection(kShadePattern, kShadeFore, kShadeBack);
    }
  }
  if (!g.ConsolLastCompanyPath.empty()) {
    g.ConsolDataFolder = ConsolDataFolderOf(g.ConsolLastCompanyPath);
    book_.SetTextRC(4, 1, "Consolidated Data Folder: " + g.ConsolDataFolder);
  }
  if (anyData_) {
    // The unit note over the current deflator index, or further right where the data folder
    // beside it needs the room: the note never cuts the folder short.
    if (const String note = ConsolidatedUnitNote(g.ConsolRoundingFlags(0) == 1, result_.convertedToDollars);
        !note.empty()) {
      if (const Long c = colOf(R18CurYrDeflatorIndex)) book_.SetTextRC(4, ColumnClearOfFirstText(book_, 4, c, maxCol), note);
    }
  }

  Long r = kFirstRow;
  for (const Line* line : lines) {
    for (Long c = 1; c <= maxCol; ++c) {
      const Cell& cell = line->cells[static_cast<size_t>(columns[static_cast<size_t>(c - 1)])];
      switch (cell.type) {
        case Cell::kNone: break;
        case Cell::kText: book_.SetTextRC(r, c, cell.text); break;
        case Cell::kNumber:
          if (cell.format) {
            book_.SetSelection(r, c, r, c);
            book_.SetNumberFormat(cell.format);
          }
          book_.SetNumberRC(r, c, cell.number);
          if (cell.format) WidenColumnToShowCell(book_, r, c);
          break;
        case Cell::kEntry: book_.SetEntryRC(r, c, cell.text); break;
      }
    }
    ++r;
  }
  if (maxRow >= kFirstRow && anyData_) {
    book_.SetSelection(kFirstRow, -1, maxRow, -1);
    if (sheet == 1) {
      book_.DrawSelectionBorder(2, 1, 1, 1, 1, 1, 3, 4, 4, 4, 4);
      // A line whose text runs on over the cells to its right (a company's heading line
      // with its period and data path or inputs file, the notes under the table) is one box:
      // no cell border crosses its text, on screen or on paper.
      for (size_t i = 0; i < lines.size(); ++i) {
        const Report18cRowKind kind = lines[i]->kind;
        if (kind != Report18cRowKind::kCompanyHeader && kind != Report18cRowKind::kUnclosedNote &&
            kind != Report18cRowKind::kRoundedFigures && kind != Report18cRowKind::kCostComplementsNote)
          continue;
        const Long row = kFirstRow + static_cast<Long>(i);
        book_.SetSelection(row, 1, row, maxCol);
        book_.DrawSelectionBorder(-1, 0, 0, -1, -1, -1, 0, 0, 0, 0, 0);
        book_.SetSelection(row, 1, row, 1);
        book_.DrawSelectionBorder(-1, 1, -1, -1, -1, -1, 0, 4, 0, 0, 0);
        book_.SetSelection(row, maxCol, row, maxCol);
        book_.DrawSelectionBorder(-1, -1, 1, -1, -1, -1, 0, 0, 4, 0, 0);
      }
    }
  }
}

void Report18cBuilder::LayOut() {
  // Sheet 1 holds every line, with the company totals shown as "  Totals/avg."; sheet 2
  // the company total, add-back and grand lines, named in the name column.
  std::vector<const Line*> detail;
  std::vector<Line> summary;
  for (Line& line : lines_) {
    result_.kinds.push_back(line.kind);
    detail.push_back(&line);
  }
  for (const Line& line : lines_) {
    switch (line.kind) {
      case Report18cRowKind::kCompanyTotal:
      case Report18cRowKind::kGrandTotal:
      case Report18cRowKind::kGrandUnicapCosts:
      case Report18cRowKind::kGrandIncludingUnicap:
        if (line.kind == Report18cRowKind::kCompanyTotal && unicap_) break;
        summary.push_back(line);
        break;
      case Report18cRowKind::kAddBack:
      case Report18cRowKind::kGrandAddBack:
        summary.push_back(line);
        summary.back().Text(R18PoolName, "Add back negative LIFO Reserve effect");
        break;
      case Report18cRowKind::kBalancesExcluding:
      case Report18cRowKind::kGrandBalancesExcluding:
        summary.push_back(line);
        summary.back().Text(R18PoolName, "Balances excluding negative LIFO Reserves");
        break;
      case Report18cRowKind::kRoundedFigures:
        // The company totals are this sheet's rows.
        if (!grandOfCompanies_.RowsAddUp() || !grandIncludingAddsUp_) {
          summary.push_back(line);
          summary.back().At(R18PoolNumber) = Cell{};
          summary.back().Text(R18PoolName, kRoundedFiguresNote);
        }
        break;
      case Report18cRowKind::kCostComplementsNote:
        // This sheet's lines are total lines: the note holds for each of them.
        summary.push_back(line);
        summary.back().At(R18PoolNumber) = Cell{};
        summary.back().Text(R18PoolName, line.cells[static_cast<size_t>(R18PoolNumber)].text);
        break;
      default: break;
    }
  }
  for (Line& line : lines_) {
    if (line.kind == Report18cRowKind::kCompanyTotal && !unicap_) {
      line.At(R18PoolNumber) = Cell{};
      line.Text(R18PoolName, "  Totals/avg.");
    }
  }
  std::vector<const Line*> summaryLines;
  for (const Line& line : summary) summaryLines.push_back(&line);
  result_.lastRow = kFirstRow - 1 + static_cast<Long>(lines_.size());

  const Long sheets = unicap_ ? 1 : 2;
  book_.SetNumSheets(sheets);
  if (anyData_) {
    if (sheets == 2) SetUpSheet(2);
    SetUpSheet(1);
  }
  if (sheets == 2) WriteSheet(2, SheetColumns(2), summaryLines);
  WriteSheet(1, SheetColumns(1), detail);

  // The name columns: the Pool Detail name column holds the company total texts of the
  // With-UNICAP variant, and at cost without UNICAP it has the room of the columns left out.
  book_.SetSheet(1);
  if (unicap_ && book_.ColWidth(2) < kNameWidthUnicap) book_.SetColWidth(2, kNameWidthUnicap);
  if (!unicap_ && !result_.anyRetail) book_.SetColWidth(2, book_.ColWidth(2) + 3200);
  if (sheets == 2) {
    book_.SetSheet(2);
    // Fitted to the names of the total and grand lines; the notes under them run on over
    // the empty cells to their right and leave the column its width.
    Long last = kFirstRow - 1;
    for (size_t i = 0; i < summary.size(); ++i) {
      const Report18cRowKind kind = summary[i].kind;
      if (kind != Report18cRowKind::kRoundedFigures && kind != Report18cRowKind::kCostComplementsNote)
        last = kFirstRow + static_cast<Long>(i);
    }
    if (last >= 9) book_.RangeCommandC(9, 1, last, 1, false);
    if (book_.ColWidth(1) < kNameWidthLeast) book_.SetColWidth(1, kNameWidthLeast);
    book_.SetColWidth(1, book_.ColWidth(1) + 1200);
  }

  // Every text prints whole: the headings and the name column (a company name and its period
  // on Company Totals Only) get the width they need, and the texts that run on past the last
  // column (the units note, a company line's data path) an empty column of room after it, so
  // that the figures keep their places.
  for (Long s = sheets; s >= 1; --s) {
    book_.SetSheet(s);
    WidenColumnsToTheirHeadings(book_, 5, 7, book_.MaxCol());
    WidenColumnsToTheirHeadings(book_, kFirstRow, book_.MaxRow(), s == 1 ? 2 : 1);
    const Long last = book_.MaxCol();
    constexpr Long kNoRoom = 256;
    book_.SetMaxCol(last + 1);
    book_.SetColWidth(last + 1, kNoRoom);
    WidenLastColumnForRunOnTexts(book_, 1, book_.MaxRow(), last + 1);
    if (book_.ColWidth(last + 1) == kNoRoom) {
      book_.SetMaxCol(last);
    } else {
      book_.SetSelection(1, last + 1, book_.MaxRow(), last + 1);
      book_.DrawSelectionBorder(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    }
  }

  // Under everything on each sheet, after a blank row: what the projection of a company's
  // period under way leaves out (the totals above do not hold those lines), then each listed
  // company the totals leave out and why, in lines as wide as the sheet's columns, so that it
  // is read whole on the screen, on the printed page and in the saved workbook.
  if (!result_.linesLeftOut.empty() || !result_.leftOut.empty()) {
    for (Long s = sheets; s >= 1; --s) {
      book_.SetSheet(s);
      const Long blank = book_.MaxRow() + 1;
      Long row = blank;
      for (const String& note : result_.linesLeftOut) row = WriteNoteLines(book_, row + 1, book_.MaxCol(), note);
      const Long lines = row;
      for (const String& why : result_.leftOut)
        row = WriteNoteLines(book_, row + 1, book_.MaxCol(), "Not included in totals: " + why);
      if (s != 1) continue;
      while (static_cast<Long>(result_.kinds.size()) < blank - (kFirstRow - 1))
        result_.kinds.push_back(Report18cRowKind::kBlank);
      for (Long r = blank + 1; r <= row; ++r)
        result_.kinds.push_back(r <= lines ? Report18cRowKind::kLinesLeftOut : Report18cRowKind::kCompanyLeftOut);
      result_.lastRow = row;
    }
  }

  // Zoom remembered for the report screens.
  Integer zoom = 0;
  if (!unicap_) {
    zoom = result_.anyRetail ? 90 : 115;
  } else if (result_.highestUnicapMode == UnicapOneRate) {
    zoom = result_.anyRetail ? 80 : 105;
  } else {
    zoom = result_.anyRetail ? 75 : 95;
  }
  g.ReportZoom = zoom;
  for (Long s = sheets; s >= 1; --s) {
    book_.SetSheet(s);
    book_.SetZoomPercent(zoom);
    book_.SetSheetTabsMode(2);
    book_.SetSelection(8, 6, 8, 6);
  }
  book_.SetSheet(1);
}

}  // namespace

Report18cBuildResult BuildReport18cWorkbook(WorkbookGrid& book, const Report18cHooks& hooks) {
  Report18cBuilder builder(book, hooks);
  return builder.Run();
}

String Report18cUnitsMessage(const Report18cBuildResult& result) {
  return ConsolidatedUnitsMessage(result.convertedToDollars);
}

String Report18cPrintRange(Long maxRow, Long maxCol) {
  return "a1:" + LCase(GridColumnLetters(std::max<Long>(maxCol, 1))) + CStr(maxRow);
}

void PrepareReport18cPrint(WorkbookGrid& book) {
  const Long maxRow = book.MaxRow();
  const int tall = maxRow <= 70 ? 1 : static_cast<int>(maxRow / 70) + 1;
  book.FitPrintToPages(400, true, tall, 1);
  book.SetPageMarginTop(0.5);
  book.SetPageMarginBottom(0.5);
  book.SetFooterMargin(0.3);
  book.SetPageMarginLeft(1.2);
  if (maxRow < 30) {
    book.SetLandscapePages(true);
    book.SetPageMarginTop(1.2);
    book.SetPageMarginBottom(0.8);
    book.SetFooterMargin(0.5);
    book.SetPageMarginLeft(0.8);
  } else {
    book.SetLandscapePages(false);
  }
  book.SetPageFooterText(tall > 1 ? String("Consol Report 18  Page &P of &N") : String());
  book.SetRepeatTitlesText("a5:iv7");
  book.SetPrintRangeText(Report18cPrintRange(maxRow, book.MaxCol()));
  GridPageSetup paper = book.PageSetupObject();
  paper.PaperSizeCode = g.LegalSizePaper != 0 ? 5 : 1;
  book.ApplyPageSetup(paper);
  book.SetPrintJobName(g.ReportFilePrefix + "Report18S");
}

void SetReport18cStepHook(std::function<void(const String&, Integer, const String&)> hook) {
  StepHook() = std::move(hook);
}

}  // namespace tw
