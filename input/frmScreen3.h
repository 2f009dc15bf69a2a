// frmScreen3 ("Screen 3"), the yearly data input: one row per pool with last year's
// figures beside this year's FIFO, indexes and cost complements, each pool's LIFO expense
// and inventory for the next period computed on every edit, the provision breakdown, the
// totals; the inputs file saved with the company setup, and the year-end close. The sheet
// is the program's Report 3.
#pragma once
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <functional>

#include "controls/brdialog/file_dialog.h"
#include "core/files/company_stamp.h"
#include "input/input_ui.h"
#include "input/logic/screen3_calc.h"
#include "input/logic/screen3_clipboard.h"
#include "platform/grid/workbook_grid.h"
#include "platform/ui/forms.h"

namespace tw {

class GridView;

class frmScreen3 : public Form {
  Q_OBJECT
 public:
  frmScreen3();
  ~frmScreen3() override;

  void Form_Load() override;
  void Form_CloseBox() override;
  void Form_Activate() override;
  // Every way out that has not saved or asked already (File > Exit, the window's close
  // button) asks before typed inputs are dropped; No keeps the screen.
  void Form_Unload(Integer& cancel) override;
  String LeavingName() const override;
  bool AskToBeLeft() override;

  // The calculation of every pool (also run after each edit).
  void CalcScreen3();

  // ---- Buttons ----
  void Command1_Click();  // Load Different File
  void Command2_Click();  // Print
  void Command3_Click();  // Close Year
  void Command4_Click();  // Exit and Don't Save
  void Command5_Click();  // Exit and Save

  // ---- Menus ----
  void Save_File_Click();
  void Save_File_As_Click();
  void Open_Click();
  void PageSetup_Click();  // the grid's page-setup dialog
  void Exit_Click();
  void Cut_Click();
  void Copy_Click();
  void Paste_Click();
  void PasteScreen_Click();
  // The clipboard at the active cell, landed as `mode` says, taken whole or not at all.
  void PasteAtActiveCell(Screen3PasteMode mode);
  void SaveasExcelFile_Click();
  void Show_LYSel_Click();
  void Hide_LY_Cols_Click();
  void MultLY_Click();
  void CopyGlobal_Click();
  void ShowThisPool_Click();
  void ShowAllPools_Click();
  void HideThisPool_Click();
  void HideAllPools_Click();
  void Cost_FIFO_Constant_Click();
  void FIFO_CC_Constant_Click();
  void HelpFile_Click();
  void SpinButton1_SpinUp();
  void SpinButton1_SpinDown();

  // ---- Grid events ----
  void F1Book1_Edited();
  void F1Book1_RecalcEnd();

  // For the opener and tests.
  WorkbookGrid& Book();
  GridView* Grid() const { return F1Book1; }
  Screen3Session& Session() { return session_; }
  QPushButton* Button(int n) const;
  QAction* Action(const char* name) const;
  QMenu* ConstantCostFifoMenu() const { return constantMenu_; }
  String ZoomText() const;

  FileDialog FileDialog1;

 private:
  // The constructor's steps, in the order it takes them.
  void BuildButtonBarAndGrid();
  void ConnectButtons();
  void BuildFileMenu();
  void BuildOtherMenus();
  void TakeEntriesByFieldRules();
  void WireGridAndFillHook();

  void Recalculate();          // a pass after a command changed inputs
  void MarkChanged();
  // Inputs that leaving without saving would lose (Screen3HoldsUnsavedInputs).
  bool HasUnsavedEntries() const;
  // `save` (true: it wrote the inputs file and the setup) after the company's other screens
  // are ended for it; the change noted.
  bool SaveThroughOtherScreens(const std::function<bool()>& save);
  // Nothing typed, or the user lets it go: the question names the screen and its file.
  bool MayDropEntries() const;
  void SyncMenuMarks();
  void ReturnToMainMenu();
  void StepZoom(int step);  // the spin button: the grid's zoom up or down by `step` percent
  void ShowZoom();          // the zoom box shows the grid's zoom

  GridView* F1Book1 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command3 = nullptr;
  QPushButton* Command4 = nullptr;
  QPushButton* Command5 = nullptr;
  QLineEdit* Text1 = nullptr;
  SpinButton* SpinButton1 = nullptr;
  QMenu* constantMenu_ = nullptr;
  QAction* Show_LYSel = nullptr;
  QAction* Hide_LY_Cols = nullptr;
  QAction* Cost_FIFO_Constant = nullptr;
  QAction* FIFO_CC_Constant = nullptr;
  QAction* PageSetup = nullptr;
  Screen3Session session_;
  bool reloading_ = false;  // unloaded to load the file chosen by Load Different File
  bool leaving_ = false;  // the way out has saved or asked already
  String inputsFileAtLoad_;  // the company's current inputs file when the screen loaded
  CompanyStamp loadedFrom_;  // the company the screen's figures were loaded from
};

}  // namespace tw
