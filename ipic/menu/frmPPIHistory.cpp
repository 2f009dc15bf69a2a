#include "ipic/menu/frmPPIHistory.h"

#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "input/input_ui.h"
#include "ipic/menu/frmIpicMenu.h"
#include "ipic/menu/frmIpicPoolNo.h"
#include "platform/grid/view/grid_view.h"
#include "platform/grid/workbook_grid.h"
#include "platform/ui/events.h"
#include "platform/ui/mdi_form.h"
#include "shell/logic/menu_targets.h"

namespace tw {

frmPPIHistory::frmPPIHistory() {
  setObjectName(QStringLiteral("frmPPIHistory"));
  SetWindowState(WindowState::Maximized);
  SetInputBackColour(this);
  SetCaption("Preliminary Index History");

  Command2 = MakeInputButton(this, "Command2", "Save File");
  Command4 = MakeInputButton(this, "Command4", "Exit");
  F1Book1 = LayOutBarAndGrid(this, CentredButtonRow({Command2, Command4}));
  connect(Command2, &QPushButton::clicked, this, Guarded([this] { Command2_Click(); }));
  connect(Command4, &QPushButton::clicked, this, Guarded([this] { Command4_Click(); }));

  QMenu* file = AddMenu("&File");
  AddMenuEntry(file, "&Save File", [this] { Save_File_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_S))
      ->setObjectName(QStringLiteral("Save_File"));
  AddMenuEntry(file, "Save File &As", [this] { Save_File_As_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_A))
      ->setObjectName(QStringLiteral("Save_File_As"));
  AddMenuEntry(file, "E&xit", [this] { Exit_Click(); })->setObjectName(QStringLiteral("Exit"));
  AddMenuBarCommand(this, "Save Prelim Index as &Excel File", [this] { SaveasExcelFile_Click(); })
      ->setObjectName(QStringLiteral("SaveasExcelFile"));
}

WorkbookGrid& frmPPIHistory::Book() { return F1Book1->Book(); }

void frmPPIHistory::Form_Load() {
  SetMainWindowCaption(kIndexHistoryMainCaption);
  SetCaption("");
  IndexHistoryView view;
  view.yield = [] { DoEvents(); };
  {
    BusyGuard busy;  // no command starts while the history builds
    build_ = BuildIndexHistory(Book(), WantedIndexHistoryType(), view);
  }
  Book().SetModified(false);
}

// A history that was not saved may be built again from the menu's button. The IPIC menu
// beneath is shown again (Exit, the menu's Exit and the close box all come here).
void frmPPIHistory::Form_Unload(Integer& /*cancel*/) {
  Integer& state = build_.type == IndexHistoryType::Cpi ? g.CpiHistoryState : g.PpiHistoryState;
  if (state == 2) state = 1;
  ShowIpicMenuAgain();
}

void frmPPIHistory::Command2_Click() { (void)SaveIndexHistory(Book(), build_.type, FileDialog1); }
void frmPPIHistory::Save_File_Click() { Command2_Click(); }
void frmPPIHistory::Save_File_As_Click() { Command2_Click(); }
void frmPPIHistory::SaveasExcelFile_Click() { Command2_Click(); }
void frmPPIHistory::Command4_Click() { Forms::Unload(this); }
void frmPPIHistory::Exit_Click() { Forms::Unload(this); }

frmPPIHistory* ShowIndexHistory() {
  if (frmPPIHistory* open = Forms::Find<frmPPIHistory>()) {
    // The button just pressed set its own type's state to 2: a screen of the other type
    // goes, and the one wanted is built anew.
    const bool cpiOpen = open->Type() == IndexHistoryType::Cpi;
    const Integer otherState = cpiOpen ? g.PpiHistoryState : g.CpiHistoryState;
    if (otherState == 2) Forms::Unload(open);
  }
  return Forms::Show<frmPPIHistory>();
}

void RegisterIpicPoolNumberAndHistoryScreens() {
  RegisterMenuTarget(MenuTarget::IpicPoolNumbers, [] { ShowIpicPoolNumbers(); });
  RegisterMenuTarget(MenuTarget::IpicIndexHistory, [] { ShowIndexHistory(); });
}

}  // namespace tw
