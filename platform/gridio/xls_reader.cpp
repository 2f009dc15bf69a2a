// The Excel 97-2003 reader (libfreexl): sheet names, numbers, texts and dates. The
// library reads no formats, widths or print settings; dates come back as dates and are
// given a date format.
#include <freexl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/basic/encoding.h"
#include "platform/grid/number_format.h"
#include "platform/gridio/workbook_io.h"
#include "platform/gridio/xlsx_reader.h"

namespace tw::gridio_detail {

namespace {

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

struct Handle {
  const void* h = nullptr;
  ~Handle() {
    if (h) freexl_close(h);
  }
};

struct TempCopy {
  std::string path;
  explicit TempCopy(const std::string& bytes) {
    std::string templ = (std::filesystem::temp_directory_path() / "tw-xls-XXXXXX").string();
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    int fd = ::mkstemp(buf.data());
    if (fd < 0) RaiseError(75, "No temporary file for reading a workbook.");
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0) {
        ::close(fd);
        std::remove(buf.data());
        RaiseError(61, "No room for a temporary copy of a workbook.");
      }
      done += static_cast<size_t>(n);
    }
    ::close(fd);
    path = buf.data();
  }
  ~TempCopy() { std::remove(path.c_str()); }
};

}  // namespace

WorkbookData ReadXls(const std::string& bytes, const String& name) {
  auto damaged = [&](int code) -> WorkbookFileError {
    return WorkbookFileError(name + " is damaged and cannot be read: " + Problem(code) + ".");
  };
  TempCopy copy(bytes);
  Handle h;
  int rc = freexl_open(copy.path.c_str(), &h.h);
  if (rc != FREEXL_OK) throw damaged(rc);

  unsigned int sheet_count = 0;
  if ((rc = freexl_get_info(h.h, FREEXL_BIFF_SHEET_COUNT, &sheet_count)) != FREEXL_OK) throw damaged(rc);
  if (sheet_count == 0) throw WorkbookFileError(name + " is not an Excel workbook (it holds no worksheet).");

  WorkbookData data;
  data.styles.emplace_back();  // the default format
  auto date_style = [&](const char* picture) {
    GridStyle s;
    s.number_format = picture;
    data.styles.push_back(s);
    return static_cast<std::uint32_t>(data.styles.size() - 1);
  };
  const std::uint32_t kDate = date_style("m/d/yyyy");
  const std::uint32_t kDateTime = date_style("m/d/yyyy h:mm");
  const std::uint32_t kTime = date_style("h:mm:ss");

  for (unsigned short s = 0; s < sheet_count; ++s) {
    WorkbookSheetData sheet;
    const char* sheet_name = nullptr;
    if ((rc = freexl_get_worksheet_name(h.h, s, &sheet_name)) != FREEXL_OK) throw damaged(rc);
    sheet.name = Text(sheet_name);
    if ((rc = freexl_select_active_worksheet(h.h, s)) != FREEXL_OK) throw damaged(rc);
    unsigned int rows = 0;
    unsigned short cols = 0;
    if ((rc = freexl_worksheet_dimensions(h.h, &rows, &cols)) != FREEXL_OK) throw damaged(rc);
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
          case FREEXL_CELL_TIME: {
            int y = 0, mo = 0, d = 0, hh = 0, mi = 0, ss = 0;
            const char* t = v.value.text_value ? v.value.text_value : "";
            double serial = 0;
            bool ok = true;
            if (v.type == FREEXL_CELL_TIME) {
              ok = std::sscanf(t, "%d:%d:%d", &hh, &mi, &ss) == 3;
              cell.style = kTime;
            } else {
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
              cell.style = kInheritStyle;
            }
            break;
          }
          default:
            continue;  // empty
        }
        if (cell.style == kInheritStyle) cell.style = 0;
        sheet.last_row = std::max(sheet.last_row, cell.row);
        sheet.last_col = std::max(sheet.last_col, cell.col);
        sheet.cells.push_back(std::move(cell));
      }
    }
    data.sheets.push_back(std::move(sheet));
  }
  return data;
}

}  // namespace tw::gridio_detail
