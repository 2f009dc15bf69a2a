// The stock font object of a control (its Font property, DISPID -512): face name, size in
// points (kept as the runtime keeps it, in ten-thousandths of a point), bold, italic,
// underline and strikethrough. It is a dispatch object of its own the container may hold
// and change; every change it takes is reported to its control (which marks itself
// modified, notifies the container of Font and repaints). A control's FontName ... FontSize
// properties read and write this object.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "controls/com/dispatch.h"
#include "controls/com/property_bag.h"

namespace tw::com {

struct FontValue {
  std::string name = "MS Sans Serif";
  int64_t size = 82500;  // 8.25 points
  bool bold = false, italic = false, underline = false, strikethrough = false;
  bool operator==(const FontValue&) const = default;

  float Points() const { return static_cast<float>(static_cast<double>(size) / 10000.0); }
  static int64_t SizeOf(float points);
};

class StockFont final : public RefCounted<Dispatch> {
 public:
  // Font members by DISPID.
  static constexpr DispId kName = 1, kSize = 2, kBold = 3, kItalic = 4, kUnderline = 5, kStrikethrough = 6;

  // A new object holding one reference; onChange runs after every change it takes.
  static StockFont* Create(FontValue initial, std::function<void()> onChange);

  const FontValue& Value() const { return value_; }
  // Takes the value; reports a change only when it differs.
  void Set(const FontValue& value);
  // The font of another object's Font property (read through its dispatch interface).
  static FontValue Read(Dispatch& font);
  // Persistence as FontName, FontSize, FontBold, FontItalic, FontStrikethru, FontUnderline.
  void Exchange(PropertyExchange& px, const FontValue& defaults);

  HResult IdOfName(const std::string& name, DispId* id) override { return table_.IdOfName(name, id); }
  HResult Invoke(DispId id, InvokeKind kind, std::vector<Variant>& args, Variant* result, ExcepInfo* error) override {
    return table_.Invoke(id, kind, args, result, error);
  }
  // The owner is gone: changes are no longer reported.
  void Detach() { onChange_ = nullptr; }

 private:
  StockFont(FontValue initial, std::function<void()> onChange);
  template <class T>
  void Member(const std::string& name, T FontValue::*field);

  FontValue value_;
  std::function<void()> onChange_;
  DispatchTable table_;
};

// Adds to a control's table the property `name` that reads and writes the member `member`
// of the control's stock font (FontName ... FontUnderline); `beforeRead`, when given, runs
// before every read (to refuse the read at design time, say).
void AddFontMemberProperty(DispatchTable& table, StockFont& font, const std::string& name, DispId member,
                           std::function<void()> beforeRead = nullptr);
// FontName, FontBold, FontItalic, FontUnderline, FontSize and FontStrikethru, in that order
// (the next six positions of the table), through AddFontMemberProperty.
void AddFontMemberProperties(DispatchTable& table, StockFont& font, std::function<void()> beforeRead = nullptr);

}  // namespace tw::com
