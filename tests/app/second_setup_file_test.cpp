// A colleague puts a second company setup file beside the one the program read, its name spelt
// in other letter case, while the company is open. Every change that writes the setup
// (Screen 3's Save As, Company Setup's Main Menu with its periods and pools sheets, the IPIC
// Start's new period name, the main menu's close and unclose) sees both at the write, names
// them and writes nothing: a program that looks names up regardless of case may read either,
// so neither is written over until one is left. Once the colleague's is gone, the same change
// is made. Put in after that look, while the change is under way, it is seen at the change's
// commit, the setup written alone as much as with other files: the change is undone whole and
// both are named.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "core/files/company_setup.h"
#include "core/state/shared_state.h"
#include "input/frmScreen3.h"
#include "ipic/datainput/frmIpicData.h"
#include "ipic/menu/frmIpicMenu.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/fs/textfile.h"
#include "platform/ui/forms.h"
#include "shell/cosetup/FrmCoInfoA.h"
#include "shell/logic/pools_periods_sheets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "shell/screens/frmCoSelect.h"
#include "shell/screens/frmCopyR.h"
#include "tests/support/test_files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

class SecondSetupFileTest : public app_test::SampleCompaniesTest {
 protected:
  // The company list (the start screen first, as the program starts), then LakesideStores.
  frmMAIN* OpenLakeside() {
    if (!Forms::IsLoaded<frmCoSelect>()) Forms::Get<frmCopyR>();
    if (frmCopyR* start = Forms::Find<frmCopyR>()) start->Timer1_Timer();
    QApplication::processEvents();
    frmCoSelect* list = Forms::Find<frmCoSelect>();
    if (list == nullptr) return nullptr;
    for (std::size_t i = 0; i < list->TreeItems().size(); ++i)
      if (list->TreeItems()[i].text.rfind("LakesideStores - ", 0) == 0) list->SelectTreeItem(static_cast<int>(i));
    list->Command1_Click();
    return Forms::Find<frmMAIN>();
  }
  // True when a message shown starts as `start` says and names both setup files.
  bool BothNamed(const String& start) const {
    for (const String& message : messages_) {
      if (message.find(start) != String::npos &&
          message.find(" holds more than one company setup file, the name spelt in other letter case: ") !=
              String::npos &&
          message.find("coinfow.dat") != String::npos && message.find("COINFOW.DAT") != String::npos)
        return true;
    }
    return false;
  }

  // Company Setup from the main menu, `typed` in column 1 of `row` of `sheet`, then Main Menu,
  // Yes to the question that names `asked` (none when nullptr); true when it saved (the screen
  // stays when nothing was saved).
  static bool SaveCompanySetup(frmMAIN* menu, ScriptedDialogs& dialogs, Long sheet, Long row, const char* typed,
                               const char* asked = nullptr) {
    menu->Command3_Click();
    FrmCoInfoA* setup = Forms::Find<FrmCoInfoA>();
    EXPECT_NE(setup, nullptr);
    if (setup == nullptr) return false;
    setup->Book().SetSheet(sheet);
    EXPECT_TRUE(setup->Book().UserEdit(row, 1, typed));
    if (asked != nullptr) dialogs.ExpectMsgBox(kPoolLeavingTitle, TextMatch::Contains(asked), vbYes);
    setup->cmdContinuea_Click();
    const bool made = !Forms::IsLoaded<FrmCoInfoA>();
    if (!made) {
      dialogs.ExpectMsgBox("COMPANY SETUP NOT SAVED", TextMatch::Any(), vbYes);
      Forms::Unload<FrmCoInfoA>();
    }
    return made;
  }
  // Pool 4 taken out in Company Setup with its history: its name cleared, Main Menu, Yes.
  static bool TakeOutPool4(frmMAIN* menu, ScriptedDialogs& dialogs) {
    return SaveCompanySetup(menu, dialogs, kPoolsSheet, 4, "", "The name of pool 4 - VEGETABLES & FROZEN");
  }

  struct Road {
    const char* name;
    // The change as the user makes it from the main menu, with or without the colleague's file
    // beside the setup; true when it was made.
    std::function<bool(frmMAIN*, ScriptedDialogs&, bool)> make;
    // Made first, before the colleague's file is there: what the change starts from.
    std::function<void(frmMAIN*)> prepare = nullptr;
    // False for a road that goes on past the setup's write (the IPIC Start into its run): it
    // is taken only where that write is refused.
    bool endsAtTheWrite = true;
  };
  std::vector<Road> Roads() const {
    const fs::path co = Co();
    return {
      {"Screen 3's Save As",
       [co](frmMAIN* menu, ScriptedDialogs& dialogs, bool) {
         dialogs.ExpectOpenFile("LOAD LIFO DATA FILE", (co / "inputs1_31_2017.prn").string());
         menu->Command11_Click();
         frmScreen3* screen3 = Forms::Find<frmScreen3>();
         EXPECT_NE(screen3, nullptr);
         if (screen3 == nullptr) return false;
         dialogs.ExpectSaveFile(TextMatch::Any(), (co / "inputs_copy.prn").string());
         const String before = g.CurrentInputsFile;
         screen3->Save_File_As_Click();
         const bool made = g.CurrentInputsFile != before;
         Forms::Unload<frmScreen3>();
         return made;
       }},
      {"Company Setup's Main Menu, the periods sheet",
       [](frmMAIN* menu, ScriptedDialogs& dialogs, bool) {
         return SaveCompanySetup(menu, dialogs, kPeriodsSheet, 6, "JAN 2016");
       }},
      {"Company Setup's Main Menu, a pool taken out with its history",
       [](frmMAIN* menu, ScriptedDialogs& dialogs, bool) { return TakeOutPool4(menu, dialogs); }},
      {"Company Setup's Main Menu, the pool taken out named again",
       [](frmMAIN* menu, ScriptedDialogs& dialogs, bool) {
         return SaveCompanySetup(menu, dialogs, kPoolsSheet, 4, "VEGETABLES & FROZEN",
                                 "Pool 4 was taken out of the company");
       },
       [](frmMAIN* menu) {
         ScriptedDialogs dialogs;
         EXPECT_TRUE(TakeOutPool4(menu, dialogs));
       }},
      {"the IPIC Start's new period name",
       [](frmMAIN*, ScriptedDialogs& dialogs, bool) {
         frmIpicData* data = Forms::Find<frmIpicData>();
         EXPECT_NE(data, nullptr);
         if (data == nullptr) return false;
         // Row 2 dates the sheet a day before the period's label: the Start asks to rename it.
         data->Grid().SetTextRC(2, 3, "01/30/17");
         dialogs.ExpectMsgBox("REPLACE PERIOD NAME?", TextMatch::Contains("1/30/2017"), vbYes);
         data->Command3_Click();
         const bool made = Trim(g.PeriodName(7)) == "1/30/2017";
         Forms::Unload<frmIpicData>();
         Forms::Unload<frmIpicMenu>();
         return made;
       },
       // The IPIC menu's load of the workbook keeps its name in the IPIC settings first.
       [co](frmMAIN*) {
         ScriptedDialogs dialogs;
         dialogs.ExpectOpenFile(TextMatch::Any(), (co / "IPICDataInput2017.xlsx").string());
         EXPECT_NE(app_test::ShowIpicDataInputToLoad(), nullptr);
       },
       false},
      {"the main menu's close",
       [](frmMAIN* menu, ScriptedDialogs& dialogs, bool secondStands) {
         dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbYes);
         if (secondStands)
           dialogs.ExpectMsgBox("PERIOD CLOSE FAILED", TextMatch::Contains("holds more than one company setup file"),
                                vbOK);
         menu->Command9_Click();
         return g.ErrorFlag == 0;
       }},
      {"the main menu's unclose",
       [](frmMAIN* menu, ScriptedDialogs& dialogs, bool secondStands) {
         dialogs.ExpectMsgBox("UNCLOSE PERIOD END", TextMatch::Any(), vbYes);
         if (secondStands)
           dialogs.ExpectMsgBox("PERIOD UNCLOSE FAILED",
                                TextMatch::Contains("holds more than one company setup file"), vbOK);
         else
           dialogs.ExpectMsgBox("UNCLOSE PERIOD END", TextMatch::Contains("The period ended 1/31/2016 is unclosed"),
                                vbOK);
         const Integer closed = g.PeriodsClosed;
         menu->Command10_Click();
         return g.PeriodsClosed == closed - 1;
       }},
    };
  }

  fs::path Co() const { return root_ / "data" / "LakesideStores"; }
  static constexpr const char* kTheirs = "File named COINFOW.DAT: a colleague's copy\r\n";
};

TEST_F(SecondSetupFileTest, ASetupFilePutBesideItMeanwhileStopsEveryWriteOfTheSetup) {
  const fs::path co_ = Co();
  const std::map<String, std::string> shipped = test_support::FolderSnapshot(co_);
  for (const Road& road : Roads()) {
    SCOPED_TRACE(road.name);
    test_support::RestoreFolder(co_, shipped);
    ScriptedDialogs dialogs;
    frmMAIN* menu = OpenLakeside();
    ASSERT_NE(menu, nullptr);
    if (road.prepare) road.prepare(menu);
    // The colleague's file, put there after the opening read the company's.
    test_support::WriteTextFile(co_ / "COINFOW.DAT", kTheirs);
    const std::map<String, std::string> before = test_support::FolderSnapshot(co_);
    messages_.clear();
    menu = Forms::Find<frmMAIN>();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(road.make(menu, dialogs, true));
    EXPECT_EQ(test_support::FolderSnapshot(co_), before);  // nothing written, theirs neither
    EXPECT_TRUE(BothNamed("The company setup file " + (co_ / "coinfow.dat").string() +
                          " was not written: The company folder "))
        << (messages_.empty() ? String("nothing shown") : messages_.front());
    // With the colleague's file gone, the same change is made.
    fs::remove(co_ / "COINFOW.DAT");
    messages_.clear();
    menu = Forms::Find<frmMAIN>();
    ASSERT_NE(menu, nullptr);
    if (road.endsAtTheWrite) {
      EXPECT_TRUE(road.make(menu, dialogs, false));
    }
    menu = Forms::Find<frmMAIN>();
    ASSERT_NE(menu, nullptr);
    menu->Command6_Click();  // Select different company
  }
}

// The colleague's file put in after the look before the setup's write, just before the setup
// file is put in place: the commit of the change sees both, the change is undone whole (the
// setup, the inputs file saved as, the history of the close or the unclose) and both files are
// named. The setup written alone (Company Setup, the IPIC Start) is such a change too.
TEST_F(SecondSetupFileTest, ASetupFilePutBesideItDuringTheChangeStopsItAtTheCommit) {
  const fs::path co = Co();
  const std::map<String, std::string> shipped = test_support::FolderSnapshot(co);
  for (const Road& road : Roads()) {
    SCOPED_TRACE(road.name);
    test_support::RestoreFolder(co, shipped);
    ScriptedDialogs dialogs;
    frmMAIN* menu = OpenLakeside();
    ASSERT_NE(menu, nullptr);
    if (road.prepare) road.prepare(menu);
    std::map<String, std::string> before = test_support::FolderSnapshot(co);
    before["COINFOW.DAT"] = kTheirs;
    bool put = false;
    SetFileChangeHook([&](const char* what, const String& path) {
      if (put || String(what) != "replace" || BaseName(path) != "coinfow.dat") return;
      put = true;
      std::ofstream(co / "COINFOW.DAT", std::ios::binary) << kTheirs;
    });
    messages_.clear();
    menu = Forms::Find<frmMAIN>();
    ASSERT_NE(menu, nullptr);
    const bool made = road.make(menu, dialogs, true);
    SetFileChangeHook(nullptr);
    EXPECT_TRUE(put);
    EXPECT_FALSE(made);
    EXPECT_EQ(test_support::FolderSnapshot(co), before);  // theirs beside the company's files as they were
    EXPECT_TRUE(BothNamed("The company folder ")) << (messages_.empty() ? String("nothing shown") : messages_.front());
    fs::remove(co / "COINFOW.DAT");
    menu = Forms::Find<frmMAIN>();
    ASSERT_NE(menu, nullptr);
    menu->Command6_Click();  // Select different company
  }
}

}  // namespace
}  // namespace tw
