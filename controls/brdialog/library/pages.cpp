/*
 * Describes the controls' property pages as tables of fields and runs them all through one class.
 * The text of each field is kept in values_ under the field's id: Load fills it from the first
 * selected object, ToWidgets shows it, FromWidgets reads it back, and Apply checks it and writes
 * it to every selected object. The window is optional, so Load and Apply also work on values_
 * alone. Positions in the tables are dialog units, which Widget turns into pixels.
 */
#include "controls/brdialog/library/pages.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QWidget>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "controls/brdialog/library/frame.h"
#include "controls/com/ids.h"

namespace tw::brdialog {

namespace {
using K = PageField::Kind;

// Makes an entry field for text, whole numbers or decimals, as kind says. start is the text it
// holds until Load replaces it. Members not set here, such as maxChars and exchanged, keep
// PageField's defaults.
PageField Edit(K kind, int id, const char* label, const char* property, int x, int y, int w, int h = 12,
               const char* start = "") {
  PageField f;
  f.kind = kind;
  f.id = id;
  f.label = label;
  f.property = property;
  f.x = x;
  f.y = y;
  f.width = w;
  f.height = h;
  f.start = start;
  return f;
}
// Makes a check box that stands for bits of the Flags property. Inside this unnamed namespace the
// name hides the Box struct from frame.h.
PageField Box(int id, const char* label, long bits, int x, int y, int w = 80) {
  PageField f;
  f.kind = K::FlagBox;
  f.id = id;
  f.label = label;
  f.bits = bits;
  f.x = x;
  f.y = y;
  f.width = w;
  f.height = 10;
  f.start = "0";
  return f;
}
// Starts from a flag box with no bits and changes its kind, so the box is tied to a boolean
// property of its own and not to Flags.
PageField Check(int id, const char* label, const char* property, int x, int y, int w = 80) {
  PageField f = Box(id, label, 0, x, y, w);
  f.kind = K::Check;
  f.property = property;
  return f;
}

// Accepts a whole number with spaces around it and writes *value only on success: " 12 " gives 12,
// while "1.5" and "12a" are refused because strtol stops before the end.
bool IsInteger(const std::string& text, long* value) {
  size_t a = 0, b = text.size();
  while (a < b && text[a] == ' ') ++a;
  while (b > a && text[b - 1] == ' ') --b;
  // Needed because strtol turns empty text into 0 and leaves end on the terminator, so a blank
  // field would pass as 0.
  if (a == b) return false;
  const std::string t = text.substr(a, b - a);
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would refuse
  // a good number.
  errno = 0;
  const long v = std::strtol(t.c_str(), &end, 10);
  // The range runs from the lowest 16-bit value to the highest 32-bit one: -32768 passes, -32769
  // does not. The upper bound is what lets Apply cast to int32_t without loss.
  if (*end != '\0' || errno == ERANGE || v < -32768 || v > 2147483647L) return false;
  *value = v;
  return true;
}

// Like IsInteger, but for decimals: "10.5" and "1e3" pass. strtod uses the decimal sign of the
// current C locale. It also accepts "inf" and "nan", and overflows to infinity on "1e999"; the
// isfinite test refuses these.
bool IsNumber(const std::string& text, double* value) {
  const char* s = text.c_str();
  while (*s == ' ') ++s;
  if (!*s) return false;
  char* end = nullptr;
  const double v = std::strtod(s, &end);
  while (*end == ' ') ++end;
  if (*end != '\0' || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

// A field's id must be unique within its page, since it is both the key in values_ and the
// widget's object name. Different pages may repeat one, as they do with 204, 205 and 206.
std::vector<PageSpec> MakePages() {
  std::vector<PageSpec> pages;
  // File: General and Flags.
  pages.push_back({com::kClsidFileDialogPropPage, "General", 4002, 250, 110,
                   {Edit(K::Text, 220, "Default Ext :", "DefaultExt", 173, 48, 28),
                    Edit(K::Text, 221, "Dialog Title :", "DlgTitle", 53, 18, 148),
                    Edit(K::Text, 224, "FileName :", "FileName", 121, 78, 80),
                    Edit(K::Text, 218, "Filter :", "Filter", 53, 63, 148),
                    Edit(K::Integer, 219, "Filter Index :", "FilterIndex", 53, 78, 20, 12, "0"),
                    Edit(K::Text, 222, "Init Directory :", "InitialDir", 53, 33, 148),
                    Edit(K::Integer, 223, "Max File Size :", "MaxFileSize", 53, 48, 48, 12, "0"),
                    Edit(K::Integer, 205, "Dialog Left :", "DialogLeft", 53, 3, 24, 12, "0"),
                    Edit(K::Integer, 206, "Dialog Top :", "DialogTop", 145, 3, 24, 12, "0"),
                    Edit(K::Text, 227, "File Title :", "FileTitle", 53, 93, 148)}});
  // This refers to the page just added and to its first field, Default Ext, so it has to stay
  // right after that push_back and the field has to stay first.
  pages.back().fields[0].maxChars = 3;
  pages.push_back({com::kClsidFileDialogFlagsPropPage, "Flags", 4003, 250, 110,
                   {Box(207, "Allow Multi-Select", 0x0200, 10, 7), Box(209, "Create Prompt", 0x2000, 10, 21),
                    Box(208, "File Must Exist", 0x1000, 10, 36), Box(210, "Hide ReadOnly", 0x0004, 10, 49),
                    Box(215, "ReadOnly", 0x0001, 10, 63), Box(204, "Show Help", 0x0010, 10, 79),
                    Box(213, "No Change Dir", 0x0008, 86, 7), Box(212, "No ReadOnly Return", 0x8000, 86, 21),
                    Box(216, "OverWrite Prompt", 0x0002, 86, 36), Box(214, "Path Must Exist", 0x0800, 86, 49),
                    Box(211, "Share Aware", 0x4000, 86, 63)}});
  // Colour: General.
  PageField show;
  show.kind = K::Button;
  show.id = 201;
  show.label = "Show Color";
  show.x = 156;
  show.y = 40;
  show.width = 60;
  show.height = 16;
  // Keeps Load and Apply away from the button. It does name a property, which ShowColor reads on a
  // click, and without this the colour would be loaded and written back like an integer field.
  show.exchanged = false;
  show.property = "Color";
  PageField sample;
  sample.kind = K::Sample;
  sample.id = 207;
  sample.x = 220;
  sample.y = 40;
  sample.width = 24;
  sample.height = 16;
  sample.exchanged = false;
  pages.push_back({com::kClsidColorDialogPropPage, "General", 4001, 250, 62,
                   {Box(202, "Set Initial Color", 0x1, 11, 6, 73), Box(203, "Show Full Dialog Initially", 0x2, 11, 21, 93),
                    Box(204, "Display Help Button", 0x8, 11, 36, 80),
                    Edit(K::Integer, 206, "Dialog Top :", "DialogTop", 168, 20, 47, 12, "-1"),
                    Edit(K::Integer, 205, "Dialog Left :", "DialogLeft", 168, 4, 47, 13, "-1"), show, sample}});
  // Font: General (the font fields are the page's own) and Flags.
  pages.push_back({com::kClsidFontDialogPropPage, "General", 4005, 250, 110,
                   {Edit(K::Text, 248, "Font Name :", "", 60, 4, 120),
                    Edit(K::Number, 249, "Font Size :", "", 60, 19, 40, 12, "0"),
                    Check(244, "Font Bold", "", 10, 36), Check(245, "Font Italic", "", 10, 48),
                    Check(246, "Font Strikethru", "", 100, 36), Check(247, "Font Underline", "", 100, 48),
                    Edit(K::Number, 250, "Min Font Size :", "", 60, 62, 40, 12, "0"),
                    Edit(K::Number, 251, "Max Font Size :", "", 160, 62, 40, 12, "0"),
                    Edit(K::Integer, 205, "Dialog Left :", "DialogLeft", 60, 80, 40, 12, "-1"),
                    Edit(K::Integer, 206, "Dialog Top :", "DialogTop", 160, 80, 40, 12, "-1")}});
  pages.push_back({com::kClsidFontDialogFlagsPropPage, "Flags", 4006, 250, 110,
                   {Box(228, "Enable Apply button", 0x200, 10, 5), Box(229, "ANSI only", 0x400, 10, 17),
                    Box(230, "Printer & Screen fonts", 0x3, 10, 29), Box(231, "True Type only", 0x40000, 10, 41),
                    Box(232, "Enable effects", 0x100, 10, 53), Box(233, "Only monospace fonts", 0x4000, 10, 65),
                    Box(234, "Font must exist", 0x10000, 10, 77), Box(235, "Limit font sizes", 0x2000, 10, 89),
                    Box(236, "No font simulations", 0x1000, 130, 5), Box(237, "No vector fonts", 0x800, 130, 17),
                    Box(238, "Only printer fonts", 0x2, 130, 29), Box(239, "Only scaleable fonts", 0x20000, 130, 41),
                    Box(240, "Only screen fonts", 0x1, 130, 53), Box(204, "Show Help button", 0x4, 130, 65),
                    Box(242, "Only WYSIWYG fonts", 0x8000, 130, 77)}});
  // Print: General and Flags.
  pages.push_back({com::kClsidPrintDialogPropPage, "General", 4007, 250, 110,
                   {Edit(K::Integer, 268, "Copies :", "Copies", 60, 4, 30, 12, "0"),
                    Edit(K::Integer, 205, "Dialog Left :", "DialogLeft", 170, 4, 30, 12, "0"),
                    Edit(K::Integer, 206, "Dialog Top :", "DialogTop", 170, 19, 30, 12, "0"),
                    Edit(K::Integer, 269, "From Page :", "FromPage", 60, 19, 30, 12, "0"),
                    Edit(K::Integer, 271, "Max Page :", "MaxPage", 60, 49, 30, 12, "0"),
                    Edit(K::Integer, 272, "Min Page :", "MinPage", 60, 64, 30, 12, "0"),
                    Check(267, "Printer Default", "PrinterDefault", 130, 49),
                    Edit(K::Integer, 270, "To Page :", "ToPage", 60, 34, 30, 12, "0")}});
  // This box has no bit in Flags, so it is left out of the exchange: Load does not touch it and
  // Apply adds nothing for it.
  PageField all = Box(252, "All Pages", 0, 130, 89);
  all.exchanged = false;
  pages.push_back({com::kClsidPrintDialogFlagsPropPage, "Flags", 4007, 250, 110,
                   {Box(266, "Select Selection", 0x1, 10, 5), Box(263, "Select Page Numbers", 0x2, 10, 17),
                    Box(259, "Disable Selection", 0x4, 10, 29), Box(256, "Disable Page Numbers", 0x8, 10, 41),
                    Box(253, "Collate", 0x10, 10, 53), Box(257, "Print To File", 0x20, 10, 65),
                    Box(264, "Print Setup", 0x40, 10, 77), Box(262, "No Warning", 0x80, 10, 89),
                    Box(258, "Return DC", 0x100, 130, 5), Box(265, "Return IC", 0x200, 130, 17),
                    Box(204, "Show Help", 0x800, 130, 29), Box(261, "Use DEVMODE Copies", 0x40000, 130, 41),
                    Box(254, "Disable Print To File", 0x80000, 130, 53), Box(255, "Hide Print To File", 0x100000, 130, 65),
                    all}});
  // Find: General.
  pages.push_back({com::kClsidFindDialogPropPage, "General", 4004, 250, 110,
                   {Edit(K::Integer, 205, "Dialog Left :", "DialogLeft", 60, 4, 30, 12, "-1"),
                    Edit(K::Integer, 206, "Dialog Top :", "DialogTop", 170, 4, 30, 12, "-1"),
                    Edit(K::Text, 284, "Find What :", "FindWhat", 60, 19, 140),
                    Edit(K::Text, 285, "Replace With :", "ReplaceWith", 60, 34, 140),
                    Box(283, "Search Down", 0x1, 10, 52), Box(282, "Whole Word", 0x2, 10, 64),
                    Box(277, "Match Case", 0x4, 10, 76), Box(204, "Show Help", 0x80, 10, 88),
                    Box(279, "Disable Up/Down", 0x400, 90, 52), Box(278, "Disable Match Case", 0x800, 90, 64),
                    Box(280, "Disable Whole Word", 0x1000, 90, 76), Box(276, "Hide Up/Down", 0x4000, 170, 52),
                    Box(274, "Hide Match Case", 0x8000, 170, 64), Box(275, "Hide Whole Word", 0x10000, 170, 76)}});
  return pages;
}
}  // namespace

// Built once and then constant, so the pointers FindPage gives out stay valid; the module's create
// functions keep them.
const std::vector<PageSpec>& BRDialogPages() {
  static const std::vector<PageSpec> pages = MakePages();
  return pages;
}

// Returns null when no page has this CLSID.
const PageSpec* FindPage(const com::Guid& clsid) {
  for (const PageSpec& p : BRDialogPages())
    if (p.clsid == clsid) return &p;
  return nullptr;
}

// Gives each field its start text, so a page that is shown or applied before Load has a value
// under every id.
TablePage::TablePage(com::Module& module, const PageSpec& pageSpec)
    : FieldPage(module), spec_(pageSpec) {
  for (const PageField& f : spec_.fields) values_[f.id] = f.start;
}

// With several objects selected, only the first one's values are shown, and Apply then gives them
// to all. With none selected the fields keep what they had.
void TablePage::Load() {
  if (objects_.empty()) return;
  com::Dispatch& c = *objects_.front();
  bool hasBoxes = false;
  // Flags is read once for all the boxes, and only when the page has a box that takes part.
  for (const PageField& f : spec_.fields) hasBoxes = hasBoxes || (f.kind == K::FlagBox && f.exchanged);
  long flags = 0;
  if (hasBoxes) flags = com::GetProperty(c, com::IdOfNameOrThrow(c, "Flags")).ToLong();
  for (const PageField& f : spec_.fields) {
    if (!f.exchanged) continue;
    if (f.kind == K::FlagBox) {
      values_[f.id] = (flags & f.bits) ? "1" : "0";
      continue;
    }
    if (f.property.empty()) continue;
    // The number is looked up by name because it differs between controls: DialogLeft is 1 in the
    // file control, 2 in the print control and 4 in the find control.
    const Variant v = com::GetProperty(c, com::IdOfNameOrThrow(c, f.property));
    if (f.kind == K::Check) values_[f.id] = v.ToBool() ? "1" : "0";
    else if (f.kind == K::Text) values_[f.id] = v.ToText();
    else values_[f.id] = std::to_string(v.ToLong());
  }
  ToWidgets();
}

// Works in three steps: take the text from the widgets, check all of it, then write. On a refusal
// it returns false, with the field's id in failed_ and the reason in message if one was given.
bool TablePage::Apply(std::string* message) {
  FromWidgets();
  failed_ = 0;
  // FromWidgets has just cleared this, so a value other than 0 comes from the texts read a moment
  // ago and not from an earlier attempt.
  if (unheldField_ != 0) {
    failed_ = unheldField_;
    if (message) *message = Refusal(spec_.fields, unheldField_, kUnheldText);
    return false;
  }
  // Validate every field first: a refusal writes nothing.
  for (const PageField& f : spec_.fields) {
    const std::string& v = values_[f.id];
    std::string why;
    long l = 0;
    double d = 0;
    // Fields without a property are checked as well, although they are not written below.
    if (f.kind == K::Integer && !IsInteger(v, &l)) why = "Please enter an integer.";
    if (f.kind == K::Number && !IsNumber(v, &d)) why = "Please enter a number.";
    // A maxChars of 0 means no limit. With the limit of 3 on Default Ext, "txt" passes and "html"
    // is refused.
    if (f.kind == K::Text && f.maxChars > 0 && static_cast<int>(v.size()) > f.maxChars)
      why = "Please enter no more than " + std::to_string(f.maxChars) + " characters.";
    if (!why.empty()) {
      failed_ = f.id;
      if (message) *message = Refusal(f.label, why);
      return false;
    }
  }
  // Flags is put together from 0 out of the ticked boxes, once for all objects. On the colour
  // page, Set Initial Color and Display Help Button give 0x1 | 0x8 = 0x9.
  long flags = 0;
  bool hasBoxes = false;
  for (const PageField& f : spec_.fields) {
    if (f.kind != K::FlagBox || !f.exchanged) continue;
    hasBoxes = true;
    if (values_[f.id] == "1") flags |= f.bits;
  }
  for (const auto& object : objects_) {
    com::Dispatch& c = *object;
    for (const PageField& f : spec_.fields) {
      if (!f.exchanged || f.property.empty()) continue;
      const std::string& v = values_[f.id];
      const com::DispId id = com::IdOfNameOrThrow(c, f.property);
      if (f.kind == K::Text) com::PutProperty(c, id, Variant(v));
      else if (f.kind == K::Check) com::PutProperty(c, id, Variant(v == "1"));
      else {
        long l = 0;
        // The result can be ignored because the first loop already refused any Integer field that
        // does not parse.
        IsInteger(v, &l);
        com::PutProperty(c, id, Variant(static_cast<int32_t>(l)));
      }
    }
    // One write after the other properties sets all the bits together, so the control does not
    // pass through half-set combinations.
    if (hasBoxes) com::PutProperty(c, com::IdOfNameOrThrow(c, "Flags"), Variant(static_cast<int32_t>(flags)));
  }
  return true;
}

// Builds the window on the first call; later calls return the same one and ignore parent. The
// child widgets belong to widget_ and are deleted with it.
void* TablePage::Widget(void* parent) {
  if (widget_) return widget_;
  widget_ = new QWidget(static_cast<QWidget*>(parent));
  // Dialog units of the standard dialog font: 4 per character width, 8 per line.
  auto px = [](int du, bool vertical) { return vertical ? du * 16 / 8 : du * 8 / 4; };
  // A page of 250 by 110 units becomes 250 * 8 / 4 = 500 by 110 * 16 / 8 = 220 pixels.
  widget_->setFixedSize(px(spec_.width, false), px(spec_.height, true));
  for (const PageField& f : spec_.fields) {
    const QRect r(px(f.x, false), px(f.y, true), px(f.width, false), px(f.height, true));
    QWidget* w = nullptr;
    switch (f.kind) {
      case K::FlagBox:
      // Qt takes a single & in a caption as the mark of a shortcut key, so "Printer & Screen
      // fonts" needs it doubled to show it.
      case K::Check: w = new QCheckBox(QString::fromUtf8(f.label.c_str()).replace("&", "&&"), widget_); break;
      case K::Button: {
        auto* button = new QPushButton(QString::fromUtf8(f.label.c_str()), widget_);
        if (!f.property.empty())
          QObject::connect(button, &QPushButton::clicked, widget_, [this, property = f.property] { ShowColor(property); });
        w = button;
        break;
      }
      case K::Label: w = new QLabel(QString::fromUtf8(f.label.c_str()), widget_); break;
      case K::Sample: {
        auto* sample = new QLabel(widget_);
        sample->setFrameStyle(QFrame::Box | QFrame::Plain);
        // A QLabel does not paint its own background by default, so without this the colour set by
        // ShowColor would not appear.
        sample->setAutoFillBackground(true);
        w = sample;
        break;
      }
      default: {
        auto* label = new QLabel(QString::fromUtf8(f.label.c_str()), widget_);
        // The label needs its real width before it can be placed so that it ends 4 pixels left of
        // the field; max keeps a long one from starting outside the page.
        label->adjustSize();
        label->move(std::max(0, r.left() - label->width() - 4), r.top() + 2);
        auto* edit = new QLineEdit(widget_);
        // The edit is not held to maxChars, so text that is too long reaches Apply and is refused
        // with a message instead of being cut while typing.
        if (f.maxChars > 0) edit->setMaxLength(32767);
        w = edit;
      }
    }
    // ToWidgets, FromWidgets and ShowColor find the widget by this name.
    w->setObjectName(QString::number(f.id));
    w->setGeometry(r);
    // Boxes are 10 units or 20 pixels high and become 24, which still fits the closest rows, 12
    // units or 24 pixels apart.
    if (f.kind == K::FlagBox || f.kind == K::Check) w->setGeometry(r.adjusted(0, 0, 0, 4));
  }
  // Shows values that were loaded before the window existed.
  ToWidgets();
  return widget_;
}

// Paints the page's sample with the colour the first object holds now, read from the object and
// not from values_.
void TablePage::ShowColor(const std::string& property) {
  if (!widget_ || objects_.empty()) return;
  com::Dispatch& c = *objects_.front();
  const uint32_t rgb = TranslateColor(static_cast<uint32_t>(com::GetProperty(c, com::IdOfNameOrThrow(c, property)).ToLong()));
  // Red is in the lowest byte: 0x0080FF gives red 255, green 128 and blue 0.
  const QColor colour(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>((rgb >> 16) & 0xFF));
  for (const PageField& f : spec_.fields) {
    if (f.kind != K::Sample) continue;
    if (auto* sample = widget_->findChild<QLabel*>(QString::number(f.id))) {
      QPalette pal = sample->palette();
      pal.setColor(QPalette::Window, colour);
      sample->setPalette(pal);
    }
  }
}

void TablePage::ToWidgets() {
  if (!widget_) return;
  for (const PageField& f : spec_.fields) {
    QWidget* w = widget_->findChild<QWidget*>(QString::number(f.id));
    // A widget that is missing or of another kind makes both casts null, so buttons, labels and
    // samples are passed over.
    if (auto* box = qobject_cast<QCheckBox*>(w)) box->setChecked(values_[f.id] == "1");
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(ShownText(values_[f.id]));
  }
}

void TablePage::FromWidgets() {
  // Cleared before the early return, so that a page without a window is not refused because of an
  // older reading. values_ then stays as it is and Apply uses it.
  unheldField_ = 0;
  if (!widget_) return;
  for (const PageField& f : spec_.fields) {
    QWidget* w = widget_->findChild<QWidget*>(QString::number(f.id));
    if (auto* box = qobject_cast<QCheckBox*>(w)) values_[f.id] = box->isChecked() ? "1" : "0";
    if (auto* edit = qobject_cast<QLineEdit*>(w)) TakeText(f.id, edit->text());
  }
}

}  // namespace tw::brdialog
