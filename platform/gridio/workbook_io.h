// Reading and writing the grid's workbooks (ReadWorkbook, WriteWorkbook).
//
// Writing: every workbook is an Office Open XML workbook (.xlsx) with the sheets' names,
// numbers as numbers, texts (CP1252 -> UTF-8), number formats, fonts, alignment, fills,
// borders, column widths, row heights, hidden rows and columns, frozen panes and the
// print setup (orientation, paper, margins, header and footer, print area, repeated
// rows, fit to pages, page breaks). The file is replaced atomically: the new content is
// written to a temporary file in the target folder and renamed over the target. A path
// ending in ".xls" is written as ".xlsx" under the same base name (WorkbookWritePath);
// the program's own names (".xlp") are kept.
//
// Reading chooses the format from the content, never from the name: a ZIP container is
// read as an xlsx workbook, an OLE2 compound file as an Excel 97-2003 workbook; anything
// else is refused. A file that cannot be read raises WorkbookFileError, whose text is
// the grid's "Invalid file." and whose Detail() names the file and the reason; a workbook
// with cells beyond the grid's 65,536 rows or 256 columns raises "Invalid cell
// reference.". In both cases the grid keeps what it held.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/basic/error.h"
#include "platform/basic/types.h"
#include "platform/gridio/workbook_data.h"

namespace tw {

// File types as the screens pass them (SaveFileType) and get them back (ReadFileType).
inline constexpr Integer kWorkbookTypeExcel5 = 4;    // the "Excel 5/95" company setting
inline constexpr Integer kWorkbookTypeDefault = 11;  // every other company
// Both types write xlsx. ReadWorkbook gives back 11 for an xlsx workbook and 4 for an
// Excel 97-2003 (.xls) workbook.

// The error number of an unreadable workbook (text "Invalid file.").
inline constexpr int kGridErrInvalidFile = 20010;

class WorkbookFileError : public BasicError {
 public:
  explicit WorkbookFileError(String detail)
      : BasicError(kGridErrInvalidFile, "Invalid file."), detail_(std::move(detail)) {}
  // What went wrong, naming the file: "C:\Data\x.xlp is not an Excel workbook."
  const String& Detail() const { return detail_; }

 private:
  String detail_;
};

// What reading one workbook may cost. The largest workbook this program writes is the index
// history: a row per category of a BLS list and a number in each of the 254 month columns
// beside the code and name columns (the grid holds at most 65,536 rows x 256 columns per
// sheet). The bounds admit that sheet for 10,000 categories (2.56 million cells, about
// 100 MB of sheet markup, about 12 MB packed) with room to spare; a workbook beyond them is
// refused before it is parsed, or as soon as a limit is passed. The largest part is
// bounded by kMaxPartSize (128 MB, zip_util.h). A sheet's rows are parsed a piece at a time
// (xlsx_reader.h), so the largest history costs its text and its cells (about 260 MB); the
// parse budget below bounds every part parsed whole.
inline constexpr unsigned long long kMaxWorkbookFileBytes = 64ull << 20;       // the file itself
inline constexpr unsigned long long kMaxWorkbookUnpackedBytes = 256ull << 20;  // all xlsx parts unpacked
inline constexpr std::size_t kMaxPartElements = 12'500'000;  // markup marks ("<") per part: four per number cell
// The parsed document of a part: a node per element and a record per attribute, of these
// sizes; one budget bounds both together, so that no part, whatever its mix of elements and
// attributes, costs more. The largest history needs two of each per cell, 511 MB for its
// 2.54 million cells; the budget leaves it a tenth to spare, and a hostile part at the
// budget costs with its text (at most kMaxPartSize) under 700 MB.
inline constexpr unsigned long long kParsedElementBytes = 64;
inline constexpr unsigned long long kParsedAttributeBytes = 40;
inline constexpr unsigned long long kMaxPartParseBytes = 568ull << 20;
inline constexpr unsigned long long kMaxWorkbookCells = 3'000'000;            // cells kept, all sheets
inline constexpr std::size_t kMaxSharedStrings = 1'000'000;
inline constexpr unsigned long long kMaxSharedStringBytes = 64ull << 20;

// The characters a workbook cell keeps: a longer text is written cut to them.
inline constexpr std::size_t kMaxWorkbookCellText = 32767;

enum class WorkbookFormat { kXlsx, kXls, kEmpty, kOther };
// The format of a file's content, from its first bytes.
WorkbookFormat DetectWorkbookFormat(std::string_view bytes);

// The name a workbook is written under: ".xls" (any case) becomes ".xlsx".
String WorkbookWritePath(const String& path);

// Reads a workbook file (path as the program stores it: "\" or "/", any case).
// Raises WorkbookFileError for an unreadable file, BasicError 53/76 for a missing one.
WorkbookData ReadWorkbookFile(const String& path);
// The same from bytes already in memory; `name` is used in messages.
WorkbookData ReadWorkbookBytes(const std::string& bytes, const String& name);

// Loads a workbook file into the grid, replacing its sheets; `fileType` receives 11
// (xlsx) or 4 (xls). On any failure the grid is unchanged and the error is raised.
void ReadWorkbook(WorkbookGrid& grid, const String& path, Integer& fileType);

// Writes every sheet of the grid as an xlsx workbook. `fileType` must be 4 or 11
// (anything else raises "Invalid argument."). Returns the path written (see
// WorkbookWritePath). File errors are raised as BasicError (75, 76 ...); the old file is
// then left as it was.
String WriteWorkbook(const WorkbookGrid& grid, const String& path, Integer fileType = kWorkbookTypeDefault);

// The sheet names a workbook is written under. Excel refuses some names: too long (over
// 31 characters), holding []:*?/\, starting or ending with an apostrophe, empty, or the
// same as another sheet's (case-insensitive). Such names are adjusted as little as
// possible; every other name is written as it is.
std::vector<String> ExcelSheetNames(const WorkbookGrid& grid);

// The xlsx content WriteWorkbook would write.
std::string WorkbookToXlsx(const WorkbookGrid& grid);

}  // namespace tw
