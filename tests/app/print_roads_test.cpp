// Where a printed PDF file goes, by every road a user prints one on: the print dialog of
// Report 16's Print Selected Sheet(s), Report 18's Print Report, Screen 3's Print (Report 3),
// the UNICAP rates' and the pool cost complements' Print, each printing to a file, and the
// automated printing's folder of PDF files. A company that can only be looked at gets
// nothing: the dialog proposes its file outside the company and the folder chooser starts
// outside it, a file typed into the company's folder is refused naming it, and so is the
// company's folder chosen for the PDF files. A colleague's link at the name proposed in a
// company's folder writes nothing outside. A relative name typed (a relative folder chosen)
// lies in the folder proposed (where the chooser started), whatever the current folder. An
// earlier PDF file at the name, in any letter case, is asked about once, named as it lies on
// disk, and replaced under that name; a folder a colleague renames to the folder's name while
// that question stands gets nothing, nor does the one renamed aside. A look-only company's
// dialogs start outside every company's folder, also when the last save went into another
// client's.
#include <gtest/gtest.h>

#include <QApplication>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/screen_registry.h"
#include "core/files/company_transaction.h"
#include "core/files/look_only.h"
#include "core/state/shared_state.h"
#include "input/frmPoolCC.h"
#include "input/frmScreen3.h"
#include "input/frmUCC.h"
#include "input/input_screens.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/print/printing.h"
#include "platform/ui/forms.h"
#include "reports/report16/frmRpt16.h"
#include "reports/report18/frmRpt18.h"
#include "shell/logic/auto_print.h"
#include "shell/mainmenu/frmMAIN.h"
#include "shell/printing/frmSelectAppPrinter.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/other_user.h"
#include "tests/support/sample_company_look.h"
#include "tests/support/test_files.h"
#include "tests/support/user_home.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Every box answered with its first button and noted (a question first calls `onQuestion`,
// where a colleague acts while it stands); an Open dialog chooses Screen 3's
// inputs file, a folder chooser the next folder of `folders` (Cancel when none is left); the
// print dialog prints to a file: the one it proposes, or `typed` when that is set; the
// printer choice takes PDF files in a folder.
class PrintDialogs : public DialogService {
 public:
  PrintDialogs() { previous_ = SetDialogService(this); }
  ~PrintDialogs() override { SetDialogService(previous_); }
  std::vector<std::string> boxes;      // "<title>: <text>"
  std::vector<String> proposed;        // the file each print dialog proposed
  std::vector<String> chooserStarts;   // the folder each folder chooser started in
  std::deque<String> folders;
  String inputs;
  String typed;
  std::function<void()> onQuestion;

 protected:
  int DoMsgBox(const String& prompt, int buttons, const String& title) override {
    boxes.push_back(title + ": " + prompt);
    if (onQuestion && MsgBoxButtonSet(buttons) == vbYesNo) onQuestion();
    return MsgBoxAnswers(buttons).front();
  }
  String DoInputBox(const String&, const String&, const String&) override { return String(); }
  FileDialogResult DoFileDialog(const FileDialogRequest& r) override {
    if ((r.flags & kFileChooseFolder) == 0) {
      return r.kind == FileDialogKind::Save || inputs.empty() ? FileDialogResult::Cancelled()
                                                               : FileDialogResult::Chosen(inputs);
    }
    chooserStarts.push_back(r.initialDir);
    if (folders.empty()) return FileDialogResult::Cancelled();
    const String folder = folders.front();
    folders.pop_front();
    return FileDialogResult::Chosen(folder);
  }
  ControlDialogResult DoControlDialog(const ControlDialogRequest& r) override {
    ControlDialogResult result{true, r.values};
    if (r.kind == kPrintDialogKind) {
      proposed.push_back(r.values.at(kOutputFileValue));
      result.answer[kPrintToFileValue] = "1";
      result.answer[kOutputFileValue] = typed.empty() ? r.values.at(kOutputFileValue) : typed;
    } else if (r.kind == "PrinterChoice") {
      result.answer["Printer"] = kPdfFilesChoice;
    } else {
      result.ok = false;
    }
    return result;
  }

 private:
  DialogService* previous_ = nullptr;
};

// Every file below `folder`, with its size and a hash of its bytes (a link as where it leads).
std::map<std::string, std::string> FilesBelow(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_symlink()) {
      files[entry.path().string()] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file()) {
      const std::string bytes = test_support::RawFileBytes(entry.path());
      files[entry.path().string()] =
          std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
    }
  }
  return files;
}

TEST(PrintRoads, APrintedPdfGoesNowhereASaveMayNotAndThroughNoColleaguesLink) {
  testing::TempDir shots;
  testing::TempDir home;
  const fs::path documents = fs::path(home.path()) / "Documents";
  fs::create_directories(documents);
  const test_support::UserHomeFolder homeFolder(home.path());
  test_support::SampleCompanyLook look(shots.path(), "LakesideStores", DateSerial(2018, 6, 1));
  ASSERT_TRUE(look.CompanyRead());
  RegisterProgramScreens();
  const String folder = g.DiskDriveDefault;
  g.YearsOptionOff = 1;  // Report 16 opens without its period selection
  ASSERT_NE(Forms::Show<frmMAIN>(), nullptr);
  {
    // The pool cost complements file, made while the company can still be changed.
    frmPoolCC* poolcc = ShowPoolCostComplements();
    ASSERT_NE(poolcc, nullptr);
    poolcc->Command2_Click();
    ASSERT_TRUE(fs::exists(folder + "poolcc.xlp"));
    Forms::UnloadAll();
    ASSERT_NE(Forms::Show<frmMAIN>(), nullptr);
  }
  ResetPrinterChoice();
  SetPdfFolderMemory([] { return String(); }, [](const String&) {});
  // The user's own file outside the company, and a colleague's link to it.
  testing::TempDir mine;
  const std::string own = "the user's own 47 bytes, outside the company...";
  mine.Write("own.txt", own);
  ASSERT_EQ(::chmod(mine.path().c_str(), 0755), 0);

  struct Road {
    const char* name;
    const char* job;  // the PDF file's name is the job's
    std::function<void()> print;
  };
  const auto menu = [] { return Forms::Find<frmMAIN>(); };
  const Road roads[] = {
      {"Report 16's Print Selected Sheet(s)", "Report16SelectedPools",
       [&] {
         menu()->Command5_Click();
         auto* report = Forms::Find<frmRpt16>();
         ASSERT_NE(report, nullptr);
         report->PrintSelectedSheets();
       }},
      {"Report 18's Print Report", "Report18",
       [&] {
         menu()->Command1_Click();
         auto* report = Forms::Find<frmRpt18>();
         ASSERT_NE(report, nullptr);
         report->Command2_Click();
       }},
      {"Screen 3's Print", "Report3",
       [] {
         frmScreen3* screen = ShowScreen3();
         ASSERT_NE(screen, nullptr);
         screen->Command2_Click();
       }},
      {"the UNICAP rates' Print", "ReportUNICAPRates",
       [] {
         frmUCC* screen = ShowUnicapRates();
         ASSERT_NE(screen, nullptr);
         screen->Command3_Click();
       }},
      {"the pool cost complements' Print", "ReportA",
       [] {
         frmPoolCC* screen = ShowPoolCostComplements();
         ASSERT_NE(screen, nullptr);
         screen->Command1_Click();
       }},
      {"automated printing", "Report17",
       [&] {
         menu()->AutoPrintReports_Click();
         auto* screen = Forms::Find<frmSelectAppPrinter>();
         ASSERT_NE(screen, nullptr);
         for (const AutoPrintBlock& b : AutoPrintBlocks())
           screen->BoxOf(b.report)->setChecked(b.report == AutoPrintReport::Report17);
         screen->Command1_Click();
       }},
  };
  // A folder the user shares with colleagues, outside the company, holding an earlier PDF file
  // of each road's; a colleague renames it aside and makes one of their own at its name.
  testing::TempDir office;
  ASSERT_EQ(::chmod(office.path().c_str(), 0777), 0);
  const String shared = office / "shared";
  const auto swapShared = [&] {
    const auto act = [&] {
      fs::rename(shared, shared + ".aside");
      fs::create_directory(shared);
      std::ofstream(shared + "/private.txt") << "theirs";
    };
    if (::geteuid() == 0) {
      testsupport::AsOtherUser(act);
    } else {
      act();
    }
  };
  // The program started from another folder than the company's: a relative name is never
  // taken there.
  testing::TempDir started;
  CurrentDirectoryGuard cwd;
  SetCurrentDirectory(started.path());

  enum class Company { kLookOnly, kChangeable };
  enum class Typed {
    kProposed,    // the file proposed (the folder chosen: the documents folder)
    kIntoCompany, // a file (a folder) typed into the company's
    kRelative,    // "typed.pdf" (the folder "PDF files"), relative
    kShared,      // a file of the shared folder (that folder), which holds an earlier one
    kSharedOtherCase,  // as kShared, the name typed in capitals and the earlier file's in small letters
  };
  struct Case {
    const char* name;
    Company company;
    Typed typed;
    bool colleaguesLink;  // a link at the name proposed in the company's folder
    bool swapWhileAsked;  // the shared folder renamed aside while the question stands
    const char* refusal;  // in the last box (none: the PDF is written)
    bool lastSaveInAnotherCompany = false;  // the last save dialog wrote into another client's folder
  };
  // The link refused: another user's is not followed; the user's own leads out of the folder.
  const char* linkRefusal = ::geteuid() == 0 ? "is a link of " : "is a link to a file outside its folder";
  const char* moved = " is no longer the folder chosen for this print";
  const Case cases[] = {
      {"look-only, the file proposed", Company::kLookOnly, Typed::kProposed, false, false, ""},
      {"look-only, a file typed into the company", Company::kLookOnly, Typed::kIntoCompany, false, false,
       "that is the folder of this company, which can only be looked at, so nothing is written there"},
      {"look-only, a relative name", Company::kLookOnly, Typed::kRelative, false, false, ""},
      {"look-only, the last save in another client's folder", Company::kLookOnly, Typed::kProposed, false, false, "",
       true},
      {"an earlier file in another letter case", Company::kChangeable, Typed::kSharedOtherCase, false, false, ""},
      {"a colleague's link at the name proposed", Company::kChangeable, Typed::kProposed, true, false, linkRefusal},
      {"the folder renamed aside while the question stands", Company::kChangeable, Typed::kShared, false, true,
       moved},
  };
  const String journal = folder + kTransactionJournalName;
  // Another client's company folder, where a save of an earlier run went.
  const String otherCompany = office / "ShareCo";
  fs::create_directory(otherCompany);
  std::ofstream(otherCompany + "/COINFOW.DAT") << "another client's setup";
  const String relativeFolder = "PDF files";
  fs::create_directory(documents / relativeFolder);
  for (const Case& c : cases) {
    if (c.company == Company::kLookOnly) {
      std::ofstream(journal, std::ios::binary) << "Things to ask the client\r\n";
      ASSERT_FALSE(OpenCompanyReadOnlyReason().empty());
    } else {
      fs::remove(journal);
      ASSERT_TRUE(OpenCompanyReadOnlyReason().empty());
    }
    for (const Road& road : roads) {
      SCOPED_TRACE(std::string(c.name) + ", " + road.name);
      const std::string pdfName = std::string(road.job) + ".pdf";
      const bool automated = std::string(road.job) == "Report17";
      const bool otherCase = c.typed == Typed::kSharedOtherCase;
      // The earlier file of the shared folder, and the name typed for it.
      const std::string earlierName = otherCase ? String(LCase(pdfName)) : pdfName;
      const std::string typedName = otherCase ? String(UCase(pdfName)) : pdfName;
      if (c.lastSaveInAnotherCompany) RememberSaveDialogFolder(otherCompany + "/Report18.xlsx");
      if (c.colleaguesLink) {
        fs::create_symlink(mine / "own.txt", folder + pdfName);
        // Another user's link, where the tests can make one.
        if (::geteuid() == 0) {
          ASSERT_EQ(::lchown((folder + pdfName).c_str(), testsupport::kOtherUser, testsupport::kOtherUser), 0);
        }
      }
      fs::create_directory(shared);
      std::ofstream(shared + "/" + earlierName, std::ios::binary) << "EARLIER";
      const std::map<std::string, std::string> before = FilesBelow(folder);
      PrintDialogs dialogs;
      dialogs.inputs = folder + "inputs1_31_2017.prn";
      if (c.swapWhileAsked) dialogs.onQuestion = swapShared;
      // What the user types in the print dialog (chooses in the folder chooser), and where the
      // PDF is then written.
      const String docs = documents.string();
      String typed, expected;
      switch (c.typed) {
        case Typed::kProposed:
          expected = c.company == Company::kLookOnly ? JoinPath(docs, pdfName) : folder + pdfName;
          typed = automated ? (c.company == Company::kLookOnly ? docs : folder) : String();
          break;
        case Typed::kIntoCompany:
          typed = automated ? folder : folder + "typed.pdf";
          break;
        case Typed::kRelative:
          typed = automated ? relativeFolder : String("typed.pdf");
          expected = automated ? JoinPath(JoinPath(docs, relativeFolder), pdfName) : JoinPath(docs, "typed.pdf");
          break;
        case Typed::kShared:
        case Typed::kSharedOtherCase:
          typed = automated ? shared : JoinPath(shared, typedName);
          expected = JoinPath(shared, earlierName);
          break;
      }
      if (automated) {
        dialogs.folders = {typed};
      } else {
        dialogs.typed = typed;
      }
      road.print();
      QApplication::processEvents();
      Forms::UnloadAll();
      ASSERT_NE(Forms::Show<frmMAIN>(), nullptr);

      if (automated) {
        // The chooser starts outside a look-only company, in the company otherwise.
        ASSERT_FALSE(dialogs.chooserStarts.empty());
        EXPECT_EQ(dialogs.chooserStarts.front(),
                  c.company == Company::kLookOnly ? String(documents.string()) : folder);
        EXPECT_EQ(dialogs.proposed, std::vector<String>{});
      } else {
        // The file proposed lies outside a look-only company, named for the job.
        ASSERT_EQ(dialogs.proposed.size(), 1u);
        EXPECT_EQ(dialogs.proposed[0], (c.company == Company::kLookOnly ? String(documents.string()) + "/"
                                                                        : folder) + pdfName);
      }
      // The one question, about the earlier file of the shared folder, then any refusal.
      std::vector<std::string> boxes = dialogs.boxes;
      if (c.typed == Typed::kShared || otherCase) {
        ASSERT_FALSE(boxes.empty());
        EXPECT_NE(boxes[0].find("already holds " + earlierName), std::string::npos) << boxes[0];
        boxes.erase(boxes.begin());
      }
      if (otherCase) {
        // Replaced under its own name: no second spelling beside it; the run names it at its end.
        EXPECT_EQ(FilesBelow(shared).size(), 1u);
        if (automated) {
          ASSERT_FALSE(boxes.empty());
          EXPECT_NE(boxes[0].find("were replaced:\r\n" + earlierName), std::string::npos) << boxes[0];
          boxes.erase(boxes.begin());
        }
      }
      if (*c.refusal == '\0') {
        EXPECT_EQ(boxes, std::vector<std::string>{});
        EXPECT_EQ(test_support::RawFileBytes(fs::path(expected)).rfind("%PDF", 0), 0u) << expected;
        fs::remove(fs::path(expected));
      } else {
        const String shownFile = c.typed == Typed::kIntoCompany ? typed
                                 : c.colleaguesLink              ? folder + pdfName
                                                                 : shared;
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(shownFile), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find(c.refusal), std::string::npos) << boxes[0];
        EXPECT_FALSE(fs::exists(documents / pdfName));
      }
      EXPECT_EQ(FilesBelow(folder), before);  // nothing written in the company's folder
      EXPECT_EQ(mine.Read("own.txt"), own);   // nor through the link
      EXPECT_TRUE(started.Names().empty());   // nor in the folder the program started from
      if (c.swapWhileAsked) {
        // Nothing in the colleague's folder, the earlier file kept in the one renamed aside.
        const std::map<std::string, std::string> theirs = FilesBelow(shared);
        EXPECT_EQ(theirs.size(), 1u);
        EXPECT_EQ(theirs.count(shared + "/private.txt"), 1u);
        EXPECT_EQ(test_support::RawFileBytes(fs::path(shared + ".aside") / pdfName), "EARLIER");
        fs::remove_all(shared + ".aside");
      }
      fs::remove_all(shared);
      if (c.colleaguesLink) fs::remove(folder + pdfName);
    }
  }
  fs::remove(journal);
  ResetPrinterChoice();
  SetPdfFolderMemory(nullptr, nullptr);
}

}  // namespace
}  // namespace tw
