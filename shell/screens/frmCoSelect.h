// frmCoSelect, the company selection screen: every company folder the start screen's
// search found, as a tree of folders with each company's name and last closed period on
// its leaf. Choosing a leaf opens that company (company paths set, setup read, main menu
// shown). From here the user can also open a company folder that is not listed, change the
// top-level data folder, search again, switch the automatic index-file downloads for all
// companies, or leave the program. The batch, a new company's setup and the about box lie
// above this screen: it reaches them through the hooks they register
// (shell/screens/company_selection_hooks.h).
#pragma once
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "controls/brdialog/file_dialog.h"
#include "platform/ui/forms.h"
#include "shell/logic/company_tree.h"

namespace tw {

class frmCoSelect : public Form {
  Q_OBJECT
 public:
  frmCoSelect();

  void Form_Load() override;
  // Shown again (or the program brought back to the front): RefreshListedCompanies.
  void Form_Activate() override;
  // Reads every listed company's name and last period again and, when any changed (another
  // copy of the program closed a period, say), builds the tree anew with the same company
  // selected.
  void RefreshListedCompanies();
  // The close box ends the program, as the exit does.
  bool CloseBoxEndsProgram() const override { return true; }

  // Next: opens the company of the selected tree item (also run by a click on an item
  // and by Enter in the tree).
  void Command1_Click();
  // "Select Folder Not Listed or Setup New Company".
  void Command2_Click();
  // "Exit System".
  void Command3_Click();
  // The new-company note (menu "Set up &New Company", hidden; reached from Next).
  void Newco_Click();
  // "&Specify Top Level Data Path".
  void ChangeData_Click();
  // "&Refresh Screen": a new search.
  void Refresh_Screen_Click();
  // "&Exit Program".
  void ExitProg_Click();
  void HelpFile_Click();
  void About_Click();
  // "&Consol Report 18": the consolidation selection for the company now current (the
  // first found company when none is); enabled once that selection is part of the program.
  void Consol18_Click();
  // "Index File Downloads": the two entries switching downloads for all companies.
  void GlobalDisableDownloadsOn_Click();
  void GlobalDisableDownloadsOff_Click();

  // The tree (for the start screen's timer and for tests).
  int TreeItemCount() const { return static_cast<int>(items_.size()); }
  const std::vector<CompanyTreeItem>& TreeItems() const { return items_; }
  // Selects tree item `index` (in the order the items were added); false when out of range.
  bool SelectTreeItem(int index);
  QTreeWidget* Outline() const { return Outline1; }
  bool BatchButtonVisible() const { return !Command4->isHidden(); }
  bool BatchButtonEnabled() const { return Command4->isEnabled(); }
  bool BatchMenuEnabled() const { return MultiCompanyBatch->isEnabled(); }
  bool AboutEnabled() const { return About->isEnabled(); }
  bool Consol18Enabled() const { return Consol18->isEnabled(); }
  bool DownloadsOnChecked() const { return GlobalDisableDownloadsOn->isChecked(); }
  bool DownloadsOffChecked() const { return GlobalDisableDownloadsOff->isChecked(); }

  FileDialog FileDialog1;

 private:
  void BuildTree();
  void ExpandCompanyTree();
  void SetDownloadChecks();
  // The batch button and menu entry and the about entry lead to screens above this one:
  // each is enabled once its hook is registered (shell/screens/company_selection_hooks.h).
  void EnableHookedControls();
  // Reads the company in DiskDriveDefault and opens the main menu; false (and the screen
  // stays) when the setup file could not be read.
  bool OpenCompany(const String& whereFrom);
  void TracePathLines();
  void TraceNotListedBanner(const String& banner);

  QLabel* Label1 = nullptr;
  QTreeWidget* Outline1 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command3 = nullptr;
  QPushButton* Command4 = nullptr;
  QAction* Consol18 = nullptr;
  QAction* MultiCompanyBatch = nullptr;
  QAction* About = nullptr;
  QAction* GlobalDisableDownloadsOn = nullptr;
  QAction* GlobalDisableDownloadsOff = nullptr;
  std::vector<CompanyTreeItem> items_;
  std::vector<QTreeWidgetItem*> treeItems_;
  std::vector<String> shownProblems_;  // per item, the problem its look shows ("" for none)
};

}  // namespace tw
