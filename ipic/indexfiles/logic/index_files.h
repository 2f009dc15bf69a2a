// The index-file survey CheckIndexFiles (which BLS files the program can see, their periods,
// the release schedule and the due test, the download list) and the download
// DownloadIndexFiles (the due files fetched from the maker's FTP server into the index
// folder). No Qt: the screens show what these procedures ask for through IndexFilesScreen.
#pragma once
#include <vector>

#include "platform/basic/types.h"

namespace tw {

class Inet;
class WorkbookGrid;

// What the survey and the download need of the IPIC menu (frmIpicMenu) and of the download
// choice screen (frmBLS). The IPIC menu implements it; tests record it.
class IndexFilesScreen {
 public:
  virtual ~IndexFilesScreen() = default;
  virtual WorkbookGrid& FileGrid() = 0;                 // frmIpicMenu.F1Book1
  virtual void SetCommand7Visible(bool visible) = 0;    // "Web Download of CPI or PPI index files"
  virtual void SetCommand8Visible(bool visible) = 0;    // the PPI history button
  // Label6, Label7, Label8 made visible with these captions, Text2 with its text.
  virtual void ShowDownloadProgress(const String& label6, const String& label7, const String& label8,
                                    const String& text2) = 0;
  virtual void SetDownloadText(const String& text2) = 0;  // Text2
  virtual void HideDownloadProgress() = 0;                // Label6, Label7, Label8, Text2 hidden
  // frmBLS.Label2 and Text1 made visible, Text1 given the text.
  virtual void ShowBlsDownloadText(const String& text1) = 0;
  // One yield to the message loop (repaint, button presses).
  virtual void DoEvents() = 0;
};

// The download's configuration, the text file "indexdownload.ini" in the program folder:
// lines "KEY = value" (keys HOST, PORT, ACCOUNT, PASSWORD, TIMEOUT SECONDS, TELEPHONE,
// E-MAIL, WEB SITE; case ignored; other lines ignored). Without a host there is no server
// to reach (the cannot-connect message).
inline constexpr const char* kIndexDownloadSettingsFile = "indexdownload.ini";
struct IndexDownloadSettings {
  String host;
  Long port = 21;
  String account = "tarnwick";
  String password = "mesk81";
  Long timeoutSeconds = 50;  // a transfer without progress for this long fails
  String telephone = "1-800-555-0199";
  String email = "support@tarnwick.example";
  String webSite = "www.tarnwick.example";
};
IndexDownloadSettings ReadIndexDownloadSettings();
// The message of a download with no server set up: it names the settings file where the
// program looks for it (missing, or without a HOST line) and the keys it needs.
String NoDownloadServerMessage();
inline constexpr const char* kNoDownloadServerTitle = "Index File Download Server Not Set Up";

// The main menu's IPIC button's reset of the download bookkeeping: AutoDownloadOff, both
// stale counts and the per-type download marks to 0.
void ResetIndexFileChecks();

// The names of the files a survey probes in a folder for one extension ("cpi"/"ppi"), in
// probing order (the release schedule last).
std::vector<String> ProbedIndexFileNames(const String& extension, Integer currentYear);

class IndexFileService {
 public:
  IndexFileService(IndexFilesScreen& screen, Inet& inet);

  void CheckIndexFiles();
  void DownloadIndexFiles();
  // frmIpicMenu's activation: a failed download (DownloadAttempt 4) may be tried again; a
  // transfer under way goes on.
  void OnIpicMenuActivated();
  bool DownloadRunning() const { return running_; }

  // Texts of the messages (for the screens and tests).
  IndexDownloadSettings Settings() const { return ReadIndexDownloadSettings(); }

 private:
  bool WaitForTransfer(long& pollCount);
  void ListFiles(bool& multipleFolders, Integer& cpiPresent, Integer& ppiPresent);
  bool ScheduleAndDueTest(Integer cpiPresent, Integer ppiPresent, Integer& cpiDue, Integer& ppiDue,
                          String& cpiYear, String& ppiYear, const String& currentIndexYear);
  void BuildDownloadList(Integer cpiDue, Integer ppiDue, const String& cpiYear, const String& ppiYear,
                         const String& currentIndexYear);

  IndexFilesScreen& screen_;
  Inet& inet_;
  bool running_ = false;
  long row_ = 0;
};

}  // namespace tw
