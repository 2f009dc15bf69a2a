// The two workbook readers (internal to gridio; use ReadWorkbookFile / ReadWorkbookBytes).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gridio/workbook_data.h"
#include "platform/gridio/workbook_io.h"

namespace tw::gridio_detail {

// What parsing one XML part costs, counted before it is parsed: its markup marks ("<"), the
// start tags that become element nodes of the parsed document and the attributes of those
// tags (each its own record), the CDATA sections and runs of text that become nodes of their
// own (every CDATA section, and every text holding more than blanks except the first text of
// an element, which the element keeps), and the bytes of those nodes and records together,
// which kMaxPartParseBytes bounds. Comments, instructions and end tags become no node; the
// markup inside a CDATA section, comment or instruction is passed over.
struct PartParseCost {
  std::size_t marks = 0;
  std::size_t elements = 0;
  std::size_t texts = 0;
  std::size_t attributes = 0;
  std::size_t cellTags = 0;  // "<c" start tags: room for the cells of a sheet part
  unsigned long long Bytes() const {
    return (static_cast<unsigned long long>(elements) + texts) * kParsedElementBytes +
           static_cast<unsigned long long>(attributes) * kParsedAttributeBytes;
  }
};
PartParseCost CountPartParseCost(const std::string& data);
// For tests: the parse budget of a part; 0 (as it starts) stands for kMaxPartParseBytes.
unsigned long long& PartParseBudgetForTest();

// A sheet's rows are parsed a piece of about this many bytes at a time (1 MiB), so that a
// large sheet costs its text, its cells and one piece's document rather than a document of
// the whole sheet. Tests make the pieces small.
std::size_t& SheetRowPieceBytes();

// The most worksheets a workbook may hold: as many as a grid holds (the limits of
// workbook_io.h bound the rest). A workbook of more is refused, naming the file.
inline constexpr std::size_t kMaxWorkbookSheets = 256;
[[noreturn]] void RefuseSheetCount(const String& name, std::size_t sheets);

// Where the rows of a sheet part stand: the content of the first sheetData element below the
// root, and the ends of the pieces it is parsed in, each cut between two of its children once
// it holds `pieceBytes`; the last piece ends where the content ends. Only the markup is
// walked (comments, CDATA sections, processing instructions, the document type and quoted
// attribute values are passed over whole), so a piece holds whole rows, and each piece and
// the rest of the part are well-formed exactly when the part is.
struct SheetRowSpan {
  std::size_t begin = 0, end = 0;
  std::vector<std::size_t> cuts;
};
// False when the part has no rows to parse apart (no sheetData with content), holds NULs (a
// text in UTF-16 or UTF-32 among them) or a document type inside its root, or its markup does
// not end: it is then parsed whole, and the parse says what is wrong with it.
bool FindSheetRows(std::string_view text, std::size_t pieceBytes, SheetRowSpan& span);

// An Office Open XML workbook held in memory. Raises WorkbookFileError.
WorkbookData ReadXlsx(const std::string& bytes, const String& name);
// An Excel 97-2003 workbook (OLE2 compound file) held in memory. Raises WorkbookFileError.
WorkbookData ReadXls(const std::string& bytes, const String& name);

}  // namespace tw::gridio_detail
