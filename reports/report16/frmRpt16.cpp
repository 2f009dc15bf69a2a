#include "reports/report16/frmRpt16.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenu>

#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "input/logic/rate_table_loader.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/grid/view/grid_view.h"
#include "platform/ui/events.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/menu_command.h"
#include "platform/ui/qt_text.h"
#include "reports/report16/editor/history_rules.h"
#include "reports/report16/editor/report16_editor.h"
#include "reports/report16/logic/report16_export.h"
#include "reports/report16/main_menu_link.h"
#include "shell/logic/menu_targets.h"
#include "shell/logic/report_buttons.h"

namespace tw {

namespace {
constexpr Integer kOpeningZoom = 85;
}

frmRpt16::frmRpt16() : ReportFormFrame("16", true), editor_(std::make_unique<Report16Editor>(Book())) {
  Command1 = PrintSelectedButton;
  Command4 = PrintAllButton;
  Command2 = MainMenuButton;
  Command1->setObjectName(QStringLiteral("Command1"));
  Command4->setObjectName(QStringLiteral("Command4"));
  Command2->setObjectName(QStringLiteral("Command2"));
  Command5 = new QPushButton(this);
  Command5->setObjectName(QStringLiteral("Command5"));
  Command5->setFixedSize(14, 14);
  Command5->setToolTip(QStringLiteral("Save New Data"));
  ButtonRow()->insertWidget(ButtonRow()->count() - 1, Command5);
  connect(Command5, &QPushButton::clicked, this, Guarded([this] { editor_->Command5_Click(); }));

  EditHD = AddMenu("&Historical Data Edit");
  EditDataMode = EditHD->addAction(QStringLiteral("&Edit Data Mode"));
  ViewOnlyMode = EditHD->addAction(QStringLiteral("&View Only Mode"));
  EditDataMode->setCheckable(true);
  ViewOnlyMode->setCheckable(true);
  connect(EditDataMode, &QAction::triggered, this, Guarded([this] { editor_->EditDataMode_Click(); }));
  connect(ViewOnlyMode, &QAction::triggered, this, Guarded([this] { editor_->ViewOnlyMode_Click(); }));
  Calculate = AddMenuBarCommand(this, "&Calculate", [this] { editor_->Calculate_Click(); });
  SaveNewData = AddMenuBarCommand(this, "&Save New Data", [this] { editor_->SaveNewData_Click(); });
  DisplayLcc = AddMenuBarCommand(this, "&Alt. Display", [this] { editor_->DisplayLcc_Click(); });
  savelogfile = AddMenu("&Save Log File");
  WriteLogFile = savelogfile->addAction(QStringLiteral("Save Log File"));
  WriteLogFile->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  connect(WriteLogFile, &QAction::triggered, this, Guarded([this] { editor_->WriteLogFile_Click(); }));
  AddFrameTailMenus();

  editor_->menusChanged = [this] { ShowEditMenus(); };
  editor_->screen3ButtonChanged = [](const String&) { RefreshMainMenuAfterHistoryReport(); };
  Book().Events().edited = [this] { editor_->Edited(); };
  Grid()->SetEntryCheck([this](Long row, Long col, const String& entry) {
    String problem;
    if (editor_->Menus().viewOnlyMode) problem = kViewOnlyEntryRefusal;
    else problem = HistoryEntryProblem(row, col, entry);
    if (problem.empty()) return true;
    MsgBox(problem, vbOKOnly + vbExclamation, kEntryRefusedTitle);
    return false;
  });
  ShowEditMenus();
}

frmRpt16::~frmRpt16() = default;

void frmRpt16::ShowEditMenus() {
  const Report16EditMenus& m = editor_->Menus();
  EditHD->menuAction()->setVisible(m.editHdVisible);
  EditDataMode->setChecked(m.editDataMode);
  ViewOnlyMode->setChecked(m.viewOnlyMode);
  Calculate->setEnabled(m.calculate);
  Calculate->setVisible(m.editHdVisible);
  SaveNewData->setEnabled(m.saveNewData);
  SaveNewData->setVisible(m.editHdVisible);
  DisplayLcc->setEnabled(m.displayLcc);
  Command5->setEnabled(m.saveNewData);
  Forms::NotifyChanged(this);
}

void frmRpt16::Form_Load() {
  SetMainWindowCaption(Catalog().mainWindowTitle);
  SetCaption(String());
  SetWindowState(WindowState::Maximized);

  Report16BuildHooks hooks;
  hooks.status = [](bool visible, const String& text) { ShowMainMenuStatus(visible, text); };
  build_ = BuildReport16Workbook(Book(), hooks);
  if (build_.hidePrintAll) {
    Command4->hide();
    Command1->setText(QStringLiteral("Print"));
  }
  if (build_.hideEditMenus) editor_->HideEditMenus();
  ShowEditMenus();
}

void frmRpt16::Paste_Click() { editor_->Paste_Click(); }

ReportFormFrame* frmRpt16::LoadAgain() {
  Forms::Unload<frmRpt16>();
  return Forms::Show<frmRpt16>();
}

ReportWriteResult frmRpt16::WriteWorkbookFile(const String& path) {
  const Report16ExportResult r = WriteReport16Workbook(Book(), fpSpread1, path);
  ReportWriteResult out;
  out.written = r.written;
  out.path = r.path;
  out.error = r.error;
  if (r.written && r.formatFailures > 0) {
    out.warning = "Report 16 was saved as " + r.path + ", but " + CStr(r.formatFailures) +
                  " formatting steps failed; the first: " + r.firstFormatError;
  }
  LogTrace(" Report 16 saved as Excel: " + (r.written ? r.path : "failed, " + r.error));
  return out;
}

bool frmRpt16::ReadyForExport() { return editor_->ReadyForExport(); }

void frmRpt16::AfterExportRebuild() { Book().SetSheetTabsMode(2); }

bool frmRpt16::KeepScreenOnReturn() { return editor_->KeepScreenForUnsavedHistory(); }

void frmRpt16::RefreshMainMenuOnReturn() { RefreshMainMenuAfterHistoryReport(); }

void frmRpt16::SheetChangedAfterZoom() { editor_->SheetChanged(); }

// ---- Opening ------------------------------------------------------------------------------------

void OpenReport16Screen() {
  const bool editing = g.ReportSelector == HistoryEdit;
  Forms::Unload<frmRpt16>();  // every opening builds the workbook anew
  frmRpt16* screen = Forms::Show<frmRpt16>();
  if (!screen) return;
  WorkbookGrid& book = screen->Book();
  book.SetZoomPercent(kOpeningZoom);
  g.ReportZoom = static_cast<Integer>(book.ZoomPercent());
  screen->Text1->setText(ToQString(ReportFormFrame::ZoomText(g.ReportZoom)));
  book.SetSheetTabsMode(2);
  book.SetFocus();
  if (editing) screen->Editor().OpenedForEditing();
  screen->ShowEditMenus();
}

void ShowReport16(bool withUnicap) {
  g.WithUnicap = withUnicap ? "T" : "";
  g.ReportSelector = withUnicap ? HistoryReport16Unicap : HistoryReport16;
  g.SelectedPeriod = 0;
  if (withUnicap) {
    g.RateTableRequest = 16;
    HiddenRateTableLoader();
  }
  OpenReport16Screen();
  g.IpicYear = 0;
}

void RegisterReport16Screens() {
  RegisterMenuTarget(MenuTarget::Report16, [] { OpenReport16Screen(); });
}

}  // namespace tw
