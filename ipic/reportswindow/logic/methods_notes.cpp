// The notes below Report 23S naming the IPIC methods the run used, each judged against the
// regulations of the run's period (New Regs. for periods ending from December 2001 on);
// a method of the other regulations is bold and underlined, explained, and left as the
// run's regulations warning in RegsMethodWarning.
#include "core/state/shared_state.h"
#include "core/files/ipic_info.h"
#include "ipic/reportswindow/logic/reports_load.h"
#include "platform/basic/convert.h"
#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"

namespace tw {

// Reads the year from the last four characters and the month from the first ones: "12/31/2001"
// gives the new regulations with the deferral window, "11/30/2002" the same, "12/31/2002" the new
// regulations without it. A year that is not a number reads as 0 and leaves the defaults.
IpicRegulations RegulationsOfPeriod(const String& title) {
  IpicRegulations regs;
  const String t = UCase(Trim(title));
  // Four characters or fewer cannot hold a month besides the year, so the defaults are returned.
  if (Len(t) <= 4) return regs;
  const long year = static_cast<long>(Val(Right(t, 4)));
  const bool december = Left(t, 2) == "12" || Left(t, 3) == "DEC";
  if (year >= 2002) {
    regs.newRegs = true;
    regs.deferralWindow = year == 2002 && !december;
  } else if (year == 2001 && december) {
    regs.newRegs = true;
    regs.deferralWindow = true;
  }
  return regs;
}

// Element 0 is left out, as the loop starts at pool 1; with no pool flagged the list is empty.
String TenPercentPoolList() {
  String list;
  int count = 0;
  for (long p = 1; p <= g.TenPercentPools.UBound(); ++p) {
    if (g.TenPercentPools(p) > 0) {
      list += CStr(p) + ", ";
      ++count;
    }
  }
  if (Right(list, 2) == ", ") list = Left(list, Len(list) - 2);
  // Two pools read "2 & 5", more "2, 5, 7".
  if (count == 2) {
    // Two pools leave a single comma once the trailing one is cut, so "2, 5" becomes "2 & 5" by
    // replacing just that comma.
    const size_t comma = list.find(',');
    if (comma != String::npos) list.replace(comma, 1, " &");
  }
  return list;
}

// Builds the wording first, then writes downwards from `row`, which has to be advanced before each
// new line. The trimmed, upper-case period title is stored back in the shared state.
void IpicReportsLoad::WriteIpicMethodsNotes() {
  g.IpicPeriodTitle = UCase(Trim(g.IpicPeriodTitle));
  const IpicRegulations regs = RegulationsOfPeriod(g.IpicPeriodTitle);
  const bool harmonic = g.HarmonicMean() != 0;
  const String weighting =
      harmonic ? "Harmonic Mean Weighting(New Regs. Method)" : "Arithmetic Mean Weighting(Old Regs. Method)";
  String tenPercent;
  if (g.TenPercentPools(0) == 0) {
    tenPercent = "10% Method not used";
  } else if (g.BlsWeightsPoolTotal() != 0) {
    tenPercent = "10% Method used";
    bool someUnlisted = false;
    // One pool without the flag is enough to list the others: flags 1, 0, 1 end the note with "1 &
    // 3".
    for (long p = 1; p <= g.TenPercentPools.UBound(); ++p) someUnlisted = someUnlisted || g.TenPercentPools(p) == 0;
    if (g.TenPercentPools.UBound() > 0 && someUnlisted) {
      tenPercent = "10% Method used but only for these pool(s): " + TenPercentPoolList();
    }
  } else {
    tenPercent = "10% Method used-Total $s denominator(Mandatory Old Regs. Method)";
  }

  grid_.SetSheet(kSheet23S);
  Long row = 0;
  // Finds the last row with text in column 1; adding 2 below leaves one blank row before the
  // notes.
  for (Long r = grid_.MaxRow(); r >= 1 && row == 0; --r) {
    if (!Trim(grid_.TextRC(r, 1)).empty()) row = r;
  }
  row += 2;
  bool highlighted = false;
  // Captures `row` by reference, so it marks the line being written at the time of the call; call
  // it before `row` moves on. It also switches on the closing explanation.
  auto highlight = [&] {
    grid_.SetSelection(row, 1, row, 1);
    grid_.SetSelectionFontBold(true);
    grid_.SetSelectionFontUnderline(true);
    highlighted = true;
  };
  grid_.SetTextRC(row, 1, regs.newRegs ? "Optional IPIC Methods used:" : "IPIC Methods used:");
  if (InflationFactorOfPercent(g.InflationFactorPercent()) == InflationFactorOfPercent("80%")) {
    ++row;
    grid_.SetTextRC(row, 1, grid_.TextRC(row, 1) + "(Old Regs. Method)");
  }
  ++row;
  // Bold is set directly here, not through highlight(), so a temporary calculation alone brings no
  // regulations warning.
  if (!g.PutAsideBlsWeightsCode().empty()) {
    tenPercent += " <<<<<<<<<<<Temporary 10% method used for pro forma calculation >>>>>>>>>>>";
    grid_.SetSelection(row, 1, row, 1);
    grid_.SetSelectionFontBold(true);
  }
  grid_.SetTextRC(row, 1, "10% Method used(BLS Weights used)?: " + tenPercent);
  const bool tenOn = g.TenPercentPools(0) > 0;
  // Three mismatches are marked: the total dollar denominator under the new regulations, no 10%
  // method under the old ones, and BLS weights pool totals under the old ones.
  if ((tenOn && regs.newRegs && g.BlsWeightsPoolTotal() == 0) || (!tenOn && !regs.newRegs) ||
      (tenOn && !regs.newRegs && g.BlsWeightsPoolTotal() == 1)) {
    highlight();
  }
  if (!regs.newRegs) {
    ++row;
    grid_.SetTextRC(row, 1, "Dollar Weighting Method: " + weighting);
    if (g.HarmonicMean() == 1) highlight();
  }
  if (g.CostComplementsRequired() != 0) {
    ++row;
    grid_.SetTextRC(row, 1, "Cost Complements Used?: Yes(Old Regs. Method)");
    if (regs.newRegs) highlight();
  }
  ++row;
  // The last three characters of the note choose the table: "CPI" contains a C and gives Table 3,
  // "PPI" does not and gives Table 9.
  String family = Right(g.InflationRatesNote, 3) + " ";
  family += InStr(family, "C") > 0 ? "Detailed Reports Table 3" : "Detailed Reports Table 9";
  grid_.SetTextRC(row, 1, "U.S. Bureau of Labor Statistics inflation indexes source:  " + family);
  // RegsMethodWarning is set only when a line was highlighted: 1 for old methods in a new period,
  // 2 for the reverse.
  if (highlighted) {
    ++row;
    grid_.SetTextRC(row, 1, "The methods shown in bold & underlined above are highlighted because these are");
    if (regs.newRegs) {
      ++row;
      grid_.SetTextRC(row, 1, "Old Regs. methods used for a period on or after the Dec., 2001 New Regs. effective date");
      g.RegsMethodWarning() = 1;
      if (regs.deferralWindow) {
        ++row;
        grid_.SetTextRC(row, 1, "however taxpayers with year ends ending between Dec., 2001 and Nov., 2002 can");
        ++row;
        grid_.SetTextRC(row, 1, "defer adoption of the new Regs. until the next year end.");
      }
    } else {
      ++row;
      grid_.SetTextRC(row, 1, "New Regs. methods used for a period before the Dec., 2001 New Regs. effective date.");
      g.RegsMethodWarning() = 2;
    }
  }
}

}  // namespace tw
