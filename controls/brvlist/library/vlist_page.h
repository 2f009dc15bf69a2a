// The list's General page (CBrvlistPropPage): BorderEffect and MultiSelect from two lists
// (the line number is the value), ColDelim (at most one character), ColWidths and ValueCol
// (an integer), exchanged with the selected lists by name.
#pragma once
#include <QPointer>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "controls/com/object.h"

namespace tw::brvlist {

class CBrvlistPropPage final : public com::ObjectBase<com::PropertyPage> {
 public:
  enum : int { kBorderEffect = 204, kMultiSelect = 205, kColDelim = 209, kColWidths = 206, kValueCol = 212 };
  explicit CBrvlistPropPage(com::Module& module);
  ~CBrvlistPropPage() override;

  std::string Caption() const override { return "General"; }
  int HelpContext() const override { return 4001; }
  void* Widget(void* parent) override;
  void SetObjects(const std::vector<com::Dispatch*>& objects) override;
  void Load() override;
  bool Apply(std::string* message) override;

  std::string Value(int id) const;
  void SetValue(int id, const std::string& value);
  static std::vector<std::string> ListLines(int id);

 private:
  void ToWidgets();
  void FromWidgets();
  std::vector<com::ComPtr<com::Dispatch>> objects_;
  std::map<int, std::string> values_;
  QPointer<QWidget> widget_;
};

}  // namespace tw::brvlist
