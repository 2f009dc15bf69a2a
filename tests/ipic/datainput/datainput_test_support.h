// A company folder and a program folder per test (the main menu's test fixture), a PPI
// category list of our own in the company folder, workbooks written by our own writers,
// and a stand-in screen for the Start command's phases: a grid and a spreadsheet-file
// component with the screen's boxes recorded.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state/shared_state.h"
#include "ipic/datainput/logic/data_input_screen.h"
#include "platform/basic/dialogs.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/excel_file_grid.h"
#include "tests/platform/gridio/biff8_writer.h"
#include "tests/shell/mainmenu/mainmenu_test_support.h"

namespace tw::testing_datainput {

// A stand-in for frmIpicData.
class FakeDataInputScreen : public DataInputScreen {
 public:
  WorkbookGrid grid;
  ExcelFileGrid spread;
  std::vector<String> statuses;
  bool statusVisible = false;
  String label2, command3, tenPercent, mainCaption;
  int captionRefreshes = 0;

  WorkbookGrid& Grid() override { return grid; }
  ExcelFileGrid& Spread() override { return spread; }
  String ShowOpenDialog(const DataInputDialogRequest& request) override {
    FileDialogRequest r;
    r.title = request.title;
    r.fileName = request.fileName;
    r.initialDir = request.initialDir;
    const FileDialogResult result = Dialogs().FileDialog(r);
    if (result.cancelled) RaiseError(kErrCancel, "Cancel was selected");
    return result.path;
  }
  void SetMainCaption(const String& caption) override { mainCaption = caption; }
  void SetCommand3Caption(const String& caption) override { command3 = caption; }
  void SetCommand7Visible(bool) override {}
  void SetCheck1(Integer) override {}
  void ShowTenPercentTotal(bool, const String&) override {}
  String TenPercentText() override { return tenPercent; }
  void SetLabel2(const String& text) override { label2 = text; }
  void SetPeriodLabels(bool, const String&, const String&) override {}
  void SetStatus(bool visible, const String& text) override {
    statusVisible = visible;
    if (visible) statuses.push_back(text);
  }
  void SetZoomText(const String&) override {}
  void SetHourglass(bool) override {}
  void RefreshMainMenuCaptions() override { ++captionRefreshes; }
};

// CR LF lines.
inline std::string Lines(const std::vector<std::string>& lines, const char* end = "\r\n") {
  std::string out;
  for (const std::string& l : lines) out += l + end;
  return out;
}

// A 12-character code field, the name from column 14.
inline std::string CodeLine(const std::string& code, const std::string& name = "Name") {
  std::string field = code;
  field.resize(12, ' ');
  return field + " " + name;
}

class DataInputTest : public testing_mainmenu::MainMenuTest {
 protected:
  void SetUp() override {
    MainMenuTest::SetUp();
    g.CompanyName = "HARBOR HARDWARE";
    g.ComputerName = "PC1";
    g.PeriodName(1) = "12/31/2021";
    g.PeriodName(2) = "12/31/2022";
    g.PeriodName(3) = "12/31/2023";
    g.PeriodsClosed = 2;
    g.PoolCount = 3;
    g.RetailOrCost = CostMethod;
    g.YearEndMonth() = "DECEMBER";
    g.IndexMonth() = "DECEMBER";
    g.PriorYearIndexMonth() = "DECEMBER";
    g.IpicCheckBox1 = 0;
    g.ProgramVersion = kProgramVersion;
  }

  // catname.ppi in the company folder: the codes of the main section, TABLE 5 entries
  // (number, text) and a discontinued section.
  void WriteCategoryList(const std::vector<std::string>& codes,
                         const std::vector<std::pair<std::string, std::string>>& table5 = {}) {
    std::vector<std::string> lines = {"PPI COMMODITY CATEGORIES - CODES AND NAMES", "COMMCODE____ COMMODITY NAME"};
    for (const std::string& c : codes) lines.push_back(CodeLine(c));
    if (!table5.empty()) {
      lines.push_back("TABLE 5 CATEGORIES");
      for (const auto& [number, text] : table5) lines.push_back(CodeLine(number, text));
      lines.push_back("");
    }
    lines.push_back("DISCONTINUED PPI CATEGORIES (OLD CODE / DATE / REPLACEMENT CODES)");
    lines.push_back(CodeLine("0399", "1/2012  0121"));
    WriteText(InCompany("catname.ppi"), Lines(lines));
  }

  // The sheet of a data input workbook: rows of texts from row 1; column 1 holds texts (the
  // codes), a cell of another column that reads as a number is put as a number.
  static void FillSheet(WorkbookGrid& grid, const std::vector<std::vector<std::string>>& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
      for (std::size_t c = 0; c < rows[r].size(); ++c) {
        const std::string& v = rows[r][c];
        if (v.empty()) continue;
        if (c == 0) {
          grid.SetTextRC(static_cast<Long>(r + 1), 1, v);
        } else {
          grid.SetEntryRC(static_cast<Long>(r + 1), static_cast<Long>(c + 1), v);
        }
      }
    }
  }
};

}  // namespace tw::testing_datainput
