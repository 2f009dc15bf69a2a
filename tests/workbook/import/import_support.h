// A saved sheet for the import tests: cells put into a grid with their number formats,
// written as a workbook file and read back by the spreadsheet-file component.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/gridio/excel_file_grid.h"
#include "platform/gridio/workbook_io.h"
#include "tests/platform/fs/temp_dir.h"

namespace tw::testing {

class SavedBook {
 public:
  explicit SavedBook(const std::vector<String>& names = {"Sheet1"}) {
    book_.SetNumSheets(static_cast<Long>(names.size()));
    for (size_t i = 0; i < names.size(); ++i) book_.SetSheetName(static_cast<Long>(i + 1), names[i]);
  }
  SavedBook& Sheet(Long s) {
    book_.SetSheet(s);
    return *this;
  }
  SavedBook& Text(Long r, Long c, const String& text) {
    book_.SetTextRC(r, c, text);
    return *this;
  }
  // A number with a number format ("" none: the general form).
  SavedBook& Num(Long r, Long c, double value, const String& format = "") {
    book_.SetNumberRC(r, c, value);
    if (!format.empty()) {
      book_.SetSelection(r, c, r, c);
      book_.SetNumberFormat(format);
    }
    return *this;
  }
  WorkbookGrid& Grid() { return book_; }
  // Writes the workbook and reads it into `spread` (its first sheet active).
  void Load(ExcelFileGrid& spread, const String& name = "IPICRpts122008.xlp") {
    const String path = dir_ / name;
    WriteWorkbook(book_, path);
    ASSERT_TRUE(spread.ImportWorkbook(path)) << spread.LastError();
  }
  String Path(const String& name) const { return dir_ / name; }
  TempDir& Dir() { return dir_; }

 private:
  WorkbookGrid book_;
  TempDir dir_;
};

inline String FormatAt(WorkbookGrid& grid, Long r, Long c) { return grid.CellStyle(r, c).number_format; }
inline int AlignAt(WorkbookGrid& grid, Long r, Long c) { return grid.CellStyle(r, c).h_align; }

}  // namespace tw::testing
