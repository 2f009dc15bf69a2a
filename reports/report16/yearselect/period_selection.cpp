/*
 * Turns the closed periods into combo entries and the chosen text back into a period number, and
 * words the captions, explanations and trace lines around that choice. PeriodSelectionEntries and
 * MatchSelectedPeriod both read g.PeriodsClosed and g.PeriodName, so these must not change between
 * filling the combo and matching the choice. The texts are chosen by ReportSelector first, and the
 * main caption is then made from them. Nothing here writes to the shared state; the matched period
 * goes back to the caller.
 */
#include "reports/report16/yearselect/period_selection.h"

#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"

namespace tw {

PeriodSelectionTexts Report16PeriodSelectionTexts(Integer reportSelector) {
  auto texts = [](const char* n) {
    PeriodSelectionTexts t;
    t.known = true;
    t.reportNumber = n;
    t.command1Caption = String("View Report ") + n;
    t.windowCaption = String(" Report ") + n + " Period Selection";
    return t;
  };
  switch (reportSelector) {
    // Both selector values share the number 16, so these texts do not show whether UNICAP was
    // asked for.
    case HistoryReport16:
    case HistoryReport16Unicap:
      return texts("16");
    case HistoryReport17:
      return texts("17");
    case HistoryReport16a:
      return texts("16a");
    default:
      return PeriodSelectionTexts{};
  }
}

String PeriodSelectionMainCaption(const String& variantCaption, bool rebase, const PeriodSelectionTexts& texts) {
  // Tested first, so in rebase mode the selected report has no influence on the caption.
  if (rebase) return kRebaseWindowCaption;
  if (!texts.known || texts.reportNumber.empty()) return variantCaption;
  return "REPORT " + texts.reportNumber + " PERIOD SELECTION";
}

std::vector<String> PeriodSelectionEntries() {
  std::vector<String> entries;
  for (Integer i = g.PeriodsClosed; i >= 1; --i) {
    const String label = g.PeriodName.Get(i);
    entries.push_back(i == g.PeriodsClosed ? label + kLastPeriodClosedSuffix : label);
  }
  return entries;
}

// Comparing only the start of the text lets the first entry match in spite of its suffix. With
// three closed periods labelled 2001, 2002 and 2003, "2003 (last period closed)" gives 3 and
// "2001" gives 1.
Integer MatchSelectedPeriod(const String& text, Integer current) {
  Integer selected = current;
  for (Integer i = g.PeriodsClosed; i >= 1; --i) {
    const String label = g.PeriodName.Get(i);
    if (text.compare(0, label.size(), label) == 0 && text.size() >= label.size()) {
      selected = i;
      break;
    }
  }
  // With no period closed the loop does not run and the result is 0, whatever `current` was.
  if (selected < 1 || selected > g.PeriodsClosed) selected = g.PeriodsClosed;
  return selected;
}

std::vector<String> PeriodSelectionViewLabels(const String& n, const String& optionReports) {
  const String p = g.PeriodName.Get(g.PeriodsClosed);
  // The order is the contract: the texts go to the labels by index, so one put in between moves
  // all later ones to another label.
  return {
      "Report " + n + " displays each pool's LIFO history with a row for each year the pool has been on LIFO. ",
      "The far right columns of this report display the layers remaining as of a period-end. ",
      "This period will be " + p + ", the last period closed unless a different period is specified. ",
      "If you want this report to display the layers remaining as of a period earlier than " + p +
          ", please specify this period from the list of periods in the drop down box above.",
      "If you press the Enter key without specifying a period, Report " + n +
          " will be displayed showing the layers remaining as of " + p + ".",
      // The setting named as the company setup screen shows it, so that the user finds it there.
      "If you do not want this year selection option to appear before displaying " + optionReports +
          ", go to Company Setup and select No at \"Show option to display Rpts. 16 and 17 layers as of year "
          "selected:\".",
  };
}

String PeriodSelectionRebaseLabel() {
  return "If a year other than " + Trim(g.PeriodName.Get(g.PeriodsClosed)) +
         " is to be the new base year, select the year above.";
}

void TracePeriodSelection(const String& screen, bool entry) {
  LogStamped("+++++++++++++++ " + screen + " Command1 Click " + (entry ? "Entry" : "Exit") +
             " ++++++++++++++++   " + g.CompanyName + "  " + "Computer Name = " + g.ComputerName +
             "  TWS Ver = " + g.ProgramVersion + "  ");
  LogTrace(" HoldSysInfoData = " + g.HoldSysInfoData);
  String current;
  // An unreadable current directory is traced as an empty text, so the remaining trace lines are
  // still written.
  try {
    current = CurrentDirectory();
  } catch (const std::exception&) {
    current = String();
  }
  LogTrace(" CurDir = " + current);
  LogTrace(" DiskDriveDefault = " + g.DiskDriveDefault);
  LogTrace(" WherePathHold = " + g.WherePathHold);
  LogTrace(" OrigDiskDriveDefault = " + g.OrigDiskDriveDefault);
  LogTrace("  ");
}

}  // namespace tw
