// Report 25: the BLS categories of the run's input that were discontinued or recoded, and
// what was done about each: replaced on Reports 23 and 24, left for a manual reassignment
// (several candidates), kept this year (discontinued after the index period), recoded.
#include <array>

#include "core/state/layer_pricing.h"
#include "core/state/shared_state.h"
#include "ipic/reportswindow/logic/extra_sheets.h"
#include "ipic/reportswindow/logic/reports_load.h"
#include "platform/basic/convert.h"
#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"

namespace tw {

String Report25SortKey(const String& date, String& month) {
  const Long slash = InStr(date, "/");
  if (slash > 0) {
    month = Left(date, slash - 1);
    if (Len(month) == 1) month = "0" + month;
    return Mid(date, slash + 1, 4) + month;
  }
  return Left(date, 4) + month;
}

namespace {

bool HasComma(const String& text) { return InStr(text, ",") > 0; }

struct Section {
  Long first = 0;
  Long last = 0;
};

// The run's reassignments: how many, how many are left for the years after the index
// period, how many are recodings.
struct ReassignmentCounts {
  Integer rows = 0;
  Integer afterPeriod = 0;
  Integer recoded = 0;
};

ReassignmentCounts CountReassignments() {
  ReassignmentCounts n;
  n.rows = g.Report25RowCount;
  for (Integer i = 1; i <= n.rows; ++i) {
    if (g.ManualReassignment.Get(i) > 0) ++n.afterPeriod;
    if (g.ReassignmentBlocked.Get(i) > 0) ++n.recoded;
  }
  return n;
}

String Report25Title(const String& kind, const ReassignmentCounts& n) {
  const char* what = n.recoded == 0        ? "DISCONTINUED"
                     : n.recoded == n.rows ? "RECODED"
                                           : "DISCONTINUED & RECODED";
  return kind + " CATEGORY REASSIGNMENTS REQUIRED FOR " + what + " CATEGORIES      REPORT 25";
}

// Rows 5 and 6: the replacement and the replaced category side by side, the date and the
// FIFO dollars; the columns' widths; rows 1 to 6 bold.
void WriteColumnHeadings(WorkbookGrid& grid, const String& kind) {
  const String name = "------------------------------NAME------------------------------";
  grid.SetTextRC(5, 1, "--------------------REPLACEMENT " + kind + " CATEGORY--------------------");
  grid.SetTextRC(6, 1, name);
  grid.SetTextRC(6, 2, "NUMBER");
  grid.SetTextRC(5, 3, "---------------REPLACED(DISCONTINUED) " + kind + " CATEGORY---------------");
  grid.SetTextRC(6, 3, name);
  grid.SetTextRC(6, 4, "NUMBER");
  grid.SetTextRC(5, 5, "      DATE");
  grid.SetTextRC(6, 5, "DISCON'D");
  grid.SetTextRC(5, 6, "FIFO $S");
  grid.SetTextRC(6, 6, "ASSIGNED");
  const std::array<Long, 6> widths{12000, 2600, 12000, 2600, 3000, 3100};
  for (Long c = 1; c <= 6; ++c) grid.SetColWidth(c, widths[static_cast<size_t>(c - 1)]);
  SelectRange(grid, 1, 6, 1, grid.MaxCol());
  grid.SetSelectionFontBold(true);
}

// Column 2 of Reports 23 and 24 (the category number) 300 wider; `back` is current again.
void WidenDetailNumberColumns(WorkbookGrid& grid, Long back) {
  for (const Long s : {kSheet23, kSheet24}) {
    grid.SetSheet(s);
    grid.SetColWidth(2, grid.ColWidth(2) + 300);
  }
  grid.SetSheet(back);
}

// The sections as they are written: the last row written and the rows of each section
// (1 replaced, 2 with several candidates, 3 replaced after the index period, 4 with several
// candidates after it, 5 recoded), which are sorted by date once all are written.
struct SectionWriter {
  WorkbookGrid& grid;
  Long row = 6;
  std::array<Section, 6> sections{};

  void Bold(Long r1, Long r2) {
    SelectRange(grid, r1, r2, 1, 1);
    grid.SetSelectionFontBold(true);
  }
  // Reassignment `i`'s discontinued category, its date and FIFO dollars on the current row.
  void WriteDiscontinued(Integer i) {
    grid.SetTextRC(row, 4, g.DiscontinuedCode.Get(i));
    grid.SetTextRC(row, 3, g.DiscontinuedName.Get(i));
    grid.SetTextRC(row, 5, g.DiscontinuedDate.Get(i));
    grid.SetNumberRC(row, 6, g.ReassignedFifo.Get(i));
    grid.SetSelection(row, 6, row, 6);
    grid.SetNumberFormat("#,###");
  }
  // The replacement beside the discontinued category.
  void WriteRow(Integer i) {
    grid.SetTextRC(row, 2, g.ReplacementCategoryCode.Get(i));
    grid.SetTextRC(row, 1, g.ReplacementCategoryName.Get(i));
    WriteDiscontinued(i);
  }
  // The candidates (at most 10) in columns 1 and 2, a row each.
  void WriteCandidates(Integer i) {
    const long choices = g.ReplacementChoiceCode.UBound(2) < 10 ? g.ReplacementChoiceCode.UBound(2) : 10;
    for (long k = 1; k <= choices; ++k) {
      const String code = g.ReplacementChoiceCode.Get(i, k);
      if (code.empty()) continue;
      grid.SetTextRC(row, 2, code);
      grid.SetTextRC(row, 1, g.ReplacementChoiceName.Get(i, k));
      if (k + 1 <= choices && !g.ReplacementChoiceName.Get(i, k + 1).empty()) ++row;
    }
  }
};

// Section 1: the replacements made, with the note on Reports 23 and 24's mark below them.
void WriteReplacementsMade(SectionWriter& w, const String& kind, const ReassignmentCounts& n) {
  w.sections[1].first = 7;
  bool wrote = false;
  for (Integer i = 1; i <= n.rows; ++i) {
    if (HasComma(g.ReplacementCategoryCode.Get(i)) || g.ManualReassignment.Get(i) != 0 ||
        g.ReassignmentBlocked.Get(i) != 0)
      continue;
    ++w.row;
    wrote = true;
    w.WriteRow(i);
  }
  w.sections[1].last = w.row;
  if (wrote) {
    w.row += 2;
    w.grid.SetTextRC(w.row, 1, "The " + kind +
                                   " category replacements listed above were made on Reports 23 & 24. The categories "
                                   "subject to replacement on those reports have");
    ++w.row;
    w.grid.SetTextRC(w.row, 1, "the @ symbol suffix in their " + kind +
                                   " code. FIFO balances should not be assigned to the discontinued categories in the future.");
    if (n.afterPeriod > 0) ++w.row;
  }
}

// Section 2: several candidates, a manual reassignment is needed.
void WriteManualReassignments(SectionWriter& w, const String& kind, const ReassignmentCounts& n) {
  bool heading = false;
  for (Integer i = 1; i <= n.rows; ++i) {
    if (!HasComma(g.ReplacementCategoryCode.Get(i)) || g.ManualReassignment.Get(i) != 0 ||
        g.ReassignmentBlocked.Get(i) != 0)
      continue;
    if (!heading) {
      w.grid.SetTextRC(w.row + 1, 1, "Categories discontinued but no reassignment made because there is more than one " +
                                         kind + " category that could be used in its place:");
      w.grid.SetTextRC(w.row + 2, 1, "Manual reassignment of category(s) are required for these on the Excel input "
                                     "schedule listing FIFO balances by " + kind + " category");
      w.Bold(w.row + 1, w.row + 2);
      w.row += 2;
      heading = true;
    }
    ++w.row;
    if (w.sections[2].first == 0) w.sections[2].first = w.row;
    w.WriteDiscontinued(i);
    w.WriteCandidates(i);
  }
  w.sections[2].last = w.row;
}

// Section 3: discontinued after the index period (`period`, "DEC 2003"), replaced from the
// following years on. True when a row was written.
bool WriteReplacementsAfterPeriod(SectionWriter& w, const String& kind, const String& period,
                                  const ReassignmentCounts& n) {
  bool wrote = false;
  w.row += 2;
  w.grid.SetTextRC(w.row, 1, "The categories below were discontinued but after " + period +
                                 ". The categories below were not replaced in Reports 23 & 24 but these changes should");
  w.grid.SetTextRC(w.row + 1, 1, "be made for data input sheets prepared for years after " + g.IpicPeriodTitle +
                                     ". The " + kind +
                                     " code in these reports includes a # symbol suffix for these categories.");
  w.Bold(w.row, w.row + 1);
  ++w.row;
  for (Integer i = 1; i <= n.rows; ++i) {
    if (HasComma(g.ReplacementCategoryCode.Get(i)) || g.ManualReassignment.Get(i) != 1 ||
        g.ReassignmentBlocked.Get(i) != 0)
      continue;
    ++w.row;
    if (w.sections[3].first == 0) w.sections[3].first = w.row;
    wrote = true;
    w.WriteRow(i);
  }
  w.sections[3].last = w.row;
  return wrote;
}

// Section 4: discontinued after the index period with several candidates for the following
// years; one row closer when section 3 wrote none.
void WriteCandidatesAfterPeriod(SectionWriter& w, const String& period, bool replacementsWritten,
                                const ReassignmentCounts& n) {
  bool heading = false;
  for (Integer i = 1; i <= n.rows; ++i) {
    if (!HasComma(g.ReplacementCategoryCode.Get(i)) || g.ManualReassignment.Get(i) != 1) continue;
    if (!heading) {
      w.row += replacementsWritten ? 2 : 1;
      w.grid.SetTextRC(w.row, 1, "The categories below were discontinued but after " + period +
                                     ". They were not replaced in Reports 23 & 24 but");
      w.grid.SetTextRC(w.row + 1, 1,
                       "one or more of the left column replacement categories listed below should be used for years after " +
                           g.IpicPeriodTitle);
      w.Bold(w.row, w.row + 1);
      ++w.row;
      heading = true;
    }
    ++w.row;
    if (w.sections[4].first == 0) w.sections[4].first = w.row;
    w.WriteDiscontinued(i);
    w.WriteCandidates(i);
  }
  w.sections[4].last = w.row;
}

// Section 5: the categories the BLS recoded.
void WriteRecodings(SectionWriter& w, const ReassignmentCounts& n) {
  w.row += w.row == 6 ? 1 : 2;
  w.grid.SetTextRC(w.row, 1, "The categories below were recoded by the BLS on the date shown below. The prior periods' "
                             "index history is");
  w.grid.SetTextRC(w.row + 1, 1,
                   "retained for a recoded category; a new commodity code is assigned to a category that already exists.");
  w.Bold(w.row, w.row + 1);
  ++w.row;
  for (Integer i = 1; i <= n.rows; ++i) {
    if (g.ReassignmentBlocked.Get(i) <= 0) continue;
    ++w.row;
    if (w.sections[5].first == 0) w.sections[5].first = w.row;
    w.WriteRow(i);
  }
  w.sections[5].last = w.row;
}

// The note on the new CPI drug categories replaced by the old ones.
void WriteDrugNote(SectionWriter& w) {
  w.row += 2;
  w.grid.SetTextRC(w.row, 1, "* The replaced categories above are CPI drug categories for which the BLS first published "
                             "indexes in 12/2009. There will not be a full year of CPI inflation for these");
  w.grid.SetTextRC(w.row + 1, 1, "categories until 12/2010, so these new CPI drug categories are automatically replaced "
                                 "with the old CPI drug categories for any calculation for which the prior year appropriate");
  w.grid.SetTextRC(w.row + 2, 1, "CPI month is before 12/2010.");
  w.row += 2;
}

}  // namespace

void IpicReportsLoad::FillReport25Sheet() {
  if (g.Report25RowCount < 1) return;
  const String kind = g.IndexKindLabel;
  const ReassignmentCounts n = CountReassignments();
  const Long sheet = RunsInflatorIndex(g.LayerPricingMethod) ? 7 : 4;
  StartExtraSheet(grid_, sheet, "Report 25", 6, Report25Title(kind, n));
  WriteColumnHeadings(grid_, kind);
  if (n.afterPeriod < n.rows) WidenDetailNumberColumns(grid_, sheet);

  SectionWriter w{grid_};
  WriteReplacementsMade(w, kind, n);
  WriteManualReassignments(w, kind, n);
  if (n.afterPeriod > 0) {
    const String period = Left(g.PriorYearIndexMonth(), 3) + " " + CStr(g.PriorIndexYear);
    const bool replaced = WriteReplacementsAfterPeriod(w, kind, period, n);
    WriteCandidatesAfterPeriod(w, period, replaced, n);
  }
  if (n.recoded > 0 && g.RecodedNoteRow > 0) WriteRecodings(w, n);
  for (int s = 1; s <= 5; ++s) {
    const Section& section = w.sections[static_cast<size_t>(s)];
    if (section.first >= 7 && section.last > 7) SortReport25Section(s, section.first, section.last);
  }
  if (g.CpiDrugReplacement == -1) WriteDrugNote(w);

  grid_.SetSelection(w.row, 1, w.row, 1);
  grid_.PlaceActiveCell(9, 1);
  Report25Rows = w.row;
}

void IpicReportsLoad::SortReport25Section(int section, Long first, Long last) {
  const bool candidates = section == 2 || section == 4;
  String month;
  for (Long r = first; r <= last; ++r) {
    if (candidates && grid_.TextRC(r, 3).empty() && r > first) {
      for (Long c = 3; c <= 5; ++c) grid_.SetTextRC(r, c, grid_.TextRC(r - 1, c));
    }
    grid_.SetTextRC(r, 7, Report25SortKey(grid_.TextRC(r, 5), month));
  }
  grid_.RangeCommandD(first, 1, last, 7, true, 7, 4);
  if (candidates) {
    for (Long r = last; r > first; --r) {
      if (grid_.TextRC(r, 4) == grid_.TextRC(r - 1, 4)) {
        grid_.SetSelection(r, 3, r, 7);
        grid_.RangeCommandB(kClearValues);
      }
    }
  }
  grid_.SetSelection(first, 7, last, 7);
  grid_.RangeCommandB(kClearValues);
}

}  // namespace tw
