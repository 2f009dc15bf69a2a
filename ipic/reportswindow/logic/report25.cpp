// Report 25: the BLS categories of the run's input that were discontinued or recoded, and
// what was done about each: replaced on Reports 23 and 24, left for a manual reassignment
// (several candidates), kept this year (discontinued after the index period), recoded.
#include <array>

#include "core/engine/layer_pricing.h"
#include "core/state/shared_state.h"
#include "ipic/reportswindow/logic/reports_load.h"
#include "platform/basic/convert.h"
#include "platform/basic/dates.h"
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

}  // namespace

void IpicReportsLoad::FillReport25Sheet() {
  const Integer count = g.Report25RowCount;
  if (count < 1) return;
  const String kind = g.IndexKindLabel;
  Integer afterPeriod = 0;
  Integer recoded = 0;
  for (Integer i = 1; i <= count; ++i) {
    if (g.ManualReassignment.Get(i) > 0) ++afterPeriod;
    if (g.ReassignmentBlocked.Get(i) > 0) ++recoded;
  }
  const Long sheet = RunsInflatorIndex(g.LayerPricingMethod) ? 7 : 4;
  grid_.SetNumSheets(sheet);
  grid_.SetSheet(sheet);
  grid_.SetSheetName(sheet, "Report 25");
  grid_.SetMaxCol(6);

  grid_.SetTextRC(1, 1, g.CompanyName);
  grid_.SetTextRC(1, 4, CStr(Now() + static_cast<double>(g.ReportDateOffsetDays)));
  const char* what = recoded == 0       ? "DISCONTINUED"
                     : recoded == count ? "RECODED"
                                        : "DISCONTINUED & RECODED";
  grid_.SetTextRC(2, 1, kind + " CATEGORY REASSIGNMENTS REQUIRED FOR " + what + " CATEGORIES      REPORT 25");
  grid_.SetTextRC(3, 1, "FOR PERIOD ENDED " + g.IpicPeriodTitle);
  const String name = "------------------------------NAME------------------------------";
  grid_.SetTextRC(5, 1, "--------------------REPLACEMENT " + kind + " CATEGORY--------------------");
  grid_.SetTextRC(6, 1, name);
  grid_.SetTextRC(6, 2, "NUMBER");
  grid_.SetTextRC(5, 3, "---------------REPLACED(DISCONTINUED) " + kind + " CATEGORY---------------");
  grid_.SetTextRC(6, 3, name);
  grid_.SetTextRC(6, 4, "NUMBER");
  grid_.SetTextRC(5, 5, "      DATE");
  grid_.SetTextRC(6, 5, "DISCON'D");
  grid_.SetTextRC(5, 6, "FIFO $S");
  grid_.SetTextRC(6, 6, "ASSIGNED");
  const std::array<Long, 6> widths{12000, 2600, 12000, 2600, 3000, 3100};
  for (Long c = 1; c <= 6; ++c) grid_.SetColWidth(c, widths[static_cast<size_t>(c - 1)]);
  SelectRange(grid_, 1, 6, 1, grid_.MaxCol());
  grid_.SetSelectionFontBold(true);

  if (afterPeriod < count) {
    for (const Long s : {kSheet23, kSheet24}) {
      grid_.SetSheet(s);
      grid_.SetColWidth(2, grid_.ColWidth(2) + 300);
    }
    grid_.SetSheet(sheet);
  }

  Long row = 6;
  std::array<Section, 6> sections{};
  auto bold = [&](Long r1, Long r2) {
    SelectRange(grid_, r1, r2, 1, 1);
    grid_.SetSelectionFontBold(true);
  };
  auto writeDiscontinued = [&](Integer i) {
    grid_.SetTextRC(row, 4, g.DiscontinuedCode.Get(i));
    grid_.SetTextRC(row, 3, g.DiscontinuedName.Get(i));
    grid_.SetTextRC(row, 5, g.DiscontinuedDate.Get(i));
    grid_.SetNumberRC(row, 6, g.ReassignedFifo.Get(i));
    grid_.SetSelection(row, 6, row, 6);
    grid_.SetNumberFormat("#,###");
  };
  auto writeRow = [&](Integer i) {
    grid_.SetTextRC(row, 2, g.ReplacementCategoryCode.Get(i));
    grid_.SetTextRC(row, 1, g.ReplacementCategoryName.Get(i));
    writeDiscontinued(i);
  };
  auto writeCandidates = [&](Integer i) {
    const long choices = g.ReplacementChoiceCode.UBound(2) < 10 ? g.ReplacementChoiceCode.UBound(2) : 10;
    for (long k = 1; k <= choices; ++k) {
      const String code = g.ReplacementChoiceCode.Get(i, k);
      if (code.empty()) continue;
      grid_.SetTextRC(row, 2, code);
      grid_.SetTextRC(row, 1, g.ReplacementChoiceName.Get(i, k));
      if (k + 1 <= choices && !g.ReplacementChoiceName.Get(i, k + 1).empty()) ++row;
    }
  };

  // Section 1: replacements made.
  sections[1].first = 7;
  bool wrote = false;
  for (Integer i = 1; i <= count; ++i) {
    if (HasComma(g.ReplacementCategoryCode.Get(i)) || g.ManualReassignment.Get(i) != 0 ||
        g.ReassignmentBlocked.Get(i) != 0)
      continue;
    ++row;
    wrote = true;
    writeRow(i);
  }
  sections[1].last = row;
  if (wrote) {
    row += 2;
    grid_.SetTextRC(row, 1, "The " + kind +
                                " category replacements listed above were made on Reports 23 & 24. The categories "
                                "subject to replacement on those reports have");
    ++row;
    grid_.SetTextRC(row, 1, "the @ symbol suffix in their " + kind +
                                " code. FIFO balances should not be assigned to the discontinued categories in the future.");
    if (afterPeriod > 0) ++row;
  }

  // Section 2: several candidates, a manual reassignment is needed.
  bool heading = false;
  for (Integer i = 1; i <= count; ++i) {
    if (!HasComma(g.ReplacementCategoryCode.Get(i)) || g.ManualReassignment.Get(i) != 0 ||
        g.ReassignmentBlocked.Get(i) != 0)
      continue;
    if (!heading) {
      grid_.SetTextRC(row + 1, 1, "Categories discontinued but no reassignment made because there is more than one " +
                                      kind + " category that could be used in its place:");
      grid_.SetTextRC(row + 2, 1, "Manual reassignment of category(s) are required for these on the Excel input "
                                  "schedule listing FIFO balances by " + kind + " category");
      bold(row + 1, row + 2);
      row += 2;
      heading = true;
    }
    ++row;
    if (sections[2].first == 0) sections[2].first = row;
    writeDiscontinued(i);
    writeCandidates(i);
  }
  sections[2].last = row;

  if (afterPeriod > 0) {
    wrote = false;
    const String p = Left(g.PriorYearIndexMonth(), 3) + " " + CStr(g.PriorIndexYear);
    row += 2;
    grid_.SetTextRC(row, 1, "The categories below were discontinued but after " + p +
                                ". The categories below were not replaced in Reports 23 & 24 but these changes should");
    grid_.SetTextRC(row + 1, 1, "be made for data input sheets prepared for years after " + g.IpicPeriodTitle + ". The " +
                                    kind + " code in these reports includes a # symbol suffix for these categories.");
    bold(row, row + 1);
    ++row;
    for (Integer i = 1; i <= count; ++i) {
      if (HasComma(g.ReplacementCategoryCode.Get(i)) || g.ManualReassignment.Get(i) != 1 ||
          g.ReassignmentBlocked.Get(i) != 0)
        continue;
      ++row;
      if (sections[3].first == 0) sections[3].first = row;
      wrote = true;
      writeRow(i);
    }
    sections[3].last = row;
    heading = false;
    for (Integer i = 1; i <= count; ++i) {
      if (!HasComma(g.ReplacementCategoryCode.Get(i)) || g.ManualReassignment.Get(i) != 1) continue;
      if (!heading) {
        row += wrote ? 2 : 1;
        grid_.SetTextRC(row, 1, "The categories below were discontinued but after " + p +
                                    ". They were not replaced in Reports 23 & 24 but");
        grid_.SetTextRC(row + 1, 1,
                        "one or more of the left column replacement categories listed below should be used for years after " +
                            g.IpicPeriodTitle);
        bold(row, row + 1);
        ++row;
        heading = true;
      }
      ++row;
      if (sections[4].first == 0) sections[4].first = row;
      writeDiscontinued(i);
      writeCandidates(i);
    }
    sections[4].last = row;
  }

  if (recoded > 0 && g.RecodedNoteRow > 0) {
    row += row == 6 ? 1 : 2;
    grid_.SetTextRC(row, 1, "The categories below were recoded by the BLS on the date shown below. The prior periods' "
                            "index history is");
    grid_.SetTextRC(row + 1, 1,
                    "retained for a recoded category; a new commodity code is assigned to a category that already exists.");
    bold(row, row + 1);
    ++row;
    for (Integer i = 1; i <= count; ++i) {
      if (g.ReassignmentBlocked.Get(i) <= 0) continue;
      ++row;
      if (sections[5].first == 0) sections[5].first = row;
      writeRow(i);
    }
    sections[5].last = row;
  }

  for (int s = 1; s <= 5; ++s) {
    if (sections[static_cast<size_t>(s)].first >= 7 && sections[static_cast<size_t>(s)].last > 7) {
      SortReport25Section(s, sections[static_cast<size_t>(s)].first, sections[static_cast<size_t>(s)].last);
    }
  }

  if (g.CpiDrugReplacement == -1) {
    row += 2;
    grid_.SetTextRC(row, 1, "* The replaced categories above are CPI drug categories for which the BLS first published "
                            "indexes in 12/2009. There will not be a full year of CPI inflation for these");
    grid_.SetTextRC(row + 1, 1, "categories until 12/2010, so these new CPI drug categories are automatically replaced "
                                "with the old CPI drug categories for any calculation for which the prior year appropriate");
    grid_.SetTextRC(row + 2, 1, "CPI month is before 12/2010.");
    row += 2;
  }
  grid_.SetSelection(row, 1, row, 1);
  grid_.PlaceActiveCell(9, 1);
  Report25Rows = row;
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
