// What the main menu does each time it becomes the active window, apart from its controls:
// moving an older company's layer history into layerhistory.dat, the IPIC settings panel
// texts with the layer-balance check, the IPIC period of the last closed period and the
// look-up of last year's IPIC reserve.
#pragma once
#include <vector>

#include "core/files/layer_history.h"
#include "platform/basic/types.h"

namespace tw {

class ExcelFileGrid;

// ---- History migration ------------------------------------------------------------

// The move of an older company's history into layerhistory.dat, MigrateLayerHistory, is
// one of the history writers (core/files/layer_history.h); the main menu runs it first.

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
void CheckLayerHistoryReads();

// The named pools whose base period is closed but whose records the history file lacks
// (PoolRecordsMissing), in two kinds: `cut`, when the file holds records past the last
// one the pools it still holds use (it was longer once: damaged), and `toEnter`, when the
// file ends where its last written pool ends (a pool added after its base period was
// closed, whose history is still to be entered).
struct HistoryGaps {
  std::vector<Integer> cut;
  std::vector<Integer> toEnter;
};
HistoryGaps FindHistoryGaps();
// A company opened (the main menu's load): its history still to be entered is told again.
void ForgetHistoryToEnterTold();
inline constexpr const char* kHistoryToEnterTitle = "LAYER HISTORY TO BE ENTERED";
// The message of pools whose history is still to be entered ("" for none).
String HistoryToEnterText(const std::vector<Integer>& pools);

// A dollar amount as "$#,###": 1234567.4 gives "$1,234,567".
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
