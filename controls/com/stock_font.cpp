/*
 * Keeps a control's font as one value behind a dispatch object. Property writes build a changed
 * copy and pass it to Set, the one place that compares, stores and reports. Exchange writes the
 * stored value directly, so loading reports no change. The control's own font properties hold no
 * state and forward to this object.
 */
#include "controls/com/stock_font.h"

#include <cmath>
#include <type_traits>

#include "controls/com/ids.h"

namespace tw::com {

// Rounding absorbs the float's error: 8.1f times 10000 is about 81000.004 and gives 81000.
int64_t FontValue::SizeOf(float points) { return std::llround(static_cast<double>(points) * 10000.0); }

StockFont* StockFont::Create(FontValue initial, std::function<void()> onChange) {
  return new StockFont(std::move(initial), std::move(onChange));
}

template <class T>
void StockFont::Member(const std::string& name, T FontValue::*field) {
  table_.AddProperty(
      name, [this, field](const auto&) { return Variant(value_.*field); },
      [this, field](const auto&, const Variant& v) {
        // The conversion works on a copy, so if it throws, the font is left as it was.
        FontValue next = value_;
        if constexpr (std::is_same_v<T, bool>)
          next.*field = v.ToBool();
        else
          next.*field = v.ToText();
        Set(next);
      });
}

StockFont::StockFont(FontValue initial, std::function<void()> onChange)
    : RefCounted({kIidDispatch, kIidFont}), value_(std::move(initial)), onChange_(std::move(onChange)) {
  // No DISPID is passed, so the order of these calls must keep to the constants: Name 1, Size 2,
  // then Bold to Strikethrough, 3 to 6.
  Member("Name", &FontValue::name);
  table_.AddProperty(
      "Size", [this](const auto&) { return Variant(value_.Points()); },
      [this](const auto&, const Variant& v) {
        const float points = v.ToSingle();
        // This must come before SizeOf, since llround has no defined result for infinity or NaN.
        if (!std::isfinite(points) || points <= 0.0f || points > 32767.0f) ThrowAutomation(380, "Invalid property value");
        FontValue next = value_;
        next.size = FontValue::SizeOf(points);
        Set(next);
      });
  Member("Bold", &FontValue::bold);
  Member("Italic", &FontValue::italic);
  Member("Underline", &FontValue::underline);
  Member("Strikethrough", &FontValue::strikethrough);
}

void StockFont::Set(const FontValue& value) {
  if (value == value_) return;
  // Stored before the callback runs, so a control that reads Value there sees the new font.
  value_ = value;
  if (onChange_) onChange_();
}

FontValue StockFont::Read(Dispatch& font) {
  FontValue v;
  v.name = GetProperty(font, IdOfNameOrThrow(font, "Name")).ToText();
  v.size = FontValue::SizeOf(GetProperty(font, IdOfNameOrThrow(font, "Size")).ToSingle());
  v.bold = GetProperty(font, IdOfNameOrThrow(font, "Bold")).ToBool();
  v.italic = GetProperty(font, IdOfNameOrThrow(font, "Italic")).ToBool();
  v.underline = GetProperty(font, IdOfNameOrThrow(font, "Underline")).ToBool();
  v.strikethrough = GetProperty(font, IdOfNameOrThrow(font, "Strikethrough")).ToBool();
  return v;
}

// Size travels as points through a local variable: on saving, 82500 goes out as 8.25 and is
// converted back to 82500; on loading, the last step takes in the stored or default size.
void StockFont::Exchange(PropertyExchange& px, const FontValue& defaults) {
  float size = value_.Points();
  px.Text("FontName", value_.name, defaults.name);
  px.Single("FontSize", size, defaults.Points());
  value_.size = FontValue::SizeOf(size);
  px.Bool("FontBold", value_.bold, defaults.bold);
  px.Bool("FontItalic", value_.italic, defaults.italic);
  px.Bool("FontStrikethru", value_.strikethrough, defaults.strikethrough);
  px.Bool("FontUnderline", value_.underline, defaults.underline);
}

// The table's functions keep a reference to the font, so it must outlive their use. If beforeRead
// throws, the font is not read; writes do not run it.
void AddFontMemberProperty(DispatchTable& table, StockFont& font, const std::string& name, DispId member,
                           std::function<void()> beforeRead) {
  table.AddProperty(
      name,
      [&font, member, beforeRead](const auto&) {
        if (beforeRead) beforeRead();
        return GetProperty(font, member);
      },
      [&font, member](const auto&, const Variant& v) { PutProperty(font, member, v); });
}

// This order differs from the font's own numbering: FontSize comes fifth here but maps to member
// 2.
void AddFontMemberProperties(DispatchTable& table, StockFont& font, std::function<void()> beforeRead) {
  AddFontMemberProperty(table, font, "FontName", StockFont::kName, beforeRead);
  AddFontMemberProperty(table, font, "FontBold", StockFont::kBold, beforeRead);
  AddFontMemberProperty(table, font, "FontItalic", StockFont::kItalic, beforeRead);
  AddFontMemberProperty(table, font, "FontUnderline", StockFont::kUnderline, beforeRead);
  AddFontMemberProperty(table, font, "FontSize", StockFont::kSize, beforeRead);
  AddFontMemberProperty(table, font, "FontStrikethru", StockFont::kStrikethrough, beforeRead);
}

}  // namespace tw::com
