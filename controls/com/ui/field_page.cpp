/*
 * Keeps a property page's field values as text by field id, between the edited objects and the
 * widget. SetValue also refreshes the widget through ToWidgets, while TakeText just stores what
 * was typed. ParseLong reads a whole number from such a text.
 */
#include "controls/com/ui/field_page.h"

#include <cerrno>
#include <cstdlib>

#include "platform/ui/qt_text.h"

namespace tw::com {

FieldPage::FieldPage(Module& module) : ObjectBase(module, {kIidPropertyPage}) {}

FieldPage::~FieldPage() { delete widget_; }

void FieldPage::SetObjects(const std::vector<Dispatch*>& objects) {
  objects_.clear();
  for (Dispatch* d : objects) objects_.emplace_back(d);
}

std::string FieldPage::Value(int id) const {
  const auto it = values_.find(id);
  return it == values_.end() ? std::string() : it->second;
}

void FieldPage::SetValue(int id, const std::string& value) {
  values_[id] = value;
  ToWidgets();
}

QString FieldPage::ShownText(const std::string& text) { return ToQString(text); }

std::string FieldPage::Refusal(const std::string& label, const std::string& why) {
  std::string name;
  for (char c : label.substr(0, label.find(':'))) {
    if (c != '&') name += c;
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name.empty() ? why : name + ": " + why;
}

void FieldPage::TakeText(int id, const QString& text) {
  values_[id] = FromQString(text);
  // The first field that fails is kept; a later one does not replace it.
  if (unheldField_ == 0 && !FitsProgramText(text)) unheldField_ = id;
}

bool ParseLong(const std::string& text, long* out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // "12abc" stops at the "a" and a number too large sets ERANGE; both are refused before out is
  // written.
  if (*end != '\0' || errno == ERANGE) return false;
  *out = v;
  return true;
}

}  // namespace tw::com
