// Each brdialog control placed in the test container, offscreen: design and user mode,
// the Properties frame with its pages and the About box.
#include "controls/testcontainer/container.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QLineEdit>

#include <filesystem>
#include <fstream>

#include "controls/com/dispatch.h"
#include "platform/basic/scripted_dialogs.h"

namespace tw::testcontainer {
namespace {

struct Placed {
  const char* progId;
  std::vector<std::string> pages;
  const char* about;
};

const std::vector<Placed> kControls = {
    {"BRDIALOG.BRFileDialogCtrl.1", {"General", "Flags", "Color"}, "About BRDialog File Dialog Custom Control"},
    {"BRDIALOG.BRColorDialogCtrl.1", {"General", "Color"}, "About BRDialog Color Dialog Custom Control"},
    {"BRDIALOG.BRFontDialogCtrl.1", {"General", "Flags", "Color"}, "About BRDialog Font Dialog Custom Control"},
    {"BRDIALOG.BRPrintDialogCtrl.1", {"General", "Flags", "Color"}, "About BRDialog Print Dialog Custom Control"},
    {"BRDIALOG.BRFindDialogCtrl.1", {"General", "Color"}, "About BRDialog Find/Replace Dialog Custom Control"},
};

TEST(TestContainer, EachControlInDesignAndUserModeWithPagesAndAbout) {
  for (const Placed& p : kControls) {
    ScriptedDialogs script;
    script.ExpectControlDialog("About", p.about, {});
    script.ExpectControlDialog("Properties", TextMatch::Contains("Properties"), {});
    Container container;
    std::string message;
    ASSERT_TRUE(container.Place(p.progId, &message)) << message;
    QWidget* w = container.ControlWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isHidden()) << p.progId;
    EXPECT_EQ(w->size(), QSize(28, 28));
    w->resize(60, 60);
    EXPECT_EQ(w->size(), QSize(28, 28));
    container.SetUserMode(true);
    EXPECT_TRUE(w->isHidden()) << p.progId;
    container.SetUserMode(false);

    PropertyFrame frame(*container.Placed(), "libbrdialog.so");
    std::vector<std::string> captions;
    for (size_t i = 0; i < frame.PageCount(); ++i) captions.push_back(frame.Page(i).Caption());
    EXPECT_EQ(captions, p.pages) << p.progId;
    EXPECT_TRUE(frame.Apply()) << p.progId;  // unchanged pages write the values back
    container.ShowAbout();
    EXPECT_TRUE(container.ShowProperties());
  }
}

TEST(TestContainer, APageThatRefusesShowsTheRuntimeMessage) {
  ScriptedDialogs script;
  script.ExpectMsgBox(TextMatch::Any(), "Please enter no more than 3 characters.", vbOK);
  Container container;
  std::string message;
  ASSERT_TRUE(container.Place("brdialog.brfiledialogctrl.1", &message)) << message;
  PropertyFrame frame(*container.Placed(), "libbrdialog.so");
  auto* general = static_cast<QWidget*>(frame.Page(0).Widget(nullptr));
  QLineEdit* ext = general->findChild<QLineEdit*>("220");
  ASSERT_NE(ext, nullptr);
  ext->setText("xlsx");
  EXPECT_FALSE(frame.Apply());
  EXPECT_EQ(com::GetProperty(*container.Placed(), 3).ToText(), "*.*");
  ext->setText("xls");
  EXPECT_TRUE(frame.Apply());
  EXPECT_EQ(com::GetProperty(*container.Placed(), 3).ToText(), "xls");
  // The change notices reached the container.
  EXPECT_NE(std::find(container.Site().log.begin(), container.Site().log.end(), "changed 3"), container.Site().log.end());
}

TEST(TestContainer, UnknownProgIdAndHelpPages) {
  Container container;
  std::string message;
  EXPECT_FALSE(container.Place("BRDIALOG.NoSuchCtrl.1", &message));
  EXPECT_NE(message.find("BRDIALOG.NoSuchCtrl.1"), std::string::npos);
  namespace stdfs = std::filesystem;
  const stdfs::path dir = stdfs::temp_directory_path() / ("tw_help_" + std::to_string(::getpid()));
  stdfs::create_directories(dir / "Help" / "BRDlg");
  std::ofstream(dir / "Help" / "BRDlg" / "4002.html") << "<html></html>";
  EXPECT_EQ(PropertyFrame::HelpPage((dir / "libbrdialog.so").string(), 4002), (dir / "Help" / "BRDlg" / "4002.html").string());
  EXPECT_EQ(PropertyFrame::HelpPage((dir / "libbrdialog.so").string(), 4003), "");
  stdfs::remove_all(dir);
}

}  // namespace
}  // namespace tw::testcontainer
