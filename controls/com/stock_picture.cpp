/*
 * Wraps a picture's type and file path as a dispatch object and converts it to and from text. The
 * static readers go through dispatch, so they also take picture objects of other classes.
 */
#include "controls/com/stock_picture.h"

#include "controls/com/ids.h"

namespace tw::com {

StockPicture::StockPicture(int16_t type, std::string path)
    : RefCounted({kIidDispatch, kIidPicture}), type_(type), path_(std::move(path)) {
  table_.AddProperty("Type", [this](const auto&) { return Variant(type_); }, nullptr);
  table_.AddProperty("Path", [this](const auto&) { return Variant(path_); }, nullptr);
}

StockPicture* StockPicture::Create(int16_t type, std::string path) { return new StockPicture(type, std::move(path)); }

// An object that raises AutomationError for Type counts as no picture, so Describe gives an empty
// text for it.
int16_t StockPicture::TypeOf(Dispatch* picture) {
  if (!picture) return kNone;
  try {
    return GetProperty(*picture, IdOfNameOrThrow(*picture, "Type")).ToShort();
  } catch (const AutomationError&) {
    return kNone;
  }
}

std::string StockPicture::PathOf(Dispatch* picture) {
  if (!picture) return std::string();
  try {
    return GetProperty(*picture, IdOfNameOrThrow(*picture, "Path")).ToText();
  } catch (const AutomationError&) {
    return std::string();
  }
}

std::string StockPicture::Describe(Dispatch* picture) {
  const int16_t type = TypeOf(picture);
  return type == kNone ? std::string() : std::to_string(type) + ":" + PathOf(picture);
}

// The colon must be at index 1, which also rules out an empty text before text[0] is read. Later
// colons belong to the path: "3:/a:b.ico" gives type 3 and "/a:b.ico".
StockPicture* StockPicture::Parse(const std::string& text) {
  const size_t colon = text.find(':');
  if (colon != 1 || text[0] < '0' || text[0] > '4') return nullptr;
  return Create(static_cast<int16_t>(text[0] - '0'), text.substr(2));
}

}  // namespace tw::com
