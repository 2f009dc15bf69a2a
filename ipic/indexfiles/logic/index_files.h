// The index-file survey CheckIndexFiles (which BLS files the program can see, their periods,
// the release schedule and the due test, the download list) and the download
// DownloadIndexFiles (the due files fetched from the maker's FTP server into the index
// folder). No Qt: the screens show what these procedures ask for through IndexFilesScreen.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "core/state/index_file_checks.h"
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
// The most seconds a TIMEOUT SECONDS may give: what a count of seconds holds.
inline constexpr Long kLargestTimeoutSeconds = 2147483647;
struct IndexDownloadSettings {
  String host;
  Long port = 21;
  String account = "tarnwick";
  String password = "mesk81";
  Long timeoutSeconds = 50;  // a transfer without progress for this long fails
  String telephone = "1-800-555-0199";
  String email = "support@tarnwick.example";
  String webSite = "www.tarnwick.example";
  // Why the file was refused whole, naming its line and what it holds ("" when it was read):
  // a PORT that is no port number from 1 to 65535, or a TIMEOUT SECONDS that is no number of
  // seconds from 1 to kLargestTimeoutSeconds, each written in digits only ("2187x", "2187.9",
  // "2O187", "1e9" and "abc" are refused, never read by their first digits). A refused file
  // names no server, so no download is tried.
  String refused;
};
IndexDownloadSettings ReadIndexDownloadSettings();
// The message of a download with no server set up: it names the settings file where the
// program looks for it (missing, or without a HOST line) and the keys it needs.
String NoDownloadServerMessage();
inline constexpr const char* kNoDownloadServerTitle = "Index File Download Server Not Set Up";
// The question before a downloaded file that holds less than the file of the index folder
// replaces it.
inline constexpr const char* kDownloadHoldsLessTitle = "DOWNLOADED FILE HOLDS LESS";

// The folder a download fills: the index folder the survey found (IndexFolderTable(0,0)),
// or, when no folder holds index files, the program's "bls" folder.
String IndexDownloadFolder();

// Why no download may write into `folder` ("" when one may): the folder of the open company
// while that company can only be looked at (OpenCompanyReadOnlyReason, core/files/look_only.h)
// is written by nothing. The text names the folder and gives the reason.
String IndexFolderWriteRefusal(const String& folder);
inline constexpr const char* kIndexFilesNotDownloadedTitle = "INDEX FILES NOT DOWNLOADED";

// The company folder for which the survey last said that newer index files are due while
// automatic downloads are disabled, or while they cannot be written into the folder of a
// company that can only be looked at (emptied when the company is left).
String& DisabledDownloadsNoticeFolder();

// ResetIndexFileChecks, the main menu's IPIC button's reset of the download bookkeeping, is
// in core/state/index_file_checks.h.

// The names of the files a survey probes in a folder for one extension ("cpi"/"ppi"), in
// probing order (the release schedule last).
std::vector<String> ProbedIndexFileNames(const String& extension, Integer currentYear);

class IndexFileService {
 public:
  IndexFileService(IndexFilesScreen& screen, Inet& inet);

  // `tellDisabledDownloads` false: newer files due while automatic downloads are disabled, or
  // while the index folder is that of a company that can only be looked at
  // (IndexFolderWriteRefusal), are not told (the IPIC menu tells it once per visit of a
  // company); when told, DisabledDownloadsNoticeFolder() notes the company folder.
  void CheckIndexFiles(bool tellDisabledDownloads = true);
  // The download as the survey starts it: nothing while a run is under way, nor after a
  // probe has answered while AutoDownloadOff is 1; a type already fetched since the press
  // that started it is left out. Into the folder of a company that can only be looked at
  // nothing is fetched: the refusal (IndexFolderWriteRefusal) is shown and the run ends. It fetches the release schedule first and, once a new one
  // has arrived, works out the yearly files of each type it fetches again from it. Each
  // file replaces the old one only when it arrived whole and reads by its layout, and, when
  // it holds less than the old one (codes, a series, the latest months), only when the user
  // says so to a question naming what it lacks; the run
  // ends with a message naming what was replaced and what was not, and the survey again.
  void DownloadIndexFiles();
  // The web download button and the download choice's buttons: a user's press, which may
  // download again (the bound of one download per type per press starts afresh); when the
  // list holds nothing to fetch, a message says so.
  void DownloadOnRequest();
  // The files a download would fetch now (entries 0 to 10 of the download list, a type
  // fetched since the last press left out); empty when there is none but the schedule.
  std::vector<String> FilesToFetch() const;
  // frmIpicMenu's activation: a failed download (DownloadAttempt 4) may be tried again; a
  // transfer under way goes on.
  void OnIpicMenuActivated();
  bool DownloadRunning() const { return running_; }
  // The most bytes one downloaded file may hold: what the BLS readers take. A file the
  // server says is larger is not fetched; a transfer that passes it is stopped there.
  // (Tests lower it to show the stop without serving 64 MiB.)
  void SetDownloadByteBound(std::int64_t bytes) { downloadByteBound_ = bytes; }

  // Texts of the messages (for the screens and tests).
  IndexDownloadSettings Settings() const { return ReadIndexDownloadSettings(); }

 private:
  bool WaitForTransfer(long& pollCount);
  void ListFiles(bool& multipleFolders, Integer& cpiPresent, Integer& ppiPresent);
  // Says which release schedule is read, or that none is, where a folder of the search order up
  // to the index folder could not be searched for it.
  void TellSchedulePassedOver(const String& indexFolder, bool haveSchedule);
  bool ScheduleAndDueTest(Integer cpiPresent, Integer ppiPresent, Integer& cpiDue, Integer& ppiDue,
                          String& cpiYear, String& ppiYear, const String& currentIndexYear);
  void BuildDownloadList(Integer cpiDue, Integer ppiDue, const String& cpiYear, const String& ppiYear,
                         const String& currentIndexYear);

  void RefetchListFromNewSchedule(std::vector<String>& names, const String& folder);

  // The steps of DownloadIndexFiles over what one run shares (index_files.cpp).
  struct DownloadRun;
  void StartDownloadRun(DownloadRun& run);
  bool ProbeServer(DownloadRun& run);
  bool FetchListedFile(DownloadRun& run, const String& remoteFolder);
  bool ReceiveFile(DownloadRun& run, const String& remoteFolder, const String& name);
  bool ArrivedWholeAndReads(DownloadRun& run, const String& name);
  bool HoldsWhatTheKeptFileHolds(DownloadRun& run, const String& name);
  void PutArrivedFileInPlace(DownloadRun& run, const String& name);
  void FinishDownloadRun(DownloadRun& run);
  void StopSilentDownload(DownloadRun& run, long from, const String& why, const String& titleHead,
                          const String& what);
  void EndDownloadOnError(DownloadRun& run, const String& error);
  void EndFailedDownload(DownloadRun& run, const String& text, const String& title);
  void SurveyAfterDownload();

  IndexFilesScreen& screen_;
  Inet& inet_;
  bool running_ = false;
  std::int64_t downloadByteBound_;
  long row_ = 0;
  // What the last download replaced, and whether the survey under way is the one that
  // follows it (the file-update error rests on both).
  std::vector<String> lastReplaced_;
  bool afterDownload_ = false;
  bool updateErrorAfterRun_ = false;  // the survey after the last run showed the FILE UPDATE ERROR
  // The latest period listed for each file (full path, upper-cased).
  std::map<String, String> latestListed_;
};

}  // namespace tw
