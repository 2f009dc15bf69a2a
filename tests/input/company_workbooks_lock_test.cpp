// The company's workbooks (UNICAP rates, pool cost complements) are written under the
// company's lock: while another program holds it, a save is refused with the busy message
// and the file on disk stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "core/files/company_transaction.h"
#include "input/logic/poolcc_sheet.h"
#include "input/logic/ucc_sheet.h"
#include "input_test_support.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/fs/fs.h"
#include "tests/support/other_process_lock.h"

namespace tw::input_test {
namespace {

class CompanyWorkbooksLockTest : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    Company c;
    c.unicap = UnicapOneRate;
    c.pools = {{"One", 1, 1000}, {"Two", 1, 2000}};
    Create(c);
  }
  String Bytes(const String& name) const { return Exists(name) ? ReadFileBytes(Folder() + name) : String("<none>"); }
  ScriptedDialogs dialogs_;
};

TEST_F(CompanyWorkbooksLockTest, SavesAreRefusedWhileAnotherProgramHoldsTheCompany) {
  // Each save once while the lock is held elsewhere (refused, nothing written), then again
  // once it is free (written).
  WorkbookGrid ucc;
  ExcelFileGrid spread;
  ASSERT_TRUE(OpenUccSheet(ucc, spread));
  ucc.SetNumberRC(5, 2, 0.04);
  WorkbookGrid poolcc;
  poolcc.SetTextRC(5, 1, "Period");
  const String poolccTarget = Folder() + "poolcc.xlp";
  struct Case {
    const char* name;
    const char* file;
    const char* title;
    std::function<bool()> save;
  } cases[] = {
      {"UNICAP rates", "uccrates.xlp", "UNICAP RATES NOT SAVED",
       [&] { return SaveUccRatesWorkbook(ucc, spread) == UccSaveStatus::kSaved; }},
      {"UNICAP rates as shown", "uccrates.xlp", "UNICAP RATES NOT SAVED", [&] { return SaveUccSheetAsShown(ucc); }},
      {"pool cost complements", "poolcc.xlp", "POOL COST COMPLEMENTS NOT SAVED",
       [&] { return SavePoolCCSheet(poolcc, poolccTarget); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = test_support::FolderSnapshot(folder_);
    {
      test_support::LockHeldElsewhere other(Folder());
      ASSERT_TRUE(other.Held());
      dialogs_.ExpectMsgBox(c.title, TextMatch::Contains(kCompanyBusyMessage), vbOK);
      EXPECT_FALSE(c.save());
      EXPECT_EQ(test_support::FolderSnapshot(folder_), before);
    }
    EXPECT_TRUE(c.save());
    EXPECT_NE(test_support::FolderSnapshot(folder_), before);
  }
  EXPECT_EQ(dialogs_.Remaining(), 0u);
}

}  // namespace
}  // namespace tw::input_test
