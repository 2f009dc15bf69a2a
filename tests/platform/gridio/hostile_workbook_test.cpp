// Hostile workbooks: zip bombs, numbers beyond any index and a crafted .xls are refused
// with a message naming the file; nothing crashes and no limit is passed on the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gridio/workbook_io.h"
#include "platform/gridio/xlsx_reader.h"
#include "tests/fuzz/fuzz_workbook.h"
#include "tests/support/generated_workbook.h"

namespace tw {
namespace {

struct Hostile {
  const char* file;
  const char* says;
};

class HostileWorkbookTest : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileWorkbookTest, IsRefusedWithAMessage) {
  const std::string path = std::string(TW_FIXTURES_DIR) + "/workbook/hostile/" + GetParam().file;
  try {
    ReadWorkbookFile(path);
    FAIL() << "read without an error";
  } catch (const WorkbookFileError& e) {
    EXPECT_EQ(e.Description(), "Invalid file.");
    EXPECT_NE(e.Detail().find(GetParam().file), String::npos) << e.Detail();
    EXPECT_NE(e.Detail().find(GetParam().says), String::npos) << e.Detail();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileWorkbookTest,
    ::testing::Values(Hostile{"01_bomb_whitespace_500MB.xlsx", "too large"},
                      Hostile{"03_bomb_cells_noref_100MB.xlsx", "too large"},
                      Hostile{"04_bomb_cells_noref_500MB.xlsx", "too large"},
                      Hostile{"06_bomb_sharedstrings_400MB.xlsx", "too large"},
                      Hostile{"205_sst_index_nan.xlsx", "missing shared string"},
                      Hostile{"400_rowattr_4294967297.xlsx", "out of range"},
                      Hostile{"402_rowattr_1e30.xlsx", "out of range"},
                      Hostile{"430_style_huge.xlsx", "out of range"},
                      Hostile{"440_attributes_100MB.xlsx", "MB once parsed"},
                      Hostile{"441_cells_with_attributes_100MB.xlsx", "MB once parsed"},
                      Hostile{"freexl_iconv_overread.xls", "damaged or not an Excel workbook"}));

// What the pre-scan counts of a part before it is parsed: every start tag an element, every
// "=" of a tag outside its quoted values an attribute, end tags, declarations and comments
// nothing; every CDATA section a text, and every text of more than blanks a text, except
// the first text of an element (which the element keeps); the markup inside CDATA sections,
// comments and instructions nothing.
TEST(PartParseCost, CountsElementsTextsAndAttributes) {
  struct Case {
    const char* xml;
    std::size_t marks, elements, texts, attributes, cells;
  };
  const Case cases[] = {
      {"<c r=\"A1\" s=\"2\"><v>1</v></c>", 4, 2, 0, 2, 1},
      {"<?xml version=\"1.0\"?><!-- a=b --><row r=\"1\"/>", 3, 1, 0, 1, 0},
      {"<f a=\"x=y>z\" b='1=2'>a=b</f>", 2, 1, 0, 2, 0},
      {"<c/><cols/><col min=\"1\" max=\"2\"/>", 3, 3, 0, 2, 1},
      {"<a b=\"unclosed", 1, 1, 0, 1, 0},
      {"text = only", 0, 0, 1, 0, 0},
      {"<", 1, 0, 0, 0, 0},
      {"<t><![CDATA[]]>a<![CDATA[]]>a</t>", 4, 1, 4, 0, 0},
      {"<t><![CDATA[<c a=\"1\"/>]]></t>", 3, 1, 1, 0, 0},
      {"<t><a/>b<a/>b</t>", 4, 3, 2, 0, 0},
      {"<t><v>1</v>2</t>", 4, 2, 1, 0, 0},
      {"<t>a<!-- <c x=\"1\"> -->b<?p <c?>c</t>", 4, 1, 2, 0, 0},
      {"<r>\r\n  <v>1</v>\r\n  <v/>\t\r\n</r>\r\n", 5, 3, 0, 0, 0},
      {"<!DOCTYPE r><r/>", 2, 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    const gridio_detail::PartParseCost cost = gridio_detail::CountPartParseCost(c.xml);
    EXPECT_EQ(cost.marks, c.marks);
    EXPECT_EQ(cost.elements, c.elements);
    EXPECT_EQ(cost.texts, c.texts);
    EXPECT_EQ(cost.attributes, c.attributes);
    EXPECT_EQ(cost.cellTags, c.cells);
    EXPECT_EQ(cost.Bytes(), (c.elements + c.texts) * kParsedElementBytes + c.attributes * kParsedAttributeBytes);
  }
}

using testsupport::GeneratedWorkbook;
using testsupport::Repeated;

// Hostile workbooks made here rather than stored: node bombs of CDATA sections and of text
// between elements, each counted against the parse budget (made 1 MiB here: counted as
// before, each would pass it and parse to twice the budget; the full-size bombs are in
// bench_hostile_reads), and more sheets than a workbook of the program holds. Each is
// refused with a message naming the file and the reason.
TEST(GeneratedHostileWorkbook, IsRefusedWithAMessage) {
  const std::string sheet = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>";
  const std::string strings = "<sst><si><t>x</t></si></sst>";
  gridio_detail::PartParseBudgetForTest() = 1u << 20;
  // Just past the budget: two nodes per repetition.
  const std::size_t pairs = (1u << 20) / (2 * kParsedElementBytes) + 1000;
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  };
  const Case cases[] = {
      {"cdata_bomb.xlsx", GeneratedWorkbook(1, sheet, "<sst><si><t>" + Repeated("<![CDATA[]]>a", pairs) + "</t></si></sst>"),
       "0 attributes, more than 1 MB once parsed"},
      {"text_runs.xlsx",
       GeneratedWorkbook(1, "<worksheet><sheetData/>" + Repeated("<a/>b", pairs) + "</worksheet>", strings),
       "0 attributes, more than 1 MB once parsed"},
      {"5000_sheets.xlsx", GeneratedWorkbook(5000, sheet, strings), "holds 5000 sheets, more than the 256"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ReadWorkbookBytes(c.bytes, c.name);
      ADD_FAILURE() << "read without an error";
    } catch (const WorkbookFileError& e) {
      EXPECT_EQ(e.Description(), "Invalid file.");
      EXPECT_NE(e.Detail().find(c.name), String::npos) << e.Detail();
      EXPECT_NE(e.Detail().find(c.says), String::npos) << e.Detail();
    }
  }
  gridio_detail::PartParseBudgetForTest() = 0;
  // The largest number of sheets is still read.
  EXPECT_EQ(ReadWorkbookBytes(GeneratedWorkbook(256, sheet, strings), "256.xlsx").sheets.size(), 256u);
}

// Where a sheet part's rows are cut into pieces: between the children of its first
// sheetData, each piece at least the piece size, the last ending with the rows; the markup
// inside comments, CDATA, instructions, the document type and quoted values cuts nothing.
// A part without rows to cut (below its first element), with NULs (UTF-16 among them) or a
// document type inside the root, or whose markup does not end is parsed whole.
TEST(SheetRowPieces, CutBetweenTheRowsOnly) {
  struct Case {
    std::string xml;
    std::size_t piece;
    std::vector<std::string> pieces;  // empty: parsed whole
  };
  const std::string r1 = "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>";
  const std::string r2 = "<x:row r=\"2\" a=\"b>c/>\" d='\"/>'><x:c t=\"inlineStr\"><x:is><x:t><![CDATA[</row>'[</sheetData>]]></x:t></x:is></x:c></x:row>";
  const std::string note = "<!-- </sheetData> <row> -->";
  const std::string pi = "<?note </sheetData> ?>";
  const std::vector<Case> cases = {
      {"<?xml version=\"1.0\"?><worksheet><sheetData>" + r1 + note + r1 + pi + "<row/>" + r1 + "</sheetData></worksheet>", 1,
       {r1, note, r1, pi, "<row/>", r1}},
      {"<worksheet><sheetData>" + r1 + r1 + r1 + "\r\n" + r1 + "</sheetData><pageMargins/></worksheet>", r1.size() + 1,
       {r1 + r1, r1 + "\r\n" + r1}},
      {"<!DOCTYPE w [ <!ENTITY e \"<sheetData>]>\"> ]><x:worksheet><x:sheetPr><sheetData>" + r1 +
           "</sheetData></x:sheetPr><x:sheetData>" + r2 + "</x:sheetData><x:sheetData>" + r1 + "</x:sheetData></x:worksheet>",
       1, {r2}},
      {"<worksheet><sheetData>" + r1 + r1 + "</sheetData></worksheet>", 1u << 20, {r1 + r1}},
      {"<worksheet><sheetData></sheetData></worksheet>", 1, {""}},
      {"<worksheet><sheetData/><sheetData>" + r1 + "</sheetData></worksheet>", 1, {}},
      {"<worksheet><sheetPr/></worksheet>", 1, {}},
      {"<first/><worksheet><sheetData>" + r1 + "</sheetData></worksheet>", 1, {}},
      {"<worksheet><sheetData>" + r1 + "<!DOCTYPE w>" + r1 + "</sheetData></worksheet>", 1, {}},
      {"<worksheet><sheetData>" + r1 + std::string(1, '\0') + r1 + "</sheetData></worksheet>", 1, {}},
      {"<worksheet><sheetData>" + r1 + "<!-- unended </sheetData></worksheet>", 1, {}},
      {"<worksheet><sheetData>" + r1 + "<row a=\"unended></sheetData></worksheet>", 1, {}},
      {"<worksheet><sheetData>" + r1, 1, {}},
      {std::string("<\0w\0>\0<\0/\0w\0>\0", 14), 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    gridio_detail::SheetRowSpan span;
    const bool found = gridio_detail::FindSheetRows(c.xml, c.piece, span);
    ASSERT_EQ(found, !c.pieces.empty());
    if (!found) continue;
    std::vector<std::string> pieces;
    std::size_t from = span.begin;
    for (const std::size_t cut : span.cuts) {
      pieces.push_back(c.xml.substr(from, cut - from));
      from = cut;
    }
    EXPECT_EQ(pieces, c.pieces);
    EXPECT_EQ(span.cuts.back(), span.end);
    EXPECT_EQ(c.xml.compare(span.end, 2, "</"), 0);
  }
}

// The workbook fuzz entry over its stored corpus (tests/fixtures/fuzz/workbook/).
TEST(FuzzCorpus, WorkbookFile) {
  const auto folder = std::filesystem::path(TW_FIXTURES_DIR) / "fuzz" / "workbook";
  int count = 0;
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(item.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(item.path().string());
    EXPECT_NO_THROW(fuzz::WorkbookFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    ++count;
  }
  EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace tw
