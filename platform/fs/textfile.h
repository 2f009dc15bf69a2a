// Reading and writing whole files and text files.
//
// Text is CP1252 bytes and is never converted here. Lines end in CR LF, LF or a lone CR
// on reading; the program writes CR LF.
//
// Every file the program writes goes through AtomicWriteFile: the new content is written
// to a temporary file in the same folder, flushed to disk (fsync) and renamed over the old
// file, so a crash or a failed write leaves either the old file or the complete new one.
// A file without write permission (the read-only attribute) is not replaced: error 75,
// as the runtime refuses to open it for output. Logs may instead be appended to
// (AppendLine), which is not atomic but is flushed to the system at once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/basic/types.h"

namespace tw {

// The whole content of a file (53 file not found, 76 path not found, 75 a folder).
std::string ReadFileBytes(const String& path);
// The same for a file that may hold at most maxBytes: a larger one raises 75 "File too
// large: <path> ..." without being read (readers bound what a damaged file may cost).
std::string ReadFileBytes(const String& path, std::size_t maxBytes);
// Raises the "File too large" error of the bounded readers.
[[noreturn]] void RaiseTooLarge(const String& path, std::uint64_t size, std::uint64_t maxBytes);
// Splits bytes into lines at CR LF, LF or a lone CR. A final line without terminator is
// kept; a terminator at the very end does not make an empty last line.
std::vector<String> SplitLines(const std::string& bytes);
// ReadFileBytes + SplitLines.
std::vector<String> ReadTextLines(const String& path);

// Where bytes that should be a text file are not text: the line (from 1, counted as
// SplitLines counts) of the first NUL byte or other control character no text of ours
// holds, or line 1 for a UTF-16 byte-order mark; line 0 when the bytes are text. Tab,
// form feed and the old end-of-file mark (character 26) are text. `what` says what was
// found, for the reader's message ("holds NUL bytes" ...).
struct NonTextPlace {
  std::size_t line = 0;
  String what;
};
NonTextPlace FindNonText(std::string_view bytes);
// Raises 75 "File damaged: <path> line N holds ..." when the bytes read from `path` are not
// text (FindNonText), so that a reader refuses the file whole.
void RefuseNonText(const std::string& bytes, const String& path);
// The line (from 1) of the first NUL byte, 0 when there is none.
std::size_t FirstNulLineNumber(const std::string& bytes);

// Writes the bytes as the new content of `path` atomically (see above). Errors: 76 folder
// missing, 75 target is a folder or read-only, 70 permission denied, 61 disk full,
// 57 device error; the old file is then left as it was and no temporary file remains.
void AtomicWriteFile(const String& path, const std::string& bytes);
// The same through a temporary file of the given name beside `path` (made exclusively:
// a file already at that name refuses the write), for a change that must know it again.
void AtomicWriteFile(const String& path, const std::string& bytes, const String& tempName);
// As AtomicWriteFile, for a file that belongs with the file `like` (a PDF printed for a
// company, whose setup file `like` is): made anew, it gets the read and write permissions
// `like` has (its owner's always), as the files of a folder an office shares have them,
// rather than those NewFile gives a file of its folder; replaced, it keeps its own. Without `like`, or
// when no regular file is there, as AtomicWriteFile.
void AtomicWriteFileLike(const String& path, const std::string& bytes, const String& like);
// Writes a file that must not stand yet as AtomicWriteFile writes, its temporary file put in
// place only where nothing stands at `path`'s name: whatever another program put there
// meanwhile, in any case, is never replaced (58 naming `path`; no temporary file remains).
void AtomicWriteNewFile(const String& path, const std::string& bytes);
// Writes a file that does not exist yet, in place (no temporary file): created exclusively
// and never through a link (NewFile), then flushed. 58 when something is at its name.
void WriteNewFile(const String& path, const std::string& bytes);
// For tests: called just before a file is replaced by its new content (what "replace",
// the temporary file written and flushed) or removed (what "remove"), so that a test can
// stop the program at every change a step makes on disk. An empty function removes it.
using FileChangeHook = std::function<void(const char* what, const String& path)>;
void SetFileChangeHook(FileChangeHook hook);
// For tests that kill the program many times over: false leaves out the flushes to the
// disk (fsync), which only a power cut needs; a killed process loses nothing the system
// already holds. True by default.
void SetFlushToDisk(bool flush);
// Appends the text and CR LF to the file, creating it when missing.
void AppendLine(const String& path, const String& line);
// Appends raw bytes to the file, creating it when missing; never through a link and only to
// a regular file (75 naming it otherwise), as every other writer.
void AppendBytes(const String& path, const std::string& bytes);

// Sequential reading of a text file with the runtime's Line Input and Input # rules.
class TextFileReader {
 public:
  // Opens and reads the file (53/76/75 as ReadFileBytes).
  explicit TextFileReader(const String& path);
  // Reads from bytes already in memory (the name only serves messages).
  static TextFileReader FromBytes(std::string bytes, String name = String());

  // True when nothing is left to read.
  bool Eof() const { return pos_ >= data_.size(); }
  // Line Input: the text up to the next CR LF, LF or lone CR (not included); raises 62
  // "Input past end of file" at the end.
  String LineInput();
  // Input # of one text item: leading blanks are skipped; an item in double quotes is
  // taken up to the closing quote (commas inside kept, quotes removed), otherwise up to
  // the next comma or the end of the line. The comma or line end after the item is
  // consumed. Raises 62 at the end.
  String InputItem();
  // All remaining lines.
  std::vector<String> RemainingLines();
  const String& Name() const { return name_; }

 private:
  TextFileReader() = default;
  void SkipLineEnd();
  bool AtLineEnd() const;
  std::string data_;
  std::size_t pos_ = 0;
  String name_;
};

// A text file written line by line and committed atomically: nothing on disk changes until
// Commit(), which replaces the old file in one step. Destroyed without Commit(), the writer
// leaves the old file (or its absence) exactly as it was.
class TextFileWriter {
 public:
  // Checks at once what Open For Output would: 76 when the folder is missing, 75 when the
  // target is a folder or read-only.
  explicit TextFileWriter(const String& path);
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;
  ~TextFileWriter() = default;

  void Write(const String& text);       // no line end
  void WriteLine(const String& line);   // text followed by CR LF
  void Commit();                        // AtomicWriteFile; a second Commit raises 52
  bool Committed() const { return committed_; }
  const String& Path() const { return path_; }
  const std::string& Content() const { return buffer_; }

 private:
  String path_;
  std::string buffer_;
  bool committed_ = false;
};

}  // namespace tw
