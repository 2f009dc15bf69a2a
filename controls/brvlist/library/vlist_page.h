// The list's General page (CBrvlistPropPage): BorderEffect and MultiSelect from two lists
// (the line number is the value), ColDelim (at most one character), ColWidths and ValueCol
// (an integer), exchanged with the selected lists by name.
#pragma once
#include <string>
#include <vector>

#include "controls/com/ui/field_page.h"

namespace tw::brvlist {

class CBrvlistPropPage final : public com::FieldPage {
 public:
  enum : int { kBorderEffect = 204, kMultiSelect = 205, kColDelim = 209, kColWidths = 206, kValueCol = 212 };
  explicit CBrvlistPropPage(com::Module& module);

  std::string Caption() const override { return "General"; }
  int HelpContext() const override { return 4001; }
  void* Widget(void* parent) override;
  void Load() override;
  bool Apply(std::string* message) override;

  static std::vector<std::string> ListLines(int id);

 private:
  void ToWidgets() override;
  void FromWidgets();
};

}  // namespace tw::brvlist
