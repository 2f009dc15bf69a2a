// A picture object (the value of a picture property such as MouseIcon): its type (0 none,
// 1 bitmap, 2 metafile, 3 icon, 4 enhanced metafile) and the file it was loaded from. A
// dispatch object with the read-only properties Type (1) and Path (2).
#pragma once
#include <cstdint>
#include <string>

#include "controls/com/dispatch.h"

namespace tw::com {

class StockPicture final : public RefCounted<Dispatch> {
 public:
  enum Type : int16_t { kNone = 0, kBitmap = 1, kMetafile = 2, kIcon = 3, kEnhancedMetafile = 4 };
  static constexpr DispId kType = 1, kPath = 2;

  // A new object holding one reference.
  static StockPicture* Create(int16_t type, std::string path);
  // "3:/path/to/file.ico" and back (persistence); Parse gives null for a text that is none.
  static std::string Describe(Dispatch* picture);
  static StockPicture* Parse(const std::string& text);
  // The type of any picture object (its Type property); kNone for null.
  static int16_t TypeOf(Dispatch* picture);
  static std::string PathOf(Dispatch* picture);

  int16_t PictureType() const { return type_; }
  const std::string& Path() const { return path_; }

  HResult IdOfName(const std::string& name, DispId* id) override { return table_.IdOfName(name, id); }
  HResult Invoke(DispId id, InvokeKind kind, std::vector<Variant>& args, Variant* result, ExcepInfo* error) override {
    return table_.Invoke(id, kind, args, result, error);
  }

 private:
  StockPicture(int16_t type, std::string path);
  int16_t type_;
  std::string path_;
  DispatchTable table_;
};

}  // namespace tw::com
