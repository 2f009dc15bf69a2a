/*
 * Runs a Qt property page from one table of fields, with values_ holding a text per field id as
 * the shared state. Load fills that state from the first attached object, ToWidgets shows it and
 * FromWidgets reads it back. Apply reads the widgets, checks the fields, then puts them into each
 * object by property name. Saving defaults starts with Apply and resetting them ends with it.
 * Since Apply begins by reading the widgets, a change made straight to values_ must go through
 * ToWidgets first or it is overwritten.
 */
#include "controls/brmeter/library/meter_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>

#include "controls/brmeter/library/module.h"
#include "controls/com/ui/control_ui.h"
#include "platform/basic/dialogs.h"

namespace tw::brmeter {

namespace {
using K = MeterPageField::Kind;
using com::Variant;

using com::ParseLong;

// Accepts the text only when strtod consumes it to the end: "8.5" passes, "8pt" stops at the "p"
// and is refused. On failure *out keeps the caller's value.
bool ParseNumber(const std::string& text, double* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (*end != '\0') return false;
  *out = v;
  return true;
}

// Calls back on a widget's Show event, before the widget handles it. The filter returns false so
// that the event still reaches the widget.
class ShowWatcher : public QObject {
 public:
  ShowWatcher(QObject* parent, std::function<void()> onShow) : QObject(parent), onShow_(std::move(onShow)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Show) onShow_();
    return false;
  }

 private:
  std::function<void()> onShow_;
};
}  // namespace

// The row order is also the order of the checks and puts in Apply and of the placement in the
// grid, so moving a row changes all three. The table is built once, on the first call.
const std::vector<MeterPageField>& MeterPageFields() {
  static const std::vector<MeterPageField> fields = {
      {CBRMeterPropPage::kMaxValue, K::Range, "MaxValue", "MaxValue", "100", "", 0},
      {CBRMeterPropPage::kMinValue, K::Range, "MinValue", "MinValue", "0", "", 0},
      {CBRMeterPropPage::kPercentValue, K::Range, "PercentValue", "PercentValue", "0", "", 0},
      {CBRMeterPropPage::kUserValue, K::Range, "UserValue", "UserValue", "0", "", 0},
      {CBRMeterPropPage::kBorderEffect, K::Combo, "Border Effect", "BorderEffect", "0", "enumBE", 0},
      {CBRMeterPropPage::kFillType, K::Combo, "Fill Type", "FillType", "0", "enumFT", 0},
      {CBRMeterPropPage::kBorderStyle, K::Combo, "Border Style", "BorderStyle", "0", "enumBS", 0},
      {CBRMeterPropPage::kMousePointer, K::Combo, "MousePointer", "MousePointer", "0", "enumMP", 0},
      {CBRMeterPropPage::kPercentMode, K::Combo, "PercentMode", "PercentMode", "0", "enumPM", 0},
      {CBRMeterPropPage::kEnabled, K::Check, "Enabled", "Enabled", "1", "", 0},
      {CBRMeterPropPage::kShowPercent, K::Check, "ShowPercent", "ShowPercent", "0", "", 0},
      {CBRMeterPropPage::kToolTip, K::Text, "Tool Tip", "ToolTip", "BRMeter", "", 40},
      {CBRMeterPropPage::kFontBold, K::Check, "", "FontBold", "0", "", 0},
      {CBRMeterPropPage::kFontItalic, K::Check, "", "FontItalic", "0", "", 0},
      {CBRMeterPropPage::kFontName, K::Text, "", "FontName", kDefaultFontName, "", 0},
      {CBRMeterPropPage::kFontStrikeThru, K::Check, "", "FontStrikeThru", "0", "", 0},
      {CBRMeterPropPage::kFontUnderline, K::Check, "", "FontUnderline", "0", "", 0},
      {CBRMeterPropPage::kFontSize, K::Number, "", "FontSize", "8", "", 0},
      {CBRMeterPropPage::kBevelWidth, K::Integer, "Bevel Width", "BevelWidth", "2", "", 0},
      // "m_clrForeColor" is no property of the meter: the field carries no value.
      {CBRMeterPropPage::kForeColor, K::Integer, "", "m_clrForeColor", "0", "", 0},
      {CBRMeterPropPage::kShadowColor, K::Integer, "", "ShadowColor", "0", "", 0},
  };
  return fields;
}

CBRMeterPropPage::CBRMeterPropPage(com::Module& module, IniDefaults* defaults)
    : FieldPage(module), defaults_(defaults) {
  // Gives each field an entry before any object is attached, so the page can show or check its
  // values without a Load.
  for (const MeterPageField& f : MeterPageFields()) values_[f.id] = f.start;
}

// Callers treat a line's position as the property's value, so the enumeration has to list its
// values from 0 upwards without gaps.
std::vector<std::string> CBRMeterPropPage::ListLines(int id) {
  std::vector<std::string> lines;
  std::string list;
  for (const MeterPageField& f : MeterPageFields())
    if (f.id == id) list = f.list;
  for (const com::TypeEnum& e : BRMeterTypeLib().enums)
    if (e.name == list)
      for (const com::TypeEnumValue& v : e.values) lines.push_back(std::to_string(v.value) + " - " + v.helpString);
  return lines;
}

// Only the first object is read, even when several are attached. A field whose property name the
// object doesn't know keeps the value it had.
void CBRMeterPropPage::Load() {
  if (objects_.empty()) return;
  com::Dispatch& c = *objects_.front();
  for (const MeterPageField& f : MeterPageFields()) {
    com::DispId id = 0;
    if (com::Failed(c.IdOfName(f.property, &id))) continue;
    const Variant v = com::GetProperty(c, id);
    // Stored as exactly "1" or "0", because Apply and ToWidgets compare with "1".
    if (f.kind == K::Check) values_[f.id] = v.ToBool() ? "1" : "0";
    else if (f.kind == K::Text) values_[f.id] = v.ToText();
    else if (f.kind == K::Number) values_[f.id] = IniDefaults::FloatText(v.ToSingle());
    else if (f.kind == K::Combo) {
      // A value without a line becomes "-1": a MousePointer of 99 in a list of 16 lines shows no
      // choice, and Apply then leaves the property as it is.
      const long n = v.ToLong();
      values_[f.id] = n >= 0 && n < static_cast<long>(ListLines(f.id).size()) ? std::to_string(n) : "-1";
    } else values_[f.id] = std::to_string(v.ToLong());
  }
  ToWidgets();
}

// Works in two passes, first the checks over the whole table and then the puts, so a field refused
// here leaves the objects unchanged. A refusal records the field id in failed_ for FailedField.
bool CBRMeterPropPage::Apply(std::string* message) {
  FromWidgets();
  failed_ = 0;
  auto refuse = [&](int id, const std::string& why) {
    failed_ = id;
    if (message) *message = Refusal(MeterPageFields(), id, why);
    return false;
  };
  // FromWidgets has just set unheldField_ to 0, so another value here comes from the texts read in
  // this call.
  if (unheldField_ != 0) return refuse(unheldField_, kUnheldText);
  // Every field is checked before anything is written.
  for (const MeterPageField& f : MeterPageFields()) {
    const std::string& v = values_[f.id];
    long l = 0;
    double d = 0;
    // ParseLong comes first in the condition, so the limits are tested only on a parsed number.
    // The lower limit is -32766 here, while Integer fields go down to -32768.
    if (f.kind == K::Range && (!ParseLong(v, &l) || l < -32766 || l > 32767))
      return refuse(f.id, "Please enter an integer between -32766 and 32767.");
    if (f.kind == K::Integer && !ParseLong(v, &l)) return refuse(f.id, "Please enter an integer.");
    // Every whole-number property but the shadow colour holds 16 bits.
    if (f.kind == K::Integer && f.property != "ShadowColor" && (l < -32768 || l > 32767))
      return refuse(f.id, "Please enter an integer between -32768 and 32767.");
    if (f.kind == K::Number && !ParseNumber(v, &d)) return refuse(f.id, "Please enter a number.");
    // A maxChars of 0 means no limit, as for FontName; the tool tip has 40.
    if (f.kind == K::Text && f.maxChars > 0 && static_cast<int>(v.size()) > f.maxChars)
      return refuse(f.id, "Please enter no more than " + std::to_string(f.maxChars) + " characters.");
  }
  try {
    // Each attached object gets the page's values, although Load read them from the first one
    // alone; after a successful Apply they agree in these properties.
    for (const auto& object : objects_) {
      com::Dispatch& c = *object;
      for (const MeterPageField& f : MeterPageFields()) {
        com::DispId id = 0;
        if (com::Failed(c.IdOfName(f.property, &id))) continue;
        const std::string& v = values_[f.id];
        long l = 0;
        double d = 0;
        switch (f.kind) {
          case K::Check: com::PutProperty(c, id, Variant(v == "1")); break;
          case K::Text: com::PutProperty(c, id, Variant(v)); break;
          case K::Number:
            // The result needs no test, since the first pass has already refused texts that don't
            // parse.
            ParseNumber(v, &d);
            com::PutProperty(c, id, Variant(static_cast<float>(d)));
            break;
          case K::Combo:
            // A list showing no line has nothing to write.
            if (ParseLong(v, &l) && l >= 0) com::PutProperty(c, id, Variant(static_cast<int16_t>(l)));
            break;
          default:
            ParseLong(v, &l);
            // A colour needs 32 bits: 0x404040 is 4210752, far beyond what an int16_t holds.
            if (f.kind == K::Integer && f.property == "ShadowColor") com::PutProperty(c, id, Variant(static_cast<int32_t>(l)));
            else com::PutProperty(c, id, Variant(static_cast<int16_t>(l)));
        }
      }
    }
  } catch (const com::AutomationError& e) {
    // An object refused a put. Puts made before it stay in effect, and failed_ stays 0 because the
    // error isn't tied to a field of the page.
    if (message) *message = e.Description();
    return false;
  }
  return true;
}

// Applies first, so values that the page or an object refuses don't reach the defaults. Without a
// defaults store it amounts to Apply. ForeColor and ShadowColor are not among the keys written.
bool CBRMeterPropPage::SaveDefault(std::string* message) {
  if (!Apply(message)) return false;
  if (!defaults_) return true;
  IniDefaults& d = *defaults_;
  // Goes through a number and back, so the store gets plain decimal digits rather than the text as
  // typed.
  auto number = [this](int id) {
    long l = 0;
    ParseLong(Value(id), &l);
    return l;
  };
  double size = 8;
  ParseNumber(Value(kFontSize), &size);
  auto text = [&](int id) { return std::to_string(number(id)); };
  d.WriteAll({{key::kMaxValue, text(kMaxValue)},
              {key::kMinValue, text(kMinValue)},
              {key::kPercentValue, text(kPercentValue)},
              {key::kToolTip, Value(kToolTip)},
              {key::kUserValue, text(kUserValue)},
              {key::kBevelWidth, text(kBevelWidth)},
              {key::kBorderEffect, text(kBorderEffect)},
              {key::kFillType, text(kFillType)},
              {key::kBorderStyle, text(kBorderStyle)},
              {key::kMousePointer, text(kMousePointer)},
              {key::kPercentMode, text(kPercentMode)},
              {key::kEnabled, text(kEnabled)},
              {key::kShowPercent, text(kShowPercent)},
              {key::kFontName, Value(kFontName)},
              {key::kFontSize, IniDefaults::FloatText(static_cast<float>(size))},
              {key::kFontBold, text(kFontBold)},
              {key::kFontItalic, text(kFontItalic)},
              {key::kFontUnderline, text(kFontUnderline)},
              {key::kFontStrikeThru, text(kFontStrikeThru)}});
  return true;
}

// Without a defaults store, or when ClearSection fails, it returns false with the message and the
// page untouched, and the button's handler then shows nothing. The stored defaults are already
// gone by the time Apply can refuse a value.
bool CBRMeterPropPage::ResetDefault(std::string* message) {
  if (!defaults_ || !defaults_->ClearSection()) return false;
  for (const MeterPageField& f : MeterPageFields())
    if (f.id != kForeColor && f.id != kShadowColor) values_[f.id] = f.start;
  // Must come before Apply, which reads the widgets first and would otherwise bring back the
  // values shown before the reset.
  ToWidgets();
  return Apply(message);
}

// Builds the widget on the first call; later calls return the same one and ignore their parent
// argument.
void* CBRMeterPropPage::Widget(void* parent) {
  if (widget_) return widget_;
  widget_ = new QWidget(static_cast<QWidget*>(parent));
  auto* grid = new QGridLayout(widget_);
  int row = 0, col = 0;
  for (const MeterPageField& f : MeterPageFields()) {
    // Without a widget, ToWidgets and FromWidgets find nothing for the field, so its value passes
    // from Load to Apply unchanged.
    if (f.label.empty()) continue;  // hidden
    QWidget* w = nullptr;
    if (f.kind == K::Check) {
      w = new QCheckBox(QString::fromUtf8(f.label.c_str()), widget_);
      // Each field takes two of the four grid columns, label and control. A check box carries its
      // own label, so its label column stays blank.
      grid->addWidget(w, row, col * 2 + 1);
    } else {
      grid->addWidget(new QLabel(QString::fromUtf8(f.label.c_str()), widget_), row, col * 2);
      if (f.kind == K::Combo) {
        auto* combo = new QComboBox(widget_);
        for (const std::string& line : ListLines(f.id)) combo->addItem(QString::fromUtf8(line.c_str()));
        w = combo;
      } else {
        w = new QLineEdit(widget_);
      }
      grid->addWidget(w, row, col * 2 + 1);
    }
    // The id as object name is how ToWidgets and FromWidgets find the widget again.
    w->setObjectName(QString::number(f.id));
    if (++col == 2) {
      col = 0;
      ++row;
    }
  }
  auto* buttons = new QHBoxLayout();
  auto* save = new QPushButton(QStringLiteral("Save Default"), widget_);
  auto* reset = new QPushButton(QStringLiteral("Reset Default"), widget_);
  auto* about = new QPushButton(QStringLiteral("About..."), widget_);
  save->setObjectName(QStringLiteral("220"));
  reset->setObjectName(QStringLiteral("221"));
  about->setObjectName(QStringLiteral("222"));
  for (QPushButton* b : {save, reset, about}) buttons->addWidget(b);
  // The extra row keeps the buttons clear of a half-filled last row: 13 visible fields end with
  // row = 6 and col = 1, so the buttons go to row 7.
  grid->addLayout(buttons, row + 1, 0, 1, 4);
  auto report = [](const std::string& message) {
    if (!message.empty()) MsgBox(message);
  };
  // The handlers capture the page itself, so it must live as long as the buttons can be clicked.
  // With widget_ as context, Qt drops the connections when that widget is destroyed.
  QObject::connect(save, &QPushButton::clicked, widget_, [this, report] {
    std::string message;
    if (!SaveDefault(&message)) report(message);
  });
  QObject::connect(reset, &QPushButton::clicked, widget_, [this, report] {
    std::string message;
    if (!ResetDefault(&message)) report(message);
  });
  QObject::connect(about, &QPushButton::clicked, widget_,
                   [] { com::ShowAboutBox("About BRMeter Custom Control", BRMeterModule().LibraryPath()); });
  // Each time the page shows, it reads the meter again.
  widget_->installEventFilter(new ShowWatcher(widget_, [this] { Load(); }));
  // Fills the new widgets at once; if no object is attached, the Load on showing returns early and
  // these values stay.
  ToWidgets();
  return widget_;
}

void CBRMeterPropPage::ToWidgets() {
  if (!widget_) return;
  for (const MeterPageField& f : MeterPageFields()) {
    QWidget* w = widget_->findChild<QWidget*>(QString::number(f.id));
    if (auto* box = qobject_cast<QCheckBox*>(w)) box->setChecked(values_[f.id] == "1");
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(ShownText(values_[f.id]));
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
      // Starts at -1, the index with which a QComboBox shows no choice.
      long l = -1;
      ParseLong(values_[f.id], &l);
      combo->setCurrentIndex(l >= 0 && l < combo->count() ? static_cast<int>(l) : -1);
    }
  }
}

// Without a widget values_ stays as it is, so Apply also works on a page that was never shown.
void CBRMeterPropPage::FromWidgets() {
  unheldField_ = 0;
  if (!widget_) return;
  for (const MeterPageField& f : MeterPageFields()) {
    QWidget* w = widget_->findChild<QWidget*>(QString::number(f.id));
    if (auto* box = qobject_cast<QCheckBox*>(w)) values_[f.id] = box->isChecked() ? "1" : "0";
    if (auto* edit = qobject_cast<QLineEdit*>(w)) TakeText(f.id, edit->text());
    // With no line chosen currentIndex is -1, and Apply skips the resulting "-1".
    if (auto* combo = qobject_cast<QComboBox*>(w)) values_[f.id] = std::to_string(combo->currentIndex());
  }
}

}  // namespace tw::brmeter
