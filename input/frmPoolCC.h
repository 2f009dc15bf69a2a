// frmPoolCC, the pool cost complements screen: the cost complement of every pool and
// period for the IPIC method, kept in the workbook poolcc.xlp of the company folder.
#pragma once
#include <QPushButton>

#include "platform/grid/workbook_grid.h"
#include "core/files/company_stamp.h"
#include "platform/ui/forms.h"

namespace tw {

class GridView;
class WorkbookGrid;

class frmPoolCC : public Form {
  Q_OBJECT
 public:
  frmPoolCC();

  void Form_Load() override;
  void Form_Unload(Integer& cancel) override;
  String LeavingName() const override;
  bool AskToBeLeft() override;

  void Command1_Click();  // Print Sheet
  void Command2_Click();  // Exit and Save
  void Save_File_Click();
  void Exit_Click();
  void Cut_Click();
  void Copy_Click();
  void Paste_Click();
  void HelpFile_Click();
  void PageSetup_Click();  // the grid's page-setup dialog
  void F1Book1_Edited();
  void F1Book1_EndRecalc();

  WorkbookGrid& Book();
  GridView* Grid() const { return F1Book1; }
  QPushButton* Button(int n) const { return n == 1 ? Command1 : n == 2 ? Command2 : nullptr; }
  // Where the sheet is saved: the open company's poolcc.xlp.
  const String& Target() const { return target_; }
  bool Dirty() const { return dirty_; }

 private:
  bool MayDropChanges();

  GridView* F1Book1 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;
  String target_;
  bool dirty_ = false;
  bool leaving_ = false;
  CompanyStamp loadedFrom_;  // the company the sheet was loaded from
  // The screen it was opened from (the IPIC menu): its save leaves it open and returns there.
  QPointer<Form> openedFrom_;
};

}  // namespace tw
