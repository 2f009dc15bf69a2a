// The index download against a real FTP server: Debian's pyftpdlib, started by each test on
// 127.0.0.1 at a free port with a temporary root, stopped at the end (and by itself after a
// time limit). Nothing else on the network is contacted.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "ftp_test_server.h"
#include "index_files_support.h"
#include "platform/basic/dates.h"
#include "platform/basic/dialog_script.h"
#include "platform/fs/path.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using test_support::BlsFolders;
using test_support::FtpServer;
using test_support::UnusedPort;
using test_support::PpiIndexThrough;
using test_support::RecordingIndexScreen;
using test_support::Schedule;
using test_support::ScheduleLine;

const char* kCompleted = "Update of CPI or PPI files from Tarnwick Web site Completed!";

std::string TheSchedule() {
  return Schedule({ScheduleLine("Oct", 2025, "11-13-2025", "11-14-2025"),
                   ScheduleLine("Nov", 2025, "12-11-2025", "12-10-2025"),
                   ScheduleLine("Dec", 2025, "01-14-2026", "01-13-2026")});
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
    f.Put("srv/" + remote + "/indx2024.ppi", PpiIndexThrough(2024, 12));
    f.Put("srv/" + remote + "/indx2023.ppi", PpiIndexThrough(2023, 12));
    f.Put("srv/" + remote + "/catname.ppi", "PPI LIST\r\nCOMMCODE____ NAME\r\n01           Farm\r\n");
    f.Put("srv/" + remote + "/blswts.ppi", "NEW WEIGHTS\r\nCOMMCODE____  DEC24\r\n");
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
  script.ExpectMsgBox("FILE UPDATE ERROR", TextMatch::Contains("most recent period's PPI file"), vbOK);
  service.CheckIndexFiles();
  script.Verify();
  EXPECT_TRUE(script.Failures().empty());  // and no "Completed!"
  EXPECT_EQ(g.IndexFilesUpdated, 1);
  // Pressing nothing else, a further survey downloads nothing again.
  const size_t retrievals = Commands(server.Log()).size();
  DialogScript again;
  again.ExpectMsgBox("FILE UPDATE ERROR", TextMatch::Any(), vbOK);
  service.CheckIndexFiles();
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

TEST_F(IndexDownload, IncompleteDownloadKeepsTheOldFileAndNamesIt) {
  Prepare("prog/bls", 11);
  fs::remove(f.root / "srv/www/bls2010/blswts.ppi");
  FtpServer server(f.root / "srv", f.root);
  Configure(server.Port());
  DialogScript script;
  script.ExpectMsgBox("Index File Download Incomplete", TextMatch::Contains(": blswts.ppi."), vbOK);
  service.CheckIndexFiles();
  script.Verify();
  EXPECT_TRUE(script.Failures().empty());  // no "Completed!"
  EXPECT_EQ(f.Read("prog/bls/blswts.ppi"), "OLD WEIGHTS\r\n");
  EXPECT_EQ(f.Read("prog/bls/indx2025.ppi"), PpiIndexThrough(2025, 11));
  EXPECT_TRUE(Leftovers("prog/bls").empty());
}

TEST_F(IndexDownload, NoServerGivesTheCannotConnectMessage) {
  {
    Prepare("prog/bls", 11);
    Configure(UnusedPort(), 5);
    g.DownloadAttempt = 0;
    DialogScript script;
    script.ExpectMsgBox("Internet Connection Not Available - 1)",
                        TextMatch::Contains("as per the instructions on the Downloads Web page. Automatic"), vbOK);
    service.CheckIndexFiles();
    script.Verify();
    EXPECT_TRUE(script.Failures().empty());
    EXPECT_EQ(g.DownloadAttempt, 4);
    EXPECT_EQ(g.AutoDownloadOff, 1);
    EXPECT_FALSE(screen.progressVisible);
    EXPECT_EQ(f.Read("prog/bls/indx2025.ppi"), PpiIndexThrough(2025, 10));
    EXPECT_TRUE(Leftovers("prog/bls").empty());
  }
}

// Without a server named (no settings file, or one without HOST) one message says so,
// naming the file and the keys it needs, and nothing is tried.
TEST_F(IndexDownload, NoServerSetUpIsSaidBeforeAnythingIsTried) {
  const std::string settings = NormalizeSeparators((f.root / "prog" / "indexdownload.ini").string());
  struct Case {
    const char* what;
    bool file;
    const char* says;
  };
  for (const Case& c : {Case{"no settings file", false, " does not exist."},
                        Case{"a settings file without HOST", true, " names no server (it has no HOST line)."}}) {
    SCOPED_TRACE(c.what);
    Prepare("prog/bls", 11);
    fs::remove(f.root / "prog" / "indexdownload.ini");
    if (c.file) Configure(UnusedPort(), 5, false);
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
    EXPECT_TRUE(screen.texts.empty());  // no download was started
    EXPECT_FALSE(screen.progressVisible);
    EXPECT_EQ(g.DownloadAttempt, 4);
    EXPECT_EQ(g.AutoDownloadOff, 1);
    EXPECT_EQ(f.Read("prog/bls/indx2025.ppi"), PpiIndexThrough(2025, 10));
  }
}

TEST_F(IndexDownload, SilentServerTimesOut) {
  Prepare("prog/bls", 11);
  FtpServer server(f.root / "srv", f.root, {"--stall"});
  Configure(server.Port(), 1);
  DialogScript script;
  script.ExpectMsgBox(TextMatch::Contains("Internet Connection Not Available - 1)"),
                      TextMatch::Contains("The Monthly Index File Download has failed."), vbOK);
  const auto start = std::chrono::steady_clock::now();
  service.CheckIndexFiles();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  script.Verify();
  EXPECT_TRUE(script.Failures().empty());
  ASSERT_FALSE(script.Shown().empty());
  EXPECT_NE(script.Shown()[0].title.find("----"), std::string::npos);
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
  script.ExpectMsgBox("Index File Download Incomplete", TextMatch::Contains(": dates.bls."), vbOK);
  service.CheckIndexFiles();
  script.Verify();
  EXPECT_TRUE(script.Failures().empty());
  const std::vector<std::string> cmds = Commands(server.Log());
  EXPECT_EQ(std::count(cmds.begin(), cmds.end(), "USER tarnwick"), 1);
  EXPECT_EQ(std::count(cmds.begin(), cmds.end(), "RETR /www/bls2010/indx2025.ppi"), 1);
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

}  // namespace
}  // namespace tw
