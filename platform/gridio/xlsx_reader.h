// The two workbook readers (internal to gridio; use ReadWorkbookFile / ReadWorkbookBytes).
#pragma once
#include <cstddef>
#include <string>

#include "platform/gridio/workbook_data.h"
#include "platform/gridio/workbook_io.h"

namespace tw::gridio_detail {

// What parsing one XML part costs, counted before it is parsed: its markup marks ("<"), the
// start tags that become element nodes of the parsed document and the attributes of those
// tags (each its own record), and the bytes of those nodes and records together, which
// kMaxPartParseBytes bounds.
struct PartParseCost {
  std::size_t marks = 0;
  std::size_t elements = 0;
  std::size_t attributes = 0;
  std::size_t cellTags = 0;  // "<c" start tags: room for the cells of a sheet part
  unsigned long long Bytes() const {
    return elements * kParsedElementBytes + attributes * kParsedAttributeBytes;
  }
};
PartParseCost CountPartParseCost(const std::string& data);

// An Office Open XML workbook held in memory. Raises WorkbookFileError.
WorkbookData ReadXlsx(const std::string& bytes, const String& name);
// An Excel 97-2003 workbook (OLE2 compound file) held in memory. Raises WorkbookFileError.
WorkbookData ReadXls(const std::string& bytes, const String& name);

}  // namespace tw::gridio_detail
