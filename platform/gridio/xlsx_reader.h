// The two workbook readers (internal to gridio; use ReadWorkbookFile / ReadWorkbookBytes).
#pragma once
#include <string>

#include "platform/gridio/workbook_data.h"

namespace tw::gridio_detail {

// An Office Open XML workbook held in memory. Raises WorkbookFileError.
WorkbookData ReadXlsx(const std::string& bytes, const String& name);
// An Excel 97-2003 workbook (OLE2 compound file) held in memory. Raises WorkbookFileError.
WorkbookData ReadXls(const std::string& bytes, const String& name);

}  // namespace tw::gridio_detail
