// Fixed-length binary record files, byte for byte as the company files store them.
//
// Field layouts are explicit: a record is a byte buffer (std::string) and each field is
// read or written at its byte offset, little-endian, with the runtime's types
// (Integer = 2 bytes, Long = 4, Single = 4, Double = 8, fixed-length text padded with
// blanks).
//
// RecordFile holds the whole file in memory (company record files are a few hundred KB
// at most): Get reads from memory, Put changes memory, and Commit() writes the new content
// through AtomicWriteFile, so an interrupted save never leaves a half-written company file.
// Without Commit() the file on disk is not touched. Opening a missing file is allowed (it
// reads as empty, like the runtime's Open For Random, but no empty file is created).
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/basic/types.h"

namespace tw {

// --- Little-endian fields at a byte offset (an offset outside the buffer raises 9) ---------
Integer GetInteger(const std::string& record, std::size_t offset);
Long GetLong(const std::string& record, std::size_t offset);
Single GetSingle(const std::string& record, std::size_t offset);
Double GetDouble(const std::string& record, std::size_t offset);
// `length` bytes as they are (trailing blanks or NULs included).
String GetFixedString(const std::string& record, std::size_t offset, std::size_t length);

void PutInteger(std::string& record, std::size_t offset, Integer value);
void PutLong(std::string& record, std::size_t offset, Long value);
void PutSingle(std::string& record, std::size_t offset, Single value);
void PutDouble(std::string& record, std::size_t offset, Double value);
// Writes exactly `length` bytes: the text cut to length or padded with blanks.
void PutFixedString(std::string& record, std::size_t offset, std::size_t length, const String& text);

class RecordFile {
 public:
  // Loads the file (76 when the folder is missing, 75 when the path is a folder; a missing
  // file is empty). recordLength must be above 0 (else 59 "Bad record length").
  // With maxBytes above 0 a larger file is refused ("File too large", 75) unread.
  RecordFile(const String& path, std::size_t recordLength, std::size_t maxBytes = 0);

  std::size_t RecordLength() const { return recordLength_; }
  // Number of records, a partial last record counted (LOF / record length, rounded up).
  long RecordCount() const;
  // Record n (from 1); bytes past the end of the file read as zeros. n < 1 raises 63.
  std::string Get(long recordNumber) const;
  // The same bytes as Get, copied into `out` (room for one record), without a string made for
  // them: the way of a reader that takes many records.
  void GetInto(long recordNumber, unsigned char* out) const;
  // Replaces record n (from 1), extending the file with zero bytes as needed. A shorter
  // buffer is padded with zeros; a longer one raises 59. n < 1 raises 63.
  void Put(long recordNumber, const std::string& bytes);
  // Cuts the content to `count` records (for rewriting a file with fewer records).
  void Truncate(long count);
  bool Modified() const { return modified_; }
  // Writes the content atomically (also when unmodified: the caller asked for a save).
  void Commit();
  const std::string& Content() const { return data_; }
  const String& Path() const { return path_; }

 private:
  String path_;
  std::size_t recordLength_;
  std::string data_;
  bool modified_ = false;
};

// The name under which writing code asks for the whole-file, commit-on-success editing.
using RecordFileEditor = RecordFile;

}  // namespace tw
