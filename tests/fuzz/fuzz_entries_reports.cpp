#include "fuzz_entries_reports.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <set>
#include <string>

#include "core/state/shared_state.h"
#include "platform/basic/error.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/workbook_io.h"
#include "reports/report18/logic/consolidation_list.h"
#include "tests/fuzz/fuzz_files.h"

namespace tw::fuzz {
namespace {

const ProcessScratchFolder& Scratch() {
  static const ProcessScratchFolder scratch("conslist");
  return scratch;
}

}  // namespace

void ConsolidationListWorkbook(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  const std::uint8_t config = data[0];
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::filesystem::path folder = FreshFolder(Scratch(), "data");
  // A folder the list may name relatively: a company with a setup file, or without one.
  std::filesystem::create_directories(folder / "Member");
  if (config & 2) Put(folder / "Member" / "coinfow.dat", rest.substr(0, rest.size() / 2));
  const std::string path = (folder / "conslist.xlp").string();
  if (config & 1) {
    Put(path, rest);
  } else {
    try {
      WorkbookGrid sheet;
      FillSheetFromText(sheet, rest, kConsolListRows + 20, 8);
      WriteWorkbook(sheet, path);
    } catch (const std::exception&) {
      return;  // cells no workbook can hold: nothing to read
    }
  }
  WorkbookGrid book;
  try {
    Integer type = 0;
    ReadWorkbook(book, path, type);
  } catch (const BasicError&) {
    return;  // refused as the screen refuses it, with a new list shown
  }
  book.SetSheet(1);
  FormatConsolListSheet(book, false);
  const ConsolListCheck check = ValidateConsolList(book, (config & 4) ? folder.string() : String());
  // Every row left out is one the list holds, named once, and the question names them all.
  const Long last = ConsolListLastRow(book);
  std::set<Long> rows;
  for (const ConsolListLeftOut& left : check.leftOut) {
    if (left.row < 1 || left.row > std::max(last, kConsolListRows) || !rows.insert(left.row).second) std::abort();
    if (left.why.empty()) std::abort();
  }
  if (check.accepted < 0 || check.beyond < 0 || check.beyond > check.accepted) std::abort();
  if (ConsolListLeftOutMessage(check).empty() != check.leftOut.empty()) std::abort();
}

}  // namespace tw::fuzz
