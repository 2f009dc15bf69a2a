/*
 * Shows which company was opened, in a window that takes the main menu's place, and gives callers
 * free functions to show it, unload it and ask whether it is loaded. The company text is put
 * together once, at load, from the shared state g. The company therefore has to be current in g
 * before ShowMainMenu is called.
 */
#include "shell/screens/frmMainMenuPending.h"

#include <QFont>
#include <QVBoxLayout>

#include "core/state/shared_state.h"
#include "platform/basic/strings.h"
#include "platform/ui/qt_text.h"
#include "shell/screens/main_menu_route.h"
#include "shell/screens/shell_ui.h"

namespace tw {

frmMainMenuPending::frmMainMenuPending() {
  setObjectName(QStringLiteral("frmMainMenuPending"));
  SetWindowState(WindowState::Maximized);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(40, 40, 40, 40);
  notice_ = new QLabel(this);
  notice_->setObjectName(QStringLiteral("Notice"));
  notice_->setTextFormat(Qt::PlainText);
  notice_->setText(QStringLiteral("PLACEHOLDER: the main menu is not built yet.\n"
                                  "The company below has been opened; its main menu will appear here."));
  QFont noticeFont = notice_->font();
  noticeFont.setBold(true);
  noticeFont.setPointSize(noticeFont.pointSize() + 2);
  notice_->setFont(noticeFont);
  company_ = new QLabel(this);
  company_->setObjectName(QStringLiteral("CompanyText"));
  company_->setTextFormat(Qt::PlainText);
  company_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont companyFont = company_->font();
  companyFont.setPointSize(companyFont.pointSize() + 4);
  company_->setFont(companyFont);
  layout->addWidget(notice_);
  layout->addSpacing(24);
  layout->addWidget(company_);
  layout->addStretch();
}

void frmMainMenuPending::Form_Load() {
  SetMainCaption("Tarnwick - MAIN MENU (placeholder)");
  SetCaption("");
  // A PeriodsClosed outside 0 to kMaxPeriods leaves the period blank, so that PeriodName is not
  // asked for an index out of range.
  const String period = g.PeriodsClosed >= 0 && g.PeriodsClosed <= kMaxPeriods ? g.PeriodName(g.PeriodsClosed) : String();
  company_->setText(ToQString("Company: " + Trim(g.CompanyName) + "\nLast closed period: " + period +
                              "\nCompany folder: " + g.DiskDriveDefault));
}

String frmMainMenuPending::CompanyText() const { return FromQString(company_->text()); }

void ShowMainMenu() {
  // Unloading first makes Forms::Get load a new window, whose Form_Load reads g again; a window
  // still loaded would go on naming the company opened before.
  Forms::Unload<frmMainMenuPending>();
  if (auto* menu = Forms::Get<frmMainMenuPending>(); menu->IsLoaded()) {
    menu->SetWindowState(WindowState::Maximized);
    menu->Show();
  }
}

void UnloadMainMenu() { Forms::Unload<frmMainMenuPending>(); }

bool MainMenuLoaded() { return Forms::IsLoaded<frmMainMenuPending>(); }

}  // namespace tw
