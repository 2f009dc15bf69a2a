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

#include "platform/basic/encoding.h"
#include "platform/grid/view/oriented_text.h"
#include "platform/grid/view/system_clipboard.h"

namespace tw {

namespace {

QString ToQ(const String& text) { return QString::fromStdString(Cp1252ToUtf8(text)); }
String FromQ(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

QColor ToQColor(GridColor c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

// Colours of the parts the book does not colour.
const QColor kOutsideColor(0xD4, 0xD4, 0xD4);   // beyond the sheet's last row / column
const QColor kHeadingColor(0xF0, 0xF0, 0xF0);
const QColor kHeadingSelectedColor(0xD2, 0xD2, 0xD2);
const QColor kHeadingLineColor(0xA0, 0xA0, 0xA0);
const QColor kFrozenLineColor(0x60, 0x60, 0x60);
const QColor kSelectionColor(0x21, 0x73, 0x46);  // outline and active cell
const QColor kSelectionFill(0x21, 0x73, 0x46, 0x30);

constexpr int kTextPad = 2;        // pixels between a cell's edge and its text
constexpr Long kOverflowReach = 16;  // columns left of the view whose text may reach into it
constexpr Long kOverflowAhead = 4;

Qt::PenStyle BorderPenStyle(int style) {
  switch (style) {
    case 3: return Qt::DashLine;
    case 4: return Qt::DotLine;
    case 7: return Qt::DotLine;
    default: return Qt::SolidLine;
  }
}
int BorderWidth(int style) {
  switch (style) {
    case 2: return 2;
    case 5: return 3;
    default: return 1;
  }
}

Qt::BrushStyle FillBrush(int pattern) {
  switch (pattern) {
    case 1: return Qt::SolidPattern;
    case 2: return Qt::Dense4Pattern;
    case 3: return Qt::Dense2Pattern;
    case 4: return Qt::Dense6Pattern;
    case 5: return Qt::HorPattern;
    case 6: return Qt::VerPattern;
    case 7: return Qt::FDiagPattern;
    case 8: return Qt::BDiagPattern;
    case 9: return Qt::CrossPattern;
    case 10: return Qt::DiagCrossPattern;
    default: return Qt::Dense5Pattern;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Sheet tabs: a press on a tab is the user's choice of a sheet; the view decides what it
// means (with Ctrl or Shift it changes the set of selected sheets). Selected sheets other
// than the current one are drawn lighter.

class SheetTabBar : public QTabBar {
 public:
  explicit SheetTabBar(QWidget* parent) : QTabBar(parent) {
    setShape(QTabBar::RoundedSouth);
    setExpanding(false);
    setDrawBase(false);
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideNone);
    setFocusPolicy(Qt::NoFocus);
  }
  std::function<void(int, Qt::KeyboardModifiers)> on_press;
  std::vector<bool> selected;

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) {
      const int index = tabAt(e->position().toPoint());
      if (index >= 0) {
        e->accept();
        if (on_press) on_press(index, e->modifiers());
        return;
      }
    }
    QTabBar::mousePressEvent(e);
  }
  void paintEvent(QPaintEvent* e) override {
    QTabBar::paintEvent(e);
    // Selected sheets have white tabs; the current one's name is bold.
    QPainter p(this);
    QFont bold = font();
    bold.setBold(true);
    p.setPen(palette().color(QPalette::WindowText));
    for (int i = 0; i < count(); ++i) {
      const bool current = i == currentIndex();
      const bool chosen = i < static_cast<int>(selected.size()) && selected[static_cast<size_t>(i)];
      if (!current && !chosen) continue;
      const QRect r = tabRect(i).adjusted(2, 0, -2, -2);
      if (!r.intersects(e->rect())) continue;
      p.fillRect(r, Qt::white);
      p.setFont(current ? bold : font());
      p.drawText(r, Qt::AlignCenter, tabText(i));
    }
  }
};

// ---------------------------------------------------------------------------------------
// The in-place editor. Enter, Tab and (for an entry begun by typing) the arrows end the
// entry and move on; Esc drops it; leaving the editor for elsewhere ends it in place.

class GridCellEditor : public QLineEdit {
 public:
  explicit GridCellEditor(GridView* view) : QLineEdit(view->viewport()), view_(view) {
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    hide();
  }

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
        keyPressEvent(k);
        return true;
      }
    } else if (e->type() == QEvent::ShortcutOverride) {
      auto* k = static_cast<QKeyEvent*>(e);
      switch (k->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
          e->accept();
          return true;
        default:
          break;
      }
    }
    return QLineEdit::event(e);
  }

  void keyPressEvent(QKeyEvent* k) override {
    const bool shift = (k->modifiers() & Qt::ShiftModifier) != 0;
    using Move = GridView::EditMove;
    switch (k->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        view_->CommitEdit(shift ? Move::Up : Move::Enter);
        return;
      case Qt::Key_Tab:
        view_->CommitEdit(shift ? Move::BackTab : Move::Tab);
        return;
      case Qt::Key_Backtab:
        view_->CommitEdit(Move::BackTab);
        return;
      case Qt::Key_Escape:
        view_->CancelEdit();
        return;
      case Qt::Key_Up:
        view_->CommitEdit(Move::Up);
        return;
      case Qt::Key_Down:
        view_->CommitEdit(Move::Down);
        return;
      case Qt::Key_Left:
        if (view_->edit_by_typing_) {
          view_->CommitEdit(Move::Left);
          return;
        }
        break;
      case Qt::Key_Right:
        if (view_->edit_by_typing_) {
          view_->CommitEdit(Move::Right);
          return;
        }
        break;
      default:
        break;
    }
    QLineEdit::keyPressEvent(k);
  }

  void focusOutEvent(QFocusEvent* e) override {
    QLineEdit::focusOutEvent(e);
    // A menu opened, another window in front or Alt alone (the menu bar's keyboard mode)
    // keep the entry open; Esc in the menu bar comes back to it.
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason ||
        e->reason() == Qt::MenuBarFocusReason)
      return;
    view_->CommitEdit(GridView::EditMove::None);
  }

 private:
  GridView* view_;
};

// ---------------------------------------------------------------------------------------

struct GridView::FontEntry {
  QFont font;
  QFontMetrics metrics;
  explicit FontEntry(const QFont& f) : font(f), metrics(f) {}
};

// One stretch of rows or columns drawn together: the frozen items or the scrolled ones.
struct GridView::Pane {
  Long first = 1, last = 0;         // items shown
  Long min_item = 1, max_item = 0;  // the items this pane can ever show
  int start = 0, end = 0;           // its extent in view coordinates
};

// One cell of a row being drawn.
struct GridView::RowCell {
  Long col = 0;
  int x = 0, w = 0;
  const GridCell* cell = nullptr;
  const GridStyle* style = nullptr;
  const void* font = nullptr;  // the FontEntry of the style
  QString text;
  int text_w = 0;
  int text_x1 = 0, text_x2 = 0;  // where the text may stand (it may reach over empty neighbours)
  int align = kHAlignLeft;
  bool has_text = false;
  bool no_right_line = false;  // a text runs over this cell's right edge
  bool covered = false;        // a neighbour's text runs over this (empty) cell
};

GridView::GridView(QWidget* parent)
    : QAbstractScrollArea(parent), own_book_(std::make_unique<WorkbookGrid>()), book_(own_book_.get()) {
  InstallSystemGridClipboard();
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAutoFillBackground(false);
  viewport()->setMouseTracking(true);  // the sizing cursor over heading borders
  // The columns scroll with a bar of the view's own, which shares the strip below the
  // cells with the sheet tabs.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  verticalScrollBar()->setSingleStep(1);
  strip_ = new QWidget(this);
  hbar_ = new QScrollBar(Qt::Horizontal, strip_);
  hbar_->setSingleStep(1);
  connect(hbar_, &QScrollBar::valueChanged, this, &GridView::ColumnScrolled);

  tabs_ = new SheetTabBar(strip_);
  QFont tab_font = tabs_->font();
  tab_font.setPointSizeF(std::max(7.0, tab_font.pointSizeF() * 0.9));
  tabs_->setFont(tab_font);
  tabs_->on_press = [this](int index, Qt::KeyboardModifiers mods) { SelectSheetFromTab(index, mods); };
  connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
    if (!tabs_updating_ && index >= 0) SelectSheetFromTab(index, Qt::NoModifier);
  });

  editor_ = new GridCellEditor(this);
  connect(editor_, &QLineEdit::textChanged, this, [this] { PlaceEditor(); });

  if (auto* dispatcher = QAbstractEventDispatcher::instance())
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &GridView::OnIdle);
  Sync();
}

GridView::~GridView() = default;

void GridView::SetBook(WorkbookGrid* book) {
  if (editing_) CancelEdit();
  book_ = book ? book : own_book_.get();
  seen_revision_ = ~std::uint64_t{0};
  shown_sheet_ = 0;
  sheet_scroll_.clear();
  tab_names_.clear();
  fonts_.clear();
  style_fonts_.clear();
  Sync();
}

QLineEdit* GridView::Editor() const { return editor_; }
QTabBar* GridView::SheetTabs() const { return tabs_; }

int GridView::EffectiveHAlign(const GridCell* cell, const GridStyle& style) {
  const int h = style.h_align;
  if (h >= kHAlignLeft && h <= kHAlignCenterAcross) return h;
  return cell && cell->type == GridCellType::kNumber ? kHAlignRight : kHAlignLeft;
}

// ---------------------------------------------------------------------------------------
// Following the book

template <typename Fn>
bool GridView::Act(Fn&& fn) {
  QPointer<GridView> self(this);
  try {
    fn();
  } catch (const std::exception& e) {
    // A screen's handler that fails must not take the event loop down with it.
    qWarning("grid view: %s", e.what());
  }
  return !self.isNull();
}

void GridView::OnIdle() {
  if (idle_scheduled_ || book_ == nullptr) return;
  const bool changed = book_->Revision() != seen_revision_;
  bool recalc = book_->RecalcPending() && !book_->InEvent();
  if (recalc) {
    // Not while another window's modal dialog waits (a handler is still running then).
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != window() && !modal->isAncestorOf(this)) recalc = false;
  }
  if (!changed && !recalc) return;
  idle_scheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    idle_scheduled_ = false;
    Sync();
    if (book_->RecalcPending() && !book_->InEvent()) {
      if (!Act([this] { book_->ProcessPendingRecalc(); })) return;
      Sync();
    }
  });
}

void GridView::Sync() {
  if (book_ == nullptr || layout_busy_) return;
  const std::uint64_t revision = book_->Revision();
  if (revision == seen_revision_) return;
  seen_revision_ = revision;
  layout_busy_ = true;
  if (editing_ && book_->Sheet() != edit_sheet_) CancelEdit();
  SyncTabs();
  Relayout();
  if (book_->TakeScrollRequest()) {
    if (isVisible()) {
      Long r = 1, c = 1;
      book_->ReadActiveCell(r, c);
      EnsureVisible(r, c);
    } else {
      reveal_pending_ = true;  // the screen is still loading: once its size is known
    }
  }
  if (book_->TakeFocusRequest()) {
    // The program gave the grid the focus (SetFocus): typing goes into the grid, also when
    // the screen is still loading.
    setFocus(Qt::OtherFocusReason);
    if (!isVisible()) focus_pending_ = true;
  }
  if (editing_) PlaceEditor();
  layout_busy_ = false;
  viewport()->update();
}

void GridView::SyncTabs() {
  const Long n = book_->NumSheets();
  bool names_changed = static_cast<Long>(tab_names_.size()) != n;
  if (!names_changed) {
    for (Long i = 1; i <= n; ++i) {
      if (tab_names_[static_cast<size_t>(i - 1)] != book_->SheetData(i).Name()) {
        names_changed = true;
        break;
      }
    }
  }
  tabs_updating_ = true;
  const bool show = book_->SheetTabsMode() != 0;
  if (names_changed) {
    // Hidden while it changes, the bar lays its tabs out once instead of once per tab.
    tabs_->hide();
    tab_names_.resize(static_cast<size_t>(n));
    while (tabs_->count() > n) tabs_->removeTab(tabs_->count() - 1);
    for (Long i = 1; i <= n; ++i) {
      const String& name = book_->SheetData(i).Name();
      tab_names_[static_cast<size_t>(i - 1)] = name;
      if (i <= tabs_->count()) tabs_->setTabText(static_cast<int>(i - 1), ToQ(name));
      else tabs_->addTab(ToQ(name));
    }
  }
  std::vector<bool> selected(static_cast<size_t>(n));
  for (Long i = 1; i <= n; ++i) selected[static_cast<size_t>(i - 1)] = book_->SheetData(i).Selected();
  if (selected != tabs_->selected) {
    tabs_->selected = std::move(selected);
    tabs_->update();
  }
  if (tabs_->currentIndex() != book_->Sheet() - 1) tabs_->setCurrentIndex(static_cast<int>(book_->Sheet() - 1));
  const bool shown_changed = tabs_->isHidden() == show;
  if (shown_changed) tabs_->setVisible(show);
  if (names_changed || shown_changed) {
    if (painting_) QMetaObject::invokeMethod(this, [this] { LayoutStrip(); }, Qt::QueuedConnection);
    else LayoutStrip();
  }
  tabs_updating_ = false;
}

int GridView::RowPixels(Long twips) const {
  return static_cast<int>(std::lround(static_cast<double>(twips) / 20.0 * logicalDpiY() / 72.0 * zoom_ / 100.0));
}

const GridView::FontEntry& GridView::FontFor(const GridStyle& style) {
  QString key = ToQ(style.font_name);
  key += QLatin1Char('|') + QString::number(style.font_size) + QLatin1Char('|') +
         QString::number((style.bold ? 1 : 0) + (style.italic ? 2 : 0) + (style.underline ? 4 : 0));
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return **it;
  QFont f(ToQ(style.font_name));
  f.setPointSizeF(std::max(1.0, style.font_size * zoom_ / 100.0));
  f.setBold(style.bold);
  f.setItalic(style.italic);
  f.setUnderline(style.underline);
  auto entry = std::make_shared<FontEntry>(f);
  fonts_.insert(key, entry);
  return *entry;
}

const GridView::FontEntry& GridView::FontForId(std::uint32_t style_id) {
  if (style_id >= style_fonts_.size()) style_fonts_.resize(style_id + 1, nullptr);
  const FontEntry*& entry = style_fonts_[style_id];
  if (entry == nullptr) entry = &FontFor(book_->StyleById(style_id));
  return *entry;
}

QFont GridView::HeadingFont() { return FontFor(book_->StyleById(0)).font; }

void GridView::Relayout() {
  const GridSheet& s = book_->CurrentSheetData();
  const Long sheet = book_->Sheet();
  const bool sheet_changed = sheet != shown_sheet_;
  if (s.ZoomPercent() != zoom_ || fonts_.isEmpty()) {
    zoom_ = s.ZoomPercent();
    fonts_.clear();
    style_fonts_.clear();
    const GridStyle& base = book_->StyleById(0);
    QFont f(ToQ(base.font_name));
    f.setPointSizeF(std::max(1.0, base.font_size));
    char_width_ = QFontMetricsF(f).horizontalAdvance(QLatin1Char('0'));
  }
  max_row_ = s.MaxRow();
  max_col_ = s.MaxCol();

  std::vector<int> row_sizes(static_cast<size_t>(max_row_), RowPixels(s.DefaultRowHeight()));
  for (const auto& [row, twips] : s.RowHeights())
    if (row >= 1 && row <= max_row_) row_sizes[static_cast<size_t>(row - 1)] = RowPixels(twips);
  // A row whose height was never set grows with its largest font, as in any spreadsheet
  // (the default height is 1.275 times the default 10-point font).
  {
    const int default_px = RowPixels(s.DefaultRowHeight());
    std::vector<int> style_px;
    s.ForEachCell([&](Long row, Long col, const GridCell& cell) {
      if (row > max_row_ || !cell.HasValue()) return;
      const std::uint32_t id = s.EffectiveStyleId(row, col);
      if (id >= style_px.size()) style_px.resize(id + 1, -1);
      int& px = style_px[id];
      if (px < 0) px = RowPixels(static_cast<Long>(std::lround(book_->StyleById(id).font_size * 25.5)));
      int& size = row_sizes[static_cast<size_t>(row - 1)];
      if (px > size && px > default_px && s.RowHeights().count(row) == 0) size = px;
    });
  }
  for (Long row : s.HiddenRows())
    if (row >= 1 && row <= max_row_) row_sizes[static_cast<size_t>(row - 1)] = 0;

  const double col_scale = char_width_ * zoom_ / 100.0 / 256.0;
  auto col_pixels = [col_scale](Long width) {
    return static_cast<int>(std::lround(static_cast<double>(width) * col_scale));
  };
  std::vector<int> col_sizes(static_cast<size_t>(max_col_), col_pixels(s.DefaultColWidth()));
  for (const auto& [col, width] : s.ColWidths())
    if (col >= 1 && col <= max_col_) col_sizes[static_cast<size_t>(col - 1)] = col_pixels(width);
  for (Long col : s.HiddenCols())
    if (col >= 1 && col <= max_col_) col_sizes[static_cast<size_t>(col - 1)] = 0;

  int heading_h = book_->ShowColHeading() ? RowPixels(book_->ColHeadingHeight()) : 0;
  int heading_w = 0;
  if (book_->ShowRowHeading()) {
    heading_w = static_cast<int>(
        std::lround(book_->RowHeadingWidth() / 20.0 * logicalDpiX() / 72.0 * zoom_ / 100.0));
    // Room at least for the largest row number.
    const QFontMetrics fm(HeadingFont());
    heading_w = std::max(heading_w, fm.horizontalAdvance(QString::number(max_row_)) + 2 * kTextPad + 2);
  }

  rows_.Build(row_sizes, s.FrozenRowCount(), heading_h);
  cols_.Build(col_sizes, s.FrozenColCount(), heading_w);

  if (sheet_changed) {
    if (sheet_scroll_.size() < static_cast<size_t>(book_->NumSheets()))
      sheet_scroll_.resize(static_cast<size_t>(book_->NumSheets()));
    const QPoint saved = sheet_scroll_[static_cast<size_t>(sheet - 1)];
    cols_.SetScrollIndex(saved.x());
    rows_.SetScrollIndex(saved.y());
    shown_sheet_ = sheet;
  }
  UpdateScrollBars();
}

void GridView::UpdateScrollBars() {
  const QSize vp = viewport()->size();
  const bool was_busy = layout_busy_;
  layout_busy_ = true;
  const int row_index = rows_.ScrollIndex();
  const int col_index = cols_.ScrollIndex();
  QScrollBar* v = verticalScrollBar();
  QScrollBar* h = hbar_;
  v->setRange(0, rows_.MaxScrollIndex(vp.height()));
  v->setPageStep(rows_.WholeScrolledItems(vp.height()));
  v->setValue(row_index);
  h->setRange(0, cols_.MaxScrollIndex(vp.width()));
  h->setPageStep(cols_.WholeScrolledItems(vp.width()));
  h->setValue(col_index);
  rows_.SetScrollIndex(v->value());
  cols_.SetScrollIndex(h->value());
  layout_busy_ = was_busy;
  SaveScrollPosition();
}

void GridView::SaveScrollPosition() {
  if (shown_sheet_ < 1) return;
  if (sheet_scroll_.size() < static_cast<size_t>(shown_sheet_)) sheet_scroll_.resize(static_cast<size_t>(shown_sheet_));
  sheet_scroll_[static_cast<size_t>(shown_sheet_ - 1)] = QPoint(cols_.ScrollIndex(), rows_.ScrollIndex());
}

void GridView::EnsureVisible(Long row, Long col) {
  const QSize vp = viewport()->size();
  rows_.Reveal(row, vp.height());
  cols_.Reveal(col, vp.width());
  UpdateScrollBars();
  viewport()->update();
}

void GridView::scrollContentsBy(int, int) {
  if (layout_busy_) return;
  rows_.SetScrollIndex(verticalScrollBar()->value());
  SaveScrollPosition();
  if (editing_) PlaceEditor();
  viewport()->update();
}

void GridView::ColumnScrolled(int value) {
  if (layout_busy_) return;
  cols_.SetScrollIndex(value);
  SaveScrollPosition();
  if (editing_) PlaceEditor();
  viewport()->update();
}

void GridView::wheelEvent(QWheelEvent* e) {
  const QPoint d = e->angleDelta();
  if ((e->modifiers() & Qt::ShiftModifier) || std::abs(d.x()) > std::abs(d.y())) {
    QCoreApplication::sendEvent(hbar_, e);
    return;
  }
  QAbstractScrollArea::wheelEvent(e);
}

// The strip below the cells: the tabs on the left (at most three fifths of the width),
// the column scroll bar in the rest.
void GridView::LayoutStrip() {
  if (strip_busy_) return;
  strip_busy_ = true;
  const bool show_tabs = !tabs_->isHidden();
  const int bar_h = hbar_->sizeHint().height();
  const int h = std::max(bar_h, show_tabs ? tabs_->sizeHint().height() : 0);
  setViewportMargins(0, 0, 0, h);
  const QRect vr = viewport()->geometry();
  strip_->setGeometry(vr.left(), vr.bottom() + 1, vr.width(), h);
  int tab_w = 0;
  if (show_tabs) {
    tab_w = std::max(60, std::min(tabs_->sizeHint().width(), vr.width() * 3 / 5));
    tabs_->setGeometry(0, 0, tab_w, h);
  }
  hbar_->setGeometry(tab_w, 0, std::max(0, vr.width() - tab_w), bar_h);
  strip_busy_ = false;
}

void GridView::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  LayoutStrip();
  UpdateScrollBars();
  if (editing_) PlaceEditor();
}

void GridView::showEvent(QShowEvent* e) {
  QAbstractScrollArea::showEvent(e);
  Sync();
  LayoutStrip();
  UpdateScrollBars();
  if (reveal_pending_) {
    reveal_pending_ = false;
    Long r = 1, c = 1;
    book_->ReadActiveCell(r, c);
    EnsureVisible(r, c);
  }
  if (focus_pending_) {
    focus_pending_ = false;
    setFocus(Qt::OtherFocusReason);
  }
}

void GridView::focusInEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusInEvent(e);
  Sync();
}

// ---------------------------------------------------------------------------------------
// Geometry

QRect GridView::CellRect(Long row, Long col) const {
  const int y = rows_.Position(row);
  const int x = cols_.Position(col);
  if (x < 0 || y < 0) return QRect();
  return QRect(x, y, cols_.Size(col), rows_.Size(row));
}

int GridView::RowHeightPixels(Long row) const { return rows_.Size(row); }
int GridView::ColWidthPixels(Long col) const { return cols_.Size(col); }

void GridView::CellAt(const QPoint& pos, Long& row, Long& col) const {
  row = pos.y() < 0 ? -1 : rows_.ItemAt(pos.y());
  col = pos.x() < 0 ? -1 : cols_.ItemAt(pos.x());
  if (row > rows_.Count()) row = -1;
  if (col > cols_.Count()) col = -1;
}

namespace {

constexpr int kBorderGrab = 3;  // pixels either side of a heading border that grab it

// The item of `axis` whose end border lies within kBorderGrab of `pos`, or 0.
Long BorderAt(const GridAxis& axis, int pos) {
  if (pos < axis.HeadingExtent()) return 0;
  Long item = axis.ItemAt(pos);
  if (item < 1) return 0;
  if (item > axis.Count()) {
    // Past the last item: its end border, when it is close.
    Long last = axis.Count();
    if (last >= 1 && axis.Size(last) == 0) last = axis.NextVisible(last, -1);
    if (last < 1 || axis.Size(last) == 0) return 0;
    const int start = axis.Position(last);
    return start >= 0 && pos - (start + axis.Size(last)) < kBorderGrab ? last : 0;
  }
  const int start = axis.Position(item);
  if (start < 0) return 0;
  if (start + axis.Size(item) - pos <= kBorderGrab) return item;
  if (pos - start < kBorderGrab) {
    const Long before = axis.NextVisible(item, -1);
    if (before != item && before >= 1) {
      const int b = axis.Position(before);
      if (b >= 0 && b + axis.Size(before) == start) return before;
    }
  }
  return 0;
}

}  // namespace

Long GridView::ColBorderAt(const QPoint& pos) const {
  if (pos.y() < 0 || pos.y() >= rows_.HeadingExtent()) return 0;
  return BorderAt(cols_, pos.x());
}

Long GridView::RowBorderAt(const QPoint& pos) const {
  if (pos.x() < 0 || pos.x() >= cols_.HeadingExtent()) return 0;
  return BorderAt(rows_, pos.y());
}

std::vector<GridView::Pane> GridView::RowPanes() const {
  std::vector<Pane> panes;
  const int extent = viewport()->height();
  if (rows_.Frozen() > 0 && rows_.FrozenExtent() > 0) {
    Pane p;
    p.first = p.min_item = 1;
    p.last = p.max_item = rows_.Frozen();
    p.start = rows_.HeadingExtent();
    p.end = std::min(extent, p.start + rows_.FrozenExtent());
    panes.push_back(p);
  }
  Pane p;
  p.first = rows_.Top();
  p.last = rows_.LastShown(extent);
  p.min_item = rows_.Frozen() + 1;
  p.max_item = rows_.Count();
  p.start = rows_.HeadingExtent() + rows_.FrozenExtent();
  p.end = extent;
  if (p.first <= p.last && p.start < p.end) panes.push_back(p);
  return panes;
}

std::vector<GridView::Pane> GridView::ColPanes() const {
  std::vector<Pane> panes;
  const int extent = viewport()->width();
  if (cols_.Frozen() > 0 && cols_.FrozenExtent() > 0) {
    Pane p;
    p.first = p.min_item = 1;
    p.last = p.max_item = cols_.Frozen();
    p.start = cols_.HeadingExtent();
    p.end = std::min(extent, p.start + cols_.FrozenExtent());
    panes.push_back(p);
  }
  Pane p;
  p.first = cols_.Top();
  p.last = cols_.LastShown(extent);
  p.min_item = cols_.Frozen() + 1;
  p.max_item = cols_.Count();
  p.start = cols_.HeadingExtent() + cols_.FrozenExtent();
  p.end = extent;
  if (p.first <= p.last && p.start < p.end) panes.push_back(p);
  return panes;
}

// ---------------------------------------------------------------------------------------
// Painting

void GridView::paintEvent(QPaintEvent*) {
  painting_ = true;
  Sync();
  painting_ = false;
  QPainter p(viewport());
  p.fillRect(viewport()->rect(), kOutsideColor);
  const auto row_panes = RowPanes();
  const auto col_panes = ColPanes();
  // While the scrolled columns show from the first one after the frozen columns, the two
  // column panes meet without a gap and the cells are drawn as one stretch: a text of a
  // frozen column runs on over the empty cells to its right, across the frozen line, as
  // it does without frozen columns. Scrolled away, each pane keeps its texts to itself.
  const bool joined = col_panes.size() == 2 && cols_.ScrollIndex() == 0;
  for (const Pane& rp : row_panes) {
    if (joined) {
      Pane both = col_panes[0];
      both.last = col_panes[1].last;
      both.max_item = col_panes[1].max_item;
      both.end = col_panes[1].end;
      PaintCells(p, rp, both);
    } else {
      for (const Pane& cp : col_panes) PaintCells(p, rp, cp);
    }
    for (const Pane& cp : col_panes) {
      const QRect clip = PaneClip(rp, cp);
      if (clip.isEmpty()) continue;
      p.setClipRect(clip);
      PaintSelection(p, rp, cp);
    }
  }
  p.setClipping(false);
  PaintHeadings(p, row_panes, col_panes);

  // The edges of the frozen panes.
  p.setPen(kFrozenLineColor);
  if (rows_.Frozen() > 0 && rows_.FrozenExtent() > 0) {
    const int y = rows_.HeadingExtent() + rows_.FrozenExtent() - 1;
    const int x2 = std::min(viewport()->width(), cols_.HeadingExtent() + cols_.FrozenExtent() +
                                                     cols_.Offset(cols_.Count() + 1) - cols_.Offset(cols_.Top()));
    p.drawLine(0, y, x2 - 1, y);
  }
  if (cols_.Frozen() > 0 && cols_.FrozenExtent() > 0) {
    const int x = cols_.HeadingExtent() + cols_.FrozenExtent() - 1;
    const int y2 = std::min(viewport()->height(), rows_.HeadingExtent() + rows_.FrozenExtent() +
                                                      rows_.Offset(rows_.Count() + 1) - rows_.Offset(rows_.Top()));
    p.drawLine(x, 0, x, y2 - 1);
  }
}

QRect GridView::PaneClip(const Pane& rp, const Pane& cp) const {
  const int right = std::min(cp.end, cols_.PanePosition(cp.last) + cols_.Size(cp.last));
  const int bottom = std::min(rp.end, rows_.PanePosition(rp.last) + rows_.Size(rp.last));
  return QRect(cp.start, rp.start, right - cp.start, bottom - rp.start);
}

void GridView::PaintCells(QPainter& p, const Pane& rp, const Pane& cp) {
  const QRect clip = PaneClip(rp, cp);
  if (clip.isEmpty()) return;
  p.setClipRect(clip);
  std::vector<Long> cols;
  const Long c1 = std::max(cp.min_item, cp.first - kOverflowReach);
  const Long c2 = std::min(cp.max_item, cp.last + kOverflowAhead);
  for (Long c = c1; c <= c2; ++c)
    if (cols_.Size(c) > 0) cols.push_back(c);
  for (Long r = rp.first; r <= rp.last; ++r) {
    const int h = rows_.Size(r);
    if (h == 0) continue;
    PaintRow(p, r, rows_.PanePosition(r), h, cols, cp);
  }
}

void GridView::PaintRow(QPainter& p, Long row, int y, int h, const std::vector<Long>& cols, const Pane&) {
  const GridSheet& s = book_->CurrentSheetData();
  const Long sheet = book_->Sheet();
  const size_t n = cols.size();
  std::vector<RowCell> cells(n);
  for (size_t i = 0; i < n; ++i) {
    RowCell& rc = cells[i];
    rc.col = cols[i];
    rc.x = cols_.PanePosition(rc.col);
    rc.w = cols_.Size(rc.col);
    rc.cell = s.Cell(row, rc.col);
    const std::uint32_t id = s.EffectiveStyleId(row, rc.col);
    rc.style = &book_->StyleById(id);
    rc.font = &FontForId(id);
    rc.text_x1 = rc.x + kTextPad;
    rc.text_x2 = rc.x + rc.w - kTextPad - 1;
  }
  auto empty = [&](size_t j) { return !cells[j].cell || !cells[j].cell->HasValue(); };

  // Texts, and how far each may reach over empty neighbours.
  for (size_t i = 0; i < n; ++i) {
    RowCell& rc = cells[i];
    if (empty(i)) continue;
    rc.text = ToQ(book_->DisplayText(sheet, row, rc.col));
    if (rc.text.isEmpty()) continue;
    rc.has_text = true;
    rc.align = EffectiveHAlign(rc.cell, *rc.style);
    if (rc.style->orientation != 0) continue;  // turned texts stay inside their cell
    const QFontMetrics& fm = static_cast<const FontEntry*>(rc.font)->metrics;
    const int room = rc.text_x2 - rc.text_x1;
    int need = fm.horizontalAdvance(rc.text);
    rc.text_w = need;
    if (rc.align == kHAlignFill) {
      rc.text = rc.text.repeated(std::max(1, room / std::max(1, need)));
      rc.text_w = fm.horizontalAdvance(rc.text);
      continue;
    }
    if (rc.cell->type == GridCellType::kNumber) {
      // A number that does not fit shows as a row of "#", never cut.
      if (need > room) {
        rc.text = QString(std::max(1, room / std::max(1, fm.horizontalAdvance(QLatin1Char('#')))), QLatin1Char('#'));
        rc.text_w = fm.horizontalAdvance(rc.text);
      }
      continue;
    }
    if (rc.style->word_wrap) continue;
    if (rc.align == kHAlignCenterAcross) {
      for (size_t j = i + 1; j < n && empty(j) && cells[j].style->h_align == kHAlignCenterAcross; ++j) {
        cells[j - 1].no_right_line = true;
        cells[j].covered = true;
        rc.text_x2 = cells[j].x + cells[j].w - kTextPad - 1;
      }
      rc.align = kHAlignCenter;
    }
    if (need <= rc.text_x2 - rc.text_x1) continue;
    size_t left = i, right = i;
    bool grow_left = rc.align == kHAlignRight || rc.align == kHAlignCenter;
    bool grow_right = rc.align != kHAlignRight;
    while (need > rc.text_x2 - rc.text_x1 && (grow_left || grow_right)) {
      if (grow_right) {
        if (right + 1 < n && empty(right + 1) && !cells[right + 1].covered) {
          ++right;
          cells[right - 1].no_right_line = true;
          cells[right].covered = true;
          rc.text_x2 = cells[right].x + cells[right].w - kTextPad - 1;
        } else {
          grow_right = false;
        }
      }
      if (grow_left && need > rc.text_x2 - rc.text_x1) {
        if (left > 0 && empty(left - 1) && !cells[left - 1].covered) {
          --left;
          cells[left].no_right_line = true;
          cells[left].covered = true;
          rc.text_x1 = cells[left].x + kTextPad;
        } else {
          grow_left = false;
        }
      }
    }
  }

  // Backgrounds and grid lines.
  const QColor grid = ToQColor(book_->ScreenGridColor());
  for (const RowCell& rc : cells) p.fillRect(rc.x, y, rc.w, h, Qt::white);
  p.setPen(grid);
  for (const RowCell& rc : cells) {
    p.drawLine(rc.x, y + h - 1, rc.x + rc.w - 1, y + h - 1);
    if (!rc.no_right_line) p.drawLine(rc.x + rc.w - 1, y, rc.x + rc.w - 1, y + h - 1);
  }
  for (const RowCell& rc : cells) {
    const GridStyle& st = *rc.style;
    if (st.fill_pattern == 0) continue;
    const QRect r(rc.x, y, rc.w, h);
    if (st.fill_pattern == 1) {
      p.fillRect(r, ToQColor(st.fill_fore));
    } else {
      p.fillRect(r, ToQColor(st.fill_back));
      p.fillRect(r, QBrush(ToQColor(st.fill_fore), FillBrush(st.fill_pattern)));
    }
  }

  // Borders: each edge over the grid line it replaces.
  for (const RowCell& rc : cells) {
    const GridStyle& st = *rc.style;
    auto edge = [&](const GridBorderEdge& e, int x1, int y1, int x2, int y2, bool vertical) {
      if (e.style <= 0) return;
      QPen pen(ToQColor(e.color), BorderWidth(e.style), BorderPenStyle(e.style));
      pen.setCapStyle(Qt::FlatCap);
      p.setPen(pen);
      if (e.style == 6) {  // double
        if (vertical) {
          p.drawLine(x1 - 1, y1, x2 - 1, y2);
          p.drawLine(x1 + 1, y1, x2 + 1, y2);
        } else {
          p.drawLine(x1, y1 - 1, x2, y2 - 1);
          p.drawLine(x1, y1 + 1, x2, y2 + 1);
        }
      } else {
        p.drawLine(x1, y1, x2, y2);
      }
    };
    const int x1 = rc.x - 1, x2 = rc.x + rc.w - 1, y1 = y - 1, y2 = y + h - 1;
    edge(st.border_top, x1, y1, x2, y1, false);
    edge(st.border_bottom, x1, y2, x2, y2, false);
    edge(st.border_left, x1, y1, x1, y2, true);
    edge(st.border_right, x2, y1, x2, y2, true);
  }

  // Texts. A single line is placed by hand (much cheaper than a text layout); a cut or
  // wrapped text goes through the layout with its box as the limit.
  const void* font_set = nullptr;
  for (const RowCell& rc : cells) {
    if (!rc.has_text) continue;
    const GridStyle& st = *rc.style;
    const auto* fe = static_cast<const FontEntry*>(rc.font);
    if (font_set != fe) {
      p.setFont(fe->font);
      font_set = fe;
    }
    p.setPen(ToQColor(st.font_color));
    if (st.orientation != 0) {
      DrawOrientedText(p, QRectF(rc.x + 1, y + 1, rc.w - 3, h - 3), st.orientation, rc.align, st.v_align, rc.text);
      continue;
    }
    const int box_w = rc.text_x2 - rc.text_x1 + 1;
    if (!st.word_wrap && rc.text_w <= box_w && h - 3 >= fe->metrics.height()) {
      int x = rc.text_x1;
      if (rc.align == kHAlignRight) x = rc.text_x2 + 1 - rc.text_w;
      else if (rc.align == kHAlignCenter) x = rc.text_x1 + (box_w - rc.text_w) / 2;
      int baseline;
      switch (st.v_align) {
        case kVAlignTop: baseline = y + 1 + fe->metrics.ascent(); break;
        case kVAlignCenter: baseline = y + (h - 1 - fe->metrics.height()) / 2 + fe->metrics.ascent(); break;
        default: baseline = y + h - 2 - fe->metrics.descent(); break;
      }
      p.drawText(QPoint(x, baseline), rc.text);
      continue;
    }
    int flags = 0;
    switch (rc.align) {
      case kHAlignRight: flags |= Qt::AlignRight; break;
      case kHAlignCenter: flags |= Qt::AlignHCenter; break;
      default: flags |= Qt::AlignLeft; break;
    }
    switch (st.v_align) {
      case kVAlignTop: flags |= Qt::AlignTop; break;
      case kVAlignCenter: flags |= Qt::AlignVCenter; break;
      default: flags |= Qt::AlignBottom; break;
    }
    if (st.word_wrap) flags |= Qt::TextWordWrap;
    const QRect box(rc.text_x1, y + 1, rc.text_x2 - rc.text_x1 + 1, h - 3);
    p.drawText(box, flags, rc.text);
  }
}

void GridView::PaintSelection(QPainter& p, const Pane& rp, const Pane& cp) {
  const GridSheet& s = book_->CurrentSheetData();
  // The rectangle of a block within this pane (empty when the block misses the pane).
  auto block_rect = [&](Long r1, Long c1, Long r2, Long c2) -> QRect {
    if (r2 < rp.min_item || r1 > rp.max_item || c2 < cp.min_item || c1 > cp.max_item) return QRect();
    const Long ra = std::max(r1, rp.min_item), rb = std::min(r2, rp.max_item);
    const Long ca = std::max(c1, cp.min_item), cb = std::min(c2, cp.max_item);
    const int y1 = rows_.PanePosition(ra), y2 = rows_.PanePosition(rb) + rows_.Size(rb);
    const int x1 = cols_.PanePosition(ca), x2 = cols_.PanePosition(cb) + cols_.Size(cb);
    if (y2 <= y1 || x2 <= x1) return QRect();
    return QRect(x1, y1, x2 - x1, y2 - y1);
  };
  const Long ar = s.ActiveRow(), ac = s.ActiveCol();
  const QRect active = block_rect(ar, ac, ar, ac);
  for (const GridRange& g : s.SelectionRanges()) {
    Long r1 = g.row1, r2 = g.row2, c1 = g.col1, c2 = g.col2;
    if (g.WholeColumns()) { r1 = 1; r2 = max_row_; }
    if (g.WholeRows()) { c1 = 1; c2 = max_col_; }
    if (r1 > r2) std::swap(r1, r2);
    if (c1 > c2) std::swap(c1, c2);
    if (r1 == r2 && c1 == c2 && r1 == ar && c1 == ac) continue;
    const QRect r = block_rect(r1, c1, r2, c2);
    if (r.isEmpty()) continue;
    QRegion region(r);
    if (!active.isEmpty()) region -= QRegion(active);
    for (const QRect& piece : region) p.fillRect(piece, kSelectionFill);
    p.setPen(QPen(kSelectionColor, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
  }
  if (!active.isEmpty()) {
    p.setPen(QPen(kSelectionColor, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(active.adjusted(0, 0, -1, -1));
  }
}

void GridView::PaintHeadings(QPainter& p, const std::vector<Pane>& row_panes, const std::vector<Pane>& col_panes) {
  const GridSheet& s = book_->CurrentSheetData();
  const int hh = rows_.HeadingExtent();
  const int hw = cols_.HeadingExtent();
  if (hh == 0 && hw == 0) return;
  p.setFont(HeadingFont());
  const auto& ranges = s.SelectionRanges();
  auto col_selected = [&](Long c) {
    for (const GridRange& g : ranges)
      if (g.WholeRows() || (c >= std::min(g.col1, g.col2) && c <= std::max(g.col1, g.col2))) return true;
    return false;
  };
  auto row_selected = [&](Long r) {
    for (const GridRange& g : ranges)
      if (g.WholeColumns() || (r >= std::min(g.row1, g.row2) && r <= std::max(g.row1, g.row2))) return true;
    return false;
  };
  auto cell = [&](const QRect& r, const QString& text, bool selected) {
    p.fillRect(r, selected ? kHeadingSelectedColor : kHeadingColor);
    p.setPen(kHeadingLineColor);
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.setPen(Qt::black);
    p.drawText(r.adjusted(kTextPad, 0, -kTextPad, 0), Qt::AlignCenter | Qt::TextWordWrap, text);
  };
  if (hh > 0) {
    for (const Pane& cp : col_panes) {
      p.setClipRect(QRect(cp.start, 0, cp.end - cp.start, hh));
      for (Long c = cp.first; c <= cp.last; ++c) {
        const int w = cols_.Size(c);
        if (w == 0) continue;
        const String& custom = s.ColHeadingText(c);
        cell(QRect(cols_.PanePosition(c), 0, w, hh), custom.empty() ? ToQ(GridColumnLetters(c)) : ToQ(custom),
             col_selected(c));
      }
    }
  }
  if (hw > 0) {
    for (const Pane& rp : row_panes) {
      p.setClipRect(QRect(0, rp.start, hw, rp.end - rp.start));
      for (Long r = rp.first; r <= rp.last; ++r) {
        const int h = rows_.Size(r);
        if (h == 0) continue;
        const String& custom = s.RowHeadingText(r);
        cell(QRect(0, rows_.PanePosition(r), hw, h), custom.empty() ? QString::number(r) : ToQ(custom),
             row_selected(r));
      }
    }
  }
  p.setClipping(false);
  if (hh > 0 && hw > 0) cell(QRect(0, 0, hw, hh), ToQ(book_->CornerHeadingText()), false);
}

// ---------------------------------------------------------------------------------------
// Sheets

void GridView::SelectSheetFromTab(int index, Qt::KeyboardModifiers mods) {
  if (index < 0 || index >= book_->NumSheets()) return;
  if (editing_) {
    CommitEdit(EditMove::None);
    if (editing_) return;
  }
  const Long sheet = index + 1;
  const bool alive = Act([&] {
    if (mods & Qt::ShiftModifier) {
      // The sheets from the current one to the clicked one become the selected ones.
      const Long current = book_->Sheet();
      for (Long i = 1; i <= book_->NumSheets(); ++i)
        book_->SetSheetIsSelected(i, i >= std::min(current, sheet) && i <= std::max(current, sheet));
    } else if (mods & Qt::ControlModifier) {
      if (sheet != book_->Sheet() && book_->SheetIsSelected(sheet)) book_->SetSheetIsSelected(sheet, false);
      else book_->UserSelectSheet(sheet, true);
    } else {
      book_->UserSelectSheet(sheet, false);
    }
  });
  if (!alive) return;
  Sync();
}

// ---------------------------------------------------------------------------------------
// Keyboard and mouse

bool GridView::event(QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
        !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      keyPressEvent(k);
      return true;
    }
  }
  return QAbstractScrollArea::event(e);
}

bool GridView::CellEditable(Long row, Long col) const {
  if (row < 1 || col < 1 || row > max_row_ || col > max_col_) return false;
  if (rows_.Size(row) == 0 || cols_.Size(col) == 0) return false;
  return !(book_->SheetLocked() && book_->CellStyle(row, col).locked);
}

void GridView::MoveActive(Long row, Long col, bool) {
  row = std::clamp<Long>(row, 1, std::max<Long>(1, max_row_));
  col = std::clamp<Long>(col, 1, std::max<Long>(1, max_col_));
  if (!Act([&] { book_->PlaceActiveCell(row, col); })) return;
  anchor_row_ = end_row_ = row;
  anchor_col_ = end_col_ = col;
  extended_ = GridRange{row, col, row, col};
  Sync();
  EnsureVisible(row, col);
}

void GridView::ExtendTo(Long row, Long col) {
  const auto& ranges = book_->SelectionRanges();
  // The range the view set last still stands: it is the one that stretches (the last of
  // several that Ctrl+click added).
  const bool anchored = !ranges.empty() && ranges.back() == extended_;
  const bool several = anchored && ranges.size() > 1;
  if (!anchored) {
    book_->ReadActiveCell(anchor_row_, anchor_col_);
  }
  end_row_ = std::clamp<Long>(row, 1, std::max<Long>(1, max_row_));
  end_col_ = std::clamp<Long>(col, 1, std::max<Long>(1, max_col_));
  const GridRange stretched{std::min(anchor_row_, end_row_), std::min(anchor_col_, end_col_),
                            std::max(anchor_row_, end_row_), std::max(anchor_col_, end_col_)};
  if (several) {
    ReplaceLastRange(stretched);
    return;
  }
  if (!Act([&] { book_->SetSelection(anchor_row_, anchor_col_, end_row_, end_col_); })) return;
  extended_ = stretched;
  Sync();
}

void GridView::ReplaceLastRange(const GridRange& range) {
  const std::vector<GridRange> kept(book_->SelectionRanges().begin(), book_->SelectionRanges().end() - 1);
  if (!Act([&] {
        if (kept.empty()) {
          book_->SetSelection(range.row1, range.col1, range.row2, range.col2);
          return;
        }
        const GridRange& f = kept.front();
        book_->SetSelection(f.row1, f.col1, f.row2, f.col2);
        for (size_t i = 1; i < kept.size(); ++i)
          book_->RangeCommandA(kept[i].row1, kept[i].col1, kept[i].row2, kept[i].col2);
        book_->RangeCommandA(range.row1, range.col1, range.row2, range.col2);
      }))
    return;
  extended_ = range;
  Sync();
}

Long GridView::DataEdge(Long from, Long fixed, int step, bool rows) const {
  const GridSheet& s = book_->CurrentSheetData();
  const GridAxis& axis = rows ? rows_ : cols_;
  auto filled = [&](Long i) {
    const GridCell* cell = rows ? s.Cell(i, fixed) : s.Cell(fixed, i);
    return cell != nullptr && cell->HasValue();
  };
  Long next = axis.NextVisible(from, step);
  if (next == from || next < 1 || next > axis.Count()) return from;  // at the edge already
  if (filled(from) && filled(next)) {
    // Along the filled block to its last cell.
    for (;;) {
      const Long after = axis.NextVisible(next, step);
      if (after == next || !filled(after)) return next;
      next = after;
    }
  }
  // To the next filled cell, or the sheet's edge.
  for (;;) {
    if (filled(next)) return next;
    const Long after = axis.NextVisible(next, step);
    if (after == next) return next;
    next = after;
  }
}

void GridView::JumpToDataEdge(int drow, int dcol, bool extend) {
  Long r = 1, c = 1;
  const auto& ranges = book_->SelectionRanges();
  if (extend && !ranges.empty() && ranges.back() == extended_) {
    r = end_row_;
    c = end_col_;
  } else {
    book_->ReadActiveCell(r, c);
  }
  r = std::clamp<Long>(r, 1, std::max<Long>(1, max_row_));
  c = std::clamp<Long>(c, 1, std::max<Long>(1, max_col_));
  if (drow != 0) r = DataEdge(r, c, drow, true);
  else c = DataEdge(c, r, dcol, false);
  if (extend) {
    ExtendTo(r, c);
    EnsureVisible(r, c);
  } else {
    MoveActive(r, c, false);
  }
}

void GridView::MoveBy(int drow, int dcol, bool extend) {
  Long r = 1, c = 1;
  if (extend) {
    const auto& ranges = book_->SelectionRanges();
    if (ranges.size() == 1 && ranges.front() == extended_) {
      r = end_row_;
      c = end_col_;
    } else {
      book_->ReadActiveCell(r, c);
    }
  } else {
    book_->ReadActiveCell(r, c);
  }
  r = std::clamp<Long>(r, 1, std::max<Long>(1, max_row_));
  c = std::clamp<Long>(c, 1, std::max<Long>(1, max_col_));
  for (int i = 0; i < std::abs(drow); ++i) r = rows_.NextVisible(r, drow > 0 ? 1 : -1);
  for (int i = 0; i < std::abs(dcol); ++i) c = cols_.NextVisible(c, dcol > 0 ? 1 : -1);
  if (extend) {
    ExtendTo(r, c);
    EnsureVisible(r, c);
  } else {
    MoveActive(r, c, false);
  }
}

void GridView::TabBy(int dcol) {
  Long r = 1, c = 1;
  book_->ReadActiveCell(r, c);
  TabFrom(r, c, dcol);
}

void GridView::TabFrom(Long r, Long c, int dcol) {
  r = std::clamp<Long>(r, 1, std::max<Long>(1, max_row_));
  c = std::clamp<Long>(c, 1, std::max<Long>(1, max_col_));
  const int step = dcol > 0 ? 1 : -1;
  Long to = cols_.NextVisible(c, step);  // one cell on, as any move
  if (book_->SheetLocked()) {
    for (Long at = c;;) {
      const Long next = cols_.NextVisible(at, step);
      if (next == at) break;  // the edge of the sheet: no cell for input that way
      at = next;
      if (CellEditable(r, at)) {
        to = at;
        break;
      }
    }
  }
  MoveActive(r, to, false);
}

void GridView::keyPressEvent(QKeyEvent* e) {
  if (editing_) {
    // Keys sent here while the entry is open belong to it. A key the editor does not take
    // (Shift, Ctrl or Alt alone, say) travels back up to this view while it is being
    // handed over: it goes on to the screen, never to the editor again.
    if (key_to_editor_) {
      e->ignore();
      return;
    }
    key_to_editor_ = true;
    QCoreApplication::sendEvent(editor_, e);
    key_to_editor_ = false;
    e->accept();  // the editor's delivery has already passed it up to the screen if unused
    return;
  }
  Sync();
  const Qt::KeyboardModifiers mods = e->modifiers();
  const bool shift = (mods & Qt::ShiftModifier) != 0;
  const bool ctrl = (mods & Qt::ControlModifier) != 0;
  const bool alt = (mods & (Qt::AltModifier | Qt::MetaModifier)) != 0;
  Long ar = 1, ac = 1;
  book_->ReadActiveCell(ar, ac);
  auto first_unfrozen = [](const GridAxis& axis) {
    Long i = axis.FirstVisibleFrom(axis.Frozen() + 1);
    if (i > axis.Count()) i = axis.FirstVisibleFrom(1);
    return std::max<Long>(1, std::min(i, axis.Count()));
  };
  e->accept();
  switch (e->key()) {
    case Qt::Key_Up: ctrl ? JumpToDataEdge(-1, 0, shift) : MoveBy(-1, 0, shift); return;
    case Qt::Key_Down: ctrl ? JumpToDataEdge(1, 0, shift) : MoveBy(1, 0, shift); return;
    case Qt::Key_Left: ctrl ? JumpToDataEdge(0, -1, shift) : MoveBy(0, -1, shift); return;
    case Qt::Key_Right: ctrl ? JumpToDataEdge(0, 1, shift) : MoveBy(0, 1, shift); return;
    case Qt::Key_Tab: TabBy(shift ? -1 : 1); return;
    case Qt::Key_Backtab: TabBy(-1); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: MoveBy(shift ? -1 : 1, 0, false); return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
      const int page = rows_.WholeScrolledItems(viewport()->height());
      const int sign = e->key() == Qt::Key_PageDown ? 1 : -1;
      rows_.SetScrollIndex(rows_.ScrollIndex() + sign * page);
      UpdateScrollBars();
      MoveBy(sign * page, 0, shift);
      return;
    }
    case Qt::Key_Home:
      if (ctrl) {
        rows_.SetScrollIndex(0);
        cols_.SetScrollIndex(0);
        UpdateScrollBars();
        MoveActive(first_unfrozen(rows_), first_unfrozen(cols_), false);
      } else {
        cols_.SetScrollIndex(0);
        UpdateScrollBars();
        MoveActive(ar, first_unfrozen(cols_), false);
      }
      return;
    case Qt::Key_End: {
      const Long last_col = std::max<Long>(1, book_->LastCol());
      if (ctrl) MoveActive(std::max<Long>(1, book_->LastUsedRow()), last_col, false);
      else MoveActive(ar, last_col, false);
      return;
    }
    case Qt::Key_F2:
      if (CellEditable(ar, ac)) StartEdit(ToQ(book_->EntryRC(ar, ac)), false);
      else QApplication::beep();
      return;
    case Qt::Key_Delete:
      if (Act([&] {
            if (!book_->UserClear()) QApplication::beep();
          }))
        Sync();
      return;
    default:
      break;
  }
  if (e->matches(QKeySequence::Copy)) {
    if (Act([&] { book_->CopyToClipboard(); })) Sync();
    return;
  }
  if (e->matches(QKeySequence::Cut)) {
    if (Act([&] {
          if (!book_->UserCut()) QApplication::beep();
        }))
      Sync();
    return;
  }
  if (e->matches(QKeySequence::Paste)) {
    if (Act([&] {
          if (paste_check_ && !paste_check_(book_->PasteEntries())) return;
          if (!book_->UserPaste()) QApplication::beep();
        }))
      Sync();
    return;
  }
  const QString text = e->text();
  if (!ctrl && !alt && !text.isEmpty() && text.at(0).isPrint()) {
    if (CellEditable(ar, ac)) StartEdit(text, true);
    else QApplication::beep();
    return;
  }
  e->ignore();
  QAbstractScrollArea::keyPressEvent(e);
}

void GridView::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    QAbstractScrollArea::mousePressEvent(e);
    return;
  }
  QPointer<GridView> self(this);
  if (editing_) {
    CommitEdit(EditMove::None);
    if (!self || editing_) return;
  }
  setFocus(Qt::MouseFocusReason);
  Sync();
  const QPoint pos = e->position().toPoint();
  // A border between two headings: sizing, not selecting.
  if (const Long col = ColBorderAt(pos)) {
    drag_ = Drag::ColSize;
    resize_item_ = col;
    resize_press_ = pos.x();
    resize_start_ = cols_.Size(col);
    return;
  }
  if (const Long row = RowBorderAt(pos)) {
    drag_ = Drag::RowSize;
    resize_item_ = row;
    resize_press_ = pos.y();
    resize_start_ = rows_.Size(row);
    return;
  }
  Long r = 0, c = 0;
  CellAt(pos, r, c);
  const bool shift = (e->modifiers() & Qt::ShiftModifier) != 0;
  const bool ctrl = (e->modifiers() & Qt::ControlModifier) != 0;
  if (r == 0 && c == 0) {
    drag_ = Drag::None;
    if (Act([&] { book_->SetSelection(-1, -1, -1, -1); })) Sync();
    return;
  }
  if (r == 0 && c > 0) {  // a column heading: whole columns
    Long from = c;
    if (shift) {
      const GridRange& g = book_->SelectionRanges().front();
      from = g.WholeRows() ? c : g.col1;
    }
    drag_ = Drag::Cols;
    anchor_col_ = from;
    if (Act([&] { book_->SetSelection(-1, from, -1, c); })) Sync();
    return;
  }
  if (c == 0 && r > 0) {  // a row heading: whole rows
    Long from = r;
    if (shift) {
      const GridRange& g = book_->SelectionRanges().front();
      from = g.WholeColumns() ? r : g.row1;
    }
    drag_ = Drag::Rows;
    anchor_row_ = from;
    if (Act([&] { book_->SetSelection(from, -1, r, -1); })) Sync();
    return;
  }
  if (r < 0 || c < 0) return;
  drag_ = Drag::Cells;
  if (shift) {
    ExtendTo(r, c);
    return;
  }
  if (ctrl) {  // one more range; the active cell stays where it is
    anchor_row_ = end_row_ = r;
    anchor_col_ = end_col_ = c;
    if (!Act([&] { book_->RangeCommandA(r, c, r, c); })) return;
    extended_ = GridRange{r, c, r, c};
    Sync();
    return;
  }
  anchor_row_ = end_row_ = r;
  anchor_col_ = end_col_ = c;
  extended_ = GridRange{r, c, r, c};
  if (!Act([&] { book_->UserClick(r, c); })) return;
  Sync();
}

void GridView::UpdateResizeCursor(const QPoint& pos) {
  if (ColBorderAt(pos)) viewport()->setCursor(Qt::SplitHCursor);
  else if (RowBorderAt(pos)) viewport()->setCursor(Qt::SplitVCursor);
  else viewport()->unsetCursor();
}

void GridView::ResizeDragTo(const QPoint& pos) {
  const bool col = drag_ == Drag::ColSize;
  const int pixels = std::max(kMinDragPixels, resize_start_ + (col ? pos.x() : pos.y()) - resize_press_);
  if (pixels == (col ? cols_.Size(resize_item_) : rows_.Size(resize_item_))) return;
  const double zoom = std::max(1, zoom_) / 100.0;
  if (!Act([&] {
        if (col) {
          // One character of the default font is 105 twips (the book's unit of widths).
          const double chars = pixels / (char_width_ * zoom);
          book_->SetColWidthTwips(resize_item_, std::min<Long>(255 * 105, std::lround(chars * 105.0)));
        } else {
          const double points = pixels * 72.0 / logicalDpiY() / zoom;
          book_->SetRowHeightAt(resize_item_, std::min<Long>(8192, std::lround(points * 20.0)));
        }
      }))
    return;
  Sync();
  viewport()->repaint();
}

void GridView::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  if (drag_ == Drag::ColSize || drag_ == Drag::RowSize) {
    if (e->buttons() & Qt::LeftButton) ResizeDragTo(pos);
    return;
  }
  if (drag_ == Drag::None || !(e->buttons() & Qt::LeftButton)) {
    if (!(e->buttons() & Qt::LeftButton)) UpdateResizeCursor(pos);
    return;
  }
  const QSize vp = viewport()->size();
  // Dragging past an edge scrolls that way.
  if (pos.y() >= vp.height() && rows_.ScrollIndex() < verticalScrollBar()->maximum()) {
    verticalScrollBar()->setValue(rows_.ScrollIndex() + 1);
  } else if (pos.y() < rows_.HeadingExtent() + rows_.FrozenExtent() && rows_.ScrollIndex() > 0 &&
             drag_ != Drag::Cols) {
    verticalScrollBar()->setValue(rows_.ScrollIndex() - 1);
  }
  if (pos.x() >= vp.width() && cols_.ScrollIndex() < hbar_->maximum()) {
    hbar_->setValue(cols_.ScrollIndex() + 1);
  } else if (pos.x() < cols_.HeadingExtent() + cols_.FrozenExtent() && cols_.ScrollIndex() > 0 &&
             drag_ != Drag::Rows) {
    hbar_->setValue(cols_.ScrollIndex() - 1);
  }
  auto item_at = [](const GridAxis& axis, int p, int extent) {
    p = std::clamp(p, axis.HeadingExtent(), std::max(axis.HeadingExtent(), extent - 1));
    Long i = axis.ItemAt(p);
    if (i > axis.Count()) i = axis.Count();
    return std::max<Long>(1, i);
  };
  const Long r = item_at(rows_, pos.y(), vp.height());
  const Long c = item_at(cols_, pos.x(), vp.width());
  if (drag_ == Drag::Cells) {
    if (r != end_row_ || c != end_col_) ExtendTo(r, c);
  } else if (drag_ == Drag::Cols) {
    if (Act([&] { book_->SetSelection(-1, anchor_col_, -1, c); })) Sync();
  } else if (drag_ == Drag::Rows) {
    if (Act([&] { book_->SetSelection(anchor_row_, -1, r, -1); })) Sync();
  }
}

void GridView::mouseReleaseEvent(QMouseEvent* e) {
  if ((drag_ == Drag::ColSize || drag_ == Drag::RowSize) && e->button() == Qt::LeftButton)
    ResizeDragTo(e->position().toPoint());
  drag_ = Drag::None;
  QAbstractScrollArea::mouseReleaseEvent(e);
}

void GridView::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  Sync();
  // A double-click on a column's right border fits the column to its texts.
  if (const Long col = ColBorderAt(e->position().toPoint())) {
    drag_ = Drag::None;
    if (Act([&] { book_->RangeCommandE(col, col); })) Sync();
    return;
  }
  if (RowBorderAt(e->position().toPoint())) {
    drag_ = Drag::None;
    return;
  }
  Long r = 0, c = 0;
  CellAt(e->position().toPoint(), r, c);
  if (r < 1 || c < 1) return;
  drag_ = Drag::None;
  // A screen's double-click handler that changes the book (marks a cell, opens a
  // calendar and highlights the cell...) has taken the double-click; otherwise it edits
  // the cell as in any spreadsheet.
  const std::uint64_t before = book_->Revision();
  if (!Act([&] { book_->UserDoubleClick(r, c); })) return;
  const bool taken = book_->Revision() != before;
  Sync();
  if (taken || editing_) return;
  Long ar = 0, ac = 0;
  book_->ReadActiveCell(ar, ac);
  if (ar == r && ac == c && CellEditable(r, c)) StartEdit(ToQ(book_->EntryRC(r, c)), false);
}

// ---------------------------------------------------------------------------------------
// In-place editing

void GridView::StartEdit(const QString& initial, bool by_typing) {
  Long r = 1, c = 1;
  book_->ReadActiveCell(r, c);
  if (!CellEditable(r, c)) return;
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
  if (entry_check_) {
    bool taken = true;
    if (!Act([&] { taken = entry_check_(r, c, text); })) return;
    if (!self) return;
    if (!taken) {
      Sync();
      return;
    }
  }
  bool accepted = true;
  if (!Act([&] { accepted = book_->UserEdit(r, c, text, move == EditMove::Enter); })) return;
  Sync();
  if (!accepted) {
    QApplication::beep();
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
      case EditMove::Up: MoveBy(-1, 0, false); break;
      case EditMove::Down: MoveBy(1, 0, false); break;
      case EditMove::Right: MoveBy(0, 1, false); break;
      case EditMove::Left: MoveBy(0, -1, false); break;
      default: break;
    }
  }
  if (!self) return;
  book_->ReadActiveCell(ar, ac);
  EnsureVisible(ar, ac);
}

}  // namespace tw
