/*
 * Sets up pages and inserts cells at the selection, each as plain functions that work on a
 * WorkbookGrid and a dialog that gathers the choices and calls them. Page settings go from the
 * grid into PageSetupSettings, into the fields, back out through Settings(), past PageSetupProblem
 * and into the grid. An insert turns the selection into an InsertBlock, looks for values that
 * would be pushed off the sheet, and then lets the grid do the insert. A refusal is told in a
 * message and leaves the dialog open. Both dialogs run through Run, where a driver can stand in
 * for the user.
 */
#include "platform/grid/view/grid_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/basic/dialogs.h"
#include "platform/basic/encoding.h"
#include "platform/basic/error.h"

namespace tw {

namespace {

// The grid's strings are Windows-1252 and Qt's are Unicode, so each text that enters or leaves a
// field goes through this pair, with UTF-8 as the step between.
QString ToQ(const String& text) { return QString::fromStdString(Cp1252ToUtf8(text)); }
String FromQ(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

constexpr double kMaxMargin = 20.0;  // inches, as the grid accepts them

bool IsReference(const String& text) {
  // An empty text is accepted because the print area and the repeated rows are both optional. A
  // text the parser rejects by raising an error counts as invalid here, so that the caller can
  // answer with its own message.
  if (text.empty()) return true;
  try {
    return !ParseGridReference(text).empty();
  } catch (const BasicError&) {
    return false;
  }
}

// Only the rows of the first range count; whole columns name no rows.
bool NamesRows(const String& text) {
  if (text.empty()) return true;
  try {
    std::vector<GridRange> ranges = ParseGridReference(text);
    return !ranges.empty() && !ranges.front().WholeColumns();
  } catch (const BasicError&) {
    return false;
  }
}

// The one driver shared by both dialogs, empty until SetGridDialogDriver stores one. Being a local
// static, it is built at its first use and so doesn't depend on the order in which files are
// initialized.
GridDialogDriver& Driver() {
  static GridDialogDriver driver;
  return driver;
}

// Runs the dialog (or hands it to the test driver); true when it was accepted.
bool Run(QDialog& dialog) {
  if (Driver()) {
    GridDialogDriver driver = Driver();  // a copy: the driver may replace itself
    driver(dialog);
  } else {
    dialog.exec();
  }
  // The result is read from the dialog, not from exec(), because a driver may accept or reject it
  // without exec() ever running. A dialog that is neither accepted nor rejected still has Qt's
  // initial result, Rejected, and so counts as cancelled.
  return dialog.result() == QDialog::Accepted;
}

void Tell(const String& message, const String& title) { MsgBox(message, vbOKOnly + vbExclamation, title); }

const char kPageSetupTitle[] = "Page Setup";
const char kInsertTitle[] = "Insert";

}  // namespace

// ---------------------------------------------------------------------------------------
// Page setup

PageSetupSettings ReadPageSetupSettings(const WorkbookGrid& grid) {
  const GridPrintSettings& p = grid.CurrentSheetData().Print();
  // The print settings also hold a fit_scale, which is not copied; ApplyPageSetupSettings takes it
  // from the sheet again when it writes.
  PageSetupSettings s;
  s.landscape = p.landscape;
  s.paper_size = p.paper_size;
  s.margin_left = p.margin_left;
  s.margin_right = p.margin_right;
  s.margin_top = p.margin_top;
  s.margin_bottom = p.margin_bottom;
  s.header_text = p.header_text;
  s.footer_text = p.footer_text;
  s.print_range = p.print_range;
  s.repeat_titles = p.repeat_titles;
  s.fit_to_pages = p.fit_to_pages;
  s.fit_pages_wide = p.fit_pages_wide;
  s.fit_pages_tall = p.fit_pages_tall;
  return s;
}

String PageSetupProblem(const PageSetupSettings& s) {
  const double margins[] = {s.margin_left, s.margin_right, s.margin_top, s.margin_bottom};
  // Written as a negated range test so that a NaN margin, for which each comparison is false, is
  // refused too.
  for (double m : margins)
    if (!(m >= 0 && m <= kMaxMargin)) return "Each margin must be between 0 and 20 inches.";
  // The printer ignores a margin of half the paper's shorter side or more (letter and
  // legal are both 8.5 inches across; other sizes print as letter), so such a margin is
  // refused here rather than dropped without a word. Each margin below that half also
  // leaves room between opposite margins.
  const double half = 8.5 / 2;
  // The bound itself is refused: 4.24 passes, 4.25 does not. The margin fields accept up to
  // kMaxMargin, so a typed 5 is stopped here and not by the field.
  for (double m : margins)
    if (m >= half) return "Each margin must be less than half the paper's width (4.25 inches).";
  // Page counts matter only while fitting is on; with it off, odd counts left in a workbook don't
  // stop the user from changing other settings.
  if (s.fit_to_pages && (s.fit_pages_wide < 0 || s.fit_pages_wide > kMaxFitPages || s.fit_pages_tall < 0 ||
                         s.fit_pages_tall > kMaxFitPages))
    return "The number of pages to fit to must be between 0 (automatic) and 999.";
  if (!IsReference(s.print_range)) return "The print area is not a valid cell reference, such as A1:H40.";
  // A block of cells such as A1:C4 passes as well, since its rows can be taken; whole columns such
  // as A:C do not.
  if (!IsReference(s.repeat_titles) || !NamesRows(s.repeat_titles))
    return "The rows to repeat at the top must be rows, such as 1:4.";
  return String();
}

void ApplyPageSetupSettings(WorkbookGrid& grid, const PageSetupSettings& s) {
  // All values are checked before the first setter runs, so refused settings leave the grid as it
  // was. The dialog has checked them already, but other callers may come straight here.
  if (String problem = PageSetupProblem(s); !problem.empty()) RaiseError(kGridErrInvalidArgument, problem);
  grid.SetLandscapePages(s.landscape);
  // The paper size is changed in a copy of the current page setup, which is then written back, so
  // its other values stay as read. The copy is taken after the orientation is set, so any
  // orientation it carries is the new one.
  GridPageSetup paper = grid.PageSetupObject();
  paper.PaperSizeCode = s.paper_size;
  grid.ApplyPageSetup(paper);
  grid.SetPageMarginLeft(s.margin_left);
  grid.SetPageMarginRight(s.margin_right);
  grid.SetPageMarginTop(s.margin_top);
  grid.SetPageMarginBottom(s.margin_bottom);
  grid.SetPageHeaderText(s.header_text);
  grid.SetPageFooterText(s.footer_text);
  grid.SetPrintRangeText(s.print_range);
  grid.SetRepeatTitlesText(s.repeat_titles);
  // The sheet's own scale is passed back unchanged, as the settings don't carry one. Mind the
  // argument order: pages tall come before pages wide.
  grid.FitPrintToPages(grid.CurrentSheetData().Print().fit_scale, s.fit_to_pages, s.fit_pages_tall,
                       s.fit_pages_wide);
}

// ---------------------------------------------------------------------------------------
// Insert

namespace {

// The first selected range as a block of cells of the shown sheet.
struct Block {
  // Corners are inclusive and count from 1, with r1 <= r2 and c1 <= c2 once SelectedBlock has
  // filled them.
  Long r1 = 1, c1 = 1, r2 = 1, c2 = 1;
  bool whole_rows = false, whole_cols = false;
};

Block SelectedBlock(const GridSheet& s) {
  // Without a selected range the active cell serves as a block of one cell. Of several selected
  // ranges only the first is used.
  GridRange r{s.ActiveRow(), s.ActiveCol(), s.ActiveRow(), s.ActiveCol()};
  if (!s.SelectionRanges().empty()) r = s.SelectionRanges().front();
  Block b;
  b.whole_cols = r.WholeColumns();
  b.whole_rows = r.WholeRows();
  // A range can be selected from any corner, so the corners are put in order. Whole columns get
  // real row numbers instead of the range's own: columns C:D on a sheet of 50 rows become rows 1
  // to 50, columns 3 to 4.
  b.r1 = b.whole_cols ? 1 : std::min(r.row1, r.row2);
  b.r2 = b.whole_cols ? s.MaxRow() : std::max(r.row1, r.row2);
  b.c1 = b.whole_rows ? 1 : std::min(r.col1, r.col2);
  b.c2 = b.whole_rows ? s.MaxCol() : std::max(r.col1, r.col2);
  return b;
}

// Whether moving the cells of lanes lane1..lane2 (rows for a move across, columns for a
// move down) from position `from` on by `n` would take a value that is shown now past
// the sheet's shown edge, or any value past the grid's last row or column.
bool WouldLoseValues(const GridSheet& s, bool across, Long lane1, Long lane2, Long from, Long n) {
  const Long edge = across ? s.MaxCol() : s.MaxRow();
  const Long last = across ? kMaxGridCols : kMaxGridRows;
  bool lost = false;
  s.ForEachCell([&](Long row, Long col, const GridCell& cell) {
    // The callback can't end the walk over the cells, so after the first loss it only skips the
    // rest.
    if (lost || !cell.HasValue()) return;
    const Long lane = across ? row : col;
    const Long pos = across ? col : row;
    if (lane < lane1 || lane > lane2 || pos < from) return;
    // With 10 shown columns and 2 inserted, a value in column 9 would land in 11 and counts as
    // lost. One in column 12 is already beyond the shown edge, so its move to 14 hides nothing
    // new; it is lost only if it passes the grid's last column.
    if ((pos <= edge && pos + n > edge) || pos + n > last) lost = true;
  });
  return lost;
}

}  // namespace

InsertShift DefaultInsertShift(const WorkbookGrid& grid) {
  const Block b = SelectedBlock(grid.CurrentSheetData());
  // Rows are asked first, so a selection that is both whole rows and whole columns defaults to
  // inserting rows.
  if (b.whole_rows) return InsertShift::kEntireRow;
  if (b.whole_cols) return InsertShift::kEntireColumn;
  return InsertShift::kCellsDown;
}

InsertBlock InsertBlockAtSelection(const WorkbookGrid& grid, InsertShift shift) {
  const Block b = SelectedBlock(grid.CurrentSheetData());
  // Whole columns have no cells to their right that could move apart from their columns, so
  // shifting right becomes inserting columns; whole rows shifted down likewise become inserted
  // rows. The other two pairings stay as chosen.
  if (shift == InsertShift::kCellsRight && b.whole_cols) shift = InsertShift::kEntireColumn;
  if (shift == InsertShift::kCellsDown && b.whole_rows) shift = InsertShift::kEntireRow;
  switch (shift) {
    case InsertShift::kCellsRight:
      return {b.r1, b.c1, b.r2, b.c2, kShiftHorizontal};
    case InsertShift::kEntireColumn:
      // -1 marks the direction in which the insert is not limited: no row bounds for whole columns
      // here, and no column bounds for whole rows below.
      return {-1, b.c1, -1, b.c2, kShiftColumns};
    case InsertShift::kCellsDown:
      return {b.r1, b.c1, b.r2, b.c2, kShiftVertical};
    case InsertShift::kEntireRow:
      break;
  }
  // Entire rows are returned after the switch, so that the function has a result on every path.
  return {b.r1, -1, b.r2, -1, kShiftRows};
}

InsertOutcome InsertCellsAtSelection(WorkbookGrid& grid, InsertShift shift) {
  // The tests run from the lock to the lost values to the grid's own rules, and the insert happens
  // only in the last of these steps. A refusal from the first two therefore leaves the grid
  // untouched.
  if (grid.SheetLocked()) return InsertOutcome::kSheetLocked;
  const GridSheet& s = grid.CurrentSheetData();
  const InsertBlock b = InsertBlockAtSelection(grid, shift);
  // For whole columns or rows, the count across the -1 pair comes out as 1 and means nothing; each
  // case below uses only the count along its own direction of movement. Columns 3 to 4 give cols =
  // 2.
  const Long cols = b.col2 - b.col1 + 1;
  const Long rows = b.row2 - b.row1 + 1;
  switch (b.shift) {
    case kShiftHorizontal:
      if (WouldLoseValues(s, true, b.row1, b.row2, b.col1, cols)) return InsertOutcome::kCellsWouldBeLost;
      break;
    case kShiftColumns:
      // Inserting whole columns moves the cells of each row, so the lanes run over all rows the
      // grid can have, not just the selected ones. The row case below does the same over all
      // columns.
      if (WouldLoseValues(s, true, 1, kMaxGridRows, b.col1, cols)) return InsertOutcome::kCellsWouldBeLost;
      break;
    case kShiftVertical:
      if (WouldLoseValues(s, false, b.col1, b.col2, b.row1, rows)) return InsertOutcome::kCellsWouldBeLost;
      break;
    default:
      if (WouldLoseValues(s, false, 1, kMaxGridCols, b.row1, rows)) return InsertOutcome::kCellsWouldBeLost;
      break;
  }
  if (!grid.InsertCellsByRules(b.row1, b.col1, b.row2, b.col2, b.shift)) return InsertOutcome::kRefusedByRule;
  // Reached only after the grid has accepted the insert, so a refused one doesn't mark the
  // workbook as changed.
  grid.SetModified(true);
  return InsertOutcome::kInserted;
}

String InsertRefusalMessage(InsertOutcome outcome, const WorkbookGrid& grid) {
  switch (outcome) {
    case InsertOutcome::kInserted:
      return String();
    case InsertOutcome::kRefusedByRule:
      // The text for this outcome comes from the grid, which is why this function needs it; the
      // other messages are fixed.
      return grid.RefusedEntry();
    case InsertOutcome::kSheetLocked:
      return "Cells cannot be inserted while the sheet is locked.";
    case InsertOutcome::kCellsWouldBeLost:
      return "Cells holding values cannot be shifted off the sheet. Insert fewer cells, or clear or move "
             "the last values first.";
  }
  return String();
}

// ---------------------------------------------------------------------------------------
// The page-setup dialog

namespace {

QDoubleSpinBox* MarginBox(QWidget* parent, const char* name) {
  auto* box = new QDoubleSpinBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setRange(0.0, kMaxMargin);
  // Two decimals mean that a margin of 0.333 is shown and read back as 0.33.
  // PageSetupDialog::Settings makes up for this when the user leaves the field alone.
  box->setDecimals(2);
  box->setSingleStep(0.25);
  return box;
}

QSpinBox* PagesBox(QWidget* parent, const char* name) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setRange(0, kMaxFitPages);
  // Qt shows this text in place of the lowest value, so a count of 0 reads as "Automatic".
  box->setSpecialValueText(QStringLiteral("Automatic"));
  return box;
}

QLineEdit* TextBox(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

QDialogButtonBox* OkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  // accept is virtual, so the OK button reaches the override of the dialog given here, with its
  // checks, and not plain QDialog::accept.
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace

PageSetupDialog::PageSetupDialog(WorkbookGrid& grid, QWidget* parent) : QDialog(parent), grid_(grid) {
  setObjectName(QStringLiteral("PageSetupDialog"));
  setWindowTitle(QString::fromLatin1(kPageSetupTitle));
  auto* layout = new QVBoxLayout(this);

  auto* page = new QGroupBox(QStringLiteral("Page"), this);
  auto* page_layout = new QGridLayout(page);
  portrait_ = new QRadioButton(QStringLiteral("&Portrait"), page);
  portrait_->setObjectName(QStringLiteral("Portrait"));
  landscape_ = new QRadioButton(QStringLiteral("&Landscape"), page);
  landscape_->setObjectName(QStringLiteral("Landscape"));
  paper_ = new QComboBox(page);
  paper_->setObjectName(QStringLiteral("Paper"));
  // Each entry carries its paper code as item data; the code, not the text or the position, is
  // what SetSettings looks up and FieldValues reads.
  paper_->addItem(QStringLiteral("Letter (8.5 x 11 in)"), kPaperLetter);
  paper_->addItem(QStringLiteral("Legal (8.5 x 14 in)"), kPaperLegal);
  page_layout->addWidget(new QLabel(QStringLiteral("Orientation:"), page), 0, 0);
  page_layout->addWidget(portrait_, 0, 1);
  page_layout->addWidget(landscape_, 0, 2);
  auto* paper_label = new QLabel(QStringLiteral("Paper si&ze:"), page);
  paper_label->setBuddy(paper_);
  page_layout->addWidget(paper_label, 1, 0);
  page_layout->addWidget(paper_, 1, 1, 1, 2);
  fit_ = new QCheckBox(QStringLiteral("&Fit to"), page);
  fit_->setObjectName(QStringLiteral("FitToPages"));
  fit_wide_ = PagesBox(page, "FitPagesWide");
  fit_tall_ = PagesBox(page, "FitPagesTall");
  auto* fit_row = new QHBoxLayout();
  fit_row->addWidget(fit_);
  fit_row->addWidget(fit_wide_);
  fit_row->addWidget(new QLabel(QStringLiteral("page(s) wide by"), page));
  fit_row->addWidget(fit_tall_);
  fit_row->addWidget(new QLabel(QStringLiteral("tall"), page));
  fit_row->addStretch();
  page_layout->addLayout(fit_row, 2, 0, 1, 3);
  layout->addWidget(page);
  connect(fit_, &QCheckBox::toggled, this, [this](bool on) {
    fit_wide_->setEnabled(on);
    fit_tall_->setEnabled(on);
  });

  auto* margins = new QGroupBox(QStringLiteral("Margins (inches)"), this);
  auto* margin_layout = new QFormLayout(margins);
  margin_left_ = MarginBox(margins, "MarginLeft");
  margin_right_ = MarginBox(margins, "MarginRight");
  margin_top_ = MarginBox(margins, "MarginTop");
  margin_bottom_ = MarginBox(margins, "MarginBottom");
  margin_layout->addRow(QStringLiteral("Le&ft:"), margin_left_);
  margin_layout->addRow(QStringLiteral("&Right:"), margin_right_);
  margin_layout->addRow(QStringLiteral("&Top:"), margin_top_);
  margin_layout->addRow(QStringLiteral("&Bottom:"), margin_bottom_);
  layout->addWidget(margins);

  auto* texts = new QGroupBox(QStringLiteral("Sheet"), this);
  auto* text_layout = new QFormLayout(texts);
  header_ = TextBox(texts, "Header");
  footer_ = TextBox(texts, "Footer");
  print_range_ = TextBox(texts, "PrintRange");
  repeat_titles_ = TextBox(texts, "RepeatTitles");
  text_layout->addRow(QStringLiteral("&Header:"), header_);
  text_layout->addRow(QStringLiteral("Foote&r:"), footer_);
  text_layout->addRow(QStringLiteral("Print &area:"), print_range_);
  text_layout->addRow(QStringLiteral("Rows to repeat at t&op:"), repeat_titles_);
  layout->addWidget(texts);

  layout->addWidget(OkCancel(this));
  // Comes last because it writes to every field and so needs them all to exist.
  SetSettings(ReadPageSetupSettings(grid_));
}

void PageSetupDialog::SetSettings(const PageSetupSettings& s) {
  // Both buttons are set because Qt doesn't let the checked button of an exclusive group be
  // unchecked directly: going from landscape to portrait, it is the second call that makes the
  // switch.
  landscape_->setChecked(s.landscape);
  portrait_->setChecked(!s.landscape);
  int index = paper_->findData(s.paper_size);
  if (index < 0) {
    // A paper size read from a workbook that the dialog does not offer stays selectable.
    paper_->addItem(QStringLiteral("Paper code %1").arg(s.paper_size), s.paper_size);
    index = paper_->count() - 1;
  }
  paper_->setCurrentIndex(index);
  margin_left_->setValue(s.margin_left);
  margin_right_->setValue(s.margin_right);
  margin_top_->setValue(s.margin_top);
  margin_bottom_->setValue(s.margin_bottom);
  header_->setText(ToQ(s.header_text));
  footer_->setText(ToQ(s.footer_text));
  print_range_->setText(ToQ(s.print_range));
  repeat_titles_->setText(ToQ(s.repeat_titles));
  fit_->setChecked(s.fit_to_pages);
  fit_wide_->setValue(s.fit_pages_wide);
  fit_tall_->setValue(s.fit_pages_tall);
  // Set directly as well, because the toggled signal is not sent when the check box already had
  // this state, as with an unchecked box at the first call.
  fit_wide_->setEnabled(s.fit_to_pages);
  fit_tall_->setEnabled(s.fit_to_pages);
  // Two copies are kept: the exact values given, and what the fields made of them. The second must
  // be read after all fields are filled, or Settings() would take the filling for changes by the
  // user.
  shown_ = s;
  shown_fields_ = FieldValues();
}

PageSetupSettings PageSetupDialog::FieldValues() const {
  PageSetupSettings s;
  s.landscape = landscape_->isChecked();
  s.paper_size = paper_->currentData().toInt();
  s.margin_left = margin_left_->value();
  s.margin_right = margin_right_->value();
  s.margin_top = margin_top_->value();
  s.margin_bottom = margin_bottom_->value();
  s.header_text = FromQ(header_->text());
  s.footer_text = FromQ(footer_->text());
  // The references are trimmed, so one of blanks only counts as empty. Header and footer keep
  // their spaces, which may be wanted in the printed text.
  s.print_range = FromQ(print_range_->text().trimmed());
  s.repeat_titles = FromQ(repeat_titles_->text().trimmed());
  s.fit_to_pages = fit_->isChecked();
  s.fit_pages_wide = fit_wide_->value();
  s.fit_pages_tall = fit_tall_->value();
  return s;
}

PageSetupSettings PageSetupDialog::Settings() const {
  // The fields round a margin to two decimals and keep page counts within their range;
  // a field the user did not change gives back the value it was given exactly.
  const PageSetupSettings now = FieldValues();
  // Starts from the exact values and takes over only what differs from the fields as first shown.
  // Given a margin of 0.333, the field shows 0.33; left alone, it still reads 0.33, so 0.333 is
  // kept. Changed to 0.5, it differs and 0.5 is taken.
  PageSetupSettings s = shown_;
  auto take = [](auto& out, const auto& field, const auto& at_show) {
    if (!(field == at_show)) out = field;
  };
  take(s.landscape, now.landscape, shown_fields_.landscape);
  take(s.paper_size, now.paper_size, shown_fields_.paper_size);
  take(s.margin_left, now.margin_left, shown_fields_.margin_left);
  take(s.margin_right, now.margin_right, shown_fields_.margin_right);
  take(s.margin_top, now.margin_top, shown_fields_.margin_top);
  take(s.margin_bottom, now.margin_bottom, shown_fields_.margin_bottom);
  take(s.header_text, now.header_text, shown_fields_.header_text);
  take(s.footer_text, now.footer_text, shown_fields_.footer_text);
  take(s.print_range, now.print_range, shown_fields_.print_range);
  take(s.repeat_titles, now.repeat_titles, shown_fields_.repeat_titles);
  take(s.fit_to_pages, now.fit_to_pages, shown_fields_.fit_to_pages);
  take(s.fit_pages_wide, now.fit_pages_wide, shown_fields_.fit_pages_wide);
  take(s.fit_pages_tall, now.fit_pages_tall, shown_fields_.fit_pages_tall);
  return s;
}

void PageSetupDialog::accept() {
  const PageSetupSettings s = Settings();
  if (String problem = PageSetupProblem(s); !problem.empty()) {
    Tell(problem, kPageSetupTitle);
    // Returning without QDialog::accept keeps the dialog open with the user's entries, ready to be
    // corrected.
    return;
  }
  ApplyPageSetupSettings(grid_, s);
  QDialog::accept();
}

// ---------------------------------------------------------------------------------------
// The insert dialog

InsertCellsDialog::InsertCellsDialog(WorkbookGrid& grid, QWidget* parent, InsertCheck check)
    : QDialog(parent), grid_(grid), check_(std::move(check)) {
  setObjectName(QStringLiteral("InsertCellsDialog"));
  setWindowTitle(QString::fromLatin1(kInsertTitle));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("Insert"), this);
  auto* choices = new QVBoxLayout(group);
  right_ = new QRadioButton(QStringLiteral("Shift cells r&ight"), group);
  right_->setObjectName(QStringLiteral("ShiftCellsRight"));
  down_ = new QRadioButton(QStringLiteral("Shift cells &down"), group);
  down_->setObjectName(QStringLiteral("ShiftCellsDown"));
  row_ = new QRadioButton(QStringLiteral("Entire &row"), group);
  row_->setObjectName(QStringLiteral("EntireRow"));
  column_ = new QRadioButton(QStringLiteral("Entire &column"), group);
  column_->setObjectName(QStringLiteral("EntireColumn"));
  for (QRadioButton* b : {right_, down_, row_, column_}) choices->addWidget(b);
  layout->addWidget(group);
  layout->addWidget(OkCancel(this));
  SetChoice(DefaultInsertShift(grid_));
}

InsertShift InsertCellsDialog::Choice() const {
  if (right_->isChecked()) return InsertShift::kCellsRight;
  if (row_->isChecked()) return InsertShift::kEntireRow;
  if (column_->isChecked()) return InsertShift::kEntireColumn;
  // Shifting down is also the answer if no button is checked, the same default as for a plain
  // block of cells.
  return InsertShift::kCellsDown;
}

void InsertCellsDialog::SetChoice(InsertShift shift) {
  switch (shift) {
    case InsertShift::kCellsRight: right_->setChecked(true); break;
    case InsertShift::kCellsDown: down_->setChecked(true); break;
    case InsertShift::kEntireRow: row_->setChecked(true); break;
    case InsertShift::kEntireColumn: column_->setChecked(true); break;
  }
}

void InsertCellsDialog::accept() {
  if (check_) {
    // The caller's check is optional and is asked before anything changes. It gets the block as it
    // will be inserted, with a shift already turned into whole rows or columns where the selection
    // calls for it; an empty answer lets the insert go on.
    if (const String refusal = check_(grid_, InsertBlockAtSelection(grid_, Choice())); !refusal.empty()) {
      Tell(refusal, kInsertTitle);
      return;
    }
  }
  const InsertOutcome outcome = InsertCellsAtSelection(grid_, Choice());
  if (outcome != InsertOutcome::kInserted) {
    Tell(InsertRefusalMessage(outcome, grid_), kInsertTitle);
    return;
  }
  QDialog::accept();
}

// ---------------------------------------------------------------------------------------

bool RunPageSetupDialog(WorkbookGrid& grid, QWidget* parent) {
  PageSetupDialog dialog(grid, parent);
  return Run(dialog);
}

bool RunInsertCellsDialog(WorkbookGrid& grid, QWidget* parent, InsertCheck check) {
  // A locked sheet is told at once, so the user doesn't choose first and get refused afterwards.
  // InsertCellsAtSelection tests the lock again for callers that don't use the dialog.
  if (grid.SheetLocked()) {
    Tell(InsertRefusalMessage(InsertOutcome::kSheetLocked, grid), kInsertTitle);
    return false;
  }
  InsertCellsDialog dialog(grid, parent, std::move(check));
  return Run(dialog);
}

GridDialogDriver SetGridDialogDriver(GridDialogDriver driver) {
  // The old driver is handed back so that a caller can restore it later. Storing an empty one
  // makes Run show dialogs to the user again.
  GridDialogDriver previous = std::move(Driver());
  Driver() = std::move(driver);
  return previous;
}

}  // namespace tw
