/*
 * Hosts one control at a time in a plain Qt widget, logs its events and property changes, and
 * edits its properties in tabbed pages. Place finds the control in the registry, creates it, gives
 * it the site and then asks for its window. The control reports back through ContainerSite, which
 * turns ids into names with the control's type library. PropertyFrame applies its pages as a unit:
 * stock fields are checked, values are recorded, notices are held, and a refusal puts the old
 * values back.
 */
#include "controls/testcontainer/container.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>
#include <utility>

#include "controls/com/ids.h"
#include "controls/com/loader.h"
#include "controls/com/stock_picture.h"
#include "platform/basic/dialogs.h"

namespace tw::testcontainer {

namespace stdfs = std::filesystem;

namespace {
// The system colours by the index in an OLE colour's low byte.
const char* const kSystemColors[] = {
    "Scroll Bars",         "Desktop",           "Active Title Bar",        "Inactive Title Bar",
    "Menu Bar",            "Window Background", "Window Frame",            "Menu Text",
    "Window Text",         "Active Title Bar Text", "Active Border",       "Inactive Border",
    "Application Workspace", "Highlight",       "Highlighted Text",        "Button Face",
    "Button Shadow",       "Disabled Text",     "Button Text",             "Inactive Title Bar Text",
    "Button Highlight",    "Button Dark Shadow", "Button Light Shadow",    "ToolTip Text",
    "ToolTip"};
constexpr uint32_t kSystemColorCount = sizeof kSystemColors / sizeof kSystemColors[0];
}  // namespace

std::string ColorText(uint32_t oleColor) {
  // The upper 24 bits must be exactly 0x800000 and the index must be in the table: 0x8000000F
  // gives "Button Face", while 0x80000019 (index 25) is past the end and is written as the number
  // -2147483623.
  if ((oleColor & 0xFFFFFF00u) == 0x80000000u && (oleColor & 0xFF) < kSystemColorCount)
    return kSystemColors[oleColor & 0xFF];
  return std::to_string(static_cast<int32_t>(oleColor));
}

bool ColorOfText(const std::string& text, uint32_t* oleColor) {
  // Names are tried before numbers, without regard to case or to blanks around the text.
  for (uint32_t i = 0; i < kSystemColorCount; ++i)
    if (QString::fromStdString(text).trimmed().compare(QLatin1String(kSystemColors[i]), Qt::CaseInsensitive) == 0) {
      *oleColor = 0x80000000u | i;
      return true;
    }
  const std::string t = QString::fromStdString(text).trimmed().toStdString();
  long value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // The number must use up the whole text, so "12x" is refused. A negative one must also pass the
  // next test: -2147483633 is 0x8000000F and is taken, while -1 is 0xFFFFFFFF and is refused. On
  // failure oleColor is left as it was.
  if (t.empty() || ec != std::errc() || end != t.data() + t.size() || value < INT32_MIN || value > 0xFFFFFFL)
    return false;
  // A negative number is a system colour's (the high bit set) or nothing.
  if (value < 0 && (static_cast<uint32_t>(value) & 0xFFFFFF00u) != 0x80000000u) return false;
  *oleColor = static_cast<uint32_t>(value);
  return true;
}

std::string ContainerSite::MemberName(const com::Guid& iid, int id) const {
  if (control)
    if (const com::TypeInterface* i = control->TypeLibrary().FindInterface(iid))
      for (const com::TypeMember& m : i->members)
        if (m.id == id) return m.name;
  // Reached when there is no control, its type library lacks the interface, or the interface does
  // not list the id. An id unknown here too comes back as its own digits, which LogChange relies
  // on.
  if (id == com::kDispIdBackColor) return "BackColor";
  if (id == com::kDispIdFont) return "Font";
  if (id == com::kDispIdEnabled) return "Enabled";
  return std::to_string(id);
}

void ContainerSite::Add(std::string line) {
  log.push_back(std::move(line));
  // The listener runs after the line is stored, so it finds the line already in the log.
  if (onLog) onLog();
}

void ContainerSite::ClearLog() {
  log.clear();
  if (onLog) onLog();
}

void ContainerSite::OnChanged(com::DispId id) {
  // While notices are held, ids queue up in the order they arrive, repeats included, and nothing
  // reaches the log.
  if (holding_) {
    held_.push_back(id);
    return;
  }
  LogChange(id);
}

void ContainerSite::LogChange(com::DispId id) {
  // DISPID -1: the control says that some of its properties changed, not which.
  if (id == -1) return Add("changed some properties");
  const std::string name = MemberName(control ? control->DispatchIid() : com::Guid{}, id);
  // The id follows in brackets unless the name is already the id's digits, so an unknown member 7
  // reads "changed 7" and not "changed 7 (7)".
  Add("changed " + name + (name == std::to_string(id) ? "" : " (" + std::to_string(id) + ")"));
}

void ContainerSite::HoldNotices() {
  holding_ = true;
  // Ids left from an earlier hold would otherwise be returned with the new ones.
  held_.clear();
}

std::vector<com::DispId> ContainerSite::ReleaseNotices() {
  holding_ = false;
  // Hands the queue to the caller and leaves it empty; the caller decides which ids are logged.
  return std::exchange(held_, {});
}

void ContainerSite::OnEvent(int number, std::vector<com::Variant>& args) {
  // A list asking for an item's text (QueryItem: the item, the text by reference); asked
  // for every row it draws, so answered without a line in the log.
  if (number == 1 && args.size() == 2 && args[1].type() == com::Variant::Type::Ref) {
    const long item = args[0].ToLong();
    // Deref makes the assignment reach the caller's variable instead of replacing the reference in
    // args. Item 3 is answered with "Item 3", "Column B 3" and "9", separated by tabs.
    args[1].Deref() = com::Variant("Item " + std::to_string(item) + "\tColumn B " + std::to_string(item) + "\t" +
                                   std::to_string(item * item));
    return;
  }
  std::string line = "event " + MemberName(control ? control->EventIid() : com::Guid{}, number) + "(";
  // Describe follows references, so an argument passed by reference shows the value it refers to.
  for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + args[i].Describe();
  Add(line + ")");
}

// ---- Stock pages ------------------------------------------------------------------------

StockPage::StockPage(Kind kind) : kind_(kind) {}
StockPage::~StockPage() { delete widget_; }

std::string StockPage::Caption() const {
  switch (kind_) {
    case Kind::Color: return "Color";
    case Kind::Font: return "Font";
    case Kind::Picture: return "Picture";
  }
  return "";
}

com::Dispatch& StockPage::Target(com::Dispatch& control, const Prop& p) {
  if (!p.onFont) return control;
  // The Font object is fetched from the control on each call, so none is kept between reads and
  // writes. The DISPID used with the result must be the font's own, as SetObjects stores it for
  // these entries.
  com::Dispatch* font = com::GetProperty(control, com::kDispIdFont).ToObject();
  if (!font) com::ThrowAutomation(91, "Object variable not set");
  return *font;
}

void StockPage::SetObjects(const std::vector<com::Dispatch*>& objects) {
  objects_ = objects;
  props_.clear();
  if (objects_.empty()) return;
  // The first object alone decides which properties the page lists and with which ids. Apply then
  // uses those ids on all the objects, so they must agree on them.
  com::Dispatch& c = *objects_.front();
  auto add = [&](const std::string& name, Type type) {
    com::DispId id = 0;
    // A name the control does not know is passed over, so the page has no field for it.
    if (com::Succeeded(c.IdOfName(name, &id))) props_.push_back({name, id, false, type});
  };
  if (kind_ == Kind::Color)
    for (const char* n : {"BackColor", "ForeColor"}) add(n, Type::Color);
  if (kind_ == Kind::Font) {
    // The Font object's members: readable in design mode, where a control may refuse its
    // FontName ... FontItalic.
    com::Dispatch* font = nullptr;
    com::DispId fontId = 0;
    try {
      // If this fails, font stays null and the loop below looks for FontName and the others on the
      // control itself.
      if (com::Succeeded(c.IdOfName("Font", &fontId))) font = com::GetProperty(c, fontId).ToObject();
    } catch (const com::AutomationError&) {
    }
    const struct {
      const char* name;
      const char* member;
      Type type;
    } members[] = {{"FontName", "Name", Type::Text},
                   {"FontSize", "Size", Type::Number},
                   {"FontBold", "Bold", Type::Check},
                   {"FontItalic", "Italic", Type::Check}};
    for (const auto& m : members) {
      com::DispId id = 0;
      // The id stored here belongs to the Font object, and the true beside it tells Target to go
      // there. The shown name stays "FontSize", although the member asked for is "Size".
      if (font && com::Succeeded(font->IdOfName(m.member, &id))) props_.push_back({m.name, id, true, m.type});
      else add(m.name, m.type);
    }
  }
  // The picture properties a control has: its Picture and the icon of its mouse pointer.
  if (kind_ == Kind::Picture)
    for (const char* n : {"Picture", "MouseIcon"}) add(n, Type::Picture);
  // Both lists match props_ in length, so one index means the same property in all three.
  values_.assign(props_.size(), std::string());
  loaded_ = values_;
}

void StockPage::Load() {
  if (objects_.empty()) return;
  for (size_t i = 0; i < props_.size(); ++i) {
    try {
      // Values are read from the first object, even when Apply will write to several.
      const com::Variant v = com::GetProperty(Target(*objects_.front(), props_[i]), props_[i].id).Deref();
      if (props_[i].type == Type::Color) values_[i] = ColorText(static_cast<uint32_t>(v.ToLong()));
      else if (props_[i].type == Type::Picture)
        values_[i] = v.type() == com::Variant::Type::Object ? com::StockPicture::PathOf(v.ToObject()) : "";
      else if (v.type() == com::Variant::Type::Text) values_[i] = v.ToText();
      else values_[i] = v.Describe();
    } catch (const com::AutomationError& e) {
      // An empty text also keeps Apply from writing to this property unless the user fills the
      // field in.
      values_[i] = "";  // not readable here
    }
  }
  // Check and Apply compare against this copy to tell a changed picture from an untouched one.
  loaded_ = values_;
  if (widget_)
    for (size_t i = 0; i < props_.size(); ++i) {
      const QString name = QString::fromStdString(props_[i].name);
      // Fields are found by object name, which Widget sets to the property's name.
      if (auto* e = widget_->findChild<QLineEdit*>(name)) e->setText(QString::fromStdString(values_[i]));
      if (auto* b = widget_->findChild<QCheckBox*>(name)) b->setChecked(values_[i] == "True");
    }
}

namespace {
// A whole decimal number (blanks around it allowed), finite.
bool NumberOfText(const std::string& text, double* out) {
  const std::string t = QString::fromStdString(text).trimmed().toStdString();
  double value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // The whole trimmed text must be a number with a decimal point: " 8.25 " is taken, "8,25" stops
  // at the comma and is refused. The isfinite test catches "inf" and "nan", which from_chars
  // accepts.
  if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value)) return false;
  *out = value;
  return true;
}

// The picture type of a file by its extension; kNone for a file that is not a picture.
int16_t PictureTypeOfFile(const std::string& path) {
  // Lower case first, so "A.ICO" counts as an icon. Just the name is looked at here, not the
  // file's contents.
  const QString ext = QString::fromStdString(stdfs::path(path).extension().string()).toLower();
  if (ext == QLatin1String(".ico") || ext == QLatin1String(".cur")) return com::StockPicture::kIcon;
  if (ext == QLatin1String(".bmp") || ext == QLatin1String(".dib")) return com::StockPicture::kBitmap;
  if (ext == QLatin1String(".wmf")) return com::StockPicture::kMetafile;
  if (ext == QLatin1String(".emf")) return com::StockPicture::kEnhancedMetafile;
  return com::StockPicture::kNone;
}
}  // namespace

bool StockPage::Check(std::string* message) {
  // With a widget, the fields on screen replace the held values before the tests, and Apply goes
  // on to use them. Without one, the values held so far are tested.
  if (widget_)
    for (size_t i = 0; i < props_.size(); ++i) {
      const QString name = QString::fromStdString(props_[i].name);
      if (auto* e = widget_->findChild<QLineEdit*>(name)) values_[i] = e->text().toStdString();
      if (auto* b = widget_->findChild<QCheckBox*>(name)) values_[i] = b->isChecked() ? "True" : "False";
    }
  for (size_t i = 0; i < props_.size(); ++i) {
    const std::string& v = values_[i];
    const std::string& name = props_[i].name;
    std::string takes;
    uint32_t color = 0;
    double number = 0;
    std::error_code ec;
    switch (props_[i].type) {
      case Type::Text: break;
      case Type::Check:
        // An empty value passes here and for numbers and colours, because Apply skips it.
        if (!v.empty() && v != "True" && v != "False") takes = " takes True or False: ";
        break;
      case Type::Number:
        if (!v.empty() && !NumberOfText(v, &number)) takes = " takes a number, such as 8.25: ";
        break;
      case Type::Color:
        if (!v.empty() && !ColorOfText(v, &color))
          takes = " takes a colour: a system colour by name (such as Button Face) or a number: ";
        break;
      case Type::Picture:
        // An unchanged path is not tested again, so a picture whose file has since gone does not
        // block changes to other fields. With the error code, a path that cannot be examined is
        // refused instead of throwing.
        if (v != loaded_[i] && !v.empty() &&
            (PictureTypeOfFile(v) == com::StockPicture::kNone || !stdfs::is_regular_file(v, ec)))
          takes = " takes a picture file (.ico, .cur, .bmp, .dib, .wmf, .emf) or nothing: ";
        break;
    }
    if (!takes.empty()) {
      // For FontSize and the text "big" this reads "FontSize takes a number, such as 8.25: big".
      if (message) *message = name + takes + v;
      return false;
    }
  }
  return true;
}

bool StockPage::Apply(std::string* message) {
  // This must come first: it moves the widget's fields into values_ and stops before any write if
  // one of them is wrong.
  if (!Check(message)) return false;
  for (com::Dispatch* o : objects_)
    for (size_t i = 0; i < props_.size(); ++i) {
      const std::string& v = values_[i];
      const Type type = props_[i].type;
      // A picture is written when it was changed (emptied: no picture); any other empty field
      // has nothing to write.
      if (type == Type::Picture ? v == loaded_[i] : v.empty()) continue;
      try {
        com::Dispatch& target = Target(*o, props_[i]);
        const com::DispId id = props_[i].id;
        uint32_t color = 0;
        double number = 0;
        switch (type) {
          case Type::Text: com::PutProperty(target, id, com::Variant(v)); break;
          case Type::Check: com::PutProperty(target, id, com::Variant(v == "True")); break;
          case Type::Number:
            // Check has already parsed this same text, so the result is not tested again.
            NumberOfText(v, &number);
            com::PutProperty(target, id, com::Variant(number));
            break;
          case Type::Color:
            ColorOfText(v, &color);
            // Variant has no unsigned type, so a system colour travels as a negative number:
            // 0x8000000F becomes -2147483633.
            com::PutProperty(target, id, com::Variant(static_cast<int32_t>(color)));
            break;
          case Type::Picture: {
            if (v.empty()) {
              // An empty Variant stands for no picture.
              com::PutProperty(target, id, com::Variant());
              break;
            }
            // Adopt takes over the reference from Create without adding one. The Variant does not
            // own the object, so picture has to live until PutProperty returns.
            const auto picture =
                com::ComPtr<com::Dispatch>::Adopt(com::StockPicture::Create(PictureTypeOfFile(v), v));
            com::PutProperty(target, id, com::Variant(picture.get()));
            break;
          }
        }
      } catch (const com::AutomationError& e) {
        if (message) *message = props_[i].name + ": " + e.Description();
        // Values written before this point stay written; PropertyFrame::Apply is what puts them
        // back.
        return false;
      } catch (const std::exception& e) {
        if (message) *message = props_[i].name + ": " + e.what();
        return false;
      }
    }
  return true;
}

void* StockPage::Widget(void* parent) {
  // The widget is built once. A later call returns the same one and does not look at its parent
  // argument.
  if (widget_) return widget_;
  widget_ = new QWidget(static_cast<QWidget*>(parent));
  auto* form = new QFormLayout(widget_);
  if (props_.empty()) form->addRow(new QLabel(QStringLiteral("The control has no such properties."), widget_));
  for (size_t i = 0; i < props_.size(); ++i) {
    const QString name = QString::fromStdString(props_[i].name);
    QWidget* field = nullptr;
    if (props_[i].type == Type::Check) {
      auto* box = new QCheckBox(widget_);
      box->setChecked(values_[i] == "True");
      field = box;
    } else {
      auto* edit = new QLineEdit(QString::fromStdString(values_[i]), widget_);
      if (props_[i].type == Type::Picture) edit->setPlaceholderText(QStringLiteral("(None)"));
      field = edit;
    }
    // Load and Check find the field by this name, so it must be exactly the property's name.
    field->setObjectName(name);
    form->addRow(name + QStringLiteral(":"), field);
  }
  return widget_;
}

// ---- Property frame -----------------------------------------------------------------------

namespace {
// One readable property of the control, or one member of its Font object, with its value.
struct HeldValue {
  // Members of the Font object are named "Font.Size" and so on; values from before and after a
  // change are paired by this name.
  std::string name;
  com::DispId id = 0;        // on the control; the Font's own DISPID for a Font member
  com::DispId memberId = 0;  // the member of the Font object
  bool onFont = false;
  bool writable = false;
  com::Variant value;
  com::ComPtr<com::Dispatch> object;  // keeps an object value (a picture) alive
  std::string text;                   // what two values are compared by
};

std::string ValueText(const com::Variant& v) {
  // An object is compared by its description, not its address, so two pictures described alike
  // count as equal.
  return v.type() == com::Variant::Type::Object ? com::StockPicture::Describe(v.ToObject()) : v.Describe();
}

HeldValue Held(std::string name, com::DispId id, bool writable, com::Variant v) {
  HeldValue h;
  h.name = std::move(name);
  h.id = id;
  h.writable = writable;
  h.value = v.Deref();
  // A Variant does not own its object. Without this reference, a picture replaced during Apply
  // could be gone by the time PutBack needs it.
  if (h.value.type() == com::Variant::Type::Object) h.object = com::ComPtr<com::Dispatch>(h.value.ToObject());
  h.text = ValueText(h.value);
  return h;
}

// The values of the control's properties that can be read now (a control refuses some in
// design mode): its own by the type library (no indexed ones, no objects but pictures) and
// the members of its Font object.
std::vector<HeldValue> TakeValues(com::Control& control) {
  std::vector<HeldValue> out;
  if (const com::TypeInterface* i = control.TypeLibrary().FindInterface(control.DispatchIid()))
    for (const com::TypeMember& m : i->members) {
      // A type that ends in "*" is an object type; "IPictureDisp*" is the one kept.
      const bool object = !m.type.empty() && m.type.back() == '*';
      if (m.kind == com::TypeMember::Kind::Method || !m.params.empty() || m.id == 0 ||
          (object && m.type != "IPictureDisp*"))
        continue;
      try {
        // A property that refuses to be read is left out, so two snapshots of one control may
        // differ in length.
        out.push_back(Held(m.name, m.id, m.kind == com::TypeMember::Kind::Property, com::GetProperty(control, m.id)));
      } catch (const std::exception&) {
      }
    }
  // The stock properties a control may have without listing them.
  const std::pair<const char*, com::DispId> stock[] = {
      {"BackColor", com::kDispIdBackColor}, {"ForeColor", com::kDispIdForeColor}, {"Enabled", com::kDispIdEnabled}};
  for (const auto& [name, id] : stock) {
    // Skips an id the type library has already supplied, so that it is not held twice.
    if (std::any_of(out.begin(), out.end(), [id = id](const HeldValue& h) { return h.id == id; })) continue;
    try {
      out.push_back(Held(name, id, true, com::GetProperty(control, id)));
    } catch (const std::exception&) {
    }
  }
  try {
    if (com::Dispatch* font = com::GetProperty(control, com::kDispIdFont).ToObject())
      for (const char* member : {"Name", "Size", "Bold", "Italic", "Underline", "Strikethrough"}) {
        com::DispId id = 0;
        if (com::Failed(font->IdOfName(member, &id))) continue;
        // These entries share the Font property's id and differ in memberId, so several changed
        // members can be logged as one change of the font. A member that throws ends the loop, but
        // the ones before it are kept.
        HeldValue h = Held(std::string("Font.") + member, com::kDispIdFont, true, com::GetProperty(*font, id));
        h.onFont = true;
        h.memberId = id;
        out.push_back(std::move(h));
      }
  } catch (const std::exception&) {
  }
  return out;
}

// Puts back the values that differ from `before` (a few rounds: putting one property may
// move another, as a meter's MinValue moves its PercentValue).
void PutBack(com::Control& control, const std::vector<HeldValue>& before) {
  // Ends early after a round that wrote nothing. The limit of three stops two properties that keep
  // moving each other from looping for ever.
  for (int round = 0; round < 3; ++round) {
    bool put = false;
    for (const HeldValue& h : before) {
      if (!h.writable) continue;
      try {
        com::Dispatch& target = h.onFont ? *com::GetProperty(control, com::kDispIdFont).ToObject() : control;
        const com::DispId id = h.onFont ? h.memberId : h.id;
        // Comparing first means a property that already has its old value is not written again.
        if (ValueText(com::GetProperty(target, id).Deref()) == h.text) continue;
        com::PutProperty(target, id, h.object ? com::Variant(h.object.get()) : h.value);
        // Set after the write, so a property that refuses it does not by itself cause another
        // round.
        put = true;
      } catch (const std::exception&) {
      }
    }
    if (!put) return;
  }
}
}  // namespace

PropertyFrame::PropertyFrame(com::Control& control, const std::string& libraryFile, ContainerSite* site)
    : control_(control), site_(site) {
  // Pages keep the order the control gives them, and that position is also the tab index and the
  // value of failedPage_. stock_ and owned_ own the pages, while pages_ just points to them.
  for (const com::Guid& clsid : control.PropertyPages()) {
    com::PropertyPage* page = nullptr;
    if (clsid == com::kClsidStockColorPage) stock_.push_back(std::make_unique<StockPage>(StockPage::Kind::Color));
    else if (clsid == com::kClsidStockFontPage) stock_.push_back(std::make_unique<StockPage>(StockPage::Kind::Font));
    else if (clsid == com::kClsidStockPicturePage)
      stock_.push_back(std::make_unique<StockPage>(StockPage::Kind::Picture));
    else {
      // The cast from the raw pointer is right because the call asks for kIidPropertyPage. Adopt
      // takes over the reference that comes with it.
      owned_.push_back(com::ComPtr<com::PropertyPage>::Adopt(
          static_cast<com::PropertyPage*>(com::CreateObjectRaw(clsid, com::kIidPropertyPage, libraryFile))));
      page = owned_.back().get();
    }
    // A stock page was made in this round, so it is the last one in stock_.
    if (!page) page = stock_.back().get();
    // The objects must be set before Load, since a stock page without them loads nothing.
    page->SetObjects({&control_});
    page->Load();
    pages_.push_back(page);
  }
}

PropertyFrame::~PropertyFrame() = default;

bool PropertyFrame::Apply() {
  failedPage_ = -1;
  // Remembers the page that refused, so that Show can bring its tab to the front, and shows the
  // message.
  auto refuse = [this](size_t page, const std::string& message) {
    failedPage_ = static_cast<int>(page);
    MsgBox(message, vbOKOnly | vbExclamation);
    return false;
  };
  // The stock pages' fields first: a refusal there writes nothing at all.
  for (size_t i = 0; i < pages_.size(); ++i)
    if (auto* stock = dynamic_cast<StockPage*>(pages_[i])) {
      std::string message;
      // Pages from a control library are not covered by this check. They may refuse later, in
      // their own Apply, which is why the old values are recorded next.
      if (!stock->Check(&message)) return refuse(i, message);
    }
  const std::vector<HeldValue> before = TakeValues(control_);
  // Held from before the first write, so changes that may yet be undone do not reach the log.
  if (site_) site_->HoldNotices();
  for (size_t i = 0; i < pages_.size(); ++i) {
    std::string message;
    bool ok = false;
    try {
      // An exception from a page leaves ok false and is treated as a refusal with its text as the
      // message.
      ok = pages_[i]->Apply(&message);
    } catch (const com::AutomationError& e) {
      message = e.Description();
    } catch (const std::exception& e) {
      message = e.what();
    }
    if (!ok) {
      // All or none: what the pages before this one wrote is put back.
      PutBack(control_, before);
      // Released after PutBack and then dropped, so the notices caused by putting values back stay
      // out of the log too.
      if (site_) site_->ReleaseNotices();
      return refuse(i, message);
    }
  }
  if (site_) {
    const std::vector<com::DispId> notices = site_->ReleaseNotices();
    // Read again after the pages have written, so the log tells what really changed. A property
    // written with the value it already had gets no line.
    const std::vector<HeldValue> after = TakeValues(control_);
    std::vector<com::DispId> logged;
    auto log = [&](com::DispId id) {
      // One line for an id, however many entries share it: a new font size and a new bold setting
      // both carry the Font property's id.
      if (std::find(logged.begin(), logged.end(), id) != logged.end()) return;
      logged.push_back(id);
      site_->LogChange(id);
    };
    for (const HeldValue& b : before)
      for (const HeldValue& a : after)
        if (a.name == b.name && a.text != b.text) log(b.id);
    // A notice of a property that could not be read before is logged as the control gave it.
    for (com::DispId id : notices) {
      // For an id that could be read before, the comparison above has already decided. The general
      // notice -1 is dropped as well, since it names no property.
      const bool read = id == -1 || std::any_of(before.begin(), before.end(), [id](const HeldValue& h) { return h.id == id; });
      if (!read) log(id);
    }
  }
  // The pages are reloaded because the control may have adjusted what was written, and so that
  // stock pages take the new values as their starting point.
  for (auto* p : pages_) p->Load();
  return true;
}

std::string PropertyFrame::HelpPage(const std::string& libraryPath, int context) {
  // For "lib/libbrmeter.so" and context 12 the page is "lib/Help/BRDlg/12.html".
  const stdfs::path page = stdfs::path(libraryPath).parent_path() / "Help" / "BRDlg" / (std::to_string(context) + ".html");
  std::error_code ec;
  return stdfs::exists(page, ec) ? page.string() : std::string();
}

bool PropertyFrame::Show(QWidget* parent, const std::string& title) {
  ControlDialogRequest request;
  request.kind = "Properties";
  request.title = title;
  for (size_t i = 0; i < pages_.size(); ++i) request.values["Page" + std::to_string(i + 1)] = pages_[i]->Caption();
  // The function keeps a pointer to this frame, so the frame must still exist when the dialog
  // service calls it.
  request.show = [this, parent, title](std::map<String, String>&) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QString::fromStdString(title));
    auto* layout = new QVBoxLayout(&dialog);
    auto* tabs = new QTabWidget(&dialog);
    // Tabs are added in the order of pages_, which lets the code below use a tab index as a page
    // index.
    for (auto* p : pages_) tabs->addTab(static_cast<QWidget*>(p->Widget(tabs)), QString::fromStdString(p->Caption()));
    layout->addWidget(tabs);
    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply | QDialogButtonBox::Help, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
      // OK closes the dialog when everything was applied; after a refusal it stays open on the
      // page that refused.
      if (Apply()) dialog.accept();
      else if (failedPage_ >= 0) tabs->setCurrentIndex(failedPage_);
    });
    QObject::connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, &dialog, [&] {
      // Apply leaves the dialog open whether or not it succeeds.
      if (!Apply() && failedPage_ >= 0) tabs->setCurrentIndex(failedPage_);
    });
    QObject::connect(buttons->button(QDialogButtonBox::Help), &QPushButton::clicked, &dialog, [&] {
      com::PropertyPage* page = pages_[static_cast<size_t>(tabs->currentIndex())];
      // WinHelp cannot be shown here: the page's topic as an HTML file beside the library.
      std::string library;
      try {
        library = com::Registry::Load(com::DefaultRegistryPath())
                      .Find(com::RegistryRow::Kind::Class, control_.ClassId())
                      ->Get("Library");
      } catch (const std::exception&) {
      }
      const std::string help = HelpPage(library, page->HelpContext());
      if (help.empty()) MsgBox("There is no help page for this page (context " + std::to_string(page->HelpContext()) + ").");
      else QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(help)));
    });
    return dialog.exec() == QDialog::Accepted;
  };
  return Dialogs().ControlDialog(request).ok;
}

// ---- Container ----------------------------------------------------------------------------

namespace {
const char* const kLibraries[] = {"libbrdialog.so", "libbrvlist.so", "libbrmeter.so"};
}

Container::Container(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  canvas_ = new QWidget(this);
  canvas_->setMinimumSize(200, 120);
  canvas_->setAutoFillBackground(true);
  layout->addWidget(canvas_);
  site_.window = this;
}

Container::~Container() {
  // Cleared first, so a line logged while the control is being detached does not call the
  // listener.
  site_.onLog = nullptr;
  if (control_) control_->SetSite(nullptr);
  site_.control = nullptr;
}

std::vector<std::string> Container::RegisteredControls() {
  for (const std::string& folder : com::ControlLibraryFolders())
    for (const char* lib : kLibraries) {
      const stdfs::path p = stdfs::path(folder) / lib;
      std::error_code ec;
      if (stdfs::exists(p, ec)) {
        try {
          // A library that fails to register is passed over, and the others are still tried.
          com::RegisterControlLibrary(p.string());
        } catch (const com::AutomationError&) {
        }
      }
    }
  std::vector<std::string> out;
  try {
    // Loaded after the registrations above so that their new rows are in the list.
    const com::Registry reg = com::Registry::Load(com::DefaultRegistryPath());
    for (const com::RegistryRow& row : reg.Rows())
      if (row.kind == com::RegistryRow::Kind::Class) out.push_back(row.Get("ProgID"));
  } catch (const com::RegistryError&) {
  }
  return out;
}

bool Container::Place(const std::string& progId, std::string* message) {
  try {
    com::Registry reg = com::Registry::Load(com::DefaultRegistryPath());
    const com::RegistryRow* row = reg.FindByName(progId);
    if (!row) {
      // An unknown name gets a second chance once the control libraries have been registered. The
      // row is looked up again because reg is replaced by a fresh copy.
      RegisteredControls();
      reg = com::Registry::Load(com::DefaultRegistryPath());
      row = reg.FindByName(progId);
    }
    if (!row || row->kind != com::RegistryRow::Kind::Class) {
      if (message) *message = "No control is registered as " + progId + ".";
      return false;
    }
    library_ = stdfs::path(row->Get("Library")).filename().string();
    // The old control is detached and the site's pointer to it cleared before it is let go. The
    // log is emptied last, so lines from this step do not appear under the new control.
    if (control_) control_->SetSite(nullptr);
    site_.control = nullptr;
    control_ = nullptr;
    controlWindow_ = nullptr;
    site_.ClearLog();
    // If this throws, the container is left without a control, because the old one has already
    // been dropped.
    control_ = com::CreateControl(row->id, library_);
    site_.displayName = row->Get("Name");
    // Set before SetSite, so a notice the control sends from within that call can already be
    // logged by name.
    site_.control = control_.get();
    control_->SetSite(&site_);
    controlWindow_ = static_cast<QWidget*>(control_->Window(canvas_));
    controlWindow_->move(8, 8);
    // A window the control has not shown or hidden itself is shown (the canvas is already
    // on screen, so a new child stays hidden until told).
    if (!controlWindow_->testAttribute(Qt::WA_WState_ExplicitShowHide)) controlWindow_->show();
    return true;
  } catch (const std::exception& e) {
    if (message) *message = e.what();
    return false;
  }
}

void Container::SetUserMode(bool on) {
  site_.userMode = on;
  // The same site is given again after the flag has changed, so a control that reads the mode in
  // SetSite finds the new one.
  if (control_) control_->SetSite(&site_);
}

bool Container::ShowProperties() {
  if (!control_) return false;
  // A new frame for each call, so its pages start from the control's present values.
  PropertyFrame frame(*control_, library_, &site_);
  return frame.Show(window(), site_.displayName + " Properties");
}

void Container::ShowAbout() {
  if (control_) com::CallMethod(*control_, com::kDispIdAboutBox);
}

}  // namespace tw::testcontainer
