// Small IPIC runs for the reports window's tests: a company folder with layer history
// (history_company.h) and the report tables a run leaves in the shared state, written
// here cell by cell as the builders write them.
#pragma once
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/state/shared_state.h"
#include "platform/basic/types.h"
#include "tests/support/history_company.h"

namespace tw::rwtest {

using Rows = std::vector<std::vector<String>>;

// Puts `rows` into `table` from row `first`, column 1 on ("" leaves a cell empty).
inline void PutRows(IpicReportTable& table, long first, const Rows& rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    for (size_t j = 0; j < rows[i].size(); ++j) {
      if (!rows[i][j].empty()) table(first + static_cast<long>(i), static_cast<long>(j + 1)) = rows[i][j];
    }
  }
}

// The title and heading rows of a Report 23S table (columns 1 to 7).
inline void Summary23SHeadings(IpicReportTable& table, const String& title) {
  table.ReDim(0, 60, 0, 7);
  PutRows(table, 1, {{"TEST HARDWARE CO"},
                     {title},
                     {"FOR THE YEAR ENDED 12/31/2003"},
                     {""},
                     {""},
                     {"--------------------POOL--------------------", "", "  CURRENT  ", " INDEX", " INDEX"},
                     {"NO.", "   NAME", "YEAR COST", "AT 100%", "AT 80%"}});
}

// A company with two named pools and three closed periods (12/31/2001 to 12/31/2003);
// pool 1's cumulative index of the last closed period is 1.1. The run is for the next
// period, 12/31/2004, of the company's year-end month 12.
inline void WriteTwoPoolCompany(const String& folder, bool retail = false, int method = SingleIndex) {
  histco::CompanyShape shape;
  shape.name = "TEST HARDWARE CO";
  shape.retail = retail;
  shape.method = method;
  shape.periodsClosed = 3;
  histco::PoolHistory hardware;
  hardware.name = "HARDWARE";
  hardware.fifo = {1000000, 1050000, 1100000};
  hardware.index = {1.0, 1.05, 1.1};
  histco::PoolHistory paint;
  paint.name = "PAINT";
  paint.fifo = {400000, 420000, 450000};
  paint.index = {1.0, 1.02, 1.04};
  shape.pools = {hardware, paint};
  histco::WriteCompany(folder, shape);
  g.IpicYear = 2004;
  g.IpicRunViewOnly = 0;
  g.IpicPeriod = 4;
  g.YearEndMonthNumber() = 12;
  g.InflationFactorPercent() = "80";
  g.InflationFactor = 0.8f;
  g.IndexKindLabel = "CPI";
  g.CpiInUse = 1;
  g.TenPercentPools(0) = 1;  // BLS weights on: Reports 23 and 24 keep every column
  g.IpicPeriodTitle = "12/31/2004";
  g.InflationRatesNote = "CPI";
  histco::WriteInputs(folder + "act12_04.prn", {{1, 1234567, 1.05, 1.05, 0.6, 0.75}, {2, 500000, 1.02, 1.02, 0.6, 0.75}});
  // The run's inputs in memory, as the run leaves them.
  g.InputFifo(1) = 1234567;
  g.InputCurrentIndex(1) = 1.05;
  g.InputLayerPricingIndex(1) = 1.05;
  g.InputFifo(2) = 500000;
  g.InputCurrentIndex(2) = 1.02;
  g.InputLayerPricingIndex(2) = 1.02;
}

// Report 23S of the two-pool company: its pool rows, totals line and notes.
inline void TwoPoolSummary() {
  Summary23SHeadings(g.Report23STable, "IPIC LIFO INDEX SUMMARY BY POOL  REPORT 23S");
  PutRows(g.Report23STable, 8,
          {{"1", "HARDWARE", "1,234,567", "1.050000", "1.040000"},
           {"2", "PAINT", "500,000", "1.020000", "1.016000"},
           {"", "", "1,734,567", "1.035587", "1.028470"},
           {""},
           {"10% Method used(BLS Weights used)?: No"},
           {"IPIC data file used for calculations: C:\\DATA\\TESTHW\\IPIC2004.XLS"}});
}

// Report 23 and Report 24 of a small run (CPI).
inline void SmallDetailReports() {
  IpicReportTable& r23 = g.Report23Table;
  r23.ReDim(0, 20, 0, 11);
  PutRows(r23, 1, {{""}, {"DETAIL OF IPIC LIFO INDEX CALCULATIONS BY POOL  REPORT 23 "}, {""},
                   {"", "", "", "CURRENT", "", "", "", "INDEX", "", "CATEGORY", "HARMONIC"},
                   {"", "", "2002", "YEAR", "YEAR-END", "% OF", "INDEX", "CATEGORY", "BLS", "INDEX", "DOLLARS"},
                   {"CPI CATEGORY", " CATEGORY ", "BLS", "INFLATION", "   INVENTORY   ", "TOTAL", "CATEGORY", "LINE",
                    "WEIGHTED", "FROM", "WEIGHTED"},
                   {"NAME", "NUMBER", "WEIGHT", "INDEX", "BALANCE", "INV.", "TOTAL", "NUMBER", "EXTENSION",
                    "REPORT 24", "EXTENSION"}});
  PutRows(r23, 8,
          {{"POOL 1 HARDWARE"},
           {"Tools", "SEHE", "1.234", "1.052310", "600,000", "48.6%", "600,000", "12", "0.012987", "1.052310", "570,177"},
           {"Paint", "SEHD", "0.5", "1.048000", "634,567", "51.4%", "634,567", "REMAINING ><", "0.005240", "1.048000",
            "605,503"},
           {"Pool Cost Complements:", "", "", "0.65", "", "", "", "", "", "0.66"},
           {"FOOTNOTE ONE"}});
  IpicReportTable& r24 = g.Report24Table;
  r24.ReDim(0, 12, 0, 8);
  PutRows(r24, 1, {{""}, {"DETAIL OF IPIC LIFO INFLATION INDEXES     REPORT 24 "}, {""},
                   {"", "", "", "Final", "Final", "CUR YEAR"}, {"", "", "2002", "", "", "INFLATION"},
                   {"CPI CATEGORY", " CATEGORY ", "BLS", "DEC", "DEC", "INDEX", "80%"},
                   {"NAME", "NUMBER", "WEIGHT", "2004", "2003", "To Report 23", "ALLOWED"}});
  PutRows(r24, 8,
          {{"Tools", "SEHE", "1.234", "102.3", "97.214", "1.052310", "1.041848", "INDEX USED"},
           {"Paint", "SEHD", "0.5", "101.1T", "96.5", "1.048000", "1.038400", "INDEX USED(SEH)"},
           {"REPORT 24 FOOTNOTE"}});
}

inline std::string FileBytes(const String& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The reassignment list of the run, row by row.
struct Reassignment {
  String replacement;
  String code;
  String date;
  double fifo = 0;
  int manual = 0;
  int recoded = 0;
  std::vector<String> choices = {};
};

inline void SetReassignments(const std::vector<Reassignment>& rows) {
  const long n = static_cast<long>(rows.size());
  g.Report25RowCount = static_cast<Integer>(n);
  for (auto* a : {&g.DiscontinuedCode, &g.DiscontinuedName, &g.DiscontinuedDate, &g.ReplacementCategoryCode,
                  &g.ReplacementCategoryName})
    a->ReDim(0, n);
  g.ReassignedFifo.ReDim(0, n);
  g.ManualReassignment.ReDim(0, n);
  g.ReassignmentBlocked.ReDim(0, n);
  g.ReplacementChoiceCode.ReDim(0, n, 1, 10);
  g.ReplacementChoiceName.ReDim(0, n, 1, 10);
  for (long i = 1; i <= n; ++i) {
    const Reassignment& r = rows[static_cast<size_t>(i - 1)];
    g.ReplacementCategoryCode(i) = r.replacement;
    g.ReplacementCategoryName(i) = String("Name of ") + r.replacement;
    g.DiscontinuedCode(i) = r.code;
    g.DiscontinuedName(i) = String("Old ") + r.code;
    g.DiscontinuedDate(i) = r.date;
    g.ReassignedFifo(i) = r.fifo;
    g.ManualReassignment(i) = static_cast<Integer>(r.manual);
    g.ReassignmentBlocked(i) = static_cast<Integer>(r.recoded);
    for (size_t k = 0; k < r.choices.size(); ++k) {
      g.ReplacementChoiceCode(i, static_cast<long>(k + 1)) = r.choices[k];
      g.ReplacementChoiceName(i, static_cast<long>(k + 1)) = String("Candidate ") + r.choices[k];
    }
  }
}

}  // namespace tw::rwtest
