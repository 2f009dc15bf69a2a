// The meter's General page (CBRMeterPropPage): edits the meter's properties by name and
// keeps them as the stored defaults new meters start from ("Save Default"), or deletes
// those ("Reset Default"). Its fields, in exchange order, are the visible MaxValue,
// MinValue, PercentValue, UserValue, the lists Border Effect, Fill Type, Border Style,
// MousePointer, PercentMode (their line number is the value), Enabled, ShowPercent,
// Tool Tip and Bevel Width, and hidden fields that carry the font and two colours to
// "Save Default".
#pragma once
#include <string>
#include <vector>

#include "controls/brmeter/library/ini_defaults.h"
#include "controls/com/ui/field_page.h"

namespace tw::brmeter {

struct MeterPageField {
  enum class Kind { Range, Integer, Number, Text, Combo, Check };
  int id;
  Kind kind;
  std::string label;     // empty: hidden
  std::string property;  // the meter property it exchanges (by name)
  std::string start;     // the value the page starts with
  std::string list;      // Combo: the type library's enumeration
  int maxChars = 0;      // Text: longest accepted
};

const std::vector<MeterPageField>& MeterPageFields();

class CBRMeterPropPage final : public com::FieldPage {
 public:
  // Field ids.
  enum : int {
    kMaxValue = 207, kMinValue = 208, kPercentValue = 210, kUserValue = 212, kBorderEffect = 203, kFillType = 205,
    kBorderStyle = 206, kMousePointer = 202, kPercentMode = 209, kEnabled = 204, kShowPercent = 211, kToolTip = 201,
    kFontBold = 215, kFontItalic = 216, kFontName = 214, kFontStrikeThru = 218, kFontUnderline = 217,
    kFontSize = 235, kBevelWidth = 213, kForeColor = 227, kShadowColor = 238
  };

  CBRMeterPropPage(com::Module& module, IniDefaults* defaults);

  std::string Caption() const override { return "General"; }
  int HelpContext() const override { return 1; }
  void* Widget(void* parent) override;
  void Load() override;
  bool Apply(std::string* message) override;

  // "Save Default": applies the page, then writes its values into the defaults file.
  bool SaveDefault(std::string* message);
  // "Reset Default": deletes the stored defaults, shows the built-in values and applies them.
  bool ResetDefault(std::string* message);

  // Value(id) and SetValue: "-1" is a list without a chosen line.
  // The lines of a list: "0 - None" ... from the type library.
  static std::vector<std::string> ListLines(int id);
  int FailedField() const { return failed_; }

 private:
  void ToWidgets() override;
  void FromWidgets();

  IniDefaults* defaults_;
  int failed_ = 0;
};

}  // namespace tw::brmeter
