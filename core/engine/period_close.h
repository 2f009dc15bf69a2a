// Period close and unclose of the open company (DiskDriveDefault).
//
// ClosePeriod turns the inputs of the period under way (CurrentInputsFile) into one more
// period of layer history for every pool and moves the company on by one period;
// UnclosePeriod takes the last closed period back. Both are all-or-nothing: the history
// files, coinfow.dat and the inputs file they rewrite are copied first (as
// "<name>.twbak" beside them) and put back when any step fails, so that the company is
// left exactly as it was, with a message naming the pool and the step.
//
// Questions and messages go through the dialog service (platform/basic/dialogs.h).
#pragma once

#include <functional>

#include "platform/basic/types.h"

namespace tw {

// Closes period PeriodsClosed + 1. Unless QuietMode is 1 the user confirms first
// ("CLOSE PERIOD END", default No); QuietMode is 0 afterwards. ErrorFlag is 1 when the
// close did not happen (declined, refused or failed), 0 after a close.
void ClosePeriod();

// Uncloses period PeriodsClosed (never the first one). Unless QuietMode is 1 the user
// confirms first ("UNCLOSE PERIOD END", default No). The inputs file of the period is
// rebuilt from its history first, so that it can be edited and closed again.
void UnclosePeriod();

// The label of a period as the close and unclose questions show it: trailing blanks
// removed, then everything after its last digit ("2009 FY" gives "2009"); a label
// without any digit is used whole (trimmed).
String ShortenPeriodLabel(const String& label);

// The six main-menu captions after a close or an unclose, L being PeriodsClosed:
// "Last Period Closed = " & label L, "HISTORICAL DATA(" & label 1 & " to " & label L & ")",
// "DATA INPUT FOR " & label L+1, "Data Input For " & label L+1 & " (Screen 3)",
// "Close " & label L+1, "Unclose " & label L.
struct MainMenuPeriodCaptions {
  String text3;      // Text3
  String frame1;     // Frame1
  String frame5;     // Frame5
  String command11;  // Command11
  String command9;   // Command9
  String command10;  // Command10
};
MainMenuPeriodCaptions CloseUncloseCaptions();

// The main menu registers its caption refresh (RefreshMainMenuCaptions in its
// close-and-unclose wording); close and unclose run it when they have finished.
// An empty function removes it.
void SetMainMenuCaptionRefresh(std::function<void()> refresh);

// For tests: called before each step of a close or unclose with the pool (0 for the
// company's own steps) and the step's name; a hook that throws a tw::BasicError makes
// that step fail. An empty function removes it.
using PeriodCloseStepHook = std::function<void(Integer pool, const String& step)>;
void SetPeriodCloseStepHook(PeriodCloseStepHook hook);

}  // namespace tw
