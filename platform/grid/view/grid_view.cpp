/*
 * Keeps an on-screen grid in step with a WorkbookGrid: sheet tabs, row and column sizes,
 * scrolling, and the mapping between viewport pixels and cells. Control runs from the event loop
 * going idle to OnIdle, then to Sync, which compares the book's revision with the last one seen
 * and, when it differs, refreshes the tabs before Relayout rebuilds the two axes. All geometry
 * questions are then answered from those axes, so they are only as fresh as the last Relayout. The
 * scroll position lives in the axes, is mirrored by the two scroll bars and is stored per sheet.
 * Flags such as layout_busy_, tabs_updating_ and strip_busy_ stop the view's own changes to its
 * widgets from coming back as user actions.
 */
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
#include "platform/grid/view/grid_view_detail.h"
#include "platform/grid/view/oriented_text.h"
#include "platform/grid/view/system_clipboard.h"

namespace tw {

using namespace grid_view_detail;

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
  // Receives the index and modifiers of a left press that hit a tab. While it is empty such
  // presses are swallowed without effect.
  std::function<void(int, Qt::KeyboardModifiers)> on_press;
  // One flag per sheet, in tab order. It may be shorter than the number of tabs, so the painter
  // checks the size before it indexes.
  std::vector<bool> selected;

 protected:
  // A left press on a tab does not reach QTabBar, which would otherwise switch the current tab by
  // itself before the view has weighed Ctrl or Shift. Other buttons, and presses beside the tabs,
  // keep the base behaviour.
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
  // The base class paints the whole bar first, then the current and the selected tabs are painted
  // over. The rectangle is inset by 2 pixels left, right and below, so that the outline drawn by
  // the style stays visible around the white fill.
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

GridView::GridView(QWidget* parent)
    : QAbstractScrollArea(parent), own_book_(std::make_unique<WorkbookGrid>()), book_(own_book_.get()) {
  InstallSystemGridClipboard();
  setFocusPolicy(Qt::StrongFocus);
  // Qt does not erase the viewport before a paint event with this attribute, so the painting code
  // has to cover every exposed pixel itself.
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
  // Catches changes of the current tab that did not come through on_press. SyncTabs also moves the
  // current tab, and tabs_updating_ keeps that from being taken for the user's choice.
  connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
    if (!tabs_updating_ && index >= 0) SelectSheetFromTab(index, Qt::NoModifier);
  });

  editor_ = new GridCellEditor(this);
  connect(editor_, &QLineEdit::textChanged, this, [this] { PlaceEditor(); });

  // aboutToBlock is emitted when the event loop has run out of work. That is how changes a program
  // makes to the book reach the screen without the book having to notify the view.
  if (auto* dispatcher = QAbstractEventDispatcher::instance())
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &GridView::OnIdle);
  Sync();
}

GridView::~GridView() = default;

// An open entry belongs to the old book, so it is dropped before the pointer changes. Everything
// derived from that book is then reset: the all-ones revision makes the closing Sync do a full
// pass, sheet 0 makes Relayout treat the sheet as changed, and empty tab names force new tab
// texts. The two font caches must go together because style_fonts_ points into fonts_.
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

// An explicit code from kHAlignLeft to kHAlignCenterAcross wins. Any other code falls back on the
// content: right for a number, left for everything else, including a null cell.
int GridView::EffectiveHAlign(const GridCell* cell, const GridStyle& style) {
  const int h = style.h_align;
  if (h >= kHAlignLeft && h <= kHAlignCenterAcross) return h;
  return cell && cell->type == GridCellType::kNumber ? kHAlignRight : kHAlignLeft;
}

// ---------------------------------------------------------------------------------------
// Following the book

void GridView::OnIdle() {
  // One deferred pass at a time: aboutToBlock can fire again before the timer has run, and
  // idle_scheduled_ keeps further timers from piling up.
  if (idle_scheduled_ || book_ == nullptr) return;
  const bool changed = book_->Revision() != seen_revision_;
  bool recalc = book_->RecalcPending() && !book_->InEvent();
  if (recalc) {
    // Not while another window's modal dialog waits (a handler is still running then).
    QWidget* modal = QApplication::activeModalWidget();
    // A modal dialog that is this view's own window, or that contains the view, does not hold the
    // recalculation back; otherwise a grid inside a dialog would never get it.
    if (modal != nullptr && modal != window() && !modal->isAncestorOf(this)) recalc = false;
  }
  if (!changed && !recalc) return;
  idle_scheduled_ = true;
  // The work is put off to a zero timer so that it runs as an ordinary event and not inside the
  // dispatcher's signal. The pending state is tested again there, since Sync or other events may
  // have changed it meanwhile. When Act returns false, nothing more of the view is touched.
  QTimer::singleShot(0, this, [this] {
    idle_scheduled_ = false;
    Sync();
    if (book_->RecalcPending() && !book_->InEvent()) {
      if (!Act([this] { book_->ProcessPendingRecalc(); })) return;
      Sync();
    }
  });
}

// Does nothing when the revision is the one already seen, and nothing when called again from
// within its own work. The revision is stored before the work starts, so a change the book makes
// during the pass still differs from it and is picked up by a later one.
void GridView::Sync() {
  if (book_ == nullptr || layout_busy_) return;
  const std::uint64_t revision = book_->Revision();
  if (revision == seen_revision_) return;
  seen_revision_ = revision;
  layout_busy_ = true;
  if (editing_ && book_->Sheet() != edit_sheet_) CancelEdit();
  SyncTabs();
  Relayout();
  // Revealing comes after Relayout because it measures with the rebuilt axes. While the view is
  // hidden its size is not final, so the request is kept for showEvent.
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

// Tab names are compared with the copies in tab_names_, so that a revision that only changed cells
// leaves the tabs alone. tabs_updating_ stays set throughout, since adding, removing and selecting
// tabs all emit currentChanged.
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
  // True when the bar's visibility differs from what the book asks for. After a change of names
  // the bar was hidden above, so a bar that should be visible counts as changed here and is shown
  // again.
  const bool shown_changed = tabs_->isHidden() == show;
  if (shown_changed) tabs_->setVisible(show);
  if (names_changed || shown_changed) {
    // Laying out the strip changes the viewport's margins, which must not happen in the middle of
    // a paint, so it is queued until control is back in the event loop.
    if (painting_) QMetaObject::invokeMethod(this, [this] { LayoutStrip(); }, Qt::QueuedConnection);
    else LayoutStrip();
  }
  tabs_updating_ = false;
}

int GridView::RowPixels(Long twips) const {
  return static_cast<int>(std::lround(static_cast<double>(twips) / 20.0 * logicalDpiY() / 72.0 * zoom_ / 100.0));
}

// Styles with the same name, size and bold, italic and underline bits share one entry; bold with
// underline gives 1 + 4 = 5 at the end of the key. Zoom is not in the key, so the cache has to be
// emptied when the zoom changes, as Relayout does. Entries are held by shared pointer, so a
// returned reference survives later insertions but not that clearing.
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

// Saves building the text key for each cell by remembering the entry per style id. The pointers do
// not own anything: whoever clears fonts_ must clear style_fonts_ as well.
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
  // An empty font cache means a first layout or a new book, so the character width is measured
  // again even if the zoom is unchanged. It is measured at the unzoomed size because the zoom is
  // applied later, in col_scale.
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

  // Sizes are settled in layers, later ones overriding earlier ones: the default, then heights set
  // in the sheet, then growth for large fonts, and hidden rows last so that they end at 0 whatever
  // came before.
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
      // 25.5 is 1.275 times 20 twips per point. A 12-point font gives 306 twips, which is 20
      // pixels at 96 dpi and 100% zoom. The result is kept per style id, -1 meaning not yet worked
      // out, so each style is computed once per layout.
      if (px < 0) px = RowPixels(static_cast<Long>(std::lround(book_->StyleById(id).font_size * 25.5)));
      int& size = row_sizes[static_cast<size_t>(row - 1)];
      if (px > size && px > default_px && s.RowHeights().count(row) == 0) size = px;
    });
  }
  for (Long row : s.HiddenRows())
    if (row >= 1 && row <= max_row_) row_sizes[static_cast<size_t>(row - 1)] = 0;

  // Column widths are held in 1/256 of a character. With a character of 7 pixels, a width of 2560
  // is 10 characters or 70 pixels at 100% zoom.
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

  // The saved point holds the column index in x and the row index in y; a sheet not shown before
  // starts at 0, 0. This must come before UpdateScrollBars, which saves the axes' positions under
  // shown_sheet_ and would otherwise store the old sheet's position for the wrong sheet.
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

// The axes' positions are read first because setRange may clamp a bar's value. With layout_busy_
// set, the bars' signals do not write back half-way; the clamped values are copied into the axes
// at the end. The flag's former value is restored, as Sync calls this while it is already busy.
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

// The pixel deltas are ignored and the base class is not called: the bar's value is an item index,
// so the view repaints from the new top row. Only rows pass through here; columns come through
// ColumnScrolled.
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
  // Shift or a mainly sideways movement goes to the column bar, which the base class does not know
  // about because it is the view's own.
  if ((e->modifiers() & Qt::ShiftModifier) || std::abs(d.x()) > std::abs(d.y())) {
    QCoreApplication::sendEvent(hbar_, e);
    return;
  }
  QAbstractScrollArea::wheelEvent(e);
}

// The strip below the cells: the tabs on the left (at most three fifths of the width),
// the column scroll bar in the rest.
void GridView::LayoutStrip() {
  // Setting the viewport margins can resize the viewport, and resizeEvent calls this method again;
  // the flag ends that recursion.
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
    // In a viewport 1000 pixels wide, tabs that want 250 get 250 and tabs that want 900 are held
    // to 600; the column bar takes the rest. The floor of 60 applies even when three fifths of the
    // width is less.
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
  // Handled after the layout and the scroll bars are brought up to date, because revealing a cell
  // depends on the final viewport size.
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

// Negative coordinates are refused before the axes are asked, and an item past the last one is
// turned into -1, so callers need only tell apart a heading (0), a cell and nothing.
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
    // A hidden last item has no border to grab, so the nearest visible one before it stands in.
    if (last >= 1 && axis.Size(last) == 0) last = axis.NextVisible(last, -1);
    if (last < 1 || axis.Size(last) == 0) return 0;
    const int start = axis.Position(last);
    return start >= 0 && pos - (start + axis.Size(last)) < kBorderGrab ? last : 0;
  }
  const int start = axis.Position(item);
  if (start < 0) return 0;
  // For an item from 100 to 150, positions 147 to 149 grab its own border and 100 to 102 that of
  // the item before. The own border is tested first, so it wins where the two zones overlap in a
  // narrow item.
  if (start + axis.Size(item) - pos <= kBorderGrab) return item;
  if (pos - start < kBorderGrab) {
    const Long before = axis.NextVisible(item, -1);
    if (before != item && before >= 1) {
      // The item before must really touch this one on screen. At the edge of the frozen part it
      // may be scrolled away, and then its border is not the line under the pointer.
      const int b = axis.Position(before);
      if (b >= 0 && b + axis.Size(before) == start) return before;
    }
  }
  return 0;
}

}  // namespace

// Column borders can be grabbed only inside the column heading, whose height is the heading extent
// of the row axis; RowBorderAt crosses the axes in the same way.
Long GridView::ColBorderAt(const QPoint& pos) const {
  if (pos.y() < 0 || pos.y() >= rows_.HeadingExtent()) return 0;
  return BorderAt(cols_, pos.x());
}

Long GridView::RowBorderAt(const QPoint& pos) const {
  if (pos.x() < 0 || pos.x() >= cols_.HeadingExtent()) return 0;
  return BorderAt(rows_, pos.y());
}

// Yields up to two panes, frozen first. first and last are the items shown, min_item and max_item
// the limits of the pane's items. With a heading of 20 pixels and two frozen rows of 17, the
// frozen pane runs from 20 to 54 and the scrolled one starts at 54. The scrolled pane is left out
// when it has no rows or the frozen part fills the viewport.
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

// Works as RowPanes does, across the width, with the column axis.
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

}  // namespace tw
