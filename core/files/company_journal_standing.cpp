// What stands at the journal's name of a company folder, what the company can be while it
// stands, and the messages that tell the user why it can only be looked at and the way out.
#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "core/files/company_transaction_internal.h"
#include "core/files/files_internal.h"
#include "platform/basic/strings.h"
#include "platform/fs/fs.h"

namespace tw {

using files_detail::Trace;

namespace transaction_detail {

namespace {

// The files of the company folder, or their copies, that keep a change a not-committed
// journal names from being put back whole: the user's own copy that is not trusted (another
// user may have changed it), or another user's file that no longer holds what its copy holds.
// A file the change would have made that is not the running user's was never made by it and
// blocks nothing. Empty for a committed journal (nothing is put back).
std::vector<String> BlockedOwnFiles(const HeldFolder& held, const Journal& journal) {
  std::vector<String> blocked;
  if (journal.committed) return blocked;
  for (const JournalFile& f : journal.files) {
    if (f.outside) continue;
    const String name = BaseName(f.path);
    const String copyName = f.copy.empty() ? String() : BaseName(f.copy);
    if (!copyName.empty()) {
      // The user's own copy that another user may have changed. (Another user's file at the
      // copy's name is no copy of the change: the change's own copy is gone, as it is once
      // its file was put back; that file is left and told.)
      const HeldEntry copy = held.Look(copyName);
      if (copy.exists && copy.owned && !copy.trusted) {
        blocked.push_back(f.copy);
        continue;
      }
    }
    const HeldEntry file = held.Look(name);
    if (!file.exists || file.owned || copyName.empty()) continue;
    if (!UntouchedByTheChange(held, name, copyName)) blocked.push_back(f.path);
  }
  return blocked;
}

// The files a journal names, as a message shows them: at most 20 and a count of the rest.
String ListShown(const std::vector<String>& files) {
  constexpr size_t kShown = 20;
  String text;
  for (size_t i = 0; i < files.size() && i < kShown; ++i) text += (i ? ", " : "") + files[i];
  if (files.size() > kShown) text += " and " + std::to_string(files.size() - kShown) + " more";
  return text;
}

// What every message of a company that can only be looked at ends with.
constexpr const char* kOnlyLookedAt =
    " Until then the company can be looked at here, but nothing in it can be changed, and its figures may still be "
    "put back as they were before that change.";

// Why the company in `folder` can only be looked at while the journal `journalPath` (the
// entry `journal` of the folder held) stands, and the way out: a change begun by another user
// was interrupted, and that user's opening of the company finishes it; or the running user's
// own journal may have been changed by another user, and is used once they vouch for it. Names
// its owner and the files it names (read only to be shown).
String StandingChangeMessage(const String& folder, const String& journalPath, const HeldFolder& held,
                             const HeldEntry& journal) {
  constexpr size_t kShownPathMax = 1024;
  std::vector<String> files;
  if (const std::optional<std::string> bytes = held.ReadRegular(BaseName(journalPath), kJournalMaxBytes)) {
    for (const String& line : SplitLines(*bytes)) {
      if (line.rfind(kFileKey, 0) != 0) continue;
      JournalFile f;
      if (!CheckJournalFile(folder, line.substr(std::string(kFileKey).size()), f).empty()) continue;
      if (f.path.size() > kShownPathMax) continue;  // no file of a company has such a name
      if (std::find(files.begin(), files.end(), f.path) == files.end()) files.push_back(f.path);
    }
  }
  const bool another = journal.user != RunningUser();
  const String owner = TheUser(journal.user);
  const String shown = WithoutTrailingSeparator(folder);
  const String journalShown = JoinPath(shown, BaseName(journalPath));
  String text = "The company folder " + shown + " holds a change that was interrupted, but its journal " + journalShown +
                (another ? " belongs to " + owner + ", so it is not used here"
                         : " may have been changed by another user (another user may write it), so it is not used");
  text += files.empty() ? String(".") : "; it names " + ListShown(files) + ".";
  if (another) {
    text += " That change is put back or finished whole when " + owner + " opens the company." + kOnlyLookedAt +
            " If " + owner + " cannot open it, an administrator can make you the owner of the journal and of the "
            "company's files and copies (chown), and your next opening finishes the change.";
  } else {
    text += String(kOnlyLookedAt) + " When you know that no other user changed it, make the journal writable by you "
            "only (chmod go-w " + journalShown + "), or ask an administrator to, and open the company again: the "
            "change is then put back or finished whole.";
  }
  return text;
}

// Why the running user's own interrupted change in `folder` is not put back: the files of
// the company the journal names, or their copies, listed in `blocked`, belong to another user
// or may have been changed by one, and putting back the others only would leave the company
// half changed. Nothing was put back or removed; the way out.
String BlockedChangeMessage(const String& folder, const String& journalPath, const std::vector<String>& blocked) {
  const String shown = WithoutTrailingSeparator(folder);
  return "The company folder " + shown + " holds a change of yours that was interrupted (its journal " +
         JoinPath(shown, BaseName(journalPath)) + "), but these of its files or copies belong to another user or may "
         "have been changed by one: " + ListShown(blocked) + ". So that the company is never left half changed, "
         "nothing was put back and nothing was removed." + kOnlyLookedAt + " When you know that no other user "
         "changed them, make the copies writable by you only (chmod go-w), or ask an administrator to make you their "
         "owner (chown), and open the company again: the change is then put back whole.";
}

// The copies of a change that lie in the folder held (whoever's), as a message shows them.
std::vector<String> ChangeCopiesIn(const String& folder, const HeldFolder& held) {
  std::vector<String> copies;
  for (const String& name : held.Names()) {
    if (IsCopyName(name)) copies.push_back(JoinPath(WithoutTrailingSeparator(folder), name));
  }
  std::sort(copies.begin(), copies.end());
  return copies;
}

// Why `entry`, at the journal's name `name` in the folder held, is surely no journal of a
// change ("" when it may be one): anything but a regular file, or a file that does not begin
// with a journal's title. A journal is only ever put at its name whole (written under a
// temporary name and renamed over it), so every journal begins with its title. What cannot be
// looked at or read may be one.
String NoJournalBecause(const HeldFolder& held, const String& name, const HeldEntry& entry) {
  if (!entry.regular) {
    if (S_ISDIR(entry.mode)) return "it is a folder";
    if (S_ISLNK(entry.mode)) return "it is a link";
    return entry.mode == 0 ? String() : String("it is not a file");
  }
  const std::string title = kJournalTitle;
  const std::optional<std::string> start = held.ReadRegularStart(name, title.size() + 2);
  if (!start) return String();
  if (start->empty()) return "it is empty";
  if (*start == title || start->rfind(title + "\r\n", 0) == 0 || start->rfind(title + "\n", 0) == 0) return String();
  return "its first line is not a journal's title";
}

// Why the company in `folder` can only be looked at while `entry`, surely no journal (`why`),
// lies at the journal's name `journalPath` with no copy of a change beside it, and the way
// out: no change of the company is unfinished, so once it is removed or renamed the company is
// as it was and can be changed. It is never removed here: it may be somebody's file.
String NoJournalMessage(const String& folder, const String& journalPath, const HeldEntry& entry, const String& why) {
  const String shown = WithoutTrailingSeparator(folder);
  const String journalShown = JoinPath(shown, BaseName(journalPath));
  const bool another = entry.user != RunningUser();
  const String owner = TheUser(entry.user);
  return "The company folder " + shown + " holds " + journalShown + ", named as a change's journal, but it is no "
         "journal (" + why + ")" + (another ? ", it belongs to " + owner : String()) + ", and no copy of a change "
         "lies beside it: no change of the company is left unfinished. So that nothing is lost, it was left as it is."
         " Until it is removed or given another name, the company can be looked at here, but nothing in it can be "
         "changed. When you know that it holds nothing you need, remove it or give it another name" +
         (another ? " (or ask " + owner + " or an administrator to)" : String()) +
         ", and open the company again: the company is then as it was, and can be changed.";
}

// Why the interrupted change in `folder` whose journal `journalPath` cannot be used (`why`)
// is not put back or finished, and the way out that gives the company back whole as it was
// before the change: the copies beside it (`copies`) hold what the change replaced.
String DamagedJournalMessage(const String& folder, const String& journalPath, const String& why,
                             const std::vector<String>& copies) {
  const String shown = WithoutTrailingSeparator(folder);
  const String journalShown = JoinPath(shown, BaseName(journalPath));
  String text = "The company folder " + shown + " holds a change that was interrupted, but its journal " +
                journalShown + " cannot be used: " + why + ". So that nothing of that change is lost, nothing was "
                "put back and nothing was removed.";
  if (copies.empty()) {
    return text + " No copy of a change lies beside it, so none of the company's files waits to be put back: when "
                  "you know that no other user is changing the company, remove the journal or give it another "
                  "name, and open the company again.";
  }
  return text + " Beside it lie the copies the change took, each of the file of its name without \"" +
         kTransactionBackupSuffix + "\" as it was before the change: " + ListShown(copies) +
         ". To have the company back whole as it was before the change, restore the company folder from a backup "
         "taken before it; or copy each of these copies over its file, remove the journal, and open the company "
         "again (the copies are then removed).";
}

}  // namespace

StandingJournal StandingJournalIn(const String& folder, const HeldFolder& held) {
  StandingJournal s;
  const String found = held.FindNoCase(kTransactionJournalName);
  if (found.empty()) return s;
  s.entry = held.Look(found);
  if (!s.entry.exists) return s;
  s.path = JoinPath(folder, found);
  const String unfinished = " is interrupted and not finished: the figures shown may still be put back as they were "
                            "before it, and nothing can be changed until ";
  const String damaged = "LOOK ONLY: a change of this company is interrupted and its journal cannot be used: the "
                         "figures shown may be those of a change half made, and nothing can be changed until the "
                         "company is put back from its copies or a backup.";
  s.kind = StandingJournal::Kind::kLookOnly;
  if (const String noJournal = NoJournalBecause(held, found, s.entry); !noJournal.empty()) {
    const std::vector<String> copies = ChangeCopiesIn(folder, held);
    if (copies.empty()) {
      s.reason = NoJournalMessage(folder, s.path, s.entry, noJournal);
      s.notice = "LOOK ONLY: " + JoinPath(WithoutTrailingSeparator(folder), found) +
                 " is named as a change's journal but is no journal: nothing can be changed until it is removed or "
                 "given another name.";
      return s;
    }
    if (!s.entry.trusted) {
      s.reason = DamagedJournalMessage(folder, s.path, noJournal, copies);
      s.notice = damaged;
      return s;
    }
  }
  if (!s.entry.trusted) {
    s.reason = StandingChangeMessage(folder, s.path, held, s.entry);
    s.notice = s.entry.user != RunningUser()
                   ? "LOOK ONLY: a change of this company by " + TheUser(s.entry.user) + unfinished +
                         TheUser(s.entry.user) + " opens the company."
                   : "LOOK ONLY: a change of this company of yours" + unfinished +
                         "you make its journal writable by you only.";
    return s;
  }
  // The running user's own journal is finished by the company's next opening here, unless
  // it cannot be used or put back whole.
  if (const String refused = ReadJournal(folder, s.path, held, s.journal); !refused.empty()) {
    s.kind = StandingJournal::Kind::kDamaged;
    s.reason = DamagedJournalMessage(folder, s.path, refused, ChangeCopiesIn(folder, held));
    s.notice = damaged;
    return s;
  }
  const std::vector<String> blocked = BlockedOwnFiles(held, s.journal);
  if (blocked.empty()) {
    s.kind = StandingJournal::Kind::kOwn;
    return s;
  }
  s.reason = BlockedChangeMessage(folder, s.path, blocked);
  s.notice = "LOOK ONLY: a change of this company of yours" + unfinished + "you make its copies writable by you only.";
  return s;
}

}  // namespace transaction_detail

using namespace transaction_detail;

namespace {
// What stands at the journal's name of the company in `folder` (StandingJournalIn): in the
// folder a change of this process holds, else in the folder as its path names it now, reached
// as the company's lock reaches it (a link on the way followed only by the one rule for
// links), looked at once. Nothing, when the folder cannot be reached so: no change can take
// its lock then either.
StandingJournal StandingJournalOf(const String& folder) {
  const String f = folder.empty() ? String(".") : folder;
  try {
    if (const HeldFolder* changing = HeldFolderOfLock(f)) return StandingJournalIn(f, *changing);
    HeldFolder held;
    if (held.OpenNamed(f) != HeldFolder::Reach::kOpened) return StandingJournal();
    return StandingJournalIn(f, held);
  } catch (const std::exception& e) {
    Trace(String(" Company journal not looked at: ") + e.what());
    return StandingJournal();
  }
}
}  // namespace

String CompanyReadOnlyReason(const String& folder) { return StandingJournalOf(folder).reason; }

String CompanyReadOnlyNotice(const String& folder) { return StandingJournalOf(folder).notice; }

}  // namespace tw
