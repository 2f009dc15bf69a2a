// Shared set-up of the IPIC run's tests: a company folder with the BLS files a test writes,
// settings of a plain December run, an input sheet filled from rows of cells, and a host
// that records the meter, the messages, the custom box and the screens.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/state/shared_state.h"
#include "ipic/datainput/logic/data_input_screen.h"
#include "ipic/computations/run_hooks.h"
#include "ipic/driver/ipic_run.h"
#include "ipic/indexfiles/logic/reference_opener.h"
#include "platform/basic/dialogs.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/excel_file_grid.h"
#include "tests/support/test_files.h"

namespace tw::test_support {

struct RecordedMessage {
  String title;
  String prompt;
  int buttons = 0;
};

class RecordingRunHost : public RunHooks {
 public:
  std::vector<Integer> meter;
  std::vector<RecordedMessage> messages;
  std::deque<int> answers;                  // MsgBox answers, in order (OK when none left)
  std::map<std::string, int> answerTo;      // the answer to every message of a title (before `answers`)
  std::vector<CustomMsgBoxRequest> boxes;
  std::deque<String> boxAnswers;            // custom box answers ("3" when none left)
  std::vector<std::string> screens;         // "close data", "unload reports", "menu"

  void PercentValue(Integer percent) override { meter.push_back(percent); }
  int Message(const String& prompt, int buttons, const String& title) override {
    messages.push_back({title, prompt, buttons});
    if (const auto fixed = answerTo.find(title); fixed != answerTo.end()) return fixed->second;
    if (answers.empty()) return vbOK;
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
  String ShowMsgBox(const CustomMsgBoxRequest& box) override {
    boxes.push_back(box);
    if (boxAnswers.empty()) return "3";
    const String a = boxAnswers.front();
    boxAnswers.pop_front();
    return a;
  }
  void CloseDataScreen() override { screens.push_back("close data"); }
  void UnloadReportsWindow() override { screens.push_back("unload reports"); }
  void ShowIpicMenuMaximized() override { screens.push_back("menu"); }
  std::vector<std::string> Titles() const {
    std::vector<std::string> t;
    for (const auto& m : messages) t.push_back(m.title);
    return t;
  }
};

// A fixed-column CPI category list line: row, code, list number, level, recoding, name.
inline std::string CpiLine(int row, const std::string& code, int list, int level, const std::string& recoding,
                           const std::string& name) {
  std::string line = std::to_string(row);
  line.resize(4, ' ');
  std::string c = code;
  c.resize(8, ' ');
  line += c + " " + std::to_string(list) + " " + std::to_string(level) + " ";
  std::string rec = recoding;
  rec.resize(24, ' ');
  return line + rec + name;
}

// A PPI category list line: the code in 12 columns, then the name.
inline std::string PpiLine(const std::string& code, const std::string& name) {
  std::string line = code;
  line.resize(12, ' ');
  return line + " " + name;
}

// The data input screen without its window: the grid, the spreadsheet-file component, and
// the Open dialog answered with `workbook`.
class WorkbookDataInputScreen : public DataInputScreen {
 public:
  WorkbookGrid grid;
  ExcelFileGrid spread;
  String workbook;

  WorkbookGrid& Grid() override { return grid; }
  ExcelFileGrid& Spread() override { return spread; }
  String ShowOpenDialog(const DataInputDialogRequest&) override { return workbook; }
  void SetMainCaption(const String&) override {}
  void SetCommand3Caption(const String&) override {}
  void SetCommand7Visible(bool) override {}
  void SetCheck1(Integer) override {}
  // The 10% test total's box: it holds what the load shows in it (or what a test types).
  void ShowTenPercentTotal(bool visible, const String& text) override {
    if (visible) tenPercent = text;
  }
  String TenPercentText() override { return tenPercent; }
  String tenPercent;
  void SetLabel2(const String&) override {}
  void SetPeriodLabels(bool, const String&, const String&) override {}
  void SetStatus(bool, const String&) override {}
  void SetZoomText(const String&) override {}
  void SetHourglass(bool) override {}
  void RefreshMainMenuCaptions() override {}
};

class IpicDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSharedState();
    root_ = FreshTempFolder("tw_ipic_driver_", {"data/ACME", "prog/bls"});
    g.HoldSysInfoProg = (root_ / "prog").string();
    g.HoldSysInfoData = (root_ / "data").string();
    g.DiskDriveDefault = (root_ / "data/ACME").string() + "\\";
    g.ProgramVersion = "5.4.14";
    previous_ = SetIpicRunHooks(&host_);
    // A December company, index months December to December, year 2016.
    g.IpicYear = 2016;
    g.IpicPeriodLabel = "DECEMBER 31, 2016";
    g.YearEndMonth() = "DECEMBER";
    g.YearEndMonthNumber() = 12;
    g.IndexMonth() = "DECEMBER";
    g.PriorYearIndexMonth() = "DECEMBER";
    g.InflationFactorPercent() = "100%";
    g.CurrentYearIndexType() = "Preliminary";
    g.PriorYearIndexType() = "Preliminary";
    g.LayerPricingMethod = 1;
    g.PoolCount = 2;
    g.PoolName(1) = "FOOD";
    g.PoolName(2) = "OTHER";
    g.ResizePoolInputArrays(g.PoolCount);
    g.AutoPoolNumbers() = 0;
  }
  void TearDown() override {
    SetIpicRunHooks(previous_);
    while (OpenIpicReferenceFileCount() > 0) CloseIpicReferenceFile(g.FileNumber--);
    std::filesystem::remove_all(root_);
    ResetSharedState();
  }
  // Copies files of the real BLS data the sample data ship with into the program's BLS folder.
  void CopyRealBlsFiles(std::initializer_list<const char*> names,
                        std::filesystem::copy_options options = std::filesystem::copy_options::none) {
    const std::filesystem::path bls = std::filesystem::path(TW_SOURCE_DIR) / "sample-data/bls";
    for (const char* name : names) std::filesystem::copy_file(bls / name, root_ / "prog/bls" / name, options);
  }
  // Writes a file into the company folder (CR LF line ends).
  void PutLines(const std::string& name, const std::vector<std::string>& lines, const std::string& folder = "data/ACME") {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    WriteTextFile(root_ / folder / name, text);
  }
  // The input sheet: rows 1..4 headings, then the given rows of cells (column 1 on).
  void SetSheet(const std::vector<std::vector<std::string>>& rows, long columns = 4) {
    g.InputSheet.ReDim(0, static_cast<long>(rows.size()) + 4, 0, columns);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      for (std::size_t c = 0; c < rows[i].size(); ++c) g.InputSheet(static_cast<long>(i) + 5, static_cast<long>(c) + 1) = rows[i][c];
    }
  }
  std::filesystem::path root_;
  RecordingRunHost host_;
  RunHooks* previous_ = nullptr;
};

}  // namespace tw::test_support
