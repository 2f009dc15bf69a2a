/*
 * Turns the input into a saved workbook in an emptied folder, sets the company options in `g`, and
 * hands the path to ImportIpicReportsWorkbook with two new grids. Text whose cells cannot be
 * written ends the call early, while a BasicError from the import aborts. The returned result is
 * then checked against the path and the window's sheet count.
 */
#include "tests/fuzz/fuzz_entries_reportsbook.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "core/state/shared_state.h"
#include "platform/basic/error.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/excel_file_grid.h"
#include "platform/gridio/workbook_io.h"
#include "tests/fuzz/fuzz_files.h"
#include "workbook/import/ipic_reports_import.h"

namespace tw::fuzz {
namespace {

const ProcessScratchFolder& Scratch() {
  static const ProcessScratchFolder scratch("ipicrpts");
  return scratch;
}

// The sheets of a reports workbook from text: sheets separated by form feeds, named in turn.
void FillReportsFromText(WorkbookGrid& book, const std::string& text) {
  static const char* const kNames[] = {"Report 23S", "Report 23", "Report 24", "Report 25", "Report 26",
                                       "Report 23S Inflator"};
  constexpr Long kSheets = sizeof(kNames) / sizeof(kNames[0]);
  std::size_t from = 0;
  // Using <= lets empty text, or text ending in a form feed, still give an empty sheet: "a\f"
  // makes two sheets. Text after a sixth form feed is ignored.
  for (Long sheet = 1; sheet <= kSheets && from <= text.size(); ++sheet) {
    // Without a further form feed, find returns npos; the min turns it into the text's size, so
    // `from` becomes size + 1 and the loop ends.
    const std::size_t end = std::min(text.find('\f', from), text.size());
    book.SetNumSheets(sheet);
    // FillSheetFromText takes no sheet number and writes to the current sheet, so the new sheet
    // must be selected first.
    book.SetSheet(sheet);
    book.SetSheetName(sheet, kNames[sheet - 1]);
    FillSheetFromText(book, text.substr(from, end - from), 300, 20);
    from = end + 1;
  }
  book.SetSheet(1);
}

}  // namespace

void IpicReportsWorkbook(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  // For example, 6 has bit 0 clear and bits 1 and 2 set: cells from text, retail method,
  // TenPercentPools(0) = 1.
  const std::uint8_t config = data[0];
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::filesystem::path folder = FreshFolder(Scratch(), "co");
  g.DiskDriveDefault = folder.string() + "/";
  g.RetailOrCost = (config & 2) != 0 ? RetailMethod : CostMethod;
  g.TenPercentPools.ReDim(0, 100);
  g.TenPercentPools(0) = (config & 4) != 0 ? 1 : 0;
  g.noPages23 = 0;
  const std::string path = (folder / "IPICRpts122016.xlp").string();
  if ((config & 1) != 0) {
    Put(path, rest);
  } else {
    try {
      WorkbookGrid book;
      FillReportsFromText(book, rest);
      WriteWorkbook(book, path);
    } catch (const std::exception&) {
      return;  // cells no workbook can hold: nothing to read
    }
  }
  WorkbookGrid window;
  ExcelFileGrid spread;
  IpicReportsImport imported;
  try {
    imported = ImportIpicReportsWorkbook(path, spread, window);
  } catch (const BasicError&) {
    std::abort();  // the reading refuses a file with its message; it never raises
  }
  if (!imported.read && imported.message.find(path) == String::npos) std::abort();
  if (imported.read && window.NumSheets() < 1) std::abort();
}

}  // namespace tw::fuzz
