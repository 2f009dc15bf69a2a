// GridView: the on-screen workbook grid. One widget shows the current sheet of a
// WorkbookGrid (its own, or one it is given) and turns the user's mouse and keyboard
// actions into the book's User* entries, so that the screens' event handlers run once per
// action:
// - sheet tabs at the bottom (hidden when the book's SheetTabsMode is 0); a click changes
//   the sheet, Ctrl+click adds a sheet to the selected sheets (for printing), Shift+click
//   selects the sheets from the current one to the clicked one;
// - column and row headings, frozen rows and columns, hidden rows and columns, widths,
//   heights and zoom as the sheet holds them; cell fonts, fills, borders, alignment and
//   the displayed texts of the book;
// - selection by mouse (drag, headings, corner) and Shift with the arrow keys; Ctrl+click
//   adds a range (Ctrl+drag stretches it, Shift+click stretches the last range); keyboard
//   moves (arrows, Tab, Enter, Page Up/Down, Home/End, Ctrl+Home/End, Ctrl+arrows to the
//   edge of the data);
// - column widths and row heights dragged at the border between two headings (the
//   cursor shows where), a double-click on a column's right border fits the column; the
//   sizes go into the book, which is not marked as modified;
// - texts turned as their format's orientation says (stacked, upwards, downwards);
// - in-place editing: typing starts an entry, F2 or a double-click (unless the screen's
//   double-click handler acted on it) edits the cell's entry; Enter, Tab or an arrow ends
//   it through UserEdit, Esc drops it; locked cells of a locked sheet cannot be edited;
// - Ctrl+C, Ctrl+X, Ctrl+V and Delete through the book's clipboard operations (the
//   system clipboard is plugged into the book).
// The view follows program changes of the book by its revision: it catches up whenever
// the event loop goes idle (and then also delivers a pending end-of-recalculation), or at
// once through Sync().
#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/grid/view/grid_axis.h"
#include "platform/grid/workbook_grid.h"
#include "platform/ui/open_entry.h"

class QLineEdit;
class QScrollBar;
class QTabBar;
class QPainter;

namespace tw {

class GridCellEditor;
class SheetTabBar;

class GridView : public QAbstractScrollArea, public OpenEntryHolder {
  Q_OBJECT
 public:
  explicit GridView(QWidget* parent = nullptr);
  ~GridView() override;

  // The book shown: the view's own unless SetBook gave another.
  WorkbookGrid& Book() { return *book_; }
  const WorkbookGrid& Book() const { return *book_; }
  // Shows `book` (not owned; it must outlive the view or be replaced first). nullptr
  // goes back to the view's own book.
  void SetBook(WorkbookGrid* book);

  // Brings the view up to the book's state now (normally done when the loop is idle).
  void Sync();

  // ---- Geometry in viewport coordinates (for screens and tests) ----
  // The cell's rectangle, or an empty rectangle when the cell is not in the shown part
  // (hidden, scrolled away, beyond the sheet).
  QRect CellRect(Long row, Long col) const;
  int RowHeightPixels(Long row) const;  // 0 for a hidden row
  int ColWidthPixels(Long col) const;   // 0 for a hidden column
  Long TopRow() const { return rows_.Top(); }     // first scrolled row shown
  Long LeftCol() const { return cols_.Top(); }    // first scrolled column shown
  // The cell at a viewport point: row/col 0 in a heading, -1 beyond the sheet.
  void CellAt(const QPoint& pos, Long& row, Long& col) const;

  // What a check makes of an entry the user typed: refused (the check has told the user
  // why; the cell keeps its value), taken as the entry, or taken as the number the check
  // read from it (the cell keeps that number, entered as its shortest text). A bool answers
  // refused or taken.
  struct EntryVerdict {
    bool taken = true;
    std::optional<double> number;
    EntryVerdict(bool isTaken = true) : taken(isTaken) {}  // NOLINT: a check may answer with a bool
    static EntryVerdict TakenAs(double value) {
      EntryVerdict v;
      v.number = value;
      return v;
    }
  };
  // The entry a number a check read is stored as: its shortest text without an exponent that
  // reads back as it (GridEntryOfNumber).
  static String EntryOfNumber(double value);
  // The book's field rules (WorkbookGrid::SetColumnRule) judge an entry after the entry check:
  // a typed entry or a paste a rule refuses is shown refused in the rule's words (a message
  // titled kGridEntryRefusedTitle) and changes nothing; a cell keeps the number its rule took.
  // Checks an entry the user typed before it is stored. None by default.
  using EntryCheck = std::function<EntryVerdict(Long row, Long col, const String& entry)>;
  void SetEntryCheck(EntryCheck check) { entry_check_ = std::move(check); }
  // Checks what a paste (Ctrl+V in the grid) would write before anything is written: false
  // refuses the whole paste (the check has told the user why). None by default.
  using PasteCheck = std::function<bool(const std::vector<GridEntry>& entries)>;
  void SetPasteCheck(PasteCheck check) { paste_check_ = std::move(check); }
  // The user's paste, whichever way it is asked for (Ctrl+V in the grid, a screen's Edit
  // menu): the paste check, then the book's own paste of a user's entries (UserPaste), whose
  // refusal is shown in the rule's words (a beep for a locked cell). True when pasted.
  bool Paste();
  // The user's Delete and Cut, whichever way asked for (the Delete key, Ctrl+X, a screen's
  // Edit menu): each cell of the block that holds a value is an empty entry, judged first by
  // the entry check as a typed entry is (stopping at the first it refuses), then by the
  // book's rules (UserClear, UserCut), whose refusal is shown in the rule's words (a beep for
  // a locked cell). True when done.
  bool Clear();
  bool Cut();

  // ---- Parts (for screens and tests) ----
  bool IsEditing() const { return editing_; }
  // Ends an open entry as Enter ends it (taken, or refused in the words of its column's rule),
  // the cursor staying on the cell: what every exit of a screen does first (EndOpenEntries).
  void EndOpenEntry() override;
  QLineEdit* Editor() const;
  QTabBar* SheetTabs() const;
  // The scroll bar of the columns (beside the sheet tabs, below the cells).
  QScrollBar* ColumnScrollBar() const { return hbar_; }

  // Where a cell's text stands in its cell: the horizontal alignment code the cell shows
  // with (General resolved: numbers right, everything else left).
  static int EffectiveHAlign(const GridCell* cell, const GridStyle& style);

  // The narrowest a column or row can be dragged (so that its border can still be grabbed).
  static constexpr int kMinDragPixels = 4;
  // The column whose right border / the row whose bottom border lies under a viewport
  // point in the headings (within a few pixels), or 0.
  Long ColBorderAt(const QPoint& pos) const;
  Long RowBorderAt(const QPoint& pos) const;

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  friend class GridCellEditor;
  enum class EditMove { None, Enter, EnterUp, Down, Up, Right, Left, Tab, BackTab };
  struct FontEntry;
  struct RowCell;
  struct Pane;

  void Relayout();
  void SyncTabs();
  void UpdateScrollBars();
  void LayoutStrip();
  void ColumnScrolled(int value);
  void OnIdle();
  void EnsureVisible(Long row, Long col);
  void SaveScrollPosition();
  const FontEntry& FontFor(const GridStyle& style);
  const FontEntry& FontForId(std::uint32_t style_id);
  QFont HeadingFont();
  int RowPixels(Long twips) const;

  // Painting.
  // The cells of one row pane across one stretch of columns (a column pane, or both
  // column panes when they meet), clipped to it.
  void PaintCells(QPainter& p, const Pane& rp, const Pane& cp);
  QRect PaneClip(const Pane& rp, const Pane& cp) const;
  void PaintRow(QPainter& p, Long row, int y, int h, const std::vector<Long>& cols, const Pane& cp);
  // The steps of PaintRow.
  std::vector<RowCell> RowCells(Long row, const std::vector<Long>& cols);
  void PlaceRowTexts(Long row, std::vector<RowCell>& cells);
  void PaintRowBackgrounds(QPainter& p, const std::vector<RowCell>& cells, int y, int h);
  static void PaintRowBorders(QPainter& p, const std::vector<RowCell>& cells, int y, int h);
  static void PaintRowTexts(QPainter& p, const std::vector<RowCell>& cells, int y, int h);
  void PaintHeadings(QPainter& p, const std::vector<Pane>& row_panes, const std::vector<Pane>& col_panes);
  void PaintSelection(QPainter& p, const Pane& rp, const Pane& cp);
  std::vector<Pane> RowPanes() const;
  std::vector<Pane> ColPanes() const;

  // User actions.
  template <typename Fn>
  bool Act(Fn&& fn);
  void MoveActive(Long row, Long col, bool extend);
  // Tab and Shift+Tab: on a locked sheet to the next cell that takes input, along the row
  // and on over the next rows (a locked cell is passed over, as Tab does in a protected
  // worksheet, and never stopped on); on an open sheet, or one that takes input nowhere,
  // one cell on as any move.
  void TabBy(int dcol);
  void TabFrom(Long row, Long col, int dcol);
  // Enter and Shift+Enter without an entry: on a locked sheet to the next cell that takes
  // input down the column (up for Shift+Enter), then on to the next column; else one row.
  void EnterBy(int drow);
  // The next cell after (r, c) that takes input, in the order of the rows (`along_rows`,
  // Tab's) or of the columns (Enter's), forward (step 1) or back, round the sheet to (r, c)
  // itself; false when no cell takes input.
  bool NextInputCell(Long r, Long c, int step, bool along_rows, Long& to_row, Long& to_col) const;
  void MoveBy(int drow, int dcol, bool extend);
  void ExtendTo(Long row, Long col);
  // The selection's last range becomes `range`; the others stay.
  void ReplaceLastRange(const GridRange& range);
  // Ctrl+arrow: the item where a jump from `from` along the rows (or columns) stops, the
  // other coordinate being `fixed`.
  Long DataEdge(Long from, Long fixed, int step, bool rows) const;
  void JumpToDataEdge(int drow, int dcol, bool extend);
  void ResizeDragTo(const QPoint& pos);
  void UpdateResizeCursor(const QPoint& pos);
  void SelectSheetFromTab(int index, Qt::KeyboardModifiers mods);
  void StartEdit(const QString& initial, bool replace);
  void CommitEdit(EditMove move);
  // After a user edit or paste the book did not take: its rule's refusal shown, or a beep.
  void RefusedOrBeep();
  // Delete (`cut` false) or Cut of the selection's block through the entry check and the rules.
  bool EmptySelection(bool cut);
  void CancelEdit();
  void PlaceEditor();
  bool CellEditable(Long row, Long col) const;
  // A cell typed keys open, though its column takes no entry: the typed entry is then refused
  // at its end in the grid's words, as a paste there is, rather than the keys going unheard.
  bool CellOpensToTyping(Long row, Long col) const;

  std::unique_ptr<WorkbookGrid> own_book_;
  WorkbookGrid* book_ = nullptr;
  GridAxis rows_, cols_;
  std::uint64_t seen_revision_ = ~std::uint64_t{0};
  Long shown_sheet_ = 0;
  Long max_row_ = 0, max_col_ = 0;
  int zoom_ = 100;
  double char_width_ = 7.0;  // pixels of one character of the book's default font at 100%
  QHash<QString, std::shared_ptr<FontEntry>> fonts_;
  std::vector<const FontEntry*> style_fonts_;  // by style id, into fonts_
  std::vector<QPoint> sheet_scroll_;  // per sheet: column and row scroll index
  bool layout_busy_ = false;

  // The strip below the cells: sheet tabs and the column scroll bar.
  QWidget* strip_ = nullptr;
  QScrollBar* hbar_ = nullptr;
  bool strip_busy_ = false;
  bool painting_ = false;  // the strip is laid out after the paint, not during it
  // The rows (first and last pixel line, viewport) whose text runs on over the frozen
  // columns' line during a paint: the line is not drawn through them.
  std::vector<std::pair<int, int>> frozen_line_gaps_;
  SheetTabBar* tabs_ = nullptr;
  std::vector<String> tab_names_;
  bool tabs_updating_ = false;

  // Selection by mouse or Shift: the anchor cell and the moving corner.
  enum class Drag { None, Cells, Rows, Cols, ColSize, RowSize };
  Drag drag_ = Drag::None;
  // Sizing by a heading border: the column or row, where the press was, its pixels then.
  Long resize_item_ = 0;
  int resize_press_ = 0, resize_start_ = 0;
  Long anchor_row_ = 1, anchor_col_ = 1, end_row_ = 1, end_col_ = 1;
  GridRange extended_{};  // what the last extension set (to know whether it still stands)

  // In-place editing.
  GridCellEditor* editor_ = nullptr;
  bool editing_ = false;
  bool edit_by_typing_ = false;  // arrows end the entry (otherwise they move the caret)
  EntryCheck entry_check_;
  PasteCheck paste_check_;
  bool key_to_editor_ = false;   // a key is being handed to the editor
  Long edit_row_ = 0, edit_col_ = 0, edit_sheet_ = 0;

  bool idle_scheduled_ = false;
  bool reveal_pending_ = false;  // ScrollToActiveCell asked before the view was shown
  bool focus_pending_ = false;   // SetFocus asked before the view was shown
};

}  // namespace tw
