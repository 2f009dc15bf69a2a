// The period selection before the pool-history reports, without the screen: the list of
// closed periods, the matching of the chosen text, the explanatory texts and the trace
// lines. The texts that differ between the reports that use a period selection (the
// report number, the captions, the reports it opens) are a variant's parameters, so that
// another report's period selection can reuse everything else.
#pragma once

#include <vector>

#include "platform/basic/types.h"

namespace tw {

inline constexpr const char* kPeriodSelectionMainCaption = "REPORT 16 PERIOD SELECTION";
inline constexpr const char* kLastPeriodClosedSuffix = " (last period closed)";
inline constexpr const char* kRebaseButtonCaption = "UPDATE BASE YEAR";
inline constexpr const char* kRebaseWindowCaption = "UPDATE BASE YEAR FOR ALL POOLS";

// What a variant shows for one value of ReportSelector. `known` is false for a value the
// variant does not open (its captions then stay as they were).
struct PeriodSelectionTexts {
  bool known = false;
  String reportNumber;    // "16", "17", "16a"
  String command1Caption; // "View Report 16"
  String windowCaption;   // " Report 16 Period Selection" (with its leading blank)
};

// The Reports 16, 16a and 17 variant: 1 and 2 Report 16, 3 Report 17, 4 Report 16a.
PeriodSelectionTexts Report16PeriodSelectionTexts(Integer reportSelector);

// The main window's caption over the screen: in the rebase mode kRebaseWindowCaption; else
// the caption of the report it opens ("REPORT 16a PERIOD SELECTION"), or `variantCaption`
// when the variant does not open the selected report.
String PeriodSelectionMainCaption(const String& variantCaption, bool rebase, const PeriodSelectionTexts& texts);

// The combo entries, from the last closed period down to period 1; the first reads
// label & " (last period closed)". Empty when no period is closed.
std::vector<String> PeriodSelectionEntries();

// The period the chosen text names: searching from the last closed period down, the first
// whose label the text begins with; `current` when none does. A result outside 1 to
// PeriodsClosed becomes PeriodsClosed.
Integer MatchSelectedPeriod(const String& text, Integer current);

// Label2 .. Label7 of the view mode for report `reportNumber` (index 0 is Label2); Label7
// names the reports the company's years option shows this screen before (`optionReports`).
inline constexpr const char* kReport16YearsOptionReports = "Reports 16 and 17";
std::vector<String> PeriodSelectionViewLabels(const String& reportNumber,
                                              const String& optionReports = kReport16YearsOptionReports);
// Label2 of the rebase mode.
String PeriodSelectionRebaseLabel();

// The trace lines written when the view button is pressed (entry) and when it has done its
// work (exit), under the screen name `screen` ("frm16Year").
void TracePeriodSelection(const String& screen, bool entry);

}  // namespace tw
