#include "shell/logic/main_menu_checks.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/files/company_transaction.h"
#include "core/files/ipic_info.h"
#include "core/files/layer_history.h"
#include "core/files/layer_history_record.h"
#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/fs/record_writes.h"
#include "platform/gridio/excel_file_grid.h"
#include "platform/kestrix/kestrix.h"
#include "shell/logic/report_buttons.h"

namespace tw {

// ---- IPIC settings panel -----------------------------------------------------------------

namespace {

std::set<String>& ToldToEnter() {
  static std::set<String> told;
  return told;
}

// Told once for each company folder and set of pools while the company is open.
void TellHistoryToEnter(const std::vector<Integer>& pools) {
  if (pools.empty()) return;
  const String key = g.DiskDriveDefault + "|" + PoolsText(pools);
  if (!ToldToEnter().insert(key).second) return;
  MsgBox(HistoryToEnterText(pools), vbOKOnly + vbInformation, kHistoryToEnterTitle);
}

// What one run of LoadEveryPool found, kept with the key it was found under.
struct EveryPoolOutcome {
  bool kept = false;
  HistoryReadKey key;
  Double total = 0;
  std::vector<Integer> unbalanced;
  PoolHistoryLoads loads;
  std::vector<Integer> toEnter;
};

EveryPoolOutcome& LastOutcome(bool balance) {
  static EveryPoolOutcome outcomes[2];
  return outcomes[balance ? 1 : 0];
}

void WarnImbalance(Integer p) {
  MsgBox("The LIFO inventory balance differs from the sum of the LIFO layers for pool number " + CStr(p),
         vbOKOnly + vbCritical, "Layer History Imbalance Warning!");
}

String UnreadConsequence(bool balance, const PoolHistoryLoads& loads) {
  const bool one = loads.Unread().size() == 1;
  return balance ? "The grand total LIFO reserve of the IPIC settings panel leaves " +
                       String(one ? "this pool" : "these pools") + " out, and their layers are not checked "
                       "against their LIFO inventory."
                 : "Restore the company folder from a backup before closing a period or saving any history "
                   "for this company.";
}

// Reads every named pool's history; with `balance`, adds up the reserves and finds the
// pools whose layers differ from their LIFO inventory (each warned about as it is found).
EveryPoolOutcome ReadEveryPool(bool balance) {
  EveryPoolOutcome found;
  const long last = g.PeriodsClosed;
  LayerHistoryBatch historyReadOnce;  // every pool's history from one read of the files
  const HistoryGaps gaps = FindHistoryGaps();
  for (Integer p = 1; p <= g.PoolCount && p <= kMaxPools; ++p) {
    if (Trim(g.PoolName(p)).empty()) continue;
    // A history that cannot be read adds nothing to the total (its arrays would hold
    // another pool's figures); one message names the pools and why. A pool whose history
    // is still to be entered reads as empty.
    if (!found.loads.Load(p, HistoryRecordsRequired(gaps, p))) continue;
    if (!balance) continue;
    found.total += g.LifoReserve.Get(last);
    Double layers = 0;
    for (long k = 1; k <= last; ++k) layers += g.RemainingLayerAtCost.Get(k);
    if (std::fabs(g.LifoInventory.Get(last) - layers) >= 5.0) {
      found.unbalanced.push_back(p);
      WarnImbalance(p);
    }
  }
  found.toEnter = gaps.toEnter;
  return found;
}

// Loads every named pool's history; with `balance`, adds up the reserves and warns of
// pools whose layers differ from their LIFO inventory. When nothing it reads from changed
// since its last run, that run's findings are told again instead.
Double LoadEveryPool(bool balance, std::vector<Integer>* unbalanced,
                     std::vector<Integer>* unread, std::vector<Integer>* toEnter) {
  EveryPoolOutcome& last = LastOutcome(balance);
  HistoryReadKey key = CurrentHistoryReadKey();
  if (last.kept && last.key == key) {
    for (Integer p : last.unbalanced) WarnImbalance(p);
  } else {
    last.kept = false;
    EveryPoolOutcome found = ReadEveryPool(balance);
    found.key = std::move(key);
    found.kept = true;
    last = std::move(found);
  }
  if (!HistoryNotReadToldThisVisit(last.key, last.loads.Unread())) last.loads.Tell(UnreadConsequence(balance, last.loads));
  TellHistoryToEnter(last.toEnter);
  if (unbalanced) unbalanced->insert(unbalanced->end(), last.unbalanced.begin(), last.unbalanced.end());
  if (unread) *unread = last.loads.Unread();
  if (toEnter) *toEnter = last.toEnter;
  return last.total;
}

}  // namespace

void ForgetHistoryToEnterTold() { ToldToEnter().clear(); }

namespace {
// What was told this visit of a history that cannot be read.
struct ToldNotRead {
  bool told = false;
  HistoryReadKey key;
  std::vector<Integer> unread;
};
ToldNotRead& ToldThisVisit() {
  static ToldNotRead told;
  return told;
}
}  // namespace

void BeginMainMenuVisit() { ToldThisVisit() = ToldNotRead(); }

bool HistoryNotReadToldThisVisit(const HistoryReadKey& key, const std::vector<Integer>& unread) {
  if (unread.empty()) return false;
  ToldNotRead& told = ToldThisVisit();
  if (told.told && told.key == key && told.unread == unread) return true;
  told.told = true;
  told.key = key;
  told.unread = unread;
  return false;
}

HistoryReadKey CurrentHistoryReadKey() {
  HistoryReadKey key;
  key.folder = g.DiskDriveDefault;
  try {
    key.files = CompanyDiskState(g.DiskDriveDefault).Files();
  } catch (const std::exception&) {
    key.files.clear();  // a folder that cannot be looked at: read (and told) every time
    key.recordWrites = ~std::uint64_t{0};
  }
  if (key.recordWrites == 0) key.recordWrites = RecordFileWrites();
  key.periodsClosed = g.PeriodsClosed;
  key.poolCount = g.PoolCount;
  key.layerPricing = g.LayerPricingMethod;
  key.migration = g.HistoryMigration;
  for (Integer p = 1; p <= g.PoolCount && p <= kMaxPools; ++p)
    key.pools.push_back(g.PoolName(p) + '\0' + CStr(g.PoolBasePeriod(p)));
  for (Integer k = 1; k <= g.PeriodsClosed; ++k) key.labels.push_back(g.PeriodName.Get(k));
  return key;
}

void ForgetHistoryChecks() {
  LastOutcome(false) = EveryPoolOutcome();
  LastOutcome(true) = EveryPoolOutcome();
  ForgetIncompletePoolCheck();
}

Double CheckLayerBalance(std::vector<Integer>* unbalanced, std::vector<Integer>* unread,
                         std::vector<Integer>* toEnter) {
  std::vector<Integer> notRead;
  return LoadEveryPool(true, unbalanced, unread ? unread : &notRead, toEnter);
}

void CheckLayerHistoryReads() {
  static_cast<void>(LoadEveryPool(false, nullptr, nullptr, nullptr));
}

String FormatReserveDollars(Double amount) {
  // A company that keeps its balances in thousands: the figure is thousands, and says so as
  // the reports' headings do, without a dollar sign that would read it as dollars.
  if (g.RoundToThousands == -3) return Format(amount, "#,##0") + " (dollars in thousands)";
  const String text = Format(amount, "$#,###");
  return text == "$" ? String("$0") : text;  // a total of less than a dollar
}

namespace {

bool HistoryFilePresent() {
  // One that cannot be looked for may be there: its read says why (CheckLayerBalance).
  for (const char* name : {kBhistFileName, kLayerHistoryFileName}) {
    if (PathExists(g.DiskDriveDefault + name) || FileMayExist(g.DiskDriveDefault + name)) return true;
  }
  return false;
}

}  // namespace

IpicPanelTexts FillIpicSettingsPanel() {
  IpicPanelTexts t;
  // A settings file that cannot be read was reported by the reader; the panel then shows
  // the defaults it left.
  static_cast<void>(GetIpicInfo());
  t.label1 = "Year end month: " + g.YearEndMonth();
  t.label2 = g.IndexMonth() != g.PriorYearIndexMonth() ? "Appropriate months:C/Y " + g.IndexMonth() + " P/Y " + g.PriorYearIndexMonth()
                              : "C/Y and P/Y Appropriate month: " + g.IndexMonth();
  t.label6 = g.DisableWebDownloads == 1 ? "Auto PPI/CPI Files Download = Disabled for this company"
                                        : "Auto PPI/CPI Files Download = Enabled";
  switch (g.TenPercentPools(0)) {
    case 0:
      t.label3Set = true;
      t.label3 = "10% method used?: No";
      break;
    case 1:
      t.label3Set = true;
      t.label3 = "10% method used?: Yes";
      break;
    case 2:
      t.label3Set = true;
      t.label3 = "10% method used?: Mixed";
      break;
    default:
      break;
  }
  std::vector<Integer> unread;
  std::vector<Integer> toEnter;
  t.grandTotalReserve = CheckLayerBalance(nullptr, &unread, &toEnter);
  // The designed text says no history file is there: only then is it shown. A history that
  // is there shows its total, also 0, and one that could not be read whole says so (its
  // message has said why) instead of a total that leaves pools out.
  const String caption = "Grand total of last yr. closed(" + g.PeriodName.Get(g.PeriodsClosed) + ") LIFO Reserve :";
  if (!unread.empty()) {
    t.label5Set = true;
    t.label5 = caption + "N/A because the layer history of " + PoolsText(unread) + " could not be read";
  } else if (!toEnter.empty()) {
    t.label5Set = true;
    t.label5 = caption + "N/A because the layer history of " + PoolsText(toEnter) + " is still to be entered";
  } else if (t.grandTotalReserve != 0 || HistoryFilePresent()) {
    t.label5Set = true;
    t.label5 = caption + FormatReserveDollars(t.grandTotalReserve);
  }
  t.label7 = "Last Excel Input file loaded:" + g.CrLf + IpicDataFileShown();
  return t;
}

// ---- IPIC period ----------------------------------------------------------------------------

Integer DecemberAdjustment(const String& label, const String& yearEndMonth) {
  if (UCase(Left(yearEndMonth, 3)) != "DEC") return 0;
  if (InStr(UCase(label), "JAN") > 0) return 1;
  const Long slash = InStr(label, "/");
  if (slash >= 2 && ParseNumber(Left(label, slash - 1)) == 1) return 1;
  return 0;
}

Long DeriveIpicPeriod() {
  const String month = g.YearEndMonth();
  g.YearEndMonthNumber() = 0;
  for (long m = 1; m <= 12; ++m)
    if (InStr(UCase(month), UCase(MonthName(m))) > 0) g.YearEndMonthNumber() = static_cast<Integer>(m);
  if (g.YearEndMonthNumber() == 0) g.YearEndMonthNumber() = 1;

  g.IpicPeriodName = g.PeriodName.Get(g.PeriodsClosed);
  const Integer adjustment = DecemberAdjustment(g.IpicPeriodName, month);
  long fileYear = 0;
  if (Len(g.IpicPeriodName) >= 4) {
    const Double y = Val(Right(g.IpicPeriodName, 4));
    if (y > kFirstFiscalYear && y < 2080) {
      g.IpicYear = CInt(y - adjustment);
      g.IpicPeriodTitle = Left(month, 3) + ", " + CStr(g.IpicYear);
      long year = 0;
      for (long k = kMaxPeriods; k >= 1; --k) {
        const String label = g.PeriodName.Get(k);
        // A label shorter than four characters carries over the year before it.
        if (Len(label) >= 4) year = static_cast<long>(std::lround(Val(Right(label, 4)))) - DecemberAdjustment(label, month);
        if (year > kFirstFiscalYear && year < 2080 && year == g.IpicYear) {
          g.IpicPeriod = static_cast<Integer>(k);
          break;
        }
      }
      fileYear = year;
    }
  }
  g.IpicReportsFile = g.DiskDriveDefault + "IPICRpts" + CStr(g.YearEndMonthNumber()) + CStr(fileYear) + ".xlp";
  return static_cast<Long>(fileYear);
}

// ---- Last year's IPIC reserve ---------------------------------------------------------------

void LookUpLastIpicReserve(ExcelFileGrid& spread, Double grandTotalReserve) {
  g.HoldXLPFound = "0";
  g.HoldXLPReserveAmt = 0;
  g.HoldGTReserve = 0;
  g.HoldXLPMonth.clear();
  g.HoldApprMonth.clear();
  FileLookup look;
  try {
    look = LookForFile(g.IpicReportsFile);
    if (look.is == FileIs::kNotThere && PathExists(g.IpicReportsFile)) look.is = FileIs::kThere;
  } catch (const std::exception&) {
    look = FileLookup();
  }
  if (look.is == FileIs::kNotToBeLookedFor) {
    // It may be there in another case: the reserve is not taken for none found.
    g.HoldXLPFound = "5 - .xlp file cannot be looked for: " + look.refusal;
    return;
  }
  if (look.is == FileIs::kNotThere) {
    g.HoldXLPFound = "3 - .xlp file not found";
    return;
  }
  g.HoldXLPFound = "1 - .xlp Found";
  const bool read = spread.ImportWorkbook(g.IpicReportsFile, kReadXlpLogFileName);
  LogTrace(" holdfpspreadreadresult = ");
  LogTrace(CStr(read));
  Double amount = 0;
  if (!read) {
    g.HoldXLPFound = "2 - .xlp found, but was unreadable";
  } else {
    for (Long s = 1; s <= spread.SheetCount(); ++s) {
      spread.SetActiveSheetNumber(s);
      const String name = spread.SheetName();
      if (name != "Report 23S" && name != "Report 23S ") continue;
      Long reserveCol = 0;
      for (Long c = 1; c <= spread.UsedColCount() && reserveCol == 0; ++c) {
        spread.SetRow(7);
        spread.SetCol(c);
        if (spread.Text() == "RESERVE") reserveCol = c;
      }
      if (reserveCol == 0) {
        g.HoldXLPFound = "4 - .xlp Found, but no Reserve amt found";
        amount = 0;
        continue;
      }
      amount = 0;
      for (Long r = 1; r <= spread.UsedRowCount(); ++r) {
        spread.SetRow(r);
        spread.SetCol(2);
        if (spread.Text() != "  Total/Averages") continue;
        spread.SetCol(reserveCol);
        Double value = 0;
        // A total that is no number counts as none (the look-up serves diagnostics only).
        amount = TryParseNumeric(spread.Value(), value) ? value : 0;
        break;
      }
    }
    for (Long s = 1; s <= spread.SheetCount(); ++s) {
      spread.SetActiveSheetNumber(s);
      const String name = spread.SheetName();
      if (name != "Report 24" && name != "Report 24 ") continue;
      spread.SetRow(6);
      spread.SetCol(4);
      g.HoldXLPMonth = spread.Value();
    }
  }
  g.HoldXLPReserveAmt = amount;
  g.HoldGTReserve = grandTotalReserve;
  g.HoldApprMonth = g.IndexMonth();
}

}  // namespace tw
