// Data-binding cursors of our component model: a data source hands a bound control a
// cursor over its rows; the control reads the columns' metadata through a columns cursor,
// binds the columns it shows, fetches rows, moves from the beginning or end, clones, asks
// for the row count, and is told of changes through a notification sink it advises on
// the cursor's connection point. Rows are typed values (Variants), one per bound column.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "controls/com/guid.h"
#include "controls/com/unknown.h"
#include "controls/com/variant.h"

namespace tw::com {

inline constexpr Guid kIidCursor = MakeGuid(0x7A1C0000, 0x5E21, 0x4B7D, 0x8C40000000000011);
inline constexpr Guid kIidCursorMove = MakeGuid(0x7A1C0000, 0x5E21, 0x4B7D, 0x8C40000000000012);
inline constexpr Guid kIidCursorScroll = MakeGuid(0x7A1C0000, 0x5E21, 0x4B7D, 0x8C40000000000013);
inline constexpr Guid kIidConnectionPointContainer = MakeGuid(0x7A1C0000, 0x5E21, 0x4B7D, 0x8C40000000000014);
inline constexpr Guid kIidNotifyDBEvents = MakeGuid(0x7A1C0000, 0x5E21, 0x4B7D, 0x8C40000000000015);
// The GUID of the cursor metadata columns and of the null column identifier.
inline constexpr Guid kCursorMetadataGuid = MakeGuid(0x7A1C0000, 0x5E21, 0x4B7D, 0x8C40000000000016);

// A column identifier: a GUID with a number (kind 1) or a name (kind 0).
struct ColumnId {
  Guid guid;
  int32_t kind = 1;
  int32_t number = 0;
  std::string name;
  bool operator==(const ColumnId&) const = default;
};
// Metadata column n of a columns cursor: 16 the column's name, 7 its identifier, 14 its
// width in characters, 9 whether it can be bound.
inline ColumnId MetadataColumn(int32_t n) { return {kCursorMetadataGuid, 1, n, {}}; }
// A column that is never shown by default.
inline ColumnId NullColumnId() { return {kCursorMetadataGuid, 1, -1, {}}; }
inline constexpr int32_t kMetaName = 16, kMetaColumnId = 7, kMetaWidth = 14, kMetaBindable = 9;

// A column identifier as a Variant (metadata 7): "guid|kind|number|name".
inline std::string ColumnIdText(const ColumnId& id) {
  return id.guid.ToString() + "|" + std::to_string(id.kind) + "|" + std::to_string(id.number) + "|" + id.name;
}
inline bool ParseColumnIdText(const std::string& text, ColumnId* id) {
  const size_t a = text.find('|'), b = a == std::string::npos ? a : text.find('|', a + 1),
               c = b == std::string::npos ? b : text.find('|', b + 1);
  if (c == std::string::npos) return false;
  const auto guid = Guid::Parse(text.substr(0, a));
  if (!guid) return false;
  try {
    id->guid = *guid;
    id->kind = std::stoi(text.substr(a + 1, b - a - 1));
    id->number = std::stoi(text.substr(b + 1, c - b - 1));
  } catch (const std::exception&) {
    return false;
  }
  id->name = text.substr(c + 1);
  return true;
}

// Bookmarks Move starts from.
enum class Bookmark : uint8_t { Current = 1, Beginning = 2, End = 3 };

class Cursor : public Unknown {
 public:
  // The columns cursor: one row per column, with the metadata columns above.
  virtual HResult GetColumnsCursor(Cursor** out, uint32_t* count) = 0;
  // The columns GetNextRows and Move fetch, in row order.
  virtual HResult SetBindings(const std::vector<ColumnId>& columns) = 0;
  // Skips `skip` rows from the current one and fetches up to `count` rows; kFalse at the end.
  virtual HResult GetNextRows(int64_t skip, int64_t count, std::vector<std::vector<Variant>>* rows) = 0;
};

class CursorMove : public Cursor {
 public:
  // Moves to `offset` rows after the bookmark and fetches up to `count` rows from there.
  virtual HResult Move(Bookmark from, int64_t offset, int64_t count, std::vector<std::vector<Variant>>* rows) = 0;
  // An independent cursor over the same rows (it answers the interface asked for).
  virtual HResult Clone(const Guid& iid, void** out) = 0;
};

class CursorScroll : public CursorMove {
 public:
  virtual HResult GetApproximateCount(int64_t* count, bool* fullyPopulated) = 0;
};

// Reason flags of a data event.
enum DataEventFlags : uint32_t {
  kCurrentRowChanged = 0x01, kCurrentRowDataChanged = 0x02, kNonCurrentRowDataChanged = 0x04,
  kSetOfColumnsChanged = 0x08, kOrderOfColumnsChanged = 0x10, kSetOfRowsChanged = 0x20,
  kOrderOfRowsChanged = 0x40, kMetadataChanged = 0x80
};

class NotifyDBEvents : public Unknown {
 public:
  virtual HResult OKToDo(uint32_t flags) = 0;
  virtual HResult Cancelled(uint32_t flags) = 0;
  virtual HResult SyncBefore(uint32_t flags) = 0;
  virtual HResult AboutToDo(uint32_t flags) = 0;
  virtual HResult FailedToDo(uint32_t flags) = 0;
  virtual HResult SyncAfter(uint32_t flags) = 0;
  virtual HResult DidEvent(uint32_t flags) = 0;
};

class ConnectionPoint : public Unknown {
 public:
  virtual HResult Advise(Unknown* sink, uint32_t* cookie) = 0;
  virtual HResult Unadvise(uint32_t cookie) = 0;
};

class ConnectionPointContainer : public Unknown {
 public:
  virtual HResult FindConnectionPoint(const Guid& iid, ConnectionPoint** out) = 0;
};

}  // namespace tw::com
