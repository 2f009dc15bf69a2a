// What the Start command of the IPIC data input screen does around the calculation run:
// the data sheet it records, the route by the run's status, the warnings after a run with
// results, the question that turns results into company data (the base-period layer) and
// the Report 26 exception.
#pragma once
#include <functional>

#include "platform/basic/types.h"

namespace tw {

// IpicDataSheetName and IpicDataSheetNumber: the sheet shown when the workbook has more than one, else "" and 1.
void RecordDataSheet(Long sheetCount, Long shownSheet, const String& shownSheetName);

// With pool cost complements in use (CostComplementsRequired): poolcc.xlp of the company folder, else of
// the current folder, loaded into PoolCostComplement; never a file named by another company,
// and nothing of an earlier load (the complements are cleared first). Neither there: a
// message says so, and the run goes on without pool cost complements. The current folder's
// file is named to the user before the run takes it. The company's file that could not be
// looked for is read all the same (its read says why it cannot be), never the current
// folder's in its place. False when the workbook's complements were not loaded (the loader
// has said why): the run does not go on.
bool LoadPoolCostComplements();

// Where the program goes after the run, by the status left in IpicStatus.
enum class RunRoute { IpicMenu, PoolNumbers, Reports, DataScreen };

// The screens the route opens, through the program's registered openers.
struct RunRouteOpeners {
  std::function<void()> ipicMenu;     // the IPIC menu shown again, maximised
  std::function<void()> poolNumbers;  // the pool number screen with the focus on its grid
  std::function<void()> reports;      // a new reports window of the run
};

// -1 and -3 (abandoned, a reference file missing): the IPIC menu; -2: the pool numbers;
// -4 (sheet lines to correct): back on the data input screen, which stays open with the
// sheet as typed (no opener); any other value: the run's reports. IpicStatus becomes 0 on
// every route but the reports; the run's year (IpicYear) stays as it is on every route.
RunRoute RouteByRunStatus(const RunRouteOpeners& openers);

// The pools whose last LIFO cost complement (not 1) differs from their FIFO cost
// complement last period; the history is read once through one batch.
Integer CountCostComplementChanges();

// After a run with results: the cost complement warning (retail and cost dollars, a history
// file, one pool or more), the sheet's shape cleared, the regs-method warning of Report 23S
// and the reassignment warning.
void ShowRunWarnings(Integer reassignmentRequired);

// The base-period layer from the run's dollars by pool, asked only for a company without
// any history file whose run is for its first and last closed period 1 and whose last pool
// holds dollars. All pools' layers are written in one batch or none. True when written. A
// history file that could not be looked for (a folder that cannot be listed) is said so,
// naming the folder, and nothing is asked or written.
bool CreateBaseLayerFromIpic(const std::function<void()>& refreshMainMenu);

// The Report 26 exception message when Report 26 is wanted and the run found one.
void ShowReport26Exception();

// What the run and the steps after it need of the program.
struct IpicRunFollowUp {
  std::function<void()> runCalculation;   // the calculation driver
  RunRouteOpeners openers;
  std::function<void()> refreshMainMenu;  // the main menu's captions after a base layer
  std::function<void()> focusReports;     // the focus on the reports window's grid
};

// The sheet recorded, the pool cost complements loaded (when they were not, the data input
// screen stays as it is and nothing runs), the calculation run and routed by its status; after a run with
// results: the index months the driver put aside and a temporary use of the IPIC settings
// undone, the settings file written (the run's index years are kept), the warnings, the
// base-period layer, the focus on the reports and the Report 26 exception (the run itself
// asked whether to keep the pools of its automatic pooling, before it saved anything). A run
// that saved nothing (RunSavesNothing) writes no settings.
RunRoute RunCalculationAndFollowUp(Long sheetCount, Long shownSheet, const String& shownSheetName,
                                   Integer reassignmentRequired, const IpicRunFollowUp& hooks);

}  // namespace tw
