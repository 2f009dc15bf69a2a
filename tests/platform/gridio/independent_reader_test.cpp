// What we write is checked with a reader we did not write: openpyxl.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/basic/encoding.h"
#include "platform/grid/number_format.h"
#include "platform/gridio/column_width.h"
#include "platform/gridio/workbook_io.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/platform/gridio/sample_book.h"

namespace tw {
namespace {

// Prints one tab-separated line per fact, with its kind in the first field. The test below reads
// the other fields by position, so adding or moving one here shifts its indexes; the two empty
// PRINT fields hold places 10 and 11, which keeps the fit flag at 12. Numbers go out through repr,
// whose text converts back to exactly the same double. Sheets count from 1, except in NAME lines,
// which carry the workbook's own localSheetId counted from 0.
const char* kScript = R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
out = []
for si, ws in enumerate(wb.worksheets, 1):
    out.append(["SHEET", si, ws.title])
    for row in ws.iter_rows():
        for c in row:
            if c.value is None:
                continue
            v = c.value
            kind = "s" if isinstance(v, str) else "n"
            if hasattr(v, "year"):  # a date cell comes back as a date
                kind, v = "d", v.strftime("%Y-%m-%d")
            out.append(["CELL", si, c.row, c.column, kind, repr(v) if kind == "n" else v,
                        c.number_format, c.font.name, c.font.sz, int(bool(c.font.b)), int(bool(c.font.i)),
                        c.alignment.horizontal or ""])
    for letter, d in ws.column_dimensions.items():
        out.append(["COL", si, letter, d.width, int(bool(d.hidden))])
    for r, d in ws.row_dimensions.items():
        out.append(["ROW", si, r, d.height if d.height is not None else "", int(bool(d.hidden))])
    ps, pm = ws.page_setup, ws.page_margins
    fit = ws.sheet_properties.pageSetUpPr.fitToPage if ws.sheet_properties.pageSetUpPr else False
    out.append(["PRINT", si, ps.orientation, ps.paperSize, pm.left, pm.right, pm.top, pm.bottom, pm.header,
                pm.footer, "", "", int(bool(fit)),
                ps.fitToHeight if fit else "", ps.fitToWidth if fit else "", ps.scale or ""])
    out.append(["HEADER", si, ws.oddHeader.left.text or "", ws.oddHeader.center.text or "",
                ws.oddHeader.right.text or "", ws.oddFooter.center.text or "", ws.oddFooter.left.text or ""])
    out.append(["FREEZE", si, ws.freeze_panes or ""])
# openpyxl moves print areas and titles onto the sheets (and reads quoted titles
# poorly), so the defined names are read from the workbook part itself.
import zipfile, xml.etree.ElementTree as ET
ns = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
root = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read("xl/workbook.xml"))
for d in root.iter(ns + "definedName"):
    out.append(["NAME", d.get("localSheetId"), d.get("name"), d.text])
sys.stdout.write("\n".join("\t".join(str(x) for x in line) for line in out) + "\n")
)PY";

// Takes the first interpreter that can really import openpyxl, judged by its exit status, with the
// system one tried before whatever is on the PATH. An empty result makes the test skip rather than
// fail.
std::string FindPythonWithOpenpyxl() {
  for (const char* py : {"/usr/bin/python3", "python3"}) {
    std::string cmd = std::string(py) + " -c \"import openpyxl\" >/dev/null 2>&1";
    if (std::system(cmd.c_str()) == 0) return py;
  }
  return "";
}

std::vector<std::vector<std::string>> RunScript(const std::string& python, const std::string& script,
                                                const std::string& xlsx) {
  std::string cmd = python + " " + script + " " + xlsx;
  FILE* p = ::popen(cmd.c_str(), "r");
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
  // pclose waits for the script and returns its exit status, so a Python exception is reported
  // here rather than as puzzling missing lines later.
  EXPECT_EQ(::pclose(p), 0) << "the reader failed on " << xlsx;
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // Starting with one field and adding another at each tab keeps empty fields, also at the end
    // of a line. A cell without alignment therefore still has its 12 fields.
    std::vector<std::string> fields(1);
    for (char ch : line) {
      if (ch == '\t') fields.emplace_back();
      else fields.back() += ch;
    }
    lines.push_back(fields);
  }
  return lines;
}

TEST(IndependentReader, OpenpyxlSeesTheValuesFormatsAndPrintSetup) {
  const std::string python = FindPythonWithOpenpyxl();
  if (python.empty()) GTEST_SKIP() << "python3 with openpyxl is not installed";
  testing::TempDir dir;
  WorkbookGrid book;
  testing::FillSampleBook(book);
  // The path to read is the returned one, because the extension differs from the name asked for.
  const std::string path = WriteWorkbook(book, dir / "Report16.xls");  // written as .xlsx
  dir.Write("read.py", kScript);
  auto lines = RunScript(python, dir / "read.py", path);
  ASSERT_FALSE(lines.empty());

  std::vector<std::string> names;
  std::map<std::string, std::vector<std::string>> by_key;  // "CELL s r c", "COL s A", "PRINT s" ...
  size_t cells_seen = 0;
  for (const auto& f : lines) {
    if (f[0] == "SHEET") names.push_back(f[2]);
    else if (f[0] == "CELL") by_key["CELL " + f[1] + " " + f[2] + " " + f[3]] = f, ++cells_seen;
    else if (f[0] == "COL" || f[0] == "ROW" || f[0] == "NAME") by_key[f[0] + " " + f[1] + " " + f[2]] = f;
    else by_key[f[0] + " " + f[1]] = f;
  }
  ASSERT_EQ(names.size(), 3u);
  // The grid holds CP1252 text while the script prints UTF-8, so "Caf\xE9 Pool" has to be
  // converted before comparing; the cell texts, formats and font names below need the same.
  for (Long s = 1; s <= 3; ++s) EXPECT_EQ(names[static_cast<size_t>(s - 1)], Cp1252ToUtf8(book.SheetName(s)));

  // Every value, with its number format and font.
  size_t cells_expected = 0;
  for (Long s = 1; s <= 3; ++s) {
    const GridSheet& sheet = book.SheetData(s);
    sheet.ForEachCell([&](Long r, Long c, const GridCell& cell) {
      // Cells that carry only a format are passed over, just as the script skips cells whose value
      // is None. Otherwise the two counts could not agree.
      if (!cell.HasValue()) return;
      ++cells_expected;
      std::string key = "CELL " + std::to_string(s) + " " + std::to_string(r) + " " + std::to_string(c);
      SCOPED_TRACE(key);
      auto it = by_key.find(key);
      // Inside the lambda a failed ASSERT leaves only this cell's check; the walk goes on with the
      // next cell.
      ASSERT_NE(it, by_key.end());
      const auto& f = it->second;
      // The effective style also takes in formats set on a whole row or column, as for the 2.5 on
      // sheet 2, whose "0.000" was given to its column.
      const GridStyle& style = book.StyleById(sheet.EffectiveStyleId(r, c));
      if (cell.type == GridCellType::kNumber) {
        if (f[4] == "d") {  // openpyxl turns date-formatted numbers into dates
          int y = 0, m = 0, d = 0;
          ASSERT_EQ(std::sscanf(f[5].c_str(), "%d-%d-%d", &y, &m, &d), 3);
          // The date is turned back into its serial number: 2023-03-21 must give 45006, the
          // sample's value in row 6.
          EXPECT_EQ(GridDateSerial(y, m, d), cell.number);
        } else {
          ASSERT_EQ(f[4], "n");
          EXPECT_EQ(std::strtod(f[5].c_str(), nullptr), cell.number);  // exactly the same double
        }
      } else {
        EXPECT_EQ(f[4], "s");
        EXPECT_EQ(f[5], Cp1252ToUtf8(cell.text));
      }
      ASSERT_EQ(f.size(), 12u);
      EXPECT_EQ(f[6], Cp1252ToUtf8(style.number_format));
      EXPECT_EQ(f[7], Cp1252ToUtf8(style.font_name));
      EXPECT_EQ(std::strtod(f[8].c_str(), nullptr), style.font_size);
      EXPECT_EQ(f[9], style.bold ? "1" : "0");
      EXPECT_EQ(f[10], style.italic ? "1" : "0");
      // Other alignments map to an empty string, which is what the script prints when the file
      // states none.
      const char* h = style.h_align == kHAlignLeft ? "left" : style.h_align == kHAlignCenter ? "center"
                      : style.h_align == kHAlignRight ? "right" : "";
      EXPECT_EQ(f[11], h);
    });
  }
  // The walk above finds missing cells only; equal totals also rule out extra ones in the file.
  EXPECT_EQ(cells_seen, cells_expected);

  // Column widths (as Excel stores them) and hidden rows and columns of sheet 1.
  const GridSheet& s1 = book.SheetData(1);
  for (Long c = 1; c <= 7; ++c) {
    auto it = by_key.find("COL 1 " + GridColumnLetters(c));
    ASSERT_NE(it, by_key.end()) << c;
    EXPECT_DOUBLE_EQ(std::strtod(it->second[3].c_str(), nullptr), GridWidthToExcelWidth(s1.ColWidth(c))) << c;
    EXPECT_EQ(it->second[4], c == 7 ? "1" : "0");
  }
  // Indexing the map with an unknown key creates an empty record, and at() then throws, so a
  // missing line fails the test instead of being read out of bounds.
  EXPECT_EQ(by_key["ROW 1 8"].at(4), "1");
  EXPECT_EQ(std::strtod(by_key["ROW 1 1"].at(3).c_str(), nullptr), 20.0);  // 400 twips
  // Five frozen rows and one frozen column leave B6 as the first cell that scrolls.
  EXPECT_EQ(by_key["FREEZE 1"].at(2), "B6");

  // Page setup.
  const auto& p1 = by_key["PRINT 1"];
  EXPECT_EQ(p1.at(2), "landscape");
  EXPECT_EQ(p1.at(3), "5");
  EXPECT_EQ(std::strtod(p1.at(4).c_str(), nullptr), 0.4);
  EXPECT_EQ(std::strtod(p1.at(5).c_str(), nullptr), 0.25);
  EXPECT_EQ(std::strtod(p1.at(6).c_str(), nullptr), 0.65);
  EXPECT_EQ(std::strtod(p1.at(7).c_str(), nullptr), 0.5);
  EXPECT_EQ(std::strtod(p1.at(8).c_str(), nullptr), 0.3);
  EXPECT_EQ(std::strtod(p1.at(9).c_str(), nullptr), 0.2);
  // The range "a1:f30" comes out absolute, with the sheet name in quotes because it contains a
  // space.
  EXPECT_EQ(by_key["NAME 0 _xlnm.Print_Area"].at(3), "'Report 16'!$A$1:$F$30");
  // The titles were given as "a5:iv5", all 256 columns of the older sheet size, and are written as
  // the entire row 5.
  EXPECT_EQ(by_key["NAME 0 _xlnm.Print_Titles"].at(3), "'Report 16'!$5:$5");
  EXPECT_EQ(p1.at(12), "1");
  EXPECT_EQ(p1.at(13), "3");
  EXPECT_TRUE(p1.at(14) == "1" || p1.at(14) == "None") << p1.at(14);  // absent: the default, 1
  const auto& h1 = by_key["HEADER 1"];
  EXPECT_EQ(h1.at(2), "Tarnwick");
  EXPECT_EQ(h1.at(3), "Report 16");
  EXPECT_EQ(h1.at(4), "Page &P of &N");
  EXPECT_EQ(h1.at(5), "&A");  // a text without a section is centred
  // The leading blanks are part of the footer text and must survive the file.
  EXPECT_EQ(by_key["HEADER 2"].at(5), "    Page &P of &N");
  const auto& p2 = by_key["PRINT 2"];
  EXPECT_EQ(p2.at(2), "portrait");
  EXPECT_EQ(p2.at(12), "0");
  // Sheet 2 is scaled to 80 percent instead of fitted to pages, so its fit flag is 0 and the scale
  // is what counts.
  EXPECT_EQ(p2.at(15), "80");
}

}  // namespace
}  // namespace tw
