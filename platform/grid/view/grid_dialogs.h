// The workbook grid's two built-in dialogs, which screens open from their menus:
// - the page-setup dialog: the current sheet's orientation, paper, margins, header and
//   footer, print range, rows repeated on every page and fit-to-pages;
// - the insert dialog: opens empty cells at the selection (shifting cells right or down)
//   or inserts entire rows or columns.
// The editing logic is plain code over the WorkbookGrid (read, check, apply) so that it
// can be used and tested without a window; the Qt dialogs only edit its values.
//
// Protection: inserting moves cells, so it is refused on a locked sheet (the grid's
// cells are locked by default and the grid refuses changes to locked cells of a locked
// sheet). An insert that would push cells holding values off the shown sheet (beyond
// MaxRow / MaxCol) or off the grid is refused too, so that no value is lost or hidden.
// Refusals are told through the message-box service and change nothing.
#pragma once

#include <QDialog>
#include <functional>

#include "platform/basic/types.h"
#include "platform/grid/workbook_grid.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace tw {

// ---- Page setup (current sheet) ----

// The page settings the page-setup dialog edits.
struct PageSetupSettings {
  bool landscape = false;
  int paper_size = 1;  // 1 letter, 5 legal; another code (read from a workbook) is kept
  double margin_left = 0.75, margin_right = 0.75, margin_top = 1.0, margin_bottom = 1.0;  // inches
  String header_text, footer_text;
  String print_range;    // "" = the used area
  String repeat_titles;  // rows repeated at the top of every page, "" = none
  bool fit_to_pages = false;
  int fit_pages_wide = 1, fit_pages_tall = 1;
  bool operator==(const PageSetupSettings&) const = default;
};

inline constexpr int kPaperLetter = 1;
inline constexpr int kPaperLegal = 5;
inline constexpr int kMaxFitPages = 999;

// The current sheet's settings.
PageSetupSettings ReadPageSetupSettings(const WorkbookGrid& grid);
// "" when the settings can be applied; otherwise the message that says what is wrong
// (a margin outside 0..20 inches or of half the paper's width or more, which the printer
// would ignore; while fitting, a page count outside 0..999, 0 meaning automatic; a print
// area that is no cell reference; rows to repeat that are no reference to rows).
String PageSetupProblem(const PageSetupSettings& settings);
// Applies the settings to the current sheet. Settings with a problem raise
// BasicError(kGridErrInvalidArgument, the problem) and change nothing. The fit scale and
// the settings the dialog does not show (header and footer margins, page options, page
// breaks) are kept.
void ApplyPageSetupSettings(WorkbookGrid& grid, const PageSetupSettings& settings);

// ---- Insert (current sheet, first selected range) ----

enum class InsertShift {
  kCellsRight,    // the selected cells and those right of them in the same rows move right
  kCellsDown,     // the selected cells and those below them in the same columns move down
  kEntireRow,     // whole rows are inserted above the selected rows
  kEntireColumn,  // whole columns are inserted left of the selected columns
};

// kRefusedByRule: a cell the insert would move cannot take at its new place what it holds
// (WorkbookGrid::InsertCellsByRules); the grid's RefusedEntry names it.
enum class InsertOutcome { kInserted, kSheetLocked, kCellsWouldBeLost, kRefusedByRule };

// What the dialog proposes for the selection: whole rows selected -> entire row, whole
// columns -> entire column, otherwise shift cells down.
InsertShift DefaultInsertShift(const WorkbookGrid& grid);
// Inserts as many cells (rows, columns) as the first selected range covers, at that
// range. With whole columns selected, shifting right inserts whole columns; with whole
// rows selected, shifting down inserts whole rows. An insert sets the grid's Modified
// mark; a refusal changes nothing. Every cell the insert moves is judged at its new place
// by the columns' rules (InsertCellsByRules).
InsertOutcome InsertCellsAtSelection(WorkbookGrid& grid, InsertShift shift);
// The message that tells the user why an insert into `grid` was refused ("" for kInserted).
String InsertRefusalMessage(InsertOutcome outcome, const WorkbookGrid& grid);

// The cells an insert at the selection opens, as WorkbookGrid::InsertCellsByRules takes
// them: rows row1..row2 and columns col1..col2 (-1 for whole rows or columns) and the shift
// (kShiftHorizontal, kShiftVertical, kShiftRows, kShiftColumns).
struct InsertBlock {
  Long row1 = 1, col1 = 1, row2 = 1, col2 = 1;
  int shift = kShiftVertical;
};
InsertBlock InsertBlockAtSelection(const WorkbookGrid& grid, InsertShift shift);
// A screen's own check of an insert before it is made: why the insert is refused, or "".
using InsertCheck = std::function<String(const WorkbookGrid& grid, const InsertBlock& block)>;

// ---- The dialogs ----

// The page-setup dialog over the current sheet of `grid`. It opens with the sheet's
// settings; OK checks them (a problem is shown in a message box and the dialog stays
// open) and applies them; Cancel changes nothing.
class PageSetupDialog : public QDialog {
  Q_OBJECT
 public:
  PageSetupDialog(WorkbookGrid& grid, QWidget* parent = nullptr);

  // What the fields hold (a margin the user left as shown keeps its exact value).
  PageSetupSettings Settings() const;
  void SetSettings(const PageSetupSettings& settings);

  void accept() override;

 private:
  PageSetupSettings FieldValues() const;  // the fields as they read

  WorkbookGrid& grid_;
  PageSetupSettings shown_;         // the settings last put into the fields
  PageSetupSettings shown_fields_;  // how the fields read right after that
  QRadioButton* portrait_ = nullptr;
  QRadioButton* landscape_ = nullptr;
  QComboBox* paper_ = nullptr;
  QDoubleSpinBox* margin_left_ = nullptr;
  QDoubleSpinBox* margin_right_ = nullptr;
  QDoubleSpinBox* margin_top_ = nullptr;
  QDoubleSpinBox* margin_bottom_ = nullptr;
  QLineEdit* header_ = nullptr;
  QLineEdit* footer_ = nullptr;
  QLineEdit* print_range_ = nullptr;
  QLineEdit* repeat_titles_ = nullptr;
  QCheckBox* fit_ = nullptr;
  QSpinBox* fit_wide_ = nullptr;
  QSpinBox* fit_tall_ = nullptr;
};

// The insert dialog over the selection of `grid`. It opens with DefaultInsertShift; OK
// inserts (a refusal, the screen's `check` first, is shown in a message box and the dialog
// stays open); Cancel changes nothing.
class InsertCellsDialog : public QDialog {
  Q_OBJECT
 public:
  InsertCellsDialog(WorkbookGrid& grid, QWidget* parent = nullptr, InsertCheck check = {});

  InsertShift Choice() const;
  void SetChoice(InsertShift shift);

  void accept() override;

 private:
  WorkbookGrid& grid_;
  InsertCheck check_;
  QRadioButton* right_ = nullptr;
  QRadioButton* down_ = nullptr;
  QRadioButton* row_ = nullptr;
  QRadioButton* column_ = nullptr;
};

// Show the dialogs modally over `parent` for the screens' menu commands. True when OK
// applied the settings (made the insert). On a locked sheet the insert dialog is not
// shown: the refusal is told at once and false returned. `check` is the screen's own check
// of an insert (InsertCellsDialog).
bool RunPageSetupDialog(WorkbookGrid& grid, QWidget* parent);
bool RunInsertCellsDialog(WorkbookGrid& grid, QWidget* parent, InsertCheck check = {});

// Tests: while a driver is set, the Run functions hand it the built dialog instead of
// running the dialog's own event loop; the driver sets fields and calls accept() or
// reject() (doing neither counts as Cancel). nullptr restores the modal dialogs. Returns
// the previous driver.
using GridDialogDriver = std::function<void(QDialog& dialog)>;
GridDialogDriver SetGridDialogDriver(GridDialogDriver driver);

}  // namespace tw
