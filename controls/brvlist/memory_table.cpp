/*
 * Serves rows held in memory through cursor objects, so that a bound control can read them as it
 * would a database. The table, its cursors and its connection points share one Data block, so a
 * cursor still works after the table is gone and sees added or cleared rows at once. A caller
 * starts from NewSource, asks the cursor for the interfaces it needs, may read the column metadata
 * through a second cursor, and must call SetBindings before fetching, or the rows come back with
 * no values. Both GetNextRows and Move set the position and leave the reading to Fetch.
 */
#include "controls/brvlist/memory_table.h"

#include <algorithm>
#include <atomic>

#include "controls/com/dispatch.h"
#include "controls/com/ids.h"

namespace tw {

struct MemoryTable::Data {
  std::vector<std::string> names;
  // May be shorter than names; RowAt reports 0 for a column without a width.
  std::vector<int32_t> widths;
  // Parallel to names: ids[i] identifies column i, and SetBindings turns an identifier back into
  // that index.
  std::vector<com::ColumnId> ids;
  std::vector<std::vector<com::Variant>> rows;
  std::vector<std::pair<uint32_t, com::ComPtr<com::NotifyDBEvents>>> sinks;
  // Counts up and is not wound back by Unadvise, so a removed sink's cookie is not handed to the
  // next one.
  uint32_t nextCookie = 1;
  bool failing = false;
  // Counts rows read by both kinds of cursor, metadata rows included, even when the caller passed
  // no vector to receive them.
  long fetches = 0;
};

namespace {

using Rows = std::vector<std::vector<com::Variant>>;

// The connection point of a table: where bound controls advise their sinks.
class Connections final : public com::RefCounted<com::ConnectionPointContainer> {
 public:
  explicit Connections(std::shared_ptr<MemoryTable::Data> data)
      : RefCounted({com::kIidConnectionPointContainer}), data_(std::move(data)) {}
  com::HResult FindConnectionPoint(const com::Guid& iid, com::ConnectionPoint** out) override;

 private:
  std::shared_ptr<MemoryTable::Data> data_;
};

class Point final : public com::RefCounted<com::ConnectionPoint> {
 public:
  explicit Point(std::shared_ptr<MemoryTable::Data> data) : RefCounted({}), data_(std::move(data)) {}
  com::HResult Advise(com::Unknown* sink, uint32_t* cookie) override {
    if (data_->failing || !sink || !cookie) return com::kFail;
    com::ComPtr<com::NotifyDBEvents> events;
    // The sink arrives as a plain Unknown, so it must answer the notification interface before it
    // is stored.
    if (com::Failed(sink->QueryInterface(com::kIidNotifyDBEvents, events.PutVoid())) || !events) return com::kNoInterface;
    *cookie = data_->nextCookie++;
    data_->sinks.emplace_back(*cookie, events);
    return com::kOk;
  }
  // Works while the table is failing too, so a control can still detach. An unknown or already
  // removed cookie gives kFail.
  com::HResult Unadvise(uint32_t cookie) override {
    auto& s = data_->sinks;
    const auto it = std::find_if(s.begin(), s.end(), [cookie](const auto& p) { return p.first == cookie; });
    if (it == s.end()) return com::kFail;
    s.erase(it);
    return com::kOk;
  }

 private:
  std::shared_ptr<MemoryTable::Data> data_;
};

// Each call makes a new Point, but the sink list lives in Data, so a cookie from one point can be
// revoked through another.
com::HResult Connections::FindConnectionPoint(const com::Guid& iid, com::ConnectionPoint** out) {
  if (!out) return com::kPointer;
  *out = nullptr;
  if (data_->failing || iid != com::kIidNotifyDBEvents) return com::kNoInterface;
  *out = new Point(data_);
  return com::kOk;
}

// A cursor over the table's rows, or (columns cursor) over its columns' metadata.
class TableCursor final : public com::CursorScroll, public com::Dispatch {
 public:
  TableCursor(std::shared_ptr<MemoryTable::Data> data, bool metadata) : data_(std::move(data)), metadata_(metadata) {}

  // Cursor and Dispatch each bring their own Unknown base, so the casts decide which address the
  // caller gets. Unknown and the cursor interfaces share the CursorScroll address, while Dispatch
  // has its own. While the table is failing only Unknown and Dispatch are answered.
  com::HResult QueryInterface(const com::Guid& iid, void** out) override {
    if (!out) return com::kPointer;
    *out = nullptr;
    if (iid == com::kIidDispatch) {
      AddRef();
      *out = static_cast<com::Dispatch*>(this);
      return com::kOk;
    }
    // The container is a separate object, not this cursor; a metadata cursor has none, as it
    // offers no notifications.
    if (iid == com::kIidConnectionPointContainer) {
      if (data_->failing || metadata_) return com::kNoInterface;
      *out = static_cast<com::ConnectionPointContainer*>(new Connections(data_));
      return com::kOk;
    }
    if (iid != com::kIidUnknown && iid != com::kIidCursor && iid != com::kIidCursorMove && iid != com::kIidCursorScroll)
      return com::kNoInterface;
    if (data_->failing && iid != com::kIidUnknown) return com::kNoInterface;
    AddRef();
    *out = static_cast<com::CursorScroll*>(this);
    return com::kOk;
  }
  uint32_t AddRef() override { return ++refs_; }
  uint32_t Release() override {
    // The count is kept in a local because refs_ is gone once the object deletes itself.
    const uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  // A data source is also a dispatch object (what a container holds in a property), with no members.
  com::HResult IdOfName(const std::string&, com::DispId*) override { return com::kUnknownName; }
  com::HResult Invoke(com::DispId, com::InvokeKind, std::vector<com::Variant>&, com::Variant*, com::ExcepInfo*) override {
    return com::kMemberNotFound;
  }

  com::HResult GetColumnsCursor(com::Cursor** out, uint32_t* count) override {
    if (data_->failing || !out || !count || metadata_) return com::kFail;
    *out = static_cast<com::CursorScroll*>(new TableCursor(data_, true));
    *count = static_cast<uint32_t>(data_->names.size());
    return com::kOk;
  }
  // Translates identifiers into positions within a row, in the order asked for: binding the third
  // column and then the first makes bound_ {2, 0}. A column may be bound twice and is then
  // returned twice.
  com::HResult SetBindings(const std::vector<com::ColumnId>& columns) override {
    if (data_->failing) return com::kFail;
    bound_.clear();
    for (const com::ColumnId& c : columns) {
      const std::vector<com::ColumnId> ids = metadata_ ? MetadataIds() : data_->ids;
      const auto it = std::find(ids.begin(), ids.end(), c);
      if (it == ids.end()) return com::kInvalidArg;
      bound_.push_back(static_cast<size_t>(it - ids.begin()));
    }
    return com::kOk;
  }
  com::HResult GetNextRows(int64_t skip, int64_t count, Rows* rows) override {
    if (data_->failing) return com::kFail;
    // position_ already points at the next unread row, so a skip of 0 continues right after the
    // last fetch.
    position_ += skip;
    return Fetch(count, rows);
  }
  // With 10 rows, Beginning and offset 1 give position 0, the first row, while End and offset -3
  // give 7, so a count of 3 reads rows 7, 8 and 9. Nothing is clamped: Fetch answers kFalse for a
  // position outside the rows, and a count of 0 just moves.
  com::HResult Move(com::Bookmark from, int64_t offset, int64_t count, Rows* rows) override {
    if (data_->failing) return com::kFail;
    const int64_t n = RowsCount();
    // The beginning bookmark stands before the first row, the end one after the last.
    position_ = from == com::Bookmark::Beginning ? offset - 1 : from == com::Bookmark::End ? n + offset : position_ + offset;
    return Fetch(count, rows);
  }
  // The copy takes over the position but not the bindings, so it needs its own SetBindings.
  com::HResult Clone(const com::Guid& iid, void** out) override {
    if (data_->failing || !out) return com::kFail;
    auto* copy = new TableCursor(data_, metadata_);
    copy->position_ = position_;
    const com::HResult hr = copy->QueryInterface(iid, out);
    // Drops the creation reference. QueryInterface added one for the caller on success; if it
    // refused the interface, this deletes the copy.
    copy->Release();
    return hr;
  }
  com::HResult GetApproximateCount(int64_t* count, bool* full) override {
    if (data_->failing || !count) return com::kFail;
    *count = RowsCount();
    if (full) *full = true;
    return com::kOk;
  }

 private:
  // The order must match the values RowAt builds for a metadata row, since bindings are stored as
  // indexes into this list.
  static std::vector<com::ColumnId> MetadataIds() {
    return {com::MetadataColumn(com::kMetaName), com::MetadataColumn(com::kMetaColumnId),
            com::MetadataColumn(com::kMetaWidth), com::MetadataColumn(com::kMetaBindable)};
  }
  int64_t RowsCount() const {
    return static_cast<int64_t>(metadata_ ? data_->names.size() : data_->rows.size());
  }
  // The index must already be checked against RowsCount, as Fetch does.
  std::vector<com::Variant> RowAt(size_t r) const {
    if (metadata_)
      return {com::Variant(data_->names[r]), com::Variant(com::ColumnIdText(data_->ids[r])),
              com::Variant(static_cast<int32_t>(r < data_->widths.size() ? data_->widths[r] : 0)), com::Variant(true)};
    return data_->rows[r];
  }
  // Reads up to count rows from position_ and leaves it on the first row not read. With 5 rows,
  // position 3 and count 4, it returns rows 3 and 4, then kFalse with the position at 5. The
  // caller must therefore use the rows delivered along with kFalse.
  com::HResult Fetch(int64_t count, Rows* rows) {
    if (rows) rows->clear();
    for (int64_t k = 0; k < count; ++k, ++position_) {
      if (position_ < 0 || position_ >= RowsCount()) return com::kFalse;
      const std::vector<com::Variant> row = RowAt(static_cast<size_t>(position_));
      std::vector<com::Variant> out;
      // A row may be shorter than the column list; a bound column beyond its end yields an empty
      // Variant.
      for (size_t c : bound_) out.push_back(c < row.size() ? row[c] : com::Variant());
      if (rows) rows->push_back(std::move(out));
      ++data_->fetches;
    }
    return com::kOk;
  }

  std::shared_ptr<MemoryTable::Data> data_;
  bool metadata_;
  // Zero-based index of the next row to fetch; it may lie before the first row or past the last.
  int64_t position_ = 0;
  std::vector<size_t> bound_;
  // Starts at 1: that reference belongs to whoever created the cursor.
  std::atomic<uint32_t> refs_{1};
};

}  // namespace

MemoryTable::MemoryTable(std::vector<std::string> columns, std::vector<int32_t> widths)
    : data_(std::make_shared<Data>()) {
  data_->names = std::move(columns);
  data_->widths = std::move(widths);
  // Identifiers are compared field by field, so the index stored as the number keeps two columns
  // of the same name distinct.
  for (size_t i = 0; i < data_->names.size(); ++i)
    data_->ids.push_back({com::kIidCursor, 0, static_cast<int32_t>(i), data_->names[i]});
}

MemoryTable::~MemoryTable() = default;

void MemoryTable::AddRow(std::vector<com::Variant> row) { data_->rows.push_back(std::move(row)); }
void MemoryTable::Clear() { data_->rows.clear(); }
size_t MemoryTable::RowCount() const { return data_->rows.size(); }
// Replaces only the identifier; the name and width still appear in the metadata. An index out of
// range is ignored.
void MemoryTable::HideColumnByDefault(size_t column) {
  if (column < data_->ids.size()) data_->ids[column] = com::NullColumnId();
}
void MemoryTable::SetFailing(bool failing) { data_->failing = failing; }
long MemoryTable::Fetches() const { return data_->fetches; }
size_t MemoryTable::Sinks() const { return data_->sinks.size(); }

void MemoryTable::Notify(uint32_t flags) {
  // Iterates over a copy, because a sink may advise or unadvise from inside DidEvent and change
  // the list. A sink removed during the loop still receives this event.
  const auto sinks = data_->sinks;
  for (const auto& [cookie, sink] : sinks) sink->DidEvent(flags);
}

com::Dispatch* MemoryTable::NewSource() { return static_cast<com::Dispatch*>(new TableCursor(data_, false)); }

}  // namespace tw
