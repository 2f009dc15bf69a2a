// brdialog's control library: registration through its exports, class factories,
// the file dialog driven by DISPID only, and the frame every dialog control shares.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "controls/brdialog/filter_text.h"
#include "controls/brdialog/library/file_dialog_ctrl.h"
#include "controls/brdialog/library/frame.h"
#include "controls/brdialog/library/module.h"
#include "controls/com/ids.h"
#include "controls/com/loader.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/basic/scripted_dialogs.h"
#include "tests/controls/control_test_support.h"
#include "tests/controls/inspecting_file_dialog.h"
#include "tests/support/scoped_dialogs_and_folder.h"

namespace tw {
namespace {

namespace stdfs = std::filesystem;
using com::GetProperty;
using com::PutProperty;
using com::Variant;

// Takes the first folder, in the loader's own order, that holds the library file, and returns an
// empty string when no folder does. The fixture's SetUp turns that empty result into a fatal
// failure, so a test body runs only with a real path.
std::string LibraryPath() {
  for (const std::string& folder : com::ControlLibraryFolders())
    if (stdfs::exists(stdfs::path(folder) / "libbrdialog.so")) return (stdfs::path(folder) / "libbrdialog.so").string();
  return std::string();
}

// Reads in binary mode so that a registry file can be compared byte for byte. A file that cannot
// be opened gives an empty string, not an error.
std::string Read(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test gets a configuration folder (and so a registry) of its own.
class ControlLibrary : public control_test::ConfigFolderTest {
 protected:
  ControlLibrary() : ConfigFolderTest("tw_brdialog") {}
  void SetUp() override {
    ConfigFolderTest::SetUp();
    ASSERT_FALSE(LibraryPath().empty());
  }
  std::string RegPath() const { return (dir_ / "controls.reg").string(); }
  // Goes through the registry of the test's configuration folder, as the program does. The second
  // argument names the library looked for beside the program; tests of the failure paths pass a
  // name that is not there.
  static com::ComPtr<com::Control> NewFileDialog() {
    return com::CreateControl(com::kClsidFileDialog, "libbrdialog.so");
  }
};

using control_test::ErrorOf;

// The file is compared whole after a register and unregister, so its heading comment and blank
// lines must be exactly what the registry code leaves on disk. A change to that layout needs the
// same change here.
const char* kOtherLibrary =
    "; Tarnwick control registry: type libraries, control classes and property pages\n"
    "\n[TypeLib {6B1D4A10-0C3E-4F52-9A71-2D5E3B8C0300}]\nName=BRMeteLib\nVersion=4.0\nPath=/opt/tw/lib/libbrmeter.so\n";

TEST_F(ControlLibrary, RegisterThenUnregisterThroughTheExports) {
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // registerServer runs.
  std::ofstream(RegPath(), std::ios::binary) << kOtherLibrary;
  const com::LoadedLibrary& lib = com::LoadControlLibrary(LibraryPath());
  ASSERT_EQ(lib.registerServer(), com::kOk);
  const com::Registry reg = com::Registry::Load(RegPath());
  const com::RegistryRow* row = reg.FindByName("BRDialogLib.FileDialog");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->id, com::kClsidFileDialog);
  // Compares pointers, not contents: the second name must lead to the very row found by the first.
  EXPECT_EQ(reg.FindByName("brdialog.brfiledialogctrl.1"), row);
  const com::RegistryRow* tl = reg.Find(com::RegistryRow::Kind::TypeLib, com::kLibidBRDialog);
  ASSERT_NE(tl, nullptr);
  EXPECT_EQ(tl->Get("HelpDir"), stdfs::path(LibraryPath()).parent_path().string() + "/Help");
  ASSERT_EQ(lib.unregisterServer(), com::kOk);
  EXPECT_EQ(Read(RegPath()), kOtherLibrary);

  // A registry that cannot be written: the type library fails and no class is there.
  const stdfs::path blocker = dir_ / "file";
  // A regular file stands where a folder would be needed, so nothing can be created below it,
  // whatever rights the user running the test has.
  std::ofstream(blocker) << "x";
  ::setenv("TW_CONFIG_DIR", (blocker / "sub").c_str(), 1);
  EXPECT_EQ(lib.registerServer(), static_cast<com::HResult>(0x80040200));
  EXPECT_FALSE(stdfs::exists(blocker / "sub"));
}

TEST_F(ControlLibrary, TwoFileDialogsAreIndependentAndCounted) {
  const com::LoadedLibrary& lib = com::LoadControlLibrary(LibraryPath());
  com::ComPtr<com::Control> a = NewFileDialog();
  com::ComPtr<com::Control> b = NewFileDialog();
  ASSERT_TRUE(a && b);
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(a->ClassId(), com::kClsidFileDialog);
  // Only the first dialog is written to. The second must still read its defaults: "*.*" for 5, -1
  // for 1 and 256 for 11.
  PutProperty(*a, 5, "Report16.xlsx");
  PutProperty(*a, 1, int16_t{720});
  EXPECT_EQ(GetProperty(*b, 5).ToText(), "*.*");
  EXPECT_EQ(GetProperty(*b, 1).ToShort(), -1);
  EXPECT_EQ(GetProperty(*b, 11).ToShort(), 256);
  EXPECT_EQ(lib.canUnloadNow(), com::kFalse);
  // Both controls are released by hand because the library may report that it can be unloaded only
  // once none is alive. Left to the end of the scope, they would still count at the last check.
  a.Reset();
  b.Reset();
  EXPECT_EQ(lib.canUnloadNow(), com::kOk);
}

TEST_F(ControlLibrary, FileDialogDrivenByDispIdOnly) {
  ScriptedDialogs script;
  // The script answers in this order: the save answer serves the put of 2 to DISPID 14, and the
  // cancel serves the later put through DISPID 0.
  script.ExpectSaveFile("Save Report", "/data/Report16.xlsx");
  script.ExpectOpenFileCancel("File Open");
  com::ComPtr<com::Control> d = NewFileDialog();
  // The properties can be put in any order among themselves, but all before DISPID 14, since that
  // put shows the dialog and has finished when it returns.
  PutProperty(*d, 3, "xlsx");
  PutProperty(*d, 4, "Save Report");
  PutProperty(*d, 5, "Report16.xlsx");
  PutProperty(*d, 7, "Excel files(.xls)|*.xls|ALL FILES|*.*||");
  PutProperty(*d, 10, "/data");
  PutProperty(*d, 8, int16_t{2});
  PutProperty(*d, 9, int32_t{0x80002});
  PutProperty(*d, 11, int16_t{100});
  PutProperty(*d, 14, int16_t{2});
  EXPECT_EQ(GetProperty(*d, 5).ToText(), "/data/Report16.xlsx");
  EXPECT_EQ(GetProperty(*d, 6).ToText(), "Report16.xlsx");
  EXPECT_EQ(GetProperty(*d, 10).ToText(), "/data/Report16.xlsx");
  // 0x80002 was put and 0x2 is read back: the bit 0x80000 does not survive the run. In the same
  // way the 100 put into DISPID 11 is raised to 256, and the action reads 0 again.
  EXPECT_EQ(GetProperty(*d, 9).ToLong(), 0x2);
  EXPECT_EQ(GetProperty(*d, 8).ToShort(), 2);
  EXPECT_EQ(GetProperty(*d, 11).ToShort(), 256);
  EXPECT_EQ(GetProperty(*d, 14).ToShort(), 0);
  const FileDialogRequest& r = script.Shown()[0].fileRequest;
  EXPECT_EQ(r.kind, FileDialogKind::Save);
  // The filter text is split at the bars into pairs of description and pattern, and the double bar
  // ends the list, so four parts make two filters. The filter index counts from 1: index 2 is
  // filters[1], "ALL FILES".
  ASSERT_EQ(r.filters.size(), 2u);
  EXPECT_EQ(r.filters[1].description, "ALL FILES");
  EXPECT_EQ(r.defaultExt, "xlsx");
  EXPECT_EQ(r.filterIndex, 2);

  // Cancel: 32755 as automation code 0x800A7FF3; FileName as it was.
  PutProperty(*d, 4, "");
  int32_t code = 0;
  std::string text;
  // DISPID 0 is a second way to the action of DISPID 14, here with 1, which opens. With the title
  // emptied the dialog falls back to "File Open", the title the script expects, while the property
  // itself stays empty.
  EXPECT_EQ(ErrorOf([&] { PutProperty(*d, 0, int16_t{1}); }, &text, &code), 32755);
  EXPECT_EQ(code, static_cast<int32_t>(0x800A7FF3));
  EXPECT_EQ(text, "Cancel was selected");
  EXPECT_EQ(GetProperty(*d, 5).ToText(), "/data/Report16.xlsx");
  EXPECT_EQ(GetProperty(*d, 4).ToText(), "");
}

TEST_F(ControlLibrary, FileDialogRefusesBadInput) {
  ScriptedDialogs script;
  com::ComPtr<com::Control> d = NewFileDialog();
  // The calls are kept as lambdas and made one by one in the loop below, so each refusal is
  // checked by itself and named in the failure message. They hold the control by reference and
  // must not outlive it.
  struct Case {
    const char* what;
    std::function<void()> call;
    int error;
  };
  const std::vector<Case> cases = {
      {"Action 3", [&] { PutProperty(*d, 14, int16_t{3}); }, 380},
      {"Action 0 through DISPID 0", [&] { PutProperty(*d, 0, int16_t{0}); }, 380},
      {"DISPID 99", [&] { GetProperty(*d, 99); }, 438},
      {"DISPID -1", [&] { PutProperty(*d, -1, int16_t{1}); }, 438},
      {"text into DialogLeft", [&] { PutProperty(*d, 1, "left"); }, 13},
      {"number into FileName", [&] { PutProperty(*d, 5, int16_t{5}); }, 13},
      {"DialogHeight is read-only", [&] { PutProperty(*d, 12, int16_t{5}); }, 383},
      {"MaxFileSize 40000", [&] { PutProperty(*d, 11, int32_t{40000}); }, 6},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.call), c.error) << c.what;
  EXPECT_EQ(GetProperty(*d, 0).ToShort(), 0);
  EXPECT_EQ(GetProperty(*d, 1).ToShort(), -1);  // refused puts changed nothing
  // The script was given no expectations. An empty list shows that the two refused actions, 3 and
  // 0, were turned away before a dialog was asked for.
  EXPECT_TRUE(script.Shown().empty());
}

TEST_F(ControlLibrary, LongTextsPassWholeAndNamesMustFit) {
  ScriptedDialogs script;
  const std::string longName = "/data/" + std::string(9990, 'n');
  // Each pair is named by the length reached so far, so no two are alike. With four digits a pair
  // such as "Files 1234|*.x1234|" takes 19 characters, so 10000 characters hold more than the 500
  // pairs checked at the end.
  std::string filter;
  while (filter.size() < 10000) filter += "Files " + std::to_string(filter.size()) + "|*.x" + std::to_string(filter.size()) + "|";
  filter += "|";
  script.ExpectOpenFile("File Open", longName);
  script.ExpectOpenFile("File Open", longName);
  com::ComPtr<com::Control> d = NewFileDialog();
  PutProperty(*d, 7, filter);
  PutProperty(*d, 5, longName);
  PutProperty(*d, 11, int16_t{-1});
  // With the smallest buffer the proposal is cut and the chosen name does not fit.
  std::string text;
  EXPECT_EQ(ErrorOf([&] { PutProperty(*d, 14, int16_t{1}); }, &text), 20476);
  EXPECT_EQ(text, "MaxFileSize property is set too small");
  EXPECT_EQ(GetProperty(*d, 11).ToShort(), 256);
  // Of the 9996 characters proposed, 255 reach the dialog, one fewer than the buffer of 256 to
  // which the -1 was raised. The cut affects the request alone: after the error the property still
  // holds the whole name.
  EXPECT_EQ(script.Shown()[0].fileRequest.fileName.size(), 255u);
  EXPECT_EQ(GetProperty(*d, 5).ToText(), longName);
  // A buffer large enough: everything passes whole.
  PutProperty(*d, 11, int16_t{32767});
  PutProperty(*d, 14, int16_t{1});
  EXPECT_EQ(GetProperty(*d, 5).ToText(), longName);
  EXPECT_EQ(script.Shown()[1].fileRequest.fileName, longName);
  // The count is compared with the parser's own result, so it need not be worked out by hand; the
  // lower bound after it catches a parser that cuts the list short in both places.
  EXPECT_EQ(script.Shown()[1].fileRequest.filters.size(), ParseFilterText(filter).size());
  EXPECT_GT(script.Shown()[1].fileRequest.filters.size(), 500u);
}

TEST_F(ControlLibrary, AboutBoxNamesTheLibrary) {
  ScriptedDialogs script;
  script.ExpectControlDialog("About", "About BRDialog File Dialog Custom Control", {});
  com::ComPtr<com::Control> d = NewFileDialog();
  com::CallMethod(*d, com::kDispIdAboutBox);
  ASSERT_EQ(script.Shown().size(), 1u);
  const auto& values = script.Shown()[0].controlRequest.values;
  EXPECT_EQ(values.at("Control:"), "libbrdialog.so");
  EXPECT_EQ(values.at("Version:"), "4.0");
  EXPECT_FALSE(values.at("Date:").empty());
  // at() throws for a missing label and the size rules out extra ones, so together they fix the
  // set of labels.
  EXPECT_EQ(values.size(), 3u);
}

// Without a library of its own beside the program, the registered one is loaded: one that
// cannot be loaded is refused with a message naming it.
TEST_F(ControlLibrary, CannotCreateNamesTheReason) {
  struct Case {
    std::string registry;
    std::string expected;
  };
  // The first case names the registry file itself as the library: it exists but is plain text, so
  // loading fails. The second lacks the closing bracket, so reading the registry already fails,
  // and the message gives the line.
  const std::string cls = com::kClsidFileDialog.ToString();
  const std::vector<Case> cases = {
      {"[Class " + cls + "]\nLibrary=" + RegPath() + "\n", RegPath() + " cannot be loaded"},
      {"[Class " + cls + "\n", "line 1"},
  };
  const auto notBesideTheProgram = [] { com::CreateControl(com::kClsidFileDialog, "libnotbesideit.so"); };
  for (const auto& c : cases) {
    std::ofstream(RegPath(), std::ios::binary) << c.registry;
    std::string text;
    EXPECT_EQ(ErrorOf(notBesideTheProgram, &text), 429) << c.registry;
    EXPECT_NE(text.find(c.expected), std::string::npos) << text;
  }
  // A library that is not one of ours.
  const std::string foreign = "/usr/lib/x86_64-linux-gnu/libz.so.1";
  // This library loads but belongs to someone else. The path depends on the system, so the check
  // is passed over where the file is absent.
  if (stdfs::exists(foreign)) {
    std::ofstream(RegPath(), std::ios::binary) << "[Class " + cls + "]\nLibrary=" + foreign + "\n";
    std::string text;
    EXPECT_EQ(ErrorOf(notBesideTheProgram, &text), 429);
    EXPECT_NE(text.find(foreign + " is not a Tarnwick control library"), std::string::npos) << text;
  }
  // Missing from the registry: registered from beside the program on demand.
  stdfs::remove(RegPath());
  EXPECT_TRUE(NewFileDialog());
  EXPECT_NE(com::Registry::Load(RegPath()).FindByName("BRDialogLib.FileDialog"), nullptr);
}

// A registry entry whose library file is gone (the program was moved): the library beside
// the program is registered in its place, so the screens' file dialogs still open; with
// none beside the program the error names the missing file.
TEST_F(ControlLibrary, MovedLibraryIsRegisteredAgainFromBesideTheProgram) {
  const std::string cls = com::kClsidFileDialog.ToString();
  std::ofstream(RegPath(), std::ios::binary) << "[Class " + cls + "]\nLibrary=/nowhere/libbrdialog.so\n";
  EXPECT_TRUE(NewFileDialog());
  const com::Registry reg = com::Registry::Load(RegPath());
  const com::RegistryRow* row = reg.Find(com::RegistryRow::Kind::Class, com::kClsidFileDialog);
  ASSERT_NE(row, nullptr);
  // Both paths are made canonical first, since a link or a different spelling of one folder would
  // otherwise make equal files look different.
  EXPECT_EQ(stdfs::weakly_canonical(row->Get("Library")), stdfs::weakly_canonical(LibraryPath()));

  // The creation above has repaired the entry, so the dead path is written again for the case with
  // no library beside the program. That failed attempt must leave the registry byte for byte as it
  // was.
  std::ofstream(RegPath(), std::ios::binary) << "[Class " + cls + "]\nLibrary=/nowhere/libbrdialog.so\n";
  std::string text;
  EXPECT_EQ(ErrorOf([&] { com::CreateControl(com::kClsidFileDialog, "libnotbesideit.so"); }, &text), 429);
  EXPECT_NE(text.find("/nowhere/libbrdialog.so does not exist"), std::string::npos) << text;
  EXPECT_NE(text.find("libnotbesideit.so was not found beside the program"), std::string::npos) << text;
  EXPECT_EQ(Read(RegPath()), "[Class " + cls + "]\nLibrary=/nowhere/libbrdialog.so\n");
}

// A registry written by another installation or version of the program names a library
// elsewhere: the program never loads it while its own library is beside it, and registers
// its own in its place.
TEST_F(ControlLibrary, ALibraryRegisteredFromElsewhereIsReplacedByTheProgramsOwn) {
  const std::string cls = com::kClsidFileDialog.ToString();
  const stdfs::path other = dir_ / "other-installation";
  stdfs::create_directories(other);
  // The copy has the same bytes, so it would create a working control too; only the path in the
  // registry row tells which library was taken.
  stdfs::copy_file(LibraryPath(), other / "libbrdialog.so");  // another build of the same library
  std::ofstream(other / "libbrdamaged.so", std::ios::binary) << "not a library";
  struct Case {
    const char* what;
    std::string registered;
  };
  const std::vector<Case> cases = {
      {"another build", (other / "libbrdialog.so").string()},
      {"a file that cannot be loaded", (other / "libbrdamaged.so").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(RegPath(), std::ios::binary) << "[Class " + cls + "]\nLibrary=" + c.registered + "\n";
    EXPECT_TRUE(NewFileDialog());
    const com::Registry reg = com::Registry::Load(RegPath());
    const com::RegistryRow* row = reg.Find(com::RegistryRow::Kind::Class, com::kClsidFileDialog);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(stdfs::weakly_canonical(row->Get("Library")), stdfs::weakly_canonical(LibraryPath()));
  }
}

// ---- The frame (in-process) --------------------------------------------------------------

TEST(CommDlgErrors, CodesNumbersAndTexts) {
  // The usual rule is 32767 minus the code: 0x3003 is 12291, which gives 20476. 0xFFFF, 0x7FFE and
  // 0x4001 do not follow it and have numbers of their own; nor does 0, which means cancel and
  // gives 32755.
  struct Case {
    long code;
    int number;
    std::string text;
  };
  const std::vector<Case> cases = {
      {0xFFFF, 32767, "Unknown Common Dialog error"},
      {0x3003, 20476, "MaxFileSize property is set too small"},
      {0x3002, 20477, "Invalid filename"},
      {0x2002, 24573, "Maximum font size less than minimum size"},
      {0x1003, 28668, "Error using PD_RETURNDEFAULT flag"},
      {0x7FFE, 32766, "Unsupported Common Dialog function"},
      {0x4001, 20300, "Find/Replace buffer length is zero"},
  };
  for (const auto& c : cases) {
    int32_t code = 0;
    std::string text;
    EXPECT_EQ(ErrorOf([&] { brdialog::RaiseCommDlgError(c.code); }, &text, &code), c.number) << c.code;
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(code, com::AutomationCode(c.number));
  }
  EXPECT_EQ(brdialog::CommDlgErrorNumber(6), 32761);
  std::string text;
  EXPECT_EQ(ErrorOf([] { brdialog::RaiseCommDlgError(0); }, &text), 32755);
  EXPECT_EQ(text, "Cancel was selected");
  EXPECT_EQ(ErrorOf([] { brdialog::RaiseMemoryFailure(); }, &text), 32758);
  EXPECT_EQ(text, "Memory allocation failure");
}

TEST(DialogFrame, PlacingAndSizes) {
  using brdialog::Box;
  using brdialog::CentreRule;
  const brdialog::ScreenMetrics m96;
  const Box desk{0, 0, 1024, 768};
  const Box dlg{100, 50, 572, 297};  // 472 by 247
  struct Case {
    int16_t left, top;
    CentreRule rule;
    int x, y;
  };
  // Positions are in twips, 15 to a pixel: 1440 gives 96. Any negative value centres, so -5 acts
  // like -1, while 0 is a real position. The rules round differently: WindowRect gives -247 / 2 +
  // 384 = 261, cut towards zero, and ClientSize gives 521 / 2 = 260.
  const std::vector<Case> cases = {
      {1440, 720, CentreRule::WindowRect, 96, 48},
      {-1, -1, CentreRule::WindowRect, (100 - 572) / 2 + 1024 / 2, (50 - 297) / 2 + 768 / 2},
      {-5, -1, CentreRule::WindowRect, 276, 261},
      {-1, -1, CentreRule::ClientSize, (1024 - 472) / 2, (768 - 247) / 2},
      {0, -1, CentreRule::ClientSize, 0, 260},
  };
  for (const auto& c : cases) {
    int x = 0, y = 0;
    brdialog::PositionDialog(c.left, c.top, dlg, desk, c.rule, m96, &x, &y);
    EXPECT_EQ(x, c.x) << c.left;
    EXPECT_EQ(y, c.y) << c.top;
  }
  EXPECT_EQ(brdialog::DialogWidthTwips(472, m96), 7080);
  EXPECT_EQ(brdialog::DialogHeightTwips(247, m96), 3705);
  brdialog::ScreenMetrics big;
  big.baseX = 10;
  big.baseY = 20;
  // With these base sizes 472 counts as 604 pixels and 247 as 152, so the twips are not simply the
  // pixel size times 15.
  EXPECT_EQ(brdialog::DialogWidthTwips(472, big), 604 * 15);
  EXPECT_EQ(brdialog::DialogHeightTwips(247, big), 152 * 15);
}

// A dialog larger than the screen, or placed by its control beyond an edge, starts on the
// screen: its left and top edges stay on it first.
TEST(DialogFrame, APlacedDialogStaysOnTheScreen) {
  using brdialog::Box;
  using brdialog::CentreRule;
  const brdialog::ScreenMetrics m96;
  const Box desk{0, 0, 800, 600};
  const Box available{0, 0, 800, 570};  // a task bar along the bottom
  struct Case {
    const char* what;
    Box dialog;
    int16_t left, top;
    CentreRule rule;
    int x, y;
  };
  const std::vector<Case> cases = {
      {"wider than the screen, centred", {0, 0, 900, 500}, -1, -1, CentreRule::WindowRect, 0, 50},
      {"wider and taller, centred on the client size", {0, 0, 900, 700}, -1, -1, CentreRule::ClientSize, 0, 0},
      {"placed past the right and bottom edges", {0, 0, 300, 200}, 12000, 9000, CentreRule::WindowRect, 500, 370},
      {"fits: centred as before", {0, 0, 400, 300}, -1, -1, CentreRule::WindowRect, 200, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int x = 0, y = 0;
    brdialog::PositionDialog(c.left, c.top, c.dialog, desk, c.rule, m96, &x, &y);
    // Placing uses the whole screen, and this step then moves the result into the free area. 12000
    // and 9000 twips give 800 and 600; moved back by the dialog's size from the edges at 800 and
    // 570, they become 500 and 370.
    brdialog::KeepOnScreen(c.dialog, available, &x, &y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

class RecordingSite : public com::Site {
 public:
  bool userMode = false;
  std::vector<com::DispId> changed;
  std::vector<int> events;
  bool UserMode() const override { return userMode; }
  void OnChanged(com::DispId id) override { changed.push_back(id); }
  void OnEvent(int number, std::vector<Variant>&) override { events.push_back(number); }
};

TEST(DialogFrame, DesignWindowNoticesAndPersistence) {
  auto* raw = new brdialog::CBRFileDialogCtrl(brdialog::BRDialogModule());
  com::ComPtr<com::Control> c = com::ComPtr<com::Control>::Adopt(raw);
  RecordingSite site;
  c->SetSite(&site);
  QWidget parent;
  auto* w = static_cast<QWidget*>(c->Window(&parent));
  EXPECT_EQ(w->size(), QSize(28, 28));
  EXPECT_FALSE(w->isHidden());
  w->resize(100, 60);
  EXPECT_EQ(w->size(), QSize(28, 28));
  site.userMode = true;
  // The flag is plain data in the site, so changing it tells the control nothing; setting the site
  // again makes it look.
  c->SetSite(&site);
  EXPECT_TRUE(w->isHidden());

  PutProperty(*c, 2, int16_t{300});
  PutProperty(*c, 5, "a.xls");
  // The put of DISPID 2 reports 1 as well as 2, so two puts make three notices.
  EXPECT_EQ(site.changed, (std::vector<com::DispId>{1, 2, 5}));
  EXPECT_TRUE(c->Modified());
  com::PropertyBag bag;
  ASSERT_EQ(c->Exchange(bag, false), com::kOk);
  EXPECT_FALSE(c->Modified());
  // The version is packed with the major number in the high word: 4 shifted by 16 bits is 0x40000.
  EXPECT_EQ(bag.Find("_Version")->ToLong(), 0x40000);
  EXPECT_EQ(bag.Find("MaxFileSize")->ToShort(), 256);
  com::ComPtr<com::Control> d =
      com::ComPtr<com::Control>::Adopt(new brdialog::CBRFileDialogCtrl(brdialog::BRDialogModule()));
  ASSERT_EQ(d->Exchange(bag, true), com::kOk);
  EXPECT_EQ(GetProperty(*d, 2).ToShort(), 300);
  EXPECT_EQ(GetProperty(*d, 5).ToText(), "a.xls");
  EXPECT_EQ(GetProperty(*d, 1).ToShort(), -1);
  // The site is declared after the control and so destroyed before it; detaching keeps the control
  // from holding a dead pointer.
  c->SetSite(nullptr);
}

TEST(DialogFrame, TypeLibraryMatchesTheDispatchTable) {
  com::ComPtr<com::Control> c =
      com::ComPtr<com::Control>::Adopt(new brdialog::CBRFileDialogCtrl(brdialog::BRDialogModule()));
  const com::TypeInterface* i = c->TypeLibrary().FindInterface(c->DispatchIid());
  ASSERT_NE(i, nullptr);
  // A member added or renumbered in the type library needs the same change in the control's
  // dispatch table, or this loop fails.
  for (const com::TypeMember& m : i->members) {
    if (m.id == 0) continue;
    com::DispId id = 0;
    ASSERT_EQ(c->IdOfName(m.name, &id), com::kOk) << m.name;
    EXPECT_EQ(id, m.id) << m.name;
  }
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// The real file dialog as the Qt service builds it, with the control's customisation:
// placed by DialogLeft/DialogTop, coloured from BackColor, and a Help button that raises
// the Help event.
using control_test::InspectingService;

class HelpSite : public com::Site {
 public:
  std::vector<int> events;
  bool UserMode() const override { return true; }
  void OnChanged(com::DispId) override {}
  void OnEvent(int number, std::vector<Variant>&) override { events.push_back(number); }
};

TEST(FileDialogWindow, PlacedColouredAndWithHelp) {
  InspectingService service;
  const tw::test_support::ScopedDialogsAndFolder restore(&service);
  com::ComPtr<com::Control> c =
      com::ComPtr<com::Control>::Adopt(new brdialog::CBRFileDialogCtrl(brdialog::BRDialogModule()));
  HelpSite site;
  c->SetSite(&site);
  PutProperty(*c, 1, int16_t{1440});
  PutProperty(*c, 2, int16_t{720});
  PutProperty(*c, 9, int32_t{0x10});
  // Red is the low byte here, unlike the order in a QColor name.
  PutProperty(*c, com::kDispIdBackColor, int32_t{0x0000FF});  // red
  bool inspected = false;
  service.inspect = [&](QFileDialog& d) {
    // Set before any assertion, because a failed ASSERT leaves just this lambda; the check after
    // the put shows that it ran at all.
    inspected = true;
    // Qt must draw the dialog itself: a native one would have no button box to find and no palette
    // to test.
    EXPECT_FALSE(d.testOption(QFileDialog::DontUseNativeDialog) == false);
    EXPECT_EQ(d.palette().color(QPalette::Window), QColor(255, 0, 0));
    QDialogButtonBox* box = d.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    QPushButton* help = box->button(QDialogButtonBox::Help);
    ASSERT_NE(help, nullptr);
    help->click();
    d.resize(400, 300);  // small enough to lie on the screen where it is placed
    d.show();
    QApplication::processEvents();
    EXPECT_EQ(d.pos(), QPoint(1440 / 15, 720 / 15));
    d.hide();
  };
  // The lambda chooses no file, so the put ends in an error, as a cancel does.
  EXPECT_THROW(PutProperty(*c, 14, int16_t{1}), com::AutomationError);
  EXPECT_TRUE(inspected);
  EXPECT_EQ(site.events, std::vector<int>{1});
  c->SetSite(nullptr);
}

// The open dialog made wider than the screen is made to fit its free area again, so that its
// buttons at the right are on it; made smaller than the screen it lies wholly on it too.
TEST(FileDialogWindow, ACentredDialogWiderThanTheScreenIsMadeToFitIt) {
  InspectingService service;
  const tw::test_support::ScopedDialogsAndFolder restore(&service);
  com::ComPtr<com::Control> c =
      com::ComPtr<com::Control>::Adopt(new brdialog::CBRFileDialogCtrl(brdialog::BRDialogModule()));
  PutProperty(*c, 1, int16_t{-1});
  PutProperty(*c, 2, int16_t{-1});
  bool inspected = false;
  service.inspect = [&](QFileDialog& d) {
    inspected = true;
    d.show();
    const QRect screen = d.screen()->availableGeometry();
    for (const QSize size : {QSize(screen.width() + 100, screen.height() / 2), QSize(screen.width() / 2, screen.height() / 2)}) {
      d.resize(size);
      // The dialog is refitted in answer to the resize, so pending events must be handled before
      // its frame is read.
      QApplication::processEvents();
      const QRect frame = d.frameGeometry();
      SCOPED_TRACE(std::to_string(frame.x()) + "," + std::to_string(frame.y()) + " " + std::to_string(frame.width()));
      EXPECT_TRUE(screen.contains(frame));
      EXPECT_LE(d.width(), size.width());  // never made larger
    }
    d.hide();
  };
  EXPECT_THROW(PutProperty(*c, 14, int16_t{1}), com::AutomationError);
  EXPECT_TRUE(inspected);
}

}  // namespace
}  // namespace tw
