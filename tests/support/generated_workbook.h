// Workbooks made in memory for the readers' hostile-input tests and benchmarks: a few bytes
// of zip that unpack to parts built to cost a reader as much as they can.
#pragma once

#include <cstddef>
#include <string>

#include "platform/gridio/zip_writer.h"

namespace tw::testsupport {

// A workbook of `sheets` worksheets, all of them the one part `sheet`, and the shared
// strings `strings`, deflated at `stringsLevel`.
inline std::string GeneratedWorkbook(int sheets, const std::string& sheet, const std::string& strings,
                                     int stringsLevel = gridio_detail::kWorkbookDeflateLevel) {
  gridio_detail::ZipBuilder zip;
  zip.AddDeflated("_rels/.rels",
                  "<Relationships><Relationship Id=\"r\" Type=\"http://x/officeDocument\" "
                  "Target=\"xl/workbook.xml\"/></Relationships>");
  std::string book = "<workbook xmlns:r=\"http://r\"><sheets>";
  std::string rels = "<Relationships><Relationship Id=\"t\" Type=\"http://x/sharedStrings\" Target=\"sst.xml\"/>";
  for (int s = 1; s <= sheets; ++s) {
    const std::string n = std::to_string(s);
    book += "<sheet name=\"S" + n + "\" r:id=\"s" + n + "\"/>";
    rels += "<Relationship Id=\"s" + n + "\" Type=\"http://x/worksheet\" Target=\"sheet.xml\"/>";
  }
  zip.AddDeflated("xl/workbook.xml", book + "</sheets></workbook>");
  zip.AddDeflated("xl/_rels/workbook.xml.rels", rels + "</Relationships>");
  zip.AddDeflated("xl/sheet.xml", sheet);
  zip.AddDeflated("xl/sst.xml", strings, stringsLevel);
  return zip.Finish();
}

// `piece` `times` over.
inline std::string Repeated(const std::string& piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

}  // namespace tw::testsupport
