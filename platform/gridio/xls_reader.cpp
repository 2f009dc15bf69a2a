// The Excel 97-2003 reader (libfreexl): sheet names, numbers, texts and dates. The
// library reads no formats, widths or print settings; dates come back as dates and are
// given a date format.
//
// The library is not trusted with a hostile file (a crafted file makes it read past its
// buffers): it runs in a child process with limits on time and memory, which hands the
// plain values back through a pipe. A child that crashes or passes a limit makes the
// file "damaged or not an Excel workbook"; nothing of it reaches this process's memory.
#include <fcntl.h>
#include <freexl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/basic/encoding.h"
#include "platform/fs/new_file.h"
#include "platform/grid/number_format.h"
#include "platform/gridio/workbook_io.h"
#include "platform/gridio/xlsx_reader.h"

namespace tw::gridio_detail {

namespace {

// The result is a piece of a sentence, without capital or full stop: ReadXlsHere puts it after "is
// damaged and cannot be read: " and adds the stop.
String Problem(int code) {
  switch (code) {
    case FREEXL_INSUFFICIENT_MEMORY: return "not enough memory";
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return "the file holds no workbook";
    case FREEXL_BIFF_INVALID_BOF:
    case FREEXL_BIFF_INVALID_SST:
    case FREEXL_BIFF_ILLEGAL_SST_INDEX: return "the workbook records are damaged";
    case FREEXL_CRAFTED_FILE: return "the file is severely damaged";
    case FREEXL_UNSUPPORTED_CHARSET:
    case FREEXL_INVALID_CHARACTER: return "its texts cannot be read";
    default: return "the file structure is damaged (code " + std::to_string(code) + ")";
  }
}

// Text from the library (UTF-8) to the program's CP1252.
String Text(const char* utf8) { return utf8 ? Utf8ToCp1252(utf8) : String(); }

// Closes the library's handle on every way out of ReadXlsHere, including its many throws.
struct Handle {
  const void* h = nullptr;
  ~Handle() {
    if (h) freexl_close(h);
  }
};

// The library reads a file: the bytes go to a new file of the temporary folder, made as
// every new file is (never through a link) but readable by the user alone, removed when this
// goes. Made by the process that waits for the reading one, so that it goes even when the
// reader is stopped.
struct TempCopy {
  NewFile file;
  std::string path;
  explicit TempCopy(const std::string& bytes)
      : file(NewFile::Beside(std::filesystem::temp_directory_path() / "tw-xls", "a temporary copy of a workbook")) {
    // The permissions are narrowed before the bytes are written, so the workbook's content never
    // stands in a file that others may open.
    if (::fchmod(file.Descriptor(), 0600) != 0) RaiseError(75, "No temporary file for reading a workbook.");
    file.Write(bytes);
    path = file.Path().string();
  }
};

}  // namespace

// Reads the file at `path` with the library in the calling process; ReadXls calls it in the child.
// `name` serves for messages only. Any library failure throws, so a workbook is returned whole or
// not at all.
WorkbookData ReadXlsHere(const std::string& path, const String& name) {
  auto damaged = [&](int code) -> WorkbookFileError {
    return WorkbookFileError(name + " is damaged and cannot be read: " + Problem(code) + ".");
  };
  Handle h;
  int rc = freexl_open(path.c_str(), &h.h);
  if (rc != FREEXL_OK) throw damaged(rc);

  unsigned int sheet_count = 0;
  if ((rc = freexl_get_info(h.h, FREEXL_BIFF_SHEET_COUNT, &sheet_count)) != FREEXL_OK) throw damaged(rc);
  if (sheet_count == 0) throw WorkbookFileError(name + " is not an Excel workbook (it holds no worksheet).");
  if (sheet_count > kMaxWorkbookSheets) RefuseSheetCount(name, sheet_count);

  WorkbookData data;
  data.styles.emplace_back();  // the default format
  // Adds a style with this number format and returns its index. The calls below give 1, 2 and 3
  // after the default style 0. ReadXls builds the same list in the same order, because only the
  // indexes pass through the pipe; a change here must be made there too.
  auto date_style = [&](const char* picture) {
    GridStyle s;
    s.number_format = picture;
    data.styles.push_back(s);
    return static_cast<std::uint32_t>(data.styles.size() - 1);
  };
  const std::uint32_t kDate = date_style("m/d/yyyy");
  const std::uint32_t kDateTime = date_style("m/d/yyyy h:mm");
  const std::uint32_t kTime = date_style("h:mm:ss");
  unsigned long long cell_count = 0;

  for (unsigned short s = 0; s < sheet_count; ++s) {
    WorkbookSheetData sheet;
    const char* sheet_name = nullptr;
    if ((rc = freexl_get_worksheet_name(h.h, s, &sheet_name)) != FREEXL_OK) throw damaged(rc);
    sheet.name = Text(sheet_name);
    // The library gives dimensions and cell values for the active worksheet, so the sheet has to
    // be selected before either is asked for.
    if ((rc = freexl_select_active_worksheet(h.h, s)) != FREEXL_OK) throw damaged(rc);
    unsigned int rows = 0;
    unsigned short cols = 0;
    if ((rc = freexl_worksheet_dimensions(h.h, &rows, &cols)) != FREEXL_OK) throw damaged(rc);
    // Walks the whole rectangle the library reports. Its rows and columns count from 0, those of
    // WorkbookCellData from 1.
    for (unsigned int r = 0; r < rows; ++r) {
      for (unsigned short c = 0; c < cols; ++c) {
        FreeXL_CellValue v;
        if ((rc = freexl_get_cell_value(h.h, r, c, &v)) != FREEXL_OK) throw damaged(rc);
        WorkbookCellData cell;
        cell.row = static_cast<Long>(r + 1);
        cell.col = static_cast<Long>(c + 1);
        switch (v.type) {
          case FREEXL_CELL_INT:
            cell.type = GridCellType::kNumber;
            cell.number = v.value.int_value;
            break;
          case FREEXL_CELL_DOUBLE:
            cell.type = GridCellType::kNumber;
            cell.number = v.value.double_value;
            break;
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT:
            cell.type = GridCellType::kText;
            cell.text = Text(v.value.text_value);
            break;
          case FREEXL_CELL_DATE:
          case FREEXL_CELL_DATETIME:
          // Dates and times arrive as text and are turned into a serial number: whole days from
          // GridDateSerial, the time of day as a fraction. "2024-03-15 18:00:00" gives the day's
          // serial plus 64800 / 86400 = 0.75; a time alone has no day part, so 18:00:00 is 0.75.
          case FREEXL_CELL_TIME: {
            int y = 0, mo = 0, d = 0, hh = 0, mi = 0, ss = 0;
            const char* t = v.value.text_value ? v.value.text_value : "";
            double serial = 0;
            bool ok = true;
            if (v.type == FREEXL_CELL_TIME) {
              ok = std::sscanf(t, "%d:%d:%d", &hh, &mi, &ss) == 3;
              cell.style = kTime;
            } else {
              // Three fields are enough: a date without a time keeps hh, mi and ss at 0.
              ok = std::sscanf(t, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &hh, &mi, &ss) >= 3;
              if (ok) serial = GridDateSerial(y, mo, d);
              cell.style = v.type == FREEXL_CELL_DATE ? kDate : kDateTime;
            }
            if (ok) {
              cell.type = GridCellType::kNumber;
              cell.number = serial + (hh * 3600.0 + mi * 60.0 + ss) / 86400.0;
            } else {
              cell.type = GridCellType::kText;
              cell.text = Text(t);
              // The text could not be read as a date, so the date format is taken back; the cell
              // gets the default style below.
              cell.style = kInheritStyle;
            }
            break;
          }
          default:
            // Goes on to the next column: an empty cell is not kept, not counted and does not
            // widen the sheet's extent.
            continue;  // empty
        }
        if (cell.style == kInheritStyle) cell.style = 0;
        // Counts over all sheets, not per sheet. A workbook with exactly kMaxWorkbookCells cells
        // still passes.
        if (++cell_count > kMaxWorkbookCells)
          throw WorkbookFileError(name + " cannot be read: it holds more than " + std::to_string(kMaxWorkbookCells) +
                                  " cells, far more than a workbook of this program holds.");
        // The extent comes from the cells kept rather than from the library's dimensions, so empty
        // rows at the end do not make a sheet too large for the grid.
        sheet.last_row = std::max(sheet.last_row, cell.row);
        sheet.last_col = std::max(sheet.last_col, cell.col);
        sheet.cells.push_back(std::move(cell));
      }
    }
    data.sheets.push_back(std::move(sheet));
  }
  return data;
}

namespace {

// The values a child hands back: plain numbers and texts, length-prefixed.
void PutU64(std::string& out, std::uint64_t v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }
// The length goes first, so a text may hold any byte, a NUL included.
void PutText(std::string& out, const std::string& t) {
  PutU64(out, t.size());
  out += t;
}

// Deserialise must read the fields in exactly this order. Numbers take eight bytes in the
// machine's own byte order, which is enough between a process and its fork. A cell without text
// takes 48 bytes: row, column, type, style, number and a text length of 0. Styles and the active
// sheet are not sent.
std::string Serialise(const WorkbookData& data) {
  std::string out;
  PutU64(out, data.sheets.size());
  for (const WorkbookSheetData& sheet : data.sheets) {
    PutText(out, sheet.name);
    PutU64(out, static_cast<std::uint64_t>(sheet.last_row));
    PutU64(out, static_cast<std::uint64_t>(sheet.last_col));
    PutU64(out, sheet.cells.size());
    for (const WorkbookCellData& c : sheet.cells) {
      PutU64(out, static_cast<std::uint64_t>(c.row));
      PutU64(out, static_cast<std::uint64_t>(c.col));
      PutU64(out, static_cast<std::uint64_t>(c.type));
      PutU64(out, c.style);
      std::uint64_t bits;
      // The number travels as its bit pattern, so it comes back exactly, without a round trip
      // through decimal text.
      std::memcpy(&bits, &c.number, sizeof bits);
      PutU64(out, bits);
      PutText(out, c.text);
    }
  }
  return out;
}

// Reads back what PutU64 and PutText wrote. The first read that runs short clears `ok`, and every
// later one then gives 0 or an empty text, so callers may read several fields before they check.
// `pos` never passes the end of `in`, which keeps the subtraction in the length checks from
// wrapping.
struct Unpacker {
  const std::string& in;
  std::size_t pos = 0;
  bool ok = true;
  std::uint64_t U64() {
    if (!ok || in.size() - pos < 8) {
      ok = false;
      return 0;
    }
    std::uint64_t v;
    std::memcpy(&v, in.data() + pos, sizeof v);
    pos += 8;
    return v;
  }
  std::string Text() {
    const std::uint64_t n = U64();
    // The length is compared with what is left instead of being added to `pos`, where a huge value
    // could overflow.
    if (!ok || in.size() - pos < n) {
      ok = false;
      return std::string();
    }
    std::string t = in.substr(pos, n);
    pos += n;
    return t;
  }
};

// `data.styles` must be filled before the call, since each cell's style index is checked against
// it. False means that `data` may hold some of the sheets and must be dropped.
bool Deserialise(const std::string& in, WorkbookData& data) {
  Unpacker u{in};
  const std::uint64_t sheets = u.U64();
  for (std::uint64_t s = 0; u.ok && s < sheets; ++s) {
    WorkbookSheetData sheet;
    sheet.name = u.Text();
    sheet.last_row = static_cast<Long>(u.U64());
    sheet.last_col = static_cast<Long>(u.U64());
    const std::uint64_t cells = u.U64();
    if (!u.ok || cells > kMaxWorkbookCells) return false;
    for (std::uint64_t i = 0; u.ok && i < cells; ++i) {
      WorkbookCellData c;
      c.row = static_cast<Long>(u.U64());
      c.col = static_cast<Long>(u.U64());
      c.type = static_cast<GridCellType>(u.U64());
      c.style = static_cast<std::uint32_t>(u.U64());
      const std::uint64_t bits = u.U64();
      std::memcpy(&c.number, &bits, sizeof bits);
      c.text = u.Text();
      if (c.style >= data.styles.size()) return false;
      sheet.cells.push_back(std::move(c));
    }
    data.sheets.push_back(std::move(sheet));
  }
  // Bytes left over after the last sheet also make the answer invalid.
  return u.ok && u.pos == in.size();
}

// A pipe may take only part of the bytes in one call, so the rest is offered again. On an error it
// gives up without a word: the answer is then cut short, and Deserialise refuses a cut workbook.
void WriteAllTo(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

constexpr int kChildSeconds = 20;                       // CPU time of one read
// The 2 is made an rlim_t before the shift, because 2 << 30 does not fit a 32-bit int.
constexpr rlim_t kChildMemory = rlim_t{2} << 30;        // address space, without sanitizers

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

}  // namespace

// Copies the bytes to a temporary file, forks a child that reads it with ReadXlsHere, and collects
// the answer from a pipe. The answer is one letter and its content: "V" with the serialised
// workbook, or "E" with the text of the error, which is thrown again here.
WorkbookData ReadXls(const std::string& bytes, const String& name) {
  const String unreadable = "The file could not be read: it is damaged or not an Excel workbook.";
  const TempCopy copy = [&] {
    try {
      return TempCopy(bytes);
    } catch (const std::exception& e) {
      throw WorkbookFileError(name + " cannot be read: " + e.what());
    }
  }();
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) RaiseError(75, "No pipe for reading a workbook.");
  // Output still buffered is written out before the fork, so that the child does not get a second
  // copy of it.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    RaiseError(7, "No process for reading a workbook.");
  }
  if (child == 0) {
    ::close(fds[0]);
    // Processor time is limited here and elapsed time by the alarm below, as a child that merely
    // waits uses no processor time.
    rlimit cpu{kChildSeconds, kChildSeconds};
    ::setrlimit(RLIMIT_CPU, &cpu);
    if (!kSanitized) {  // the sanitizers reserve far more address space than they use
      rlimit mem{kChildMemory, kChildMemory};
      ::setrlimit(RLIMIT_AS, &mem);
    }
    ::alarm(kChildSeconds);
    std::string out;
    try {
      const WorkbookData data = ReadXlsHere(copy.path, name);
      out = "V" + Serialise(data);
    } catch (const WorkbookFileError& e) {
      // Detail() already names the file and the reason, so no name is put in front as in the next
      // case.
      out = "E" + e.Detail();
    } catch (const std::exception& e) {
      out = "E" + name + " cannot be read: " + e.what();
    }
    // The child then leaves by _exit, which runs no destructors and no exit handlers: the
    // temporary copy stays for the parent to remove.
    WriteAllTo(fds[1], out);
    ::_exit(0);
  }
  ::close(fds[1]);
  // The parent's writing end is closed by now; otherwise the loop below would never see the end of
  // the pipe. Reading comes before waitpid because a pipe holds little: a child with a large
  // answer would block in write while the parent waited for it to end.
  std::string got;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // False when a signal ended the child, as when it crashes or passes a time limit. This is
  // checked before the answer is looked at, so what such a child had already written is not used.
  const bool ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!ended || got.empty()) throw WorkbookFileError(name + ": " + unreadable);
  if (got[0] == 'E') throw WorkbookFileError(got.substr(1));
  WorkbookData data;
  data.styles.emplace_back();
  // Indexes 1 to 3, in the order of kDate, kDateTime and kTime in ReadXlsHere.
  for (const char* picture : {"m/d/yyyy", "m/d/yyyy h:mm", "h:mm:ss"}) {
    GridStyle s;
    s.number_format = picture;
    data.styles.push_back(s);
  }
  if (got[0] != 'V' || !Deserialise(got.substr(1), data)) throw WorkbookFileError(name + ": " + unreadable);
  return data;
}

}  // namespace tw::gridio_detail
