/*
 * Keeps one fixed table of descriptive strings for the reports and answers lookups on it. The
 * table is built on the first request and then shared read-only, so callers get references into
 * the same storage rather than copies. Lookup by report key goes through that shared table and
 * raises an error when no entry matches. The print job name is worked out separately, from an
 * entry the caller already holds.
 */
#include "reports/report16/logic/report_catalog.h"

#include "platform/basic/error.h"

namespace tw {

namespace {

std::vector<ReportCatalogEntry> BuildCatalog() {
  std::vector<ReportCatalogEntry> c;
  // Takes the entry by value so that each braced list below can build it in place, then moves it
  // into the vector. Entries keep the order of these calls.
  auto add = [&c](ReportCatalogEntry e) { c.push_back(std::move(e)); };

  // The values are matched to the entry's members by position, so an empty string holds the place
  // of a text the report does not have. Dropping one would shift every later value into the wrong
  // member.
  add({"1", "frmRpt1", "REPORT 1 (Range of Inv. Levels and Indexes for One Pool)",
       "LIFO PROJECTION REPORT FOR RANGE OF FIFO INVENTORY VALUES & INDEXES    REPORT 1 ", "", "", "Report1", "",
       "Report1.xlsx", "Save Report 1 To Excel", "Save Report 1 as E&xcel File", "Command12",
       "Report 1-Range of Inv. Levels and Indexes, one pool", "", "", {"Command2", "Command3"}});
  add({"15", "frmrpt15", "Report 15(Pool Histories)", "LIFO Reserve by Layer Schedule     REPORT 15", "", "",
       "Report15", "Report15SelectedPools", "Report15.xlsx", "Save Report 15 To Excel",
       "Save Report 15 as E&xcel File", "Command30", "Report 15-All years, by pool", "", "frm15Year", {}});
  add({"16", "frmRpt16", "REPORT 16(Pool Histories)", "LIFO INVENTORY HISTORY SCHEDULE     REPORT 16",
       "LIFO HISTORY WITH UNICAP COSTS     REPORT 16 ", "", "Report16", "Report16SelectedPools", "Report16.xlsx",
       "Save Report 16 To Excel", "Save Report 16 as E&xcel File", "Command5", "Report 16-All years, by pool",
       "Command23", "frm16Year", {"Command4", "Command2"}});
  add({"16a", "frmRpt16a", "REPORT 16a(LIFO Layer History Proof)", "LIFO LAYER HISTORY PROOF     REPORT 16a ",
       "LIFO LAYER HISTORY PROOF WITH UNICAP COSTS    REPORT 16a ", "", "Report16a", "Report16aSelPools",
       "Report16a.xlsx", "Save Report 16a To Excel", "Save Report 16a as E&xcel File", "Command32",
       "Report 16a-All years, by pool", "Command33", "frm16Year", {"Command3", "Command2"}});
  add({"17", "frmRpt17", "REPORT 17 (Pool Histories)", "LIFO INVENTORY HISTORY SCHEDULE       REPORT 17",
       "LIFO HISTORY WITH UNICAP COSTS    REPORT 17 ", "", "Report17", "Report17SelPools", "Report17.xlsx",
       "Save Report 17 To Excel", "Save Report 17 to E&xcel File", "Command2", "Report 17-All years, by pool",
       "Command24", "frm16Year", {"Command3", "Command2"}});
  add({"18", "frmRpt18", "REPORT 18 (Year Histories)", "ACTUAL YEAR-END LIFO CALCULATION SUMMARY    REPORT 18 ",
       "ACTUAL YEAR-END LIFO SUMMARY WITH UNICAP COSTS  REPORT 18 ",
       "ACTUAL YEAR-END LIFO SUMMARY EXCLUDING UNICAP COSTS  REPORT 18 ", "Report18", "", "Report18.xlsx",
       "Save Report 18 To Excel", "Save Report 18 as E&xcel File", "Command1", "Report 18-All pools, by year",
       "Command25", "", {"Command2", "Command1"}});
  add({"18a", "frmrpt18a", "REPORT 18a (Year Histories)", "CALCULATION OF LIFO RESERVE       REPORT 18a ", "", "",
       "Report18a", "", "Report18a.xlsx", "Save Report 18a To Excel", "&Save Report 18a as Excel File",
       "Command34", "Report 18a-All pools, by year", "Command18", "", {"Command2", "Command1"}});
  add({"18c", "frmRpt18S", "CONSOLIDATED REPORT 18", "ACTUAL YEAR-END LIFO CALCULATION SUMMARY      REPORT 18c ",
       "ACTUAL YEAR-END LIFO SUMMARY WITH UNICAP COSTS    REPORT 18c", "", "Report18S", "", "Report18c.xlsx",
       "Save Report 18c To Excel", "Save Report 18s as E&xcel File", "Command22",
       "Report 18c-Consolidated Companies", "Command26", "frm18sl", {}});
  add({"19", "frmRpt19", "REPORT 19 (LIFO Provision Breakdown)", "BREAKDOWN OF LIFO EXPENSE COMPONENTS    REPORT 19 ",
       "", "", "Report19", "", "Report19.xlsx", "Save Report 19 To Excel", "Save Report 19 as E&xcel File",
       "Command15", "Report 19-LIFO Provision Components", "", "", {"Command1", "Command3", "Command4"}});
  // Shares its second and third strings with entry "19", so only the key in the first place tells
  // the two apart in a lookup.
  add({"19c", "frmRpt19", "REPORT 19 (LIFO Provision Breakdown)",
       "BREAKDOWN OF LIFO EXPENSE COMPONENTS    REPORT 19c ", "", "", "Report19C", "", "Report19c.xlsx",
       "Save Consolidated Report 19 To Excel", "Save Report 19 as E&xcel File", "Command29", "Consol. Rpt. 19", "",
       "frm18sl", {}});
  return c;
}

}  // namespace

const std::vector<ReportCatalogEntry>& ReportCatalog() {
  // Initialized once, on the first call, and const afterwards, so references to its entries stay
  // valid until the program's static objects are destroyed.
  static const std::vector<ReportCatalogEntry> catalog = BuildCatalog();
  return catalog;
}

String ReportPrintJobName(const ReportCatalogEntry& entry, const String& job, bool withUnicap) {
  // The suffix needs both the flag and a non-empty UNICAP button in the entry: job "Report16" then
  // gives "Report16WithUNICAP". Otherwise the job name comes back unchanged, even with the flag
  // set.
  return withUnicap && !entry.mainMenuButtonUnicap.empty() ? job + "WithUNICAP" : job;
}

const ReportCatalogEntry& ReportCatalogFor(const String& report) {
  // A linear search in table order, so the first of two equal keys would win.
  for (const ReportCatalogEntry& e : ReportCatalog()) {
    if (e.report == report) return e;
  }
  // No return follows, so this call must leave by raising; an unknown key never yields an empty
  // entry.
  RaiseError(5, "Report " + report + " is not in the report catalog.");
}

}  // namespace tw
