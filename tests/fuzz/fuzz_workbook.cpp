#include "fuzz_workbook.h"

#include <string>

#include "platform/basic/error.h"
#include "platform/gridio/workbook_io.h"

namespace tw::fuzz {

void WorkbookFile(const std::uint8_t* data, std::size_t size) {
  try {
    ReadWorkbookBytes(std::string(reinterpret_cast<const char*>(data), size), "fuzz.xlsx");
  } catch (const BasicError&) {
    // refused: what a damaged file must get
  }
}

}  // namespace tw::fuzz
