#include "core/files/lifo_inputs.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "core/files/company_setup.h"
#include "core/files/layer_history.h"
#include "core/helpers/inputs_fields.h"
#include "platform/basic/convert.h"
#include "platform/basic/strings.h"
#include "files_test_support.h"
#include "platform/fs/path.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/folder_beside.h"
#include "tests/support/kept_folder_line.h"

namespace tw {
namespace {

using testing_files::CompanyFolderTest;

class LifoInputsTest : public CompanyFolderTest {
 protected:
  void Company(Integer basis, Integer method, Integer pools) {
    g.CompanyName = "Acme Supply";
    g.RetailOrCost = basis;
    g.LayerPricingMethod = method;
    g.PoolCount = pools;
    g.PeriodsClosed = 2;
    for (Integer p = 1; p <= pools; ++p) {
      g.PoolName(p) = "Pool " + std::to_string(p);
      g.PoolBasePeriod(p) = 1;
    }
    ResizeCompanyArrays();
    g.CurrentInputsFile = Path("act12_10.prn");
  }
  void Inputs(int p, double fifo, double index, double lpi = 0, double lcc = 0, double fcc = 0) {
    g.InputFifo(p) = fifo;
    g.InputCurrentIndex(p) = index;
    g.InputLayerPricingIndex(p) = lpi;
    g.InputLifoCostComplement(p) = lcc;
    g.InputFifoCostComplement(p) = fcc;
  }
  FileResult ReadText(const std::string& text) {
    WriteBytes("act12_10.prn", text);
    return ReadLifoInputsFile();
  }
  // The program started again on the company: a fresh state, read from its setup file only.
  void StartAgain() {
    const String folder = g.DiskDriveDefault;
    ResetSharedState();
    g.WherePath = g.DiskDriveDefault = folder;
    g.WhereFile = folder + "coinfow.dat";
    g.HoldGetCoinfoWhereFrom = "test";
    const FileResult read = ReadCompanySetup();
    ASSERT_TRUE(read.ok) << read.message;
  }
};

TEST(LifoInputsPictures, Table) {
  struct Case {
    String (*format)(Double);
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {&FormatLifoFifo, 1234567.8912, "1,234,567.891"}, {&FormatLifoFifo, 0.5, ".5"},
      {&FormatLifoFifo, 0, "."},                        {&FormatLifoFifo, -1234.5, "-1,234.5"},
      {&FormatLifoIndex, 1, "1."},                      {&FormatLifoIndex, 1.05, "1.05"},
      {&FormatLifoIndex, 1.0523, "1.0523"},             {&FormatLifoRatio, 0.62, "0.62"},
      {&FormatLifoDollars, 1234567.4, "1,234,567"},     {&FormatLifoDollars, 0, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.format(c.value), c.expected) << c.value;
}

TEST_F(LifoInputsTest, PoolLineLayouts) {
  struct Case {
    Integer basis, method;
    size_t length;
    std::vector<std::pair<size_t, std::string>> at;  // column (from 1), text
  };
  const std::vector<Case> cases = {
      {CostMethod, 1, 35, {{1, "3   "}, {5, "1,234,567.891      "}, {24, "1.0523      "}}},
      {CostMethod, 5, 47, {{24, "1.0523"}, {36, "1.02"}}},
      {RetailMethod, 1, 62, {{24, "1.0523"}, {36, "0.6"}, {48, "925,926"}}},
      {RetailMethod, 5, 74, {{36, "1.02"}, {48, "0.6"}, {60, "925,926"}}},
      // Custom layer prices keep the entered layer pricing index as the dual index does;
      // the other dual methods derive theirs and have no column for it.
      {CostMethod, 4, 47, {{24, "1.0523"}, {36, "1.02"}}},
      {RetailMethod, 4, 74, {{36, "1.02"}, {48, "0.6"}, {60, "925,926"}}},
      {CostMethod, 2, 35, {{24, "1.0523"}}},
      {RetailMethod, 3, 62, {{36, "0.6"}, {48, "925,926"}}},
  };
  for (const auto& c : cases) {
    Company(c.basis, c.method, 3);
    Inputs(3, 1234567.8912, 1.0523, 1.02, 0.6, 0.75);
    String line = LifoInputsPoolLine(3);
    EXPECT_EQ(line.size(), c.length) << c.basis << "/" << c.method << " [" << line << "]";
    for (const auto& [column, text] : c.at) EXPECT_EQ(line.substr(column - 1, text.size()), text) << line;
  }
}

TEST_F(LifoInputsTest, FileLinesAndTrailer) {
  Company(RetailMethod, 5, 3);
  g.PoolName(2) = " ";
  Inputs(1, 100, 1.05, 1, 0.6, 0.62);
  Inputs(3, 200, 1.1, 1, 0.6, 0.62);
  g.CostFifoConstant = 0;
  ASSERT_TRUE(WriteLifoInputsFile().ok);
  auto lines = Lines("act12_10.prn");
  ASSERT_EQ(lines.size(), 8u);
  // A file of the company folder names itself by its bare name, not by the folder it was written in.
  EXPECT_EQ(lines[0], "File named act12_10.prn containing LIFO input data for Tarnwick for Windows for Acme Supply");
  EXPECT_EQ(lines[2],
            "Data fields included in file:Pool number,Retail FIFO,Current index,Layer pricing current index,"
            "LIFO Cost Complement,Cost FIFO");
  EXPECT_EQ(lines[4].substr(0, 4), "1   ");
  EXPECT_EQ(lines[5].substr(0, 4), "3   ");
  EXPECT_EQ(lines[6], "");
  EXPECT_EQ(lines[7], "FIFO CC=Constant");

  g.CostFifoConstant = 1;
  ASSERT_TRUE(WriteLifoInputsFile().ok);
  EXPECT_EQ(Lines("act12_10.prn").size(), 6u);
  g.RetailOrCost = CostMethod;
  g.CostFifoConstant = 0;
  ASSERT_TRUE(WriteLifoInputsFile().ok);
  lines = Lines("act12_10.prn");
  EXPECT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[2], "Data fields included in file:Pool number,FIFO,Current index,Layer pricing current index");
}

TEST(LifoInputsFileName, FromTheLastClosedLabel) {
  const std::pair<const char*, const char*> cases[] = {
      {"12/31/2009", "act12_09.prn"}, {"6/30/2010", "act6_10.prn"}, {"06/30/2010", "act6_10.prn"},
      {"7/2/2010", "act6_10.prn"},    {"1/3/2010", "act12_09.prn"}, {"1/1/2000", "act12_99.prn"},
      {"1/1/2001", "act12_00.prn"},   {"1/10/2010", "act1_10.prn"}, {"2009", "act2009.prn"},
      {"FY 2009", "act2009.prn"},
  };
  for (const auto& [label, name] : cases) EXPECT_EQ(LifoInputsFileNameForLabel("F\\", label), String("F\\") + name);
}

TEST_F(LifoInputsTest, WriterReaderRoundTripToThePictures) {
  Company(RetailMethod, 5, 4);
  g.PoolName(2) = "";
  g.UnnamedPools(1) = 2;
  g.UnnamedPoolCount = 1;
  Inputs(1, 1234567.8912, 1.052346, 1.023456789, 0.612345678, 0.7);
  Inputs(3, 0.5, 1, 1.5, 0.5, 0.8);
  Inputs(4, 98765.4321, 0.99, 1, 0.65, 0.9);
  g.CostFifoConstant = 0;
  ASSERT_TRUE(WriteLifoInputsFile().ok);
  ResizeCompanyArrays();
  g.CostFifoConstant = 1;
  ASSERT_TRUE(ReadLifoInputsFile().ok);
  EXPECT_DOUBLE_EQ(g.InputFifo(1), 1234567.891);
  EXPECT_DOUBLE_EQ(g.InputCurrentIndex(1), 1.052346);
  EXPECT_DOUBLE_EQ(g.InputLayerPricingIndex(1), 1.02345679);
  EXPECT_DOUBLE_EQ(g.InputLifoCostComplement(1), 0.61234568);
  EXPECT_DOUBLE_EQ(g.InputFifoCostComplement(1), 864198.0 / 1234567.891);  // cost FIFO to the dollar
  EXPECT_DOUBLE_EQ(g.InputFifo(3), 0.5);
  EXPECT_DOUBLE_EQ(g.InputCurrentIndex(3), 1);
  EXPECT_DOUBLE_EQ(g.InputFifo(4), 98765.432);
  EXPECT_EQ(g.InputFifo(2), 0);
  EXPECT_EQ(g.CostFifoConstant, 0);
}

// An index or a LIFO cost complement above 0 is taken exactly when the files it goes to keep
// it above 0: the inputs file as its picture writes it (an index to nine decimals, a ratio to
// eight), a later read taking that as the engine does (a negative index + 2), and the history
// record the close stores it in (single precision, nothing of 1e-8 or less). One they would
// keep as 0 would later read as none given (an index as 1) or as the liquidating -2; the file
// holding it is refused, naming its line, the pool, the field and the smallest kept.
TEST_F(LifoInputsTest, ALifoCostComplementIsTakenWhereTheFilesKeepIt) {
  const InputsField kCurrent = InputsField::kCurrentIndex, kLayer = InputsField::kLayerPricingIndex,
                    kComplement = InputsField::kLifoCostComplement;
  const struct {
    InputsField field;
    const char* entry;
    bool kept;
  } cases[] = {
      {kComplement, "0.000000004", false}, {kComplement, "0.000000005", false},
      {kComplement, "0.00000001", false},  {kComplement, "0.0000000149", false},
      {kComplement, "0.000000015", true},  {kComplement, "0.00000002", true},
      {kComplement, "0.0000001", true},    {kComplement, "0.65", true},
      {kCurrent, "0.000000004", false},    {kCurrent, "0.00000001", false},
      {kCurrent, "0.0000000104", false},   {kCurrent, "0.000000011", true},
      {kCurrent, "0.0000001", true},       {kCurrent, "1.05", true},
      {kCurrent, "-1.9999999999", false},  {kCurrent, "-1.99999999", false},
      {kCurrent, "-1.999999989", true},    {kCurrent, "-0.0000000001", false},
      {kCurrent, "-0.03", true},           {kLayer, "0.000000004", false},
      {kLayer, "0.00000001", false},       {kLayer, "0.0000000149", false},
      {kLayer, "0.000000015", true},       {kLayer, "0.00000002", true},
      {kLayer, "1.0264", true},            {kLayer, "-1.9999999999", false},
      {kLayer, "-1.99999998", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(InputsFieldName(c.field) + " " + c.entry);
    const bool index = c.field != kComplement;
    Company(RetailMethod, 5, 1);
    const Double v = Val(c.entry);
    Inputs(1, 1000, c.field == kCurrent ? v : 1.05, c.field == kLayer ? v : 1, c.field == kComplement ? v : 0.6, 0.6);
    ASSERT_TRUE(WriteLifoInputsFile().ok);
    const String line = Lines("act12_10.prn")[4];
    const size_t at = c.field == kCurrent ? 23 : c.field == kLayer ? 35 : 47;
    const String written = Trim(line.substr(at, 12));
    // The close stores the figure the file gives (an index as the engine takes it) in the
    // pool's history.
    const Double given = index ? IndexTheEngineTakes(Val(written)) : Val(written);
    g.CurrentPool = 1;
    Single& stored = c.field == kCurrent ? g.CurrentYearIndex(2) : c.field == kLayer ? g.InflatorIndex(2)
                                                                                   : g.LifoCostComplement(2);
    stored = static_cast<Single>(given);
    ASSERT_TRUE(WriteLayerHistory().ok);
    ASSERT_TRUE(GetLapse().ok);
    const Single& read = c.field == kCurrent ? g.CurrentYearIndex(2) : c.field == kLayer ? g.InflatorIndex(2)
                                                                                       : g.LifoCostComplement(2);
    EXPECT_EQ(read > 0, c.kept) << written;
    if (index) {
      const IndexKind kind = c.field == kCurrent ? IndexKind::kCurrent : IndexKind::kLayerPricing;
      EXPECT_EQ(IndexKept(v, false, kind) > 0, c.kept);
    } else {
      EXPECT_EQ(LifoCostComplementKept(v) > 0, c.kept);
    }
    for (const InputsRoad road : {InputsRoad::kEntered, InputsRoad::kFile})
      EXPECT_EQ(JudgeInputsField(c.field, road, v).Taken(), c.kept);

    // The file written with the entry's own digits, read back.
    std::string text = Bytes("act12_10.prn");
    text.replace(text.find(line) + at, written.size(), c.entry);
    WriteBytes("act12_10.prn", text);
    const FileResult result = ReadLifoInputsFile();
    EXPECT_EQ(result.ok, c.kept) << result.message;
    if (c.kept) {
      EXPECT_EQ(c.field == kCurrent ? g.InputCurrentIndex(1)
                : c.field == kLayer ? g.InputLayerPricingIndex(1)
                                    : g.InputLifoCostComplement(1),
                v);
    } else {
      EXPECT_NE(result.message.find("line 5 has the " + InputsFieldName(c.field) + " " + String(c.entry) +
                                    " for pool 1"),
                String::npos)
          << result.message;
      EXPECT_NE(result.message.find(c.field == kCurrent ? "0.000000011" : "0.00000002"), String::npos)
          << result.message;
    }
  }
}

// The layer pricing index entered for custom layer prices (method 4) comes back from the
// file, with the field list naming it, for both bases; a pool without one reads 1.
TEST_F(LifoInputsTest, CustomLayerPricesKeepTheirLayerPricingIndex) {
  struct Case {
    Integer basis;
    const char* fieldList;
  };
  const Case cases[] = {
      {CostMethod, "Data fields included in file:Pool number,FIFO,Current index,Layer pricing current index"},
      {RetailMethod,
       "Data fields included in file:Pool number,Retail FIFO,Current index,Layer pricing current index,"
       "LIFO Cost Complement,Cost FIFO"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.basis);
    Company(c.basis, DualCustom, 2);
    Inputs(1, 1320, 1.1, 1.234567891, 0.6, 0.7);
    Inputs(2, 500, 1.05, 0, 0.6, 0.7);
    g.CostFifoConstant = 1;
    ASSERT_TRUE(WriteLifoInputsFile().ok);
    EXPECT_EQ(Lines("act12_10.prn")[2], c.fieldList);
    ResizeCompanyArrays();  // a fresh start: nothing left in memory
    ASSERT_TRUE(ReadLifoInputsFile().ok);
    EXPECT_DOUBLE_EQ(g.InputLayerPricingIndex(1), 1.23456789);  // to the picture's 8 decimals
    EXPECT_DOUBLE_EQ(g.InputLayerPricingIndex(2), 1);
    EXPECT_DOUBLE_EQ(g.InputFifo(1), 1320);
    EXPECT_DOUBLE_EQ(g.InputCurrentIndex(1), 1.1);
    if (c.basis == RetailMethod) {
      EXPECT_DOUBLE_EQ(g.InputLifoCostComplement(1), 0.6);
      EXPECT_DOUBLE_EQ(g.InputFifoCostComplement(1), 924.0 / 1320);
    }
  }
}

TEST_F(LifoInputsTest, ReaderVariants) {
  // Unnumbered hand-made lines fill the named pools in order, skipping unnamed pool 2.
  Company(CostMethod, 1, 3);
  g.PoolName(2) = "";
  g.UnnamedPools(1) = 2;
  g.UnnamedPoolCount = 1;
  ASSERT_TRUE(ReadText("345.67    1.05\r\n1000.5\t 1.10\r\n").ok);
  EXPECT_DOUBLE_EQ(g.InputFifo(1), 345.67);
  EXPECT_DOUBLE_EQ(g.InputCurrentIndex(1), 1.05);
  EXPECT_EQ(g.InputFifo(2), 0);
  EXPECT_EQ(g.CurrentPool, 3);

  // One such line alone is a line without a pool number too: it holds a value fewer than a
  // line with one, and 345.67 is written as no pool number is. Before, it was read as pool
  // 346 and passed over.
  Company(CostMethod, 1, 3);
  FileResult single = ReadText("345.67    1.05\r\n");
  ASSERT_TRUE(single.ok) << single.message;
  EXPECT_DOUBLE_EQ(g.InputFifo(1), 345.67);
  EXPECT_DOUBLE_EQ(g.InputCurrentIndex(1), 1.05);
  EXPECT_TRUE(single.notes.empty());

  // Field list in another order with extra words; numbered lines; $ and separators.
  Company(RetailMethod, 1, 3);
  FileResult ordered = ReadText("t\r\n\r\nData fields included in file:Retail FIFO ($),Pool number,Current index (est.)\r\n"
                                "\r\n100   1   1.01\r\n$1,500.25  2   1.07\r\n");
  ASSERT_TRUE(ordered.ok);
  // Each line goes whole to its own pool, also the values before its pool number. Before,
  // they went to the previous line's pool, and the first line's FIFO to none.
  EXPECT_EQ(g.InputFifo(1), 100);
  EXPECT_EQ(g.InputCurrentIndex(1), 1.01);
  EXPECT_EQ(g.InputFifo(2), 1500.25);
  EXPECT_EQ(g.InputCurrentIndex(2), 1.07);
  EXPECT_TRUE(ordered.notes.empty());

  // FIFO cost complement given in percent; a complement below 1.5 stays a ratio.
  Company(RetailMethod, 1, 2);
  ASSERT_TRUE(ReadText("Data fields included in file:Pool number,Retail FIFO,Current index,LIFO cost complement,"
                       "FIFO cost complement\r\n1   100   1.02   0.6   62\r\n2   100   1.02   0.6   0.62\r\n").ok);
  EXPECT_DOUBLE_EQ(g.InputFifoCostComplement(1), 0.62);
  EXPECT_DOUBLE_EQ(g.InputFifoCostComplement(2), 0.62);
  EXPECT_EQ(g.CostFifoConstant, 1);

  // Numbered lines without a field list: the first value is the pool number.
  Company(CostMethod, 1, 3);
  ASSERT_TRUE(ReadText("3   2,500.5      1.04\r\n1   .      0\r\n").ok);
  EXPECT_DOUBLE_EQ(g.InputFifo(3), 2500.5);
  EXPECT_DOUBLE_EQ(g.InputCurrentIndex(3), 1.04);
  EXPECT_EQ(g.InputFifo(1), 0);
  EXPECT_EQ(g.InputCurrentIndex(1), 1);  // FIFO or index 0: index 1

  // The trailer in any case and with other words.
  Company(RetailMethod, 1, 1);
  ASSERT_TRUE(ReadText("1   10   1.1   0.5   5\r\nnote: fifo cc = constant please\r\n").ok);
  EXPECT_EQ(g.CostFifoConstant, 0);
}

// Every index a pool line can hold reads one way, the way Screen 3 shows it and the close
// takes it: 0 is no index given and reads as 1, as does the index of a pool without FIFO; -2
// (the liquidating index) and -0.5 stand as written (the engine takes them + 2), "2%" is 1.02.
// Pools without a line keep what they held. A line without its index is refused (see
// IndexesOutsideTheRangeRefuseTheFile).
// Each index a pool line can hold is read one way, and is also given as the line writes it
// (`written`), which Screen 3 shows for a pool without FIFO. Every pool with a line is there,
// and no other.
TEST_F(LifoInputsTest, EachIndexAPoolLineCanHoldReadsOneWay) {
  const std::string list = "Data fields included in file:Pool number,FIFO,Current index\r\n\r\n";
  const std::string dualList =
      "Data fields included in file:Pool number,FIFO,Current index,Layer pricing current index\r\n\r\n";
  struct Case {
    const char* name;
    Integer method;
    std::string line;  // pool 1's line
    double index, layerIndex, written;
  } cases[] = {
      {"0", 1, "1   500.   0", 1, 0, 0},
      {"1", 1, "1   500.   1.", 1, 0, 1},
      {"-0.5", 1, "1   500.   -0.5", -0.5, 0, -0.5},
      {"-2", 1, "1   500.   -2.", -2, 0, -2},
      {"2%", 1, "1   500.   2%", 1.02, 0, 1.02},
      {"0 without FIFO", 1, "1   .   0", 1, 0, 0},
      {"1.05 without FIFO", 1, "1   .   1.05", 1, 0, 1.05},
      {"-2 without FIFO", 1, "1   .   -2", 1, 0, -2},
      {"dual: both 0", 5, "1   500.   0   0", 1, 1, 0},
      {"dual: -1% and 3%", 5, "1   500.   -1%   3%", 0.99, 1.03, 0.99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Company(CostMethod, c.method, 2);
    Inputs(1, 7, 1.5, 1.2);
    Inputs(2, 9, 1.25, 1.1);
    WriteBytes("act12_10.prn", (c.method == 5 ? dualList : list) + c.line + "\r\n");
    IndexesAsWritten written{{2, 5.0}};
    ASSERT_TRUE(ReadLifoInputsFile(&written).ok);
    EXPECT_DOUBLE_EQ(g.InputCurrentIndex(1), c.index);
    EXPECT_DOUBLE_EQ(written[1], c.written);
    EXPECT_EQ(written.count(2), 0u);  // only what this file writes
    if (c.method == 5) {
      EXPECT_DOUBLE_EQ(g.InputLayerPricingIndex(1), c.layerIndex);
    }
    EXPECT_EQ(g.InputFifo(2), 9);
    EXPECT_EQ(g.InputCurrentIndex(2), 1.25);
  }
}

TEST_F(LifoInputsTest, WideValuesStayApart) {
  Company(CostMethod, 5, 1);
  Inputs(1, 123456789012345.0, 12345678901.5, 2);
  String line = LifoInputsPoolLine(1);
  EXPECT_NE(line.find("123,456,789,012,345. 12345678901.5 2."), String::npos) << line;
  ASSERT_TRUE(WriteLifoInputsFile().ok);
  ResizeCompanyArrays();
  // No index is that large: the file is refused (see IndexesOutsideTheRangeRefuseTheFile).
  EXPECT_FALSE(ReadLifoInputsFile().ok);
  // Nor is a FIFO inventory above 9,999,999,999,999; the largest one, with indexes the
  // engine takes, reads back.
  Inputs(1, 123456789012345.0, 1.5, 2);
  ASSERT_TRUE(WriteLifoInputsFile().ok);
  ResizeCompanyArrays();
  EXPECT_FALSE(ReadLifoInputsFile().ok);
  Inputs(1, 9999999999999.0, 1.5, 2);
  ASSERT_TRUE(WriteLifoInputsFile().ok);
  ResizeCompanyArrays();
  ASSERT_TRUE(ReadLifoInputsFile().ok);
  EXPECT_DOUBLE_EQ(g.InputFifo(1), 9999999999999.0);
  EXPECT_DOUBLE_EQ(g.InputCurrentIndex(1), 1.5);
  EXPECT_DOUBLE_EQ(g.InputLayerPricingIndex(1), 2);
}

// An index the engine may not take (outside 0 to 10 once a negative one is taken as it +
// 2, or text that is no number) refuses the file whole, naming the file, the line, the
// pool and the field, as Screen 3 refuses such an entry; no input changes. The bounds and
// a negative index inside them are taken as they stand.
TEST_F(LifoInputsTest, IndexesOutsideTheRangeRefuseTheFile) {
  const std::string list = "Data fields included in file:Pool number,FIFO,Current index\r\n";
  const std::string dualList =
      "Data fields included in file:Pool number,FIFO,Current index,Layer pricing current index\r\n";
  struct Case {
    const char* name;
    Integer method;
    std::string bytes;
    const char* refused;  // what the message names after the line, nullptr: taken
    const char* line;
  };
  const Case cases[] = {
      {"1e30", 1, list + "1   100   1.01\r\n2   100   1e30\r\n", "the current index 1e30 for pool 2 (Pool 2)", "line 3 "},
      {"130", 1, list + "2   100   130\r\n", "the current index 130 for pool 2 (Pool 2), which is no index from -2 to 10",
       "line 2 "},
      {"10.5", 1, list + "\r\n3   100   10.5\r\n", "the current index 10.5 for pool 3 (Pool 3)", "line 3 "},
      {"-5", 1, list + "1   100   -5\r\n", "the current index -5 for pool 1 (Pool 1)", "line 2 "},
      {"NaN text", 1, list + "1   100   NaN\r\n", "the current index NaN for pool 1 (Pool 1), which is no number",
       "line 2 "},
      {"infinity text", 1, list + "1   100   inf\r\n", "the current index inf for pool 1 (Pool 1)", "line 2 "},
      {"without a field list", 1, "1   100   1.01\r\n3   100   -2.5\r\n", "the current index -2.5 for pool 3 (Pool 3)",
       "line 2 "},
      {"pool with no FIFO", 1, list + "2   0   99\r\n", "the current index 99 for pool 2 (Pool 2)", "line 2 "},
      {"layer pricing index", 5, dualList + "1   100   1.02   -3\r\n",
       "the layer pricing current index -3 for pool 1 (Pool 1)", "line 2 "},
      // An index that comes to 0 other than 0 itself or the liquidating current index, as
      // Screen 3 refuses it typed.
      {"layer pricing index -2", 5, dualList + "1   100   1.02   -2\r\n",
       "the layer pricing current index -2 for pool 1 (Pool 1), which is not taken. A layer pricing index of 0 (or "
       "-2, which counts as 0) is not taken",
       "line 2 "},
      {"-100%", 1, list + "1   100   -100%\r\n", "the current index -100% for pool 1 (Pool 1), which is not taken",
       "line 2 "},
      // A line without its index: the values would go into other fields.
      {"no index", 1, list + "1   100   1.01\r\n2   500.\r\n",
       "only 2 values for pool 2 (Pool 2) where a pool line holds 3 (pool number, FIFO inventory, current index)",
       "line 3 "},
      {"no index, no FIFO", 1, list + "2   .\r\n", "only 2 values for pool 2 (Pool 2)", "line 2 "},
      {"no layer pricing index", 5, dualList + "1   500.   1.03\r\n", "only 3 values for pool 1 (Pool 1)",
       "line 2 "},
      // Text is quoted as the line writes it, in its own case.
      {"abc", 1, list + "1   100   abc\r\n", "the current index abc for pool 1 (Pool 1), which is no number. A",
       "line 2 "},
      // A value more than the list of data fields names: the values would go into other fields.
      {"a value too many", 1, list + "1   100   1.01\r\n3   100   1.036   1.0288\r\n",
       "4 values for pool 3 (Pool 3) where its list of data fields names 3 (pool number, FIFO inventory, current "
       "index): a value is too many",
       "line 3 "},
      {"a value too many without a field list", 1, "1   100   1.01\r\n2   100   1.02   7\r\n",
       "4 values for pool 2 (Pool 2) where its list of data fields names 3", "line 2 "},
      {"bounds and a negative index taken", 5,
       dualList + "1   100   10   0\r\n2   100   -0.03   -0.5\r\n3   100   0   1\r\n", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Company(CostMethod, c.method, 3);
    g.InputFifo(1) = 55;
    g.InputCurrentIndex(1) = 1.5;
    messages_.clear();
    const FileResult r = ReadText(c.bytes);
    if (c.refused == nullptr) {
      ASSERT_TRUE(r.ok) << r.message;
      EXPECT_EQ(g.InputCurrentIndex(1), 10);
      EXPECT_EQ(g.InputLayerPricingIndex(1), 1);  // 0: not given
      EXPECT_EQ(g.InputCurrentIndex(2), -0.03);   // taken as 1.97 by the engine
      EXPECT_EQ(g.InputLayerPricingIndex(2), -0.5);
      continue;
    }
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("act12_10.prn could not be read: "), std::string::npos) << messages_[0];
    EXPECT_NE(messages_[0].find(String(c.line) + "has " + c.refused), std::string::npos) << messages_[0];
    EXPECT_NE(messages_[0].find("No input was changed."), std::string::npos) << messages_[0];
    EXPECT_EQ(messages_[0].find(".."), std::string::npos) << messages_[0];
    EXPECT_EQ(g.InputFifo(1), 55);
    EXPECT_EQ(g.InputCurrentIndex(1), 1.5);
  }
}

// Each column is read into the field its name in the list of data fields gives, in any
// order; a layer pricing index is read only under a layer pricing method that prices layers
// with it, and under the single index method it is left out, never taken as the current
// index. A retail pool line with one value more than the list names is refused whole, naming
// the line and the pool, rather than its cost FIFO taken from the wrong value.
TEST_F(LifoInputsTest, EachColumnIsReadByTheNameTheFieldListGivesIt) {
  const std::string cost = "Data fields included in file:Pool number,FIFO,Current index,Layer pricing current index\r\n";
  const std::string swapped = "Data fields included in file:Pool number,FIFO,Layer pricing current index,Current index\r\n";
  const std::string retail =
      "Data fields included in file:Pool number,Retail FIFO,Current index,LIFO Cost Complement,Cost FIFO\r\n";
  struct Case {
    const char* name;
    Integer basis, method;
    std::string bytes;
    double index, layerIndex, lifoCc, fifoCc;  // pool 1 after the read
    const char* refused;                      // what the message names, nullptr: read
  };
  const Case cases[] = {
      {"method 1, both indexes listed", CostMethod, 1, cost + "1   1,000.   1.038   1.0304\r\n", 1.038, 9, 0.7, 0.8, nullptr},
      {"method 1, the layer pricing index first", CostMethod, 1, swapped + "1   1,000.   1.0304   1.038\r\n", 1.038, 9,
       0.7, 0.8, nullptr},
      {"method 4", CostMethod, 4, cost + "1   1,000.   1.038   1.0304\r\n", 1.038, 1.0304, 0.7, 0.8, nullptr},
      {"method 5, the layer pricing index first", CostMethod, 5, swapped + "1   1,000.   1.0304   1.038\r\n", 1.038,
       1.0304, 0.7, 0.8, nullptr},
      {"retail", RetailMethod, 1, retail + "1   1,000.   1.036   .53   560\r\n", 1.036, 9, 0.53, 0.56, nullptr},
      {"retail, a value too many", RetailMethod, 1, retail + "1   1,230,600.   1.036   1.0288   .53   .56   695,289\r\n",
       1.5, 9, 0.7, 0.8,
       "line 2 has 7 values for pool 1 (Pool 1) where its list of data fields names 5 (pool number, FIFO inventory, "
       "current index, LIFO cost complement, cost FIFO): a value is too many"},
      {"method 1, a value too many beside a column left out", CostMethod, 1, cost + "1   1,000.   1.038   1.03   5\r\n",
       1.5, 9, 0.7, 0.8, "line 2 has 5 values for pool 1 (Pool 1) where its list of data fields names 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Company(c.basis, c.method, 2);
    Inputs(1, 55, 1.5, 9, 0.7, 0.8);
    messages_.clear();
    const FileResult r = ReadText(c.bytes);
    if (c.refused != nullptr) {
      EXPECT_FALSE(r.ok);
      ASSERT_EQ(messages_.size(), 1u);
      EXPECT_NE(messages_[0].find(c.refused), std::string::npos) << messages_[0];
      EXPECT_NE(messages_[0].find("act12_10.prn"), std::string::npos) << messages_[0];
    } else {
      ASSERT_TRUE(r.ok) << r.message;
      EXPECT_EQ(g.InputFifo(1), 1000);
    }
    EXPECT_DOUBLE_EQ(g.InputCurrentIndex(1), c.index);
    EXPECT_DOUBLE_EQ(g.InputLayerPricingIndex(1), c.layerIndex);
    EXPECT_DOUBLE_EQ(g.InputLifoCostComplement(1), c.lifoCc);
    EXPECT_DOUBLE_EQ(g.InputFifoCostComplement(1), c.fifoCc);
  }
}

// Each pool line is placed by its values, parted by blanks and tabs alike: a line without a
// pool number whose FIFO is 0 or "." (the file's picture of 0) is its pool's line, as any
// other, and no later line moves to another pool; a line of words is passed over; a line
// beyond the last pool, or one with a value its field does not take, refuses the file naming
// the line. Before, a line whose first ten characters read as 0 was passed over (the pools
// after it shifted up by one), and a numbered file parted by tabs was read as unnumbered
// ("a value is too many").
TEST_F(LifoInputsTest, EachLineIsPlacedByItsValues) {
  const std::string list = "Data fields included in file:Pool number,FIFO,Current index\r\n\r\n";
  struct Case {
    const char* name;
    std::string lines;
    std::vector<double> fifo;  // pools 1 to 4, when taken
    const char* refused;       // what the message says, nullptr: taken
  };
  const std::vector<double> own = {1745200, 820400, 1222600, 380250};
  const std::vector<double> pool2Sold = {1745200, 0, 1222600, 380250};
  const Case cases[] = {
      {"numbered", "1   1,745,200.         1.022\r\n2   820,400.           1.024\r\n"
                   "3   1,222,600.         1.02\r\n4   380,250.           1.018\r\n", own, nullptr},
      {"numbered, tabs", "1\t1,745,200.\t1.022\r\n2\t820,400.\t1.024\r\n3\t1,222,600.\t1.02\r\n"
                         "4\t380,250.\t1.018\r\n", own, nullptr},
      {"unnumbered, tabs", "1,745,200.\t1.022\r\n820,400.\t1.024\r\n1,222,600.\t1.02\r\n380,250.\t1.018\r\n",
       own, nullptr},
      {"unnumbered, a line of 0", "1,745,200.         1.022\r\n0                  1.024\r\n"
                                  "1,222,600.         1.02\r\n380,250.           1.018\r\n", pool2Sold, nullptr},
      {"unnumbered, a line of .", "1,745,200.         1.022\r\n.                  1.024\r\n"
                                  "1,222,600.         1.02\r\n380,250.           1.018\r\n", pool2Sold, nullptr},
      {"unnumbered, a line of headings", "FIFO               INDEX\r\n1,745,200.         1.022\r\n"
                                         "0                  1.024\r\n1,222,600.         1.02\r\n"
                                         "380,250.           1.018\r\n", pool2Sold, nullptr},
      {"unnumbered, a line too many", "1,745,200.   1.022\r\n820,400.   1.024\r\n1,222,600.   1.02\r\n"
                                      "380,250.   1.018\r\n3,618,150.   1.02\r\n", {},
       "line 7 has a pool line after the line of the last pool (4)"},
      {"unnumbered, a FIFO of words", "1,745,200.   1.022\r\nnone   1.024\r\n1,222,600.   1.02\r\n"
                                      "380,250.   1.018\r\n", {},
       "line 4 has the FIFO inventory none for pool 2 (Pool 2), which is no number"},
      // Short first values: a thousands comma, a decimal point or a lone "." is no pool
      // number, nor is 0, so the lines carry none. Before, such a file was read as numbered
      // and each line passed over.
      {"unnumbered, short first values", "7,105.\t1.022\n.\t1.024\n0\t1.02\n380,250.\t1.018\n",
       {7105, 0, 0, 380250}, nullptr},
      // A pool number is one of the company's pools written in digits alone: any other value
      // where it stands refuses the file, naming the line and the value. Before, "3.6" was
      // pool 4 and a pool the company lacks was passed over with a note in the log only.
      {"numbered, pool 3.6", "1   1,745,200.   1.022\r\n2   820,400.   1.024\r\n3.6   1,222,600.   1.02\r\n",
       {}, "line 5 has the pool number 3.6, which is not a pool of the company (pools 1 to 4): a pool number is one "
           "of the company's pools, written in digits alone."},
      // Lines without pool numbers that the reader cannot tell from lines with them (whole
      // FIFO inventories of 150 or less; a value more than the fields after the pool number)
      // are refused saying what the line looks like. Before, only "the pool number 120,
      // which is not a pool".
      {"unnumbered, whole FIFOs up to 150", "120   1.022\r\n95   1.024\r\n", {},
       "line 3 has the pool number 120, which is not a pool of the company (pools 1 to 4). The line holds 2 values, "
       "one fewer than a line with its pool number (pool number, FIFO inventory, current index): it looks like a line "
       "without a pool number, 120 being its FIFO inventory. A file's lines are read without pool numbers only when"},
      {"unnumbered, 3 values", "1,745,200.   1.022   1.01\r\n820,400.   1.024   1.01\r\n", {},
       "line 3 has the pool number 1,745,200., which is not a pool of the company (pools 1 to 4). 1,745,200. is "
       "written as a FIFO inventory is, not as a pool number, and the line holds 3 values, one more than a line "
       "without a pool number (FIFO inventory, current index): it looks like a line without a pool number with a "
       "value too many."},
      {"numbered, pool 7,105.", "1   1,745,200.   1.022\r\n7,105.   820,400.   1.024\r\n", {},
       "line 4 has the pool number 7,105., which is not a pool of the company"},
      {"numbered, pool .", "1   1,745,200.   1.022\r\n.   820,400.   1.024\r\n", {},
       "line 4 has the pool number ., which is not a pool of the company"},
      // A pool above the count, up to the most pools a company has, is read aside
      // (ALineOfAPoolAboveTheCountIsReadAsideAndWrittenAgain); above them it is no pool.
      {"numbered, pool 151 no company has", "1   1,745,200.   1.022\r\n151   999,999.   1.05\r\n", {},
       "line 4 has the pool number 151, which is not a pool of the company (pools 1 to 4)"},
      {"numbered, pool -1", "-1   1,745,200.   1.022\r\n", {}, "line 3 has the pool number -1, which is not"},
      {"numbered, pool 2187x", "2187x   1,745,200.   1.022\r\n", {}, "line 3 has the pool number 2187x, which is not"},
      {"numbered, pool $2", "$2   1,745,200.   1.022\r\n", {}, "line 3 has the pool number $2, which is not"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Company(CostMethod, 1, 4);
    g.InputFifo(4) = 55;
    messages_.clear();
    const FileResult r = ReadText(list + c.lines);
    if (c.refused != nullptr) {
      EXPECT_FALSE(r.ok);
      ASSERT_EQ(messages_.size(), 1u);
      EXPECT_NE(messages_[0].find(c.refused), std::string::npos) << messages_[0];
      EXPECT_EQ(g.InputFifo(4), 55);  // nothing stored
      continue;
    }
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(r.notes.empty());
    for (Integer p = 1; p <= 4; ++p) EXPECT_EQ(g.InputFifo(p), c.fifo[static_cast<size_t>(p - 1)]) << p;
    EXPECT_EQ(g.InputCurrentIndex(2), c.fifo[1] == 0 ? 1 : 1.024);  // a pool without FIFO at 1
    EXPECT_EQ(g.InputCurrentIndex(4), 1.018);
  }
}

// A cost FIFO below 0 is the one of a negative FIFO inventory (a period closed with one):
// beside a FIFO of 0 or more it refuses the file, naming the line, the pool and the FIFO, as
// Screen 3 refuses it typed. Before, (500) beside 1,300,000 was taken and closed.
TEST_F(LifoInputsTest, ANegativeCostFifoOnlyBesideANegativeFifo) {
  const std::string list =
      "Data fields included in file:Pool number,Retail FIFO,Current index,LIFO Cost Complement,Cost FIFO\r\n";
  struct Case {
    const char* line;
    const char* refused;  // nullptr: taken
  };
  const Case cases[] = {
      {"1   1,300,000.   1.036   0.53   (500)", "line 2 has the cost FIFO (500) for pool 1 (Pool 1), which is "
                                               "negative beside the FIFO inventory 1,300,000.00"},
      {"1   .   1.   0.53   -500", "line 2 has the cost FIFO -500 for pool 1 (Pool 1), which is negative beside"},
      {"1   -1,300,000.   1.036   0.53   (500)", nullptr},
      {"1   1,300,000.   1.036   0.53   500", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Company(RetailMethod, 1, 1);
    messages_.clear();
    const FileResult r = ReadText(list + c.line + "\r\n");
    if (c.refused != nullptr) {
      EXPECT_FALSE(r.ok);
      ASSERT_EQ(messages_.size(), 1u);
      EXPECT_NE(messages_[0].find(c.refused), std::string::npos) << messages_[0];
      EXPECT_NE(messages_[0].find("negative only beside a negative FIFO inventory"), std::string::npos);
      EXPECT_EQ(g.InputFifo(1), 0);
      continue;
    }
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_DOUBLE_EQ(g.InputFifoCostComplement(1) * g.InputFifo(1), g.InputFifo(1) < 0 ? -500 : 500);
  }
}

// A line for a pool no company has (above the most pools), or for pool 0, is no line the file
// can place: the file is refused, naming it, and nothing is stored (before, both lines were
// passed over with a note in the log only, and the close went on without their money).
TEST_F(LifoInputsTest, BadPoolNumbersRefuseTheFileNamingTheLine) {
  Company(CostMethod, 1, 3);
  g.InputFifo(1) = 55;
  FileResult r = ReadText(
      "Data fields included in file:Pool number,FIFO,Current index\r\n"
      "1   100   1.01\r\n151   700   1.07\r\n0   5   1.5\r\n3   300   1.03\r\n");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(g.InputFifo(1), 55);
  EXPECT_EQ(g.InputFifo(3), 0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("act12_10.prn could not be read: line 3 has the pool number 151, which is not a pool of "
                              "the company (pools 1 to 3)"),
            std::string::npos)
      << messages_[0];
  messages_.clear();
  r = ReadText("Data fields included in file:Pool number,FIFO,Current index\r\n1   100   1.01\r\n0   5   1.5\r\n");
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("line 3 has the pool number 0, which is not a pool of the company"), std::string::npos)
      << messages_[0];
  // Said plainly: 0 and 151 are no pools, not values written as a FIFO inventory is.
  for (const char* pool : {"0", "151"}) {
    SCOPED_TRACE(pool);
    messages_.clear();
    r = ReadText(std::string("Data fields included in file:Pool number,FIFO,Current index\r\n1   100   1.01\r\n") + pool +
                 "   5   1.5\r\n");
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find(std::string("act12_10.prn could not be read: line 3 has the pool number ") + pool +
                                ", which is not a pool of the company (pools 1 to 3): " + pool +
                                " is no pool of the company, nor of any other (a company's pools are numbered 1 to "
                                "150)"),
              std::string::npos)
        << messages_[0];
    EXPECT_EQ(messages_[0].find("written as a FIFO inventory is"), std::string::npos) << messages_[0];
  }
}

TEST_F(LifoInputsTest, MalformedFileChangesNothing) {
  Company(CostMethod, 1, 2);
  g.InputFifo(1) = 55;
  FileResult r = ReadText("Data fields included in file:Pool number,FIFO,Current index\r\n"
                          "2   100   1.01\r\n1   1 2 3 4 5 6 7 8 9 10 11\r\n");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(g.InputFifo(2), 0);
  EXPECT_EQ(g.InputFifo(1), 55);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("line 3"), std::string::npos) << messages_[0];
}

// Files that are not text are refused whole, naming the file and the line, and change no
// input: read as text they would give no pool lines at all.
TEST_F(LifoInputsTest, FilesThatAreNotTextAreRefusedWithFileAndLine) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* line;
    const char* what;
  };
  const std::string list = "Data fields included in file:Pool number,FIFO,Current index\r\n";
  const Case cases[] = {
      {"only NULs", std::string(4096, '\0'), "line 1 ", "NUL"},
      {"NULs for blanks", list + "1" + std::string(3, '\0') + "100   1.01\r\n", "line 2 ", "NUL"},
      {"UTF-16 with a mark", std::string("\xFF\xFE", 2) + "D\0a\0t\0a\0", "line 1 ", "UTF-16"},
      {"binary bytes", list + "\r\n\r\n1   100\x01\x02  1.01\r\n", "line 4 ", "binary"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Company(RetailMethod, 1, 2);
    g.InputFifo(1) = 55;
    g.CostFifoConstant = 0;
    messages_.clear();
    FileResult r = ReadText(c.bytes);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("act12_10.prn"), std::string::npos) << messages_[0];
    EXPECT_NE(messages_[0].find(c.line), std::string::npos) << messages_[0];
    EXPECT_NE(messages_[0].find(c.what), std::string::npos) << messages_[0];
    EXPECT_EQ(g.InputFifo(1), 55);
    EXPECT_EQ(g.CostFifoConstant, 0);
  }
  // Tab, form feed and the old end-of-file mark are text.
  Company(CostMethod, 1, 1);
  EXPECT_TRUE(ReadText(list + "1   100   1.01\r\n\t\r\n\f\x1A").ok);
  EXPECT_EQ(g.InputFifo(1), 100);
}

// A file without the heading (title line or field list) is an inputs file only when each
// of its lines is a pool line of numbers (or the retail trailer); any other text is refused
// naming the file and its first other line, and no input changes.
TEST_F(LifoInputsTest, ATextWithoutTheHeadingIsNoInputsFile) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;  // in the message; "" when the file reads
  };
  const Case cases[] = {
      {"prose", "Dear auditor,\r\n\r\n1 count the stock\r\n", "line 1 is no pool line"},
      {"numbered notes", "1   Count the stock\r\n2   Call the auditor\r\n", "line 1 is no pool line"},
      {"numbers, then a word", "1   100   1.01\r\n\r\n2   200   1.02 total\r\n", "line 3 is no pool line"},
      {"an ini file", "[Meter]\r\nk=1\r\n", "line 1 is no pool line"},
      {"empty", "", "is empty"},
      {"blank lines", "\r\n  \r\n\t\r\n", "is empty"},
      {"title only", "File named x containing LIFO input data for Tarnwick for Windows for Acme\r\n", ""},
      {"field list, then a remark", "Data fields included in file:Pool number,FIFO,Current index\r\nremark\r\n", ""},
      {"numbered numbers", "1   100   1.01\r\n2   $2,500.5   .\r\n", ""},
      {"unnumbered with tabs and the end-of-file mark", "345.67\t1.05\r\n1000.5 1.10\r\n\x1A", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Company(CostMethod, 1, 2);
    g.InputFifo(1) = 55;
    messages_.clear();
    const FileResult r = ReadText(c.bytes);
    if (std::string(c.says).empty()) {
      EXPECT_TRUE(r.ok) << r.message;
      continue;
    }
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("act12_10.prn could not be read"), std::string::npos) << messages_[0];
    EXPECT_NE(messages_[0].find(c.says), std::string::npos) << messages_[0];
    EXPECT_NE(messages_[0].find("not a LIFO inputs file"), std::string::npos) << messages_[0];
    EXPECT_EQ(g.InputFifo(1), 55);
  }
}

TEST_F(LifoInputsTest, ManyNamedPoolsAreRead) {
  Company(CostMethod, 1, 150);
  for (int p = 1; p <= 150; ++p) Inputs(p, p * 10.0, 1 + p / 1000.0);
  ASSERT_TRUE(WriteLifoInputsFile().ok);
  ResizeCompanyArrays();
  ASSERT_TRUE(ReadLifoInputsFile().ok);
  EXPECT_EQ(g.InputFifo(150), 1500);
  EXPECT_DOUBLE_EQ(g.InputCurrentIndex(150), 1.15);
}

TEST_F(LifoInputsTest, MissingFileBeepsAndChangesNothing) {
  Company(RetailMethod, 1, 2);
  g.InputFifo(1) = 5;
  g.CostFifoConstant = 0;
  FileResult r = ReadLifoInputsFile();
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.missing);
  EXPECT_EQ(beeps_, 6);
  EXPECT_EQ(g.InputFifo(1), 5);
  EXPECT_EQ(g.CostFifoConstant, 0);
}

TEST_F(LifoInputsTest, FailedWriteKeepsTheOldFile) {
  Company(CostMethod, 1, 1);
  Inputs(1, 10, 1.1);
  ASSERT_TRUE(WriteLifoInputsFile().ok);
  const std::string before = Bytes("act12_10.prn");
  std::filesystem::create_directories(folder_ / "taken.prn");  // a folder of that name
  g.CurrentInputsFile = Path("taken.prn");
  FileResult r = WriteLifoInputsFile();
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("taken.prn"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "taken.prn"));
  EXPECT_EQ(Bytes("act12_10.prn"), before);
  g.CurrentInputsFile = "";
  EXPECT_FALSE(WriteLifoInputsFile().ok);

  // The write of the same file failing half-way (a full disk) leaves it as it was.
  g.CurrentInputsFile = Path("act12_10.prn");
  Inputs(1, 20, 1.2);
  messages_.clear();
  test_support::WithFileSizeLimit(50, [&] { r = WriteLifoInputsFile(); });
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("act12_10.prn"), std::string::npos) << messages_[0];
  EXPECT_EQ(Bytes("act12_10.prn"), before);
}

// A stored inputs file whose folder is a link out of the company folder ("sub\S18.prn",
// "sub" linked elsewhere, also a link two folders down) is neither read nor written (Save
// File, the save with the setup), with a message naming it; the file out there is left as
// it was. A folder linked to another folder of the company is followed.
TEST_F(LifoInputsTest, AStoredPathThroughAFolderLinkedOutOfTheCompanyIsRefused) {
  namespace stdfs = std::filesystem;
  const stdfs::path outside = test_support::FreshTempFolder("tw_linked_out_");
  test_support::WriteTextFile(outside / "S18.prn", "OTHER COMPANY'S FILE");
  stdfs::create_directories(outside / "deeper");
  test_support::WriteTextFile(outside / "deeper/S18.prn", "OTHER COMPANY'S FILE");
  Company(CostMethod, 1, 1);
  Inputs(1, 10, 1.1);
  struct Case {
    const char* stored;
    std::function<void()> plant;
    bool refused;
  };
  const Case cases[] = {
      {"sub\\S18.prn", [&] { stdfs::create_directory_symlink(outside, folder_ / "sub"); }, true},
      {"real\\sub\\S18.prn",
       [&] {
         stdfs::create_directories(folder_ / "real");
         stdfs::create_directory_symlink(outside / "deeper", folder_ / "real/sub");
       },
       true},
      {"sub\\S18.prn",
       [&] {
         stdfs::create_directories(folder_ / "kept");
         stdfs::create_directory_symlink("kept", folder_ / "sub");
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    for (const char* entry : {"sub", "real", "kept"}) stdfs::remove_all(folder_ / entry);
    WriteBytes("coinfow.dat", "setup");
    c.plant();
    const String path = ResolveStoredPath(c.stored, g.DiskDriveDefault);
    const String says = path + " lies in ";
    messages_.clear();
    g.CurrentInputsFile = c.stored;
    // The existence test resolves the name as the read and the write do: a file behind the
    // link is none of the company's.
    EXPECT_EQ(LifoInputsPath(c.stored).empty(), c.refused);
    EXPECT_FALSE(LifoInputsFileExists(c.stored) && c.refused);
    const FileResult written = WriteLifoInputsFile();
    const FileResult saved = SaveLifoInputsFileAndSetup(c.stored);
    const FileResult read = ReadLifoInputsFile();
    EXPECT_EQ(LifoInputsFileExists(c.stored), !c.refused);
    if (c.refused) {
      for (const FileResult& r : {written, saved, read}) {
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find(says), String::npos) << r.message;
        EXPECT_NE(r.message.find("a link to a folder outside its company folder"), String::npos) << r.message;
      }
      EXPECT_EQ(Bytes("coinfow.dat"), "setup");
    } else {
      EXPECT_TRUE(written.ok && saved.ok && read.ok) << written.message << saved.message << read.message;
      EXPECT_NE(ReadFileBytes((folder_ / "kept/S18.prn").string()).find("Acme Supply"), std::string::npos);
    }
    EXPECT_EQ(test_support::FolderSnapshot(outside), (std::map<String, std::string>{{"S18.prn", "OTHER COMPANY'S FILE"}}));
    EXPECT_EQ(test_support::FolderSnapshot(outside / "deeper"),
              (std::map<String, std::string>{{"S18.prn", "OTHER COMPANY'S FILE"}}));
  }
  stdfs::remove_all(outside);
}

// A save to a new file of a folder outside the company named as a file of the company (the
// period under way's own inputs file, a closed period's archive) writes that file: the
// company's own file of the name stays byte for byte, nothing asks whether to replace a
// file that is not there, and the setup file names the outside file with its folder. In
// another letter case beside the file written, the name is that file: the question is
// asked, naming the file as the folder spells it, and no second file made.
TEST_F(LifoInputsTest, ASaveToANewOutsideFileNamedAsACompanyFileWritesThatFile) {
  Company(CostMethod, 1, 2);
  g.PeriodName(1) = "12/31/2009";
  g.PeriodName(2) = "12/31/2010";
  g.PeriodName(3) = "12/31/2011";
  Inputs(1, 1800000, 1.05);
  Inputs(2, 500, 1);
  const test_support::FolderBeside office(folder_);
  std::filesystem::create_directories(office.path);
  for (const char* name : {"inputs12_31_2011.prn", "act12_10.prn"}) {
    SCOPED_TRACE(name);
    WriteBytes(name, "the company's own\r\n");
    WriteBytes("coinfow.dat", "setup");
    g.CurrentInputsFile = "current.prn";
    const String outside = (office.path / name).string();
    EXPECT_EQ(InputsReplaceQuestion(outside), "");
    const FileResult saved = SaveLifoInputsFileAndSetup(outside);
    ASSERT_TRUE(saved.ok) << saved.message;
    EXPECT_NE(ReadFileBytes(outside).find("1,800,000"), std::string::npos);
    EXPECT_EQ(Bytes(name), "the company's own\r\n");
    EXPECT_EQ(g.CurrentInputsFile, outside);
    EXPECT_NE(Bytes("coinfow.dat").find("LAST CURRENT DATA FILE SAVED:     " + outside +
                                        "\r\n" + test_support::KeptFolderLine(office.path)),
              std::string::npos);

    g.CurrentInputsFile = "current.prn";
    const String otherCase = (office.path / UCase(name)).string();
    const String question = InputsReplaceQuestion(otherCase);
    // Named as the folder spells the file standing there, not as typed.
    EXPECT_NE(question.find("The LIFO inputs file " + outside + " already exists"), String::npos) << question;
    Inputs(1, 1900000, 1.05);
    ASSERT_TRUE(SaveLifoInputsFileAndSetup(otherCase).ok);
    EXPECT_NE(ReadFileBytes(outside).find("1,900,000"), std::string::npos);
    EXPECT_EQ(Bytes(name), "the company's own\r\n");
    Inputs(1, 1800000, 1.05);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(office.path), std::filesystem::directory_iterator()), 2);
  // A name of no folder of this machine is refused, named, and nothing is written.
  const std::string setup = Bytes("coinfow.dat");
  const FileResult refused = SaveLifoInputsFileAndSetup("Q:\\OLD\\inputs12_31_2011.prn");
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.message.find("Q:\\OLD\\inputs12_31_2011.prn names no folder of this machine"), String::npos)
      << refused.message;
  EXPECT_EQ(Bytes("coinfow.dat"), setup);
  EXPECT_EQ(Bytes("inputs12_31_2011.prn"), "the company's own\r\n");
}

// The folder of an outside current inputs file is kept beside its name in the setup file, so
// that a restart still knows it: the setup file reads and writes back byte for byte, and a
// folder another user renamed to its name since the save is refused, named, by the read and
// by the save, which write nothing into it. A setup file without the folder's line (an
// older one) reads as before.
TEST_F(LifoInputsTest, TheFolderOfAnOutsideInputsFileIsKnownAfterARestart) {
  namespace fs = std::filesystem;
  Company(CostMethod, 1, 1);
  Inputs(1, 1800000, 1.05);
  const test_support::FolderBeside office(folder_);
  const fs::path d1 = office.path / "d1";
  fs::create_directories(d1);
  fs::create_directories(office.path / "mine");
  test_support::WriteTextFile(office.path / "mine" / "v.prn", "the user's own v\r\n");
  WriteBytes("coinfow.dat", "setup");
  const String named = (d1 / "v.prn").string();
  ASSERT_TRUE(SaveLifoInputsFileAndSetup(named).ok);
  const std::string setup = Bytes("coinfow.dat");
  const std::string saved = ReadFileBytes(named);
  StartAgain();
  EXPECT_EQ(g.CurrentInputsFile, named);
  ASSERT_TRUE(WriteCompanySetup().ok);
  EXPECT_EQ(Bytes("coinfow.dat"), setup);  // write, read, write: byte for byte
  ASSERT_TRUE(ReadLifoInputsFile().ok);

  // A colleague renames d1 aside and the user's own folder to d1; the program starts again.
  fs::rename(d1, office.path / "d1.aside");
  fs::rename(office.path / "mine", d1);
  StartAgain();
  messages_.clear();
  const FileResult read = ReadLifoInputsFile();
  EXPECT_FALSE(read.ok);
  EXPECT_NE(read.message.find("the folder " + d1.string() + " is not the folder"), String::npos) << read.message;
  const FileResult written = SaveLifoInputsFileAndSetup(named);
  EXPECT_FALSE(written.ok);
  EXPECT_NE(written.message.find("the folder " + d1.string() + " is not the folder"), String::npos)
      << written.message;
  EXPECT_EQ(ReadFileBytes(named), "the user's own v\r\n");
  EXPECT_EQ(ReadFileBytes((office.path / "d1.aside" / "v.prn").string()), saved);
  EXPECT_EQ(Bytes("coinfow.dat"), setup);

  // Without the folder's line the file's folder is taken as it stands, as before.
  std::string older = setup;
  const std::string line = test_support::KeptFolderLine(office.path / "d1.aside");
  ASSERT_NE(older.find(line), std::string::npos);
  older.erase(older.find(line), line.size());
  WriteBytes("coinfow.dat", older);
  StartAgain();
  EXPECT_EQ(g.CurrentInputsFile, named);
  const FileResult readAsBefore = ReadLifoInputsFile();  // the folder's file, whatever it holds
  EXPECT_EQ(readAsBefore.message.find("is not the folder"), String::npos) << readAsBefore.message;
}

// Where the file system keeps when a folder was made, the setup file keeps that time with the
// folder's inode, so that a folder removed and made again under the same inode (another
// folder, another time) is refused after a restart as a folder renamed to its name is. A line
// without the time (an older one), or with a time not of the form written, is taken by the
// inode alone.
TEST_F(LifoInputsTest, AFolderMadeAgainUnderTheSameInodeIsAnotherFolderAfterARestart) {
  namespace fs = std::filesystem;
  Company(CostMethod, 1, 1);
  Inputs(1, 1800000, 1.05);
  const test_support::FolderBeside office(folder_);
  const fs::path d1 = office.path / "d1";
  fs::create_directories(d1);
  WriteBytes("coinfow.dat", "setup");
  const String named = (d1 / "v.prn").string();
  ASSERT_TRUE(SaveLifoInputsFileAndSetup(named).ok);
  const std::string made = test_support::MadeOfFolder(d1);
  if (made.empty()) GTEST_SKIP() << "the file system keeps no time a folder was made";
  const std::string setup = Bytes("coinfow.dat");
  const std::string line = test_support::KeptFolderLine(d1);
  ASSERT_NE(setup.find(line), std::string::npos) << setup;
  const std::string saved = ReadFileBytes(named);
  const std::string inode = test_support::InodeOfFolder(d1);
  // The same inode made a second later: seconds one more, nanoseconds as they were.
  const std::string later = std::to_string(std::stoll(made.substr(0, made.find('.'))) + 1) + made.substr(made.find('.'));
  const std::string older = "LAST CURRENT DATA FILE FOLDER:     inode " + inode + "\r\n";
  const struct Case {
    const char* name;
    std::string line;
    bool refused;
    std::string writtenBack;  // the line a write after the read gives
  } cases[] = {
      {"the folder as saved", line, false, line},
      {"made at another time", "LAST CURRENT DATA FILE FOLDER MADE " + later + ":     inode " + inode + "\r\n", true,
       ""},
      {"an older line, without the time", older, false, older},
      {"a time not of the form written", "LAST CURRENT DATA FILE FOLDER MADE 1797:     inode " + inode + "\r\n", false,
       older},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string stated = setup;
    stated.replace(stated.find(line), line.size(), c.line);
    WriteBytes("coinfow.dat", stated);
    StartAgain();
    ASSERT_EQ(g.CurrentInputsFile, named);
    if (!c.refused) {
      // Written back as read: the time kept where it was stated, and none made up.
      ASSERT_TRUE(WriteCompanySetup().ok);
      std::string writtenBack = setup;
      writtenBack.replace(writtenBack.find(line), line.size(), c.writtenBack);
      EXPECT_EQ(Bytes("coinfow.dat"), writtenBack);
      const FileResult read = ReadLifoInputsFile();
      EXPECT_TRUE(read.ok) << read.message;
      continue;
    }
    messages_.clear();
    const FileResult read = ReadLifoInputsFile();
    EXPECT_FALSE(read.ok);
    EXPECT_NE(read.message.find("the folder " + d1.string() + " is not the folder"), String::npos) << read.message;
    Inputs(1, 1900000, 1.05);
    const FileResult written = SaveLifoInputsFileAndSetup(named);
    EXPECT_FALSE(written.ok);
    EXPECT_NE(written.message.find("the folder " + d1.string() + " is not the folder"), String::npos)
        << written.message;
    EXPECT_EQ(ReadFileBytes(named), saved);
    EXPECT_EQ(Bytes("coinfow.dat"), stated);
    Inputs(1, 1800000, 1.05);
  }
}

TEST_F(LifoInputsTest, RebuildFromTheLayerHistory) {
  Company(RetailMethod, 5, 2);
  g.PeriodName(1) = "12/31/2009";
  g.PeriodName(2) = "1/2/2011";
  g.PoolBasePeriod(2) = 3;  // based after the last closed period: not refreshed
  Inputs(2, 77, 1.2, 1, 0.5, 0.5);
  g.CurrentPool = 1;
  g.CurrentYearCost(2) = 1000;
  g.CurrentYearIndex(2) = 1.05f;
  g.CumulativeIndex(1) = 1.2f;
  g.InflatorIndex(2) = 1.32f;
  g.LifoInventory(2) = 600;
  g.LifoCostComplement(2) = 0.65f;
  g.CostFifoInventory(2) = 700;
  WriteBytes("layerhistory.dat", "");
  ASSERT_TRUE(WriteLayerHistory().ok);
  ResizeCompanyArrays();
  Inputs(2, 77, 1.2, 1, 0.5, 0.5);
  g.CostFifoConstant = 1;
  g.CurrentInputsFile = "";
  ASSERT_TRUE(RebuildLifoInputsFile().ok);
  EXPECT_EQ(g.CurrentInputsFile, "act12_10.prn");  // a file of the company folder, by its name
  EXPECT_EQ(g.InputFifo(1), 1000);
  EXPECT_EQ(g.InputCurrentIndex(1), 1.05);  // through its decimal text
  EXPECT_EQ(g.InputLayerPricingIndex(1), 1.1);  // the Single quotient 1.1000000238 through its decimal text
  EXPECT_EQ(g.InputLifoCostComplement(1), 0.65);
  EXPECT_DOUBLE_EQ(g.InputFifoCostComplement(1), 0.7);
  EXPECT_EQ(g.InputFifo(2), 77);
  auto lines = Lines("act12_10.prn");
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "File named act12_10.prn containing LIFO input data for Tarnwick for Windows for Acme Supply");
  EXPECT_EQ(lines[4].substr(0, 10), "1   1,000.");
  EXPECT_EQ(lines[5].substr(0, 6), "2   77");

  g.CurrentInputsFile = "C:\\DATA\\ACME\\current.prn";
  ASSERT_TRUE(RebuildLifoInputsFile().ok);
  EXPECT_EQ(g.CurrentInputsFile, "C:\\DATA\\ACME\\current.prn");
}

// A line for a pool the company setup does not name (taken out after the file was saved) is
// read and kept: every save writes it again as it was read (the index it gave to a pool
// without FIFO too), the rebuild of the closed period from its history writes none, and a
// read of another file or of the company setup forgets it.
TEST_F(LifoInputsTest, ALineOfAPoolNotNamedIsWrittenAgainBySavesButNotByTheRebuild) {
  Company(CostMethod, 1, 3);
  g.PeriodName(1) = "12/31/2009";
  g.PeriodName(2) = "12/31/2010";
  WriteBytes("layerhistory.dat", "");
  for (Integer p : {1, 2, 3}) {
    g.CurrentPool = p;
    g.CurrentYearCost(2) = 1000.0 * p;
    g.CurrentYearIndex(2) = 1.05f;
    g.LifoInventory(2) = 900;
    ASSERT_TRUE(WriteLayerHistory().ok);
  }
  ResizeCompanyArrays();
  g.PoolName(2) = "";
  const std::string heading = "Data fields included in file:Pool number,FIFO,Current index\r\n\r\n";
  const std::string line2 = "2   .                  1.02        ";
  ASSERT_TRUE(ReadText(heading + "1   100.   1.05\r\n2   .   1.02\r\n3   300.   1.1\r\n").ok);
  EXPECT_EQ(g.InputCurrentIndex(2), 1);  // a pool without FIFO reads as 1
  EXPECT_EQ(LinesOfPoolsNotNamed(), (std::vector<LineOfPoolNotNamed>{{2, 0}}));
  EXPECT_EQ(PoolsOfLinesNotNamed(LinesOfPoolsNotNamed()), "pool 2 (FIFO 0)");

  ASSERT_TRUE(WriteLifoInputsFile().ok);
  std::vector<std::string> lines = Lines("act12_10.prn");
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[4].substr(0, 8), "1   100.");
  EXPECT_EQ(lines[5], line2);
  EXPECT_EQ(lines[6].substr(0, 8), "3   300.");

  // The closed period's file as its history holds it: pools 1 and 3.
  g.CurrentInputsFile = "current.prn";
  ASSERT_TRUE(RebuildLifoInputsFile().ok);
  lines = Lines("act12_10.prn");
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[4].substr(0, 9), "1   1,000");
  EXPECT_EQ(lines[5].substr(0, 9), "3   3,000");

  // Another file read, and the company read, forget the line.
  g.CurrentInputsFile = Path("act12_10.prn");
  ASSERT_TRUE(ReadText(heading + "1   100.   1.05\r\n2   .   1.02\r\n").ok);
  EXPECT_EQ(LinesOfPoolsNotNamed().size(), 1u);
  ASSERT_TRUE(ReadText(heading + "1   100.   1.05\r\n").ok);
  EXPECT_TRUE(LinesOfPoolsNotNamed().empty());
  ASSERT_TRUE(ReadText(heading + "2   5.   1.02\r\n").ok);
  EXPECT_EQ(LinesOfPoolsNotNamed(), (std::vector<LineOfPoolNotNamed>{{2, 5}}));
  ResizeCompanyArrays();
  EXPECT_TRUE(LinesOfPoolsNotNamed().empty());
}

// A line for a pool above the company's pool count (up to the most pools a company has) is a
// line for a pool the setup does not name: read aside into no input array (they stay sized
// to the count), kept as the writer writes it, with the index it gave a pool without FIFO,
// and written again after the company's pools by every save; the other pools' inputs are
// read as without it. Cost and retail with a layer pricing index alike. A pool number above
// the most pools refuses the file as before. Before, any line above the count refused it.
TEST_F(LifoInputsTest, ALineOfAPoolAboveTheCountIsReadAsideAndWrittenAgain) {
  struct Case {
    Integer basis, method;
    const char* fieldList;
    const char* values;  // of the lines of pools 1 to 3 and the line above the count
    const char* kept;    // the kept line after its pool number; nullptr: as pool 1's is written
  };
  const Case cases[] = {
      {CostMethod, 1, "Pool number,FIFO,Current index", "1,745,200.   1.022", nullptr},
      // Pool 1's line is written with the index 1 it reads as.
      {CostMethod, 1, "Pool number,FIFO,Current index", ".   1.018", ".                  1.018       "},
      {RetailMethod, 5, "Pool number,Retail FIFO,Current index,Layer pricing current index,LIFO Cost Complement,Cost FIFO",
       "2,000.   1.04   1.03   .65   1,300", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fieldList) + ": " + c.values);
    for (const Integer above : {4, 9, 150}) {
      SCOPED_TRACE(above);
      Company(c.basis, c.method, 3);
      const std::string heading = std::string("Data fields included in file:") + c.fieldList + "\r\n\r\n";
      const std::string aboveText = std::to_string(above) + "   " + c.values + "\r\n";
      ASSERT_TRUE(ReadText(heading + "1   " + c.values + "\r\n" + aboveText + "2   " + c.values + "\r\n3   " +
                           c.values + "\r\n")
                      .ok);
      EXPECT_EQ(g.InputFifo.UBound(), 3);
      EXPECT_EQ(LinesOfPoolsNotNamed(), (std::vector<LineOfPoolNotNamed>{{above, g.InputFifo(1)}}));
      EXPECT_EQ(g.InputFifo(3), g.InputFifo(1));

      ASSERT_TRUE(WriteLifoInputsFile().ok);
      const std::vector<std::string> lines = Lines("act12_10.prn");
      ASSERT_EQ(lines.size(), 8u);
      const String pool1 = lines[4];
      EXPECT_EQ(pool1.substr(0, 4), "1   ");
      EXPECT_EQ(lines[5].substr(0, 4), "2   ");
      EXPECT_EQ(lines[6].substr(0, 4), "3   ");
      // As pool 1's line, the index it gave (not the 1 a pool without FIFO reads as) too,
      // after the company's pools.
      const String number = std::to_string(above);
      EXPECT_EQ(lines[7].substr(0, 4), number + String(4 - number.size(), ' '));
      EXPECT_EQ(lines[7].substr(4), c.kept != nullptr ? String(c.kept) : pool1.substr(4)) << lines[7];
      // Read again, written again: the same bytes.
      const std::string written = Bytes("act12_10.prn");
      ASSERT_TRUE(ReadLifoInputsFile().ok);
      ASSERT_TRUE(WriteLifoInputsFile().ok);
      EXPECT_EQ(Bytes("act12_10.prn"), written);
    }
  }
  Company(CostMethod, 1, 3);
  const FileResult refused =
      ReadText("Data fields included in file:Pool number,FIFO,Current index\r\n\r\n151   100.   1.05\r\n");
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.message.find("line 3 has the pool number 151, which is not a pool of the company"), String::npos)
      << refused.message;
  EXPECT_TRUE(LinesOfPoolsNotNamed().empty());
}

// The rebuilt inputs are those the period was closed with, as the inputs file states an
// index (six decimals), so that closing the period again gives its history again: a pool
// closed at 1 (stored as the quotient 0.9999997), one liquidated by the index -2 with a FIFO
// kept that would not liquidate it by itself (PeriodLiquidatedKeepingFifo), one liquidated
// by a FIFO of 0 (1), by a FIFO below half a dollar or a negative FIFO (the index it was
// closed at and stores), and a retail base layer at no LIFO cost that keeps its inventory at
// base (no liquidation: its index).
TEST_F(LifoInputsTest, RebuiltIndexesAreThoseThePeriodWasClosedWith) {
  struct Case {
    const char* name;
    double fifo;
    float index;
    double lifo;
    const char* written;  // the index as the rebuilt file holds it
    double read;          // and as it reads back
    double atBase = 0;    // the inventory at base the period stores
  } cases[] = {
      {"closed at 1", 1000, 0.9999997f, 900, "1.", 1},
      {"closed at 0.95", 1000, 0.95f, 900, "0.95", 0.95},
      {"closed at 1.0523", 1000, 1.0523f, 900, "1.0523", 1.0523},
      {"liquidated, FIFO kept", 1000, 0.0f, 0, "-2.", -2},
      {"liquidated, a dollar kept", 1, 1.0f, 0, "-2.", -2},
      {"FIFO 0", 0, 1.0f, 0, "1.", 1},
      {"FIFO 0, an index stored", 0, 1.03f, 0, "1.", 1},
      {"FIFO below half a dollar at 1.02", 0.4, 1.02f, 0, "1.02", 1.02},
      {"FIFO below half a dollar by -2", 0.4, 0.9999999f, 0, "1.", 1},
      {"negative FIFO at 0.989337", -132.02, 0.989337f, 0, "0.989337", 0.989337},
      {"no LIFO cost, inventory at base kept", 2157272.5, 1.061193f, 0, "1.061193", 1.061193, 2032861.91},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Company(CostMethod, 1, 1);
    g.PeriodName(1) = "12/31/2009";
    g.PeriodName(2) = "12/31/2010";
    g.CurrentPool = 1;
    g.CurrentYearCost(2) = c.fifo;
    g.CurrentYearIndex(2) = c.index;
    g.LifoInventory(2) = c.lifo;
    g.InventoryAtBase(2) = c.atBase;
    WriteBytes("layerhistory.dat", "");
    ASSERT_TRUE(WriteLayerHistory().ok);
    ResizeCompanyArrays();
    g.CurrentInputsFile = "";
    ASSERT_TRUE(RebuildLifoInputsFile().ok);
    const auto lines = Lines("act12_10.prn");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(Trim(lines[4].substr(23)), c.written) << lines[4];
    ResizeCompanyArrays();
    ASSERT_TRUE(ReadLifoInputsFile().ok);
    EXPECT_EQ(g.InputCurrentIndex(1), c.read);
  }
}

}  // namespace
}  // namespace tw
