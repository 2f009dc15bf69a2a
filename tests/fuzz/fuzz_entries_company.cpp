#include "fuzz_entries_company.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/files/company_transaction.h"
#include "core/files/company_transaction_internal.h"
#include "core/startup/sysinfo.h"
#include "core/state/shared_state.h"
#include "ipic/indexfiles/logic/index_files.h"
#include "platform/fs/held_folder.h"
#include "platform/fs/path.h"
#include "platform/fs/textfile.h"
#include "tests/fuzz/fuzz_files.h"

namespace tw::fuzz {
namespace {

namespace fs = std::filesystem;
using namespace transaction_detail;

// A folder of its own in the scratch folder of the fuzzing process, emptied.
fs::path FreshFolder(const std::string& name) {
  static const ProcessScratchFolder scratch("company");
  return tw::fuzz::FreshFolder(scratch, name);
}

}  // namespace

void CompanyJournal(const std::uint8_t* data, std::size_t size) {
  const fs::path folder = FreshFolder("journal");
  const String shown = folder.string();
  Put(folder / kTransactionJournalName, AsBytes(data, size));
  HeldFolder held;
  if (held.OpenWithoutLinks(shown) != HeldFolder::Reach::kOpened) std::abort();
  Journal journal;
  const String why = ReadJournal(shown, JoinPath(shown, kTransactionJournalName), held, journal);
  // A journal taken names each file with a path, its copy the file's own; a file of the
  // folder lies in the folder itself.
  if (why.empty()) {
    for (const JournalFile& f : journal.files) {
      if (f.path.empty() || (!f.copy.empty() && f.copy != f.path + kTransactionBackupSuffix)) std::abort();
      if (!f.outside && !InFolder(shown, f.path)) std::abort();
    }
  }
  const StandingJournal standing = StandingJournalIn(shown, held);
  if (standing.kind == StandingJournal::Kind::kNone) std::abort();  // a file stands at the journal's name
  if (standing.kind != StandingJournal::Kind::kOwn && standing.reason.empty()) std::abort();
}

void OutsideCopyFile(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  const std::uint8_t config = data[0];
  const std::string copy = AsBytes(data + 1, size - 1);
  const fs::path folder = FreshFolder("outside");
  HeldFolder dir;
  if (dir.OpenWithoutLinks(folder.string()) != HeldFolder::Reach::kOpened) std::abort();
  // The change's token and the identity of the company folder the copy's first line names.
  const String token = "0123456789abcdef";
  const String company = "1:2";
  const std::string title = CopyTitle(token, company);
  const bool ours = copy.compare(0, title.size(), title) == 0;
  const std::string before = ours ? copy.substr(title.size()) : std::string();
  const std::string written = "written by the change\r\n";
  JournalFile f;
  f.path = (folder / "v.prn").string();
  f.copy = f.path + kTransactionBackupSuffix;
  f.outside = true;
  f.token = token;
  if (config & 4) f.copyProof = Proof(copy);
  f.written = {Proof(written)};
  if (config & 8) f.folderIdentity = (config & 16) ? dir.Identity() : String("9:9");
  Put(f.copy, copy);
  switch (config & 3) {
    case 0: break;  // no file
    case 1: Put(f.path, before); break;
    case 2: Put(f.path, written); break;
    default: Put(f.path, "another user's bytes\r\n"); break;
  }
  if (config & 32) Put(folder / TemporaryName(f.copy, token), copy.substr(0, copy.size() / 2));
  const bool fileThere = fs::exists(f.path);
  const std::string fileBefore = fileThere ? Get(f.path) : std::string();
  const bool committed = (config & 64) != 0;
  const Finished finished = FinishOutsideFileIn(f, committed, company, dir);
  // A copy whose first line is not this change's proves nothing: the file and the copy stay
  // as they are.
  if (!ours) {
    if (finished == Finished::kDone && fs::exists(f.copy)) std::abort();
    if (fs::exists(f.path) != fileThere || (fileThere && Get(f.path) != fileBefore)) std::abort();
    if (fs::exists(f.copy) && Get(f.copy) != copy) std::abort();
  }
}

void SysInfoFile(const std::uint8_t* data, std::size_t size) {
  const fs::path prog = FreshFolder("prog");
  const std::string bytes = AsBytes(data, size);
  Put(prog / kSysInfoFileName, bytes);
  // What start-up takes from the state before it (a full reset costs more than the read).
  g.StartupState = 0;
  g.HoldSysInfoData.clear();
  String problem;
  FirstScreen first;
  {
    CurrentDirectoryGuard back;
    SetCurrentDirectory(prog.string());
    first = StartUp(&problem);
  }
  // A file that is not text is never used, and start-up says which line.
  const NonTextPlace damage = FindNonText(bytes);
  if (damage.line != 0) {
    if (first != FirstScreen::kDataPathScreen) std::abort();
    if (problem.find("line " + std::to_string(damage.line)) == String::npos) std::abort();
  }
  if (first == FirstScreen::kDataPathScreen && problem.empty() && size > 0) std::abort();
  g.HoldSysInfoProg = prog.string();
  static_cast<void>(LoadSysinfoComboBox());
}

void IndexDownloadSettingsFile(const std::uint8_t* data, std::size_t size) {
  const fs::path prog = FreshFolder("settings");
  Put(prog / kIndexDownloadSettingsFile, AsBytes(data, size));
  g.HoldSysInfoProg = prog.string();
  const IndexDownloadSettings s = ReadIndexDownloadSettings();
  if (s.timeoutSeconds <= 0 || s.port < 1 || s.port > 65535) std::abort();
  if (!s.refused.empty() && (!s.host.empty() || s.refused.find("line ") == String::npos)) std::abort();
  static_cast<void>(NoDownloadServerMessage());
  g.HoldSysInfoProg.clear();
}

}  // namespace tw::fuzz
