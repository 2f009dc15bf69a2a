// Choosing the companies of a consolidated report from the found company folders, their
// periods, and the way back to the company the user started from.
#include <gtest/gtest.h>

#include "core/files/company_setup.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report18/logic/consolidation_selection.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/history_company.h"

namespace tw {
namespace {

// Both inputs and results of these tests live in the shared state `g`, which outlives a test. The
// reset in TearDown keeps one test's folders and list from showing up in the next.
class ConsolidationTreeTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetSharedState(); }
  // Fills three parallel lists under one index: path, company name and period. The names carry
  // blanks on both sides on purpose; the item texts expected below, such as "ACME - Co 0 -
  // 12/31/2023", hold only if the tree trims them.
  void Found(const std::vector<String>& paths) {
    for (size_t i = 0; i < paths.size(); ++i) {
      g.HoldFoundPath(static_cast<long>(i)) = paths[i];
      g.CompanyListName(static_cast<long>(i)) = "  Co " + CStr(static_cast<Long>(i)) + " ";
      g.CompanyListPeriod(static_cast<long>(i)) = "12/31/2023";
    }
  }
  // Reads back the paths that the last collecting call left in `g`, in list order, up to the
  // current count.
  static std::vector<String> Listed() {
    std::vector<String> out;
    for (int i = 0; i < ConsolListCount(); ++i) out.push_back(g.ConsolCompanyPaths(i));
    return out;
  }
};

TEST_F(ConsolidationTreeTest, FoldersBecomeItemsAndAFolderCollectsItsCompanies) {
  // The three paths share C: and LIFO, and two share CLIENTS, so each common folder must appear
  // once, with its companies one indent deeper.
  Found({"C:\\LIFO\\CLIENTS\\ACME", "C:\\LIFO\\CLIENTS\\BETA", "C:\\LIFO\\GROUP\\WEST"});
  const std::vector<ConsolTreeItem> items = BuildConsolidationTree();
  std::vector<std::pair<String, int>> shape;
  for (const ConsolTreeItem& item : items) shape.emplace_back(item.text, item.indent);
  const std::vector<std::pair<String, int>> expected{{"C:", 0},
                                                     {"LIFO", 1},
                                                     {"CLIENTS", 2},
                                                     {"ACME - Co 0 - 12/31/2023", 3},
                                                     {"BETA - Co 1 - 12/31/2023", 3},
                                                     {"GROUP", 2},
                                                     {"WEST - Co 2 - 12/31/2023", 3}};
  EXPECT_EQ(shape, expected);

  // Item 2 is CLIENTS at indent 2. ACME and BETA at indent 3 are taken; GROUP, back at indent 2,
  // ends the folder, so WEST is not taken although it also has indent 3.
  ConsolCollectResult r = CollectChildCompanies(items, 2);
  EXPECT_EQ(r.choice, ConsolChoice::kCollected);
  EXPECT_EQ(Listed(), (std::vector<String>{"C:\\LIFO\\CLIENTS\\ACME\\", "C:\\LIFO\\CLIENTS\\BETA\\"}));

  // Refused choices leave the list empty.
  struct Case {
    int selected;
    ConsolChoice choice;
  };
  // In order: nothing selected, the drive item C:, the company ACME, and LIFO, which holds only
  // folders. The first call follows a successful collection of two, so its count of 0 shows that a
  // refusal clears the earlier list.
  for (const Case& c : {Case{-1, ConsolChoice::kSingleCompany}, Case{0, ConsolChoice::kSingleCompany},
                        Case{3, ConsolChoice::kSingleCompany}, Case{1, ConsolChoice::kSubordinateLevels}}) {
    r = CollectChildCompanies(items, c.selected);
    EXPECT_EQ(r.choice, c.choice) << c.selected;
    EXPECT_EQ(ConsolListCount(), 0) << c.selected;
  }
}

TEST_F(ConsolidationTreeTest, CompaniesAfterASubFolderAreCollectedAndNestedCompaniesKeepTheirOwnPath) {
  // X holds AAA, a sub-folder SUBF (with company Q) and ZZZ; CO1 is a company that holds
  // the company SUB.
  Found({"/d/X/AAA", "/d/X/SUBF/Q", "/d/X/ZZZ", "/d/Y/CO1", "/d/Y/CO1/SUB"});
  const std::vector<ConsolTreeItem> items = BuildConsolidationTree();
  // Matches the whole text. A company's item also carries its name and period, so a bare folder
  // name finds the folder item and not a company.
  auto indexOf = [&](const String& text) {
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].text == text) return static_cast<int>(i);
    return -1;
  };
  ASSERT_GE(indexOf("X"), 0);
  // ZZZ comes after SUBF and its company Q. A count of 2 needs the walk to pass over the deeper
  // items and go on, not stop at the first sub-folder.
  EXPECT_EQ(CollectChildCompanies(items, indexOf("X")).collected, 2);
  EXPECT_EQ(Listed(), (std::vector<String>{"/d/X/AAA\\", "/d/X/ZZZ\\"}));

  // Under Y: the company CO1 and then the folder CO1 holding SUB.
  EXPECT_EQ(CollectChildCompanies(items, indexOf("Y")).collected, 1);
  // SUB lies one level further down, inside the folder CO1, so it is not a direct child of Y.
  EXPECT_EQ(Listed(), std::vector<String>{"/d/Y/CO1\\"});
  // The folder item CO1 (the second CO1 item) collects SUB as its own folder.
  int folderCo1 = -1;
  // A negative `entry` marks an item that is a folder and not one of the found companies.
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].text == "CO1" && items[i].entry < 0) folderCo1 = static_cast<int>(i);
  ASSERT_GE(folderCo1, 0);
  EXPECT_EQ(CollectChildCompanies(items, folderCo1).collected, 1);
  EXPECT_EQ(Listed(), std::vector<String>{"/d/Y/CO1/SUB\\"});
}

TEST_F(ConsolidationTreeTest, DeepFoldersGroupTheirCompaniesAndTheListTakes201) {
  // Nine folder levels: both companies sit under one deepest folder item.
  Found({"/a/b/c/d/e/f/g/h/i/ONE", "/a/b/c/d/e/f/g/h/i/TWO"});
  std::vector<ConsolTreeItem> items = BuildConsolidationTree();
  ASSERT_EQ(items.size(), 12u);  // "/", a .. i, and the two companies
  EXPECT_EQ(items[10].indent, 10);
  EXPECT_EQ(items[11].indent, 10);
  // Item 0 is the root "/", so the folders a to i are items 1 to 9, and item 9 is the deepest one.
  EXPECT_EQ(CollectChildCompanies(items, 9).collected, 2);

  ResetSharedState();
  std::vector<String> many;
  for (int i = 0; i < 205; ++i) many.push_back("/big/ALL/CO" + CStr(static_cast<Long>(1000 + i)));
  Found(many);
  items = BuildConsolidationTree();
  // Item 2 is ALL, after "/" and "big". Of its 205 companies 201 fit and 4 are counted as left
  // out; the last slot, 200, holds CO1200 because the names start at CO1000.
  const ConsolCollectResult r = CollectChildCompanies(items, 2);
  EXPECT_EQ(r.collected, 201);
  EXPECT_EQ(r.leftOut, 4);
  EXPECT_EQ(ConsolListCount(), 201);
  EXPECT_EQ(g.ConsolCompanyPaths(200), "/big/ALL/CO1200\\");
  EXPECT_EQ(ConsolTreeExpansion(items)[2], true);
}

// Three companies with 10, 7 and 2 closed periods; the second has an inputs file for its
// next period.
class ConsolidationPeriodsTest : public ::testing::Test {
 protected:
  // Writes the companies to disk through the shared state, then resets it and only then lists the
  // folders. Listing them before the reset would lose the list.
  void SetUp() override {
    // Periods are years from 2010, so the last closed ones are 2019, 2016 and 2011 (2010 + closed
    // - 1).
    const int closed[] = {10, 7, 2};
    for (int c = 0; c < 3; ++c) {
      const String folder = dir.path() + "/CO" + CStr(static_cast<Long>(c)) + "/";
      std::filesystem::create_directories(folder);
      histco::CompanyShape shape;
      shape.name = "COMPANY " + CStr(static_cast<Long>(c));
      shape.periodsClosed = closed[c];
      shape.firstYear = 2010;
      shape.pools = {histco::GrowingPool("POOL A", 1, closed[c], 1000), histco::GrowingPool("POOL B", 2, 1, 500)};
      histco::WriteCompany(folder, shape);
      if (c == 1) {
        histco::WriteInputs(folder + "next.prn", {{1, 1500, 1.2}, {2, 600, 1.1}});
        // As a company copied from another machine stores it: found in its own folder.
        g.CurrentInputsFile = "C:\\OLDPC\\CO1\\next.prn";
        // The setup is written from `g`, so the inputs file name has to be set there first, while
        // company 1 is still the one at hand.
        ASSERT_TRUE(WriteCompanySetup().ok);
      }
      folders.push_back(folder);
    }
    ResetSharedState();
    for (int c = 0; c < 3; ++c) g.ConsolCompanyPaths(c) = folders[static_cast<size_t>(c)];
  }
  void TearDown() override { ResetSharedState(); }

  testing::TempDir dir;
  std::vector<String> folders;
  WorkbookGrid grid;
};

TEST_F(ConsolidationPeriodsTest, RowsOptionsAndTheYearOptions) {
  const ConsolPeriodSheet sheet = LoadConsolPeriodSheet(grid);
  // Eleven entries: next, last, last minus 1 to minus 8, and earliest base. For the longest
  // company, with 10 closed periods, minus 8 is period 2 and the final entry is period 1.
  ASSERT_EQ(sheet.options.size(), 11u);
  EXPECT_EQ(sheet.options[0], "Next period to be closed");
  EXPECT_EQ(sheet.options[1], "Last period closed");
  EXPECT_EQ(sheet.options[2], "Last period closed minus 1");
  EXPECT_EQ(sheet.options[9], "Last period closed minus 8");
  EXPECT_EQ(sheet.options[10], "Earliest base period");
  EXPECT_EQ(g.ConsolLastCompanyPath, folders[2]);
  EXPECT_EQ(g.CompanyName, "COMPANY 2");  // the last listed company is current

  EXPECT_EQ(grid.TextRC(1, 1), "COMPANY 0");
  EXPECT_EQ(grid.TextRC(1, 2), "12/31/2010");
  EXPECT_EQ(grid.CellTypeRC(1, 2), GridCellType::kNumber);  // a date, shown m/d/yyyy
  EXPECT_EQ(grid.TextRC(1, 3), "12/31/2011");               // latest base period of a named pool
  EXPECT_EQ(grid.TextRC(1, 4), "12/31/2019");
  EXPECT_EQ(grid.TextRC(1, 5), "12/31/2020");
  EXPECT_EQ(grid.TextRC(1, 6), "12/31/2019");
  EXPECT_EQ(grid.TextRC(1, 7), kConsolNoInputsFile);
  // The cell shows the path as stored, although that folder does not exist here and the file is
  // found beside the company.
  EXPECT_EQ(grid.TextRC(2, 7), "C:\\OLDPC\\CO1\\next.prn");
  // The period to print starts at the last closed one, which is why column 6 equals column 4
  // above.
  EXPECT_EQ(g.ConsolPeriodIndex(0), 10);
  EXPECT_EQ(grid.ColHeadingText(6), "Period\r\nto be\r\nPrinted");
  EXPECT_EQ(grid.PrintRangeText(), "A1:G3");

  struct Case {
    int option;
    std::vector<Integer> periods;
    std::vector<String> shown;
  };
  // Option 6 is "minus 5": 10, 7 and 2 closed give 5, 2 and -3. Period 5 is 2014; -3 is kept as it
  // is, not clamped, and shows no data. Option 0 adds 1 to each count, and only the company with
  // an inputs file has a date for it, 2017.
  const std::vector<Case> cases{
      {6, {5, 2, -3}, {"12/31/2014", "12/31/2011", kConsolNoData}},
      {10, {1, 1, 1}, {"12/31/2010", "12/31/2010", "12/31/2010"}},
      {0, {11, 8, 3}, {kConsolNoData, "12/31/2017", kConsolNoData}},
  };
  for (const Case& c : cases) {
    // The 11 is the number of options asserted above, which makes option 10 the last entry.
    ApplyConsolYearOption(grid, c.option, 11);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(g.ConsolPeriodIndex(i), c.periods[static_cast<size_t>(i)]) << c.option << " " << i;
      EXPECT_EQ(grid.TextRC(i + 1, 6), c.shown[static_cast<size_t>(i)]) << c.option << " " << i;
    }
  }
}

TEST_F(ConsolidationPeriodsTest, SpinButtonStepsOneCompanyWithoutBounds) {
  (void)LoadConsolPeriodSheet(grid);
  ApplyConsolYearOption(grid, 10, 11);  // everyone at period 1
  // The active row picks the company: row 3 is index 2.
  grid.PlaceActiveCell(3, 2);
  SpinConsolPeriod(grid, -1);
  EXPECT_EQ(g.ConsolPeriodIndex(2), 0);
  EXPECT_EQ(grid.TextRC(3, 6), kConsolNoData);
  // The index goes on falling below 0, so it takes two steps up from -1 to reach period 1 and a
  // date again.
  SpinConsolPeriod(grid, -1);
  EXPECT_EQ(g.ConsolPeriodIndex(2), -1);
  SpinConsolPeriod(grid, 1);
  SpinConsolPeriod(grid, 1);
  EXPECT_EQ(g.ConsolPeriodIndex(2), 1);
  EXPECT_EQ(grid.TextRC(3, 6), "12/31/2010");
  EXPECT_EQ(g.ConsolPeriodIndex(0), 1);  // the other companies untouched

  // At the last closed period: the next one only with an inputs file, then no data.
  ApplyConsolYearOption(grid, 1, 11);
  grid.PlaceActiveCell(2, 1);
  SpinConsolPeriod(grid, 1);
  EXPECT_EQ(grid.TextRC(2, 6), "12/31/2017");
  // Period 8 came from the inputs file; period 9 has neither closed data nor inputs.
  SpinConsolPeriod(grid, 1);
  EXPECT_EQ(grid.TextRC(2, 6), kConsolNoData);
  grid.PlaceActiveCell(1, 1);
  SpinConsolPeriod(grid, 1);
  EXPECT_EQ(grid.TextRC(1, 6), kConsolNoData);

  // A row below the companies changes nothing.
  grid.PlaceActiveCell(4, 1);
  // Row 4 would be index 3, past the three listed companies, so neither its cell nor its period
  // slot may be written.
  SpinConsolPeriod(grid, -1);
  EXPECT_EQ(grid.TextRC(4, 6), "");
  EXPECT_EQ(g.ConsolPeriodIndex(3), 0);
}

TEST_F(ConsolidationPeriodsTest, HomeCompanyComesBackWithItsPaths) {
  // The setup is read from the folder named here, so this must be set before the read that makes
  // company 1 current.
  g.DiskDriveDefault = folders[1];
  g.HoldGetCoinfoWhereFrom = "test";
  ASSERT_TRUE(ReadCompanySetup().ok);
  g.OrigDiskDriveDefault = folders[1];
  g.WherePath = folders[1];
  const String whereFile = g.WhereFile;
  // Must come before the sheet is loaded, because loading reads the listed companies into `g` and
  // leaves the last one current.
  KeepConsolidationHome();
  (void)LoadConsolPeriodSheet(grid);
  EXPECT_EQ(g.CompanyName, "COMPANY 2");
  ASSERT_TRUE(RestoreConsolidationHome("test").ok);
  EXPECT_EQ(g.CompanyName, "COMPANY 1");
  // Seven is company 1's own count; company 2, current until the restore, has 2.
  EXPECT_EQ(g.PeriodsClosed, 7);
  EXPECT_EQ(g.DiskDriveDefault, folders[1]);
  EXPECT_EQ(g.WhereFile, whereFile);
  EXPECT_EQ(g.WherePath, folders[1]);
}

TEST_F(ConsolidationPeriodsTest, AnUnreadableCompanyIsNamedAndGetsNoPeriod) {
  testing::TempDir other;
  // A count of closed periods that is not a number makes the setup unreadable.
  other.Write("coinfow.dat", std::string("Company name:X\r\nNumber of LIFO periods closed:abc\r\n"));
  // Replaces the middle company, so the check of row 3 shows that loading goes on past a failed
  // one.
  g.ConsolCompanyPaths(1) = other.path() + "/";
  const ConsolPeriodSheet sheet = LoadConsolPeriodSheet(grid);
  ASSERT_EQ(sheet.unreadable.size(), 1u);
  EXPECT_EQ(sheet.unreadable[0], other.path() + "/");
  EXPECT_EQ(grid.TextRC(2, 6), kConsolNoData);
  EXPECT_EQ(grid.TextRC(3, 1), "COMPANY 2");
}

TEST(ConsolidationDataFolder, ParentOfTheLastCompany) {
  // The last folder is cut off along with its closing backslash, and the parent keeps its own
  // separator, "\" or "/". A path with no parent gives an empty text.
  EXPECT_EQ(ConsolDataFolderOf("C:\\LIFO\\CLIENTS\\ACME\\"), "C:\\LIFO\\CLIENTS\\");
  EXPECT_EQ(ConsolDataFolderOf("/srv/data/ACME\\"), "/srv/data/");
  EXPECT_EQ(ConsolDataFolderOf("ACME\\"), "");
  EXPECT_EQ(ConsolDataFolderOf(""), "");
}

}  // namespace
}  // namespace tw
