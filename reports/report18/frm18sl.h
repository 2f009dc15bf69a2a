// frm18sl: the first step of a consolidated report (Report 18c, or consolidated Report 19
// when ConsolidatedReport19 is 1): the tree of the company folders the start-up search
// found; choosing a folder takes every company directly in it into ConsolCompanyPaths and
// goes on to the periods (frm18SYr). The saved lists of company folders (frmConslist) are
// the other way to fill the list.
#pragma once
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <vector>

#include "platform/ui/forms.h"
#include "reports/report18/logic/consolidation_selection.h"

namespace tw {

class frm18sl : public Form {
  Q_OBJECT
 public:
  frm18sl();

  void Form_Load() override;

  // Next: collects the companies of the chosen folder (a click or double click on an item).
  void Command1_Click();
  // "Run Report from Saved Companies List".
  void Command2_Click();
  // "Exit System": back to the main menu of the company the consolidation began with.
  void Command3_Click();
  // "Back": back to the company selection, that company current again.
  void Command4_Click();
  void HelpFile_Click();

  const std::vector<ConsolTreeItem>& TreeItems() const { return items_; }
  // Selects item `index` (-1: none) as a user's click would before Next.
  bool SelectTreeItem(int index);
  QTreeWidget* Outline() const { return Outline1; }

  QLabel* Label1 = nullptr;
  QTreeWidget* Outline1 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command3 = nullptr;
  QPushButton* Command4 = nullptr;

 private:
  int SelectedIndex() const;

  std::vector<ConsolTreeItem> items_;
  std::vector<QTreeWidgetItem*> treeItems_;
};

// The consolidation selection as every caller opens it: the company now current is kept
// for the way back (once per consolidation), then the tree is shown maximised.
void OpenConsolidationSelection();

// Registers the consolidation selection with the main menu (MenuTarget::ConsolidationSelection)
// and the batch screen.
void RegisterConsolidationScreens();

}  // namespace tw
