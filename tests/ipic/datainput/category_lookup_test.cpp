// Lookup Category Names: the names beside the codes of a PPI and a CPI sheet, the codes
// repaired in place, unlisted codes marked, and a missing list.
#include <gtest/gtest.h>

#include "core/state/shared_state.h"
#include "datainput_test_support.h"
#include "ipic/datainput/logic/category_lookup.h"
#include "platform/basic/scripted_dialogs.h"

namespace tw {
namespace {

using testing_datainput::DataInputTest;
using testing_datainput::FakeDataInputScreen;

// A line of catname.cpi: the code at 5..12, the level at 16, the name from 42.
std::string CpiLine(const std::string& code, char level, const std::string& name) {
  std::string line(41, ' ');
  line.replace(4, code.size(), code);
  line[15] = level;
  return line + name;
}

class LookupTest : public DataInputTest {
 protected:
  void Rows(const std::vector<std::vector<std::string>>& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        if (!rows[r][c].empty()) screen_.grid.SetTextRC(static_cast<Long>(r + 1), static_cast<Long>(c + 1), rows[r][c]);
  }
  String Name(Long r) { return screen_.grid.TextRC(r, 3); }
  String Code(Long r) { return screen_.grid.TextRC(r, 1); }
  FakeDataInputScreen screen_;
};

TEST_F(LookupTest, PpiSheet) {
  WriteCategoryList({"0121", "0122", "0221", "012"});
  Rows({{"HARBOR"}, {""}, {""}, {""}, {"BLS", "FIFO $", "CATEGORY"},
        {"0121", "1"},          // 6
        {"221", "2"},           // 7
        {"0120", "3"},          // 8
        {"9999", "4"},          // 9
        {"SUM", "10"},          // 10
        {"GRAND TOTAL", "10"},  // 11
        {"POOL NUMBER:", "1"},  // 12
        {"7770", "5"},          // 13
        {"0121^", "6"},         // 14
        {"", "", "old"},        // 15
        {"0122", "7"},          // 16
        {"LIFO COST COMPLEMENTS"},
        {"0121", "8"}});  // 18
  ScriptedDialogs dialogs;
  // The codes the lookup rewrote are told, with what was typed (row markers aside).
  dialogs.ExpectMsgBox("CATEGORY CODES REWRITTEN",
                       "These codes were rewritten as the category list writes them:\n\rRow 7: 221 is now 0221"
                       "\n\rRow 8: 0120 is now 012",
                       vbOK);
  EXPECT_EQ(LookupCategoryNames(screen_), LookupOutcome::Done);
  dialogs.Verify();
  struct Expect {
    Long row;
    String code, name;
  };
  const std::vector<Expect> expect = {
      {6, "0121", "Name"}, {7, "0221", "Name"}, {8, "012", "Name"}, {9, "9999", "!!!Invalid Category!!!"},
      {10, "SUM", ""},     {11, "GRAND TOTAL", ""}, {12, "POOL NUMBER:", ""}, {13, "7770", "!!!Invalid Category!!!"},
      {14, "0121", "Name"}, {15, "", ""},      {16, "0122", "Name"}, {18, "0121", ""},
  };
  for (const Expect& e : expect) {
    EXPECT_EQ(Code(e.row), e.code) << e.row;
    EXPECT_EQ(Name(e.row), e.name) << e.row;
  }
  EXPECT_EQ(Name(4), "Invalid Category # Below!!!");
  ASSERT_FALSE(screen_.statuses.empty());
  EXPECT_EQ(screen_.statuses.back(), "Reading 16");
  EXPECT_FALSE(screen_.statusVisible);
  EXPECT_EQ(g.PpiInUse, 0);
  // The names and repaired codes are changes of the sheet no file holds.
  EXPECT_TRUE(screen_.grid.Modified());
  // Corrected codes: the next run clears the warning.
  screen_.grid.SetTextRC(9, 1, "0121");
  screen_.grid.SetTextRC(13, 1, "0122");
  screen_.grid.SetModified(false);
  EXPECT_EQ(LookupCategoryNames(screen_), LookupOutcome::Done);  // nothing rewritten: no message
  EXPECT_EQ(Name(4), "");
  EXPECT_EQ(Name(9), "Name");
  EXPECT_TRUE(screen_.grid.Modified());
  // A run that finds every name in place changes nothing.
  screen_.grid.SetModified(false);
  EXPECT_EQ(LookupCategoryNames(screen_), LookupOutcome::Done);
  EXPECT_FALSE(screen_.grid.Modified());
}

TEST_F(LookupTest, CpiSheetNewSeriesWithLevels) {
  WriteText(InCompany("catname.cpi"),
            testing_datainput::Lines({"CPI CATEGORIES", "CODE", CpiLine("SA0", '0', "All items"), "NEW CPI SERIES",
                                      CpiLine("SEMF01", '2', "Prescription drugs"),
                                      CpiLine("SEMG", '9', "Medical equipment & supplies")}));
  Rows({{"HARBOR"}, {""}, {""}, {""}, {""}, {""}, {"CPI", "FIFO $"}, {"SEMF01", "1"}, {"SEMG", "2"}, {"SEXX", "3"}});
  ScriptedDialogs dialogs;
  EXPECT_EQ(LookupCategoryNames(screen_), LookupOutcome::Done);
  EXPECT_EQ(Name(8), "--Prescription drugs");
  EXPECT_EQ(Name(9), "-------Medical equipment & supplies");
  EXPECT_EQ(Name(10), "");  // a CPI code the list lacks stays unmarked
}

TEST_F(LookupTest, MissingListKeepsTheScreen) {
  Rows({{"HARBOR"}, {""}, {""}, {""}, {""}, {""}, {""}, {"0121", "1"}});
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Any(), vbOK);  // the opener's message
  EXPECT_EQ(LookupCategoryNames(screen_), LookupOutcome::ListMissing);
  EXPECT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
  EXPECT_EQ(Code(8), "0121");
  EXPECT_FALSE(screen_.statusVisible);
}

}  // namespace
}  // namespace tw
