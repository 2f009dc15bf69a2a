// GridView's in-place editing: starting, placing, cancelling and committing an entry.
#include "platform/grid/view/grid_view.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTabBar>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/basic/dialogs.h"
#include "platform/basic/encoding.h"
#include "platform/grid/view/grid_view_detail.h"
#include "platform/grid/view/oriented_text.h"
#include "platform/grid/view/system_clipboard.h"

namespace tw {

using namespace grid_view_detail;

// ---------------------------------------------------------------------------------------
// In-place editing

void GridView::StartEdit(const QString& initial, bool by_typing) {
  Long r = 1, c = 1;
  book_->ReadActiveCell(r, c);
  if (by_typing ? !CellOpensToTyping(r, c) : !CellEditable(r, c)) return;
  EnsureVisible(r, c);
  edit_row_ = r;
  edit_col_ = c;
  edit_sheet_ = book_->Sheet();
  edit_by_typing_ = by_typing;
  editing_ = true;
  editor_->setFont(FontFor(book_->CellStyle(r, c)).font);
  editor_->setText(initial);
  editor_->end(false);
  PlaceEditor();
  editor_->show();
  editor_->setFocus(Qt::OtherFocusReason);
}

void GridView::PlaceEditor() {
  if (!editing_) return;
  const QRect cell = CellRect(edit_row_, edit_col_);
  if (cell.isEmpty()) {
    editor_->move(-10000, -10000);  // scrolled away: keeps the entry until it ends
    return;
  }
  const int want = editor_->fontMetrics().horizontalAdvance(editor_->text()) + 3 * kTextPad + 8;
  const int room = std::max(cell.width() - 1, viewport()->width() - cell.x());
  editor_->setGeometry(cell.x(), cell.y(), std::max(cell.width() - 1, std::min(want, room)), cell.height() - 1);
}

void GridView::CancelEdit() {
  if (!editing_) return;
  editing_ = false;
  setFocus(Qt::OtherFocusReason);
  editor_->hide();
  viewport()->update();
}

void GridView::EndOpenEntry() {
  if (editing_) CommitEdit(EditMove::None);
}

String GridView::EntryOfNumber(double value) { return GridEntryOfNumber(value); }

bool GridView::Paste() {
  bool pasted = false;
  if (!Act([&] {
        if (paste_check_ && !paste_check_(book_->PasteEntries())) return;
        pasted = book_->UserPaste();
        if (!pasted) RefusedOrBeep();
      }))
    return false;
  Sync();
  return pasted;
}

bool GridView::Clear() { return EmptySelection(false); }
bool GridView::Cut() { return EmptySelection(true); }

bool GridView::EmptySelection(bool cut) {
  QPointer<GridView> self(this);
  bool done = false;
  if (!Act([&] {
        if (entry_check_) {
          // The block's cells as typed empty entries: the check of a look-only company or of
          // View Only Mode refuses them as it refuses typing (and has told the user why).
          std::vector<GridEntry> entries = book_->ClearEntries();
          if (entries.empty()) {
            Long r = 1, c = 1;
            book_->ReadActiveCell(r, c);
            entries.push_back({r, c, String()});
          }
          for (const GridEntry& e : entries) {
            const EntryVerdict verdict = entry_check_(e.row, e.col, e.entry);
            if (!self || !verdict.taken) return;
          }
        }
        done = cut ? book_->UserCut() : book_->UserClear();
        if (!done) RefusedOrBeep();
      }))
    return false;
  Sync();
  return done;
}

void GridView::RefusedOrBeep() {
  // Refused by the column's rule: the rule's words; by the sheet's protection: a beep.
  if (!book_->RefusedEntry().empty()) {
    const String why = book_->RefusedEntry();
    MsgBox(why, vbOKOnly + vbExclamation, kGridEntryRefusedTitle);
  } else {
    QApplication::beep();
  }
}

void GridView::CommitEdit(EditMove move) {
  if (!editing_) return;
  editing_ = false;
  const Long r = edit_row_, c = edit_col_;
  const String text = FromQ(editor_->text());
  QPointer<GridView> self(this);
  if (editor_->hasFocus()) setFocus(Qt::OtherFocusReason);
  editor_->hide();
  if (!self) return;
  if (book_->Sheet() != edit_sheet_) {  // the program changed the sheet meanwhile
    Sync();
    return;
  }
  // Made with a number and cleared again: the number's storage is then written before the
  // check answers (left to its default, optimised builds warn it may be read unset).
  EntryVerdict verdict = EntryVerdict::TakenAs(0.0);
  verdict.number.reset();
  if (entry_check_) {
    if (!Act([&] { verdict = entry_check_(r, c, text); })) return;
    if (!self) return;
    if (!verdict.taken) {
      Sync();
      return;
    }
  }
  bool accepted = true;
  const String entry = verdict.number ? EntryOfNumber(*verdict.number) : text;
  if (!Act([&] { accepted = book_->UserEdit(r, c, entry, move == EditMove::Enter); })) return;
  Sync();
  if (!accepted) {
    if (!self) return;
    if (!Act([&] { RefusedOrBeep(); })) return;
    return;
  }
  Long ar = 0, ac = 0;
  book_->ReadActiveCell(ar, ac);
  if (move == EditMove::Tab || move == EditMove::BackTab) {
    // Tab goes on along the row the entry was typed in, wherever a handler of the edit
    // put the active cell.
    TabFrom(r, c, move == EditMove::Tab ? 1 : -1);
  } else if (ar == r && ac == c) {  // unless a handler placed the active cell elsewhere
    switch (move) {
      case EditMove::Up:
      case EditMove::EnterUp: MoveBy(-1, 0, false); break;
      case EditMove::Down: MoveBy(1, 0, false); break;
      case EditMove::Right: MoveBy(0, 1, false); break;
      case EditMove::Left: MoveBy(0, -1, false); break;
      default: break;
    }
  }
  if (!self) return;
  book_->ReadActiveCell(ar, ac);
  // Enter never leaves the cursor on a cell that takes no input of a locked sheet (where the
  // move down or a handler of the edit put it): it goes on from the cell typed in.
  if ((move == EditMove::Enter || move == EditMove::EnterUp) && book_->SheetLocked() && !CellEditable(ar, ac)) {
    Long to_row = ar, to_col = ac;
    if (NextInputCell(r, c, move == EditMove::Enter ? 1 : -1, false, to_row, to_col)) {
      MoveActive(to_row, to_col, false);
      if (!self) return;
      book_->ReadActiveCell(ar, ac);
    }
  }
  EnsureVisible(ar, ac);
}

}  // namespace tw
