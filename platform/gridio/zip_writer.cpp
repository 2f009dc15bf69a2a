#include "platform/gridio/zip_writer.h"

#include <zlib.h>

#include <climits>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/gridio/zip_util.h"

namespace tw::gridio_detail {

namespace {

constexpr std::uint32_t kLocalSig = 0x04034b50;
constexpr std::uint32_t kCentralSig = 0x02014b50;
constexpr std::uint32_t kEndSig = 0x06054b50;
constexpr std::uint16_t kVersion = 20;          // 2.0: deflate
constexpr std::uint16_t kDataDescriptor = 0x0008;

std::uint16_t Get16(const std::string& s, size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8));
}
std::uint32_t Get32(const std::string& s, size_t at) {
  return static_cast<std::uint32_t>(Get16(s, at)) | (static_cast<std::uint32_t>(Get16(s, at + 2)) << 16);
}
void Put16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}

// The date and time our own parts carry: 1 January 1980, as the library's parts.
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;

}  // namespace

std::map<std::string, int>& DeflatePassesForTest() {
  static std::map<std::string, int> passes;
  return passes;
}

std::function<int(const std::string&)>& DeflateFailureHookForTest() {
  static std::function<int(const std::string&)> hook;
  return hook;
}

std::vector<RawZipEntry> RawZipEntries(const std::string& archive) {
  // The end record: the last signature within the space a comment may take.
  const size_t n = archive.size();
  if (n < 22) throw ZipProblem("the archive is too short");
  size_t end = std::string::npos;
  const size_t lowest = n > 22 + 65535 ? n - 22 - 65535 : 0;
  for (size_t at = n - 22 + 1; at-- > lowest;) {
    if (Get32(archive, at) == kEndSig) {
      end = at;
      break;
    }
  }
  if (end == std::string::npos) throw ZipProblem("the archive has no central directory");
  const std::uint16_t count = Get16(archive, end + 10);
  const std::uint32_t dir_size = Get32(archive, end + 12);
  const std::uint32_t dir_at = Get32(archive, end + 16);
  if (count == 0xFFFF || dir_at == 0xFFFFFFFF || static_cast<std::uint64_t>(dir_at) + dir_size > end)
    throw ZipProblem("the central directory is damaged");

  std::vector<RawZipEntry> entries;
  entries.reserve(count);
  size_t at = dir_at;
  for (std::uint16_t i = 0; i < count; ++i) {
    if (at + 46 > end || Get32(archive, at) != kCentralSig) throw ZipProblem("the central directory is damaged");
    RawZipEntry e;
    e.flags = Get16(archive, at + 8);
    e.method = Get16(archive, at + 10);
    e.time = Get16(archive, at + 12);
    e.date = Get16(archive, at + 14);
    e.crc = Get32(archive, at + 16);
    e.compressed_size = Get32(archive, at + 20);
    e.size = Get32(archive, at + 24);
    const size_t name_len = Get16(archive, at + 28);
    const size_t extra_len = Get16(archive, at + 30);
    const size_t comment_len = Get16(archive, at + 32);
    const std::uint32_t local = Get32(archive, at + 42);
    if (at + 46 + name_len > end) throw ZipProblem("the central directory is damaged");
    e.name = archive.substr(at + 46, name_len);
    if (e.compressed_size == 0xFFFFFFFF || e.size == 0xFFFFFFFF || local == 0xFFFFFFFF)
      throw ZipProblem("the part " + e.name + " needs ZIP64");
    if (e.method != 0 && e.method != 8) throw ZipProblem("the part " + e.name + " uses an unknown compression");
    if (static_cast<std::uint64_t>(local) + 30 > dir_at || Get32(archive, local) != kLocalSig)
      throw ZipProblem("the part " + e.name + " is damaged");
    const std::uint64_t data_at =
        static_cast<std::uint64_t>(local) + 30 + Get16(archive, local + 26) + Get16(archive, local + 28);
    if (data_at + e.compressed_size > dir_at) throw ZipProblem("the part " + e.name + " is truncated");
    e.data = std::string_view(archive).substr(static_cast<size_t>(data_at), e.compressed_size);
    entries.push_back(std::move(e));
    at += 46 + name_len + extra_len + comment_len;
  }
  return entries;
}

struct ZipBuilder::Deflater {
  z_stream zs{};
  int level = 0;
  std::unique_ptr<Bytef[]> room;
  uLong room_size = 0;
  ~Deflater() { deflateEnd(&zs); }  // nothing to end for a stream never made
};

ZipBuilder::ZipBuilder() = default;
ZipBuilder::~ZipBuilder() = default;

ZipBuilder::Deflater& ZipBuilder::DeflaterAt(const std::string& name, int level) {
  if (deflater_ && deflater_->level == level) return *deflater_;
  deflater_.reset();
  auto d = std::make_unique<Deflater>();
  const int rc = deflateInit2(&d->zs, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  if (rc != Z_OK) throw ZipProblem("the part " + name + " cannot be compressed (" + zError(rc) + ")");
  d->level = level;
  deflater_ = std::move(d);
  return *deflater_;
}

ZipBuilder::Deflated ZipBuilder::Deflate(const std::string& name, std::string_view data, int level) {
  if (data.size() > kMaxPartSize || data.size() > UINT_MAX)
    throw ZipPartTooLarge("the part " + name + " is too large: " + std::to_string(data.size() >> 20) +
                          " MB, more than the " + std::to_string(kMaxPartSize >> 20) + " MB a workbook part may hold");
  ++DeflatePassesForTest()[name];
  Deflated e;
  e.header.name = name;
  e.header.method = 8;
  e.header.date = kDosDate;
  e.header.size = static_cast<std::uint32_t>(data.size());
  e.header.crc = static_cast<std::uint32_t>(
      crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));

  // One deflate stream serves every part of the builder, reset between parts, and one
  // output room (made larger only for a larger part): a stream and a room made and given
  // back for each part would have their memory given back to the system and taken again,
  // part after part.
  Deflater& d = DeflaterAt(name, level);
  z_stream& zs = d.zs;
  // The output room the part could take, left uncleared: deflate writes only what it gives,
  // and only that is kept, so a part's room is neither cleared nor held beside the others.
  const uLong bound = deflateBound(&zs, static_cast<uLong>(data.size()));
  if (bound > d.room_size) {
    d.room.reset();
    d.room.reset(new Bytef[bound]);
    d.room_size = bound;
  }
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = d.room.get();
  zs.avail_out = static_cast<uInt>(bound);
  const int injected = DeflateFailureHookForTest() ? DeflateFailureHookForTest()(name) : Z_OK;
  const int rc = injected != Z_OK ? injected : deflate(&zs, Z_FINISH);
  if (rc != Z_STREAM_END) {
    std::string why = zs.msg != nullptr && injected == Z_OK ? zs.msg : zError(rc);
    deflater_.reset();  // a failed stream serves no other part
    throw ZipProblem("the part " + name + " cannot be compressed (" + why + ")");
  }
  e.bytes.assign(reinterpret_cast<const char*>(d.room.get()), zs.total_out);
  deflateReset(&zs);
  e.header.compressed_size = static_cast<std::uint32_t>(e.bytes.size());
  return e;
}

void ZipBuilder::Add(Deflated part) {
  Entry e;
  e.header = std::move(part.header);
  e.owned = std::move(part.bytes);
  entries_.push_back(std::move(e));
}

void ZipBuilder::AddDeflated(const std::string& name, std::string_view data, int level) {
  Add(Deflate(name, data, level));
}

void ZipBuilder::AddRaw(const RawZipEntry& entry) {
  Entry e;
  e.header = entry;
  e.raw = true;
  entries_.push_back(std::move(e));
}

namespace {

// The fields the local header and the central directory entry share, in the order both
// store them: flags, method, time, date, CRC, sizes and the name's length.
void PutSharedHeaderFields(std::string& out, const RawZipEntry& h) {
  Put16(out, h.flags);
  Put16(out, h.method);
  Put16(out, h.time);
  Put16(out, h.date);
  Put32(out, h.crc);
  Put32(out, h.compressed_size);
  Put32(out, h.size);
  Put16(out, static_cast<std::uint16_t>(h.name.size()));
}

}  // namespace

std::string ZipBuilder::Finish() {
  std::uint64_t total = 22;
  for (const Entry& e : entries_) total += 30 + 46 + 2 * e.header.name.size() + e.header.compressed_size;
  if (total > 0xFFFFFFFEull || entries_.size() >= 0xFFFF) throw ZipProblem("the workbook is too large");
  std::string out;
  out.reserve(static_cast<size_t>(total));
  std::vector<std::uint32_t> offsets;
  offsets.reserve(entries_.size());
  for (Entry& e : entries_) {
    const RawZipEntry& h = e.header;
    offsets.push_back(static_cast<std::uint32_t>(out.size()));
    // CRC and sizes stand in the local header, so no data descriptor follows the data.
    e.header.flags = static_cast<std::uint16_t>(h.flags & ~kDataDescriptor);
    Put32(out, kLocalSig);
    Put16(out, kVersion);
    PutSharedHeaderFields(out, h);
    Put16(out, 0);
    out += h.name;
    if (e.raw) out.append(h.data);
    else out += e.owned;
  }
  const auto dir_at = static_cast<std::uint32_t>(out.size());
  for (size_t i = 0; i < entries_.size(); ++i) {
    const RawZipEntry& h = entries_[i].header;
    Put32(out, kCentralSig);
    Put16(out, kVersion);
    Put16(out, kVersion);
    PutSharedHeaderFields(out, h);
    Put16(out, 0);  // extra
    Put16(out, 0);  // comment
    Put16(out, 0);  // disk
    Put16(out, 0);  // internal attributes
    Put32(out, 0);  // external attributes
    Put32(out, offsets[i]);
    out += h.name;
  }
  const auto dir_size = static_cast<std::uint32_t>(out.size() - dir_at);
  Put32(out, kEndSig);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<std::uint16_t>(entries_.size()));
  Put16(out, static_cast<std::uint16_t>(entries_.size()));
  Put32(out, dir_size);
  Put32(out, dir_at);
  Put16(out, 0);
  return out;
}

}  // namespace tw::gridio_detail
