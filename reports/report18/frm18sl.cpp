/*
 * Lets the user pick a folder from a tree and gathers the companies below it for a consolidated
 * report. Loading builds a list of items and the matching tree nodes; a click is turned back into
 * an item index, and the outcome of the collection decides between a message and moving on to the
 * period screen. A saved companies list is the other way in. Opening the selection first keeps the
 * home company, which Back and Exit restore, and the registration at the end has to run before the
 * menu or the batch form can open this screen.
 */
#include "reports/report18/frm18sl.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/menu_command.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/show_help.h"
#include "reports/report18/frm18SYr.h"
#include "reports/report18/frmConslist.h"
#include "reports/report18/frmRpt18S.h"
#include "shell/batch/frmFlem.h"
#include "shell/logic/menu_targets.h"
#include "shell/screens/folder_tree.h"
#include "shell/screens/frmCoSelect.h"
#include "shell/screens/main_menu_route.h"

namespace tw {

frm18sl::frm18sl() {
  setObjectName(QStringLiteral("frm18sl"));
  SetWindowState(WindowState::Maximized);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(24, 16, 24, 16);
  const FolderTreeWidgets tree =
      AddFolderTree(this, outer, QStringLiteral("Select the Directory containing all the Companies you want to Combine"));
  Label1 = tree.heading;
  Outline1 = tree.tree;

  auto* buttons = new QHBoxLayout;
  Command2 = new QPushButton(QStringLiteral("Run Report from Saved Companies List"), this);
  Command2->setObjectName(QStringLiteral("Command2"));
  Command4 = new QPushButton(QStringLiteral("Back"), this);
  Command4->setObjectName(QStringLiteral("Command4"));
  Command3 = new QPushButton(QStringLiteral("Exit System"), this);
  Command3->setObjectName(QStringLiteral("Command3"));
  Command1 = new QPushButton(QStringLiteral("Next"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  // The button stays hidden; its handler is run by clicks on the tree, connected below.
  Command1->hide();
  buttons->addWidget(Command2);
  buttons->addStretch();
  buttons->addWidget(Command4);
  buttons->addWidget(Command3);
  buttons->addWidget(Command1);
  outer->addLayout(buttons);

  AddMenuBarCommand(this, "&Help", [this] { HelpFile_Click(); });
  connect(Command1, &QPushButton::clicked, this, Guarded([this] { Command1_Click(); }));
  connect(Command2, &QPushButton::clicked, this, Guarded([this] { Command2_Click(); }));
  connect(Command3, &QPushButton::clicked, this, Guarded([this] { Command3_Click(); }));
  connect(Command4, &QPushButton::clicked, this, Guarded([this] { Command4_Click(); }));
  // Only the user's click runs Next; the program's own selection changes do not.
  connect(Outline1, &QTreeWidget::itemClicked, this, Guarded([this] { Command1_Click(); }));
  connect(Outline1, &QTreeWidget::itemDoubleClicked, this, Guarded([this] { Command1_Click(); }));
}

void frm18sl::Form_Load() {
  SetMainWindowCaption(ConsolSelectionCaption());
  SetCaption(String());
  items_ = BuildConsolidationTree();
  // items_ and treeItems_ belong together: an index found in the tree is used to look up items_,
  // so both are refilled in the same load. An item whose entry is below 0 gets the folder icon,
  // one with 0 or more the file icon.
  treeItems_ = FillFolderTree(Outline1, items_, [this](QTreeWidgetItem* node, const ConsolTreeItem& item) {
    node->setIcon(0, style()->standardIcon(item.entry < 0 ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
  });
  ExpandFolderTree(treeItems_, ConsolTreeExpansion(items_));
  // Starts with no current node, so the choice is left to the user's click.
  Outline1->setCurrentItem(nullptr);
  LogTrace(" frm18sl: " + CStr(static_cast<Long>(items_.size())) + " tree items");
}

// A negative index clears the selection and counts as success. An index past the end returns false
// and leaves the selection as it was: with 5 nodes, 4 is accepted and 5 refused.
bool frm18sl::SelectTreeItem(int index) {
  if (index < 0) {
    Outline1->setCurrentItem(nullptr);
    return true;
  }
  if (index >= static_cast<int>(treeItems_.size())) return false;
  Outline1->setCurrentItem(treeItems_[static_cast<std::size_t>(index)]);
  return true;
}

int frm18sl::SelectedIndex() const {
  return FolderTreeIndex(Outline1->currentItem());
}

// Each of the three refusals shows its message and returns with the screen still open, so another
// folder can be tried. Only kCollected leaves the switch and goes on.
void frm18sl::Command1_Click() {
  const ConsolCollectResult result = CollectChildCompanies(items_, SelectedIndex());
  switch (result.choice) {
    case ConsolChoice::kSingleCompany:
      MsgBox(kConsolSingleCompanyMessage, vbOKOnly);
      return;
    case ConsolChoice::kSubordinateLevels:
      MsgBox(kConsolSubordinateMessage, vbOKOnly);
      return;
    case ConsolChoice::kNothingCollected:
      MsgBox(kConsolNoCompanyMessage, vbOKOnly);
      return;
    case ConsolChoice::kCollected:
      break;
  }
  // Companies beyond the limit are reported but do not stop the run; it goes on with those
  // collected.
  if (result.leftOut > 0) MsgBox(ConsolTooManyCompaniesMessage(result.leftOut), vbOKOnly + vbExclamation);
  Forms::Unload(this);
  ShowConsolidationPeriods();
}

void frm18sl::Command2_Click() {
  Forms::Show<frmConslist>();
  // Cleared after the list is shown, so a change mark set while it opens does not remain. This
  // screen is not unloaded here.
  g.DataModified = 0;
}

void frm18sl::Command3_Click() {
  // Same clean-up as Back, but it ends at the main menu: the flag is reset and the home company
  // restored before the next screen appears.
  g.ConsolidatedReport19 = 0;
  (void)RestoreConsolidationHome("frm18sl-Exit");
  Forms::Unload(this);
  ShowMainMenu();
}

void frm18sl::Command4_Click() {
  g.ConsolidatedReport19 = 0;
  (void)RestoreConsolidationHome("frm18sl-Back");
  Forms::Unload(this);
  Forms::Show<frmCoSelect>();
}

void frm18sl::HelpFile_Click() { ShowHelp(); }

void OpenConsolidationSelection() {
  // Has to come first: Back and Exit, here and on the period screen, rely on the home company kept
  // at this point.
  KeepConsolidationHome();
  Forms::Unload<frmConslist>();
  Forms::Unload<frm18sl>();
  if (frm18sl* screen = Forms::Show<frm18sl>()) screen->SetWindowState(WindowState::Maximized);
}

// Hands callbacks to the menu, the batch form and the period screen, so that none of them has to
// name the screen it opens.
void RegisterConsolidationScreens() {
  RegisterMenuTarget(MenuTarget::ConsolidationSelection, [] { OpenConsolidationSelection(); });
  frmFlem::SetConsolidationSelectionOpener([] { OpenConsolidationSelection(); });
  frm18SYr::SetReport18cOpener([] { OpenReport18cScreen(); });
}

}  // namespace tw
