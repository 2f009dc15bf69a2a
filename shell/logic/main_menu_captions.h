// The main menu's captions and the visibility of its optional buttons, worked out from the
// shared state and the company folder (no screen involved).
//
// "last" is the label of period PeriodsClosed, "next" that of period PeriodsClosed + 1,
// "first" that of period 1. A company holds at most 100 periods: with all 100 closed there
// is no next period, and the captions that would name it say so instead of naming a
// period 101 (the close button is then disabled).
#pragma once
#include "core/state/program_state.h"
#include "platform/basic/types.h"

namespace tw {

inline constexpr const char* kMainMenuFrameCaption = "MAIN MENU";

// Label of period k, "" outside the period table.
String MenuPeriodLabel(long period);
// True while fewer than 100 periods are closed (a next period exists).
bool NextPeriodExists();

// Every caption of the main menu that follows the company's periods. The load and every
// later refresh (after a close, an unclose, the company setup or an IPIC run) write these
// same texts, so the menu reads alike however it came to the current period.
struct MainMenuCaptions {
  String frame1;     // "HISTORICAL DATA" or "HISTORICAL DATA(first to last)"
  String label4;     // "Version 5.4.14"
  String frame6;     // "PROJECTION(next)Report"
  String command9;   // "Close next"
  String command10;  // "Unclose last"
  String command11;  // "Enter Values For next (Screen 3)"
  String command20;  // "IPIC(Simplified LIFO) Data input/calc/reports/methods"
  String frame5;     // "NON-IPIC METHOD DATA INPUT FOR next" (when shown)
  String text3;      // "Last Period Closed=last"
  String command31;  // "Reports 23 and 24-IPIC Index Calculation Reports"
};
MainMenuCaptions ComputeMainMenuCaptions();

// Text3 as the activation writes it: "Last Period Closed=" & last.
String LastPeriodClosedText();

// A retail company (RetailOrCost 1) has no projection frame and no Report 1 button.
bool ProjectionShown();
// The non-IPIC data input frame and Screen 3 button: a file matching WherePath & "*Bhist.dat"
// (or WherePath & "Bhist.dat" in a folder that cannot be listed, FileMayExist), or a named pool based in the next period (its base data are entered on Screen 3, so a new
// company whose pools all start there has no history to enter first).
bool NonIpicInputShown();
bool PoolBasedInNextPeriod();
// The six "With UNICAP" buttons: DiskDriveDefault & "uccrates.xlp" and WherePath & "Bhist.dat",
// each there or not to be looked for in a folder that cannot be listed (FileMayExist).
bool UnicapButtonsShown();
// The IPIC reports button: a file matching DiskDriveDefault & "i*.xlp".
bool IpicReportsButtonShown();
// True when the name of some pool (1 to 150) holds "~" (a FIFO pool).
bool FifoPoolsNamed();

}  // namespace tw
