/*
 * This is the common base of the dialog controls: it holds their shared properties, saves and
 * loads them, reports changes and events to the site, and places their dialogs. A derived
 * constructor calls the Add methods to fill the dispatch table, and assigning Action then runs the
 * function it supplied. Failures leave as automation errors looked up in one table. KeepPlaced
 * attaches an event filter that works out the position from DialogLeft and DialogTop whenever the
 * dialog is shown or resized, using the same screen metrics that turn sizes into twips. With no
 * site, a control behaves as at run time.
 */
#include "controls/brdialog/library/frame.h"

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>

#include "controls/brdialog/library/module.h"
#include "platform/basic/dialogs.h"
#include "platform/ui/qt_dialogs.h"

namespace tw::brdialog {

// ---- Failure table -------------------------------------------------------------------

const std::vector<CommDlgErrorRow>& CommDlgErrorTable() {
  // Built once, on the first call. Nearly all numbers are 32767 minus the code: 0x2002 is 8194 and
  // gives 24573. The rows 0x7FFF, 0x7FFE and 0x4001 break that pattern, so the numbers are listed
  // and not computed.
  static const std::vector<CommDlgErrorRow> table = {
      {0x7FFF, 32767, "Unknown Common Dialog error"},
      {0x7FFE, 32766, "Unsupported Common Dialog function"},
      {0x0002, 32765, "Common Dialog failed during initialization"},
      {0x0006, 32761, "Common Dialog failed to find a resource"},
      {0x0007, 32760, "Common Dialog failed to load a resource"},
      {0x0008, 32759, "Common Dialog failed to lock a resource"},
      {0x0009, 32758, "Common Dialog was unable to allocate memory"},
      {0x000A, 32757, "Common Dialog was unable to lock memory"},
      {0x1001, 28670, "Load of required resources failed"},
      {0x1002, 28669, "Common Dialog failed accessing WIN.INI"},
      {0x1003, 28668, "Error using PD_RETURNDEFAULT flag"},
      {0x1004, 28667, "Print Dialog failed to load the printer driver"},
      {0x1005, 28666, "Print Dialog failed to initialize data structures"},
      {0x1006, 28665, "Print Dialog failed during initialization"},
      {0x1007, 28664, "No printer devices were found"},
      {0x1008, 28663, "A default printer does not exist"},
      {0x1009, 28662, "Inconsistent data in device structures"},
      {0x100A, 28661, "Print Dialog failed creating information context"},
      {0x100B, 28660, "Printer not found"},
      {0x2001, 24574, "No fonts exist"},
      {0x2002, 24573, "Maximum font size less than minimum size"},
      {0x3001, 20478, "Attempt to subclass a listbox failed"},
      {0x3002, 20477, "Invalid filename"},
      {0x3003, 20476, "MaxFileSize property is set too small"},
      {0x4001, 20300, "Find/Replace buffer length is zero"},
  };
  return table;
}

// A code without a row gives the same number as the 0x7FFF row; CommDlgErrorText falls back to the
// matching text, so number and text agree.
int CommDlgErrorNumber(long code) {
  for (const auto& row : CommDlgErrorTable())
    if (row.code == code) return row.number;
  return 32767;
}

std::string CommDlgErrorText(long code) {
  for (const auto& row : CommDlgErrorTable())
    if (row.code == code) return row.text;
  return "Unknown Common Dialog error";
}

// Zero has no row, so it is taken first as the cancelled dialog; looked up in the table it would
// be reported as an unknown error.
void RaiseCommDlgError(long code) {
  if (code == 0) com::ThrowAutomation(32755, "Cancel was selected");
  com::ThrowAutomation(CommDlgErrorNumber(code), CommDlgErrorText(code), 0);
}

void RaiseMemoryFailure() { com::ThrowAutomation(32758, "Memory allocation failure"); }

// ---- Units -----------------------------------------------------------------------------

namespace {
// g_override is either null or the address of g_fixed, so it doubles as the switch between fixed
// and real metrics.
const ScreenMetrics* g_override = nullptr;
ScreenMetrics g_fixed;
}  // namespace

// The metrics are copied, so the caller's struct need not outlive the call. Null goes back to the
// real screen.
void OverrideMetrics(const ScreenMetrics* metrics) {
  if (metrics) g_fixed = *metrics;
  g_override = metrics ? &g_fixed : nullptr;
}

// Without a Qt application or a primary screen, the resolutions keep the defaults of
// ScreenMetrics. The lower limit of 1 keeps later divisions from dividing by zero.
ScreenMetrics CurrentMetrics() {
  if (g_override) return *g_override;
  ScreenMetrics m;
  if (QGuiApplication::instance()) {
    if (QScreen* s = QGuiApplication::primaryScreen()) {
      m.logPixelsX = std::max(1, qRound(s->logicalDotsPerInchX()));
      m.logPixelsY = std::max(1, qRound(s->logicalDotsPerInchY()));
    }
  }
  // The standard dialog font's character cell scales with the resolution.
  m.baseX = std::max(1, 8 * m.logPixelsX / 96);
  // Whole-number division: 96 dots per inch gives a cell of 8 by 16, and 120 gives 10 by 20.
  m.baseY = std::max(1, 16 * m.logPixelsY / 96);
  return m;
}

namespace {
// An inch is 1440 twips, and the quotient is cut to a whole number: 96 gives 15, 120 gives 12, 110
// gives 13. Above 1440 dots it stays at 1, so the callers can divide by it.
long TwipsPerPixel(int logPixels) { return std::max(1L, 1440L / std::max(1, logPixels)); }
}  // namespace

long PixelsToTwipsX(int16_t p, const ScreenMetrics& m) { return TwipsPerPixel(m.logPixelsX) * p; }
long PixelsToTwipsY(int16_t p, const ScreenMetrics& m) { return TwipsPerPixel(m.logPixelsY) * p; }
// The division cuts toward zero: at 15 twips per pixel, 100 twips are 6 pixels, which convert back
// to 90.
long TwipsToPixelsX(long t, const ScreenMetrics& m) { return t / TwipsPerPixel(m.logPixelsX); }
long TwipsToPixelsY(long t, const ScreenMetrics& m) { return t / TwipsPerPixel(m.logPixelsY); }
// Multiplying before dividing keeps the fraction until the end. For a = 472, b = 8 and baseX = 10
// the pixels are 60416 / 100 = 604, and at 12 twips each that is 7248.
long DialogUnitsToTwipsX(long a, long b, const ScreenMetrics& m) {
  return PixelsToTwipsX(static_cast<int16_t>(a * b * 16 / (m.baseX * 10)), m);
}
long DialogUnitsToTwipsY(long a, long b, const ScreenMetrics& m) {
  return PixelsToTwipsY(static_cast<int16_t>(a * b * 1543 / (m.baseY * 1000)), m);
}
// At a cell height of 16 the base already counts as pixels: 268 at 96 dots per inch is 268 * 15 =
// 4020 twips. Other cell heights go through the dialog unit formula.
int16_t DialogHeightTwips(int base, const ScreenMetrics& m) {
  const long t = m.baseY == 16 ? PixelsToTwipsY(static_cast<int16_t>(base), m) : DialogUnitsToTwipsY(base, 8, m);
  return static_cast<int16_t>(t);
}
// The same choice by cell width, with 8 as the plain case: 472 gives 7080 twips at 96 dots per
// inch and 7248 at 120.
int16_t DialogWidthTwips(int base, const ScreenMetrics& m) {
  const long t = m.baseX == 8 ? PixelsToTwipsX(static_cast<int16_t>(base), m) : DialogUnitsToTwipsX(base, 8, m);
  return static_cast<int16_t>(t);
}

// ---- Placing ---------------------------------------------------------------------------

void PositionDialog(int16_t dialogLeft, int16_t dialogTop, const Box& dialog, const Box& desktop, CentreRule rule,
                    const ScreenMetrics& m, int* x, int* y) {
  // A negative DialogLeft or DialogTop means centred on that axis; 0 is a real position. The two
  // rules differ only in rounding: a width of 401 on a desktop of 1024 gives 623 / 2 = 311 by
  // ClientSize, but -200 + 512 = 312 by the other.
  auto centre = [rule](int start, int end, int deskEnd) {
    return rule == CentreRule::ClientSize ? (deskEnd - (end - start)) / 2 : (start - end) / 2 + deskEnd / 2;
  };
  *x = dialogLeft >= 0 ? static_cast<int16_t>(TwipsToPixelsX(dialogLeft, m))
                       : centre(dialog.left, dialog.right, desktop.right);
  *y = dialogTop >= 0 ? static_cast<int16_t>(TwipsToPixelsY(dialogTop, m))
                      : centre(dialog.top, dialog.bottom, desktop.bottom);
}

void KeepOnScreen(const Box& dialog, const Box& available, int* x, int* y) {
  // The start is applied last, so it wins when the dialog does not fit. In 0 to 1024, a width of
  // 400 at 900 moves to 624, while a width of 1200 would give -176 and is put at 0.
  auto keep = [](int at, int size, int start, int end) { return std::max(start, std::min(at, end - size)); };
  *x = keep(*x, dialog.right - dialog.left, available.left, available.right);
  *y = keep(*y, dialog.bottom - dialog.top, available.top, available.bottom);
}

namespace {
// The dialog is the QObject parent and so deletes the placer with itself. The control is only
// pointed to and must live as long as the dialog can be shown or resized.
class Placer : public QObject {
 public:
  Placer(QWidget* dialog, const DialogControl* control, CentreRule rule)
      : QObject(dialog), dialog_(dialog), control_(control), rule_(rule) {}
  // Returning false lets the dialog handle the event as well. Move events are not acted on, so a
  // dialog the user drags stays there until the next resize or show.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == dialog_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) Place();
    return false;
  }
  void Place() {
    // Used when the dialog has no screen.
    QRect desk(0, 0, 1024, 768);
    QRect available = desk;
    if (QScreen* s = dialog_->screen()) {
      desk = s->geometry();
      available = s->availableGeometry();
    }
    // A dialog larger than the screen's free area is made to fit it (the program's one rule).
    FitDialogToScreen(dialog_, available);
    // Read after the fitting, which may have changed the size that is centred below.
    const QRect frame = dialog_->frameGeometry();
    // QRect's right and bottom are the last pixel inside, while Box holds the edge after it: a
    // screen 1024 wide from 0 has right() 1023 and needs 1024.
    const Box d{frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1};
    const Box k{desk.left(), desk.top(), desk.right() + 1, desk.bottom() + 1};
    int x = 0, y = 0;
    PositionDialog(control_->DialogLeft(), control_->DialogTop(), d, k, rule_, CurrentMetrics(), &x, &y);
    // Centring uses the whole screen, but the result is then held inside the free area, which
    // leaves out parts such as a taskbar.
    KeepOnScreen(d, {available.left(), available.top(), available.right() + 1, available.bottom() + 1}, &x, &y);
    dialog_->move(x, y);
  }

 private:
  QWidget* dialog_;
  const DialogControl* control_;
  CentreRule rule_;
};
}  // namespace

// Nothing is placed at once; call this before the dialog is shown, so that its first Show event
// puts it in position.
void KeepPlaced(QWidget* dialog, const DialogControl* control, CentreRule rule) {
  auto* placer = new Placer(dialog, control, rule);
  dialog->installEventFilter(placer);
}

// ---- Design-time window ------------------------------------------------------------------

namespace {
constexpr int kPictureSize = 28;

// The picture a container shows at design time: a raised square with a small window drawn in it,
// told apart by the letter.
class DesignPicture : public QWidget {
 public:
  DesignPicture(QWidget* parent, char letter) : QWidget(parent), letter_(letter) {
    setFixedSize(kPictureSize, kPictureSize);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(192, 192, 192));
    p.setPen(Qt::white);
    // White on the top and left and grey on the bottom and right make the edge look raised. The
    // last pixel is at size minus 1.
    p.drawLine(0, 0, kPictureSize - 1, 0);
    p.drawLine(0, 0, 0, kPictureSize - 1);
    p.setPen(QColor(128, 128, 128));
    p.drawLine(kPictureSize - 1, 0, kPictureSize - 1, kPictureSize - 1);
    p.drawLine(0, kPictureSize - 1, kPictureSize - 1, kPictureSize - 1);
    p.fillRect(5, 6, 18, 14, QColor(0, 0, 128));
    p.fillRect(6, 9, 16, 10, Qt::white);
    p.setPen(Qt::black);
    QFont f = font();
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(6, 9, 16, 10), Qt::AlignCenter, QString(QChar(letter_)));
  }
  // The size test also ends the recursion: the inner resize brings a second event, which already
  // has the right size.
  void resizeEvent(QResizeEvent* e) override {
    // Any size the container sets snaps back to the picture's.
    if (e->size() != QSize(kPictureSize, kPictureSize)) resize(kPictureSize, kPictureSize);
  }

 private:
  char letter_;
};
}  // namespace

// ---- Control base ----------------------------------------------------------------------

DialogControl::DialogControl(com::Module& module, DialogControlInfo info)
    : ObjectBase(module, {com::kIidDispatch, com::kIidControl, info.dispatchIid}), info_(std::move(info)) {}

DialogControl::~DialogControl() { delete window_; }

const com::TypeLib& DialogControl::TypeLibrary() const { return BRDialogTypeLib(); }

// A window made before the site was known is hidden, as no site means run time; a design-time site
// brings it into view here.
void DialogControl::SetSite(com::Site* site) {
  site_ = site;
  if (window_) window_->setVisible(!UserMode());
}

bool DialogControl::UserMode() const { return site_ ? site_->UserMode() : true; }

// Climbs from the container's window to the top-level one, so a dialog is owned by the whole form.
// Null without a site or a parent window.
QWidget* DialogControl::OwnerWindow() const {
  QWidget* w = site_ ? static_cast<QWidget*>(site_->ParentWindow()) : nullptr;
  while (w && w->parentWidget()) w = w->parentWidget();
  return w;
}

void DialogControl::FireHelp() {
  std::vector<Variant> none;
  if (site_) site_->OnEvent(info_.helpEvent, none);
}

// Needs a QDialogButtonBox somewhere inside the dialog and returns false without one. The dialog
// is the context of the connection, so the link ends with it, but the control must outlive the
// dialog.
bool DialogControl::AddHelpButton(QWidget* dialog) {
  auto* box = dialog->findChild<QDialogButtonBox*>();
  if (!box) return false;
  QObject::connect(box->addButton(QDialogButtonBox::Help), &QPushButton::clicked, dialog, [this] { FireHelp(); });
  return true;
}

// The window is made on the first call and kept, so a parent passed later is not used.
void* DialogControl::Window(void* parent) {
  if (!window_) window_ = new DesignPicture(static_cast<QWidget*>(parent), info_.picture);
  // At run time the control is never visible.
  window_->setVisible(!UserMode());
  return window_;
}

// One path serves both loading and saving, so the order of the calls is shared by both. An
// exception becomes kFail, and fields already loaded by then keep their new values.
com::HResult DialogControl::Exchange(com::PropertyBag& bag, bool loading) {
  try {
    com::PropertyExchange px(bag, loading);
    px.Version(4, 0);
    int32_t back = static_cast<int32_t>(backColor_);
    px.Long("BackColor", back, static_cast<int32_t>(0x8000000F));
    px.Bool("Enabled", enabled_, true);
    if (loading) backColor_ = static_cast<uint32_t>(back);
    px.Short("DialogLeft", dialogLeft_, -1);
    px.Short("DialogTop", dialogTop_, -1);
    px.Long("Flags", flags_, 0);
    ExchangeOwn(px);
    ResetTransient();
    // A save leaves the control unmodified. It is cleared last, so a save that throws keeps the
    // mark.
    if (!loading) modified_ = false;
  } catch (const std::exception&) {
    return com::kFail;
  }
  return com::kOk;
}

// The mark is set before the site is told, so it is already true when the site reacts.
void DialogControl::Changed(std::initializer_list<DispId> ids) {
  modified_ = true;
  if (site_)
    for (DispId id : ids) site_->OnChanged(id);
}

// Setting either coordinate reports both ids, then gives the derived control its turn through
// AfterLeftTop.
void DialogControl::OnLeftTopChanged() {
  Changed({leftId_, topId_});
  AfterLeftTop();
}

void DialogControl::AddLeftTop() {
  leftId_ = table_.AddProperty(
      "DialogLeft", [this](const auto&) { return Variant(dialogLeft_); },
      [this](const auto&, const Variant& v) {
        dialogLeft_ = v.ToShort();
        OnLeftTopChanged();
      });
  topId_ = table_.AddProperty(
      "DialogTop", [this](const auto&) { return Variant(dialogTop_); },
      [this](const auto&, const Variant& v) {
        dialogTop_ = v.ToShort();
        OnLeftTopChanged();
      });
}

// The field is captured by reference, so it must live as long as the table; the controls pass
// their own members.
DispId DialogControl::AddStoredShort(const std::string& name, int16_t& field) {
  // The setter needs the id that AddProperty returns only after the setter has been made. Both
  // share this cell, which is filled in by the assignment.
  auto id = std::make_shared<DispId>(0);
  *id = table_.AddProperty(
      name, [&field](const auto&) { return Variant(field); },
      [this, &field, id](const auto&, const Variant& v) {
        field = v.ToShort();
        Changed({*id});
      });
  return *id;
}

DispId DialogControl::AddStoredLong(const std::string& name, int32_t& field) {
  auto id = std::make_shared<DispId>(0);
  *id = table_.AddProperty(
      name, [&field](const auto&) { return Variant(field); },
      [this, &field, id](const auto&, const Variant& v) {
        field = v.ToLong();
        Changed({*id});
      });
  return *id;
}

// Programs see the colour as a signed number: 0x8000000F reads as -2147483633, and the cast back
// restores the same bits.
DispId DialogControl::AddStoredColor(const std::string& name, uint32_t& field) {
  auto id = std::make_shared<DispId>(0);
  *id = table_.AddProperty(
      name, [&field](const auto&) { return Variant(static_cast<int32_t>(field)); },
      [this, &field, id](const auto&, const Variant& v) {
        field = static_cast<uint32_t>(v.ToLong());
        Changed({*id});
      });
  return *id;
}

DispId DialogControl::AddStoredText(const std::string& name, std::string& field) {
  auto id = std::make_shared<DispId>(0);
  *id = table_.AddProperty(
      name, [&field](const auto&) { return Variant(field); },
      [this, &field, id](const auto&, const Variant& v) {
        field = v.ToText();
        Changed({*id});
      });
  return *id;
}

DispId DialogControl::AddFlags() { return AddStoredLong("Flags", flags_); }

// The bases are functions and the metrics are fetched anew, so each read follows the current
// state. No setter is supplied for either size.
void DialogControl::AddDialogSizes(std::function<int()> heightBase, std::function<int()> widthBase) {
  table_.AddProperty(
      "DialogHeight", [heightBase](const auto&) { return Variant(DialogHeightTwips(heightBase(), CurrentMetrics())); },
      nullptr);
  table_.AddProperty(
      "DialogWidth", [widthBase](const auto&) { return Variant(DialogWidthTwips(widthBase(), CurrentMetrics())); },
      nullptr);
}

// Action stores nothing: it reads as 0, and assigning it calls run before the assignment returns,
// so an error raised in the dialog comes out of that assignment.
DispId DialogControl::AddAction(std::function<void(int16_t)> run) {
  return table_.AddProperty(
      "Action", [](const auto&) { return Variant(int16_t{0}); },
      [run](const auto&, const Variant& v) { run(v.ToShort()); });
}

// These members are added under fixed ids, apart from those that AddProperty returns.
void DialogControl::AddStock() {
  table_.SetDefault("Action");
  table_.AddFixedProperty(
      com::kDispIdBackColor, "BackColor", [this](const auto&) { return Variant(static_cast<int32_t>(backColor_)); },
      [this](const auto&, const Variant& v) {
        backColor_ = static_cast<uint32_t>(v.ToLong());
        Changed({com::kDispIdBackColor});
        if (window_) window_->update();
      });
  table_.AddFixedProperty(
      com::kDispIdEnabled, "Enabled", [this](const auto&) { return Variant(enabled_); },
      [this](const auto&, const Variant& v) {
        enabled_ = v.ToBool();
        Changed({com::kDispIdEnabled});
      });
  table_.AddFixedMethod(com::kDispIdAboutBox, "AboutBox", [this](auto&) {
    ShowAboutBox(info_.aboutCaption);
    return Variant();
  });
}

// ---- About box ---------------------------------------------------------------------------

void ShowAboutBox(const std::string& caption) { com::ShowAboutBox(caption, BRDialogModule().LibraryPath()); }

}  // namespace tw::brdialog
