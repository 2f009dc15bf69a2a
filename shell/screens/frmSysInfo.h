// frmSysInfo, the data-path screen ("System Information Update Screen"): the user names
// the top-level data folder below which the company folders are searched. Continue
// checks that the folder exists, puts it at the top of the remembered folders, writes
// TWSysInf.dat and searches again (the start screen's load).
#pragma once
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/forms.h"
#include "shell/screens/dir_list_box.h"

namespace tw {

class frmSysInfo : public Form {
  Q_OBJECT
 public:
  frmSysInfo();

  void Form_Load() override;
  // The close box ends the program, as the exit does.
  bool CloseBoxEndsProgram() const override { return true; }
  void Form_Activate() override;

  // Continue (also Enter in the folder box and "Use this Path").
  void cmdContinuea_Click();
  // Browse: shows the drive and folder lists at the folder in the box.
  void Command1_Click();
  // "Use this Path": takes the folder list's folder and continues.
  void Command2_Click();
  // "Cancel": hides the drive and folder lists.
  void Command3_Click();
  // Enter in the folder list copies its folder into the box; every key sets ErrorFlag.
  void Dir1_KeyPress(int keyAscii);
  void Dir1_Change();
  void Drive1_Change();

  // The folder box (Combo1) as the user sees it.
  String ComboText() const;
  void SetComboText(const String& text);
  std::vector<String> ComboList() const;
  bool BrowseVisible() const;
  DirListBox* FolderList() const { return Dir1; }
  // The hint under the box, with its example folder.
  QString HintText() const { return Label3->text(); }

 private:
  // The constructor's steps, in the order it takes them.
  void BuildDataPathRow(QVBoxLayout* outer);
  void BuildFolderChoice(QVBoxLayout* outer);
  void BuildMenus();
  void ConnectEvents();

  void FillFromSysInfoFile();

  QLabel* Label2 = nullptr;
  QComboBox* Combo1 = nullptr;
  QLabel* Label3 = nullptr;
  QPushButton* cmdContinuea = nullptr;
  QPushButton* Command1 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* Text1 = nullptr;
  QLineEdit* Text2 = nullptr;
  QGroupBox* Frame1 = nullptr;
  QComboBox* Drive1 = nullptr;
  DirListBox* Dir1 = nullptr;
  QLineEdit* Text3 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command3 = nullptr;
};

}  // namespace tw
