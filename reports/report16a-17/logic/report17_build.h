// The Report 17 workbook build ("Pool Histories"): one sheet per reportable pool, named by
// its number, with the pool's items period by period (columns), its layer blocks (what is
// left of each layer in every later period, at base, at retail, at LIFO cost and with
// UNICAP costs), its LIFO reserve and expense; and, when there is more than one sheet, a
// last sheet "Combined" holding the sums over the pools. Built from the shared state
// (`tw::g`) each time the screen loads, for the selected period (ReportPeriod).
//
// The combined sheet is laid out like a pool sheet but holds only the sums: a cell the
// sums do not define stays empty.
//
// A failure anywhere ends the build with "Error " and the error's description (a message
// box, or the problem log while reports are printed automatically); the sheets built so
// far stay.
#pragma once
#include <functional>
#include <vector>

#include "platform/basic/types.h"

namespace tw {

class WorkbookGrid;

enum class Report17Block { kBase, kRetail, kCost, kUnicap, kWithUnicap };

// Where the rows of a Report 17 sheet are (0: the sheet has no such row).
struct Report17Layout {
  Integer periods = 0;
  bool retail = false;
  bool unicap = false;
  bool priced = false;  // ShowsInflatorRows(method): rows 10 and 11
  Long rowCumInflator = 0, rowLayerChange = 0;
  Long rowLifoCc = 0, rowChangeAtCost = 0, rowFifoCc = 0, rowCostFifo = 0;
  Long rowUnicapRatio = 0;
  struct Block {
    Report17Block kind;
    String label;
    Long labelRow;  // layer i is row labelRow + i; Totals row labelRow + periods + 1
  };
  std::vector<Block> blocks;
  Long reserveRow = 0;
  Long expenseRow = 0;  // the last row
  Long maxCol = 0;

  const Block* Find(Report17Block kind) const;
  Long TotalsRow(const Block& b) const { return b.labelRow + periods + 1; }
};

// The layout for `periods` periods under the company's method and the UNICAP choice.
Report17Layout MakeReport17Layout(Integer periods, bool retail, bool unicap, Integer layerPricingMethod);

struct Report17BuildHooks {
  // The main menu's status line: shown with its text while the sheets are built; hidden
  // (visible false) at the end.
  std::function<void(bool visible, const String& text)> status;
};

struct Report17BuildResult {
  bool completed = false;
  Long sheets = 0;
  bool combined = false;      // the last sheet is "Combined"
  bool hidePrintAll = false;  // one pool: "Print all Pools" hidden, the other button "Print"
  std::vector<Integer> pools;  // the pool of each pool sheet, in sheet order
  Report17Layout layout;
  String failure;  // "Error " & description when the build stopped
};

Report17BuildResult BuildReport17Workbook(WorkbookGrid& tblRpt17, const Report17BuildHooks& hooks = {});

String Report17Title(bool unicap);
inline constexpr const char* kReport17MainWindowCaption = "REPORT 17 (Pool Histories)";

// Tests: called before each step with the pool (PoolCount + 1 on the combined sheet) and the
// step's name; a hook that throws makes that step fail. Empty: none.
void SetReport17StepHook(std::function<void(Integer pool, const String& step)> hook);

}  // namespace tw
