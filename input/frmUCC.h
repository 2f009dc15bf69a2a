// frmUCC, the UNICAP rates screen: the company's UNICAP rates by period (one rate for all
// pools, or one per pool) kept in the workbook uccrates.xlp of the company folder.
#pragma once
#include <QAction>
#include <QPushButton>

#include "platform/gridio/excel_file_grid.h"
#include "core/files/company_stamp.h"
#include "platform/ui/forms.h"

namespace tw {

class GridView;
class WorkbookGrid;

class frmUCC : public Form {
  Q_OBJECT
 public:
  frmUCC();

  void Form_Load() override;
  void Form_Unload(Integer& cancel) override;
  String LeavingName() const override;
  bool AskToBeLeft() override;

  void Command1_Click();  // Exit and Save
  void Command2_Click();  // Exit and Don't Save
  void Command3_Click();  // Print
  void Save_File_Click();
  void Cut_Click();
  void Copy_Click();
  void Paste_Click();
  void Delete_Column_Click();
  void Delete_Row_Click();
  // Delete Row or Column (kShiftRows, kShiftColumns): the rates selected cleared after a
  // question naming them, no row or column moving; a refusal is told.
  void DeleteSelectedLines(int shift);
  void HelpFile_Click();
  void PageSetup_Click();  // the grid's page-setup dialog
  void Insert_Click();     // the grid's insert dialog
  void F1Book1_Edited();

  WorkbookGrid& Book();
  GridView* Grid() const { return F1Book1; }
  bool Dirty() const { return dirty_; }
  // The company's files changed on disk since the screen loaded them (another program's
  // save, or another screen's): the rates shown are not those the workbook holds now.
  bool LoadedBeforeAChange() const;
  QPushButton* Button(int n) const;

  ExcelFileGrid fpSpread1;

 private:
  // Asks before typed values are dropped; true when the screen may close.
  bool MayDropChanges();

  GridView* F1Book1 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command3 = nullptr;
  bool dirty_ = false;
  bool leaving_ = false;  // the close was decided (saved, or dropping confirmed)
  CompanyStamp loadedFrom_;  // the company the rates were loaded from
};

}  // namespace tw
