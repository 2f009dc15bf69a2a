#include "controls/brdialog/file_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/basic/error.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/basic/scripted_dialogs.h"
#include "tests/platform/fs/temp_dir.h"

namespace tw {
namespace {

TEST(ParseFilterText, Cases) {
  struct Case {
    String filter;
    std::vector<FileFilter> expected;
  };
  const std::vector<Case> cases = {
      {"Excel files(.xls)|*.xls|ALL FILES|*.*||", {{"Excel files(.xls)", "*.xls"}, {"ALL FILES", "*.*"}}},
      {"COMPANY DATA FILES|Coinfow.dat|ALL FILES|*.*||", {{"COMPANY DATA FILES", "Coinfow.dat"}, {"ALL FILES", "*.*"}}},
      // The last character decides the separator.
      {"Text (*.txt);*.txt;", {{"Text (*.txt)", "*.txt"}}},
      // Without a trailing separator the last character ("t") splits: garbled, not repaired.
      {"Text|*.txt", {{"Tex", "|*."}, {"x", ""}}},
      {"", {{"All files (*.*)", ""}}},
      // An odd piece at the end is a description that lists every file.
      {"IPIC Data(.xls*)|*.xls|*.xlsx|ALL FILES|*.*||",
       {{"IPIC Data(.xls*)", "*.xls"}, {"*.xlsx", "ALL FILES"}, {"*.*", ""}}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseFilterText(c.filter), c.expected) << c.filter;
}

TEST(ParseFilterText, BecomesQtNameFilters) {
  QStringList names = FileDialogNameFilters(ParseFilterText("Excel files(.xls)|*.xls|ALL FILES|*.*||"));
  EXPECT_EQ(names, QStringList({"Excel files(.xls) (*.xls)", "ALL FILES (*)"}));
  EXPECT_EQ(FileDialogNameFilters(ParseFilterText("")), QStringList({"All files (*.*) (*)"}));
}

int ActionError(FileDialog& d, Integer action) {
  try {
    d.SetAction(action);
  } catch (const BasicError& e) {
    return e.Number();
  }
  return 0;
}

TEST(FileDialog, OpenOkSetsFileNameTitleAndInitialDir) {
  ScriptedDialogs script;
  script.ExpectOpenFile("Select company", "/data/Acme/Coinfow.dat");
  FileDialog d;
  d.DlgTitle = "Select company";
  d.InitialDir = "/data";
  d.FileName = "Coinfow.dat";
  d.Filter = "COMPANY DATA FILES|Coinfow.dat|ALL FILES|*.*||";
  d.SetAction(1);
  EXPECT_EQ(d.FileName, "/data/Acme/Coinfow.dat");
  EXPECT_EQ(d.FileTitle, "Coinfow.dat");
  EXPECT_EQ(d.InitialDir, "/data/Acme/Coinfow.dat");
  EXPECT_EQ(d.Action(), 0);

  ASSERT_EQ(script.Shown().size(), 1u);
  const FileDialogRequest& r = script.Shown()[0].fileRequest;
  EXPECT_EQ(r.kind, FileDialogKind::Open);
  EXPECT_EQ(r.initialDir, "/data");
  EXPECT_EQ(r.fileName, "Coinfow.dat");
  ASSERT_EQ(r.filters.size(), 2u);
  EXPECT_EQ(r.filters[0].pattern, "Coinfow.dat");
}

TEST(FileDialog, CancelRaises32755AndKeepsProperties) {
  ScriptedDialogs script;
  script.ExpectSaveFileCancel("Save As");
  FileDialog d;
  d.FileName = "Report16.xls";
  d.InitialDir = "/co";
  d.Flags = 0x80000 | 0x2;
  try {
    d.SetAction(2);
    FAIL() << "no error raised";
  } catch (const BasicError& e) {
    EXPECT_EQ(e.Number(), 32755);
    EXPECT_EQ(e.Description(), "Cancel was selected");
  }
  EXPECT_EQ(d.FileName, "Report16.xls");
  EXPECT_EQ(d.FileTitle, "");
  EXPECT_EQ(d.InitialDir, "/co");
  // Flags is masked before the dialog runs and stays masked; the defaulted title is
  // shown but not stored.
  EXPECT_EQ(d.DlgTitle, "");
  EXPECT_EQ(d.Flags, 0x2);
}

TEST(FileDialog, OtherActionsRaise380AndShowNothing) {
  ScriptedDialogs script;
  FileDialog d;
  for (Integer a : {Integer(0), Integer(3), Integer(-1)}) EXPECT_EQ(ActionError(d, a), 380);
  EXPECT_TRUE(script.Shown().empty());
  EXPECT_EQ(d.DlgTitle, "");
}

// A defaulted title is used, not stored: a Save As after an Open without a new title
// reads "Save As" (it once read "File Open").
TEST(FileDialog, DefaultTitleIsUsedNotStored) {
  ScriptedDialogs script;
  script.ExpectOpenFile("File Open", "/x/a.xlp");
  script.ExpectSaveFile("Save As", "/x/b.xlp");
  FileDialog d;
  d.SetAction(1);
  d.SetAction(2);
  EXPECT_EQ(d.FileName, "/x/b.xlp");
  EXPECT_EQ(script.Shown()[1].fileRequest.kind, FileDialogKind::Save);
  EXPECT_EQ(d.DlgTitle, "");
}

TEST(FileDialog, InitialDirHoldingAFileStartsInItsFolder) {
  namespace fs = std::filesystem;
  const testing::TempDir temp;
  const fs::path dir = temp.path();
  const fs::path file = dir / "Report16.xlsx";
  std::ofstream(file) << "x";
  ScriptedDialogs script;
  script.ExpectSaveFile("Save Report", (dir / "Other.xlsx").string());
  FileDialog d;
  d.DlgTitle = "Save Report";
  d.InitialDir = file.string();
  d.SetAction(2);
  EXPECT_EQ(script.Shown()[0].fileRequest.initialDir, dir.string());
}

// A stored path with a folder is proposed as the file it names here, by the rule every
// stored name is read with (the same name in the starting folder when its own folder is
// not there); a bare name stands as it is.
TEST(FileDialog, AStoredPathIsProposedAsTheFileItNamesHere) {
  namespace fs = std::filesystem;
  const testing::TempDir temp;
  const fs::path dir = temp.path();
  std::ofstream(dir / "Inputs12_31_2023.prn") << "x";
  const struct {
    const char* stored;
    std::string proposed;
  } cases[] = {
      {"C:\\ACME\\inputs12_31_2023.prn", (dir / "Inputs12_31_2023.prn").string()},
      {"ACME/inputs12_31_2023.prn", (dir / "Inputs12_31_2023.prn").string()},
      {"inputs12_31_2023.prn", "inputs12_31_2023.prn"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    ScriptedDialogs script;
    script.ExpectOpenFileCancel("LOAD LIFO DATA FILE");
    FileDialog d;
    d.DlgTitle = "LOAD LIFO DATA FILE";
    d.InitialDir = dir.string();
    d.FileName = c.stored;
    EXPECT_THROW(d.SetAction(1), BasicError);
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].fileRequest.fileName, c.proposed);
    EXPECT_EQ(d.FileName, c.stored);  // unchanged by a cancel
  }
}

TEST(FileDialog, MaxFileSizeAtLeast256AndLongNamesCut) {
  ScriptedDialogs script;
  script.ExpectOpenFile("File Open", "/a/b.txt");
  FileDialog d;
  d.MaxFileSize = 100;
  d.FileName = String(300, 'n');
  d.SetAction(1);
  EXPECT_EQ(d.MaxFileSize, 256);
  EXPECT_EQ(script.Shown()[0].fileRequest.fileName.size(), 255u);
}

}  // namespace
}  // namespace tw
