#include "reports/report16/pool_history_form.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenu>

#include "core/files/company_stamp.h"
#include "core/files/history_gaps.h"
#include "core/files/look_only.h"
#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/strings.h"
#include "platform/grid/view/grid_view.h"
#include "platform/ui/events.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/menu_command.h"
#include "platform/ui/qt_text.h"
#include "reports/report16/editor/alt_display.h"
#include "reports/report16/editor/history_rules.h"
#include "reports/report16/main_menu_link.h"
#include "shell/logic/report_buttons.h"

namespace tw {

namespace {
constexpr Integer kOpeningZoom = 85;

// The editor names the columns as the report heads them.
HistoryEditorConfig EditorConfigOf(const PoolHistoryFormConfig& config) {
  HistoryEditorConfig editor = config.editor;
  if (!editor.heading) editor.heading = config.build.heading;
  return editor;
}
}

PoolHistoryForm::PoolHistoryForm(PoolHistoryFormConfig config)
    : ReportFormFrame(config.report, true, ReportSheetEntries::kScreenRules),
      config_(std::move(config)),
      editor_(std::make_unique<Report16Editor>(Book(), EditorConfigOf(config_))) {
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

  EditHD = AddMenu("Historical &Data Edit");
  // The modes, as every menu command, end the entry open in a cell first: View Only Mode
  // takes the entry typed in Edit Data Mode (or refuses it in its column's words) before it
  // stops the typing.
  EditDataMode = AddMenuEntry(EditHD, "&Edit Data Mode", [this] { editor_->EditDataMode_Click(); });
  ViewOnlyMode = AddMenuEntry(EditHD, "&View Only Mode", [this] { editor_->ViewOnlyMode_Click(); });
  EditDataMode->setCheckable(true);
  ViewOnlyMode->setCheckable(true);
  Calculate = AddMenuBarCommand(this, "&Calculate", [this] { editor_->Calculate_Click(); });
  SaveNewData = AddMenuBarCommand(this, "&Save New Data", [this] { editor_->SaveNewData_Click(); });
  DisplayLcc = AddMenuBarCommand(this, "&Alt. Display", [this] { editor_->DisplayLcc_Click(); });
  // Alt+S is Save New Data's: the log's menu takes Alt+L.
  savelogfile = AddMenu("Save &Log File");
  WriteLogFile = savelogfile->addAction(QStringLiteral("Save Log File"));
  WriteLogFile->setShortcut(SaveLogFileShortcut());
  connect(WriteLogFile, &QAction::triggered, this, Guarded([this] { editor_->WriteLogFile_Click(); }));
  AddFrameTailMenus();

  editor_->menusChanged = [this] { ShowEditMenus(); };
  editor_->screen3ButtonChanged = [](const String&) { RefreshMainMenuAfterHistoryReport(); };
  editor_->historySaved = [this] { RefreshCombinedSheet(Book(), config_.build); };
  editor_->writeRoad = [this](const String& road, const std::function<bool()>& write) {
    return WriteCompanyFilesBy(road, kSaveNewDataTitle, {this}, write, NoteCompanyChange);
  };
  editor_->showSavedHistory = [this](Long sheet) {
    RebuildPoolSheet(Book(), config_.build, sheet, build_.period);
    ShowAltDisplayOnRebuiltSheet(Book(), sheet);
  };
  Book().Events().edited = [this] { editor_->Edited(); };
  Grid()->SetEntryCheck([this](Long row, Long col, const String& entry) {
    const String problem = EntryRefusal(row, col, entry);
    if (problem.empty()) return true;
    MsgBox(problem, vbOKOnly + vbExclamation, kEntryRefusedTitle);
    return false;
  });
  Grid()->SetPasteCheck([this](const std::vector<GridEntry>& entries) { return PasteTaken(entries); });
  ShowEditMenus();
}

PoolHistoryForm::~PoolHistoryForm() = default;

String PoolHistoryForm::EntryRefusal(Long, Long, const String&) {
  // A company that can only be looked at takes no entry, whatever the mode; what a cell
  // takes otherwise is its column's rule's (the editor's).
  if (String reason = OpenCompanyReadOnlyReason(); !reason.empty()) return reason;
  if (editor_->Menus().viewOnlyMode) return ViewOnlyEntryRefusal(config_.editor.reportName);
  return String();
}

bool PoolHistoryForm::PasteTaken(const std::vector<GridEntry>&) {
  // A paste is taken whole or not at all: the grid judges each cell by its column's rule.
  const String refusal = EntryRefusal(0, 0, String());
  if (refusal.empty()) return true;
  MsgBox(refusal, vbOKOnly + vbExclamation, kEntryRefusedTitle);
  return false;
}

void PoolHistoryForm::ShowEditMenus() {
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

void PoolHistoryForm::Form_Load() {
  SetMainWindowCaption(Catalog().mainWindowTitle);
  SetCaption(String());
  SetWindowState(WindowState::Maximized);

  Report16BuildHooks hooks;
  hooks.status = [](bool visible, const String& text) { ShowMainMenuStatus(visible, text); };
  build_ = BuildPoolHistoryWorkbook(Book(), config_.build, hooks);
  // The sheets are built: from here every write to them is the user's, whichever road
  // loaded the screen (an opening, or a rebuild such as Save as Excel's).
  if (build_.completed) g.BuilderWriting = 0;
  editor_->SheetsBuilt();
  if (build_.hidePrintAll) {
    Command4->hide();
    Command1->setText(QStringLiteral("Print"));
  }
  if (build_.hideEditMenus) editor_->HideEditMenus();
  ShowEditMenus();
}

void PoolHistoryForm::Paste_Click() {
  if (!PasteTaken(Book().PasteEntries())) return;
  editor_->Paste_Click();
}

void PoolHistoryForm::PrintAllSheets() {
  if (!config_.printAllFromLastSheet) {
    ReportFormFrame::PrintAllSheets();
    return;
  }
  if (!ReadyForPrint(true)) return;
  WorkbookGrid& book = Book();
  for (Long s = 1; s <= book.NumSheets(); ++s) book.SetSheetIsSelected(s, true);
  for (Long s = book.NumSheets(); s >= 1; --s) {
    book.SetSheet(s);
    book.SetSelection(1, 1, book.MaxRow(), book.MaxCol());
    book.UseSelectionAsPrintRange();
  }
  PrintRanges(JobName(Catalog().printJobAll), 7, 2, true);
}

bool PoolHistoryForm::ReadyForExport() { return editor_->ReadyForExport(); }

bool PoolHistoryForm::ReadyForPrint(bool allSheets) {
  std::vector<Long> sheets;
  for (Long s = 1; s <= Book().NumSheets(); ++s) {
    if (allSheets || Book().SheetIsSelected(s) || s == Book().Sheet()) sheets.push_back(s);
  }
  return editor_->ReadyForPrint(sheets);
}

void PoolHistoryForm::AfterExportRebuild() { Book().SetSheetTabsMode(2); }

bool PoolHistoryForm::KeepScreenOnReturn() { return editor_->KeepScreenForUnsavedHistory(); }

bool PoolHistoryForm::AskToBeLeft() { return !editor_ || editor_->MayCloseWithUnsavedHistory(); }

void PoolHistoryForm::Form_Unload(Integer& cancel) {
  if (!LeaveAgreed()) cancel = 1;
}

String PoolHistoryForm::LeavingName() const { return config_.editor.reportName + "'s Edit Data Mode"; }

void PoolHistoryForm::RefreshMainMenuOnReturn() { RefreshMainMenuAfterHistoryReport(); }

void PoolHistoryForm::SheetChangedAfterZoom() { editor_->SheetChanged(); }

void OpenPoolHistoryScreen(const String& reportName, const std::function<PoolHistoryForm*()>& show) {
  const bool editing = g.ReportSelector == HistoryEdit;
  // Every pool history screen is built from the one history the program holds, and its
  // editor saves from it: a build refills it, so each history screen open (Report 15's,
  // Report 16's, this one's own) is ended first, asked about what it holds unsaved.
  std::vector<Form*> historyScreens;
  for (Form* form : Forms::Loaded())
    if (dynamic_cast<PoolHistoryForm*>(form) != nullptr) historyScreens.push_back(form);
  if (!EndScreensFor("the opening of " + reportName, UCase(reportName), historyScreens)) return;
  PoolHistoryForm* screen = show();  // every opening builds the workbook anew
  if (!screen) return;
  WorkbookGrid& book = screen->Book();
  book.SetZoomPercent(kOpeningZoom);
  g.ReportZoom = static_cast<Integer>(book.ZoomPercent());
  screen->Text1->setText(ToQString(ReportFormFrame::ZoomText(g.ReportZoom)));
  book.SetSheetTabsMode(2);
  book.SetFocus();
  if (editing) screen->Editor().OpenedForEditing();
  screen->ShowEditMenus();
  if (!screen->BuildResult().historyWarning.empty())
    MsgBox(screen->BuildResult().historyWarning, vbOKOnly + vbExclamation, kIncompleteHistoryTitle);
  if (!screen->BuildResult().historyToEnter.empty())
    MsgBox(screen->BuildResult().historyToEnter, vbOKOnly + vbInformation, kHistoryToEnterTitle);
}

}  // namespace tw
