// The pool's PPI groups and codes, read from the category list once per run.
#include "platform/basic/dialog_script.h"
#include "platform/basic/strings.h"
#include "tests/ipic/computations/ten_percent_test_support.h"

namespace tw::test_support {
namespace {

// The category list is a real file under the test's root, so these tests cover the reading and the
// selection of the codes together.
class PpiCodesTest : public TenPercentTest {
 protected:
  // A category list with 12-character codes: title, header, then the given lines.
  void PutList(const std::vector<std::string>& body) {
    // The code field of the header, "COMMCODE____", is 12 characters long, the width the step is
    // expected to find.
    std::vector<std::string> lines{"PPI COMMODITY CATEGORIES", "COMMCODE____ NAME"};
    lines.insert(lines.end(), body.begin(), body.end());
    PutLines("catname.ppi", lines);
  }
  // A pool of rows of the given codes, one row per code, all level 1.
  void Pool(const std::vector<std::string>& codes, Integer pools = 1, Integer p = 1) {
    List(1, static_cast<Integer>(codes.size()), pools, p);
    Ppi();
    for (std::size_t i = 0; i < codes.size(); ++i) Row(static_cast<Integer>(i + 1), 1, codes[i], "", 0);
  }
  // Pads the code to the 12 characters of the header's field, followed by one blank and the name.
  // A code longer than 12 would be cut by `resize`.
  static std::string Line(const std::string& code, const std::string& name) {
    std::string line = code;
    line.resize(12, ' ');
    return line + " " + name;
  }
};

// The pool's codes only select groups: "0211" brings in group 2, hence the whole of "02110101"
// from the list. Groups 1 and 7 are in the list but not in the pool, and "0299" comes after the
// section's end. Codes are kept padded to the width.
TEST_F(PpiCodesTest, CodesOfThePoolsGroupsUpToTheDiscontinuedSection) {
  PutList({Line("01", "FARM PRODUCTS"), Line("02", "PROCESSED FOODS"), Line("02110101", "BREAD"),
           Line("05", "FUELS"), Line("0511", "COAL"), Line("07", "RUBBER"), "DISCONTINUED CATEGORIES",
           Line("0299", "GONE")});
  Pool({"02", "0211", "05"});
  // Starts at a different width, so the 12 checked below must come from the header.
  g.CodeWidth = 8;
  ASSERT_TRUE(Step("CollectPoolPpiCodes"));
  const std::vector<String> expected{"02          ", "02110101    ", "05          ", "0511        "};
  EXPECT_EQ(Call().PoolPpiCodeList, expected);
  EXPECT_EQ(g.CodeWidth, 12);
  EXPECT_EQ(g.PpiGroupPresent(2), 2);
  EXPECT_EQ(g.PpiGroupPresent(5), 5);
  EXPECT_EQ(g.PpiGroupPresent(1), 0);
}

// " 2" counts as group 2, and the end-of-section line is recognized in lower case; the "02" after
// it is not collected.
TEST_F(PpiCodesTest, BlankLedGroupAndTable5EndOfSection) {
  PutList({" 2 ODD LINE", Line("03", "TEXTILES"), "table 5 categories", Line("02", "AFTER")});
  Pool({"02"});
  ASSERT_TRUE(Step("CollectPoolPpiCodes"));
  const std::vector<String> expected{" 2 ODD LINE"};  // shorter than the width: the whole line
  EXPECT_EQ(Call().PoolPpiCodeList, expected);
}

// The width 8 and the entry 7 are planted values: if the step cleared or measured anything before
// it returns, they would change.
TEST_F(PpiCodesTest, CpiRunOrSheetWithoutPpiCodesTouchesNothing) {
  Pool({"02"});
  g.PpiCodesFound = 0;
  g.CodeWidth = 8;
  g.PpiGroupPresent(7) = 7;
  ASSERT_TRUE(Step("CollectPoolPpiCodes"));  // no file exists: it is not even looked for
  EXPECT_TRUE(Call().PoolPpiCodeList.empty());
  EXPECT_EQ(g.CodeWidth, 8);
  EXPECT_EQ(g.PpiGroupPresent(7), 7);
}

TEST_F(PpiCodesTest, ListIsReadOncePerRunAndEachPoolTakesItsGroups) {
  PutList({Line("02", "PROCESSED FOODS"), Line("05", "FUELS")});
  Pool({"02", "05"}, 2, 1);
  // Moves row 2 from pool 1 to pool 2, so each pool has one group.
  g.IpicRowPool(1, 2) = 0;
  g.IpicRowPool(2, 2) = 2;
  ASSERT_TRUE(Step("CollectPoolPpiCodes"));
  EXPECT_EQ(Call().PoolPpiCodeList, std::vector<String>{"02          "});
  // With the file gone, pool 2 can get its codes only from lines kept from the first read. Those
  // must live outside the call's own state, which the next line drops.
  std::filesystem::remove(root_ / "data/ACME/catname.ppi");
  call_.reset();
  g.PoolIndex = 2;
  ASSERT_TRUE(Step("CollectPoolPpiCodes"));
  EXPECT_EQ(Call().PoolPpiCodeList, std::vector<String>{"05          "});
  EXPECT_EQ(g.PpiGroupPresent(2), 0);  // the table shows the current pool's groups only
  EXPECT_EQ(OpenIpicReferenceFileCount(), 0);
}

// Accepts either no entries or blank ones; what matters is that no error is raised.
TEST_F(PpiCodesTest, ListWithoutCodesIsNoError) {
  PutList({});
  Pool({"02"});
  ASSERT_TRUE(Step("CollectPoolPpiCodes"));
  for (const String& code : Call().PoolPpiCodeList) EXPECT_EQ(Trim(code), "");
  EXPECT_EQ(g.ErrorFlag, 0);
}

// The script provides for one message box over two calls, while each pool still records an error
// of its own.
TEST_F(PpiCodesTest, MissingListShowsItsMessageOnceAndEveryPoolFails) {
  Pool({"02", "05"}, 2, 1);
  g.IpicRowPool(1, 2) = 0;
  g.IpicRowPool(2, 2) = 2;
  g.TenPercentPools(2) = 2;
  {
    DialogScript script;
    script.ExpectMsgBox(TextMatch::Contains("MISSING"), TextMatch::Contains("catname.ppi"), vbOK);
    ApplyTenPercentMethod(TenPercentArgsOfRun());
    g.PoolIndex = 2;
    ApplyTenPercentMethod(TenPercentArgsOfRun());
  }
  EXPECT_EQ(g.ErrorFlag, 1);
  EXPECT_EQ(g.IpicStatus, IpicRunReferenceFileMissing);
  ASSERT_EQ(g.IpicRunErrors.size(), 2U);
  EXPECT_EQ(g.IpicRunErrors[0].procedure, "CollectPoolPpiCodes");
  EXPECT_EQ(g.IpicRunErrors[0].pool, 1);
  EXPECT_EQ(g.IpicRunErrors[1].pool, 2);
  EXPECT_EQ(OpenIpicReferenceFileCount(), 0);
}

// "AB" gives no group number. The step returns false, and the error names the row and its code.
TEST_F(PpiCodesTest, RowOutsideTheGroupsEndsTheCall) {
  PutList({Line("02", "PROCESSED FOODS")});
  Pool({"02", "AB"});
  ASSERT_FALSE(Step("CollectPoolPpiCodes"));
  ASSERT_EQ(g.IpicRunErrors.size(), 1U);
  EXPECT_EQ(g.IpicRunErrors[0].row, 2);
  EXPECT_EQ(g.IpicRunErrors[0].detail, "AB");
}

}  // namespace
}  // namespace tw::test_support
