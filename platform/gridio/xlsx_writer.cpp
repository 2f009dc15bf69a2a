// The xlsx writer: a grid's sheets through libxlsxwriter, then two finishing touches
// the library cannot make itself (exact column widths, the book's default font).
#include <unistd.h>
#include <xlsxwriter.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "platform/basic/encoding.h"
#include "platform/fs/path.h"
#include "platform/fs/textfile.h"
#include "platform/gridio/column_width.h"
#include "platform/gridio/workbook_io.h"
#include "platform/gridio/zip_util.h"

namespace tw {

namespace {

using gridio_detail::ZipProblem;

constexpr size_t kMaxCellText = 32767;    // characters Excel keeps in a cell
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

// Excel refuses some sheet names: too long, holding []:*?/\, starting or ending with
// an apostrophe, empty, or the same as another sheet's (case-insensitive). Such names
// are adjusted as little as possible; every other name is written as it is.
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

void WritePrintSetup(lxw_worksheet* ws, const GridPrintSettings& p) {
  if (p.landscape) worksheet_set_landscape(ws);
  else worksheet_set_portrait(ws);
  if (p.paper_size > 0 && p.paper_size < 256) worksheet_set_paper(ws, static_cast<uint8_t>(p.paper_size));
  worksheet_set_margins(ws, p.margin_left, p.margin_right, p.margin_top, p.margin_bottom);
  lxw_header_footer_options header{p.header_margin, nullptr, nullptr, nullptr};
  lxw_header_footer_options footer{p.footer_margin, nullptr, nullptr, nullptr};
  Check(worksheet_set_header_opt(ws, Utf8Limited(SectionedHeader(p.header_text), kMaxHeaderText).c_str(), &header), "page header");
  Check(worksheet_set_footer_opt(ws, Utf8Limited(SectionedHeader(p.footer_text), kMaxHeaderText).c_str(), &footer), "page footer");
  lxw_row_t r1, r2;
  lxw_col_t c1, c2;
  if (PrintRange(p.print_range, r1, c1, r2, c2)) Check(worksheet_print_area(ws, r1, c1, r2, c2), "print area");
  if (PrintRange(p.repeat_titles, r1, c1, r2, c2) && r2 < LXW_ROW_MAX - 1)
    Check(worksheet_repeat_rows(ws, r1, r2), "repeated rows");
  if (p.fit_to_pages) {
    worksheet_fit_to_pages(ws, static_cast<uint16_t>(std::max(0, p.fit_pages_wide)),
                           static_cast<uint16_t>(std::max(0, p.fit_pages_tall)));
  } else if (p.fit_scale != 100 && p.fit_scale > 0) {
    worksheet_set_print_scale(ws, static_cast<uint16_t>(std::clamp(p.fit_scale, 10, 400)));
  }
  std::vector<lxw_row_t> breaks;
  for (Long r : p.row_page_breaks)
    if (r > 1 && breaks.size() < 1023) breaks.push_back(static_cast<lxw_row_t>(r - 1));
  if (!breaks.empty()) {
    breaks.push_back(0);
    Check(worksheet_set_h_pagebreaks(ws, breaks.data()), "page breaks");
  }
}

// Column widths exactly as the grid holds them (the library rounds them to pixels).
std::string ExactColumnWidths(const std::string& xml, const std::map<Long, Long>& widths) {
  std::string out;
  out.reserve(xml.size() + 64);
  size_t pos = 0;
  for (;;) {
    size_t col = xml.find("<col ", pos);
    if (col == std::string::npos) break;
    size_t end = xml.find('>', col);
    if (end == std::string::npos) break;
    std::string element = xml.substr(col, end - col);
    size_t min_at = element.find(" min=\"");
    size_t width_at = element.find(" width=\"");
    if (min_at != std::string::npos && width_at != std::string::npos) {
      Long first = std::atol(element.c_str() + min_at + 6);
      auto it = widths.find(first);
      size_t value_start = width_at + 8;
      size_t value_end = element.find('"', value_start);
      if (it != widths.end() && value_end != std::string::npos) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.10g", GridWidthToExcelWidth(it->second));
        element = element.substr(0, value_start) + buf + element.substr(value_end);
      }
    }
    out.append(xml, pos, col - pos);
    out += element;
    pos = end;
  }
  out.append(xml, pos, std::string::npos);
  return out;
}

// Numbers exactly as the grid holds them: the library writes 16 significant digits, which
// do not always give the same double back; the shortest exact form does.
std::string ExactNumbers(const std::string& xml, const GridSheet& sheet) {
  std::string out;
  out.reserve(xml.size() + xml.size() / 16);
  size_t pos = 0;
  for (;;) {
    size_t c = xml.find("<c r=\"", pos);
    if (c == std::string::npos) break;
    size_t tag_end = xml.find('>', c);
    if (tag_end == std::string::npos) break;
    std::string_view tag(xml.data() + c, tag_end - c);
    size_t v = tag_end + 1;
    if (tag.find(" t=\"") != std::string_view::npos || tag.back() == '/' || xml.compare(v, 3, "<v>") != 0) {
      out.append(xml, pos, tag_end + 1 - pos);
      pos = tag_end + 1;
      continue;
    }
    size_t v_end = xml.find("</v>", v);
    if (v_end == std::string::npos) break;
    // The cell reference: letters then digits.
    Long col = 0, row = 0;
    size_t i = c + 6;
    while (i < tag_end && xml[i] >= 'A' && xml[i] <= 'Z') col = col * 26 + (xml[i++] - 'A' + 1);
    while (i < tag_end && xml[i] >= '0' && xml[i] <= '9') row = row * 10 + (xml[i++] - '0');
    out.append(xml, pos, v + 3 - pos);
    const GridCell* cell = sheet.Cell(row, col);
    if (cell && cell->type == GridCellType::kNumber && std::isfinite(cell->number)) {
      char buf[40];
      auto r = std::to_chars(buf, buf + sizeof buf, cell->number);
      out.append(buf, r.ptr);
    } else {
      out.append(xml, v + 3, v_end - v - 3);
    }
    pos = v_end;
  }
  out.append(xml, pos, std::string::npos);
  return out;
}

// The workbook's first font is the font of every cell without a format of its own.
std::string DefaultFont(const std::string& styles, const GridStyle& book_default) {
  size_t fonts = styles.find("<fonts");
  if (fonts == std::string::npos) return styles;
  size_t start = styles.find("<font>", fonts);
  size_t end = start == std::string::npos ? start : styles.find("</font>", start);
  if (end == std::string::npos) return styles;
  char size[32];
  std::snprintf(size, sizeof size, "%g", book_default.font_size > 0 ? book_default.font_size : 10.0);
  std::string name = Cp1252ToUtf8(book_default.font_name.empty() ? String("Arial") : book_default.font_name);
  std::string escaped;
  for (char c : name) {
    if (c == '&') escaped += "&amp;";
    else if (c == '"') escaped += "&quot;";
    else if (c == '<') escaped += "&lt;";
    else escaped += c;
  }
  std::string font = "<font><sz val=\"" + std::string(size) + "\"/><name val=\"" + escaped +
                     "\"/><family val=\"2\"/></font>";
  return styles.substr(0, start) + font + styles.substr(end + 7);
}

struct TempFile {
  std::string path;
  TempFile() {
    std::string templ = (std::filesystem::temp_directory_path() / "tw-xlsx-XXXXXX").string();
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    int fd = ::mkstemp(buf.data());
    if (fd < 0) WriteFailure("no temporary file");
    ::close(fd);
    path = buf.data();
  }
  ~TempFile() { std::remove(path.c_str()); }
};

}  // namespace

std::string WorkbookToXlsx(const WorkbookGrid& grid) {
  TempFile temp;
  lxw_workbook* wb = workbook_new(temp.path.c_str());
  if (!wb) WriteFailure("the workbook cannot be created");
  FormatCache formats(wb, grid);
  const std::vector<String> names = ExcelSheetNames(grid);
  std::vector<std::map<Long, Long>> widths(static_cast<size_t>(grid.NumSheets()));

  try {
    for (Long s = 1; s <= grid.NumSheets(); ++s) {
      const GridSheet& sheet = grid.SheetData(s);
      lxw_worksheet* ws = workbook_add_worksheet(wb, Cp1252ToUtf8(names[static_cast<size_t>(s - 1)]).c_str());
      if (!ws) WriteFailure("sheet " + names[static_cast<size_t>(s - 1)]);

      // Rows: the sheet's row height, then every row with a height, format or hidden mark.
      const double default_height = sheet.DefaultRowHeight() / 20.0;
      worksheet_set_default_row(ws, default_height, LXW_FALSE);
      std::set<Long> rows;
      for (const auto& [r, h] : sheet.RowHeights()) rows.insert(r);
      for (const auto& [r, st] : sheet.RowStyles()) rows.insert(r);
      for (Long r : sheet.HiddenRows()) rows.insert(r);
      for (Long r : rows) {
        auto h = sheet.RowHeights().find(r);
        auto st = sheet.RowStyles().find(r);
        lxw_row_col_options opt{};
        opt.hidden = sheet.RowHidden(r) ? 1 : 0;
        Check(worksheet_set_row_opt(ws, static_cast<lxw_row_t>(r - 1),
                                    h != sheet.RowHeights().end() ? h->second / 20.0 : default_height,
                                    st != sheet.RowStyles().end() ? formats.Get(st->second) : nullptr, &opt),
              "row");
      }

      // Columns: every column up to the last one with content, a width, a format or a
      // hidden mark gets its width, so that Excel shows the grid's widths.
      Long last_col = sheet.LastFormattedCol();
      if (!sheet.ColWidths().empty()) last_col = std::max(last_col, sheet.ColWidths().rbegin()->first);
      if (!sheet.ColStyles().empty()) last_col = std::max(last_col, sheet.ColStyles().rbegin()->first);
      if (!sheet.HiddenCols().empty()) last_col = std::max(last_col, *sheet.HiddenCols().rbegin());
      auto& sheet_widths = widths[static_cast<size_t>(s - 1)];
      for (Long c = 1; c <= last_col; ++c) {
        Long w = sheet.ColWidth(c);
        sheet_widths[c] = w;
        auto st = sheet.ColStyles().find(c);
        lxw_row_col_options opt{};
        opt.hidden = sheet.ColHidden(c) ? 1 : 0;
        Check(worksheet_set_column_opt(ws, static_cast<lxw_col_t>(c - 1), static_cast<lxw_col_t>(c - 1),
                                       w / 256.0, st != sheet.ColStyles().end() ? formats.Get(st->second) : nullptr,
                                       &opt),
              "column");
      }

      // Cells.
      sheet.ForEachCell([&](Long r, Long c, const GridCell& cell) {
        std::uint32_t id = cell.style != kInheritStyle ? cell.style : sheet.EffectiveStyleId(r, c);
        lxw_format* f = formats.Get(id);
        const auto row = static_cast<lxw_row_t>(r - 1);
        const auto col = static_cast<lxw_col_t>(c - 1);
        switch (cell.type) {
          case GridCellType::kNumber:
            if (std::isfinite(cell.number)) Check(worksheet_write_number(ws, row, col, cell.number, f), "number");
            else Check(worksheet_write_string(ws, row, col, "#NUM!", f), "number");
            break;
          case GridCellType::kText:
            if (cell.text.empty()) Check(worksheet_write_blank(ws, row, col, f), "cell");
            else Check(worksheet_write_string(ws, row, col, Utf8Limited(cell.text, kMaxCellText).c_str(), f), "text");
            break;
          case GridCellType::kEmpty:
            if (cell.style != kInheritStyle) Check(worksheet_write_blank(ws, row, col, f), "cell");
            break;
        }
      });

      if (sheet.FrozenRowCount() > 0 || sheet.FrozenColCount() > 0)
        worksheet_freeze_panes(ws, static_cast<lxw_row_t>(sheet.FrozenRowCount()),
                               static_cast<lxw_col_t>(sheet.FrozenColCount()));
      if (sheet.ZoomPercent() != 100)
        worksheet_set_zoom(ws, static_cast<uint16_t>(std::clamp(sheet.ZoomPercent(), 10, 400)));
      WritePrintSetup(ws, sheet.Print());
      if (s == grid.Sheet()) worksheet_activate(ws);
    }
  } catch (...) {
    workbook_close(wb);
    throw;
  }
  Check(workbook_close(wb), "closing");

  // Finishing touches.
  try {
    std::ifstream in(temp.path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    gridio_detail::ZipReader zip(bytes);
    std::map<std::string, std::string> replaced;
    for (Long s = 1; s <= grid.NumSheets(); ++s) {
      std::string part = "xl/worksheets/sheet" + std::to_string(s) + ".xml";
      replaced[part] = ExactNumbers(ExactColumnWidths(zip.Read(part), widths[static_cast<size_t>(s - 1)]),
                                    grid.SheetData(s));
    }
    replaced["xl/styles.xml"] = DefaultFont(zip.Read("xl/styles.xml"), grid.StyleById(0));
    gridio_detail::ReplaceZipEntries(temp.path, replaced);
  } catch (const ZipProblem& e) {
    WriteFailure(e.what());
  }
  std::ifstream in(temp.path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) WriteFailure("the new workbook is empty");
  return bytes;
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
