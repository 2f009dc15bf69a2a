// What the main menu does each time it becomes the active window, apart from its controls:
// moving an older company's layer history into layerhistory.dat, the IPIC settings panel
// texts with the layer-balance check, the IPIC period of the last closed period and the
// look-up of last year's IPIC reserve.
#pragma once
#include <cstdint>
#include <vector>

#include "core/files/history_gaps.h"
#include "core/files/layer_history.h"
#include "platform/basic/types.h"
#include "platform/fs/path.h"

namespace tw {

class ExcelFileGrid;

// ---- History migration ------------------------------------------------------------

// The move of an older company's history into layerhistory.dat, MigrateLayerHistory, is
// one of the history writers (core/files/layer_history.h); the main menu runs it first.

// ---- When the history is read again ---------------------------------------------------

// What the history checks of the main menu and its IPIC button work from: the company
// folder, the identity of coinfow.dat and of the history files (device, inode, size, time
// of change; a write replaces a file by a new one), the record-file writes of this process,
// and the setup in memory they read the history under (closed periods, the layer pricing
// method, the pools' names and base periods, the period labels the messages name). A check
// whose key is what it was at its last run finds what it found then: it tells the same
// again without reading every pool's history anew.
struct HistoryReadKey {
  String folder;
  std::vector<FileStamp> files;
  std::uint64_t recordWrites = 0;
  Integer periodsClosed = 0;
  Integer poolCount = 0;
  Integer layerPricing = 0;
  Integer migration = 0;
  std::vector<String> pools;   // name and base period of pools 1..PoolCount
  std::vector<String> labels;  // labels of periods 1..PeriodsClosed
  bool operator==(const HistoryReadKey&) const = default;
};
HistoryReadKey CurrentHistoryReadKey();
// Forgets what the checks found, so that the next one reads every history again.
void ForgetHistoryChecks();

// ---- IPIC settings panel ------------------------------------------------------------

// Label5 of a company without any layer history file (neither bhist.dat nor
// layerhistory.dat); a company whose history is there but damaged never reads it.
inline constexpr const char* kReserveLabelDesigned =
    "N/A because no bhist.dat LIFO layer history is present or has been created";

struct IpicPanelTexts {
  String label1;       // "Year end month: DECEMBER"
  String label2;       // appropriate months
  bool label3Set = false;
  String label3;       // "10% method used?: No" / "Yes" / "Mixed"
  bool label5Set = false;
  String label5;       // grand total LIFO reserve of the last closed period, or why there is none
  String label6;       // automatic downloads
  String label7;       // last Excel input file loaded
  Double grandTotalReserve = 0;
};

// Reads the IPIC settings (GetIpicInfo), runs CheckLayerBalance and gives the panel's texts.
IpicPanelTexts FillIpicSettingsPanel();

// For each named pool: loads its history, adds its LIFO reserve of the last closed period
// to the grand total, and warns ("Layer History Imbalance Warning!") when its LIFO
// inventory differs from the sum of its remaining layers at cost by 5 or more. Returns
// the grand total; the pools warned about are added to `unbalanced` when given. Pools whose
// history cannot be read are left out, and one message names them and why (not one each);
// so is a pool whose base period is closed but whose records a history file cut short at a
// record boundary lacks. Those pools are added to `unread` when given.
// A pool whose history is still to be entered (FindHistoryGaps) reads as empty: it is told
// once while the company is open (kHistoryToEnterTitle) and added to `toEnter` when given.
Double CheckLayerBalance(std::vector<Integer>* unbalanced = nullptr, std::vector<Integer>* unread = nullptr,
                         std::vector<Integer>* toEnter = nullptr);

// The same reads for a company without IPIC settings, without the balance check: a history
// that cannot be read, or that lacks the records of pools whose base period is closed, is
// told as CheckLayerBalance tells it, at every activation.
// Both read the histories only when the HistoryReadKey differs from that of their last run;
// otherwise they tell what that run found (the same warnings, in the same order) and give
// the same total. CurrentPool and the history arrays are then left as they are.
void CheckLayerHistoryReads();

// A company opened (the main menu's load): its history still to be entered is told again.
void ForgetHistoryToEnterTold();

// The main menu comes up (its activation): a visit begins. A history that cannot be read is
// told once a visit: the checks of the visit after the first (the panel again after a close
// or unclose that changed nothing, the IPIC button's check) tell it again only when the
// files or setup they read from changed since it was told (HistoryReadKey) or other pools
// are unread.
void BeginMainMenuVisit();
// Whether the unread pools `unread` under `key` were told already this visit; when not, they
// are recorded as told (the caller tells them).
bool HistoryNotReadToldThisVisit(const HistoryReadKey& key, const std::vector<Integer>& unread);
// A dollar amount as "$#,###": 1234567.4 gives "$1,234,567"; for a company whose balances
// are kept in thousands (RoundToThousands -3) the figure in thousands as "#,##0" followed by
// " (dollars in thousands)": 2043 gives "2,043 (dollars in thousands)".
String FormatReserveDollars(Double amount);

// ---- IPIC period ----------------------------------------------------------------------

// Works out the IPIC year-end month number (YearEndMonthNumber), IpicPeriodName, IpicYear,
// IpicPeriodTitle and IpicPeriod from the last closed period's label and the year-end
// month setting YearEndMonth, and names last year's IPIC reports workbook IpicReportsFile
// (DiskDriveDefault & "IPICRpts" & month & year & ".xlp").
//
// With a December year-end, a label in January belongs to the year before the label's
// year. A label is in January when it holds "JAN" or when the number before its first "/"
// is 1 ("1/31/2016" and "01/31/2016" alike); the same rule serves the last closed period
// and the search of the labels. Returns the year of the workbook's name (0 when the last
// closed label gives no year).
Long DeriveIpicPeriod();
// The December adjustment of one label (1 or 0) under the year-end month text.
Integer DecemberAdjustment(const String& label, const String& yearEndMonth);

// ---- Last year's IPIC reserve -----------------------------------------------------------

inline constexpr const char* kReadXlpLogFileName = "ReadXLPInMain.log";

// Reads IpicReportsFile through the spreadsheet-file component and leaves HoldXLPFound,
// HoldXLPReserveAmt (Report 23S total reserve), HoldGTReserve (`grandTotalReserve`),
// HoldXLPMonth (Report 24, row 6, column 4) and HoldApprMonth (IndexMonth).
void LookUpLastIpicReserve(ExcelFileGrid& spread, Double grandTotalReserve);

}  // namespace tw
