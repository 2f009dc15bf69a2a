// Pictures of settings, cells and file lines that are refused whole, as a user meets them
// under the real X server: the download settings file's port and time-out, the 10% method's
// pools list typed on the IPIC settings screen, cell K1 of the IPIC data input sheet typed
// and Started, a company setup file whose period number is written "1,0", an inputs file
// whose pool number is "3.6" loaded on Screen 3, BLS files whose value fields mix digits with
// other characters, settings file lines the settings screen would not take, and a second
// setup file spelt in other letter case at the opening. Keys and clicks go through the X server;
// every message box is pictured as it shows (the whole screen, so where it stands shows) and
// answered. Each test checks the words of the refusal and that the setting, the screen and
// the file stay as they were. Taken only when TW_SHOTS_DIR names the folder to write them to.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/screen_registry.h"
#include "core/files/file_result.h"
#include "core/files/ipic_info.h"
#include "core/log/problem_log.h"
#include "core/startup/sysinfo.h"
#include "input/frmScreen3.h"
#include "ipic/datainput/frmIpicData.h"
#include "ipic/datainput/logic/start_command.h"
#include "ipic/indexfiles/logic/index_files.h"
#include "ipic/menu/frmIpicInfo.h"
#include "ipic/menu/frmIpicMenu.h"
#include "ipic/menu/logic/ipic_settings.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/fs/textfile.h"
#include "platform/grid/view/grid_view.h"
#include "platform/grid/workbook_grid.h"
#include "platform/ui/forms.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/ui/qt_text.h"
#include "shell/logic/company_tree.h"
#include "shell/mainmenu/frmMAIN.h"
#include "shell/screens/frmCoSelect.h"
#include "shell/screens/frmCopyR.h"
#include "shell/screens/start_up.h"
#include "tests/ipic/indexfiles/ftp_test_server.h"
#include "tests/support/sample_company_look.h"
#include "tests/support/scoped_dialogs_and_folder.h"
#include "tests/support/other_user.h"
#include "tests/support/test_files.h"
#include "tests/xcb/from_event_loop.h"
#include "tests/xcb/pictured_boxes_look.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using test_support::BoxSeen;
using test_support::Click;
using test_support::ClickFromLoop;
using test_support::TypeKeys;

// The sample company, its boxes pictured as they show.
class RefusedSettingsShots : public test_support::PicturedBoxesLook {
 protected:
  // The data input sheet as a user loads it: the main menu, its IPIC button and the load
  // button answered with the company's workbook `workbook`; null when a step did not come.
  frmIpicData* LoadDataInputSheet(const String& workbook) {
    frmMAIN* main = ShowMainMenu();
    frmIpicMenu* ipic = main != nullptr ? PressIpic(main) : nullptr;
    EXPECT_NE(ipic, nullptr) << "the IPIC menu did not come";
    if (ipic == nullptr) return nullptr;
    real_.file = g.DiskDriveDefault + workbook;
    Click(ipic->Command1);  // load the data input sheet
    return Forms::Find<frmIpicData>();
  }
};

// indexdownload.ini with a port or a time-out that is no whole number: the IPIC menu's look
// for the index files due says the file cannot be used, naming its line as written, and no
// connection is made, also to the port the value's first digits would give.
TEST_F(RefusedSettingsShots, DownloadSettingsAreReadWholeOrRefusedNamingTheLine) {
  ASSERT_NO_FATAL_FAILURE(Open("LakesideStores", DateSerial(2026, 12, 11)));  // index files due
  (void)GetIpicInfo();
  g.DisableWebDownloads = 0;
  ASSERT_TRUE(WriteIpicInfo().ok);
  const fs::path server = fs::path(g.HoldSysInfoProg).parent_path() / "srv";
  fs::create_directories(server / "www" / "bls2010");
  test_support::FtpServer listening(server, server.parent_path());
  ASSERT_GT(listening.Port(), 0);
  const std::string port = std::to_string(listening.Port());
  const fs::path settings = fs::path(g.HoldSysInfoProg) / "indexdownload.ini";
  struct Case {
    const char* picture;
    std::string line;  // the refused line, after "HOST = 127.0.0.1" (and the port, for a time-out)
    int lineNo;
  };
  const Case cases[] = {
      {"download-port-letter-after", "PORT = " + port + "x", 2},
      {"download-port-decimal", "PORT = " + port + ".9", 2},
      {"download-port-letter-o", "PORT = 2O187", 2},
      {"download-timeout-letters", "TIMEOUT SECONDS = abc", 3},
      {"download-timeout-exponent", "TIMEOUT SECONDS = 1e9", 3},
  };
  frmMAIN* main = ShowMainMenu();
  ASSERT_NE(main, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string bytes =
        "HOST = 127.0.0.1\r\n" + (c.lineNo == 3 ? "PORT = " + port + "\r\n" : std::string()) + c.line + "\r\n";
    test_support::WriteTextFile(settings, bytes);
    Name(c.picture);
    const std::size_t from = Said();
    frmIpicMenu* ipic = PressIpic(main);
    ASSERT_NE(ipic, nullptr);
    EXPECT_TRUE(look_->Shot(std::string(c.picture) + "-menu.png"));
    const BoxSeen box = OneBoxTitled(kNoDownloadServerTitle, from);
    EXPECT_NE(box.text.find("indexdownload.ini cannot be used: its line " + std::to_string(c.lineNo) + " \"" + c.line +
                            "\" gives "),
              String::npos)
        << box.text;
    EXPECT_NE(box.text.find("so none of it is read"), String::npos) << box.text;
    EXPECT_NE(box.text.find("To try again once that line is corrected"), String::npos) << box.text;
    EXPECT_FALSE(ipic->Command7->isVisible());  // no download button meanwhile
    EXPECT_EQ(ReadFileBytes(settings.string()), bytes);
    Click(ipic->Command6);  // RETURN TO MAIN MENU
    main = Forms::Find<frmMAIN>();
    ASSERT_NE(main, nullptr);
  }
  EXPECT_TRUE(listening.Log().empty()) << listening.Log().front();  // nothing connected
}

// The 10% method's pools list typed on the IPIC settings screen and Exit and Save pressed:
// an entry the list's rule does not take whole is refused naming the field and the entry, the
// screen stays with what was typed and the settings file is unchanged; "2 4" (a blank between
// the pools) is saved as pools 2 and 4 and shown so when the screen opens again.
TEST_F(RefusedSettingsShots, TheTenPercentPoolsListIsTakenWholeOrRefused) {
  ASSERT_NO_FATAL_FAILURE(Open("LakesideStores", DateSerial(2017, 3, 1)));
  frmMAIN* main = ShowMainMenu();
  ASSERT_NE(main, nullptr);
  frmIpicMenu* ipic = PressIpic(main);
  ASSERT_NE(ipic, nullptr);
  const fs::path file = fs::path(g.DiskDriveDefault) / "ipicinfw.dat";
  const auto openSettings = [&]() -> frmIpicInfo* {
    Click(ipic->Command3);
    return Forms::Find<frmIpicInfo>();
  };
  const auto typeList = [&](frmIpicInfo* s, const char* list) {
    QWindow* w = s->window()->windowHandle();
    QTest::mouseClick(s->Text2, Qt::LeftButton, Qt::NoModifier, s->Text2->rect().center());
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Delete);
    TypeKeys(w, list);
  };
  frmIpicInfo* s = openSettings();
  ASSERT_NE(s, nullptr);
  const int poolList = s->Combo3->findText(QString::fromLatin1(kTenPercentPoolList));
  ASSERT_GE(poolList, 0);
  s->Combo3->setCurrentIndex(poolList);
  emit s->Combo3->activated(poolList);
  QApplication::processEvents();
  ASSERT_TRUE(s->Text2->isVisible());
  const std::string before = ReadFileBytes(file.string());
  struct Case {
    const char* list;
    const char* picture;
    const char* says;  // past the field's name
  };
  const Case refused[] = {
      {"-1, 3, 5", "pools-list-negative", "the entry \"-1, 3, 5\" is refused: \"-1\" is not a pool number."},
      {"0", "pools-list-zero", "the entry \"0\" is refused: \"0\" is not a pool of the company."},
      {"3,,5", "pools-list-empty-place", "the entry \"3,,5\" is refused: it has an empty place between two separators"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.list);
    typeList(s, c.list);
    ASSERT_EQ(FromQString(s->Text2->text()), c.list);
    Name(c.picture);
    const std::size_t from = Said();
    Click(s->Command1);  // Exit and Save Settings
    const BoxSeen box = OneBoxTitled(kTenPercentPoolListRefusedTitle, from);
    EXPECT_EQ(box.text.rfind(String("\"") + kTenPercentPoolListLabel + "\": " + c.says, 0), 0u) << box.text;
    EXPECT_NE(box.text.find("Nothing was saved."), String::npos) << box.text;
    ASSERT_EQ(Forms::Find<frmIpicInfo>(), s);  // the screen stays with the entry
    EXPECT_EQ(FromQString(s->Text2->text()), c.list);
    EXPECT_EQ(ReadFileBytes(file.string()), before);
  }
  EXPECT_TRUE(look_->Shot("pools-list-after-refusals.png"));
  typeList(s, "2 4");
  Name("pools-list-blank-between");
  const std::size_t from = Said();
  Click(s->Command1);
  for (std::size_t i = from; i < Said(); ++i) ADD_FAILURE() << "a box: " << said_[i].title << ": " << said_[i].text;
  EXPECT_EQ(Forms::Find<frmIpicInfo>(), nullptr);
  EXPECT_NE(ReadFileBytes(file.string()).find("USE FOR):        2,4\r\n"), std::string::npos);
  s = openSettings();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(FromQString(s->Text2->text()), "2,4");
  EXPECT_TRUE(look_->Shot("pools-list-saved-reopened.png"));
}

// The 10% method's pools list "3.6" put into the settings file by hand: the IPIC menu's read
// refuses it naming the file, the line and the value (never pool 4); the settings screen
// shows the list as the file holds it, and leaving the IPIC menu keeps the line as it is.
TEST_F(RefusedSettingsShots, APoolsListTheFileHoldsIsRefusedNamingItAndShownToCorrect) {
  ASSERT_NO_FATAL_FAILURE(Open("LakesideStores", DateSerial(2017, 3, 1)));
  const fs::path file = fs::path(g.DiskDriveDefault) / "ipicinfw.dat";
  std::string text = ReadFileBytes(file.string());
  const std::string key = "BLS WEIGHTS OPTION(ON/OFF OR POOL NO.S TO USE FOR):";
  const std::size_t at = text.find(key);
  ASSERT_NE(at, std::string::npos);
  const std::size_t end = text.find("\r\n", at);
  text.replace(at, end - at, key + std::string(59 - key.size(), ' ') + "3.6");
  test_support::WriteTextFile(file, text);
  Name("pools-list-in-file");
  const std::size_t from = Said();
  frmMAIN* main = ShowMainMenu();  // its IPIC panel reads the settings
  ASSERT_NE(main, nullptr);
  frmIpicMenu* ipic = PressIpic(main);  // told once: the same file read again is not told again
  ASSERT_NE(ipic, nullptr);
  const BoxSeen box = OneBoxTitled("IPIC Settings File", from);
  EXPECT_NE(box.text.find(file.string() + ", line "), String::npos) << box.text;
  EXPECT_NE(box.text.find("the pools list of the 10% method: the entry \"3.6\" is refused: \"3.6\" is not a pool number."),
            String::npos)
      << box.text;
  Click(ipic->Command3);
  frmIpicInfo* s = Forms::Find<frmIpicInfo>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(FromQString(s->Combo3->currentText()), kTenPercentPoolList);
  ASSERT_TRUE(s->Text2->isVisible());
  EXPECT_EQ(FromQString(s->Text2->text()), "3.6");
  EXPECT_TRUE(look_->Shot("pools-list-in-file-settings.png"));
  Click(s->Command2);  // Exit and Don't Save Settings
  Click(ipic->Command6);  // RETURN TO MAIN MENU
  EXPECT_NE(ReadFileBytes(file.string()).find("USE FOR):        3.6\r\n"), std::string::npos);
}

// Cell K1 of the data input sheet typed with a dollar sign, a decimal point, brackets or a
// minus, and Start pressed: the Start stops naming the cell, what it holds and what it shows
// where that differs ("$3" is shown as 3), the sheet has the focus back, the days
// added to the reports' date stay as they were, and the sheet keeps the entry to correct.
TEST_F(RefusedSettingsShots, CellK1TakesDigitsOnly) {
  ASSERT_NO_FATAL_FAILURE(Open("HarborHardware", DateSerial(2017, 2, 1)));
  (void)GetIpicInfo();
  g.IpicCheckBox1 = 0;
  frmIpicData* screen = LoadDataInputSheet("IPICDataInput2016.xlsx");
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->LoadEnd(), DataInputLoadEnd::Loaded);
  GridView* view = screen->F1Book1;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  g.ReportDateOffsetDays = 2;
  for (const char* k1 : {"$3", "3.7", "(3)", "-3"}) {
    SCOPED_TRACE(k1);
    view->Sync();
    const QRect cell = view->CellRect(1, 11);
    ASSERT_FALSE(cell.isEmpty()) << "K1 not shown";
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    view->setFocus(Qt::MouseFocusReason);
    QWindow* w = view->window()->windowHandle();
    TypeKeys(w, k1);
    QTest::keyClick(w, Qt::Key_Return);
    ASSERT_EQ(screen->Grid().EntryRC(1, 11), k1);
    const std::string name = std::string("k1-") + (k1[0] == '$' ? "dollar" : k1[0] == '(' ? "brackets" : k1[0] == '-' ? "minus" : "decimal");
    if (k1[0] == '$') {
      EXPECT_TRUE(look_->Shot(name + "-typed.png"));
    }
    Name(name);
    const std::size_t from = Said();
    Click(screen->Command3);  // Start IPIC Index Calculation
    const BoxSeen box = OneBoxTitled(kUnreadableReportDateOffsetTitle, from);
    const String shown = Trim(screen->Grid().TextRC(1, 11));
    EXPECT_EQ(box.text.rfind(String("Cell K1 of the IPIC data input sheet, \"") + k1 + "\"" +
                                 (shown == k1 ? String() : " (the sheet shows " + shown + ")") + ", is not a number of days",
                             0),
              0u)
        << box.text;
    EXPECT_NE(box.text.find("in digits only (such as 3)"), String::npos) << box.text;
    EXPECT_EQ(g.ReportDateOffsetDays, 2);
    ASSERT_EQ(Forms::Find<frmIpicData>(), screen);  // the screen stays with the sheet to correct
    EXPECT_EQ(screen->Grid().EntryRC(1, 11), k1);
    // The window's focus (the X server without a window manager gives no window the activation
    // back after a box, so the application's may be none).
    QWidget* focus = screen->window()->focusWidget();
    EXPECT_TRUE(focus == view || view->isAncestorOf(focus)) << (focus ? FromQString(focus->objectName()) : "none");
  }
  EXPECT_TRUE(look_->Shot("k1-after-refusals.png"));
}

// Company setup files whose period number is written "1,0" (the base period's line of one
// company, another period's line of a second): both are listed as damaged, a click on each
// says which file and line, no company opens (neither from the list nor through the choice of
// its setup file), and the files stay as they were.
TEST_F(RefusedSettingsShots, APeriodNumberWithACommaListsTheCompanyAsDamaged) {
  ASSERT_NO_FATAL_FAILURE(Open("LakesideStores", DateSerial(2017, 3, 1)));
  struct Case {
    const char* company;
    const char* line;     // as the sample holds it
    const char* damaged;  // the same line with "1,0" for its number
    int lineNo;
    const char* picture;
  };
  const Case cases[] = {
      {"LakesideStores", "Period 1  1/31/2011           Base period for pools:1,2,3,4",
       "Period 1,01/31/2011           Base period for pools:1,2,3,4", 23, "setup-base-period-comma"},
      {"HarborHardware", "Period 2  ", "Period 1,0", 0, "setup-other-period-comma"},
  };
  std::vector<std::string> bytes;
  std::vector<int> lineNos;
  for (const Case& c : cases) {
    const fs::path file = fs::path(g.HoldSysInfoData) / c.company / "coinfow.dat";
    std::string text = ReadFileBytes(file.string());
    const std::size_t at = text.find(c.line);
    ASSERT_NE(at, std::string::npos) << c.company;
    text.replace(at, std::strlen(c.line), c.damaged);
    test_support::WriteTextFile(file, text);
    bytes.push_back(text);
    lineNos.push_back(static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n')) + 1);
  }
  EXPECT_EQ(lineNos[0], cases[0].lineNo);
  WriteSysInfoFile();
  ASSERT_EQ(g.ErrorFlag, 0);
  Name("setup-start");
  RunStartUp();
  if (frmCopyR* start = Forms::Find<frmCopyR>()) start->Timer1_Timer();
  frmCoSelect* list = Forms::Find<frmCoSelect>();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(look_->Shot("setup-company-list-damaged.png"));
  QTreeWidget* tree = list->Outline();
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.company);
    QTreeWidgetItem* item = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      if ((*it)->text(0).startsWith(QString::fromLatin1(c.company) + " - ")) item = *it;
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->text(0).endsWith(QString::fromLatin1(kDamagedCompanyMark))) << FromQString(item->text(0));
    tree->scrollToItem(item);
    Name(c.picture);
    const std::size_t from = Said();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
    QApplication::processEvents();
    ASSERT_EQ(Said(), from + 1);
    const BoxSeen box = said_[from];
    EXPECT_NE(box.text.find(c.company + std::string("/coinfow.dat could not be read: line ") + std::to_string(lineNos[k]) + " ("),
              String::npos)
        << box.text;
    EXPECT_NE(box.text.find("1,0"), String::npos) << box.text;
    EXPECT_TRUE(box.onScreen && box.overWindow) << box.picture;
    EXPECT_EQ(Forms::Find<frmMAIN>(), nullptr);
    EXPECT_EQ(Forms::Find<frmCoSelect>(), list);  // the user stays on the list
  }
  // The setup file chosen through "find a company not listed": refused alike.
  real_.file = (fs::path(g.HoldSysInfoData) / cases[0].company / "coinfow.dat").string();
  Name("setup-chosen-file");
  std::size_t from = Said();
  QPushButton* notListed = list->findChild<QPushButton*>(QStringLiteral("Command2"));
  ASSERT_NE(notListed, nullptr);
  Click(notListed);
  ASSERT_GE(Said(), from + 1);
  EXPECT_NE(said_.back().text.find("coinfow.dat could not be read: line " + std::to_string(lineNos[0]) + " ("), String::npos)
      << said_.back().text;
  EXPECT_EQ(Forms::Find<frmMAIN>(), nullptr);
  for (std::size_t k = 0; k < std::size(cases); ++k)
    EXPECT_EQ(ReadFileBytes((fs::path(g.HoldSysInfoData) / cases[k].company / "coinfow.dat").string()), bytes[k]);
}

// LakesideStores' inputs file with pool 3's line numbered "3.6", loaded on Screen 3 from the
// main menu: the load is refused naming the file, the line and the value; Screen 3 does not
// open on the rest of the file (no pool is given pool 3's figures) and the file is left as it is.
TEST_F(RefusedSettingsShots, AnInputsLineNumberedThreePointSixIsRefusedOnScreen3) {
  ASSERT_NO_FATAL_FAILURE(Open("LakesideStores", DateSerial(2017, 3, 1)));
  const fs::path file = fs::path(g.DiskDriveDefault) / "inputs1_31_2017.prn";
  std::string text = ReadFileBytes(file.string());
  const std::size_t at = text.find("\r\n3   3,605,900.");
  ASSERT_NE(at, std::string::npos);
  text.replace(at + 2, 4, "3.6 ");
  test_support::WriteTextFile(file, text);
  frmMAIN* main = ShowMainMenu();
  ASSERT_NE(main, nullptr);
  real_.file = file.string();
  Name("screen3-pool-3-6");
  const std::size_t from = Said();
  Click(main->Command11);  // Screen 3
  EXPECT_TRUE(look_->Shot("screen3-pool-3-6-after.png"));
  String refusal;
  for (std::size_t i = from; i < Said(); ++i)
    if (said_[i].text.find("3.6") != String::npos) refusal = said_[i].text;
  EXPECT_NE(refusal.find("inputs1_31_2017.prn"), String::npos) << refusal;
  EXPECT_NE(refusal.find("could not be read: line 7 has the pool number 3.6, which is not a pool of the company"),
            String::npos)
      << refusal;
  EXPECT_EQ(Forms::Find<frmScreen3>(), nullptr);  // no screen of half a file: the main menu stays
  EXPECT_NE(Forms::Find<frmMAIN>(), nullptr);
  EXPECT_EQ(ReadFileBytes(file.string()), text);
}

// The data input sheet loaded and Start pressed with a BLS file in the company folder whose
// value field mixes digits with other characters: HarborHardware's PPI index file with
// "1O5.2" (a letter O), LakesideStores' CPI weights with "1,234" (a thousands comma) and its
// CPI category list with the row number "1O". The
// file is refused whole in one box naming the file, the line and the text as written, which
// says the calculation was not run; the screen it leaves the user on is pictured after it.
TEST_F(RefusedSettingsShots, ABlsFileWithADamagedValueFieldIsRefusedWhole) {
  struct Case {
    const char* company;
    const char* workbook;
    const char* file;
    const char* from;  // the sample's text
    const char* to;    // the damaged text
    const char* title;
    const char* says;  // after the file's name
    const char* then;  // what the box says was done
    const char* picture;
  };
  const Case cases[] = {
      {"HarborHardware", "IPICDataInput2016.xlsx", "indx2016.ppi", "011102       129.4", "011102       1O5.2",
       "BLS FILE NOT READ", " is damaged: line 3 holds \"1O5.2\" as the value for JAN2016, which is not a number",
       "The calculation was not run; nothing was saved.", "bls-index-letter-o"},
      {"LakesideStores", "IPICDataInput2017.xlsx", "blswts.cpi", "SEFA01    0.042   0.041   0.039",
       "SEFA01    1,234   1,234   1,234", "BLS FILE NOT READ", " is damaged: line 9 holds \"1,234\" as the weight for DEC15, which is not a number",
       "The calculation was not run; nothing was saved.", "bls-weights-comma"},
      {"LakesideStores", "IPICDataInput2017.xlsx", "catname.cpi", "1   SAF ", "1O  SAF ",
       "IPIC CALCULATION NOT STARTED", " is damaged: line 3 holds the row number \"1O\", which is not a number",
       "The list was not used.", "bls-categories-letter-o"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_NO_FATAL_FAILURE(Open(c.company, DateSerial(2017, 3, 1)));
    const fs::path company = g.DiskDriveDefault;
    std::string text = ReadFileBytes((fs::path(g.HoldSysInfoData) / "bls" / c.file).string());
    const std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::strlen(c.from), c.to);
    test_support::WriteTextFile(company / c.file, text);
    (void)GetIpicInfo();
    g.IpicCheckBox1 = 0;
    frmIpicData* screen = LoadDataInputSheet(c.workbook);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->LoadEnd(), DataInputLoadEnd::Loaded);
    Name(c.picture);
    const std::size_t from = Said();
    ClickFromLoop(screen->Command3);  // Start IPIC Index Calculation
    EXPECT_TRUE(look_->Shot(std::string(c.picture) + "-after.png"));
    const BoxSeen box = OneBoxTitled(c.title, from);
    // The file read, named by its full path: the program folder may hold one of that name too.
    EXPECT_NE(box.text.find(NormalizeSeparators(company.string() + "/" + c.file) + c.says), String::npos) << box.text;
    EXPECT_NE(box.text.find(c.then), String::npos) << box.text;
    EXPECT_EQ(box.text.find("report the problem"), String::npos) << box.text;
    EXPECT_EQ(Said(), from + 1);  // the refusal alone
    EXPECT_EQ(ReadFileBytes((company / c.file).string()), text);
    TearDown();
  }
}

// A line of the settings file the settings screen would not take, put there by hand: a pools
// list "2x, 3.6", a Y/N option "MAYBE", an index month 13. The IPIC menu's read names the
// file, the line and the value, once: not again back at the IPIC menu after the run, though
// the data input sheet's load wrote the file meanwhile; Start on the data input sheet is
// refused under "IPIC SETTINGS NOT TAKEN" naming them again; the settings screen opened from
// there shows what is to be chosen anew (the pools list as the file holds it; a month or a
// Y/N option in a note naming the line and what the screen shows in its place); Exit and Save
// then asks before writing over the line, and its default keeps it; the line stays in the
// file as written.
TEST_F(RefusedSettingsShots, SettingsTheFileHoldsAreRefusedByTheReadAndTheRun) {
  ASSERT_NO_FATAL_FAILURE(Open("HarborHardware", DateSerial(2017, 2, 1)));
  const fs::path file = fs::path(g.DiskDriveDefault) / "ipicinfw.dat";
  const std::string sample = ReadFileBytes(file.string());
  struct Case {
    const char* key;
    const char* value;
    const char* says;
    const char* picture;
    bool noted;  // a choice of the screen: named in its note, and a save asks before writing over it
  };
  const Case cases[] = {
      {"BLS WEIGHTS OPTION(ON/OFF OR POOL NO.S TO USE FOR):", "2x, 3.6", "the pools list of the 10% method: the entry \"2x, 3.6\" is refused",
       "settings-pools-2x", false},
      {"COST COMPLEMENTS REQUIRED(Y/N)?:", "MAYBE", "the cost complements option \"MAYBE\" is refused", "settings-maybe", true},
      {"INDEX MONTH:", "13", "the index month \"13\" is refused", "settings-month-13", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    std::string text = sample;
    const std::size_t at = text.find(std::string("\n") + c.key);
    ASSERT_NE(at, std::string::npos);
    const std::string line = std::string(c.key) + std::string(59 - std::strlen(c.key), ' ') + c.value;
    text.replace(at + 1, text.find("\r\n", at) - at - 1, line);
    test_support::WriteTextFile(file, text);
    Name(c.picture);
    const std::size_t from = Said();
    frmIpicData* screen = LoadDataInputSheet("IPICDataInput2016.xlsx");
    ASSERT_NE(screen, nullptr);
    ClickFromLoop(screen->Command3);  // Start IPIC Index Calculation
    const BoxSeen run = OneBoxTitled("IPIC SETTINGS NOT TAKEN", from);
    EXPECT_NE(run.text.find(file.string() + " holds settings the calculation does not take"), String::npos) << run.text;
    EXPECT_NE(run.text.find(c.says), String::npos) << run.text;
    frmIpicMenu* ipic = Forms::Find<frmIpicMenu>();
    ASSERT_NE(ipic, nullptr);
    EXPECT_EQ(Forms::Find<frmIpicData>(), nullptr);
    Click(ipic->Command3);
    frmIpicInfo* s = Forms::Find<frmIpicInfo>();
    ASSERT_NE(s, nullptr);
    // The read told it once, the run once: two boxes in all, the run's the second.
    ASSERT_EQ(Said(), from + 2);
    EXPECT_NE(said_[from].text.find(c.says), String::npos) << said_[from].text;
    EXPECT_EQ(said_[from + 1].title, "IPIC SETTINGS NOT TAKEN");
    EXPECT_TRUE(look_->Shot(std::string(c.picture) + "-settings-screen.png"));
    const String note = FromQString(s->RefusedLinesNote->text());
    EXPECT_EQ(s->RefusedLinesNote->isVisible(), c.noted) << note;
    if (c.noted) {
      EXPECT_NE(note.find(file.string()), String::npos) << note;
      EXPECT_NE(note.find(c.says), String::npos) << note;
      const std::size_t asked = Said();
      ClickFromLoop(s->Command1);  // Exit and Save Settings: asked, answered with its default (No)
      const BoxSeen question = OneBoxTitled(kIpicSettingsRefusedLinesTitle, asked);
      EXPECT_NE(question.text.find(c.says), String::npos) << question.text;
      EXPECT_EQ(Said(), asked + 1);
    } else {
      Click(s->Command2);  // Exit and Don't Save Settings
    }
    EXPECT_NE(ReadFileBytes(file.string()).find(line + "\r\n"), std::string::npos);
    Forms::UnloadAll();
  }
}

// A second setup file beside LakesideStores' own, its name spelt in capitals (COINFOW.DAT, as
// another program may write it): opened from the company list, at the start and again after
// the main menu's choice of another company, the company opens each time with a box naming
// both spellings and the one this program read; the files stay as they are.
TEST_F(RefusedSettingsShots, ASecondSetupSpellingIsNamedAtEveryOpening) {
  ASSERT_NO_FATAL_FAILURE(Open("LakesideStores", DateSerial(2017, 3, 1)));
  const fs::path folder = fs::path(g.DiskDriveDefault);
  fs::copy_file(folder / "coinfow.dat", folder / "COINFOW.DAT");
  const std::string setup = ReadFileBytes((folder / "coinfow.dat").string());
  WriteSysInfoFile();
  ASSERT_EQ(g.ErrorFlag, 0);
  Name("second-setup-start");
  RunStartUp();
  if (frmCopyR* start = Forms::Find<frmCopyR>()) start->Timer1_Timer();
  for (const char* picture : {"second-setup-first-opening", "second-setup-next-opening"}) {
    SCOPED_TRACE(picture);
    frmCoSelect* list = Forms::Find<frmCoSelect>();
    ASSERT_NE(list, nullptr);
    QTreeWidget* tree = list->Outline();
    QTreeWidgetItem* item = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      if ((*it)->text(0).startsWith(QStringLiteral("LakesideStores - "))) item = *it;
    ASSERT_NE(item, nullptr);
    tree->scrollToItem(item);
    Name(picture);
    const std::size_t from = Said();
    const QPoint at = tree->visualItemRect(item).center();
    test_support::FromEventLoop(
        [tree, at] { QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at); });
    const BoxSeen box = OneBoxTitled("Company Setup File", from);
    EXPECT_NE(box.text.find("holds more than one company setup file, the name spelt in other letter case: "),
              String::npos)
        << box.text;
    EXPECT_NE(box.text.find("COINFOW.DAT"), String::npos) << box.text;
    EXPECT_NE(box.text.find("This program read coinfow.dat; another program may read another of them."),
              String::npos)
        << box.text;
    frmMAIN* main = Forms::Find<frmMAIN>();
    ASSERT_NE(main, nullptr);  // the company opens all the same
    EXPECT_TRUE(look_->Shot(std::string(picture) + "-main-menu.png"));
    ClickFromLoop(main->Command6);  // choose another company
  }
  EXPECT_EQ(ReadFileBytes((folder / "coinfow.dat").string()), setup);
  EXPECT_EQ(ReadFileBytes((folder / "COINFOW.DAT").string()), setup);
}
// A member of the office (another user) reaches LakesideStores through a company folder the
// members may write and pass but not list (02730), its CPI category list spelt CATNAME.CPI:
// Start on the data input sheet says the company's list could not be looked for, naming the
// folder and why, and which list the program takes instead (the data folder's) in a box of
// its own, and the run goes on with it. Nothing in the company folder changes.
TEST_F(RefusedSettingsShots, ABlsFileInAFolderThatCannotBeListedIsNamedNotLookedFor) {
  if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs the tests to run as root";
  ASSERT_NO_FATAL_FAILURE(Open("LakesideStores", DateSerial(2017, 3, 1)));
  const fs::path company = fs::path(g.DiskDriveDefault);
  const fs::path data = company.parent_path().parent_path();
  fs::copy_file(data / "bls" / "catname.cpi", company / "CATNAME.CPI");
  (void)GetIpicInfo();
  g.IpicCheckBox1 = 0;
  // The folders above the company passed by everyone, the company's folder the members', the
  // program folder and a folder for the pictures the member's own.
  const uid_t member = testsupport::kOtherUser;
  ASSERT_EQ(::chmod(data.parent_path().c_str(), 0755), 0);
  ASSERT_EQ(::chown(company.c_str(), 0, member), 0);
  ASSERT_EQ(::chmod(company.c_str(), 02730), 0);
  for (const auto& entry : fs::directory_iterator(company)) {
    ASSERT_EQ(::chown(entry.path().c_str(), 0, member), 0);
    ASSERT_EQ(::chmod(entry.path().c_str(), 0660), 0);
  }
  ASSERT_EQ(::chown(g.HoldSysInfoProg.c_str(), member, member), 0);
  const fs::path pictures = data.parent_path() / "pictures";
  fs::create_directories(pictures);
  ASSERT_EQ(::chown(pictures.c_str(), member, member), 0);
  const fs::path shots = shots_;
  std::map<std::string, std::string> before;
  for (const auto& entry : fs::directory_iterator(company))
    before[entry.path().filename().string()] = ReadFileBytes(entry.path().string());
  {
    testsupport::ActingAsOtherUser acting;
    ASSERT_TRUE(acting.Acting());
    shots_ = pictures;
    frmIpicData* screen = LoadDataInputSheet("IPICDataInput2017.xlsx");
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->LoadEnd(), DataInputLoadEnd::Loaded);
    Name("bls-not-looked-for");
    const std::size_t from = Said();
    ClickFromLoop(screen->Command3);  // Start IPIC Index Calculation
    // The category list's box among the run's (its weights and index files are told alike).
    String folder = company.string();
    if (!folder.empty() && folder.back() == '/') folder.pop_back();
    const String told = "The file catname.cpi of the company folder " + folder +
                        " spelt in another case could not be looked for: " +
                        testsupport::UnlistableByOtherUser(folder);
    std::vector<BoxSeen> boxes;
    for (std::size_t i = from; i < Said(); ++i)
      if (said_[i].title == "BLS FILE NOT LOOKED FOR" && said_[i].text.rfind(told, 0) == 0) boxes.push_back(said_[i]);
    ASSERT_EQ(boxes.size(), 1u);
    const BoxSeen& box = boxes[0];
    EXPECT_TRUE(box.onScreen && box.overWindow) << box.picture;
    EXPECT_NE(box.text.find("The program takes " + (data / "bls" / "catname.cpi").string() + " instead."),
              String::npos)
        << box.text;
    EXPECT_NE(box.text.find("To have the file of " + folder + " taken, name it catname.cpi, spelt exactly so."),
              String::npos)
        << box.text;
    Forms::UnloadAll();
    shots_ = shots;
  }
  std::map<std::string, std::string> after;
  for (const auto& entry : fs::directory_iterator(company))
    after[entry.path().filename().string()] = ReadFileBytes(entry.path().string());
  EXPECT_EQ(after, before);
  for (const auto& picture : fs::directory_iterator(pictures))
    fs::copy_file(picture.path(), shots / picture.path().filename(), fs::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace tw
