/*
 * Checks which page the help command opens for the active screen, and what it tells the user when
 * a page is missing or cannot be shown. The fixture supplies a fresh temporary help folder and an
 * opener that records URLs instead of starting a viewer. A test writes the pages it needs,
 * triggers help and compares the recorded URLs. Folder and opener are set outside the fixture
 * object, so they have to be put back after each test.
 */
#include "platform/ui/show_help.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>
#include <vector>

#include "platform/basic/scripted_dialogs.h"
#include "platform/ui/forms.h"

namespace tw {

// A screen of its own class, as every screen of the program is.
class frmHelpProbe : public Form {
 public:
  frmHelpProbe() {
    auto* layout = new QVBoxLayout(this);
    edit = new QLineEdit(this);
    layout->addWidget(edit);
  }
  QLineEdit* edit;
};

namespace {

class ShowHelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    SetHelpFolder(dir.path());
    // Returning true reports the page as shown, so no message box follows.
    SetHelpOpener([this](const QUrl& url) {
      opened.push_back(url);
      return true;
    });
    screen.resize(200, 100);
    screen.show();
    // ShowHelp is given no screen, so the probe is made the active window first; its class name
    // then picks the page.
    QApplication::setActiveWindow(&screen);
    screen.edit->setFocus();
  }
  void TearDown() override {
    // The recording opener holds a pointer to this fixture, so it must be gone before the fixture
    // is destroyed.
    SetHelpOpener(nullptr);
    SetHelpFolder(QString());
  }
  // The file is closed when f goes out of scope, so the page is complete on return. A failed
  // ASSERT here leaves only this helper, not the calling test.
  void Page(const char* name) {
    QFile f(dir.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html></html>");
  }

  QTemporaryDir dir;
  frmHelpProbe screen;
  std::vector<QUrl> opened;
};

TEST_F(ShowHelpTest, WithoutPagesAMessageSaysSo) {
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox(kHelpTitle, TextMatch::Contains("No help pages were found in"), vbOK);
  ShowHelp();
  EXPECT_TRUE(opened.empty());
}

TEST_F(ShowHelpTest, OpensTheScreensOwnPageElseSaysSoAndOpensTheContents) {
  ScriptedDialogs dialogs;
  Page("index.html");
  dialogs.ExpectMsgBox(kHelpTitle, TextMatch::Contains("(frmHelpProbe) has no help page of its own"), vbOK);
  ShowHelp();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], QUrl::fromLocalFile(dir.filePath(QStringLiteral("index.html"))));
  // Both pages exist from here on, and the screen's own page wins over the contents.
  Page("frmHelpProbe.html");
  ShowHelp();  // no message now
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], QUrl::fromLocalFile(dir.filePath(QStringLiteral("frmHelpProbe.html"))));
}

TEST_F(ShowHelpTest, APageThatCannotBeShownIsTold) {
  Page("frmHelpProbe.html");
  SetHelpOpener([](const QUrl&) { return false; });
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox(kHelpTitle, TextMatch::Contains("could not be opened"), vbOK);
  ShowHelp();
}

TEST_F(ShowHelpTest, F1OnAnyWindowShowsHelp) {
  Page("frmHelpProbe.html");
  InstallHelpKey();
  InstallHelpKey();  // once is enough; twice changes nothing
  // The key is sent to the edit box, not the screen, so help must catch it before the focused
  // control does.
  QTest::keyClick(screen.edit, Qt::Key_F1);
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_TRUE(screen.edit->text().isEmpty());  // the key went to help, not to the box
}

TEST(HelpFolder, DefaultsToHelpBesideTheProgram) {
  SetHelpFolder(QString());
  EXPECT_EQ(HelpFolder(), QCoreApplication::applicationDirPath() + QStringLiteral("/help"));
}

}  // namespace
}  // namespace tw
