/*
 * Moves five settings between the objects a property page is opened for and the widgets that edit
 * them, with values_, text keyed by field id, as the meeting point. Load fills values_ from the
 * first object and ToWidgets shows it; Apply runs FromWidgets first, checks the text, then writes
 * it to the objects in turn. One table, kFields, drives loading, writing and layout, and a field's
 * id doubles as its widget's object name.
 */
#include "controls/brvlist/library/vlist_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <cstdlib>

#include "controls/com/ids.h"

namespace tw::brvlist {

namespace {
using com::Variant;
struct Field {
  int id;
  const char* property;
  const char* label;
};
// The order here is both the order of the rows on the page and the order in which Apply writes the
// properties. An ampersand marks the label's shortcut letter, which moves the focus through the
// buddy set in Widget.
const Field kFields[] = {
    {CBrvlistPropPage::kBorderEffect, "BorderEffect", "Border Effect:"},
    {CBrvlistPropPage::kMultiSelect, "MultiSelect", "Style:"},
    {CBrvlistPropPage::kColDelim, "ColDelim", "&ColDelim:"},
    {CBrvlistPropPage::kColWidths, "ColWidths", "Col&Widths: (semicolon delimited)"},
    {CBrvlistPropPage::kValueCol, "ValueCol", "&ValueCol:"},
};
bool IsList(int id) { return id == CBrvlistPropPage::kBorderEffect || id == CBrvlistPropPage::kMultiSelect; }
using com::ParseLong;
}  // namespace

CBrvlistPropPage::CBrvlistPropPage(com::Module& module) : FieldPage(module) {
  // "-1" in a list field means that no line is chosen; Apply leaves such a property alone.
  values_ = {{kBorderEffect, "-1"}, {kMultiSelect, "-1"}, {kColDelim, ""}, {kColWidths, ""}, {kValueCol, "0"}};
}

std::vector<std::string> CBrvlistPropPage::ListLines(int id) {
  if (id == kBorderEffect) return {"0 - None", "1 - Pop", "2 - Drop", "3 - Shadow", "4 - Inset"};
  if (id == kMultiSelect) return {"0 - None", "1 - Simple", "2 - Extended"};
  return {};
}

void CBrvlistPropPage::Load() {
  if (objects_.empty()) return;
  com::Dispatch& c = *objects_.front();
  for (const Field& f : kFields) {
    com::DispId id = 0;
    // A property the object does not have keeps the text values_ already held.
    if (com::Failed(c.IdOfName(f.property, &id))) continue;
    const Variant v = com::GetProperty(c, id);
    if (f.id == kColDelim || f.id == kColWidths) values_[f.id] = v.ToText();
    else {
      const long n = v.ToLong();
      // A number without a line in the list becomes "-1": MultiSelect has three lines, so 2 stays
      // "2" while 3 and -2 both turn into "-1".
      values_[f.id] = IsList(f.id) && (n < 0 || n >= static_cast<long>(ListLines(f.id).size())) ? "-1" : std::to_string(n);
    }
  }
  ToWidgets();
}

bool CBrvlistPropPage::Apply(std::string* message) {
  FromWidgets();
  long valueCol = 0;
  auto refuse = [&](int id, const std::string& why) {
    if (message) *message = Refusal(kFields, id, why);
    return false;
  };
  // FromWidgets has just reset unheldField_, so a refusal from an earlier Apply does not linger.
  // These checks come before the first write, so refused input changes no object.
  if (unheldField_ != 0) return refuse(unheldField_, kUnheldText);
  if (values_[kColDelim].size() > 1) return refuse(kColDelim, "Please enter no more than 1 characters.");
  // The limits are those of int16_t, so the cast at the write below keeps the value.
  if (!ParseLong(values_[kValueCol], &valueCol) || valueCol < -32768 || valueCol > 32767)
    return refuse(kValueCol, "Please enter an integer.");
  try {
    for (const auto& object : objects_) {
      com::Dispatch& c = *object;
      for (const Field& f : kFields) {
        com::DispId id = 0;
        if (com::Failed(c.IdOfName(f.property, &id))) continue;
        const std::string& v = values_[f.id];
        long n = -1;
        if (IsList(f.id)) {
          // A list showing no line has nothing to write.
          if (ParseLong(v, &n) && n >= 0) com::PutProperty(c, id, Variant(static_cast<int16_t>(n)));
        } else if (f.id == kValueCol) {
          com::PutProperty(c, id, Variant(static_cast<int16_t>(valueCol)));
        } else {
          com::PutProperty(c, id, Variant(v));
        }
      }
    }
  } catch (const com::AutomationError& e) {
    if (message) *message = e.Description();
    return false;
  }
  return true;
}

void* CBrvlistPropPage::Widget(void* parent) {
  // The widget is built once; a later call returns the same one and ignores its parent argument.
  if (widget_) return widget_;
  widget_ = new QWidget(static_cast<QWidget*>(parent));
  auto* grid = new QGridLayout(widget_);
  int row = 0;
  for (const Field& f : kFields) {
    auto* label = new QLabel(QString::fromUtf8(f.label), widget_);
    grid->addWidget(label, row, 0);
    QWidget* w = nullptr;
    if (IsList(f.id)) {
      auto* combo = new QComboBox(widget_);
      for (const std::string& line : ListLines(f.id)) combo->addItem(QString::fromUtf8(line.c_str()));
      w = combo;
    } else {
      w = new QLineEdit(widget_);
    }
    // ToWidgets and FromWidgets find the widget again by this name.
    w->setObjectName(QString::number(f.id));
    label->setBuddy(w);
    grid->addWidget(w, row++, 1);
  }
  ToWidgets();
  return widget_;
}

void CBrvlistPropPage::ToWidgets() {
  if (!widget_) return;
  for (const Field& f : kFields) {
    QWidget* w = widget_->findChild<QWidget*>(QString::number(f.id));
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
      long n = -1;
      ParseLong(values_[f.id], &n);
      combo->setCurrentIndex(n >= 0 && n < combo->count() ? static_cast<int>(n) : -1);
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(ShownText(values_[f.id]));
  }
}

void CBrvlistPropPage::FromWidgets() {
  unheldField_ = 0;
  if (!widget_) return;
  for (const Field& f : kFields) {
    QWidget* w = widget_->findChild<QWidget*>(QString::number(f.id));
    // An empty choice has index -1 and so goes back as "-1".
    if (auto* combo = qobject_cast<QComboBox*>(w)) values_[f.id] = std::to_string(combo->currentIndex());
    if (auto* edit = qobject_cast<QLineEdit*>(w)) TakeText(f.id, edit->text());
  }
}

}  // namespace tw::brvlist
