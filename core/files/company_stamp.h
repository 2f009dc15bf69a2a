// What the open company was on disk when a screen loaded its figures, so that the screen's
// save never lands on a company that has moved on since.
//
// A screen that holds the company's data (Screen 3, the UNICAP rates, the pool cost
// complements, the history editors, the company setup, the IPIC settings, pool numbers and
// data input) takes a stamp as it loads (TakeCompanyStamp, naming its own files: the inputs
// file, uccrates.xlp, the pool cost complements workbook, ipicinfw.dat), before it reads
// them, and then holds each file it read as its read found it (TakeFilesAsRead: the file the
// read opened, as its descriptor gave it, with a digest of the bytes read; never a second
// look by the path, which may find a file another program put there in between). The stamp
// holds which company folder was open and every company file the screen's figures come from
// or its save writes (KnownFile: device, inode, size, modification and status change times,
// and the bytes' digest where they were read or written whole): the setup file and the
// history files as the program last read them, and the screen's own files; a file absent then
// is held as absent.
// The save goes through a CompanySave: it is refused, naming the screen and the file that
// changed, when another company is open now or any of those files changed since, by anyone
// (another program or user, another screen of this program, a read of the company again). A
// file that holds the same bytes (another program wrote it again as it was) is no change.
// The CompanySave checks once as the save starts (its box shown, nothing asked or written)
// and again under the company's lock, as each write of the save takes it and before anything
// is written (the write raises CompanyChangedError naming the file, and nothing of the save
// is written). After the save, the stamp holds each file as the save put it in place (looked
// at again through its folder after the rename: what another program wrote there at once is
// a change), and every other as before, so that the next save of the same screen goes
// through and a change made meanwhile by a program that takes no lock is still refused.
//
// Every road that changes the open company's period or files also notes the change
// (NoteCompanyChange): the refusal names it with the files it changed.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/basic/types.h"
#include "platform/fs/file_versions.h"
#include "platform/fs/path.h"

namespace tw {

class CompanyDiskState;

// A file of a screen's stamp: its path as the screen names it, and the file as it knew it.
struct StampedFile {
  String path;
  KnownFile known;
};

struct CompanyStamp {
  String folder;               // the open company's folder (DiskDriveDefault)
  std::uint64_t changes = 0;   // the changes noted until then
  // The company's setup and history files and the folder itself (CompanyDiskState's order),
  // as the program last read them.
  std::vector<KnownFile> company;
  std::vector<StampedFile> own;  // the screen's own files, as it read them (or saw them absent)
};

// The open company as the program last read it, with the screen's own files `ownFiles` as
// they are now (paths; a file absent now is held as absent). Taken before the screen reads
// them: a file the screen then reads is held as read (TakeFilesAsRead).
CompanyStamp TakeCompanyStamp(const std::vector<String>& ownFiles = {});

// The screen read its files while `read` lived: each file of the stamp it read is held as that
// read found it (FileVersionsSeen::AsRead); one it did not read stays as the stamp held it
// before the read. Each of `alsoOwn` (a file the screen came to know at its load: the inputs
// file chosen then) joins the stamp as read, or as absent when it was not read.
void TakeFilesAsRead(CompanyStamp& stamp, const FileVersionsSeen& read, const std::vector<String>& alsoOwn = {});

// The screen's own files of `stamp` as `seen` watched this process put them in place (a save's
// writes; a change undone put its files back by ways that note nothing, so then each as it
// stands now); a file `seen` did not see written stays as the stamp held it.
void TakeFilesPutInPlace(CompanyStamp& stamp, const FileVersionsSeen& seen);

// A road changed the open company: `what` names the change as a sentence's object ("the close
// of 12/31/2016"), for the refusal of a save of a screen loaded before it.
void NoteCompanyChange(const String& what);

// The words of a company change from the company selection (another company opened, the batch
// started there), as the screens of the company before are asked about.
inline constexpr const char* kCompanyChangeWords = "the change to another company";

// The company setup screen's save (its Main Menu button).
inline constexpr const char* kSetupSaveWords = "the company setup's save";

// The saves of the screens that hold the company's data, and the other writes of its files
// made from a screen, as the other screens' questions and the notes name them.
inline constexpr const char* kScreen3SaveWords = "Screen 3's save";
inline constexpr const char* kUnicapRatesSaveWords = "the UNICAP rates' save";
inline constexpr const char* kPoolCostComplementsSaveWords = "the pool cost complements' save";
inline constexpr const char* kIpicSettingsSaveWords = "the IPIC settings' save";
inline constexpr const char* kPoolNumbersSaveWords = "the pool numbers' save";
inline constexpr const char* kIpicMenuReturnWords = "the IPIC menu's save of the settings as it is left";
inline constexpr const char* kTenPercentTotalWords = "the IPIC data input's save of the 10% test total";

// The IPIC data input screen's Start and the run it starts.
inline constexpr const char* kIpicRunWords = "the IPIC index calculation";

// The close and the unclose of `period` as the roads and their notes name them ("the close of
// 12/31/2016").
String CloseWords(Integer period);
String UncloseWords(Integer period);
// The rebase of the history to `period`.
String RebaseWords(Integer period);

// What changed since `stamp` ("" nothing): the company opened since, or the files of the
// stamp that are not on disk as they were (by name: a file of the company folder by its own
// name, another by its path), with the changes noted since, in the order they were made. A
// file holding the bytes the stamp knows is not changed. `now`: the company's files as a look
// just made found them (the lock's), else looked at here.
String CompanyChangedSince(const CompanyStamp& stamp, const CompanyDiskState* now = nullptr);

// The files of `stamp` not on disk as they were, by name as CompanyChangedSince names them
// ("" when none changed).
String CompanyFilesChangedSince(const CompanyStamp& stamp, const CompanyDiskState* now = nullptr);

// The text of the refusal of the save of `screen` ("Screen 3") over `changed`
// (CompanyChangedSince): names the screen and what changed, and says that nothing was saved.
String LoadedBeforeText(const String& screen, const String& changed);

// The save of a screen, for as long as it lives: checks `stamp` as it is made (Refused: the
// box was shown; not with `checkNow` false, for a command that may also go on without
// saving), and again under the company's lock as each write of the save takes it (the
// outermost), before anything is written; a change found then raises CompanyChangedError naming the
// screen and the file, from that write and from every later one of the save, so that the
// save writes nothing. Once the save wrote under the lock, `stamp` holds, when the lock is
// released, each file as the save put it in place and every other as it held it.
class CompanySave {
 public:
  CompanySave(CompanyStamp& stamp, const String& screen, const String& title, bool checkNow = true);
  ~CompanySave();
  CompanySave(const CompanySave&) = delete;
  CompanySave& operator=(const CompanySave&) = delete;
  bool Refused() const { return refused_; }
  // The save wrote `path`, a file the screen has come to own by it (Save File As): the stamp
  // holds it as the save put it in place.
  void TakeFileSaved(const String& path);

  // Called by the company's write lock as it is taken (raises CompanyChangedError when the
  // save open is refused; `now`: the company's files as the lock found them, for an outermost
  // one), and as its outermost one is released.
  static void CheckUnderLock(const String& company, bool outermost, const CompanyDiskState* now = nullptr);
  static void LockReleased();
  // A change was noted (NoteCompanyChange), from `before` to `after`: made by the save open,
  // whose stamp already holds what it put in place, it is no change to that stamp (a later
  // refusal of the screen never names its own save).
  static void ChangeNoted(std::uint64_t before, std::uint64_t after);

 private:
  CompanyStamp& stamp_;
  FileVersionsSeen seen_;  // the files the save read and put in place
  String screen_;
  bool refused_ = false;
  bool checked_ = false;  // the check under the lock was made, and passed
  CompanySave* previous_ = nullptr;
};

}  // namespace tw
