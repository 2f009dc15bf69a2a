// frmPPIHistory, the index history workbook: every category of the BLS category list with
// its monthly index from about twenty years back to the latest month on file, for the PPI
// or the CPI, built when the screen loads and saved as a workbook. Its steps without windows
// are in ipic/menu/logic/index_history.h.
#pragma once
#include <QPushButton>

#include "controls/brdialog/file_dialog.h"
#include "ipic/menu/logic/index_history.h"
#include "platform/ui/forms.h"

namespace tw {

class GridView;
class WorkbookGrid;

class frmPPIHistory : public Form {
  Q_OBJECT
 public:
  frmPPIHistory();

  void Form_Load() override;
  void Form_Unload(Integer& cancel) override;

  void Command2_Click();  // "Save File"
  void Command4_Click();  // "Exit"
  void Save_File_Click();
  void Save_File_As_Click();
  void SaveasExcelFile_Click();
  void Exit_Click();

  WorkbookGrid& Book();
  GridView* Grid() const { return F1Book1; }
  IndexHistoryType Type() const { return build_.type; }
  const IndexHistoryBuild& Build() const { return build_; }

  QPushButton* Command2 = nullptr;
  QPushButton* Command4 = nullptr;
  GridView* F1Book1 = nullptr;
  FileDialog FileDialog1;

 private:
  IndexHistoryBuild build_;
};

// The IPIC menu's history buttons: shows the history of the type wanted (PpiHistoryState or
// CpiHistoryState 2); a history screen of the other type that is open is closed first.
frmPPIHistory* ShowIndexHistory();

// Registers the openers of the pool number screen and the index history screen.
void RegisterIpicPoolNumberAndHistoryScreens();

}  // namespace tw
