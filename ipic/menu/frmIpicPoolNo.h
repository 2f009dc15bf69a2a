// frmIpicPoolNo, the pool numbers of the general categories for the IPIC pooling method:
// one sheet per list whose BLS files exist ("CPI", "Old(Pre 1998) CPI", "PPI"), the pool
// number typed beside each category. Its steps without windows are in
// ipic/menu/logic/pool_numbers.h.
#pragma once
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "core/files/company_stamp.h"
#include "controls/brdialog/file_dialog.h"
#include "ipic/menu/logic/pool_numbers.h"
#include "platform/ui/forms.h"

namespace tw {

class GridView;
class WorkbookGrid;

class frmIpicPoolNo : public Form {
  Q_OBJECT
 public:
  frmIpicPoolNo();

  void Form_Load() override;
  // The close box: as Exit (the question when entries are not saved).
  void Form_Unload(Integer& cancel) override;
  String LeavingName() const override;
  bool AskToBeLeft() override;

  void Command1_Click();  // "Save": save and back to the IPIC menu
  void Command2_Click();  // Exit: back to the IPIC menu, after the question when entries are not saved
  void Exit_Click();
  void Save_File_Click();
  void SaveasExcelFile_Click();
  void PrintSel_Click();
  void PageSetup_Click();
  void Cut_Click();
  void Copy_Click();
  void Paste_Click();
  void HelpFile_Click();
  void F1Book1_SheetChanged();

  WorkbookGrid& Book();
  GridView* Grid() const { return F1Book1; }
  PoolNumberLoadEnd LoadEnd() const { return loadEnd_; }

  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  GridView* F1Book1 = nullptr;
  FileDialog FileDialog1;

 private:
  void CloseToIpicMenu();
  // The pool numbers' write: the company's other screens are ended for it first (the IPIC
  // menu beneath stays), and the change is noted.
  bool WriteThroughOtherScreens(const String& road, const std::function<bool()>& write);
  PoolNumberLoadEnd loadEnd_ = PoolNumberLoadEnd::Failed;
  CompanyStamp loadedFrom_;  // the company the pool numbers were loaded from
  // Saves the pool numbers (SavePoolNumbers) unless the company changed since the load.
  bool SaveAsLoaded(bool derive);
  bool leaving_ = false;
};

// Shows the pool number screen with the focus on its grid (the IPIC menu's pool number
// button and a run that needs pool numbers).
frmIpicPoolNo* ShowIpicPoolNumbers();

}  // namespace tw
