// The index download against a real FTP server: Debian's pyftpdlib, started by each test on
// 127.0.0.1 at a free port with a temporary root, stopped at the end (and by itself after a
// time limit). Nothing else on the network is contacted.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "ftp_test_server.h"
#include "index_files_support.h"
#include "platform/basic/dates.h"
#include "platform/basic/dialog_script.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "ipic/indexfiles/logic/bls_files.h"
#include "ipic/indexfiles/logic/downloaded_file_check.h"
#include "platform/fs/fs.h"
#include "platform/fs/path.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using test_support::BlsFolders;
using test_support::FtpServer;
using test_support::UnusedPort;
using test_support::CpiIndexThrough;
using test_support::PpiIndexThrough;
using test_support::RecordingIndexScreen;
using test_support::Schedule;
using test_support::ScheduleLine;
using test_support::ServerFile;

const char* kCompleted = "Update of CPI or PPI files from Tarnwick Web site Completed!";

std::string TheSchedule() {
  return Schedule({ScheduleLine("Oct", 2025, "11-13-2025", "11-14-2025"),
                   ScheduleLine("Nov", 2025, "12-11-2025", "12-10-2025"),
                   ScheduleLine("Dec", 2025, "01-14-2026", "01-13-2026")});
}

// The question asked before a download that holds less than the kept file replaces it, its
// text holding " folder. It lacks:\r\n" and then `lacks`; answered `answer`.
void ExpectHoldsLessQuestion(DialogScript& script, const std::string& lacks, int answer = vbNo) {
  script.ExpectMsgBox(kDownloadHoldsLessTitle, TextMatch::Contains(" folder. It lacks:\r\n" + lacks), answer,
                      vbYesNo + vbExclamation + vbDefaultButton2);
}

class IndexDownload : public ::testing::Test {
 protected:
  BlsFolders f;
  RecordingIndexScreen screen;
  Inet inet;
  IndexFileService service{screen, inet};
  ScopedFixedClock clock{DateSerial(2025, 12, 11)};

  // PPI a month behind in the program's bls folder; the server's folder `remote` holds
  // the files of the download list, its indx2025.ppi running to `serverLastMonth`.
  void Prepare(const std::string& binFolder, int serverLastMonth, const std::string& remote = "www/bls2010") {
    f.Put(binFolder + "/indx2025.ppi", PpiIndexThrough(2025, 10));
    f.Put(binFolder + "/indx2024.ppi", PpiIndexThrough(2024, 12));
    f.Put(binFolder + "/blswts.ppi", "OLD WEIGHTS\r\n");
    f.Put(binFolder + "/dates.bls", TheSchedule());
    f.Put("srv/" + remote + "/dates.bls", TheSchedule());
    f.Put("srv/" + remote + "/indx2025.ppi", PpiIndexThrough(2025, serverLastMonth));
    for (const char* name : {"indx2024.ppi", "indx2023.ppi", "catname.ppi", "blswts.ppi"}) {
      f.Put("srv/" + remote + "/" + name, ServerFile(name));
    }
    fs::create_directories(f.root / "srv/www/bls2010");
    fs::create_directories(f.root / "srv/www2010/bls2010");
    ResetIndexFileChecks();
  }
  void Configure(int port, int timeoutSeconds = 5, bool withHost = true) {
    f.Put("prog/indexdownload.ini", std::string(withHost ? "HOST = 127.0.0.1\r\n" : "") +
                                        "PORT = " + std::to_string(port) + "\r\nTIMEOUT SECONDS = " +
                                        std::to_string(timeoutSeconds) + "\r\n");
  }
  std::vector<std::string> Leftovers(const std::string& folder) const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(f.root / folder)) {
      const std::string n = e.path().filename().string();
      if (n.find("twdownload") != std::string::npos || n.find("backup") != std::string::npos) out.push_back(n);
    }
    return out;
  }
};

// Commands of the log in order: logins, the first size query (the probe), retrievals and
// the end of the connection. (Each retrieval is preceded by a size query of its own, the
// length its arrived file is checked against.)
std::vector<std::string> Commands(const std::vector<std::string>& log) {
  std::vector<std::string> out;
  bool probe = true;
  for (const std::string& l : log) {
    const bool size = l.rfind("SIZE", 0) == 0;
    if (l.rfind("USER", 0) == 0 || l.rfind("RETR", 0) == 0 || (size && probe) || l.rfind("QUIT", 0) == 0) {
      if (size) probe = false;
      out.push_back(l);
    }
  }
  return out;
}

TEST_F(IndexDownload, NormalRunReplacesTheFilesAndSurveysAgain) {
  Prepare("prog/bls", 11);
  FtpServer server(f.root / "srv", f.root);
  ASSERT_GT(server.Port(), 0);
  Configure(server.Port());
  DialogScript script;
  script.ExpectMsgBox(TextMatch::Any(), kCompleted, vbOK, vbOKOnly);
  service.CheckIndexFiles();
  script.Verify();
  EXPECT_TRUE(script.Failures().empty());
  EXPECT_EQ(Commands(server.Log()),
            (std::vector<std::string>{"USER tarnwick", "SIZE /www/bls2010/dates.bls", "RETR /www/bls2010/dates.bls",
                                      "RETR /www/bls2010/indx2025.ppi", "RETR /www/bls2010/indx2024.ppi",
                                      "RETR /www/bls2010/indx2023.ppi", "RETR /www/bls2010/catname.ppi",
                                      "RETR /www/bls2010/blswts.ppi", "QUIT"}));
  EXPECT_EQ(f.Read("prog/bls/indx2025.ppi"), PpiIndexThrough(2025, 11));
  EXPECT_EQ(f.Read("prog/bls/blswts.ppi"), f.Read("srv/www/bls2010/blswts.ppi"));
  EXPECT_TRUE(f.Has("prog/bls/indx2023.ppi"));
  EXPECT_TRUE(Leftovers("prog/bls").empty());
  EXPECT_EQ(g.IndexFolderTable(2, 2), "202511");  // the survey after the download
  ASSERT_GE(screen.texts.size(), 2u);
  EXPECT_EQ(screen.texts[0], "First file to download: dates.bls");
  EXPECT_EQ(screen.texts[1], "Downloading file: dates.bls");
  EXPECT_TRUE(screen.blsTexts.empty());
  EXPECT_FALSE(screen.progressVisible);
  EXPECT_FALSE(screen.command7);
  EXPECT_EQ(g.DownloadAttempt, 1);
}

TEST_F(IndexDownload, ServerStillHoldingTheOldFileGivesTheFileUpdateError) {
  Prepare("prog/bls", 10);
  FtpServer server(f.root / "srv", f.root);
  Configure(server.Port());
  DialogScript script;
  // It names the file and what it holds against what the schedule has released.
  script.ExpectMsgBox("FILE UPDATE ERROR",
                      TextMatch::Contains("most recent period's PPI file, indx2025.ppi, but it has not yet been updated "
                                          "with the latest months' indexes: the file on the server runs to OCT2025, "
                                          "while the release schedule has the indexes of NOV2025 released."),
                      vbOK);
  service.CheckIndexFiles();
  script.Verify();
  EXPECT_TRUE(script.Failures().empty());  // and no "Completed!"
  EXPECT_EQ(g.IndexFilesUpdated, 1);
  // Pressing nothing else, a further survey downloads nothing again; with no download of
  // its own behind it, it does not blame the server a second time.
  const size_t retrievals = Commands(server.Log()).size();
  DialogScript again;
  service.CheckIndexFiles();
  again.Verify();
  EXPECT_TRUE(again.Failures().empty());
  EXPECT_EQ(Commands(server.Log()).size(), retrievals);
}

TEST_F(IndexDownload, IndexFolderWithABlankUsesTheOtherRemoteFolder) {
  g.HoldSysInfoProg = (f.root / "prog dir").string();
  Prepare("prog dir/bls", 11, "www2010/bls2010");
  f.Put("srv/www/bls2010/dates.bls", TheSchedule());  // what the probe asks for
  FtpServer server(f.root / "srv", f.root);
  f.Put("prog dir/indexdownload.ini", "HOST = 127.0.0.1\r\nPORT = " + std::to_string(server.Port()) + "\r\n");
  DialogScript script;
  script.ExpectMsgBox(TextMatch::Any(), kCompleted, vbOK);
  service.CheckIndexFiles();
  script.Verify();
  EXPECT_TRUE(script.Failures().empty());
  const std::vector<std::string> cmds = Commands(server.Log());
  ASSERT_GE(cmds.size(), 4u);
  EXPECT_EQ(std::count(cmds.begin(), cmds.end(), "USER tarnwick"), 1);
  EXPECT_EQ(cmds[1], "SIZE /www/bls2010/dates.bls");  // the probe keeps its folder
  EXPECT_EQ(cmds[2], "RETR /www2010/bls2010/dates.bls");
  EXPECT_EQ(f.Read("prog dir/bls/indx2025.ppi"), PpiIndexThrough(2025, 11));
  EXPECT_TRUE(Leftovers("prog dir/bls").empty());
}

TEST_F(IndexDownload, RunFromTheDownloadChoiceShowsItsProgressThere) {
  Prepare("prog/bls", 11);
  FtpServer server(f.root / "srv", f.root);
  Configure(server.Port());
  g.IndexFolderTable(0, 0) = g.HoldSysInfoProg + "\\bls\\";
  g.IndexFileList.ReDim(-1, 10);
  g.IndexFileList(0) = "dates.bls";
  g.AutoDownloadOff = 1;  // as the frmBLS buttons leave it
  DialogScript script;
  script.ExpectMsgBox(TextMatch::Any(), kCompleted, vbOK);
  service.DownloadIndexFiles();
  script.Verify();
  EXPECT_EQ(screen.blsTexts, (std::vector<String>{"Downloading file: dates.bls"}));

  // With a probe answered and AutoDownloadOff 1 a further call does nothing.
  const size_t before = server.Log().size();
  screen.texts.clear();
  DialogScript quiet;
  service.DownloadIndexFiles();
  EXPECT_TRUE(screen.texts.empty());
  EXPECT_EQ(server.Log().size(), before);
}

std::vector<std::string> Retrievals(const std::vector<std::string>& log);

// A file the server does not hold is named, the others arrive. A server that refuses every
// SIZE query with 550 (as many do in ASCII mode) still has each file asked for: only the
// retrieval's answer says a file is missing.
TEST_F(IndexDownload, IncompleteDownloadKeepsTheOldFileAndNamesIt) {
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{}, std::vector<std::string>{"--hide-size", "*", "--size-answer", "550"}}) {
    SCOPED_TRACE(options.empty() ? "SIZE answered" : "SIZE refused with 550");
    fs::remove_all(f.root / "srv");
    Prepare("prog/bls", 11);
    fs::remove(f.root / "srv/www/bls2010/blswts.ppi");
    const fs::path work = f.root / ("work" + std::to_string(options.size()));
    fs::create_directories(work);
    FtpServer server(f.root / "srv", work, options);
    Configure(server.Port());
    DialogScript script;
    script.ExpectMsgBox("Index File Download Incomplete",
                        TextMatch::Contains("Not updated, left as they were: blswts.ppi (the server does not hold it)."),
                        vbOK);
    service.CheckIndexFiles();
    script.Verify();
    EXPECT_TRUE(script.Failures().empty()) << ::testing::PrintToString(script.Failures());  // no "Completed!"
    EXPECT_EQ(f.Read("prog/bls/blswts.ppi"), "OLD WEIGHTS\r\n");
    EXPECT_EQ(f.Read("prog/bls/indx2025.ppi"), PpiIndexThrough(2025, 11));
    EXPECT_EQ(f.Read("prog/bls/catname.ppi"), f.Read("srv/www/bls2010/catname.ppi"));
    EXPECT_TRUE(Leftovers("prog/bls").empty());
    const std::vector<std::string> fetched = Retrievals(server.Log());
    EXPECT_EQ(fetched, (std::vector<std::string>{"dates.bls", "indx2025.ppi", "indx2024.ppi", "indx2023.ppi",
                                                 "catname.ppi", "blswts.ppi"}));
  }
}

// The message names the server it could not reach, by the settings file's HOST and PORT.
TEST_F(IndexDownload, NoServerGivesTheCannotConnectMessage) {
  {
    Prepare("prog/bls", 11);
    const int port = UnusedPort();
    Configure(port, 5);
    g.DownloadAttempt = 0;
    DialogScript script;
    script.ExpectMsgBox("Internet Connection Not Available - 1)",
                        TextMatch::Contains("as per the instructions on the Downloads Web page. Automatic"), vbOK);
    service.CheckIndexFiles();
    script.Verify();
    EXPECT_TRUE(script.Failures().empty());
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_NE(script.Shown()[0].text.find("The Tarnwick server 127.0.0.1 (port " + std::to_string(port) +
                                          ") could not be reached."),
              String::npos)
        << script.Shown()[0].text;
    EXPECT_EQ(g.DownloadAttempt, 4);
    EXPECT_EQ(g.AutoDownloadOff, 1);
    EXPECT_FALSE(screen.progressVisible);
    EXPECT_EQ(f.Read("prog/bls/indx2025.ppi"), PpiIndexThrough(2025, 10));
    EXPECT_TRUE(Leftovers("prog/bls").empty());
  }
}

// Without a server named (no settings file, or one without HOST, or one refused whole for a
// number no setting can hold) one message says so, naming the file (and the line) and the
// keys it needs, and nothing is tried.
TEST_F(IndexDownload, NoServerSetUpIsSaidBeforeAnythingIsTried) {
  const std::string settings = NormalizeSeparators((f.root / "prog" / "indexdownload.ini").string());
  struct Case {
    const char* what;
    int file;  // 0 none, 1 one without HOST, 2 the example that comes with the program, 3 `text`
    const char* says;
    const char* text = "";
  };
  for (const Case& c :
       {Case{"no settings file", 0, " does not exist."},
        Case{"a settings file without HOST", 1, " names no server (it has no HOST line)."},
        Case{"the example as shipped", 2,
             " names no server: it has no HOST line. Its line \"; HOST = 127.0.0.1\" starts with \";\", which makes "
             "it a comment that is not read."},
        Case{"a port no port number", 3,
             " cannot be used: its line 2 \"PORT = 99999999999999999999\" gives no port number from 1 to 65535 (a "
             "port is written in digits only, such as 21), so none of it is read.",
             "HOST = 127.0.0.1\r\nPORT = 99999999999999999999\r\n"},
        Case{"a port with a letter O for a zero", 3,
             " cannot be used: its line 2 \"PORT = 2O187\" gives no port number from 1 to 65535 (a port is written "
             "in digits only, such as 21), so none of it is read.",
             "HOST = 127.0.0.1\r\nPORT = 2O187\r\n"},
        Case{"a time-out beyond any count of seconds", 3,
             " cannot be used: its line 3 \"TIMEOUT SECONDS = 99999999999\" gives more seconds than a time-out can hold, "
             "so none of it is read.",
             "HOST = 127.0.0.1\r\nPORT = 2121\r\nTIMEOUT SECONDS = 99999999999\r\n"}}) {
    SCOPED_TRACE(c.what);
    Prepare("prog/bls", 11);
    fs::remove(f.root / "prog" / "indexdownload.ini");
    if (c.file == 1) Configure(UnusedPort(), 5, false);
    if (c.file == 2) f.Put("prog/indexdownload.ini", ReadFileBytes(std::string(TW_SOURCE_DIR) + "/app/indexdownload.ini"));
    if (c.file == 3) f.Put("prog/indexdownload.ini", c.text);
    g.DownloadAttempt = 0;
    screen.texts.clear();
    screen.progressVisible = false;
    DialogScript script;
    script.ExpectMsgBox(kNoDownloadServerTitle, TextMatch::Contains("The settings file " + settings + c.says), vbOK,
                        vbOKOnly + vbExclamation);
    service.CheckIndexFiles();
    script.Verify();
    EXPECT_TRUE(script.Failures().empty());
    ASSERT_EQ(script.Shown().size(), 1u);
    for (const char* key : {"HOST", "PORT", "ACCOUNT", "PASSWORD", "TIMEOUT SECONDS"})
      EXPECT_NE(script.Shown()[0].text.find(key), std::string::npos) << key;
    // How to try again: no download button appears meanwhile; a refused line is to be corrected.
    EXPECT_NE(script.Shown()[0].text.find("the main menu's IPIC button"), std::string::npos);
    EXPECT_NE(script.Shown()[0].text.find(c.file == 3 ? "To try again once that line is corrected, press"
                                                      : "To try again once the file names the server, press"),
              std::string::npos);
    if (c.file == 2) {
      EXPECT_NE(script.Shown()[0].text.find("remove the \";\" at the start of the HOST line"), std::string::npos);
    }
    EXPECT_TRUE(screen.texts.empty());  // no download was started
    EXPECT_FALSE(screen.progressVisible);
    EXPECT_EQ(g.DownloadAttempt, 4);
    EXPECT_EQ(g.AutoDownloadOff, 1);
    EXPECT_EQ(f.Read("prog/bls/indx2025.ppi"), PpiIndexThrough(2025, 10));
  }
}

// Each whole-number value of the settings file is read whole by the one rule of such a value
// (digits only, within its range) or refuses the file, naming the line and what it holds: no
// value is read by its first digits ("2187x" was port 2187, "2O187" port 2, "1e9" one second,
// and "abc" silently the default 50).
TEST(IndexDownloadSettingsFile, AWholeNumberIsReadWholeOrTheFileIsRefusedNamingItsLine) {
  BlsFolders f;
  struct Case {
    const char* key;
    const char* value;
    Long taken;  // 0: the file refused
  };
  const Case cases[] = {
      {"PORT", "21", 21},         {"PORT", "2187", 2187},     {"PORT", "65535", 65535},  {"PORT", "2O187", 0},
      {"PORT", "2187x", 0},       {"PORT", "2187.9", 0},      {"PORT", "1e9", 0},        {"PORT", "abc", 0},
      {"PORT", "-21", 0},         {"PORT", "0", 0},           {"PORT", "65536", 0},      {"PORT", "", 0},
      {"TIMEOUT SECONDS", "50", 50}, {"TIMEOUT SECONDS", "2147483647", 2147483647},
      {"TIMEOUT SECONDS", "abc", 0}, {"TIMEOUT SECONDS", "1e9", 0}, {"TIMEOUT SECONDS", "2O187", 0},
      {"TIMEOUT SECONDS", "2187x", 0}, {"TIMEOUT SECONDS", "2187.9", 0}, {"TIMEOUT SECONDS", "0", 0},
      {"TIMEOUT SECONDS", "2147483648", 0},
  };
  for (const Case& c : cases) {
    const std::string line = std::string(c.key) + " = " + c.value;
    SCOPED_TRACE(line);
    f.Put("prog/indexdownload.ini", "HOST = 127.0.0.1\r\n" + line + "\r\n");
    const IndexDownloadSettings s = ReadIndexDownloadSettings();
    if (c.taken != 0) {
      EXPECT_EQ(s.refused, "");
      EXPECT_EQ(s.host, "127.0.0.1");
      EXPECT_EQ(std::string(c.key) == "PORT" ? s.port : s.timeoutSeconds, c.taken);
    } else {
      EXPECT_EQ(s.refused.rfind("its line 2 \"" + Trim(line) + "\" gives ", 0), 0u) << s.refused;
      EXPECT_EQ(s.host, "");  // no server: nothing is tried
      EXPECT_NE(NoDownloadServerMessage().find("indexdownload.ini cannot be used: " + s.refused), String::npos)
          << NoDownloadServerMessage();
    }
  }
}

// A server that accepts the connection and never answers: the download ends after the
// configured time without a reply, counted on the program's clock. Test time moves on a
// second each time the download yields, so the fifty seconds pass without being waited.
TEST_F(IndexDownload, SilentServerTimesOut) {
  Prepare("prog/bls", 11);
  FtpServer server(f.root / "srv", f.root, {"--stall"});
  Configure(server.Port(), 50);
  double seconds = 0;
  const DateTime start = Now();
  const ClockFunction before = InstalledClock();
  SetClock([&] { return DateTime(start.serial + seconds / 86400.0); });
  struct PutBack {
    ClockFunction clock;
    ~PutBack() { SetClock(clock); }
  } putBack{before};
  screen.onYield = [&] { seconds += 1; };
  DialogScript script;
  script.ExpectMsgBox(TextMatch::Contains("Internet Connection Not Available - 1)"),
                      TextMatch::Contains("The Monthly Index File Download has failed."), vbOK);
  service.CheckIndexFiles();
  // The time-out fell due on the program's clock (no real time counts while it is installed).
  EXPECT_GE(seconds, 50);  // no earlier than the time-out on the program's clock
  EXPECT_LT(seconds, 60);
  script.Verify();
  EXPECT_TRUE(script.Failures().empty());
  ASSERT_FALSE(script.Shown().empty());
  EXPECT_NE(script.Shown()[0].title.find("----"), std::string::npos);
  // The server that fell silent is named by its host and port.
  EXPECT_NE(script.Shown()[0].text.find("The Tarnwick server 127.0.0.1 (port " + std::to_string(server.Port()) +
                                        ") did not answer within 50 seconds."),
            String::npos)
      << script.Shown()[0].text;
  EXPECT_EQ(g.DownloadAttempt, 4);
  EXPECT_EQ(f.Read("prog/bls/indx2025.ppi"), PpiIndexThrough(2025, 10));
}

TEST_F(IndexDownload, ThrottledButMovingTransferIsNoTimeOut) {
  Prepare("prog/bls", 11);
  FtpServer server(f.root / "srv", f.root, {"--throttle", "4000"});
  Configure(server.Port(), 1);
  DialogScript script;
  script.ExpectMsgBox(TextMatch::Any(), kCompleted, vbOK);
  service.CheckIndexFiles();
  script.Verify();
  EXPECT_TRUE(script.Failures().empty());
  EXPECT_EQ(f.Read("prog/bls/indx2025.ppi"), PpiIndexThrough(2025, 11));
}

TEST_F(IndexDownload, NoSecondRunAndActivatingTheMenuDoesNotCutTheTransfer) {
  Prepare("prog/bls", 11);
  FtpServer server(f.root / "srv", f.root);
  Configure(server.Port());
  int nested = 0;
  screen.onYield = [&] {
    if (nested++ > 0) return;
    EXPECT_TRUE(service.DownloadRunning());
    service.DownloadIndexFiles();  // the web download button pressed while a run waits
    service.OnIpicMenuActivated();
  };
  DialogScript script;
  script.ExpectMsgBox(TextMatch::Any(), kCompleted, vbOK);
  service.CheckIndexFiles();
  script.Verify();
  EXPECT_TRUE(script.Failures().empty());
  EXPECT_GT(nested, 0);
  const std::vector<std::string> cmds = Commands(server.Log());
  EXPECT_EQ(std::count(cmds.begin(), cmds.end(), "USER tarnwick"), 1);
  EXPECT_EQ(f.Read("prog/bls/indx2025.ppi"), PpiIndexThrough(2025, 11));
}

TEST_F(IndexDownload, MissingScheduleStillDownloadsEachTypeOnce) {
  Prepare("prog/bls", 11);
  fs::remove(f.root / "prog/bls/dates.bls");
  fs::remove(f.root / "srv/www/bls2010/dates.bls");
  f.Put("srv/www/bls2010/indx2025.ppi", PpiIndexThrough(2025, 11));
  FtpServer server(f.root / "srv", f.root);
  Configure(server.Port());
  DialogScript script;
  script.ExpectMsgBox("Index File Download Incomplete",
                      TextMatch::Contains("- Still missing, the folder does not hold them: dates.bls (the server "
                                          "does not hold it)."),
                      vbOK);
  service.CheckIndexFiles();
  script.Verify();
  EXPECT_TRUE(script.Failures().empty());
  const std::vector<std::string> cmds = Commands(server.Log());
  EXPECT_EQ(std::count(cmds.begin(), cmds.end(), "USER tarnwick"), 1);
  EXPECT_EQ(std::count(cmds.begin(), cmds.end(), "RETR /www/bls2010/indx2025.ppi"), 1);
}

std::vector<std::string> Retrievals(const std::vector<std::string>& log) {
  std::vector<std::string> out;
  for (const std::string& l : log) {
    if (l.rfind("RETR", 0) == 0) out.push_back(l.substr(l.find_last_of('/') + 1));
  }
  return out;
}

TEST_F(IndexDownload, TheNewScheduleDecidesTheYearsFetched) {
  // Files to 2017 and a schedule to 2018 on disk; the server's schedule runs to 2026.
  ScopedFixedClock late{DateSerial(2026, 12, 11)};
  const auto schedule = [](int lastYear) {
    std::vector<std::string> lines;
    const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int y = 2017; y <= lastYear; ++y) {
      for (int m = 0; m < 12; ++m) {
        char date[32];
        std::snprintf(date, sizeof date, "%02d-%02d-%04d", m == 11 ? 1 : m + 2, 11, m == 11 ? y + 1 : y);
        lines.push_back(ScheduleLine(months[m], y, date, date));
      }
    }
    return Schedule(lines);
  };
  for (const char* name : {"indx2017.cpi", "indx2016.cpi", "indx2017.ppi", "indx2016.ppi"}) {
    f.Put(std::string("prog/bls/") + name, ServerFile(name));
  }
  f.Put("prog/bls/dates.bls", schedule(2018));
  f.Put("srv/www/bls2010/dates.bls", schedule(2026));
  for (const char* name : {"indx2026.cpi", "indx2026.ppi"}) f.Put(std::string("srv/www/bls2010/") + name, ServerFile(name, 11));
  for (const char* name : {"indx2025.cpi", "indx2024.cpi", "catname.cpi", "blswts.cpi", "indx2025.ppi", "indx2024.ppi",
                           "catname.ppi", "blswts.ppi", "indx2018.cpi", "indx2018.ppi"}) {
    f.Put(std::string("srv/www/bls2010/") + name, ServerFile(name));
  }
  ResetIndexFileChecks();
  FtpServer server(f.root / "srv", f.root);
  Configure(server.Port());
  DialogScript script;
  script.ExpectMsgBox(TextMatch::Any(), kCompleted, vbOK);
  service.CheckIndexFiles();
  script.Verify();
  EXPECT_TRUE(script.Failures().empty());  // no FILE UPDATE ERROR
  EXPECT_EQ(Retrievals(server.Log()),
            (std::vector<std::string>{"dates.bls", "indx2026.cpi", "indx2025.cpi", "indx2024.cpi", "catname.cpi",
                                      "blswts.cpi", "indx2026.ppi", "indx2025.ppi", "indx2024.ppi", "catname.ppi",
                                      "blswts.ppi"}));
  EXPECT_EQ(g.IndexFolderTable(1, 2), "202611");
  EXPECT_EQ(g.IndexFolderTable(2, 2), "202611");
  EXPECT_EQ(f.Read("prog/bls/indx2017.ppi"), ServerFile("indx2017.ppi"));  // not asked for
}

TEST_F(IndexDownload, ACutFileIsRefusedAndTheOldOneKept) {
  Prepare("prog/bls", 11);
  const std::string whole = PpiIndexThrough(2025, 11);
  f.Put("srv/www/bls2010/indx2025.ppi", whole.substr(0, whole.size() - 7));  // cut in its last line
  FtpServer server(f.root / "srv", f.root);
  Configure(server.Port());
  DialogScript script;
  script.ExpectMsgBox("Index File Download Incomplete",
                      TextMatch::Contains("- Replaced by the download: dates.bls, indx2024.ppi, indx2023.ppi, "
                                          "catname.ppi, blswts.ppi.\r\n- Not updated, left as they were: indx2025.ppi "
                                          "(refused: line 3 is cut short: it does not end in CR LF)."),
                      vbOK);
  service.CheckIndexFiles();
  script.Verify();
  EXPECT_TRUE(script.Failures().empty());  // neither "Completed!" nor a FILE UPDATE ERROR
  EXPECT_EQ(f.Read("prog/bls/indx2025.ppi"), PpiIndexThrough(2025, 10));
  EXPECT_TRUE(Leftovers("prog/bls").empty());
  EXPECT_EQ(g.IndexFolderTable(2, 2), "202510");  // the list shows the old file
  EXPECT_TRUE(screen.command7);                  // to try again
}

// A PPI index file of `codes` codes ("0101" ...), all twelve months of the year.
std::string PpiIndexOfCodes(int year, int codes) {
  std::vector<test_support::SampleRow> rows;
  for (int c = 0; c < codes; ++c) {
    std::string code = std::to_string(101 + c);
    code.insert(0, 4 - std::min<std::size_t>(4, code.size()), '0');
    rows.push_back({code, std::vector<std::string>(12, "101.5")});
  }
  return test_support::SamplePpiIndex(year, 12, rows);
}

// The first `lines` lines of a file (each with its CR LF): a file cut at a line's end.
std::string FirstLines(const std::string& text, int lines) {
  std::size_t at = 0;
  for (int i = 0; i < lines; ++i) at = text.find("\r\n", at) + 2;
  return text.substr(0, at);
}

// A server that answers SIZE with 550 gives the client no length to check against, so a
// file cut at a line's end arrives whole by every test of the transfer and reads by its
// layout. It holds 98 of the 260 codes of the file it would replace: the user is asked,
// told what it lacks; No keeps the file of the folder byte for byte and names it as not
// updated, Yes replaces it.
TEST_F(IndexDownload, ADownloadHoldingFewerCodesReplacesNothingWithoutAQuestion) {
  for (const int answer : {vbNo, vbYes}) {
    SCOPED_TRACE(answer == vbYes ? "Yes" : "No");
    fs::remove_all(f.root / "srv");
    Prepare("prog/bls", 11);
    const std::string whole = PpiIndexOfCodes(2024, 260);
    const std::string cut = FirstLines(whole, 2 + 98);
    f.Put("prog/bls/indx2024.ppi", whole);
    f.Put("srv/www/bls2010/indx2024.ppi", cut);
    ASSERT_TRUE(DownloadedFileFault(cut, "indx2024.ppi").empty());  // it reads whole
    const fs::path work = f.root / ("work" + std::to_string(answer));
    fs::create_directories(work);
    FtpServer server(f.root / "srv", work, {"--hide-size", "*", "--size-answer", "550"});
    Configure(server.Port());
    DialogScript script;
    ExpectHoldsLessQuestion(script, "- 162 of the 260 codes of your file: 0199, 0200, "
                                    "0201, 0202, 0203 and 157 more\r\n", answer);
    if (answer == vbNo) {
      script.ExpectMsgBox("Index File Download Incomplete",
                          TextMatch::Contains("- Not updated, left as they were: indx2024.ppi (kept: the download "
                                              "holds less than it)."),
                          vbOK);
    } else {
      script.ExpectMsgBox(TextMatch::Any(), kCompleted, vbOK, vbOKOnly);
    }
    service.CheckIndexFiles();
    script.Verify();
    EXPECT_TRUE(script.Failures().empty()) << ::testing::PrintToString(script.Failures());
    ASSERT_FALSE(script.Shown().empty());
    EXPECT_EQ(script.Shown()[0].text.rfind("The downloaded indx2024.ppi holds less than the indx2024.ppi in your ", 0),
              0u)
        << script.Shown()[0].text;
    EXPECT_EQ(f.Read("prog/bls/indx2024.ppi"), answer == vbNo ? whole : cut);
    EXPECT_EQ(f.Read("prog/bls/indx2025.ppi"), PpiIndexThrough(2025, 11));  // the others as ever
    EXPECT_TRUE(Leftovers("prog/bls").empty());
  }
}

// A download whose every code is there but which holds fewer months: the CPI file's NEW CPI
// section a month shorter than the kept file's (its first section whole), and the PPI
// file's one series without its last value. Each is asked about, naming what it lacks; No
// keeps each kept file byte for byte, Yes takes the download.
TEST_F(IndexDownload, ADownloadLackingAMonthOfASectionOrASeriesIsAskedAbout) {
  const std::vector<std::string> year(12, "240.100");
  std::vector<std::string> toNov = year;
  toNov[11] = "";
  const std::string keptCpi = test_support::SampleCpiIndex(2024, 12, {{"SEFA01", year}}, {{"SA0", year}, {"SEFA02", year}});
  const std::string shortSection =
      "CONSUMER PRICE INDEX 2024 (SAMPLE)\r\n" +
      test_support::SampleTable("COMMCODE", test_support::MonthLabels(2024), {{"SEFA01", year}}, 9) +
      "NEW CPI SERIES (SAMPLE)\r\n" +
      test_support::SampleTable("COMMCODE", test_support::MonthLabels(2024, 1, 11), {{"SA0", toNov}, {"SEFA02", toNov}}, 9);
  const std::string keptPpi = test_support::SamplePpiIndex(2024, 12, {{"0111", year}, {"0112", year}});
  const std::string shortSeries = test_support::SamplePpiIndex(2024, 12, {{"0111", year}, {"0112", toNov}});
  Prepare("prog/bls", 11);
  f.Put("prog/bls/indx2025.cpi", CpiIndexThrough(2025, 10));
  f.Put("prog/bls/indx2024.cpi", keptCpi);
  f.Put("prog/bls/indx2024.ppi", keptPpi);
  f.Put("srv/www/bls2010/indx2025.cpi", CpiIndexThrough(2025, 11));
  for (const char* name : {"indx2023.cpi", "catname.cpi", "blswts.cpi"}) {
    f.Put(std::string("srv/www/bls2010/") + name, ServerFile(name));
  }
  f.Put("srv/www/bls2010/indx2024.cpi", shortSection);
  f.Put("srv/www/bls2010/indx2024.ppi", shortSeries);
  ASSERT_TRUE(DownloadedFileFault(shortSection, "indx2024.cpi").empty());  // both read whole
  ASSERT_TRUE(DownloadedFileFault(shortSeries, "indx2024.ppi").empty());
  FtpServer server(f.root / "srv", f.root);
  Configure(server.Port());
  DialogScript script;
  ExpectHoldsLessQuestion(script, "- the months after NOV2024 in your file's NEW CPI "
                                  "series section (your file runs to DEC2024)\r\n\r\nReplace");
  ExpectHoldsLessQuestion(script, "- months of 1 of the 2 series of your file: 0112 "
                                  "(DEC2024)\r\n\r\nReplace");
  script.ExpectMsgBox("Index File Download Incomplete",
                      TextMatch::Contains("- Not updated, left as they were: indx2024.cpi (kept: the download "
                                          "holds less than it), indx2024.ppi (kept: the download holds less than "
                                          "it)."),
                      vbOK);
  service.CheckIndexFiles();
  script.Verify();
  EXPECT_TRUE(script.Failures().empty()) << ::testing::PrintToString(script.Failures());
  EXPECT_EQ(f.Read("prog/bls/indx2024.cpi"), keptCpi);
  EXPECT_EQ(f.Read("prog/bls/indx2024.ppi"), keptPpi);
  EXPECT_EQ(f.Read("prog/bls/indx2025.cpi"), CpiIndexThrough(2025, 11));  // the others as ever
  EXPECT_EQ(f.Read("prog/bls/indx2025.ppi"), PpiIndexThrough(2025, 11));
  EXPECT_TRUE(Leftovers("prog/bls").empty());
}

// A download that holds every code and runs further, but skips a month inside the year
// (dropped from the header and every line), and a weights file with one weight left blank:
// each is asked about, naming what it lacks, and No keeps each kept file byte for byte,
// while the longer file that lacks nothing goes in.
TEST_F(IndexDownload, ADownloadSkippingAMonthInsideTheYearOrAWeightIsAskedAbout) {
  const std::vector<std::string> toOct(10, "240.100");
  const std::string keptIndex = test_support::SamplePpiIndex(2024, 10, {{"0111", toOct}, {"0112", toOct}});
  std::vector<std::string> labels = test_support::MonthLabels(2024, 1, 11);
  labels.erase(labels.begin() + 2);  // no MAR2024
  const std::vector<std::string> skipping(10, "240.100");
  const std::string skippingIndex = "PRODUCER PRICE INDEXES 2024\r\n" +
                                    test_support::SampleTable("COMMCODE____", labels,
                                                              {{"0111", skipping}, {"0112", skipping}}, 13);
  const std::string keptWeights =
      "WEIGHTS\r\nCOMMCODE____  DEC23  DEC24\r\n00000000      100.0  100.0\r\n01             15.2   15.1\r\n";
  const std::string blankWeight =
      "WEIGHTS\r\nCOMMCODE____  DEC23  DEC24\r\n00000000      100.0  100.0\r\n01                    15.1\r\n";
  Prepare("prog/bls", 11);
  f.Put("prog/bls/indx2024.ppi", keptIndex);
  f.Put("prog/bls/blswts.ppi", keptWeights);
  f.Put("srv/www/bls2010/indx2024.ppi", skippingIndex);
  f.Put("srv/www/bls2010/blswts.ppi", blankWeight);
  ASSERT_TRUE(DownloadedFileFault(skippingIndex, "indx2024.ppi").empty());  // both read whole
  ASSERT_TRUE(DownloadedFileFault(blankWeight, "blswts.ppi").empty());
  FtpServer server(f.root / "srv", f.root);
  Configure(server.Port());
  DialogScript script;
  ExpectHoldsLessQuestion(script, "- the months MAR2024 (your file holds them; the "
                                  "arrived file's header skips them)\r\n\r\nReplace");
  ExpectHoldsLessQuestion(script, "- weights of 1 of the 2 codes of your file: 01 "
                                  "(DEC23)\r\n\r\nReplace");
  script.ExpectMsgBox("Index File Download Incomplete",
                      TextMatch::Contains("indx2024.ppi (kept: the download holds less than it)"), vbOK);
  service.CheckIndexFiles();
  script.Verify();
  EXPECT_TRUE(script.Failures().empty()) << ::testing::PrintToString(script.Failures());
  EXPECT_EQ(f.Read("prog/bls/indx2024.ppi"), keptIndex);
  EXPECT_EQ(f.Read("prog/bls/blswts.ppi"), keptWeights);
  EXPECT_EQ(f.Read("prog/bls/indx2025.ppi"), PpiIndexThrough(2025, 11));  // the longer file went in
  EXPECT_TRUE(Leftovers("prog/bls").empty());
}

// Category lists and a schedule that lose an entry of one section, or a value of an entry,
// while every other section and file is whole: the program's own catname files and the
// schedule, each with one loss, served one after the other by one server. Each is asked
// about, naming what it lacks; No keeps the folder's file byte for byte.
TEST_F(IndexDownload, ACategoryListOrScheduleLosingAnEntryOrAValueIsAskedAbout) {
  const std::string bls = std::string(TW_SOURCE_DIR) + "/sample-data/bls/";
  const std::string cpiList = ReadFileBytes(bls + "catname.cpi");
  const std::string ppiList = ReadFileBytes(bls + "catname.ppi");
  // `text` without the line `line` (whole, with its CR LF) at its `nth` occurrence.
  const auto withoutLine = [](std::string text, const std::string& line, int nth = 1) {
    std::size_t at = std::string::npos;
    for (int i = 0; i < nth; ++i) at = text.find("\r\n" + line + "\r\n", at == std::string::npos ? 0 : at + 1);
    EXPECT_NE(at, std::string::npos) << line;
    if (at != std::string::npos) text.erase(at + 2, line.size() + 2);
    return text;
  };
  const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  struct Case {
    const char* what;
    std::string name, kept, arrived, lacks;
  };
  const std::vector<Case> cases = {
      {"a CPI category of the NEW CPI INDEX section only", "catname.cpi", cpiList,
       withoutLine(cpiList, "103 SAF11    0 2 104+114+134+139+154+162 Food at home"),
       "- 1 of the 188 categories of your file's NEW CPI INDEX section: SAF11\r\n"},
      {"a CPI category's recoding text", "catname.cpi", cpiList,
       replaced(cpiList, "3   SAF11    0 2 4+14+33+38+54+62        Food at home",
                "3   SAF11    0 2                         Food at home"),
       "- the recoding texts of 1 of the 89 categories of your file's first section: SAF11\r\n"},
      {"a discontinued PPI category the run replaces", "catname.ppi", ppiList,
       withoutLine(ppiList, "01110209     4/2017  011102"),
       "- 1 of the 37 entries of your file's discontinued section: 01110209\r\n"},
      {"a TABLE 5 category", "catname.ppi", ppiList, withoutLine(ppiList, "1012         Iron and steel scrap", 2),
       "- 1 of the 10 categories of your file's TABLE 5 section: 1012\r\n"},
      {"a PPI category's name", "catname.ppi", ppiList,
       replaced(ppiList, "\r\n0111         Fresh fruits and melons\r\n", "\r\n0111\r\n"),
       "- the names of 1 of the 419 categories of your file: 0111\r\n"},
      {"a release date", "dates.bls", TheSchedule(),
       Schedule({ScheduleLine("Oct", 2025, "", "11-14-2025"), ScheduleLine("Nov", 2025, "12-11-2025", "12-10-2025"),
                 ScheduleLine("Dec", 2025, "01-14-2026", "01-13-2026")}),
       "- the PPI release dates of 1 of the 3 index months of your file: OCT 2025\r\n"},
  };
  fs::create_directories(f.root / "srv/www/bls2010");
  FtpServer server(f.root / "srv", f.root);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(DownloadedFileFault(c.arrived, c.name).empty()) << DownloadedFileFault(c.arrived, c.name);
    // Both kinds a month behind; the folder and the server hold the same lists and schedule
    // but for the one file of the case.
    fs::remove_all(f.root / "prog/bls");
    Prepare("prog/bls", 11);
    f.Put("prog/bls/indx2025.cpi", CpiIndexThrough(2025, 10));
    f.Put("srv/www/bls2010/indx2025.cpi", CpiIndexThrough(2025, 11));
    for (const char* name : {"indx2024.cpi", "indx2023.cpi", "blswts.cpi"}) {
      f.Put(std::string("srv/www/bls2010/") + name, ServerFile(name));
    }
    for (const auto& [name, text] : {std::pair<std::string, std::string>{"catname.cpi", cpiList},
                                     {"catname.ppi", ppiList}, {"dates.bls", TheSchedule()}}) {
      f.Put("prog/bls/" + name, name == c.name ? c.kept : text);
      f.Put("srv/www/bls2010/" + name, name == c.name ? c.arrived : text);
    }
    Configure(server.Port());
    DialogScript script;
    ExpectHoldsLessQuestion(script, c.lacks + "\r\nReplace");
    script.ExpectMsgBox("Index File Download Incomplete",
                        TextMatch::Contains("- Not updated, left as they were: " + c.name +
                                            " (kept: the download holds less than it)."),
                        vbOK);
    service.CheckIndexFiles();
    script.Verify();
    EXPECT_TRUE(script.Failures().empty()) << ::testing::PrintToString(script.Failures());
    EXPECT_EQ(f.Read("prog/bls/" + c.name), c.kept);
    EXPECT_EQ(f.Read("prog/bls/indx2025.cpi"), CpiIndexThrough(2025, 11));  // the others as ever
    EXPECT_EQ(f.Read("prog/bls/indx2025.ppi"), PpiIndexThrough(2025, 11));
    EXPECT_TRUE(Leftovers("prog/bls").empty());
  }
}

// A PPI category list whose revision is dated by no month and year, or by a date that runs
// past its columns into the replacement's, as the IPIC calculation's Start would refuse it:
// the download refuses it too, naming the file and the line, and the list of the folder
// stays byte for byte.
TEST_F(IndexDownload, ACategoryListTheStartWouldRefuseKeepsTheListOfTheFolder) {
  const std::string ppiList = ReadFileBytes(std::string(TW_SOURCE_DIR) + "/sample-data/bls/catname.ppi");
  const std::string entry = "01110209     4/2017  011102";
  const std::size_t at = ppiList.find("\r\n" + entry + "\r\n");
  ASSERT_NE(at, std::string::npos);
  const long line = std::count(ppiList.begin(), ppiList.begin() + static_cast<long>(at) + 2, '\n') + 1;
  struct Case {
    const char* written;  // what follows the code column
    const char* fault;    // what the refusal says of the line
  };
  const Case cases[] = {
      {"1D3112/2009 011102", "dates a revision \"1D3112/2009\", which runs past the date's columns 14 to 20"},
      {"99999999999/2009 011102",
       "dates a revision \"99999999999/2009\", which runs past the date's columns 14 to 20"},
      {"12/31/10000 011102", "dates a revision \"12/31/10000\", which runs past the date's columns 14 to 20"},
      {"02/30/2009 011102", "dates a revision \"02/30/2009\", a date that does not exist: February 2009 has no day 30"},
      {"13/2017  011102", "dates a revision \"13/2017\", which is no month and year"},
      {"4/20e9   011102", "dates a revision \"4/20e9\", which is no month and year"},
  };
  fs::create_directories(f.root / "srv/www/bls2010");
  FtpServer server(f.root / "srv", f.root);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    std::string arrived = ppiList;
    arrived.replace(at + 2, entry.size(), "01110209     " + std::string(c.written));
    fs::remove_all(f.root / "prog/bls");
    Prepare("prog/bls", 11);
    f.Put("prog/bls/catname.ppi", ppiList);
    f.Put("srv/www/bls2010/catname.ppi", arrived);
    Configure(server.Port());
    DialogScript script;
    script.ExpectMsgBox("Index File Download Incomplete",
                        TextMatch::Contains("- Not updated, left as they were: catname.ppi (refused: line " +
                                            std::to_string(line) + " " + c.fault + ")."),
                        vbOK);
    service.CheckIndexFiles();
    script.Verify();
    EXPECT_TRUE(script.Failures().empty()) << ::testing::PrintToString(script.Failures());
    EXPECT_EQ(f.Read("prog/bls/catname.ppi"), ppiList);
    EXPECT_EQ(f.Read("prog/bls/indx2025.ppi"), PpiIndexThrough(2025, 11));  // the others as ever
    EXPECT_TRUE(Leftovers("prog/bls").empty());
  }
}

// What a downloaded file lacks of the file it would replace, kind by kind; nothing for a
// file that holds at least as much, or for a kept file the readers refuse.
TEST(DownloadedFileLacks, NamesTheCodesSeriesAndMonthsAFileWouldLose) {
  const auto cpi = [](int lastMonth, std::vector<test_support::SampleRow> oldRows,
                      std::vector<test_support::SampleRow> newRows, bool withNew = true) {
    return test_support::SampleCpiIndex(2016, lastMonth, oldRows, newRows, withNew);
  };
  const std::vector<std::string> v(12, "240.100");
  const auto ppi = [](std::vector<test_support::SampleRow> rows) { return test_support::SamplePpiIndex(2016, 12, rows); };
  // The values of the first `months` months, the later ones blank.
  const auto upTo = [&](int months) {
    std::vector<std::string> values = v;
    for (std::size_t k = static_cast<std::size_t>(months); k < values.size(); ++k) values[k] = "";
    return values;
  };
  const auto without = [](std::vector<std::string> values, std::vector<std::size_t> blank) {
    for (std::size_t k : blank) values[k] = "";
    return values;
  };
  // A CPI file whose two sections' headers run to months of their own.
  const auto twoHeaders = [](int firstLast, std::vector<test_support::SampleRow> oldRows, int newLast,
                             std::vector<test_support::SampleRow> newRows) {
    return "CONSUMER PRICE INDEX 2016 (SAMPLE)\r\n" +
           test_support::SampleTable("COMMCODE", test_support::MonthLabels(2016, 1, firstLast), oldRows, 9) +
           "NEW CPI SERIES (SAMPLE)\r\n" +
           test_support::SampleTable("COMMCODE", test_support::MonthLabels(2016, 1, newLast), newRows, 9);
  };
  // A file whose header (and every line) skips MARCH and runs one month further, as a file
  // served with a month dropped inside the year would.
  const auto skippingMarch = [](const std::string& codeHeading, std::size_t firstColumn, const std::string& title,
                                std::vector<test_support::SampleRow> rows) {
    std::vector<std::string> labels = test_support::MonthLabels(2016, 1, 12);
    labels.erase(labels.begin() + 2);
    for (test_support::SampleRow& row : rows) row.values.erase(row.values.begin() + 2);
    return title + "\r\n" + test_support::SampleTable(codeHeading, labels, rows, firstColumn);
  };
  struct Case {
    const char* name;
    std::string kept, arrived;
    const char* lacks;
  };
  const Case cases[] = {
      {"indx2016.ppi", PpiIndexOfCodes(2016, 3), PpiIndexOfCodes(2016, 3), ""},
      {"indx2016.ppi", PpiIndexOfCodes(2016, 3), PpiIndexOfCodes(2016, 4), ""},  // more codes: nothing lost
      {"indx2016.ppi", PpiIndexOfCodes(2016, 8), PpiIndexOfCodes(2016, 2),
       "- 6 of the 8 codes of your file: 0103, 0104, 0105, 0106, 0107 and 1 more\r\n"},
      {"indx2016.ppi", PpiIndexThrough(2016, 12), PpiIndexThrough(2016, 6),
       "- the months after JUN2016 (your file runs to DEC2016)\r\n"},
      {"indx2016.cpi", cpi(12, {{"SEFA01", v}}, {{"SA0", v}, {"SEFA02", v}}), cpi(12, {{"SEFA01", v}}, {}, false),
       "- the NEW CPI series section (2 codes in your file)\r\n"},
      {"indx2016.cpi", cpi(12, {{"SEFA01", v}}, {{"SA0", v}, {"SEFA02", v}}), cpi(12, {{"SEFA01", v}}, {{"SA0", v}}),
       "- 1 of the 2 codes of your file's NEW CPI series section: SEFA02\r\n"},
      {"indx2016.ppi", "OLD FILE\r\n", PpiIndexOfCodes(2016, 1), ""},  // the kept file holds no index
      // Series by series: a month one code's line holds no longer (its last, or one within).
      {"indx2016.ppi", ppi({{"0111", v}, {"0112", v}}), ppi({{"0111", v}, {"0112", upTo(11)}}),
       "- months of 1 of the 2 series of your file: 0112 (DEC2016)\r\n"},
      {"indx2016.ppi", ppi({{"0111", v}, {"0112", v}}), ppi({{"0111", without(v, {2, 11})}, {"0112", v}}),
       "- months of 1 of the 2 series of your file: 0111 (MAR2016 and 1 more month)\r\n"},
      // A month no series of the kept file held, or one only the arrived file holds: nothing.
      {"indx2016.ppi", ppi({{"0111", upTo(11)}}), ppi({{"0111", upTo(11)}}), ""},
      {"indx2016.ppi", ppi({{"0111", upTo(11)}}), ppi({{"0111", v}}), ""},
      // Section by section, each by its own header: the NEW CPI section a month shorter.
      {"indx2016.cpi", cpi(12, {{"SEFA01", v}}, {{"SA0", v}, {"SEFA02", v}}),
       twoHeaders(12, {{"SEFA01", v}}, 11, {{"SA0", upTo(11)}, {"SEFA02", upTo(11)}}),
       "- the months after NOV2016 in your file's NEW CPI series section (your file runs to DEC2016)\r\n"},
      {"indx2016.cpi", cpi(12, {{"SEFA01", v}}, {{"SA0", v}, {"SEFA02", v}}),
       twoHeaders(11, {{"SEFA01", upTo(11)}}, 12, {{"SA0", v}, {"SEFA02", without(v, {0})}}),
       "- the months after NOV2016 in your file's first section (your file runs to DEC2016)\r\n"
       "- months of 1 of the 2 series of your file's NEW CPI series section: SEFA02 (JAN2016)\r\n"},
      // A month inside the year dropped from the header and every line, a later one added.
      {"indx2016.ppi", ppi({{"0111", upTo(11)}, {"0112", upTo(11)}}),
       skippingMarch("COMMCODE____", 13, "PPI", {{"0111", v}, {"0112", v}}),
       "- the months MAR2016 (your file holds them; the arrived file's header skips them)\r\n"},
      {"indx2016.cpi", cpi(11, {{"SEFA01", upTo(11)}}, {{"SA0", upTo(11)}}),
       skippingMarch("COMMCODE", 9, "CPI", {{"SEFA01", v}}) + "NEW CPI SERIES\r\n" +
           test_support::SampleTable("COMMCODE", test_support::MonthLabels(2016, 1, 12), {{"SA0", v}}, 9),
       "- the months MAR2016 of your file's first section (your file holds them; the arrived file's header skips "
       "them)\r\n"},
      // Weights: one code's weight of a year both headers hold left blank; a year skipped.
      {"blswts.ppi", "WEIGHTS\r\nCOMMCODE____  DEC15  DEC16\r\n00000000      100.0  100.0\r\n01             15.2   15.1\r\n",
       "WEIGHTS\r\nCOMMCODE____  DEC15  DEC16\r\n00000000      100.0  100.0\r\n01                    15.1\r\n",
       "- weights of 1 of the 2 codes of your file: 01 (DEC15)\r\n"},
      {"blswts.ppi",
       "WEIGHTS\r\nCOMMCODE____  DEC14  DEC15  DEC16\r\n00000000      100.0  100.0  100.0\r\n01             15.3   15.2   15.1\r\n",
       "WEIGHTS\r\nCOMMCODE____  DEC14  DEC16\r\n00000000      100.0  100.0\r\n01             15.3   15.1\r\n",
       "- the years DEC15 (your file holds them; the arrived file's header skips them)\r\n"},
      {"blswts.ppi", "WEIGHTS\r\nCOMMCODE____  DEC15  DEC16\r\n00000000      100.0  100.0\r\n01                    15.1\r\n",
       "WEIGHTS\r\nCOMMCODE____  DEC15  DEC16\r\n00000000      100.0  100.0\r\n01             15.2   15.1\r\n",
       ""},  // a weight only the arrived file holds: nothing lost
      {"dates.bls", TheSchedule(),
       Schedule({ScheduleLine("Oct", 2025, "11-13-2025", "11-14-2025"),
                 ScheduleLine("Dec", 2025, "01-14-2026", "01-13-2026")}),
       "- the index months NOV 2025 (your file holds them; the arrived file skips them)\r\n"},
      {"blswts.ppi", "WEIGHTS\r\nCOMMCODE____  DEC15  DEC16\r\n00000000      100.0  100.0\r\n01             15.2   15.1\r\n",
       "WEIGHTS\r\nCOMMCODE____  DEC15\r\n00000000      100.0\r\n",
       "- 1 of the 2 codes of your file: 01\r\n- the years after DEC15 (your file runs to DEC16)\r\n"},
      {"catname.ppi", "PPI LIST\r\nCOMMCODE____ NAME\r\n01           Farm products\r\n02           Food\r\n",
       "PPI LIST\r\nCOMMCODE____ NAME\r\n01           Farm products\r\n",
       "- 1 of the 2 categories of your file: 02\r\n"},
      {"dates.bls", TheSchedule(),
       Schedule({ScheduleLine("Oct", 2025, "11-13-2025", "11-14-2025")}),
       "- the index months after OCT 2025 (your file runs to DEC 2025)\r\n"},
      // A list's own revisions lose nothing: a category renamed, a replacement changed,
      // entries added to a section; a CPI list without its NEW CPI INDEX section does.
      {"catname.ppi",
       "PPI LIST\r\nCOMMCODE____ NAME\r\n01           Farm products\r\nDISCONTINUED (OLD CODE / DATE / NEW)\r\n"
       "0111         4/2017  011102\r\n",
       "PPI LIST\r\nCOMMCODE____ NAME\r\n01           Farm products, all\r\n02           Food\r\n"
       "TABLE 5 CATEGORIES\r\n1012         Iron and steel scrap\r\nDISCONTINUED (OLD CODE / DATE / NEW)\r\n"
       "0111         5/2017  011103\r\n0112         6/2017  011103\r\n",
       ""},
      {"catname.ppi",
       "PPI LIST\r\nCOMMCODE____ NAME\r\n01           Farm products\r\nDISCONTINUED (OLD CODE / DATE / NEW)\r\n"
       "0111         4/2017  011102\r\n0112         4/2017  011102\r\n",
       "PPI LIST\r\nCOMMCODE____ NAME\r\n01           Farm products\r\nDISCONTINUED (OLD CODE / DATE / NEW)\r\n"
       "0111         4/2017\r\n",
       "- 1 of the 2 entries of your file's discontinued section: 0112\r\n"
       "- the replacement codes of 1 of the 2 entries of your file's discontinued section: 0111\r\n"},
      {"catname.cpi",
       "CPI LIST\r\nROW CODE     L V RECODING                NAME\r\n1   SAF      0 0 2                       FOOD\r\n"
       "NEW CPI INDEX\r\n101 SAF      0 0 102                     FOOD & BEVERAGES\r\n",
       "CPI LIST\r\nROW CODE     L V RECODING                NAME\r\n1   SAF      0 0 2                       FOOD\r\n",
       "- the NEW CPI INDEX section (1 categories in your file)\r\n"},
      {"catname.cpi",
       "CPI LIST\r\nROW CODE     L V RECODING                NAME\r\n1   SAF      0 0 2                       FOOD\r\n",
       "CPI LIST\r\nROW CODE     L V RECODING                NAME\r\n1   SAF        0 2\r\n",
       "- the list numbers of 1 of the 1 categories of your file: SAF\r\n"
       "- the names of 1 of the 1 categories of your file: SAF\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.lacks);
    EXPECT_EQ(DownloadedFileLacks(c.kept, c.arrived, c.name), c.lacks);
  }
}

TEST_F(IndexDownload, AStoppedServerNamesWhatWasAndWasNotReplaced) {
  Prepare("prog/bls", 11);
  f.Put("srv/www/bls2010/indx2024.ppi", PpiIndexThrough(2024, 11));  // differs from the file on disk
  FtpServer server(f.root / "srv", f.root, {"--throttle", "4000"});
  Configure(server.Port());
  screen.onYield = [&] {
    if (screen.text2 == "Downloading file: indx2024.ppi") server.Stop();
  };
  DialogScript script;
  script.ExpectMsgBox(TextMatch::Contains("Internet Connection Not Available"),
                      TextMatch::Contains("- Replaced by the download: dates.bls, indx2025.ppi.\r\n"
                                          "- Not updated, left as they were: indx2024.ppi ("),
                      vbOK);
  service.CheckIndexFiles();
  script.Verify();
  EXPECT_TRUE(script.Failures().empty());
  ASSERT_EQ(script.Shown().size(), 1u);
  const String text = script.Shown()[0].text;
  // Files the folder holds are left as they were; those it never held are still missing.
  EXPECT_NE(text.find(", blswts.ppi (not downloaded).\r\n- Still missing, the folder does not hold them: "
                      "indx2023.ppi ("),
            String::npos)
      << text;
  EXPECT_NE(text.find(", catname.ppi (not downloaded)."), String::npos) << text;
  EXPECT_EQ(text.find("Firewall"), String::npos);
  EXPECT_EQ(f.Read("prog/bls/indx2025.ppi"), PpiIndexThrough(2025, 11));
  EXPECT_EQ(f.Read("prog/bls/indx2024.ppi"), PpiIndexThrough(2024, 12));
  EXPECT_TRUE(Leftovers("prog/bls").empty());
  // The list is surveyed again and the web download button offers another try.
  EXPECT_EQ(g.IndexFolderTable(2, 2), "202511");
  EXPECT_TRUE(screen.command7);
  EXPECT_FALSE(screen.progressVisible);
}

// An index folder that will not take a file stops the run there: the message names that
// file as not written (not as lost on the way), the files after it as not downloaded.
TEST_F(IndexDownload, AFolderThatWillNotTakeAFileNamesItAsNotWritten) {
  Prepare("prog/bls", 11);
  fs::create_directories(f.root / "prog/bls/indx2024.ppi.twdownload/held");  // its temporary file cannot be made
  FtpServer server(f.root / "srv", f.root);
  Configure(server.Port());
  DialogScript script;
  script.ExpectMsgBox(TextMatch::Any(),
                      TextMatch::Contains("- Replaced by the download: dates.bls, indx2025.ppi.\r\n"
                                          "- Not updated, left as they were: indx2024.ppi (it could not be written "
                                          "in the folder), blswts.ppi (not downloaded).\r\n- Still missing, the "
                                          "folder does not hold them: indx2023.ppi (not downloaded), catname.ppi (not "
                                          "downloaded)."),
                      vbOK);
  service.CheckIndexFiles();
  script.Verify();
  EXPECT_TRUE(script.Failures().empty()) << ::testing::PrintToString(script.Failures());
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text.rfind("A file access error occurred", 0), 0u) << script.Shown()[0].text;
  EXPECT_EQ(f.Read("prog/bls/indx2025.ppi"), PpiIndexThrough(2025, 11));
  EXPECT_EQ(f.Read("prog/bls/indx2024.ppi"), PpiIndexThrough(2024, 12));
  EXPECT_EQ(Leftovers("prog/bls"), std::vector<std::string>{"indx2024.ppi.twdownload"});
  EXPECT_TRUE(screen.command7);
  EXPECT_FALSE(screen.progressVisible);
}

TEST_F(IndexDownload, EachPressMayDownloadAgain) {
  // A first press whose download was refused, then the server mended.
  Prepare("prog/bls", 11);
  const std::string whole = PpiIndexThrough(2025, 11);
  f.Put("srv/www/bls2010/indx2025.ppi", whole.substr(0, 100));
  FtpServer server(f.root / "srv", f.root);
  Configure(server.Port());
  {
    DialogScript first;
    first.ExpectMsgBox("Index File Download Incomplete", TextMatch::Contains("indx2025.ppi (refused:"), vbOK);
    service.CheckIndexFiles();
    first.Verify();
  }
  f.Put("srv/www/bls2010/indx2025.ppi", whole);
  // Within the same press the survey fetches nothing again.
  const auto fetchedOf2025 = [&] {
    const std::vector<std::string> fetched = Retrievals(server.Log());
    return std::count(fetched.begin(), fetched.end(), "indx2025.ppi");
  };
  {
    DialogScript quiet;
    service.CheckIndexFiles();
    EXPECT_TRUE(quiet.Failures().empty());
  }
  EXPECT_EQ(fetchedOf2025(), 1);

  struct Press {
    const char* what;
    std::function<void()> press;
  };
  const std::vector<Press> presses = {
      {"the IPIC button", [&] {
         ResetIndexFileChecks();
         service.CheckIndexFiles();
       }},
      {"the web download button", [&] { service.DownloadOnRequest(); }},
  };
  int expected = 1;
  for (const Press& p : presses) {
    SCOPED_TRACE(p.what);
    f.Put("prog/bls/indx2025.ppi", PpiIndexThrough(2025, 10));  // behind again
    {
      DialogScript quiet;
      service.CheckIndexFiles();  // the download list of the folder as it is (the bound still holds)
      EXPECT_TRUE(quiet.Failures().empty());
    }
    EXPECT_EQ(fetchedOf2025(), expected);
    DialogScript script;
    script.ExpectMsgBox(TextMatch::Any(), kCompleted, vbOK);
    p.press();
    script.Verify();
    EXPECT_TRUE(script.Failures().empty());
    EXPECT_EQ(fetchedOf2025(), ++expected);
    EXPECT_EQ(f.Read("prog/bls/indx2025.ppi"), whole);
  }
  // A press with nothing due says so.
  DialogScript nothing;
  nothing.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains("Nothing was downloaded: no CPI or PPI file is due"), vbOK);
  service.CheckIndexFiles();
  service.DownloadOnRequest();
  nothing.Verify();
  EXPECT_TRUE(nothing.Failures().empty());
}

TEST_F(IndexDownload, NoFolderIsMadeUnlessAFileArrivesInIt) {
  // No index folder: the download list names the program's bls folder.
  ResetIndexFileChecks();
  fs::create_directories(f.root / "srv/www/bls2010");
  FtpServer server(f.root / "srv", f.root);
  Configure(server.Port());
  service.CheckIndexFiles();
  EXPECT_FALSE(f.Has("prog/bls"));
  g.IndexFolderTable(0, 0) = g.HoldSysInfoProg + "\\bls\\";
  DialogScript script;
  script.ExpectMsgBox("Index File Download Incomplete",
                      TextMatch::Contains("Your " + NormalizeSeparators(g.HoldSysInfoProg + "\\bls\\") +
                                          " folder does not exist: no file arrived for it"),
                      vbOK);
  service.DownloadOnRequest();  // the server holds none of the files
  script.Verify();
  EXPECT_TRUE(script.Failures().empty());
  EXPECT_FALSE(f.Has("prog/bls"));
}

// A server cannot fill the disk: a file its SIZE reply says is larger than the readers take
// is not fetched at all; one whose reply hides its size is stopped at the bound. Either
// way the old file stays and nothing of the transfer is left in the folder.
TEST_F(IndexDownload, AnOversizeFileIsStoppedAtTheBoundAndNothingIsLeft) {
  struct Case {
    const char* what;
    std::int64_t bound;                // the download's bound (the readers' own, or lowered)
    std::vector<std::string> server;   // the server's options
    std::int64_t served;               // the size of the server's indx2025.ppi
    bool fetched;                      // the transfer was started
  };
  const std::int64_t readers = static_cast<std::int64_t>(kMaxBlsFileBytes);
  for (const Case& c : {Case{"SIZE tells it", readers, {}, readers + 1, false},
                        Case{"SIZE hides it", 4096, {"--hide-size", "indx2025.ppi"}, 300000, true}}) {
    SCOPED_TRACE(c.what);
    fs::remove_all(f.root / "srv");
    fs::remove_all(f.root / "prog/bls");
    Prepare("prog/bls", 11);
    {
      std::ofstream big(f.root / "srv/www/bls2010/indx2025.ppi", std::ios::binary);
      big << PpiIndexThrough(2025, 11);
    }
    fs::resize_file(f.root / "srv/www/bls2010/indx2025.ppi", static_cast<std::uintmax_t>(c.served));  // sparse
    const fs::path work = f.root / ("work" + std::to_string(c.bound));
    fs::create_directories(work);
    FtpServer server(f.root / "srv", work, c.server);
    Configure(server.Port());
    service.SetDownloadByteBound(c.bound);
    std::int64_t largest = 0;  // the largest the temporary file grew while the run waited
    screen.onYield = [&] {
      std::error_code ec;
      const auto size = fs::file_size(f.root / "prog/bls/indx2025.ppi.twdownload", ec);
      if (!ec) largest = std::max<std::int64_t>(largest, static_cast<std::int64_t>(size));
    };
    DialogScript script;
    script.ExpectMsgBox("Index File Download Incomplete",
                        TextMatch::Contains("- Not updated, left as they were: indx2025.ppi (refused: the server's "
                                            "file is larger than an index file may be, more than " +
                                            Format(static_cast<double>(c.bound), "#,##0") + " bytes)."),
                        vbOK);
    service.CheckIndexFiles();
    script.Verify();
    EXPECT_TRUE(script.Failures().empty()) << ::testing::PrintToString(script.Failures());
    const std::vector<std::string> fetched = Retrievals(server.Log());
    EXPECT_EQ(std::count(fetched.begin(), fetched.end(), "indx2025.ppi"), c.fetched ? 1 : 0);
    EXPECT_LE(largest, c.bound);
    EXPECT_EQ(f.Read("prog/bls/indx2025.ppi"), PpiIndexThrough(2025, 10));
    EXPECT_TRUE(Leftovers("prog/bls").empty());
    // The files after it still arrive.
    EXPECT_EQ(f.Read("prog/bls/blswts.ppi"), f.Read("srv/www/bls2010/blswts.ppi"));
    screen.onYield = nullptr;
  }
}

// A schedule naming years no index file holds would send the download after indx1.ppi and
// indx-1900.ppi: it is refused and the old schedule stays.
TEST_F(IndexDownload, AScheduleWithImpossibleYearsIsRefusedAndTheOldOneKept) {
  Prepare("prog/bls", 11);
  f.Put("srv/www/bls2010/dates.bls",
        Schedule({ScheduleLine("Oct", 2025, "11-13-2025", "11-14-2025"), ScheduleLine("Nov", 1, "12-11-0001", "12-10-0001"),
                  ScheduleLine("Dec", 2025, "01-14-2026", "01-13-2026")}));
  FtpServer server(f.root / "srv", f.root);
  Configure(server.Port());
  DialogScript script;
  script.ExpectMsgBox("Index File Download Incomplete",
                      TextMatch::Contains("- Not updated, left as they were: dates.bls (refused: line 4 names the "
                                          "year 1, which no index file holds)."),
                      vbOK);
  service.CheckIndexFiles();
  script.Verify();
  EXPECT_TRUE(script.Failures().empty()) << ::testing::PrintToString(script.Failures());
  EXPECT_EQ(f.Read("prog/bls/dates.bls"), TheSchedule());
  EXPECT_EQ(Retrievals(server.Log()), (std::vector<std::string>{"dates.bls", "indx2025.ppi", "indx2024.ppi",
                                                                 "indx2023.ppi", "catname.ppi", "blswts.ppi"}));
  EXPECT_TRUE(Leftovers("prog/bls").empty());
}

// An installation with no bls folder: the first try (the download choice the IPIC menu
// offers) fails, and the web download button its message names tries again into the same
// folder, the program's bls folder.
TEST_F(IndexDownload, TheRetryAfterAFailedFirstDownloadFillsTheFolderTheFirstTryWouldHave) {
  ResetIndexFileChecks();
  const String folder = g.HoldSysInfoProg + "\\bls\\";
  service.CheckIndexFiles();  // finds no index file anywhere
  EXPECT_EQ(g.IndexFolderTable(0, 0), "");
  g.IndexFolderTable(0, 0) = IndexDownloadFolder();  // as the IPIC menu names it for the download choice
  EXPECT_EQ(g.IndexFolderTable(0, 0), folder);

  Configure(UnusedPort());  // the server cannot be reached
  g.AutoDownloadOff = 1;    // as the download choice's buttons leave it
  {
    DialogScript script;
    script.ExpectMsgBox("Internet Connection Not Available - 1)",
                        TextMatch::Contains("Your " + NormalizeSeparators(folder) +
                                            " folder does not exist: no file arrived for it"),
                        vbOK);
    service.DownloadOnRequest();
    script.Verify();
    EXPECT_TRUE(script.Failures().empty()) << ::testing::PrintToString(script.Failures());
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_NE(script.Shown()[0].text.find("press the \"Web Download of CPI or PPI files\" button"), String::npos);
  }
  EXPECT_FALSE(f.Has("prog/bls"));
  EXPECT_TRUE(screen.command7);
  EXPECT_EQ(g.IndexFolderTable(0, 0), "");  // the survey after the try still finds no folder

  // The server answers now; the web download button.
  f.Put("srv/www/bls2010/dates.bls", TheSchedule());
  for (const char* name : {"indx2025.cpi", "indx2025.ppi"}) f.Put(std::string("srv/www/bls2010/") + name, ServerFile(name, 11));
  for (const char* name : {"indx2024.cpi", "indx2023.cpi", "catname.cpi", "blswts.cpi", "indx2024.ppi", "indx2023.ppi",
                           "catname.ppi", "blswts.ppi"}) {
    f.Put(std::string("srv/www/bls2010/") + name, ServerFile(name));
  }
  FtpServer server(f.root / "srv", f.root);
  Configure(server.Port());
  DialogScript script;
  script.ExpectMsgBox(TextMatch::Any(), kCompleted, vbOK);
  service.DownloadOnRequest();
  script.Verify();
  EXPECT_TRUE(script.Failures().empty()) << ::testing::PrintToString(script.Failures());
  EXPECT_EQ(Retrievals(server.Log()).size(), 11u);
  EXPECT_EQ(f.Read("prog/bls/indx2025.ppi"), ServerFile("indx2025.ppi", 11));
  EXPECT_EQ(f.Read("prog/bls/blswts.cpi"), ServerFile("blswts.cpi"));
  EXPECT_TRUE(Leftovers("prog/bls").empty());
  EXPECT_EQ(g.IndexFolderTable(2, 2), "202511");  // the menu lists the folder
}

// What a message says the folder holds is what it holds: files it never held are not "left
// as they were"; and after a FILE UPDATE ERROR a later whole download still says so.
TEST_F(IndexDownload, MessagesSayWhatTheFolderHolds) {
  Prepare("prog/bls", 10);  // the server's indx2025.ppi is still behind the schedule
  fs::remove(f.root / "srv/www/bls2010/catname.ppi");
  FtpServer server(f.root / "srv", f.root);
  Configure(server.Port());
  {
    DialogScript script;
    script.ExpectMsgBox("FILE UPDATE ERROR", TextMatch::Any(), vbOK);
    script.ExpectMsgBox("Index File Download Incomplete",
                        TextMatch::Contains("- Still missing, the folder does not hold them: catname.ppi (the server "
                                            "does not hold it).\r\n"),
                        vbOK);
    service.CheckIndexFiles();
    script.Verify();
    EXPECT_TRUE(script.Failures().empty()) << ::testing::PrintToString(script.Failures());
    ASSERT_EQ(script.Shown().size(), 2u);
    EXPECT_EQ(script.Shown()[1].text.find("left as they were"), String::npos) << script.Shown()[1].text;
  }
  EXPECT_EQ(g.IndexFilesUpdated, 1);
  // After that FILE UPDATE ERROR, the next press whose download brings the whole list says
  // it completed.
  f.Put("srv/www/bls2010/indx2025.ppi", PpiIndexThrough(2025, 11));
  f.Put("srv/www/bls2010/catname.ppi", ServerFile("catname.ppi"));
  f.Put("prog/bls/indx2025.ppi", PpiIndexThrough(2025, 10));
  ResetIndexFileChecks();
  DialogScript script;
  script.ExpectMsgBox(TextMatch::Any(), kCompleted, vbOK);
  service.CheckIndexFiles();
  script.Verify();
  EXPECT_TRUE(script.Failures().empty()) << ::testing::PrintToString(script.Failures());
  EXPECT_EQ(f.Read("prog/bls/indx2025.ppi"), PpiIndexThrough(2025, 11));
}

TEST(InetComponent, CommandsOutsideItsLanguageAndWhileBusyAreRefused) {
  Inet inet;
  inet.FtpTargetUrl = "ftp://127.0.0.1:" + std::to_string(UnusedPort());
  try {
    inet.FtpRunCommand("DIR /www");
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), kInetNotOfferedText);
  }
  inet.FtpRunCommand("SIZE /www/bls2010/dates.bls");
  bool busyRaised = false;
  try {
    inet.FtpRunCommand("SIZE /www/bls2010/dates.bls");
  } catch (const std::exception& e) {
    busyRaised = std::string(e.what()) == kInetBusyText;
  }
  EXPECT_TRUE(busyRaised);
  inet.FtpAbort();
  EXPECT_FALSE(inet.FtpBusy());
  EXPECT_TRUE(inet.Aborted());
  EXPECT_NE(inet.FtpReplyCode(), 0);
}


// Links planted at the names a download writes (its temporary file, the index file it puts
// in place) are never written through, nor is a pipe at those names waited on: the run
// stops there and names that file as not written; the file outside is left as it was.
struct PlantedCase {
  const char* name;
  const char* planted;  // in prog/bls
  const char* target;   // in outside/ ("" for a pipe of the folder)
  const char* fileNotWritten;
};
class IndexDownloadPlanted : public IndexDownload, public ::testing::WithParamInterface<PlantedCase> {};

TEST_P(IndexDownloadPlanted, NothingIsWrittenThroughAndTheUserIsTold) {
  const PlantedCase& c = GetParam();
  Prepare("prog/bls", 11);
  fs::create_directories(f.root / "outside");
  f.Put("outside/victim.ppi", "VICTIM\r\n");
  const fs::path at = f.root / "prog/bls" / c.planted;
  if (*c.target == '\0') {
    ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
  } else {
    fs::create_symlink(f.root / "outside" / c.target, at);
  }
  FtpServer server(f.root / "srv", f.root);
  Configure(server.Port());
  DialogScript script;
  script.ExpectMsgBox(TextMatch::Any(),
                      TextMatch::Contains(std::string(c.fileNotWritten) + " (it could not be written in the folder)"),
                      vbOK);
  service.CheckIndexFiles();
  script.Verify();
  EXPECT_TRUE(script.Failures().empty()) << ::testing::PrintToString(script.Failures());
  EXPECT_EQ(f.Read("outside/victim.ppi"), "VICTIM\r\n");
  EXPECT_FALSE(fs::exists(f.root / "outside/none.ppi"));
  if (std::string(c.fileNotWritten) == "indx2024.ppi") {
    EXPECT_EQ(f.Read("prog/bls/indx2024.ppi"), PpiIndexThrough(2024, 12));
  }
  EXPECT_EQ(fs::symlink_status(at).type(), *c.target == '\0' ? fs::file_type::fifo : fs::file_type::symlink);
}

INSTANTIATE_TEST_SUITE_P(
    Names, IndexDownloadPlanted,
    ::testing::Values(PlantedCase{"LinkAtTheTemporaryName", "indx2024.ppi.twdownload", "victim.ppi", "indx2024.ppi"},
                      PlantedCase{"PipeAtTheTemporaryName", "indx2024.ppi.twdownload", "", "indx2024.ppi"},
                      PlantedCase{"DanglingLinkAtTheFinalName", "indx2023.ppi", "none.ppi", "indx2023.ppi"}),
    [](const ::testing::TestParamInfo<PlantedCase>& info) { return std::string(info.param.name); });

// The transfer component's own GET never writes through a link at its local file's name (in
// its folder or out of it) nor into a pipe there, and says it could not write it; a regular
// file of that name is replaced by a new one, so another name linked to it (a hard link out
// of the folder) keeps what it held.
TEST(InetComponent, AGetWritesOnlyARegularFileNeverThroughALink) {
  BlsFolders f;
  f.Put("srv/www/bls2010/dates.bls", TheSchedule());
  fs::create_directories(f.root / "outside");
  f.Put("outside/victim.ppi", "VICTIM\r\n");
  f.Put("prog/bls/inside.ppi", "INSIDE\r\n");
  const fs::path local = f.root / "prog/bls/dates.bls.twdownload";
  FtpServer server(f.root / "srv", f.root);
  ASSERT_GT(server.Port(), 0);
  struct Planted {
    std::function<void()> plant;
    bool written;
  };
  const Planted plants[] = {
      {[&] { fs::create_symlink(f.root / "outside/victim.ppi", local); }, false},
      {[&] { fs::create_symlink("inside.ppi", local); }, false},
      {[&] { ASSERT_EQ(::mkfifo(local.c_str(), 0600), 0); }, false},
      {[&] { f.Put("prog/bls/dates.bls.twdownload", "A LONGER STALE TEMPORARY FILE OF AN EARLIER RUN\r\n"); }, true},
      {[&] { fs::create_hard_link(f.root / "outside/victim.ppi", local); }, true},
  };
  for (std::size_t i = 0; i < std::size(plants); ++i) {
    SCOPED_TRACE(i);
    fs::remove(local);
    plants[i].plant();
    Inet inet;
    inet.FtpTargetUrl = "ftp://127.0.0.1:" + std::to_string(server.Port());
    inet.FtpLoginName = "tarnwick";
    inet.FtpLoginPassword = "mesk81";
    inet.FtpRunCommand("GET /www/bls2010/dates.bls " + local.string());
    while (inet.FtpBusy()) inet.WaitForActivity(100);
    if (plants[i].written) {
      EXPECT_EQ(inet.FtpReplyCode(), 0) << inet.LastError();
      EXPECT_EQ(f.Read("prog/bls/dates.bls.twdownload"), TheSchedule());
    } else {
      EXPECT_NE(inet.FtpReplyCode(), 0);
      EXPECT_EQ(inet.LastError(), "The local file " + local.string() + " cannot be written.");
    }
    EXPECT_EQ(f.Read("outside/victim.ppi"), "VICTIM\r\n");
    EXPECT_EQ(f.Read("prog/bls/inside.ppi"), "INSIDE\r\n");
  }
}

}  // namespace
}  // namespace tw
