// frmConslist: the saved lists of company folders for consolidated reports, one list per
// sheet of the list workbook (conslist.xlp). Every change of the sheet shown is checked
// against the folders on disk; the accepted folders become ConsolCompanyPaths, and Run
// goes on to the periods (frm18SYr) with them.
#pragma once
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "controls/brdialog/file_dialog.h"
#include "platform/grid/view/grid_view.h"
#include "platform/grid/workbook_grid.h"
#include "platform/ui/forms.h"
#include "reports/report18/logic/consolidation_list.h"

namespace tw {

class DirListBox;

class frmConslist : public Form {
  Q_OBJECT
 public:
  frmConslist();
  ~frmConslist() override;

  void Form_Load() override;
  void Form_CloseBox() override;

  // The validation of the sheet shown (also run after every edit and change of sheet).
  // The validation of the list shown; `tellBeyond` shows the message of rows past the 201.
  ConsolListCheck RecalcSS(bool tellBeyond = true);
  // The verdict on the folder chosen in the folder list.
  void DataPath();

  void Command5_Click();  // Run
  void Command3_Click();  // Browse
  void Command7_Click();  // Print List
  void Command1_Click();  // Exit and Save
  void Command2_Click();  // Exit Without Saving
  void Command4_Click();  // Add This Path
  void Command6_Click();  // Cancel (hides the folder list)
  void Save_File_Click();
  void InsertRow_Click();
  void InsertSheet_Click();
  void Delete_Row_Click();
  void DeleteSheet_Click();
  void saveasexcelfile_Click();
  void Cut_Click();
  void Copy_Click();
  void Paste_Click();
  void HelpFile_Click();

  WorkbookGrid& Book() { return book_; }

  GridView* F1Book1 = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* Text1 = nullptr;
  QLineEdit* Text2 = nullptr;
  QFrame* Frame1 = nullptr;
  DirListBox* Dir1 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command3 = nullptr;
  QPushButton* Command4 = nullptr;
  QPushButton* Command5 = nullptr;
  QPushButton* Command6 = nullptr;
  QPushButton* Command7 = nullptr;
  FileDialog FileDialog1;

 private:
  // The grid's content changed (an edit, or a row or sheet the user added or removed).
  void ContentChanged();
  void SheetChanged();
  // Saves the workbook when it changed; `ask` puts the overwrite question. False when
  // nothing was saved because the user declined or the write failed (told).
  bool SaveList(bool ask);
  void ShowPickers(bool on);
  // Closes the screen; the tree screen beneath is shown maximised again.
  void CloseToTree();

  WorkbookGrid book_;
  String savedTo_;  // the file this screen last saved the list to ("" before its first save)
};

}  // namespace tw
