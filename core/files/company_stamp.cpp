// The stamp of the open company a screen took its figures from, and the changes noted since.
#include "core/files/company_stamp.h"

#include <deque>
#include <string>
#include <utility>

#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"

namespace tw {

namespace {

// The changes noted, each with its number; only the latest are kept for the words.
struct NotedChanges {
  std::uint64_t count = 0;
  std::deque<std::pair<std::uint64_t, String>> latest;
};

constexpr std::size_t kChangesNamed = 8;

NotedChanges& Noted() {
  static NotedChanges noted;
  return noted;
}

bool SameCompanyFolder(const String& a, const String& b) {
  if (Trim(a).empty() || Trim(b).empty()) return Trim(a) == Trim(b);
  return a == b || SamePath(a, b);
}

}  // namespace

CompanyStamp TakeCompanyStamp() { return CompanyStamp{g.DiskDriveDefault, Noted().count}; }

void NoteCompanyChange(const String& what) {
  NotedChanges& noted = Noted();
  ++noted.count;
  noted.latest.emplace_back(noted.count, what);
  while (noted.latest.size() > kChangesNamed) noted.latest.pop_front();
}

String CloseWords(Integer period) { return "the close of " + Trim(g.PeriodName.Get(period)); }
String UncloseWords(Integer period) { return "the unclose of " + Trim(g.PeriodName.Get(period)); }
String RebaseWords(Integer period) { return "the rebase of the history to " + Trim(g.PeriodName.Get(period)); }

String CompanyChangedSince(const CompanyStamp& stamp) {
  if (!SameCompanyFolder(stamp.folder, g.DiskDriveDefault))
    return "another company was opened (" + g.DiskDriveDefault + ", where it was loaded from " + stamp.folder + ")";
  const NotedChanges& noted = Noted();
  if (noted.count == stamp.changes) return String();
  String words;
  std::uint64_t named = 0;
  for (const auto& [number, what] : noted.latest) {
    if (number <= stamp.changes) continue;
    words += words.empty() ? what : ", then " + what;
    ++named;
  }
  const std::uint64_t since = noted.count - stamp.changes;
  if (since > named) words = (words.empty() ? String() : words + ", ") + "among " + std::to_string(since) + " changes";
  return words;
}

bool RefusedAsLoadedBefore(const CompanyStamp& stamp, const String& screen, const String& title) {
  const String changed = CompanyChangedSince(stamp);
  if (changed.empty()) return false;
  const String text = screen + " was loaded before " + changed + ", so its figures are not those of the company now." +
                      g.CrLf + g.CrLf + "Nothing was saved. Leave " + screen +
                      " and open it again to enter the figures for the company as it is now.";
  MsgBox(text, vbOKOnly + vbExclamation, title);
  return true;
}

}  // namespace tw
