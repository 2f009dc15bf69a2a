// The company list that the start screen's search built shows each company at its last
// closed period: a close or unclose of the open company moves its entry at once, so the
// company selection and the consolidation tree show the period the company is at without a
// new search (Refresh Screen).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/state/shared_state.h"
#include "platform/basic/scripted_dialogs.h"
#include "reports/report18/logic/consolidation_selection.h"
#include "shell/logic/company_search.h"
#include "shell/logic/company_tree.h"
#include "tests/platform/fs/temp_dir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// The text of the company item of `folderName` in each tree ("" when it has none).
String CompanyItem(const String& folderName) {
  for (const CompanyTreeItem& item : BuildCompanyTree())
    if (item.entry >= 0 && item.text.rfind(folderName + " - ", 0) == 0) return item.text;
  return String();
}
String ConsolidationItem(const String& folderName) {
  for (const ConsolTreeItem& item : BuildConsolidationTree())
    if (item.entry >= 0 && item.text.rfind(folderName + " - ", 0) == 0) return item.text;
  return String();
}

TEST(CompanyListTest, ACloseAndAnUncloseMoveTheCompanysEntryAtOnce) {
  testing::TempDir root;
  const std::string data = root / "data";
  for (const char* company : {"HarborHardware", "PrairieEquipment"}) {
    fs::create_directories(data + "/" + company);
    fs::copy(std::string(TW_SOURCE_DIR) + "/sample-data/" + company, data + "/" + company,
             fs::copy_options::recursive);
  }
  fs::create_directories(root / "prog");
  fs::current_path(root / "prog");
  ResetSharedState();
  StoreFoundCompanies(SearchCompanyFolders(data).companies);
  ASSERT_TRUE(Getcoinfodatname().ok);
  const String harbor = "HarborHardware - HARBOR HARDWARE SUPPLY CO. - ";
  const String prairie = "PrairieEquipment - PRAIRIE FARM EQUIPMENT - 2020";
  ASSERT_EQ(CompanyItem("HarborHardware"), harbor + "12/31/2015");
  ASSERT_EQ(CompanyItem("PrairieEquipment"), prairie);

  g.WherePath = g.DiskDriveDefault = data + "/HarborHardware/";
  g.WhereFile = g.DiskDriveDefault + "coinfow.dat";
  g.HoldGetCoinfoWhereFrom = "test";
  ASSERT_TRUE(ReadCompanySetup().ok);
  g.QuietMode = 1;
  ClosePeriod();
  ASSERT_EQ(g.PeriodsClosed, 9);
  EXPECT_EQ(CompanyItem("HarborHardware"), harbor + "12/31/2016");
  EXPECT_EQ(ConsolidationItem("HarborHardware"), "HarborHardware - HARBOR HARDWARE SUPPLY CO. - 12/31/2016");
  EXPECT_EQ(CompanyItem("PrairieEquipment"), prairie);
  EXPECT_EQ(g.WhereFile, g.DiskDriveDefault + "coinfow.dat");  // the open company's file stays named

  g.QuietMode = 1;
  UnclosePeriod();
  g.QuietMode = 0;
  ASSERT_EQ(g.PeriodsClosed, 8);
  EXPECT_EQ(CompanyItem("HarborHardware"), harbor + "12/31/2015");
  EXPECT_EQ(ConsolidationItem("HarborHardware"), "HarborHardware - HARBOR HARDWARE SUPPLY CO. - 12/31/2015");
  ResetSharedState();
}

}  // namespace
}  // namespace tw
