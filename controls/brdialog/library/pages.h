// brdialog's property pages. Each page is a table of fields laid out in dialog units:
// edits and check boxes linked to a property of the same name, check boxes for bits of
// Flags, and fields the page only keeps for itself. Loading reads the first control's
// properties by name; applying validates every field (whole numbers, numbers, longest
// text) and writes them through the controls' puts, Flags as the OR of the ticked boxes
// (so bits without a box are cleared).
#pragma once
#include <string>
#include <vector>

#include "controls/com/ui/field_page.h"

class QWidget;

namespace tw::brdialog {

struct PageField {
  // Button with a property: pressing it shows that colour property of the first control
  // in the page's Sample fields.
  enum class Kind { Integer, Number, Text, Check, FlagBox, Button, Label, Sample };
  Kind kind = Kind::Integer;
  int id = 0;
  std::string label;
  std::string property;  // linked property; empty: the page's own value
  long bits = 0;         // FlagBox: the bits it sets; it shows ticked when any of them is set
  int maxChars = 0;      // Text: longest text accepted (0: any)
  int x = 0, y = 0, width = 0, height = 0;  // dialog units
  std::string start;     // the page's value before it first loads
  bool exchanged = true; // false: shown, never loaded nor saved
};

struct PageSpec {
  com::Guid clsid;
  std::string caption;
  int helpContext = 0;
  int width = 250, height = 110;
  std::vector<PageField> fields;
};

class TablePage final : public com::FieldPage {
 public:
  TablePage(com::Module& module, const PageSpec& pageSpec);

  std::string Caption() const override { return spec_.caption; }
  int HelpContext() const override { return spec_.helpContext; }
  void* Widget(void* parent) override;
  void Load() override;
  bool Apply(std::string* message) override;

  const PageSpec& Spec() const { return spec_; }
  // The field that refused the last Apply (0: none).
  int FailedField() const { return failed_; }

 private:
  void FromWidgets();
  void ToWidgets() override;
  void ShowColor(const std::string& property);

  const PageSpec& spec_;
  int failed_ = 0;
};

// The page specifications of brdialog, by class.
const std::vector<PageSpec>& BRDialogPages();
const PageSpec* FindPage(const com::Guid& clsid);

}  // namespace tw::brdialog
