// The xlsx writer: the workbook's frame through libxlsxwriter, the sheets written here
// (exact numbers and column widths), every part compressed once.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>
#include <string_view>
#include <map>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/basic/encoding.h"
#include "platform/fs/path.h"
#include "platform/fs/textfile.h"
#include "platform/gridio/column_width.h"
#include "platform/gridio/workbook_io.h"
#include "platform/gridio/zip_util.h"
#include "platform/gridio/zip_writer.h"

namespace tw {

namespace {

using gridio_detail::ZipProblem;

constexpr size_t kMaxHeaderText = 255;    // characters of a header or footer
constexpr size_t kMaxSheetName = 31;

[[noreturn]] void WriteFailure(const String& what) {
  RaiseError(57, "The workbook cannot be written: " + what);
}

// COLORREF (0x00BBGGRR) to libxlsxwriter's 0xRRGGBB (black has its own code there).
lxw_color_t ToLxwColor(GridColor c) {
  lxw_color_t rgb = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
  return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : rgb;
}

// UTF-8 text cut to at most `max_chars` characters.
std::string Utf8Limited(const String& cp1252, size_t max_chars) {
  return Cp1252ToUtf8(cp1252.size() > max_chars ? std::string_view(cp1252).substr(0, max_chars)
                                                : std::string_view(cp1252));
}

uint8_t LxwAlign(int h) {
  switch (h) {
    case kHAlignLeft: return LXW_ALIGN_LEFT;
    case kHAlignCenter: return LXW_ALIGN_CENTER;
    case kHAlignRight: return LXW_ALIGN_RIGHT;
    case kHAlignFill: return LXW_ALIGN_FILL;
    case kHAlignJustify: return LXW_ALIGN_JUSTIFY;
    case kHAlignCenterAcross: return LXW_ALIGN_CENTER_ACROSS;
    default: return LXW_ALIGN_NONE;
  }
}

class FormatCache {
 public:
  FormatCache(lxw_workbook* wb, const WorkbookGrid& grid) : wb_(wb), grid_(grid) {}
  lxw_format* Get(std::uint32_t id) {
    auto it = cache_.find(id);
    if (it != cache_.end()) return it->second;
    lxw_format* f = Make(grid_.StyleById(id));
    cache_.emplace(id, f);
    return f;
  }
  // The index of the style's cell format in the styles part (given out on first use, so
  // that the library writes exactly the formats the sheets use).
  int XfIndex(std::uint32_t id) {
    auto it = xf_.find(id);
    if (it != xf_.end()) return it->second;
    const int32_t index = lxw_format_get_xf_index(Get(id));
    if (index < 0) WriteFailure("out of memory");
    xf_.emplace(id, index);
    return index;
  }

 private:
  lxw_format* Make(const GridStyle& s) {
    lxw_format* f = workbook_add_format(wb_);
    if (!f) WriteFailure("out of memory");
    if (!s.number_format.empty() && s.number_format != "General")
      format_set_num_format(f, Cp1252ToUtf8(s.number_format).c_str());
    format_set_font_name(f, Cp1252ToUtf8(s.font_name.empty() ? String("Arial") : s.font_name).c_str());
    format_set_font_size(f, s.font_size > 0 ? s.font_size : 10.0);
    if (s.bold) format_set_bold(f);
    if (s.italic) format_set_italic(f);
    if (s.underline) format_set_underline(f, LXW_UNDERLINE_SINGLE);
    if ((s.font_color & 0xFFFFFF) != 0) format_set_font_color(f, ToLxwColor(s.font_color));
    if (uint8_t a = LxwAlign(s.h_align); a != LXW_ALIGN_NONE) format_set_align(f, a);
    if (s.v_align == kVAlignTop) format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
    if (s.v_align == kVAlignCenter) format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    if (s.word_wrap) format_set_text_wrap(f);
    switch (s.orientation) {
      case 1: format_set_rotation(f, 270); break;  // letters stacked
      case 2: format_set_rotation(f, 90); break;   // upwards
      case 3: format_set_rotation(f, -90); break;  // downwards
      default: break;
    }
    if (s.fill_pattern > 0) {
      format_set_pattern(f, static_cast<uint8_t>(s.fill_pattern <= 18 ? s.fill_pattern : 1));
      format_set_fg_color(f, ToLxwColor(s.fill_fore));
      if (s.fill_pattern != 1) format_set_bg_color(f, ToLxwColor(s.fill_back));
    }
    auto edge = [&](void (*set)(lxw_format*, uint8_t), void (*color)(lxw_format*, lxw_color_t),
                    const GridBorderEdge& e) {
      if (e.style <= 0) return;
      set(f, static_cast<uint8_t>(e.style <= 13 ? e.style : 1));
      if ((e.color & 0xFFFFFF) != 0) color(f, ToLxwColor(e.color));
    };
    edge(format_set_left, format_set_left_color, s.border_left);
    edge(format_set_right, format_set_right_color, s.border_right);
    edge(format_set_top, format_set_top_color, s.border_top);
    edge(format_set_bottom, format_set_bottom_color, s.border_bottom);
    if (!s.locked) format_set_unlocked(f);
    if (s.hidden) format_set_hidden(f);
    return f;
  }

  lxw_workbook* wb_;
  const WorkbookGrid& grid_;
  std::unordered_map<std::uint32_t, lxw_format*> cache_;
  std::unordered_map<std::uint32_t, int> xf_;
};

void Check(lxw_error e, const char* what) {
  if (e != LXW_NO_ERROR) WriteFailure(String(what) + " (" + lxw_strerror(e) + ")");
}

// The grid's range text as rows and columns from 0 (whole columns and rows spread to
// the sheet's limits). False for an empty or unreadable text.
bool PrintRange(const String& text, lxw_row_t& r1, lxw_col_t& c1, lxw_row_t& r2, lxw_col_t& c2) {
  if (text.empty()) return false;
  std::vector<GridRange> ranges;
  try {
    ranges = ParseGridReference(text);
  } catch (const BasicError&) {
    return false;
  }
  if (ranges.empty()) return false;
  const GridRange& g = ranges.front();
  bool whole_cols = g.WholeColumns(), whole_rows = g.WholeRows();
  r1 = whole_cols ? 0 : static_cast<lxw_row_t>(g.row1 - 1);
  r2 = whole_cols ? LXW_ROW_MAX - 1 : static_cast<lxw_row_t>(g.row2 - 1);
  c1 = whole_rows ? 0 : static_cast<lxw_col_t>(g.col1 - 1);
  c2 = whole_rows ? LXW_COL_MAX - 1 : static_cast<lxw_col_t>(g.col2 - 1);
  return true;
}

// Header and footer texts: a text that does not begin with a section code (&L, &C, &R)
// is centred, as Excel shows it; the code is written out so that every reader agrees.
String SectionedHeader(const String& text) {
  if (text.empty() || (text.size() >= 2 && text[0] == '&' && (text[1] == 'L' || text[1] == 'C' || text[1] == 'R')))
    return text;
  return "&C" + text;
}

// The book-level parts of the page setup: the print area and the repeated rows are
// defined names of the workbook part, which the library writes.
void WritePrintNames(lxw_worksheet* ws, const GridPrintSettings& p) {
  lxw_row_t r1, r2;
  lxw_col_t c1, c2;
  if (PrintRange(p.print_range, r1, c1, r2, c2)) Check(worksheet_print_area(ws, r1, c1, r2, c2), "print area");
  if (PrintRange(p.repeat_titles, r1, c1, r2, c2) && r2 < LXW_ROW_MAX - 1)
    Check(worksheet_repeat_rows(ws, r1, r2), "repeated rows");
}

// --- Sheet parts ------------------------------------------------------------------------
// The sheets are written here rather than by the library: the library writes numbers with
// 16 significant digits (not always the same double back) and rounds column widths to
// pixels, and a sheet it wrote would have to be unpacked, mended and packed again. Each
// sheet part is built once and deflated once.

void AppendNumber(std::string& out, double v) {
  char buf[40];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void AppendInt(std::string& out, long v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void AppendCellRef(std::string& out, Long row, Long col) {
  char letters[8];
  int n = 0;
  for (Long c = col; c > 0; c = (c - 1) / 26) letters[n++] = static_cast<char>('A' + (c - 1) % 26);
  while (n > 0) out += letters[--n];
  AppendInt(out, row);
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// A character AppendText writes as it is.
bool PlainXmlText(char c) {
  return c != '&' && c != '<' && c != '>' && c != '"' && c != '_' &&
         (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n');
}

// UTF-8 text as XML character data: markup characters escaped, control characters (which
// XML cannot carry) and a literal "_xHHHH_" written in the _xHHHH_ form readers undo.
void AppendText(std::string& out, std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i) {
    size_t plain = i;  // a run of characters that need nothing goes over at once
    while (plain < s.size() && PlainXmlText(s[plain])) ++plain;
    out.append(s.data() + i, plain - i);
    if (plain == s.size()) break;
    i = plain;
    const char c = s[i];
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '_':
        if (i + 6 < s.size() && s[i + 1] == 'x' && IsHex(s[i + 2]) && IsHex(s[i + 3]) && IsHex(s[i + 4]) &&
            IsHex(s[i + 5]) && s[i + 6] == '_')
          out += "_x005F_";
        else
          out += c;
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') {
          char buf[10];
          std::snprintf(buf, sizeof buf, "_x%04X_", static_cast<unsigned>(c));
          out += buf;
        } else {
          out += c;
        }
    }
  }
}

constexpr double kExcelDefaultRowHeight = 15.0;  // points

class SheetXmlWriter {
 public:
  SheetXmlWriter(const GridSheet& sheet, FormatCache& formats) : sheet_(sheet), formats_(formats) {}

  // `name` is the sheet's name in messages.
  std::string Build(bool selected, const String& name) {
    name_ = &name;
    out_.reserve(4096 + std::min<size_t>(48 * CellCountHint(), gridio_detail::kMaxPartSize));
    out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
    const GridPrintSettings& p = sheet_.Print();
    if (p.fit_to_pages) out_ += "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>";
    Dimension();
    Views(selected);
    default_height_ = sheet_.DefaultRowHeight() / 20.0;
    out_ += "<sheetFormatPr defaultRowHeight=\"";
    AppendNumber(out_, default_height_);
    out_ += default_height_ != kExcelDefaultRowHeight ? "\" customHeight=\"1\"/>" : "\"/>";
    Columns();
    Rows();
    PageSetup(p);
    out_ += "</worksheet>";
    return std::move(out_);
  }

 private:
  size_t CellCountHint() const {
    return static_cast<size_t>(std::max<Long>(sheet_.LastFormattedRow(), 0)) *
           static_cast<size_t>(std::max<Long>(sheet_.LastFormattedCol(), 0));
  }

  void Dimension() {
    Long r1 = 0, r2 = 0, c1 = 0, c2 = 0;
    sheet_.ForEachCell([&](Long r, Long c, const GridCell&) {
      if (r1 == 0) r1 = r;
      r2 = r;
      c1 = c1 == 0 ? c : std::min(c1, c);
      c2 = std::max(c2, c);
    });
    out_ += "<dimension ref=\"";
    if (r1 == 0) {
      out_ += "A1";
    } else {
      AppendCellRef(out_, r1, c1);
      if (r1 != r2 || c1 != c2) {
        out_ += ':';
        AppendCellRef(out_, r2, c2);
      }
    }
    out_ += "\"/>";
  }

  void Views(bool selected) {
    out_ += "<sheetViews><sheetView";
    if (selected) out_ += " tabSelected=\"1\"";
    const int zoom = std::clamp(sheet_.ZoomPercent(), 10, 400);
    if (sheet_.ZoomPercent() != 100) {
      out_ += " zoomScale=\"";
      AppendInt(out_, zoom);
      out_ += "\" zoomScaleNormal=\"";
      AppendInt(out_, zoom);
      out_ += '"';
    }
    out_ += " workbookViewId=\"0\"";
    const Long rows = std::max<Long>(sheet_.FrozenRowCount(), 0), cols = std::max<Long>(sheet_.FrozenColCount(), 0);
    if (rows == 0 && cols == 0) {
      out_ += "/></sheetViews>";
      return;
    }
    const char* pane = rows > 0 && cols > 0 ? "bottomRight" : rows > 0 ? "bottomLeft" : "topRight";
    out_ += "><pane";
    if (cols > 0) {
      out_ += " xSplit=\"";
      AppendInt(out_, cols);
      out_ += '"';
    }
    if (rows > 0) {
      out_ += " ySplit=\"";
      AppendInt(out_, rows);
      out_ += '"';
    }
    out_ += " topLeftCell=\"";
    AppendCellRef(out_, rows + 1, cols + 1);
    out_ += "\" activePane=\"";
    out_ += pane;
    out_ += "\" state=\"frozen\"/>";
    if (rows > 0 && cols > 0) out_ += "<selection pane=\"topRight\"/><selection pane=\"bottomLeft\"/>";
    out_ += "<selection pane=\"";
    out_ += pane;
    out_ += "\"/></sheetView></sheetViews>";
  }

  // Every column up to the last one with content, a width, a format or a hidden mark gets
  // its width exactly as the grid holds it, so that Excel shows the grid's widths.
  void Columns() {
    Long last_col = sheet_.LastFormattedCol();
    if (!sheet_.ColWidths().empty()) last_col = std::max(last_col, sheet_.ColWidths().rbegin()->first);
    if (!sheet_.ColStyles().empty()) last_col = std::max(last_col, sheet_.ColStyles().rbegin()->first);
    if (!sheet_.HiddenCols().empty()) last_col = std::max(last_col, *sheet_.HiddenCols().rbegin());
    if (last_col < 1) return;
    out_ += "<cols>";
    for (Long c = 1; c <= last_col; ++c) {
      out_ += "<col min=\"";
      AppendInt(out_, c);
      out_ += "\" max=\"";
      AppendInt(out_, c);
      out_ += "\" width=\"";
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.10g", GridWidthToExcelWidth(sheet_.ColWidth(c)));
      out_ += buf;
      out_ += '"';
      auto st = sheet_.ColStyles().find(c);
      if (st != sheet_.ColStyles().end()) {
        if (int xf = formats_.XfIndex(st->second); xf != 0) {
          out_ += " style=\"";
          AppendInt(out_, xf);
          out_ += '"';
        }
      }
      if (sheet_.ColHidden(c)) out_ += " hidden=\"1\"";
      out_ += " customWidth=\"1\"/>";
    }
    out_ += "</cols>";
  }

  // A sheet beyond the largest part a workbook may hold is refused as soon as its markup
  // passes the limit, before the rest of it is built.
  void CheckSize() const {
    const unsigned long long limit =
        gridio_detail::SheetPartLimitForTest() != 0 ? gridio_detail::SheetPartLimitForTest() : gridio_detail::kMaxPartSize;
    if (out_.size() > limit)
      WriteFailure("the sheet " + *name_ + " holds too much for one workbook: its cells take more than " +
                   std::to_string(limit >> 20) + " MB");
  }

  void RowStart(Long r) {
    CheckSize();
    out_ += "<row r=\"";
    AppendInt(out_, r);
    out_ += '"';
    double height = default_height_;
    auto st = sheet_.RowStyles().find(r);
    if (st != sheet_.RowStyles().end()) {
      out_ += " s=\"";
      AppendInt(out_, formats_.XfIndex(st->second));
      out_ += "\" customFormat=\"1\"";
    }
    auto h = sheet_.RowHeights().find(r);
    if (h != sheet_.RowHeights().end()) height = h->second / 20.0;
    if (height != kExcelDefaultRowHeight) {
      out_ += " ht=\"";
      AppendNumber(out_, height);
      out_ += '"';
    }
    if (sheet_.RowHidden(r)) out_ += " hidden=\"1\"";
    if (height != kExcelDefaultRowHeight) out_ += " customHeight=\"1\"";
  }

  // Rows in order: every row with cells, a height, a format or a hidden mark.
  void Rows() {
    std::set<Long> marked;
    for (const auto& [r, h] : sheet_.RowHeights()) marked.insert(r);
    for (const auto& [r, st] : sheet_.RowStyles()) marked.insert(r);
    for (Long r : sheet_.HiddenRows()) marked.insert(r);
    auto next_marked = marked.begin();
    Long open_row = 0;
    auto close_row = [&] {
      if (open_row != 0) out_ += "</row>";
      open_row = 0;
    };
    auto flush_marked_before = [&](Long row) {
      while (next_marked != marked.end() && *next_marked < row) {
        RowStart(*next_marked++);
        out_ += "/>";
      }
      if (next_marked != marked.end() && *next_marked == row) ++next_marked;
    };
    out_ += "<sheetData>";
    sheet_.ForEachCell([&](Long r, Long c, const GridCell& cell) {
      if (r != open_row) {
        close_row();
        flush_marked_before(r);
        RowStart(r);
        out_ += '>';
        open_row = r;
      }
      Cell(r, c, cell);
    });
    close_row();
    flush_marked_before(std::numeric_limits<Long>::max());
    out_ += "</sheetData>";
    CheckSize();
  }

  void Cell(Long r, Long c, const GridCell& cell) {
    const std::uint32_t id = cell.style != kInheritStyle ? cell.style : sheet_.EffectiveStyleId(r, c);
    const int xf = formats_.XfIndex(id);
    out_ += "<c r=\"";
    AppendCellRef(out_, r, c);
    out_ += '"';
    if (xf != 0) {
      out_ += " s=\"";
      AppendInt(out_, xf);
      out_ += '"';
    }
    switch (cell.type) {
      case GridCellType::kNumber:
        if (std::isfinite(cell.number)) {
          out_ += "><v>";
          AppendNumber(out_, cell.number);
          out_ += "</v></c>";
        } else {
          out_ += " t=\"inlineStr\"><is><t>#NUM!</t></is></c>";
        }
        return;
      case GridCellType::kText:
        if (!cell.text.empty()) {
          const std::string text = Utf8Limited(cell.text, kMaxWorkbookCellText);
          const bool keep_blanks = text.front() == ' ' || text.back() == ' ' || text.front() == '\t' ||
                                   text.back() == '\t' || text.find('\n') != std::string::npos;
          out_ += keep_blanks ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">" : " t=\"inlineStr\"><is><t>";
          AppendText(out_, text);
          out_ += "</t></is></c>";
          return;
        }
        break;
      case GridCellType::kEmpty:
        break;
    }
    out_ += "/>";
  }

  void PageSetup(const GridPrintSettings& p) {
    out_ += "<pageMargins left=\"";
    AppendNumber(out_, p.margin_left);
    out_ += "\" right=\"";
    AppendNumber(out_, p.margin_right);
    out_ += "\" top=\"";
    AppendNumber(out_, p.margin_top);
    out_ += "\" bottom=\"";
    AppendNumber(out_, p.margin_bottom);
    out_ += "\" header=\"";
    AppendNumber(out_, p.header_margin);
    out_ += "\" footer=\"";
    AppendNumber(out_, p.footer_margin);
    out_ += "\"/><pageSetup";
    if (p.paper_size > 0 && p.paper_size < 256) {
      out_ += " paperSize=\"";
      AppendInt(out_, p.paper_size);
      out_ += '"';
    }
    if (!p.fit_to_pages && p.fit_scale != 100 && p.fit_scale > 0) {
      out_ += " scale=\"";
      AppendInt(out_, std::clamp(p.fit_scale, 10, 400));
      out_ += '"';
    }
    if (p.fit_to_pages) {
      const int wide = std::clamp(p.fit_pages_wide, 0, 32767), tall = std::clamp(p.fit_pages_tall, 0, 32767);
      if (wide != 1) {
        out_ += " fitToWidth=\"";
        AppendInt(out_, wide);
        out_ += '"';
      }
      if (tall != 1) {
        out_ += " fitToHeight=\"";
        AppendInt(out_, tall);
        out_ += '"';
      }
    }
    out_ += p.landscape ? " orientation=\"landscape\"/>" : " orientation=\"portrait\"/>";
    const String header = SectionedHeader(p.header_text), footer = SectionedHeader(p.footer_text);
    if (!header.empty() || !footer.empty()) {
      out_ += "<headerFooter>";
      if (!header.empty()) {
        out_ += "<oddHeader>";
        AppendText(out_, Utf8Limited(header, kMaxHeaderText));
        out_ += "</oddHeader>";
      }
      if (!footer.empty()) {
        out_ += "<oddFooter>";
        AppendText(out_, Utf8Limited(footer, kMaxHeaderText));
        out_ += "</oddFooter>";
      }
      out_ += "</headerFooter>";
    }
    std::vector<Long> breaks;
    for (Long r : p.row_page_breaks)
      if (r > 1 && breaks.size() < 1023) breaks.push_back(r - 1);
    if (!breaks.empty()) {
      out_ += "<rowBreaks count=\"";
      AppendInt(out_, static_cast<long>(breaks.size()));
      out_ += "\" manualBreakCount=\"";
      AppendInt(out_, static_cast<long>(breaks.size()));
      out_ += "\">";
      for (Long b : breaks) {
        out_ += "<brk id=\"";
        AppendInt(out_, b);
        out_ += "\" max=\"16383\" man=\"1\"/>";
      }
      out_ += "</rowBreaks>";
    }
  }

  const GridSheet& sheet_;
  FormatCache& formats_;
  const String* name_ = nullptr;
  double default_height_ = kExcelDefaultRowHeight;
  std::string out_;
};

// The workbook's first cell format is the format of every cell without one of its own:
// it takes the book's default font.
void SetBookDefaultFont(lxw_workbook* wb, const GridStyle& book_default) {
  lxw_format* first = STAILQ_FIRST(wb->formats);
  if (first == nullptr) return;
  format_set_font_name(first, Cp1252ToUtf8(book_default.font_name.empty() ? String("Arial") : book_default.font_name).c_str());
  format_set_font_size(first, book_default.font_size > 0 ? book_default.font_size : 10.0);
}

// The library writes its parts to a file it opens by name: a file of memory alone (no folder
// holds it), named to the library through this process's own descriptor, so that nothing of
// the client's figures outlives the process however it ends. Read back through the same
// descriptor.
struct TempFile {
  int fd = ::memfd_create("tw-xlsx", MFD_CLOEXEC);
  std::string path = "/proc/self/fd/" + std::to_string(fd);
  TempFile() {
    if (fd < 0) WriteFailure("no temporary file");
  }
  ~TempFile() {
    if (fd >= 0) ::close(fd);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  // What the library wrote.
  std::string Bytes() const {
    std::string bytes;
    char buffer[65536];
    for (off_t at = 0;;) {
      const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) WriteFailure("the workbook's parts cannot be read back");
      if (n == 0) return bytes;
      bytes.append(buffer, static_cast<size_t>(n));
      at += n;
    }
  }
};

}  // namespace

std::vector<String> ExcelSheetNames(const WorkbookGrid& grid) {
  std::vector<String> names;
  for (Long s = 1; s <= grid.NumSheets(); ++s) {
    String n = grid.SheetName(s);
    for (char& c : n)
      if (String("[]:*?/\\").find(c) != String::npos) c = '_';
    if (n.size() > kMaxSheetName) n.resize(kMaxSheetName);
    if (!n.empty() && n.front() == '\'') n.front() = '_';
    if (!n.empty() && n.back() == '\'') n.back() = '_';
    if (n.empty()) n = "Sheet" + std::to_string(s);
    String candidate = n;
    for (int k = 2;; ++k) {
      bool clash = false;
      for (const auto& other : names) clash = clash || NamesEqualNoCase(other, candidate);
      if (!clash) break;
      String suffix = " (" + std::to_string(k) + ")";
      candidate = n.substr(0, kMaxSheetName - suffix.size()) + suffix;
    }
    names.push_back(candidate);
  }
  return names;
}

namespace {

// Where the library puts a sheet: "xl/worksheets/sheet<n>.xml", n counting the sheets from 1.
constexpr std::string_view kSheetPartPrefix = "xl/worksheets/sheet";
std::string SheetPartName(Long sheet) { return std::string(kSheetPartPrefix) + std::to_string(sheet) + ".xml"; }

}  // namespace

namespace gridio_detail {
unsigned long long& SheetPartLimitForTest() {
  static unsigned long long limit = 0;
  return limit;
}

std::function<void(const std::string&)>& LibraryArchiveHookForTest() {
  static std::function<void(const std::string&)> hook;
  return hook;
}
}  // namespace gridio_detail

// The library writes the workbook's frame (content types, relationships, workbook part
// with the sheet names and defined names, styles, theme, document properties) with empty
// sheets; the sheets come from SheetXmlWriter. The final archive holds the library's parts
// with their compressed bytes as the library wrote them and our sheets, deflated once.
std::string WorkbookToXlsx(const WorkbookGrid& grid) {
  TempFile temp;
  lxw_workbook* wb = workbook_new(temp.path.c_str());
  if (!wb) WriteFailure("the workbook cannot be created");
  SetBookDefaultFont(wb, grid.StyleById(0));
  FormatCache formats(wb, grid);
  const std::vector<String> names = ExcelSheetNames(grid);
  gridio_detail::ZipBuilder zip;

  try {
    for (Long s = 1; s <= grid.NumSheets(); ++s) {
      const GridSheet& sheet = grid.SheetData(s);
      lxw_worksheet* ws = workbook_add_worksheet(wb, Cp1252ToUtf8(names[static_cast<size_t>(s - 1)]).c_str());
      if (!ws) WriteFailure("sheet " + names[static_cast<size_t>(s - 1)]);
      WritePrintNames(ws, sheet.Print());
      if (s == grid.Sheet()) worksheet_activate(ws);
    }
  } catch (...) {
    workbook_close(wb);
    throw;
  }

  // Each sheet is deflated as soon as its markup is built, and the markup given back: only
  // the compressed sheets are held while the library writes its parts.
  std::vector<std::optional<gridio_detail::ZipBuilder::Deflated>> sheet_parts(static_cast<size_t>(grid.NumSheets()));
  try {
    for (Long s = 1; s <= grid.NumSheets(); ++s) {
      const std::string xml =
          SheetXmlWriter(grid.SheetData(s), formats).Build(s == grid.Sheet(), names[static_cast<size_t>(s - 1)]);
      sheet_parts[static_cast<size_t>(s - 1)] = zip.Deflate(SheetPartName(s), xml);
    }
  } catch (const ZipProblem& e) {
    workbook_close(wb);
    WriteFailure(e.what());
  } catch (...) {
    workbook_close(wb);
    throw;
  }
  Check(workbook_close(wb), "closing");

  try {
    const std::string library = temp.Bytes();
    if (auto& hook = gridio_detail::LibraryArchiveHookForTest()) hook(library);
    for (const gridio_detail::RawZipEntry& e : gridio_detail::RawZipEntries(library)) {
      if (e.name.rfind(kSheetPartPrefix, 0) == 0 && e.name.size() > kSheetPartPrefix.size() + 4 &&
          e.name.compare(e.name.size() - 4, 4, ".xml") == 0) {
        const std::string number =
            e.name.substr(kSheetPartPrefix.size(), e.name.size() - kSheetPartPrefix.size() - 4);
        const long index = std::atol(number.c_str());
        if (index >= 1 && index <= static_cast<long>(sheet_parts.size()) && std::to_string(index) == number &&
            sheet_parts[static_cast<size_t>(index - 1)]) {
          std::optional<gridio_detail::ZipBuilder::Deflated>& part = sheet_parts[static_cast<size_t>(index - 1)];
          zip.Add(std::move(*part));
          part.reset();
          continue;
        }
      }
      zip.AddRaw(e);
    }
    std::string bytes = zip.Finish();
    if (bytes.empty()) WriteFailure("the new workbook is empty");
    return bytes;
  } catch (const ZipProblem& e) {
    WriteFailure(e.what());
  }
}

String WorkbookWritePath(const String& path) {
  if (path.size() >= 4) {
    String ext = path.substr(path.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".xls") return path + "x";
  }
  return path;
}

String WriteWorkbook(const WorkbookGrid& grid, const String& path, Integer fileType) {
  if (fileType != kWorkbookTypeExcel5 && fileType != kWorkbookTypeDefault)
    RaiseError(kGridErrInvalidArgument, "Invalid argument.");
  const String target = WorkbookWritePath(path);
  AtomicWriteFile(target, WorkbookToXlsx(grid));
  return target;
}

}  // namespace tw
