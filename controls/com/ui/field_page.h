// What the control libraries' property pages share: the objects the page edits (held while
// it has them), its fields' values by field id as the page holds them (an edit's text,
// "1"/"0" for a box, a list's line number), and its widget, which the page owns.
#pragma once
#include <QPointer>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "controls/com/object.h"

namespace tw::com {

class FieldPage : public ObjectBase<PropertyPage> {
 public:
  explicit FieldPage(Module& module);
  ~FieldPage() override;

  void SetObjects(const std::vector<Dispatch*>& objects) override;

  // A field's value as the page holds it; empty for a field it does not know.
  std::string Value(int id) const;
  // Sets a field's value and shows it in the widget.
  void SetValue(int id, const std::string& value);

 protected:
  // Shows the values in the widget's fields (nothing while there is no widget).
  virtual void ToWidgets() = 0;

  // A field's text travels between the page and its edit in the program's one conversion
  // (program text is CP1252): `ShownText` for the edit, `TakeText` from it. TakeText notes
  // a field whose typed text holds a character program text cannot hold; Apply refuses it
  // with kUnheldText before writing anything, so no text is kept with a "?" in its place.
  static QString ShownText(const std::string& text);
  // A refusal that names the field it refuses: "Max File Size: Please enter an integer."
  // (the field's label without its accelerator mark, colon and what follows it).
  static std::string Refusal(const std::string& label, const std::string& why);
  // The same for the field `id` of `fields` (each with an id and a label).
  template <typename Fields>
  static std::string Refusal(const Fields& fields, int id, const std::string& why) {
    for (const auto& f : fields)
      if (f.id == id) return Refusal(std::string(f.label), why);
    return why;
  }
  void TakeText(int id, const QString& text);
  int unheldField_ = 0;  // the first such field since the widgets were last read (0: none)
  static constexpr const char* kUnheldText =
      "Please enter only characters of the Western European character set (Windows-1252).";

  std::vector<ComPtr<Dispatch>> objects_;
  std::map<int, std::string> values_;
  QPointer<QWidget> widget_;  // a frame may delete it with its own window
};

// A page field's whole number: a decimal number as strtol reads it (leading blanks and a sign
// allowed) with nothing after it, within the range of long; false (and `out` unchanged) for
// an empty text or anything else.
bool ParseLong(const std::string& text, long* out);

}  // namespace tw::com
