// A recording stand-in for the IPIC menu and frmBLS, and folders of BLS files for the
// survey and download tests.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bls_sample_files.h"
#include "core/state/shared_state.h"
#include "ipic/indexfiles/logic/index_files.h"
#include "platform/grid/workbook_grid.h"
#include "platform/inet/inet.h"
#include "tests/support/test_files.h"

namespace tw::test_support {

class RecordingIndexScreen : public IndexFilesScreen {
 public:
  WorkbookGrid grid;
  bool command7 = false;
  bool command8 = true;
  bool progressVisible = false;
  String text2;
  bool blsTextVisible = false;
  std::vector<String> texts;     // every Text2 / Text1 text, in order
  std::vector<String> blsTexts;  // frmBLS.Text1 texts
  int yields = 0;
  std::function<void()> onYield;  // what the user does while the download waits

  RecordingIndexScreen() {
    grid.SetMaxCol(4);
    grid.SetMaxRow(200);
  }
  WorkbookGrid& FileGrid() override { return grid; }
  void SetCommand7Visible(bool v) override { command7 = v; }
  void SetCommand8Visible(bool v) override { command8 = v; }
  void ShowDownloadProgress(const String&, const String&, const String&, const String& t) override {
    progressVisible = true;
    text2 = t;
    texts.push_back(t);
  }
  void SetDownloadText(const String& t) override {
    text2 = t;
    texts.push_back(t);
  }
  void HideDownloadProgress() override { progressVisible = false; }
  void ShowBlsDownloadText(const String& t) override {
    blsTextVisible = true;
    blsTexts.push_back(t);
  }
  void DoEvents() override {
    ++yields;
    if (onYield) onYield();
  }
  // Column 1 of rows 1..n.
  std::vector<String> Column(long col, long rows) {
    std::vector<String> out;
    for (long r = 1; r <= rows; ++r) out.push_back(grid.TextRC(r, col));
    return out;
  }
};

// A program folder, a data folder and a company folder under a fresh temporary folder,
// set into the shared state.
struct BlsFolders {
  std::filesystem::path root;
  BlsFolders() {
    ResetSharedState();
    root = FreshTempFolder("tw_bls_", {"prog", "data/ACME"});
    g.HoldSysInfoProg = (root / "prog").string();
    g.HoldSysInfoData = (root / "data").string();
    g.DiskDriveDefault = (root / "data/ACME").string() + "/";
    g.ProgramVersion = "5.4.14";
  }
  ~BlsFolders() {
    std::filesystem::remove_all(root);
    ResetSharedState();
  }
  void Put(const std::string& relative, const std::string& text) const { WriteTextFile(root / relative, text); }
  std::string Read(const std::string& relative) const { return ReadFileBytes((root / relative).string()); }
  bool Has(const std::string& relative) const { return std::filesystem::exists(root / relative); }
  String Folder(const std::string& relative) const { return (root / relative).string() + "/"; }
};

// A PPI index file whose months run January to `lastMonth` of `year`.
inline std::string PpiIndexThrough(int year, int lastMonth) {
  return SamplePpiIndex(year, lastMonth, {{"0111", std::vector<std::string>(lastMonth, "101.5")}});
}
inline std::string CpiIndexThrough(int year, int lastMonth) {
  return SampleCpiIndex(year, lastMonth, {{"SEFA01", std::vector<std::string>(lastMonth, "240.100")}},
                        {{"SA0", std::vector<std::string>(lastMonth, "241.500")}});
}

// A file of the download list as the server holds it, in its layout: a yearly index file
// ("indx2025.ppi", through `lastMonth` of its year), a category list or a weights file.
inline std::string ServerFile(const std::string& name, int lastMonth = 12) {
  const bool cpi = name.size() >= 4 && name.compare(name.size() - 4, 4, ".cpi") == 0;
  if (name.rfind("indx", 0) == 0) {
    int year = std::stoi(name.substr(4, name.find('.') - 4));
    if (year < 100) year += 1900;
    return cpi ? CpiIndexThrough(year, lastMonth) : PpiIndexThrough(year, lastMonth);
  }
  if (name.rfind("catname", 0) == 0) {
    return cpi ? "CPI LIST\r\nROW CODE     L V RECODING                NAME\r\n"
                 "1   SAF      0 0 2                       FOOD & BEVERAGES\r\n"
               : "PPI LIST\r\nCOMMCODE____ NAME\r\n01           Farm products\r\n";
  }
  if (name.rfind("blswts", 0) == 0) {
    return cpi ? "WEIGHTS\r\nCOMMCODE  DEC24\r\nSA0       100.0\r\n"
               : "WEIGHTS\r\nCOMMCODE____  DEC24\r\n00000000      100.0\r\n";
  }
  return name + "\r\n";
}

// dates.bls with two heading lines and the given schedule lines.
inline std::string Schedule(const std::vector<std::string>& lines) {
  std::string out = "CPI AND PPI INDEX FILE RELEASE DATES\r\nMONTH         PPI RELEASE  CPI RELEASE\r\n";
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

}  // namespace tw::test_support
