// The xlsx reader (libzip + pugixml): sheets, shared and inline strings, numbers,
// booleans, the styles' number formats, fonts, alignment, fills and borders, column
// widths, row heights, hidden rows and columns, frozen panes and the print setup.
// Merged cells and everything else a workbook may hold are passed over.
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/basic/encoding.h"
#include "platform/grid/number_format.h"
#include "platform/gridio/column_width.h"
#include "platform/gridio/workbook_io.h"
#include "platform/gridio/xlsx_reader.h"
#include "platform/gridio/zip_util.h"

namespace tw::gridio_detail {

namespace {

// --- Small text helpers ----------------------------------------------------------------

// Excel writes characters that XML cannot carry as _xHHHH_.
std::string UnescapeOoxml(const std::string& s) {
  if (s.find("_x") == std::string::npos) return s;
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '_' && i + 6 < s.size() && s[i + 1] == 'x' && s[i + 6] == '_') {
      unsigned code = 0;
      auto r = std::from_chars(s.data() + i + 2, s.data() + i + 6, code, 16);
      if (r.ec == std::errc() && r.ptr == s.data() + i + 6) {
        if (code < 0x80) {
          out += static_cast<char>(code);
        } else if (code < 0x800) {
          out += static_cast<char>(0xC0 | (code >> 6));
          out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
          out += static_cast<char>(0xE0 | (code >> 12));
          out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
          out += static_cast<char>(0x80 | (code & 0x3F));
        }
        i += 6;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

String Text(const std::string& utf8) { return Utf8ToCp1252(UnescapeOoxml(utf8)); }

bool ParseDouble(const char* s, double& out) {
  while (*s == ' ') ++s;
  const char* end = s + std::strlen(s);
  while (end > s && end[-1] == ' ') --end;
  if (s == end) return false;
  if (*s == '+') ++s;
  auto r = std::from_chars(s, end, out);
  return r.ec == std::errc() && r.ptr == end;
}

// A number in a workbook part that no workbook can hold (an attribute beyond any index,
// count or position, not a finite number): the file is damaged.
class ValueOutOfRange : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

long AttrLong(const pugi::xml_node& n, const char* name, long fallback) {
  pugi::xml_attribute a = n.attribute(name);
  if (!a) return fallback;
  // Nearly every such attribute (a cell's format index above all) is a few plain digits: read
  // them as they stand; anything else takes the number's full reading below, to the same value.
  const char* digits = a.value();
  long plain = 0;
  const char* at = digits;
  for (; *at >= '0' && *at <= '9' && at - digits < 9; ++at) plain = plain * 10 + (*at - '0');
  if (*at == '\0' && at != digits) return plain;
  double d = 0;
  if (!ParseDouble(a.value(), d)) return fallback;
  if (!(d >= -2147483647.0 && d <= 2147483647.0))
    throw ValueOutOfRange(std::string("the attribute ") + name + "=\"" + a.value() + "\" is out of range");
  return static_cast<long>(d);
}

double AttrDouble(const pugi::xml_node& n, const char* name, double fallback) {
  pugi::xml_attribute a = n.attribute(name);
  double d = 0;
  return a && ParseDouble(a.value(), d) ? d : fallback;
}

// Boolean attributes: "1"/"true" on, "0"/"false" off; an element without the attribute
// (e.g. <b/>) counts as on when `present_means_on`.
bool AttrBool(const pugi::xml_node& n, const char* name, bool fallback) {
  pugi::xml_attribute a = n.attribute(name);
  if (!a) return fallback;
  std::string v = a.value();
  return v == "1" || v == "true" || v == "on";
}

// Element name without its namespace prefix.
const char* Local(const pugi::xml_node& n) {
  const char* name = n.name();
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

pugi::xml_node Child(const pugi::xml_node& n, const char* local) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (std::strcmp(Local(c), local) == 0) return c;
  return {};
}

template <typename Fn>
void ForChildren(const pugi::xml_node& n, const char* local, Fn&& fn) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (std::strcmp(Local(c), local) == 0) fn(c);
}

// Attribute by local name (r:id and the like).
pugi::xml_attribute AttrLocal(const pugi::xml_node& n, const char* local) {
  for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
    const char* name = a.name();
    const char* colon = std::strrchr(name, ':');
    if (std::strcmp(colon ? colon + 1 : name, local) == 0) return a;
  }
  return {};
}

// All text of the <t> elements below a node, leaving out phonetic runs.
void CollectText(const pugi::xml_node& n, std::string& out) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
    const char* l = Local(c);
    if (std::strcmp(l, "t") == 0) out += c.text().get();
    else if (std::strcmp(l, "rPh") == 0 || std::strcmp(l, "phoneticPr") == 0) continue;
    else if (c.type() == pugi::node_element) CollectText(c, out);
  }
}

// --- Parts and relationships -----------------------------------------------------------

}  // namespace

namespace {

// The end of the markup that starts at `at` (just past its "<") and closes with `close`:
// just past the close, or the end of the text when it is not closed.
const char* PastClose(const char* at, const char* end, std::string_view close) {
  const std::string_view rest(at, static_cast<std::size_t>(end - at));
  const std::size_t found = rest.find(close);
  return found == std::string_view::npos ? end : at + found + close.size();
}

// Whether the text between two marks holds more than blanks: only such a text is kept.
bool HoldsMoreThanBlanks(const char* from, const char* to) {
  for (; from < to; ++from)
    if (*from != ' ' && *from != '\t' && *from != '\r' && *from != '\n') return true;
  return false;
}

}  // namespace

unsigned long long& PartParseBudgetForTest() {
  static unsigned long long bytes = 0;
  return bytes;
}

PartParseCost CountPartParseCost(const std::string& data) {
  PartParseCost cost;
  const char* at = data.data();
  const char* const end = at + data.size();
  // Where the text after the last markup starts, and whether that markup was a start tag
  // (its element keeps the text that follows it as its value, not as a node).
  const char* textFrom = at;
  bool afterStartTag = false;
  while ((at = static_cast<const char*>(std::memchr(at, '<', static_cast<std::size_t>(end - at)))) != nullptr) {
    if (!afterStartTag && at > textFrom && HoldsMoreThanBlanks(textFrom, at)) ++cost.texts;
    afterStartTag = false;
    ++cost.marks;
    textFrom = ++at;
    if (at == end) break;
    const char first = *at;
    if (first == '!' && end - at >= 8 && std::memcmp(at, "![CDATA[", 8) == 0) {  // a node of its own
      ++cost.texts;
      at = textFrom = PastClose(at + 8, end, "]]>");
      continue;
    }
    if (first == '!' && end - at >= 3 && at[1] == '-' && at[2] == '-') {  // a comment
      at = textFrom = PastClose(at + 3, end, "-->");
      continue;
    }
    if (first == '?') {  // a declaration or instruction
      at = textFrom = PastClose(at + 1, end, "?>");
      continue;
    }
    if (first == '/') {  // an end tag: the text after it starts past its ">"
      const char* close = at;
      while (close < end && *close != '>') ++close;
      textFrom = close == end ? end : close + 1;
      continue;
    }
    if (first == '!') {  // the document type: the rest of it counts as one text at most
      textFrom = at;
      continue;
    }
    ++cost.elements;
    if (end - at > 1 && first == 'c' && (at[1] == ' ' || at[1] == '>' || at[1] == '/')) ++cost.cellTags;
    // The tag's attributes: each "=" outside the quoted values, up to the ">" that ends it.
    char quote = 0;
    for (; at < end; ++at) {
      const char ch = *at;
      if (quote != 0) {
        if (ch == quote) quote = 0;
      } else if (ch == '"' || ch == '\'') {
        quote = ch;
      } else if (ch == '=') {
        ++cost.attributes;
      } else if (ch == '>' || ch == '<') {
        break;
      }
    }
    textFrom = at;
    if (at < end && *at == '>') {
      afterStartTag = at[-1] != '/';
      textFrom = ++at;
    }
  }
  if (!afterStartTag && end > textFrom && HoldsMoreThanBlanks(textFrom, end)) ++cost.texts;
  return cost;
}

namespace {

struct Reader {
  const ZipReader& zip;
  const String& name;
  // What the parts read so far cost, against the workbook limits (workbook_io.h).
  mutable unsigned long long unpacked = 0;
  mutable unsigned long long cells = 0;

  [[noreturn]] void Damaged(const std::string& why) const {
    throw WorkbookFileError(name + " is damaged and cannot be read: " + why + ".");
  }
  [[noreturn]] void TooLarge(const std::string& what) const {
    throw WorkbookFileError(name + " is too large to be read: " + what + ", far more than a workbook of this program holds.");
  }

  void CountCells(std::size_t more) const {
    cells += more;
    if (cells > kMaxWorkbookCells) TooLarge("it holds more than " + std::to_string(kMaxWorkbookCells) + " cells");
  }

  // A part parsed in place: the document points into the part's text, which it keeps.
  struct Parsed {
    std::unique_ptr<std::string> text;
    pugi::xml_document doc;
    pugi::xml_encoding encoding = pugi::encoding_auto;  // as the parse found it
    std::size_t cell_tags = 0;  // "<c" start tags: room for the cells of a sheet part
    pugi::xml_node Root() const { return doc.document_element(); }
  };

  // A part's text, unpacked within the workbook's bounds, with what its parsed document will
  // cost bounded before anything of it is parsed.
  Parsed Read(const std::string& part) const {
    Parsed parsed;
    try {
      parsed.text = std::make_unique<std::string>(zip.Read(part));
    } catch (const ZipPartTooLarge&) {
      TooLarge("the part " + part + " unpacks to more than " + std::to_string(kMaxPartSize >> 20) + " MB");
    } catch (const ZipProblem& e) {
      Damaged(e.what());
    }
    std::string& data = *parsed.text;
    unpacked += data.size();
    if (unpacked > kMaxWorkbookUnpackedBytes)
      TooLarge("its parts unpack to more than " + std::to_string(kMaxWorkbookUnpackedBytes >> 20) + " MB");
    // What the parsed document will cost is bounded before the part is parsed: its marks
    // (a number cell, <c><v>1</v></c>, has four) and its nodes and attributes together.
    const PartParseCost cost = CountPartParseCost(data);
    parsed.cell_tags = cost.cellTags;
    if (cost.marks > kMaxPartElements)
      TooLarge("the part " + part + " holds more than " + std::to_string(kMaxPartElements) + " elements");
    const unsigned long long budget = PartParseBudgetForTest() != 0 ? PartParseBudgetForTest() : kMaxPartParseBytes;
    if (cost.Bytes() > budget)
      TooLarge("the part " + part + " holds " + std::to_string(cost.elements) + " elements, " +
               std::to_string(cost.texts) + " texts and CDATA sections and " + std::to_string(cost.attributes) +
               " attributes, more than " + std::to_string(budget >> 20) + " MB once parsed");
    return parsed;
  }

  // Parses the first `size` bytes of the part's text in place as its document.
  void Parse(Parsed& parsed, const std::string& part, std::size_t size) const {
    const pugi::xml_parse_result r = parsed.doc.load_buffer_inplace(parsed.text->data(), size, kParseOptions);
    if (!r) Damaged("the part " + part + " is not well-formed (" + r.description() + ")");
    parsed.encoding = r.encoding;
  }

  // Parses `size` bytes at `at` in place as a piece of a part: elements side by side, in the
  // encoding the part was found in.
  void ParsePiece(pugi::xml_document& piece, const std::string& part, char* at, std::size_t size,
                  pugi::xml_encoding encoding) const {
    const pugi::xml_parse_result r = piece.load_buffer_inplace(at, size, kParseOptions | pugi::parse_fragment, encoding);
    if (!r) Damaged("the part " + part + " is not well-formed (" + r.description() + ")");
  }

  Parsed Load(const std::string& part) const {
    Parsed parsed = Read(part);
    Parse(parsed, part, parsed.text->size());
    return parsed;
  }

  // Texts are kept in their elements rather than in nodes of their own.
  static constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;
};

std::string Folder(const std::string& part) {
  size_t slash = part.rfind('/');
  return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// Resolves a relationship target against the folder of its source part.
std::string ResolveTarget(const std::string& base_folder, std::string target) {
  if (!target.empty() && target[0] == '/') return target.substr(1);
  std::string path = base_folder + target;
  // Collapse "x/../".
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    std::string piece = path.substr(start, slash - start);
    if (piece == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!piece.empty() && piece != ".") {
      parts.push_back(piece);
    }
    start = slash + 1;
  }
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
  return out;
}

struct Relationship {
  std::string type, target;
};

std::map<std::string, Relationship> ReadRelationships(const Reader& rd, const std::string& part) {
  std::map<std::string, Relationship> rels;
  std::string rels_part = Folder(part) + "_rels/" + part.substr(Folder(part).size()) + ".rels";
  if (!rd.zip.Has(rels_part)) return rels;
  const Reader::Parsed doc = rd.Load(rels_part);
  ForChildren(doc.Root(), "Relationship", [&](const pugi::xml_node& r) {
    std::string type = r.attribute("Type").value();
    size_t slash = type.rfind('/');
    rels[r.attribute("Id").value()] = {slash == std::string::npos ? type : type.substr(slash + 1),
                                       ResolveTarget(Folder(part), r.attribute("Target").value())};
  });
  return rels;
}

// --- Styles ------------------------------------------------------------------------------

const char* BuiltinNumberFormat(long id) {
  switch (id) {
    case 0: return "General";
    case 1: return "0";
    case 2: return "0.00";
    case 3: return "#,##0";
    case 4: return "#,##0.00";
    case 5: return "$#,##0_);($#,##0)";
    case 6: return "$#,##0_);[Red]($#,##0)";
    case 7: return "$#,##0.00_);($#,##0.00)";
    case 8: return "$#,##0.00_);[Red]($#,##0.00)";
    case 9: return "0%";
    case 10: return "0.00%";
    case 11: return "0.00E+00";
    case 12: return "# ?/?";
    case 13: return "# ?" "?/?" "?";
    case 14: return "m/d/yyyy";
    case 15: return "d-mmm-yy";
    case 16: return "d-mmm";
    case 17: return "mmm-yy";
    case 18: return "h:mm AM/PM";
    case 19: return "h:mm:ss AM/PM";
    case 20: return "h:mm";
    case 21: return "h:mm:ss";
    case 22: return "m/d/yyyy h:mm";
    case 37: return "#,##0 ;(#,##0)";
    case 38: return "#,##0 ;[Red](#,##0)";
    case 39: return "#,##0.00;(#,##0.00)";
    case 40: return "#,##0.00;[Red](#,##0.00)";
    case 45: return "mm:ss";
    case 46: return "[h]:mm:ss";
    case 47: return "mm:ss.0";
    case 48: return "##0.0E+0";
    case 49: return "@";
    default: return "General";
  }
}

// The standard 56-colour palette of indexed colours 8..63 (0..7 repeat the first eight).
const std::uint32_t kPalette[56] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

// A colour element as COLORREF; false for theme and automatic colours.
bool ReadColor(const pugi::xml_node& c, GridColor& out) {
  if (!c) return false;
  std::uint32_t rgb = 0;
  if (pugi::xml_attribute a = c.attribute("rgb")) {
    std::string v = a.value();
    if (v.size() == 8) v = v.substr(2);
    unsigned value = 0;
    auto r = std::from_chars(v.data(), v.data() + v.size(), value, 16);
    if (r.ec != std::errc() || v.size() != 6) return false;
    rgb = value;
  } else if (pugi::xml_attribute a = c.attribute("indexed")) {
    long i = a.as_int(-1);
    if (i >= 0 && i < 8) rgb = kPalette[i];
    else if (i >= 8 && i < 64) rgb = kPalette[i - 8];
    else return false;
  } else {
    return false;
  }
  out = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
  return true;
}

int PatternCode(const std::string& name) {
  static const char* names[] = {"none", "solid", "mediumGray", "darkGray", "lightGray", "darkHorizontal",
                                "darkVertical", "darkDown", "darkUp", "darkGrid", "darkTrellis",
                                "lightHorizontal", "lightVertical", "lightDown", "lightUp", "lightGrid",
                                "lightTrellis", "gray125", "gray0625"};
  for (int i = 0; i < 19; ++i)
    if (name == names[i]) return i;
  return 0;
}

int BorderCode(const std::string& name) {
  static const char* names[] = {"none", "thin", "medium", "dashed", "dotted", "thick", "double", "hair",
                                "mediumDashed", "dashDot", "mediumDashDot", "dashDotDot",
                                "mediumDashDotDot", "slantDashDot"};
  for (int i = 0; i < 14; ++i)
    if (name == names[i]) return i;
  return 0;
}

struct FontData {
  String name = "Calibri";
  double size = 11.0;
  bool bold = false, italic = false, underline = false;
  GridColor color = kColorBlack;
};
struct FillData {
  int pattern = 0;
  GridColor fore = kColorWhite, back = kColorWhite;
};
struct BorderData {
  GridBorderEdge left, right, top, bottom;
};

std::vector<GridStyle> ReadStyles(const Reader& rd, const std::string& part) {
  std::vector<GridStyle> styles;
  if (part.empty() || !rd.zip.Has(part)) {
    styles.emplace_back();
    return styles;
  }
  const Reader::Parsed doc = rd.Load(part);
  pugi::xml_node root = doc.Root();

  std::unordered_map<long, String> formats;
  ForChildren(Child(root, "numFmts"), "numFmt", [&](const pugi::xml_node& f) {
    formats[AttrLong(f, "numFmtId", -1)] = Text(f.attribute("formatCode").value());
  });

  std::vector<FontData> fonts;
  ForChildren(Child(root, "fonts"), "font", [&](const pugi::xml_node& f) {
    FontData d;
    if (auto n = Child(f, "name")) d.name = Text(n.attribute("val").value());
    if (auto n = Child(f, "sz")) d.size = AttrDouble(n, "val", d.size);
    if (auto n = Child(f, "b")) d.bold = AttrBool(n, "val", true);
    if (auto n = Child(f, "i")) d.italic = AttrBool(n, "val", true);
    if (auto n = Child(f, "u")) d.underline = std::string(n.attribute("val").value()) != "none";
    ReadColor(Child(f, "color"), d.color);
    fonts.push_back(d);
  });

  std::vector<FillData> fills;
  ForChildren(Child(root, "fills"), "fill", [&](const pugi::xml_node& f) {
    FillData d;
    if (auto p = Child(f, "patternFill")) {
      d.pattern = PatternCode(p.attribute("patternType").value());
      ReadColor(Child(p, "fgColor"), d.fore);
      ReadColor(Child(p, "bgColor"), d.back);
    }
    fills.push_back(d);
  });

  std::vector<BorderData> borders;
  ForChildren(Child(root, "borders"), "border", [&](const pugi::xml_node& b) {
    BorderData d;
    auto edge = [&](const char* name, GridBorderEdge& e) {
      pugi::xml_node n = Child(b, name);
      if (!n) return;
      e.style = BorderCode(n.attribute("style").value());
      ReadColor(Child(n, "color"), e.color);
    };
    edge("left", d.left);
    edge("right", d.right);
    edge("top", d.top);
    edge("bottom", d.bottom);
    borders.push_back(d);
  });

  ForChildren(Child(root, "cellXfs"), "xf", [&](const pugi::xml_node& xf) {
    GridStyle s;
    long fmt = AttrLong(xf, "numFmtId", 0);
    auto it = formats.find(fmt);
    s.number_format = it != formats.end() ? it->second : String(BuiltinNumberFormat(fmt));
    long font = AttrLong(xf, "fontId", 0);
    if (font >= 0 && static_cast<size_t>(font) < fonts.size()) {
      const FontData& f = fonts[static_cast<size_t>(font)];
      s.font_name = f.name;
      s.font_size = f.size;
      s.bold = f.bold;
      s.italic = f.italic;
      s.underline = f.underline;
      s.font_color = f.color;
    }
    long fill = AttrLong(xf, "fillId", 0);
    if (fill >= 0 && static_cast<size_t>(fill) < fills.size() && fill != 1) {
      const FillData& f = fills[static_cast<size_t>(fill)];
      s.fill_pattern = f.pattern;
      s.fill_fore = f.fore;
      s.fill_back = f.back;
    }
    long border = AttrLong(xf, "borderId", 0);
    if (border >= 0 && static_cast<size_t>(border) < borders.size()) {
      const BorderData& b = borders[static_cast<size_t>(border)];
      s.border_left = b.left;
      s.border_right = b.right;
      s.border_top = b.top;
      s.border_bottom = b.bottom;
    }
    if (pugi::xml_node a = Child(xf, "alignment")) {
      std::string h = a.attribute("horizontal").value();
      if (h == "left") s.h_align = kHAlignLeft;
      else if (h == "center") s.h_align = kHAlignCenter;
      else if (h == "right") s.h_align = kHAlignRight;
      else if (h == "fill") s.h_align = kHAlignFill;
      else if (h == "justify" || h == "distributed") s.h_align = kHAlignJustify;
      else if (h == "centerContinuous") s.h_align = kHAlignCenterAcross;
      std::string v = a.attribute("vertical").value();
      if (v == "top") s.v_align = kVAlignTop;
      else if (v == "center") s.v_align = kVAlignCenter;
      s.word_wrap = AttrBool(a, "wrapText", false);
      long rot = AttrLong(a, "textRotation", 0);
      s.orientation = rot == 255 ? 1 : rot == 90 ? 2 : rot == 180 ? 3 : 0;
    }
    if (pugi::xml_node p = Child(xf, "protection")) {
      s.locked = AttrBool(p, "locked", true);
      s.hidden = AttrBool(p, "hidden", false);
    }
    styles.push_back(s);
  });
  if (styles.empty()) styles.emplace_back();
  return styles;
}

// --- Cell references -----------------------------------------------------------------------

// "B12" -> row 12, col 2. False for anything else.
bool CellRef(const char* s, Long& row, Long& col) {
  long c = 0, r = 0;
  const char* p = s;
  while ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z')) {
    c = c * 26 + ((*p & 0x1F));
    if (c > 16384) return false;
    ++p;
  }
  if (p == s || !*p) return false;
  while (*p >= '0' && *p <= '9') {
    r = r * 10 + (*p - '0');
    if (r > 1048576) return false;
    ++p;
  }
  if (*p || r < 1) return false;
  row = static_cast<Long>(r);
  col = static_cast<Long>(c);
  return true;
}

// Splits a defined name's formula at the commas between its areas.
std::vector<std::string> SplitAreas(const std::string& formula) {
  std::vector<std::string> parts;
  std::string cur;
  bool quoted = false;
  for (char ch : formula) {
    if (ch == '\'') quoted = !quoted;
    if (ch == ',' && !quoted) {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

// One area of a defined name as the grid's range text ("A1:H25", "5:7"); "" when the
// area does not fit the grid or cannot be read.
String AreaText(std::string area, bool rows_only) {
  size_t bang = area.rfind('!');
  if (bang != std::string::npos) area = area.substr(bang + 1);
  String text = Utf8ToCp1252(area);
  try {
    std::vector<GridRange> ranges = ParseGridReference(text);
    if (ranges.empty()) return String();
    const GridRange& r = ranges.front();
    if (rows_only && !r.WholeRows()) return String();
    return GridRangeText(r);
  } catch (const BasicError&) {
    return String();
  }
}

// --- Sheet rows in pieces ------------------------------------------------------------------

enum class Markup { kStartTag, kEmptyTag, kEndTag, kOther };

// The markup starting at text[at] ("<"): what it is, its name and the index just past it;
// npos when it does not end.
std::size_t SkipMarkup(std::string_view text, std::size_t at, Markup& kind, std::string_view& name) {
  constexpr std::size_t npos = std::string_view::npos;
  const std::string_view rest = text.substr(at);
  auto past = [&](std::string_view close, std::size_t from) {
    const std::size_t found = text.find(close, from);
    return found == npos ? npos : found + close.size();
  };
  kind = Markup::kOther;
  if (rest.starts_with("<!--")) return past("-->", at + 4);
  if (rest.starts_with("<![CDATA[")) return past("]]>", at + 9);
  if (rest.starts_with("<?")) return past("?>", at + 2);
  char quote = 0;
  if (rest.starts_with("<!")) {  // the document type, with its internal subset in brackets
    int brackets = 0;
    for (std::size_t i = at + 2; i < text.size(); ++i) {
      const char ch = text[i];
      if (quote != 0) {
        if (ch == quote) quote = 0;
      } else if (ch == '"' || ch == '\'') {
        quote = ch;
      } else if (ch == '[') {
        ++brackets;
      } else if (ch == ']') {
        --brackets;
      } else if (ch == '>' && brackets <= 0) {
        return i + 1;
      }
    }
    return npos;
  }
  const bool endTag = rest.starts_with("</");
  const std::size_t nameAt = at + (endTag ? 2 : 1);
  std::size_t i = nameAt;
  while (i < text.size() && std::strchr(" \t\r\n/>", text[i]) == nullptr) ++i;
  name = text.substr(nameAt, i - nameAt);
  for (; i < text.size(); ++i) {
    const char ch = text[i];
    if (quote != 0) {
      if (ch == quote) quote = 0;
    } else if (ch == '"' || ch == '\'') {
      quote = ch;
    } else if (ch == '>') {
      kind = endTag ? Markup::kEndTag : text[i - 1] == '/' ? Markup::kEmptyTag : Markup::kStartTag;
      return i + 1;
    }
  }
  return npos;
}

}  // namespace

bool FindSheetRows(std::string_view text, std::size_t pieceBytes, SheetRowSpan& span) {
  // A NUL ends the text for the parser, and UTF-16 or UTF-32 holds NULs: parsed whole.
  if (text.find('\0') != std::string_view::npos) return false;
  constexpr std::size_t npos = std::string_view::npos;
  std::size_t depth = 0;  // the elements open
  bool rootSeen = false;
  bool inRows = false;
  std::size_t pieceStart = 0;
  for (std::size_t at = text.find('<'); at != npos; at = text.find('<', at)) {
    Markup kind = Markup::kOther;
    std::string_view name;
    const std::size_t past = SkipMarkup(text, at, kind, name);
    if (past == npos) return false;
    if (kind == Markup::kOther && depth > 0 && text.compare(at, 2, "<!") == 0 && text.compare(at, 4, "<!--") != 0 &&
        text.compare(at, 9, "<![CDATA[") != 0)
      return false;  // a document type inside the root: the whole parse refuses it
    if (kind == Markup::kStartTag || kind == Markup::kEmptyTag) {
      // The root is the first element: one ended before the rows has no rows of its own.
      if (depth == 0 && (kind == Markup::kEmptyTag || rootSeen)) return false;
      rootSeen = true;
      const std::size_t colon = name.rfind(':');
      if (!inRows && depth == 1 && name.substr(colon == npos ? 0 : colon + 1) == "sheetData") {
        if (kind == Markup::kEmptyTag) return false;
        inRows = true;
        span.begin = pieceStart = past;
      }
      if (kind == Markup::kStartTag) ++depth;
    } else if (kind == Markup::kEndTag) {
      if (depth == 0) return false;
      if (--depth == 1 && inRows) {  // the end of the rows
        span.end = at;
        if (at > pieceStart || span.cuts.empty()) span.cuts.push_back(at);
        return true;
      }
    }
    if (inRows && depth == 2 && past - pieceStart >= pieceBytes) {
      span.cuts.push_back(past);
      pieceStart = past;
    }
    at = past;
  }
  return false;
}

namespace {

// --- Worksheets ----------------------------------------------------------------------------

// The cell format a cell, row or column names by its index: the workbook's default (0) unless
// the index names one of the workbook's formats.
std::uint32_t KnownStyle(long index, const std::vector<GridStyle>& styles) {
  return index > 0 && index < static_cast<long>(styles.size()) ? static_cast<std::uint32_t>(index) : 0u;
}

// What the cells of a sheet are read against.
struct SheetCellSources {
  const std::vector<std::string>& strings;
  const std::vector<GridStyle>& styles;
  bool date1904;
  // The workbook asks to be recalculated when it is opened (calcPr fullCalcOnLoad): the value
  // stored with a formula is then not its value (a program that does not calculate stores 0).
  bool recalculate;
  const String& sheetName;  // for what a refusal names
};

// Where the rows of a parsed sheet part stand: in its sheetData, or (in pieces) moved `moved`
// bytes behind the rest of the part.
struct SheetRowsPlace {
  bool inPieces = false;
  SheetRowSpan span;
  std::size_t moved = 0;
};

// The rows, nearly all of a large sheet, are parsed a piece at a time, so that what the
// sheet costs beyond its text is its cells and one piece's document: they are moved behind
// the rest of the part, which is parsed whole (its sheetData left empty). A part no larger
// than a piece is parsed whole at once: its rows would be one piece, and the walk and the
// move would only cost time.
SheetRowsPlace ParseSheetPart(const Reader& rd, const std::string& part, Reader::Parsed& doc) {
  std::string& text = *doc.text;
  SheetRowsPlace rows;
  rows.inPieces = text.size() > SheetRowPieceBytes() && FindSheetRows(text, SheetRowPieceBytes(), rows.span);
  if (rows.inPieces) {
    rows.moved = text.size() - rows.span.end;
    std::rotate(text.begin() + static_cast<std::ptrdiff_t>(rows.span.begin),
                text.begin() + static_cast<std::ptrdiff_t>(rows.span.end), text.end());
    rd.Parse(doc, part, rows.span.begin + rows.moved);
  } else {
    rd.Parse(doc, part, text.size());
  }
  return rows;
}

// The sheet's view: whether its tab is selected, its zoom and its frozen panes.
void ReadSheetView(const pugi::xml_node& root, WorkbookSheetData& sheet) {
  pugi::xml_node views = Child(root, "sheetViews");
  if (!views) return;
  pugi::xml_node view = Child(views, "sheetView");
  sheet.selected = AttrBool(view, "tabSelected", false);
  long zoom = AttrLong(view, "zoomScale", 100);
  sheet.zoom = zoom >= 10 && zoom <= 400 ? static_cast<int>(zoom) : 100;
  if (pugi::xml_node pane = Child(view, "pane")) {
    std::string state = pane.attribute("state").value();
    if (state == "frozen" || state == "frozenSplit") {
      sheet.frozen_cols = static_cast<Long>(std::clamp(AttrLong(pane, "xSplit", 0), 0L, static_cast<long>(kMaxGridCols)));
      sheet.frozen_rows = static_cast<Long>(std::clamp(AttrLong(pane, "ySplit", 0), 0L, static_cast<long>(kMaxGridRows)));
    }
  }
}

// The columns' widths, visibility and formats, within the grid's columns.
void ReadColumns(const pugi::xml_node& root, const std::vector<GridStyle>& styles, WorkbookSheetData& sheet) {
  ForChildren(Child(root, "cols"), "col", [&](const pugi::xml_node& c) {
    long first = std::max(1L, AttrLong(c, "min", 1));
    long last = std::min(AttrLong(c, "max", first), static_cast<long>(kMaxGridCols));
    bool has_width = static_cast<bool>(c.attribute("width"));
    Long width = has_width ? ExcelWidthToGridWidth(AttrDouble(c, "width", 0)) : 0;
    bool hidden = AttrBool(c, "hidden", false);
    std::uint32_t style = KnownStyle(AttrLong(c, "style", 0), styles);
    for (long col = first; col <= last; ++col) {
      if (has_width) sheet.col_widths[static_cast<Long>(col)] = width;
      if (hidden) sheet.hidden_cols.insert(static_cast<Long>(col));
      if (style) sheet.col_styles[static_cast<Long>(col)] = style;
    }
  });
}

// The height, visibility and format of the row numbered `row_no`, one the grid holds.
void ReadRowFormat(const Reader& rd, const pugi::xml_node& row, Long row_no, const std::vector<GridStyle>& styles,
                   WorkbookSheetData& sheet) {
  if (AttrBool(row, "customHeight", false) && row.attribute("ht")) {
    const double ht = AttrDouble(row, "ht", 12.75);
    if (!(ht >= 0 && ht <= 409.5)) rd.Damaged("a row height is out of range");
    sheet.row_heights[row_no] = static_cast<Long>(std::lround(ht * 20.0));
  }
  if (AttrBool(row, "hidden", false)) sheet.hidden_rows.insert(row_no);
  if (AttrBool(row, "customFormat", false))
    if (std::uint32_t s = KnownStyle(AttrLong(row, "s", 0), styles)) sheet.row_styles[row_no] = s;
}

// The value of a cell of the type `t` whose value element holds `value`; a value no workbook
// holds is refused.
void ReadCellValue(const Reader& rd, std::string_view t, const char* value, const SheetCellSources& from,
                   WorkbookCellData& cell) {
  if (t == "s") {
    double index = -1;
    if (!ParseDouble(value, index) || !(index >= 0 && index < static_cast<double>(from.strings.size())) ||
        index != std::floor(index))
      rd.Damaged("a cell refers to a missing shared string");
    cell.type = GridCellType::kText;
    cell.text = Text(from.strings[static_cast<size_t>(index)]);
  } else if (t == "b") {
    cell.type = GridCellType::kText;
    cell.text = std::strcmp(value, "1") == 0 || std::strcmp(value, "true") == 0 ? "TRUE" : "FALSE";
  } else if (t == "str" || t == "e") {
    cell.type = GridCellType::kText;
    cell.text = Text(value);
  } else if (t == "d") {
    int y = 0, m = 0, d = 0;
    if (std::sscanf(value, "%d-%d-%d", &y, &m, &d) == 3) {
      cell.type = GridCellType::kNumber;
      cell.number = GridDateSerial(y, m, d);
    } else {
      cell.type = GridCellType::kText;
      cell.text = Text(value);
    }
  } else {
    double number = 0;
    if (*value == '\0') {
      // a formatted blank
    } else if (!ParseDouble(value, number)) {
      rd.Damaged("the cell value " + std::string(value) + " is no number");
    } else {
      cell.type = GridCellType::kNumber;
      if (from.date1904 && CachedNumberPicture(from.styles[cell.style].number_format)->IsDate()) number += 1462;
      cell.number = number;
    }
  }
}

// A formula is a plain number when it is one: an optional sign and a number ("-47600",
// "+1.5", "1E5"), after its "=" when it is written with one.
bool PlainNumberFormula(std::string text, std::string& number) {
  std::size_t at = text.find_first_not_of(' ');
  if (at != std::string::npos && text[at] == '=') ++at;
  text = at == std::string::npos ? std::string() : text.substr(at);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  const std::size_t digits = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
  if (digits >= text.size() || !((text[digits] >= '0' && text[digits] <= '9') || text[digits] == '.')) return false;
  double value = 0;
  if (!ParseDouble(text.c_str(), value) || !std::isfinite(value)) return false;
  number = text[0] == '+' ? text.substr(1) : text;
  return true;
}

// A formula cell whose stored value is not its value: saved without one (as a program that
// does not calculate writes it), or in a workbook that asks to be recalculated when opened. A
// plain number is that number; any other formula this reader does not work out, so the
// workbook is refused naming the sheet, the cell and the formula, rather than the cell being
// read as a blank or as a stale stored value that would pass for the formula's own.
void ReadFormulaWithoutValue(const Reader& rd, const pugi::xml_node& f, bool valueStored, WorkbookCellData& cell,
                             const SheetCellSources& from) {
  const std::string formula = f.text().get();
  std::string number;
  if (PlainNumberFormula(formula, number)) {
    ReadCellValue(rd, "n", number.c_str(), from, cell);
    return;
  }
  const String shown = formula.empty() ? String("a formula shared with another cell")
                                       : "the formula =" + Text(formula[0] == '=' ? formula.substr(1) : formula);
  const String where = rd.name + ": cell " + GridColumnLetters(cell.col) + std::to_string(cell.row) + " of the sheet \"" +
                       from.sheetName + "\" holds " + shown;
  const String why = valueStored
                         ? String(", and the workbook asks to be recalculated when it is opened, so the value saved "
                                  "with the formula is not its value; this program does not work the formula out")
                         : String(" without its value, which this program does not work out");
  throw WorkbookFileError(where + why +
                          ". Open the workbook in the spreadsheet program and save it there, so that it keeps the "
                          "value of every formula; then read it again.");
}

// The cell `c` of the row numbered `row_no`, standing after the column `prev_col` unless its
// reference says where it stands.
WorkbookCellData ReadCell(const Reader& rd, const pugi::xml_node& c, Long row_no, Long prev_col,
                          const SheetCellSources& from) {
  Long r = row_no, col = prev_col + 1;
  if (pugi::xml_attribute ref = c.attribute("r")) {
    if (!CellRef(ref.value(), r, col)) rd.Damaged(std::string("the cell reference ") + ref.value() + " is invalid");
    if (r != row_no) rd.Damaged(std::string("the cell ") + ref.value() + " stands in the wrong row");
  }
  WorkbookCellData cell;
  cell.row = r;
  cell.col = col;
  cell.style = KnownStyle(AttrLong(c, "s", 0), from.styles);
  const std::string_view t = c.attribute("t").value();
  if (t == "inlineStr") {
    std::string s;
    CollectText(Child(c, "is"), s);
    cell.type = GridCellType::kText;
    cell.text = Text(s);
    return cell;
  }
  // The value and the formula, found in one walk of the cell's children (the first of each).
  pugi::xml_node v, f;
  for (pugi::xml_node n = c.first_child(); n; n = n.next_sibling()) {
    const char* local = Local(n);
    if (!v && local[0] == 'v' && local[1] == '\0') v = n;
    else if (!f && local[0] == 'f' && local[1] == '\0') f = n;
  }
  const char* value = v ? v.text().get() : "";
  if (f) {
    // A formula that is a plain number ("=47600") is that number, whatever value was saved
    // with it and whether or not the workbook asks to be recalculated: a program that does not
    // calculate stores 0 beside it.
    std::string number;
    if (PlainNumberFormula(f.text().get(), number)) {
      ReadCellValue(rd, "n", number.c_str(), from, cell);
      return cell;
    }
    // Any other formula's value is the one the program that saved it stored, unless the
    // workbook asks to be recalculated; an empty text is the value of a formula giving text,
    // never of one giving a number.
    const bool stored = v && (*value != '\0' || t == "str" || t == "s");
    if (!stored || from.recalculate) {
      ReadFormulaWithoutValue(rd, f, stored, cell, from);
      return cell;
    }
  }
  if (v) ReadCellValue(rd, t, value, from, cell);
  return cell;
}

// Keeps a cell read: one with a value widens the sheet's extent; a blank is kept for its
// format only where the grid holds it.
void KeepCell(const Reader& rd, WorkbookCellData cell, WorkbookSheetData& sheet) {
  if (cell.type != GridCellType::kEmpty) {
    sheet.last_row = std::max(sheet.last_row, cell.row);
    sheet.last_col = std::max(sheet.last_col, cell.col);
  } else if (cell.style == 0 || cell.row > kMaxGridRows || cell.col > kMaxGridCols) {
    return;  // nothing to keep
  }
  rd.CountCells(1);
  sheet.cells.push_back(std::move(cell));
}

// The row `row`, numbered after `prev_row` unless it says its number, and its cells; returns
// its number.
Long ReadRow(const Reader& rd, const pugi::xml_node& row, Long prev_row, const SheetCellSources& from,
             WorkbookSheetData& sheet) {
  const Long row_no = static_cast<Long>(AttrLong(row, "r", prev_row + 1));
  if (row_no < 1 || row_no > 1048576) rd.Damaged("a row number is out of range");
  if (row_no <= kMaxGridRows) ReadRowFormat(rd, row, row_no, from.styles, sheet);
  Long col_no = 0;
  for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
    if (std::strcmp(Local(c), "c") != 0) continue;
    WorkbookCellData cell = ReadCell(rd, c, row_no, col_no, from);
    col_no = cell.col;
    KeepCell(rd, std::move(cell), sheet);
  }
  return row_no;
}

// The rows among the children of `parent`, numbered on from `row_no`; returns the last number.
Long ReadRowsIn(const Reader& rd, const pugi::xml_node& parent, Long row_no, const SheetCellSources& from,
                WorkbookSheetData& sheet) {
  for (pugi::xml_node row = parent.first_child(); row; row = row.next_sibling())
    if (std::strcmp(Local(row), "row") == 0) row_no = ReadRow(rd, row, row_no, from, sheet);
  return row_no;
}

// The sheet's rows: from its sheetData, or piece by piece from behind the rest of the part,
// numbered on across the pieces.
void ReadSheetRows(const Reader& rd, const std::string& part, const Reader::Parsed& doc, const SheetRowsPlace& rows,
                   const SheetCellSources& from, WorkbookSheetData& sheet) {
  if (!rows.inPieces) {
    ReadRowsIn(rd, Child(doc.Root(), "sheetData"), 0, from, sheet);
    return;
  }
  Long row_no = 0;
  std::size_t at = rows.span.begin + rows.moved;
  for (const std::size_t cut : rows.span.cuts) {
    const std::size_t to = cut + rows.moved;
    pugi::xml_document piece;
    rd.ParsePiece(piece, part, doc.text->data() + at, to - at, doc.encoding);
    row_no = ReadRowsIn(rd, piece, row_no, from, sheet);
    at = to;
  }
}

// The print setup `p` as the sheet's margins, page setup, header and footer and row breaks
// change it.
GridPrintSettings ReadPrintSetup(const pugi::xml_node& root, GridPrintSettings p) {
  if (pugi::xml_node m = Child(root, "pageMargins")) {
    p.margin_left = AttrDouble(m, "left", p.margin_left);
    p.margin_right = AttrDouble(m, "right", p.margin_right);
    p.margin_top = AttrDouble(m, "top", p.margin_top);
    p.margin_bottom = AttrDouble(m, "bottom", p.margin_bottom);
    p.header_margin = AttrDouble(m, "header", p.header_margin);
    p.footer_margin = AttrDouble(m, "footer", p.footer_margin);
  }
  bool fit = false;
  if (pugi::xml_node pr = Child(root, "sheetPr"))
    if (pugi::xml_node ps = Child(pr, "pageSetUpPr")) fit = AttrBool(ps, "fitToPage", false);
  if (pugi::xml_node ps = Child(root, "pageSetup")) {
    p.landscape = std::string(ps.attribute("orientation").value()) == "landscape";
    p.paper_size = static_cast<int>(AttrLong(ps, "paperSize", p.paper_size));
    long scale = AttrLong(ps, "scale", 100);
    if (scale >= 10 && scale <= 400) p.fit_scale = static_cast<int>(scale);
    if (fit) {
      p.fit_pages_wide = static_cast<int>(AttrLong(ps, "fitToWidth", 1));
      p.fit_pages_tall = static_cast<int>(AttrLong(ps, "fitToHeight", 1));
    }
  }
  if (fit) p.fit_to_pages = true;
  if (pugi::xml_node hf = Child(root, "headerFooter")) {
    // Text before any section code is centred; a leading "&C" says the same.
    auto section_text = [](const char* raw) {
      String t = Text(raw);
      return t.rfind("&C", 0) == 0 ? t.substr(2) : t;
    };
    p.header_text = section_text(Child(hf, "oddHeader").text().get());
    p.footer_text = section_text(Child(hf, "oddFooter").text().get());
  }
  ForChildren(Child(root, "rowBreaks"), "brk", [&](const pugi::xml_node& b) {
    long after = AttrLong(b, "id", 0);
    if (after >= 1 && after < kMaxGridRows) p.row_page_breaks.insert(static_cast<Long>(after + 1));
  });
  return p;
}

// The worksheet `part` into `sheet`: its view, columns, rows and cells, and print setup.
void ReadSheet(const Reader& rd, const std::string& part, const std::vector<std::string>& strings,
               const std::vector<GridStyle>& styles, bool date1904, bool recalculate, WorkbookSheetData& sheet) {
  Reader::Parsed doc = rd.Read(part);
  const SheetRowsPlace rows = ParseSheetPart(rd, part, doc);
  const pugi::xml_node root = doc.Root();
  sheet.cells.reserve(std::min<unsigned long long>(doc.cell_tags, kMaxWorkbookCells - std::min(rd.cells, kMaxWorkbookCells)));
  ReadSheetView(root, sheet);
  ReadColumns(root, styles, sheet);
  ReadSheetRows(rd, part, doc, rows, SheetCellSources{strings, styles, date1904, recalculate, sheet.name}, sheet);
  sheet.print = ReadPrintSetup(root, sheet.print);
}

}  // namespace

void RefuseSheetCount(const String& name, std::size_t sheets) {
  throw WorkbookFileError(name + " holds " + std::to_string(sheets) + " sheets, more than the " +
                          std::to_string(kMaxWorkbookSheets) + " a workbook of this program may hold; it was not read.");
}

std::size_t& SheetRowPieceBytes() {
  static std::size_t bytes = 1u << 20;
  return bytes;
}

WorkbookData ReadXlsxParts(const std::string& bytes, const String& name) {
  std::unique_ptr<ZipReader> zip;
  try {
    zip = std::make_unique<ZipReader>(bytes);
  } catch (const ZipProblem& e) {
    throw WorkbookFileError(name + " is damaged and cannot be read: " + e.what() + ".");
  }
  Reader rd{*zip, name};

  // The workbook part, from the package relationships (or its usual place).
  std::string workbook_part;
  for (const auto& [id, rel] : ReadRelationships(rd, "")) {
    (void)id;
    if (rel.type == "officeDocument") workbook_part = rel.target;
  }
  if (workbook_part.empty() && zip->Has("xl/workbook.xml")) workbook_part = "xl/workbook.xml";
  if (workbook_part.empty() || !zip->Has(workbook_part))
    throw WorkbookFileError(name + " is not an Excel workbook (the file holds no workbook part).");

  std::map<std::string, Relationship> rels = ReadRelationships(rd, workbook_part);
  std::string styles_part, strings_part;
  for (const auto& [id, rel] : rels) {
    (void)id;
    if (rel.type == "styles") styles_part = rel.target;
    if (rel.type == "sharedStrings") strings_part = rel.target;
  }
  if (styles_part.empty() && zip->Has(Folder(workbook_part) + "styles.xml")) styles_part = Folder(workbook_part) + "styles.xml";
  if (strings_part.empty() && zip->Has(Folder(workbook_part) + "sharedStrings.xml"))
    strings_part = Folder(workbook_part) + "sharedStrings.xml";

  WorkbookData data;
  data.styles = ReadStyles(rd, styles_part);

  std::vector<std::string> strings;
  if (!strings_part.empty() && zip->Has(strings_part)) {
    const Reader::Parsed doc = rd.Load(strings_part);
    unsigned long long total = 0;
    ForChildren(doc.Root(), "si", [&](const pugi::xml_node& si) {
      std::string s;
      CollectText(si, s);
      total += s.size();
      if (strings.size() >= kMaxSharedStrings || total > kMaxSharedStringBytes)
        rd.TooLarge("its shared strings exceed " + std::to_string(kMaxSharedStrings) + " strings or " +
                    std::to_string(kMaxSharedStringBytes >> 20) + " MB");
      strings.push_back(std::move(s));
    });
  }

  const Reader::Parsed wb = rd.Load(workbook_part);
  pugi::xml_node root = wb.Root();
  bool date1904 = false;
  if (pugi::xml_node pr = Child(root, "workbookPr")) date1904 = AttrBool(pr, "date1904", false);
  bool recalculate = false;
  if (pugi::xml_node calc = Child(root, "calcPr")) recalculate = AttrBool(calc, "fullCalcOnLoad", false);
  long active_tab = 0;
  if (pugi::xml_node views = Child(root, "bookViews"))
    active_tab = AttrLong(Child(views, "workbookView"), "activeTab", 0);

  // Sheets in their order; `position` maps the workbook's sheet index to ours.
  auto worksheet = [&](const pugi::xml_node& s) {
    auto rel = rels.find(AttrLocal(s, "id").value());
    return rel != rels.end() && rel->second.type == "worksheet" ? rel : rels.end();
  };
  std::size_t worksheets = 0;
  ForChildren(Child(root, "sheets"), "sheet", [&](const pugi::xml_node& s) { worksheets += worksheet(s) != rels.end(); });
  if (worksheets > kMaxWorkbookSheets) RefuseSheetCount(name, worksheets);
  std::vector<long> position;
  ForChildren(Child(root, "sheets"), "sheet", [&](const pugi::xml_node& s) {
    auto rel = worksheet(s);
    if (rel == rels.end()) {
      position.push_back(-1);  // chart sheets and the like are passed over
      return;
    }
    WorkbookSheetData sheet;
    sheet.name = Text(s.attribute("name").value());
    ReadSheet(rd, rel->second.target, strings, data.styles, date1904, recalculate, sheet);
    position.push_back(static_cast<long>(data.sheets.size()));
    data.sheets.push_back(std::move(sheet));
  });
  if (data.sheets.empty()) throw WorkbookFileError(name + " is not an Excel workbook (it holds no worksheet).");

  ForChildren(Child(root, "definedNames"), "definedName", [&](const pugi::xml_node& d) {
    std::string n = d.attribute("name").value();
    long local = AttrLong(d, "localSheetId", -1);
    if (local < 0 || static_cast<size_t>(local) >= position.size() || position[static_cast<size_t>(local)] < 0) return;
    WorkbookSheetData& sheet = data.sheets[static_cast<size_t>(position[static_cast<size_t>(local)])];
    if (n == "_xlnm.Print_Area") {
      std::vector<std::string> areas = SplitAreas(d.text().get());
      if (!areas.empty()) sheet.print.print_range = AreaText(areas.front(), false);
    } else if (n == "_xlnm.Print_Titles") {
      for (const auto& area : SplitAreas(d.text().get()))
        if (String t = AreaText(area, true); !t.empty()) sheet.print.repeat_titles = t;
    }
  });

  if (active_tab >= 0 && static_cast<size_t>(active_tab) < position.size() && position[static_cast<size_t>(active_tab)] >= 0)
    data.active_sheet = static_cast<Long>(position[static_cast<size_t>(active_tab)] + 1);
  return data;
}

WorkbookData ReadXlsx(const std::string& bytes, const String& name) {
  try {
    return ReadXlsxParts(bytes, name);
  } catch (const ValueOutOfRange& e) {
    throw WorkbookFileError(name + " is damaged and cannot be read: " + e.what() + ".");
  }
}

}  // namespace tw::gridio_detail
