#include "ipic/indexfiles/logic/index_files.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "core/files/bls_folders.h"
#include "core/files/look_only.h"
#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "ipic/indexfiles/logic/bls_files.h"
#include "ipic/indexfiles/logic/downloaded_file_check.h"
#include "platform/fs/path.h"
#include "platform/basic/dates.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/fs/fs.h"
#include "platform/fs/held_folder.h"
#include "platform/grid/workbook_grid.h"
#include "platform/inet/inet.h"
#include "platform/kestrix/kestrix.h"

namespace tw {

namespace {

constexpr const char* kA1 =
    "Automatic downloads can be disabled or enabled for all companies using the Company Selection Menu top menu "
    "bar option labeled Index File Downloads. ";
constexpr const char* kA2 =
    "Automatic downloads can be disabled on a company-by-company basis by a check in the checkbox so labeled in the "
    "IPIC Methods Settings Screen if the downloads for all companies is not already disabled.";
constexpr const char* kPartialSuffix = ".twdownload";

String& Cell(long r, long c) { return g.IndexFolderTable(r, c); }

String Num(long v) { return std::to_string(v); }

// A folder as the messages show it: with this system's separators.
String Shown(const String& folder) { return NormalizeSeparators(folder); }


// The sentence that sends the user to the maker's Downloads page; it ends in a blank.
String WebSiteClause(const IndexDownloadSettings& s, bool lowerCase) {
  return String(lowerCase ? "you" : "You") + " need to download the necessary files by going to the Downloads page of the " +
         s.webSite + " Web site and clicking on the download links ";
}

// The server a download reached for, as its failures name it: "Tarnwick server
// ftp.example.com (port 21)", from the settings file's HOST and PORT.
String ServerNamed(const IndexDownloadSettings& s) {
  return "Tarnwick server " + s.host + " (port " + Num(s.port) + ")";
}

// Runs one step of the survey under its error trap: an error sets ErrorFlag, is logged and
// the survey goes on. A missing dialog script is a fault of the caller and passes.
template <typename F>
void Trapped(const char* step, F&& f) {
  try {
    f();
  } catch (const NoDialogServiceError&) {
    throw;
  } catch (const std::exception& e) {
    g.ErrorFlag = 1;
    LogTrace(String("CheckIndexFiles error in ") + step + ": " + e.what());
  }
}

// 1-based columns from..to of a line, clipped.
String Columns(const String& line, std::size_t from, std::size_t to) {
  if (from > line.size()) return String();
  return line.substr(from - 1, to - from + 1);
}

String TwoDigits(const String& text) {
  String t = Trim(text);
  return t.size() == 1 ? "0" + t : t;
}

// The lines of a text file, bounded like every BLS file.
std::vector<String> SurveyLines(const String& path) { return ReadBlsLines(path); }

// First and last blank-separated token whose number is above 0.
void Periods(const String& line, String& earliest, String& latest) {
  earliest.clear();
  latest.clear();
  Long pos = 1;
  while (pos != 0) {
    const String token = ParseString(pos, line, " ");
    if (ParseNumber(token) > 0) {
      if (earliest.empty()) earliest = token;
      latest = token;
    }
  }
}

bool StartsWithNoCase(const String& s, const char* prefix) { return UCase(s).rfind(UCase(prefix), 0) == 0; }

struct IndexName {
  bool index = false;
  Integer year = 0;
  bool cpi = false;
};

IndexName ClassifyIndexName(const String& name) {
  IndexName out;
  const String u = UCase(name);
  out.cpi = u.size() >= 4 && u.compare(u.size() - 4, 4, ".CPI") == 0;
  if (u.rfind("INDX", 0) != 0) return out;
  std::size_t i = 4;
  long v = 0;
  while (i < u.size() && u[i] >= '0' && u[i] <= '9') v = v * 10 + (u[i++] - '0');
  const std::size_t digits = i - 4;
  if (digits == 2) v += 1900;
  out.index = digits == 2 || digits == 4;
  out.year = static_cast<Integer>(v);
  return out;
}

// Month number 1..12 of a label's first three letters as MonthName gives them, 0 when none.
Integer MonthOfLabel(const String& text) {
  const String head = UCase(text.substr(0, 3));
  if (head.size() < 3) return 0;
  for (int n = 1; n <= 12; ++n) {
    if (UCase(MonthName(n)).find(head) != String::npos) return static_cast<Integer>(n);
  }
  return 0;
}

String TwoDigitNumber(long n) { return n < 10 ? "0" + Num(n) : Num(n); }

// The release date of one schedule line for a type, yyyymmdd, or "" when the line has no
// date for that type.
String ReleaseDate(const String& line, bool ppi) {
  const std::size_t m = ppi ? 15 : 27;
  const String month = Trim(Columns(line, m, m + 1));
  const String day = Trim(Columns(line, m + 3, m + 4));
  const String year = Trim(Columns(line, m + 6, m + 9));
  if (month.empty() && day.empty() && year.empty()) return String();
  return year + TwoDigits(month) + TwoDigits(day);
}

bool IsScheduleLine(const String& line) { return BlsFieldNumber(Columns(line, 10, 13)) > 0; }

String YearName(long year, bool shortBefore2000) {
  if (shortBefore2000 && year < 2000) return Num(year - 1900);
  return Num(year);
}

// The newest index month of a type that the schedule has released by `today` (yyyymmdd):
// the year as columns 10 to 13 hold it and the month as yyyymm; both empty when no line of
// the type is released yet. The lines are in order of their release dates: the first one
// still ahead ends the reading.
struct NewestRelease {
  String year;
  String month;
};
NewestRelease NewestReleased(const std::vector<String>& schedule, double today, bool ppi) {
  NewestRelease newest;
  for (const String& line : schedule) {
    if (!IsScheduleLine(line)) continue;
    const String date = ReleaseDate(line, ppi);
    if (date.empty()) continue;  // no release of this type on that line
    if (today < ParseNumber(date)) break;
    const Integer month = MonthOfLabel(line);
    if (month == 0) continue;
    newest.year = Columns(line, 10, 13);
    newest.month = newest.year + TwoDigitNumber(month);
  }
  return newest;
}

// "NOV2025" of "202511".
String PeriodLabel(const String& yyyymm) {
  if (yyyymm.size() != 6) return yyyymm;
  const long month = static_cast<long>(ParseNumber(yyyymm.substr(4)));
  return UCase(MonthNameOf(static_cast<Integer>(month), true)) + yyyymm.substr(0, 4);
}

// Today as the number yyyymmdd, from the date text mm-dd-yyyy as the survey reads it, with
// the current index year (last year until January 20) and the prior calendar year.
struct Today {
  double number = 0;
  String currentIndexYear;
  String priorCalendarYear;
};
Today TodayFromClock() {
  const String today = DateStr();  // mm-dd-yyyy
  String parts[3];
  int k = 0;
  Long pos = 1;
  while (pos != 0 && k < 3) {
    const String token = ParseString(pos, today, "-");
    if (ParseNumber(token) > 0) parts[k++] = token;
  }
  const long year = static_cast<long>(ParseNumber(parts[2]));
  const long month = static_cast<long>(ParseNumber(parts[0]));
  const long day = static_cast<long>(ParseNumber(parts[1]));
  Today t;
  t.number = static_cast<double>(year * 10000 + month * 100 + day);
  t.currentIndexYear = month == 1 && day < 21 ? Num(year - 1) : Num(year);
  t.priorCalendarYear = Num(year - 1);
  return t;
}

// The three yearly index files of a download year: the year, and the two before it.
void PutYearFiles(std::vector<String>& names, long first, long year, const String& e) {
  names[static_cast<std::size_t>(first)] = "indx" + YearName(year, false) + "." + e;
  names[static_cast<std::size_t>(first + 1)] = "indx" + YearName(year - 1, true) + "." + e;
  names[static_cast<std::size_t>(first + 2)] = "indx" + YearName(year - 2, true) + "." + e;
}

// A whole-number value of the download settings file (PORT, TIMEOUT SECONDS), the one rule
// of such a value: digits only (no sign, point, separator, exponent or letter), from `low` to
// `high`. False, `number` untouched, for anything else: "2187x", "2187.9", "2O187", "1e9",
// "abc" and "" name no number, where reading them by their first digits would give one the
// file does not say.
bool WholeNumberSetting(const String& value, Long low, Long high, Long& number) {
  if (value.empty() || value.find_first_not_of("0123456789") != String::npos) return false;
  long long whole = 0;
  const auto read = std::from_chars(value.data(), value.data() + value.size(), whole);
  if (read.ec != std::errc() || read.ptr != value.data() + value.size()) return false;
  if (whole < low || whole > high) return false;
  number = static_cast<Long>(whole);
  return true;
}

}  // namespace

IndexDownloadSettings ReadIndexDownloadSettings() {
  IndexDownloadSettings s;
  if (g.HoldSysInfoProg.empty()) return s;
  const String path = g.HoldSysInfoProg + "\\" + kIndexDownloadSettingsFile;
  if (!ExistQuietly(path)) return s;
  std::vector<String> lines;
  try {
    if (FileLength(path) > 65536) return s;
    lines = ReadTextLines(path);
  } catch (const std::exception&) {
    return s;
  }
  // A value no setting can hold refuses the file whole: none of it is used.
  const auto refuse = [&](std::size_t lineNo, const String& line, const String& why) {
    IndexDownloadSettings none;
    none.refused = "its line " + std::to_string(lineNo) + " \"" + Trim(line) + "\" " + why;
    return none;
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const String& line = lines[i];
    const std::size_t eq = line.find('=');
    if (eq == String::npos) continue;
    const String key = UCase(Trim(line.substr(0, eq)));
    const String value = Trim(line.substr(eq + 1));
    if (key == "HOST") s.host = value;
    else if (key == "PORT") {
      if (!WholeNumberSetting(value, 1, 65535, s.port))
        return refuse(i + 1, line, "gives no port number from 1 to 65535 (a port is written in digits only, such as 21)");
    }
    else if (key == "ACCOUNT") s.account = value;
    else if (key == "PASSWORD") s.password = value;
    else if (key == "TIMEOUT SECONDS") {
      if (!WholeNumberSetting(value, 1, kLargestTimeoutSeconds, s.timeoutSeconds)) {
        // Digits only, not all of them 0: more than a count of seconds holds.
        const bool tooMany = !value.empty() && value.find_first_not_of("0123456789") == String::npos &&
                             value.find_first_not_of('0') != String::npos;
        return refuse(i + 1, line,
                      tooMany ? String("gives more seconds than a time-out can hold")
                              : String("gives no number of seconds from 1 up (a time-out is written in digits only, "
                                       "such as 50)"));
      }
    }
    else if (key == "TELEPHONE") s.telephone = value;
    else if (key == "E-MAIL") s.email = value;
    else if (key == "WEB SITE") s.webSite = value;
  }
  return s;
}

String IndexFolderWriteRefusal(const String& folder) {
  if (Trim(folder).empty() || Trim(g.DiskDriveDefault).empty() || !SamePath(folder, g.DiskDriveDefault)) {
    return String();
  }
  const String reason = OpenCompanyReadOnlyReason();
  if (reason.empty()) return String();
  return "The CPI or PPI index files due are not downloaded into your " + Shown(folder) +
         " folder: it is the folder of this company, which can only be looked at, so nothing is written there." +
         "\r\n\r\n" + reason;
}

String& DisabledDownloadsNoticeFolder() {
  static String folder;
  return folder;
}

// The first line of the settings file that would name the server but for the ";" that makes
// it a comment ("; HOST = 127.0.0.1"), trimmed; "" when there is none.
String CommentedHostLine(const String& path) {
  try {
    if (FileLength(path) > 65536) return String();
    for (const String& line : ReadTextLines(path)) {
      const String text = Trim(line);
      if (text.empty() || text.front() != ';') continue;
      const std::size_t eq = text.find('=');
      if (eq == String::npos) continue;
      String key = text.substr(0, eq);
      while (!key.empty() && (key.front() == ';' || key.front() == ' ' || key.front() == '\t')) key.erase(0, 1);
      if (UCase(Trim(key)) == "HOST") return text;
    }
  } catch (const std::exception&) {
  }
  return String();
}

String NoDownloadServerMessage() {
  const String shown = NormalizeSeparators(JoinPath(g.HoldSysInfoProg, kIndexDownloadSettingsFile));
  const String path = g.HoldSysInfoProg + "\\" + kIndexDownloadSettingsFile;
  const bool there = !g.HoldSysInfoProg.empty() && ExistQuietly(path);
  const String commented = there ? CommentedHostLine(path) : String();
  const String refused = there ? ReadIndexDownloadSettings().refused : String();
  String text = "The index files cannot be downloaded: no download server is set up. The settings file " + shown;
  if (!there) {
    text += " does not exist.";
  } else if (!refused.empty()) {
    text += " cannot be used: " + refused + ", so none of it is read.";
  } else if (!commented.empty()) {
    text += " names no server: it has no HOST line. Its line \"" + commented +
            "\" starts with \";\", which makes it a comment that is not read.";
  } else {
    text += " names no server (it has no HOST line).";
  }
  text += g.CrLf + g.CrLf +
          "It holds lines \"KEY = value\": HOST (the server's name or address, required), PORT (21 when not given), "
          "ACCOUNT and PASSWORD (the server's login), TIMEOUT SECONDS (50 when not given). ";
  text += commented.empty() ? "An example " + String(kIndexDownloadSettingsFile) + " comes with the program."
                            : String("To use a server, remove the \";\" at the start of the HOST line (and of the "
                                     "PORT, ACCOUNT and PASSWORD lines the server needs) and give HOST the server's "
                                     "name or address.");
  // A refused file may name its server already: what is to be done is to correct the line.
  text += g.CrLf + g.CrLf + "The IPIC menu shows no download button until then. To try again once " +
          (refused.empty() ? String("the file names the server") : String("that line is corrected")) +
          ", press \"RETURN TO MAIN MENU\" and then the main menu's IPIC button: the IPIC menu looks for the index "
          "files due and downloads them.";
  return text;
}

String IndexDownloadFolder() {
  return g.IndexFolderTable(0, 0).empty() ? g.HoldSysInfoProg + "\\bls\\" : g.IndexFolderTable(0, 0);
}

std::vector<String> ProbedIndexFileNames(const String& e, Integer currentYear) {
  std::vector<String> names;
  for (int yy = 99; yy >= 80; --yy) names.push_back("indx" + Num(yy) + "." + e);
  const long top = std::max<long>(2030, static_cast<long>(currentYear) + 1);
  for (long y = top; y >= 2000; --y) {
    names.push_back("indx" + Num(y) + "." + e);
    names.push_back("indx" + Num(y) + "Final." + e);
  }
  names.push_back("blswts." + e);
  names.push_back("catname." + e);
  names.push_back("dates.bls");
  return names;
}

IndexFileService::IndexFileService(IndexFilesScreen& screen, Inet& inet)
    : screen_(screen), inet_(inet), downloadByteBound_(static_cast<std::int64_t>(kMaxBlsFileBytes)) {
  // The IPIC menu keeps InetState current; a component nobody listens to reports here.
  if (!inet_.StateChanged) inet_.StateChanged = [](Integer state) { g.InetState = state; };
}

void IndexFileService::OnIpicMenuActivated() {
  if (g.DownloadAttempt == 4) g.DownloadAttempt = 0;
}

// ---- The survey ------------------------------------------------------------------------

void IndexFileService::ListFiles(bool& multipleFolders, Integer& cpiPresent, Integer& ppiPresent) {
  WorkbookGrid& grid = screen_.FileGrid();
  const Integer currentYear = Year(Date());
  std::vector<String> found;
  // The folders that could not be listed, each with why: their files are probed by the names
  // the program gives them only, and the list names the folders below its files.
  std::vector<String> notSearched;
  std::vector<String> unlistedFolders;
  for (const char* e : {"cpi", "ppi"}) {
    for (const String& folder : BlsFolderSearchOrder(true)) {
      Trapped("probing", [&] {
        bool listed = true;
        if (!ExistQuietly(folder + "*." + e)) {
          if (!FolderExists(folder)) return;
          try {
            ListFolder(folder, EntryKind::kFiles);
            return;  // listed, and no file of the type
          } catch (const std::exception& refusal) {
            listed = false;
            if (std::none_of(unlistedFolders.begin(), unlistedFolders.end(),
                             [&](const String& f) { return NamesEqualNoCase(f, folder); })) {
              unlistedFolders.push_back(folder);
              const auto* numbered = dynamic_cast<const BasicError*>(&refusal);
              const String why = numbered != nullptr ? String(ErrorText(numbered->Number())) : String(refusal.what());
              notSearched.push_back(NormalizeSeparators(folder) + " (it cannot be listed: " + why + ")");
            }
          }
        }
        bool any = false;
        for (const String& name : ProbedIndexFileNames(e, currentYear)) {
          const String path = folder + name;
          if (name == "dates.bls" &&
              std::any_of(found.begin(), found.end(), [&](const String& p) { return NamesEqualNoCase(p, path); })) {
            continue;
          }
          if (!ExistQuietly(path)) continue;
          found.push_back(path);
          any = true;
        }
        if (listed || any) (String(e) == "cpi" ? cpiPresent : ppiPresent) = 1;
      });
    }
  }
  g.IndexFileList.ReDim(0, std::max<long>(200, static_cast<long>(found.size())));
  for (std::size_t i = 0; i < found.size(); ++i) g.IndexFileList(static_cast<long>(i) + 1) = found[i];

  String previousFolder;
  bool folderWritten = false;
  for (const String& path : found) {
    const std::size_t cut = path.find_last_of("\\/");
    const String folder = path.substr(0, cut + 1);
    const String name = path.substr(cut + 1);
    Trapped("listing", [&] {
      if (!folderWritten || !NamesEqualNoCase(folder, previousFolder)) {
        ++row_;
        // Shown with this system's separators; the run and the download take the folder
        // as found (Cell(0, 0)), never this cell.
        grid.SetTextRC(row_, 1, NormalizeSeparators(folder));
        if (!folderWritten) Cell(0, 0) = folder;
        else multipleFolders = true;
        folderWritten = true;
      }
      previousFolder = folder;
      ++row_;
      grid.SetTextRC(row_, 1, name);
    });
    if (!StartsWithNoCase(name, "indx") && !StartsWithNoCase(name, "blswts")) continue;
    Trapped("period reading", [&] {
      const IndexName kind = ClassifyIndexName(name);
      String earliest, latest, newEarliest, newLatest, newLine;
      const bool weights = StartsWithNoCase(name, "blswts");
      if (!weights) {
        const std::vector<String> lines = SurveyLines(path);
        if (lines.size() >= 2) Periods(lines[1], earliest, latest);
        if (kind.cpi && kind.year >= 1997) {
          for (std::size_t i = 0; i < lines.size(); ++i) {
            if (LineHasMarker(lines[i], "NEW CPI")) {
              if (i + 1 < lines.size()) newLine = lines[i + 1];
              break;
            }
          }
          Periods(newLine, newEarliest, newLatest);
        }
      }
      if (kind.index && kind.cpi && kind.year >= 1999) {
        grid.SetTextRC(row_, 2, newEarliest);
        grid.SetTextRC(row_, 3, newLatest);
      } else {
        grid.SetTextRC(row_, 2, earliest);
        grid.SetTextRC(row_, 3, latest);
        if (kind.index && kind.cpi && (kind.year == 1997 || kind.year == 1998) && !Trim(newLine).empty()) {
          ++row_;
          grid.SetTextRC(row_, 1, name);
          grid.SetTextRC(row_, 2, newEarliest);
          grid.SetTextRC(row_, 3, newLatest);
        }
      }
      const String text = grid.TextRC(row_, 3);
      latestListed_[UCase(path)] = text;
      if (text.size() > 4) {
        const Integer month = MonthOfLabel(text);
        if (month == 0) return;
        long year = static_cast<long>(ParseNumber(text.substr(text.size() - 4)));
        const String yearText = year < 100 ? "19" + Num(year) : Num(year);
        const String period = yearText + TwoDigitNumber(month);
        String& cell = Cell(kind.cpi ? 1 : 2, 2);
        if (ParseNumber(period) > ParseNumber(cell)) cell = period;
      }
    });
  }
  // Below the files: the folders that could not be searched, never shown as holding none.
  if (!notSearched.empty()) {
    Trapped("folders not searched", [&] {
      ++row_;
      grid.SetTextRC(row_, 1,
                     "FOLDERS NOT SEARCHED (only their index files named exactly as the program names them are "
                     "listed):");
      for (const String& folder : notSearched) {
        ++row_;
        grid.SetTextRC(row_, 1, folder);
      }
    });
  }
}

void IndexFileService::TellSchedulePassedOver(const String& indexFolder, bool haveSchedule) {
  // The schedule read is the index folder's; a folder of the search order up to it that could
  // not be searched may hold one spelt in another case, which is never passed over unsaid.
  std::vector<String> folders;
  for (const String& f : BlsFolderSearchOrder(true)) {
    folders.push_back(f);
    if (NamesEqualNoCase(f, indexFolder)) break;
  }
  if (folders.empty() || !NamesEqualNoCase(folders.back(), indexFolder)) folders.push_back(indexFolder);
  FolderFileLook look = LookInFolders(folders, "dates.bls");
  look.path = haveSchedule ? indexFolder + "dates.bls" : String();
  Trapped("schedule not looked for", [&] {
    TellBlsFilePassedOver(look, "dates.bls",
                          "Without a release schedule every kind of index file present is taken as due, as when "
                          "there is none.");
  });
}

bool IndexFileService::ScheduleAndDueTest(Integer cpiPresent, Integer ppiPresent, Integer& cpiDue, Integer& ppiDue,
                                          String& cpiYear, String& ppiYear, const String& currentIndexYear) {
  WorkbookGrid& grid = screen_.FileGrid();
  const String folder = Cell(0, 0);
  const String schedulePath = folder + "dates.bls";
  const bool haveSchedule = !folder.empty() && ExistQuietly(schedulePath);
  if (!folder.empty()) TellSchedulePassedOver(folder, haveSchedule);
  std::vector<String> schedule;
  bool ended = false;
  if (haveSchedule && (cpiPresent == 1 || ppiPresent == 1)) {
    Trapped("schedule", [&] {
      ++row_;
      if (ppiPresent == 0) {
        grid.SetTextRC(row_, 1, "SCHEDULE OF FUTURE CPI FILES RELEASE DATES:");
      } else if (cpiPresent == 0) {
        grid.SetTextRC(row_, 1, "SCHEDULE OF FUTURE PPI FILES RELEASE DATES:");
      } else {
        grid.SetTextRC(row_, 1, "SCHEDULE OF FUTURE CPI & PPI FILES RELEASE DATES:");
        ++row_;
        grid.SetTextRC(row_, 1, "MONTH");
        grid.SetTextRC(row_, 2, "PPI");
        grid.SetTextRC(row_, 3, "CPI");
      }
      // A damaged schedule (not text, beyond the bounds) is refused whole, its message
      // naming the file and the line.
      String refused;
      try {
        schedule = SurveyLines(schedulePath);
      } catch (const BasicError& e) {
        schedule.clear();
        refused = "\r\n\r\n" + e.Description();
      }
      if (schedule.empty()) {
        MsgBox("Invalid or Corrupt Dates.bls file.  Contact Tarnwick at " + Settings().telephone + "." + refused,
               vbOKOnly, "Invalid Dates.bls File!");
        ended = true;
        return;
      }
      for (const String& line : schedule) {
        if (!IsScheduleLine(line)) continue;
        ++row_;
        const String ppiDate = Trim(Columns(line, 15, 25));
        const String cpiDate = Trim(Columns(line, 27, 37));
        grid.SetTextRC(row_, 1, Trim(Columns(line, 1, 14)));
        grid.SetTextRC(row_, 2, ppiPresent == 0 ? cpiDate : ppiDate);
        grid.SetTextRC(row_, 3, ppiPresent == 0 || cpiPresent == 0 ? String() : cpiDate);
      }
    });
    if (ended) return false;
  } else if (haveSchedule) {
    Trapped("schedule", [&] { schedule = SurveyLines(schedulePath); });
  }

  const double today = ParseNumber(Cell(0, 1));
  for (int pass = 0; pass < 2; ++pass) {
    const bool ppi = pass == 0;
    if ((ppi ? ppiPresent : cpiPresent) != 1) continue;
    const String e = ppi ? "ppi" : "cpi";
    Integer& due = ppi ? ppiDue : cpiDue;
    String& downloadYear = ppi ? ppiYear : cpiYear;
    Integer& stale = g.StaleIndexFileCount(ppi ? 1 : 0);
    bool stop = false;
    Trapped("due test", [&] {
      if (ppi) g.PpiFilesFound = 1;
      const bool priorMissing = !ExistQuietly(folder + "indx" + g.PriorCalendarYear + "." + e);
      if (!haveSchedule) {
        due = 1;
        downloadYear = currentIndexYear;
        return;
      }
      const NewestRelease newest = NewestReleased(schedule, today, ppi);
      const String latest = Cell(ppi ? 2 : 1, 2);
      const bool behind = ParseNumber(latest) < ParseNumber(newest.month);
      if (behind || priorMissing) {
        due = 1;
        downloadYear = newest.month.empty() ? currentIndexYear : Num(static_cast<long>(ParseNumber(newest.year)));
        stale = static_cast<Integer>(stale + 1);
        // Still behind after the download that has just brought the file of the newest
        // released year: the server's file is older than the schedule says.
        const String yearFile = "indx" + YearName(static_cast<long>(ParseNumber(downloadYear)), false) + "." + e;
        const bool broughtNow = std::any_of(lastReplaced_.begin(), lastReplaced_.end(),
                                            [&](const String& n) { return NamesEqualNoCase(n, yearFile); });
        if (behind && afterDownload_ && broughtNow) {
          const IndexDownloadSettings s = Settings();
          const auto held = latestListed_.find(UCase(folder + yearFile));
          const String runsTo = held == latestListed_.end() || held->second.empty()
                                    ? String("holds no month's indexes")
                                    : "runs to " + held->second;
          MsgBox("The software is trying to download the most recent period's " + String(ppi ? "PPI" : "CPI") +
                     " file, " + yearFile +
                     ", but it has not yet been updated with the latest months' indexes: the file on the server " +
                     runsTo + ", while the release schedule has the indexes of " + PeriodLabel(newest.month) +
                     " released.\r\n\r\n"
                     "Please try again after 9:30 A.M. EDT on the release date for this index or contact Tarnwick, "
                     "Inc. at " +
                     s.telephone + " or " + s.email,
                 vbOKOnly, "FILE UPDATE ERROR");
          screen_.SetCommand7Visible(false);
          g.IndexFilesUpdated = 1;
          updateErrorAfterRun_ = true;
          stop = true;
        }
      }
    });
    if (stop) return false;
  }
  return true;
}

void IndexFileService::BuildDownloadList(Integer cpiDue, Integer ppiDue, const String& cpiYear, const String& ppiYear,
                                         const String& currentIndexYear) {
  g.IndexFileList.ReDim(-1, 10);
  g.IndexFileList(-1) = Cell(0, 0);
  String cy = cpiYear;
  String py = ppiYear;
  if (Cell(0, 0).empty()) {
    // No index folder: both types are asked for. The folder itself is made by the download
    // when a file arrives for it.
    cpiDue = ppiDue = 1;
    cy = py = currentIndexYear;
  }
  std::vector<String> names(11);
  if (cpiDue == 1) {
    names[0] = "dates.bls";
    PutYearFiles(names, 1, static_cast<long>(ParseNumber(cy)), "cpi");
    names[4] = "catname.cpi";
    names[5] = "blswts.cpi";
  }
  if (ppiDue == 1) {
    names[0] = "dates.bls";
    PutYearFiles(names, 6, static_cast<long>(ParseNumber(py)), "ppi");
    names[9] = "catname.ppi";
    names[10] = "blswts.ppi";
  }
  for (long i = 0; i <= 10; ++i) g.IndexFileList(i) = names[static_cast<std::size_t>(i)];
}

void IndexFileService::CheckIndexFiles(bool tellDisabledDownloads) {
  WorkbookGrid& grid = screen_.FileGrid();
  row_ = 0;
  latestListed_.clear();
  bool multipleFolders = false;
  Integer cpiPresent = 0, ppiPresent = 0;
  Trapped("reset", [&] {
    g.IndexFileList.ReDim(0, 200);
    g.IndexFolderTable.ReDim(-1, 2, -1, 2);
    grid.ClearCells(-1, -1, -1, -1, kClearValues);
  });
  ListFiles(multipleFolders, cpiPresent, ppiPresent);
  g.CpiDrugIndexState = -1;
  // A long list keeps its rows' height (rows shrunk to fit would clip their text): the list
  // scrolls.

  // Today and the index years.
  String currentIndexYear;
  Trapped("today", [&] {
    const Today today = TodayFromClock();
    Cell(0, 1) = Num(static_cast<long>(today.number));
    currentIndexYear = today.currentIndexYear;
    g.PriorCalendarYear = today.priorCalendarYear;
  });
  if (ppiPresent == 0) screen_.SetCommand8Visible(false);

  Integer cpiDue = 0, ppiDue = 0;
  String cpiYear, ppiYear;
  if (!ScheduleAndDueTest(cpiPresent, ppiPresent, cpiDue, ppiDue, cpiYear, ppiYear, currentIndexYear)) return;
  Trapped("download list", [&] { BuildDownloadList(cpiDue, ppiDue, cpiYear, ppiYear, currentIndexYear); });

  const String folder = Cell(0, 0);
  if ((cpiDue == 1 || ppiDue == 1) && !folder.empty()) {
    if (Compact(folder).size() < folder.size()) Cell(-1, -1) = "1";
    const bool allowed = g.DisableWebDownloads == 0 && g.GlobalDisableDownloads == 0;
    const String refusal = allowed ? IndexFolderWriteRefusal(folder) : String();
    if (allowed && !refusal.empty()) {
      // The folder of a company that can only be looked at: nothing fetched, said once per
      // visit of the company (the web download button says it again when pressed).
      if (tellDisabledDownloads) {
        DisabledDownloadsNoticeFolder() = g.DiskDriveDefault;
        MsgBox(refusal, vbOKOnly + vbExclamation, kIndexFilesNotDownloadedTitle);
      }
    } else if (allowed) {
      // Each type is fetched at most once per press (the download leaves out a type it has
      // fetched since); the list itself stays whole for the web download button.
      Trapped("download", [&] {
        if (!FilesToFetch().empty()) DownloadIndexFiles();
      });
    } else if (tellDisabledDownloads) {
      DisabledDownloadsNoticeFolder() = g.DiskDriveDefault;
      const IndexDownloadSettings s = Settings();
      MsgBox("More recent PPI or CPI index files are now available than the files in your " + Shown(folder) +
                 " folder however the ability to automatically download the necessary files has been disabled. " +
                 kA1 + kA2 +
                 " If the automatic downloads are not enabled or you don't have an internet connect or the "
                 "connection is blocked, you need to download the necessary files by going to the Downloads page "
                 "of the " +
                 s.webSite + " Web site and clicking on the download links " +
                 "for the necessary files and downloading them to your " + Shown(folder) +
                 " folder as per the instructions on the Downloads Web page.",
             vbOKOnly, "More recent PPI or CPI index files are now available but automatic downloads are disabled!");
    }
  }
  if (g.DownloadAttempt == 4) screen_.HideDownloadProgress();
  if (multipleFolders) {
    MsgBox("This program may not work properly when more than one folder contains .ppi or .cpi files. Delete the "
           "folder and or files with the older file dates before continuing.",
           vbOKOnly, "MULTIPLE FOLDERS WITH .PPI OR .CPI FILES!");
  }
}

// ---- The download ----------------------------------------------------------------------

namespace {

// Raises 75 naming `path` when something that is no file of ours stands at that name: a link
// (into the folder or out of it), a pipe, a device or a folder.
void RefuseNonFileAt(const String& path) {
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(std::filesystem::path(ToNativePath(path)), ec);
  if (ec || status.type() == std::filesystem::file_type::not_found ||
      status.type() == std::filesystem::file_type::regular)
    return;
  RaiseError(75, "Path/File access error: " + path + " is not a regular file, so nothing is written to it");
}

// What a run did to the index folder, file by file.
struct DownloadOutcome {
  std::vector<String> replaced;
  std::vector<std::pair<String, String>> notUpdated;  // the file, and why
};

String JoinNames(const std::vector<String>& names) {
  String out;
  for (const String& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// The folder's files after a run: those the download replaced and those left as they were.
// The folder's files after a run, as they are on disk: those the download replaced, those
// it left as they were, and those the folder still lacks.
String OutcomeText(const String& folder, const DownloadOutcome& o) {
  if (!FolderExists(folder)) {
    return "Your " + Shown(folder) + " folder does not exist: no file arrived for it, so nothing was put there.\r\n";
  }
  String text = "Your " + Shown(folder) + " folder now holds:\r\n";
  text += o.replaced.empty() ? String("- No file was replaced by the download.\r\n")
                             : "- Replaced by the download: " + JoinNames(o.replaced) + ".\r\n";
  String kept, missing;
  for (const auto& [name, why] : o.notUpdated) {
    String& list = ExistQuietly(folder + name) ? kept : missing;
    list += (list.empty() ? "" : ", ") + name + " (" + why + ")";
  }
  if (!kept.empty()) text += "- Not updated, left as they were: " + kept + ".\r\n";
  if (!missing.empty()) text += "- Still missing, the folder does not hold them: " + missing + ".\r\n";
  return text;
}

constexpr const char* kNotFetched = "not downloaded";
constexpr const char* kNotWritten = "it could not be written in the folder";

// The end of the sentence that sends the user to the Downloads page.
String DownloadsPageTail(const String& folder) {
  return "for the necessary files and downloading them to your " + Shown(folder) +
         " folder as per the instructions on the Downloads Web page.";
}

// The message of a run that lost its server: what failed, what the folder now holds, how to
// try again and where else the files are found.
String FailureText(const String& folder, const DownloadOutcome& outcome, const IndexDownloadSettings& s,
                   const String& what) {
  return what + "\r\n\r\n" + OutcomeText(folder, outcome) +
         "\r\nWhen the connection works again, press the \"Web Download of CPI or PPI files\" button of the IPIC "
         "menu to try again. If it cannot be restored, " +
         WebSiteClause(s, true) + DownloadsPageTail(folder) + " " + kA1 + kA2;
}

// The server's folder of the files: another one for an index folder whose name holds a
// blank (noted in the folder table).
String RemoteIndexFolder(const String& folder) {
  if (Cell(-1, -1).empty() && Compact(folder).size() < folder.size()) Cell(-1, -1) = "1";
  return Cell(-1, -1).empty() ? "/www/bls2010/" : "/www2010/bls2010/";
}

}  // namespace

std::vector<String> IndexFileService::FilesToFetch() const {
  if (!g.IndexFileList.InBounds(-1) || !g.IndexFileList.InBounds(10)) return {};
  std::vector<String> names(11);
  for (long i = 0; i <= 10; ++i) names[static_cast<std::size_t>(i)] = g.IndexFileList(i);
  const auto files = [&] {
    return std::count_if(names.begin() + 1, names.end(), [](const String& n) { return !n.empty(); });
  };
  const auto listed = files();
  for (int type = 0; type <= 1; ++type) {
    if (g.IndexTypeDownloaded(type) == 0) continue;
    for (long i = type == 0 ? 1 : 6, last = i + 4; i <= last; ++i) names[static_cast<std::size_t>(i)].clear();
  }
  // A list of the schedule alone is fetched as it stands; one whose types were all fetched
  // since the press is not fetched again.
  if (names[0].empty() || (listed > 0 && files() == 0)) return {};
  return names;
}

void IndexFileService::DownloadOnRequest() {
  if (running_) return;  // the progress texts show the run under way
  g.DownloadAttempt = 0;
  g.IndexTypeDownloaded(0) = 0;
  g.IndexTypeDownloaded(1) = 0;
  if (FilesToFetch().empty()) {
    const String folder = Cell(0, 0);
    MsgBox("Nothing was downloaded: no CPI or PPI file is due" +
               (folder.empty() ? String(".") : " in your " + Shown(folder) + " folder.") +
               " The IPIC menu lists the index files there with their latest months.",
           vbOKOnly, String());
    return;
  }
  DownloadIndexFiles();
}

// Once a new release schedule has arrived, the yearly files of each type of this run are
// those of the newest year it has released (the list came from the schedule the folder
// held before).
void IndexFileService::RefetchListFromNewSchedule(std::vector<String>& names, const String& folder) {
  const std::vector<String> schedule = ReadBlsLines(folder + "dates.bls");
  const double today = TodayFromClock().number;
  for (const bool ppi : {false, true}) {
    const long first = ppi ? 6 : 1;
    if (names[static_cast<std::size_t>(first)].empty()) continue;
    const NewestRelease newest = NewestReleased(schedule, today, ppi);
    if (newest.month.empty()) continue;
    PutYearFiles(names, first, static_cast<long>(ParseNumber(newest.year)), ppi ? "ppi" : "cpi");
    for (long i = first; i <= first + 2; ++i) {
      if (g.IndexFileList.InBounds(i)) g.IndexFileList(i) = names[static_cast<std::size_t>(i)];
    }
    LogTrace("Download list worked out from the new dates.bls: " + names[static_cast<std::size_t>(first)]);
  }
}

bool IndexFileService::WaitForTransfer(long& pollCount) {
  while (inet_.FtpBusy()) {
    ++pollCount;
    screen_.DoEvents();
    inet_.WaitForActivity(10);
  }
  return !inet_.TimedOut();
}

// What one run of the download shares between its steps.
struct IndexFileService::DownloadRun {
  std::vector<String> names;  // the download list: 0 the release schedule, 1-5 CPI, 6-10 PPI files
  IndexDownloadSettings settings;
  String folder;  // the index folder
  DownloadOutcome outcome;
  long next = 0;  // the entry under way; the entries from it on are not updated when the run stops
  bool deletingFile = false;  // a file of the index folder is being written or replaced
  bool madeFolder = false;    // the index folder did not exist: it goes again when nothing arrived
  HeldFolder madeIn;          // the folder the index folder was made in, held since
  String madeName;            // the index folder's name there
  HeldFolder held;            // the index folder, held from the first transfer on
  String partial;             // the temporary file of the transfer under way
  String partialName;         // its name in the index folder
  std::string arrived;        // the bytes of the transfer under way as checked: what is put in place

  // The entries from `from` on that the outcome does not name yet are not updated: `from`
  // for `why`, the others because they were not fetched.
  void StopAt(long from, const String& why) {
    for (long i = from; i <= 10; ++i) {
      const String& name = names[static_cast<std::size_t>(i)];
      const bool recorded =
          std::find(outcome.replaced.begin(), outcome.replaced.end(), name) != outcome.replaced.end() ||
          std::any_of(outcome.notUpdated.begin(), outcome.notUpdated.end(),
                      [&](const auto& n) { return n.first == name; });
      if (!name.empty() && !recorded) outcome.notUpdated.emplace_back(name, i == from ? why : String(kNotFetched));
    }
  }
  // The temporary file goes, looked for and removed in the index folder held: only a file of
  // the user's own, never one another user put at its name or reached by a changed path.
  void DropPartial() {
    arrived.clear();
    if (partial.empty()) return;
    try {
      if (const String found = held.FindNoCase(partialName); !found.empty()) held.RemoveOwned(found);
    } catch (const std::exception&) {
    }
    partial.clear();
  }
  // The index folder made by the run goes while it is empty (a folder holding anything, or
  // anything else put at its name meanwhile, stays).
  void DropEmptyFolder() {
    if (!madeFolder || !outcome.replaced.empty()) return;
    madeIn.RemoveEmptyFolder(madeName);
    madeFolder = false;
  }
};

void IndexFileService::DownloadIndexFiles() {
  if (running_) return;  // one run at a time
  if (g.DownloadAttempt > 0 && g.AutoDownloadOff == 1) return;
  std::vector<String> names = FilesToFetch();
  if (names.empty()) return;
  if (const String refusal = IndexFolderWriteRefusal(IndexDownloadFolder()); !refusal.empty()) {
    MsgBox(refusal, vbOKOnly + vbExclamation, kIndexFilesNotDownloadedTitle);
    return;
  }
  running_ = true;
  struct Running {
    bool& flag;
    ~Running() { flag = false; }
  } runningGuard{running_};

  DownloadRun run;
  run.names = std::move(names);
  run.settings = Settings();
  if (run.settings.host.empty()) {  // no server to reach: nothing is tried
    g.DownloadAttempt = 4;
    g.AutoDownloadOff = 1;
    MsgBox(NoDownloadServerMessage(), vbOKOnly + vbExclamation, kNoDownloadServerTitle);
    return;
  }
  StartDownloadRun(run);
  try {
    if (!ProbeServer(run)) return;
    const String remoteFolder = RemoteIndexFolder(run.folder);
    for (run.next = 0; run.next <= 10; ++run.next) {
      if (!FetchListedFile(run, remoteFolder)) return;
    }
    run.next = 11;
    FinishDownloadRun(run);
  } catch (const NoDialogServiceError&) {
    afterDownload_ = false;
    run.DropPartial();
    throw;
  } catch (const std::exception& e) {
    EndDownloadOnError(run, e.what());
  }
}

// The run's index folder, the types it fetches (each once per press), nothing replaced yet.
void IndexFileService::StartDownloadRun(DownloadRun& run) {
  // With no folder holding index files (a first try that brought nothing), the download
  // fills the program's bls folder, as the first try did.
  run.folder = IndexDownloadFolder();
  for (long i = 1; i <= 5; ++i) if (!run.names[static_cast<std::size_t>(i)].empty()) g.IndexTypeDownloaded(0) = 1;
  for (long i = 6; i <= 10; ++i) if (!run.names[static_cast<std::size_t>(i)].empty()) g.IndexTypeDownloaded(1) = 1;
  lastReplaced_.clear();
}

// The progress shown and the server asked the size of the first file: false when it did not
// answer in time (the run has ended and said so).
bool IndexFileService::ProbeServer(DownloadRun& run) {
  const IndexDownloadSettings& s = run.settings;
  const String first = run.names[0];
  screen_.ShowDownloadProgress(
      "For IPIC method calculations, Tarnwick requires CPI or PPI files containing the proper months' indexes.",
      "An automatic download of these files from our Web site is in progress.",
      "Please wait until this message disappears to proceed. This should take 30 seconds or less.",
      "First file to download: " + first);
  inet_.FtpConnectOption = 0;
  inet_.FtpTargetUrl = s.host.empty() ? String() : "ftp://" + s.host + ":" + Num(s.port);
  inet_.FtpLoginName = s.account;
  inet_.FtpLoginPassword = s.password;
  inet_.FtpTimeoutSeconds = s.timeoutSeconds;
  inet_.FtpMaxBytes = downloadByteBound_;
  g.DownloadAttempt = 0;
  long pollCount = 0;
  inet_.FtpRunCommand("SIZE /www/bls2010/" + first);
  if (!WaitForTransfer(pollCount)) {
    const String title = "Internet Connection Not Available - 1)" + Num(pollCount) + "----" + Num(pollCount) +
                         "++++" + Num(g.InetState);
    StopSilentDownload(run, 0, kNotFetched, title,
                       "The Monthly Index File Download has failed. The " + ServerNamed(s) +
                           " did not answer within " + Num(s.timeoutSeconds) + " seconds.");
    return false;
  }
  g.DownloadAttempt = g.DownloadAttempt + 1;
  return true;
}

// Entry run.next of the list into the index folder. False when the run stopped (it has ended
// and said so); an entry that did not arrive whole or does not read is noted as not updated.
bool IndexFileService::FetchListedFile(DownloadRun& run, const String& remoteFolder) {
  const String name = run.names[static_cast<std::size_t>(run.next)];
  if (name.empty()) return true;
  screen_.SetDownloadText("Downloading file: " + name);
  if (g.AutoDownloadOff == 1) screen_.ShowBlsDownloadText("Downloading file: " + name);
  if (!ReceiveFile(run, remoteFolder, name)) return false;
  if (ArrivedWholeAndReads(run, name) && HoldsWhatTheKeptFileHolds(run, name)) PutArrivedFileInPlace(run, name);
  return true;
}

// The file arrives in a temporary file of the index folder and replaces the old one only
// when it is complete and reads by its layout: otherwise the old file stays. False when the
// server fell silent (the run has ended and said so).
bool IndexFileService::ReceiveFile(DownloadRun& run, const String& remoteFolder, const String& name) {
  const String partial = run.folder + name + kPartialSuffix;
  run.deletingFile = true;
  if (!FolderExists(run.folder)) {
    String made = run.folder;
    while (!made.empty() && (made.back() == '\\' || made.back() == '/')) made.pop_back();
    MakeFolder(made);
    run.madeFolder = run.madeIn.OpenNamed(ParentPath(made)) == HeldFolder::Reach::kOpened;
    run.madeName = BaseName(made);
  }
  if (!run.held.IsOpen()) run.held.OpenNamed(run.folder);
  // The temporary file is never a link nor anything but a file of ours (one left by an
  // earlier run is emptied; what is refused stays as it was); the folder must let us write.
  RefuseNonFileAt(partial);
  run.partial = partial;
  run.partialName = name + kPartialSuffix;
  AtomicWriteFile(run.partial, std::string());
  run.deletingFile = false;
  inet_.FtpRunCommand("GET " + remoteFolder + name + " " + run.partial);
  long pollCount = 0;
  if (WaitForTransfer(pollCount)) return true;
  run.DropPartial();
  const String title = "Internet Connection Not Available - 2)----" + Num(pollCount) + "++++" + Num(g.InetState);
  StopSilentDownload(run, run.next, "the transfer stopped", title,
                     "The Monthly Index File Download has failed. The " + ServerNamed(run.settings) +
                         " sent nothing of " + name + " for " + Num(run.settings.timeoutSeconds) +
                         " seconds, so the download was stopped.");
  return false;
}

// The transfer ended with the whole file (its size as the server gave it) and the file reads
// by its layout; otherwise the temporary file goes and the outcome says why.
bool IndexFileService::ArrivedWholeAndReads(DownloadRun& run, const String& name) {
  const std::int64_t length = FileExists(run.partial) ? FileLength(run.partial) : -1;
  const bool whole = inet_.FtpReplyCode() == 0 && !inet_.Aborted() && length > 0 &&
                     (inet_.RemoteSize() < 0 || inet_.RemoteSize() == length);
  if (!whole) {
    if (inet_.FtpReplyCode() != 0) g.ErrorFlag = 1;
    run.DropPartial();
    String why = inet_.RemoteFileMissing() ? "the server does not hold it" : "it did not arrive whole";
    if (inet_.TooLarge()) {
      LogTrace("Download of " + name + " refused: " + inet_.LastError());
      why = "refused: the server's file is larger than an index file may be, more than " +
            Format(static_cast<double>(downloadByteBound_), "#,##0") + " bytes";
    }
    run.outcome.notUpdated.emplace_back(name, why);
    return false;
  }
  String fault;
  try {
    run.arrived = ReadFileBytes(run.partial, kMaxBlsFileBytes);
    fault = DownloadedFileFault(run.arrived, name);
  } catch (const std::exception& e) {
    fault = e.what();
  }
  if (fault.empty()) return true;
  LogTrace("Downloaded " + name + " refused: " + fault);
  run.DropPartial();
  run.outcome.notUpdated.emplace_back(name, "refused: " + fault);
  return false;
}

// A downloaded file that holds less than the file it would replace (codes, a series, the
// latest months) replaces it only when the user says so, told what it lacks; otherwise the
// kept file stays as it is, byte for byte, and the outcome names it as not updated.
bool IndexFileService::HoldsWhatTheKeptFileHolds(DownloadRun& run, const String& name) {
  const String kept = run.folder + name;
  std::string keptBytes;
  try {
    if (!FileExists(kept)) return true;
    keptBytes = ReadFileBytes(kept, kMaxBlsFileBytes);
  } catch (const std::exception&) {
    return true;  // a file that cannot be read holds nothing to lose
  }
  const String lacks = DownloadedFileLacks(keptBytes, run.arrived, name);
  if (lacks.empty()) return true;
  LogTrace("Downloaded " + name + " holds less than the file in the index folder:\r\n" + lacks);
  const int answer =
      MsgBox("The downloaded " + name + " holds less than the " + name + " in your " + Shown(run.folder) +
                 " folder. It lacks:\r\n" + lacks +
                 "\r\nReplace your file with the downloaded one all the same? The IPIC calculation would then find "
                 "nothing of what it lacks.\r\n\r\nNo keeps your file as it is.",
             vbYesNo + vbExclamation + vbDefaultButton2, kDownloadHoldsLessTitle);
  if (answer == vbYes) return true;
  run.DropPartial();
  run.outcome.notUpdated.emplace_back(name, "kept: the download holds less than it");
  return false;
}

// The arrived file, as it was checked, put in place of the old one through a new file beside
// it (never a link out of its folder, a pipe or a device at its name: refused, naming it);
// a new release schedule works out the list's yearly files again.
void IndexFileService::PutArrivedFileInPlace(DownloadRun& run, const String& name) {
  run.deletingFile = true;
  AtomicWriteFile(run.folder + name, run.arrived);
  run.DropPartial();
  run.deletingFile = false;
  run.outcome.replaced.push_back(name);
  lastReplaced_.push_back(name);
  if (run.next == 0) RefetchListFromNewSchedule(run.names, run.folder);
}

// A run through the whole list: the connection closed, the folder surveyed again, and the
// message of what was not updated (or of the completed update).
void IndexFileService::FinishDownloadRun(DownloadRun& run) {
  if (inet_.FtpReplyCode() != 0) g.ErrorFlag = 1;
  inet_.FtpRunCommand("CLOSE");
  run.DropEmptyFolder();
  SurveyAfterDownload();
  // The menu as the run leaves it before the message: a file not updated may be tried
  // again with the web download button.
  screen_.SetCommand7Visible(!run.outcome.notUpdated.empty());
  screen_.HideDownloadProgress();
  if (!run.outcome.notUpdated.empty()) {
    MsgBox("Not every CPI or PPI file could be downloaded.\r\n\r\n" + OutcomeText(run.folder, run.outcome) + "\r\n" +
               WebSiteClause(run.settings, false) + DownloadsPageTail(run.folder),
           vbOKOnly, "Index File Download Incomplete");
  } else if (!updateErrorAfterRun_) {
    // Every run that brought the whole list says so, also after a FILE UPDATE ERROR of an
    // earlier run; one whose own survey found the server's file still behind has said that.
    MsgBox("Update of CPI or PPI files from Tarnwick Web site Completed!", vbOKOnly, String());
  }
}

// A server that fell silent: no further automatic try, the entries from `from` on not
// updated, the connection closed and the run ended with `what`.
void IndexFileService::StopSilentDownload(DownloadRun& run, long from, const String& why, const String& title,
                                          const String& what) {
  g.DownloadAttempt = 4;
  g.AutoDownloadOff = 1;
  screen_.HideDownloadProgress();
  run.StopAt(from, why);
  inet_.FtpRunCommand("CLOSE");
  EndFailedDownload(run, FailureText(run.folder, run.outcome, run.settings, what), title);
}

// A run stopped by an error: the transfer component's own errors, a file of the index folder
// that could not be written or replaced, or any other.
void IndexFileService::EndDownloadOnError(DownloadRun& run, const String& error) {
  afterDownload_ = false;
  run.DropPartial();
  if (run.next <= 10) {
    String why = "the connection was lost";
    if (run.deletingFile) {
      why = kNotWritten;  // the index folder would not take it: nothing was lost on the way
    } else if (run.next == 0 && run.outcome.replaced.empty()) {
      why = kNotFetched;
    }
    run.StopAt(run.next, why);
  }
  const DownloadOutcome& outcome = run.outcome;
  auto close = [&] {
    try {
      inet_.FtpRunCommand("CLOSE");
    } catch (const std::exception&) {
    }
  };
  if (error.find(kInetNotOfferedText) != String::npos) {
    close();
  } else if (error.find(kInetBusyText) != String::npos) {
    inet_.FtpAbort();
  } else if (error.find(kInetCannotConnectText) != String::npos) {
    inet_.FtpAbort();
    g.DownloadAttempt = 4;
    g.AutoDownloadOff = 1;
    screen_.HideDownloadProgress();
    const bool started = !outcome.replaced.empty() ||
                         std::any_of(outcome.notUpdated.begin(), outcome.notUpdated.end(),
                                     [](const auto& n) { return n.second != kNotFetched; });
    EndFailedDownload(run,
                      FailureText(run.folder, outcome, run.settings,
                                  started ? "The Monthly Index File Download has failed. The connection to the " +
                                                ServerNamed(run.settings) + " was lost before every file had arrived."
                                          : "The Monthly Index File Download has failed. The " +
                                                ServerNamed(run.settings) + " could not be reached."),
                      "Internet Connection Not Available - 1)");
  } else if (run.deletingFile) {
    close();
    EndFailedDownload(run,
                      "A file access error occurred when Tarnwick attempted to delete superseded files. File delete "
                      "and write priveledges are required for this CPI and PPI automatic download feature to work "
                      "properly.\r\n\r\n" +
                          OutcomeText(run.folder, outcome) + "\r\n" + WebSiteClause(run.settings, false) +
                          DownloadsPageTail(run.folder),
                      String());
  } else {
    close();
    EndFailedDownload(run,
                      "This program will download the necessary CPI or PPI files automatically. An attempt to do "
                      "this failed because no online connection was found. When you click OK to continue, a Web "
                      "files download command button will appear. Establish an online connection and click on this "
                      "button to download files.\r\n\r\n" +
                          OutcomeText(run.folder, outcome),
                      String());
  }
}

// A run that stopped: the folder surveyed again, so that the message stands over the list
// of what it now holds, the web download button shown for another try, then the message.
void IndexFileService::EndFailedDownload(DownloadRun& run, const String& text, const String& title) {
  run.DropEmptyFolder();
  SurveyAfterDownload();
  screen_.HideDownloadProgress();
  screen_.SetCommand7Visible(true);
  MsgBox(text, vbOKOnly, title);
}

// The survey that follows a run (the file-update error rests on what the run replaced).
void IndexFileService::SurveyAfterDownload() {
  afterDownload_ = true;
  updateErrorAfterRun_ = false;
  try {
    CheckIndexFiles();
  } catch (...) {
    afterDownload_ = false;
    throw;
  }
  afterDownload_ = false;
}

}  // namespace tw
