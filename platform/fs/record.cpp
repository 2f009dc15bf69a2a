/*
 * Turns byte buffers into typed little-endian fields and back, and edits a file of fixed-length
 * records in memory. The field functions pass through one range check before they touch a byte.
 * The constructor loads the whole file, the record methods work on that copy by multiplying the
 * record number into a byte offset, and nothing reaches the disk until Commit. A process-wide
 * counter, shared by all record files, tells how often a commit was attempted.
 */
#include "platform/fs/record.h"
#include "platform/fs/record_writes.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <system_error>

#include "platform/basic/error.h"
#include "platform/fs/fs_internal.h"

namespace tw {

namespace {

// Subtracting, rather than adding offset and size, keeps a huge offset from wrapping round and
// passing. With a 10-byte record, offset 8 and size 2 pass, while offset 9 and size 2 fail because
// only 1 byte is left.
void CheckRange(const std::string& record, std::size_t offset, std::size_t size) {
  if (offset > record.size() || size > record.size() - offset) RaiseError(kErrSubscript);
}

std::uint64_t LoadLE(const std::string& record, std::size_t offset, std::size_t size) {
  CheckRange(record, offset, size);
  std::uint64_t v = 0;
  // The lowest byte comes first whatever the machine's own byte order: bytes 34 12 (hex) give
  // 0x1234. Going through unsigned char stops a byte of 0x80 or more from being sign-extended over
  // the higher bits.
  for (std::size_t i = 0; i < size; ++i)
    v |= static_cast<std::uint64_t>(static_cast<unsigned char>(record[offset + i])) << (8 * i);
  return v;
}

void StoreLE(std::string& record, std::size_t offset, std::size_t size, std::uint64_t v) {
  CheckRange(record, offset, size);
  for (std::size_t i = 0; i < size; ++i)
    record[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

[[noreturn]] void RaiseRecord(int number, const char* text, const String& path) {
  throw BasicError(number, String(text) + ": " + path);
}

}  // namespace

Integer GetInteger(const std::string& record, std::size_t offset) {
  // Narrowing to 16 bits before the signed type restores the sign: bytes FF FF give -1, not 65535.
  return static_cast<Integer>(static_cast<std::uint16_t>(LoadLE(record, offset, 2)));
}
Long GetLong(const std::string& record, std::size_t offset) {
  return static_cast<Long>(static_cast<std::uint32_t>(LoadLE(record, offset, 4)));
}
Single GetSingle(const std::string& record, std::size_t offset) {
  // The bit pattern is reinterpreted, not converted as a number.
  return std::bit_cast<Single>(static_cast<std::uint32_t>(LoadLE(record, offset, 4)));
}
Double GetDouble(const std::string& record, std::size_t offset) {
  return std::bit_cast<Double>(LoadLE(record, offset, 8));
}
String GetFixedString(const std::string& record, std::size_t offset, std::size_t length) {
  CheckRange(record, offset, length);
  return record.substr(offset, length);
}

void PutInteger(std::string& record, std::size_t offset, Integer value) {
  StoreLE(record, offset, 2, static_cast<std::uint16_t>(value));
}
void PutLong(std::string& record, std::size_t offset, Long value) {
  StoreLE(record, offset, 4, static_cast<std::uint32_t>(value));
}
void PutSingle(std::string& record, std::size_t offset, Single value) {
  StoreLE(record, offset, 4, std::bit_cast<std::uint32_t>(value));
}
void PutDouble(std::string& record, std::size_t offset, Double value) {
  StoreLE(record, offset, 8, std::bit_cast<std::uint64_t>(value));
}
void PutFixedString(std::string& record, std::size_t offset, std::size_t length, const String& text) {
  CheckRange(record, offset, length);
  for (std::size_t i = 0; i < length; ++i) record[offset + i] = i < text.size() ? text[i] : ' ';
}

// --- RecordFile ----------------------------------------------------------------------------

RecordFile::RecordFile(const String& path, std::size_t recordLength, std::size_t maxBytes)
    : path_(path), recordLength_(recordLength) {
  using namespace fs_detail;
  // A zero length is refused first because RecordCount divides by it.
  if (recordLength == 0) RaiseRecord(59, "Bad record length", path);
  if (path.empty()) Raise(52, path);
  Resolved r = Resolve(path);
  if (!r.mappable) Raise(76, path);
  if (!r.exists) {
    if (!r.parentExists) Raise(76, path);
    return;  // a new file: empty until committed
  }
  // A folder in the file's place is refused by FileInItsFolder, which says so.
  data_ = ReadNative(FileInItsFolder(r.native, path, FileUse::kRead), path, maxBytes);
}

long RecordFile::RecordCount() const {
  // Adding one less than the record length rounds up: 250 bytes in records of 100 give 349 / 100 =
  // 3.
  return static_cast<long>((data_.size() + recordLength_ - 1) / recordLength_);
}

std::string RecordFile::Get(long recordNumber) const {
  if (recordNumber < 1) RaiseRecord(63, "Bad record number", path_);
  std::string out(recordLength_, '\0');
  std::size_t start = static_cast<std::size_t>(recordNumber - 1) * recordLength_;
  if (start < data_.size()) {
    std::size_t n = std::min(recordLength_, data_.size() - start);
    out.replace(0, n, data_, start, n);
  }
  return out;
}

void RecordFile::GetInto(long recordNumber, unsigned char* out) const {
  if (recordNumber < 1) RaiseRecord(63, "Bad record number", path_);
  std::size_t start = static_cast<std::size_t>(recordNumber - 1) * recordLength_;
  // The test on start must come before the subtraction, which is unsigned and would wrap for a
  // record beyond the end.
  std::size_t n = start < data_.size() ? std::min(recordLength_, data_.size() - start) : 0;
  if (n > 0) std::memcpy(out, data_.data() + start, n);
  if (n < recordLength_) std::memset(out + n, 0, recordLength_ - n);
}

void RecordFile::Put(long recordNumber, const std::string& bytes) {
  if (recordNumber < 1) RaiseRecord(63, "Bad record number", path_);
  // Checked before any resize, so a refused record leaves the content unchanged.
  if (bytes.size() > recordLength_) RaiseRecord(59, "Bad record length", path_);
  std::size_t start = static_cast<std::size_t>(recordNumber - 1) * recordLength_;
  // Writing record 3 of length 10 into an empty file grows it to 30 bytes, with records 1 and 2
  // zero.
  if (data_.size() < start + recordLength_) data_.resize(start + recordLength_, '\0');
  data_.replace(start, bytes.size(), bytes);
  // Clears what the previous record held beyond a shorter buffer.
  std::fill(data_.begin() + static_cast<std::ptrdiff_t>(start + bytes.size()),
            data_.begin() + static_cast<std::ptrdiff_t>(start + recordLength_), '\0');
  modified_ = true;
}

void RecordFile::Truncate(long count) {
  if (count < 0) count = 0;
  std::size_t size = static_cast<std::size_t>(count) * recordLength_;
  // Only ever shrinks: a count at or above the present size changes nothing and leaves the
  // modified flag alone.
  if (size < data_.size()) {
    data_.resize(size);
    modified_ = true;
  }
}

namespace {
std::atomic<std::uint64_t>& RecordWrites() {
  static std::atomic<std::uint64_t> writes{0};
  return writes;
}
}  // namespace

std::uint64_t RecordFileWrites() { return RecordWrites().load(); }

void RecordFile::Commit() {
  // Counted whether or not the write succeeds: a failed one may have left the file changed.
  ++RecordWrites();
  fs_detail::AtomicWriteNative(fs_detail::FileForWrite(path_), data_, path_);
  // Reached only when the write did not raise, so after a failure the earlier flag and the content
  // in memory remain.
  modified_ = false;
}

}  // namespace tw
