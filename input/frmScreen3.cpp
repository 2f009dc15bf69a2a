#include "input/frmScreen3.h"

#include <QFontMetricsF>
#include <algorithm>

#include <QHBoxLayout>
#include <exception>

#include "core/files/company_stamp.h"
#include "core/files/lifo_inputs.h"
#include "core/files/look_only.h"
#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "core/startup/sysinfo.h"
#include "core/state/shared_state.h"
#include "input/input_screens.h"
#include "input/logic/screen3_commands.h"
#include "input/logic/screen3_fill.h"
#include "input/logic/screen3_load.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/grid/view/grid_dialogs.h"
#include "platform/grid/view/grid_view.h"
#include "platform/ui/events.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/show_help.h"

namespace tw {
namespace {

String Label(long period) { return g.PeriodName.Get(period); }

constexpr const char* kSaveTitle = "FILE NOT SAVED";
constexpr const char* kCloseTitle = "CLOSE PERIOD END";
constexpr const char* kScreenName = "Screen 3";

}  // namespace

frmScreen3::frmScreen3() {
  setObjectName(QStringLiteral("frmScreen3"));
  SetCaption("Screen 3");
  SetWindowState(WindowState::Maximized);

  BuildButtonBarAndGrid();
  ConnectButtons();
  BuildFileMenu();
  BuildOtherMenus();
  WireGridAndFillHook();
}

// The command buttons, the provision-row spin and the grid below them.
void frmScreen3::BuildButtonBarAndGrid() {
  auto* bar = new QHBoxLayout();
  Command1 = MakeInputButton(this, "Command1", "Load Different File");
  Command2 = MakeInputButton(this, "Command2", "Print");
  Command3 = MakeInputButton(this, "Command3", "Close Year");
  Command4 = MakeInputButton(this, "Command4", "Exit and Don't Save");
  Command5 = MakeInputButton(this, "Command5", "Exit and Save");
  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setReadOnly(true);
  Text1->setFixedWidth(90);
  SpinButton1 = new SpinButton(this);
  SpinButton1->setObjectName(QStringLiteral("SpinButton1"));
  for (QPushButton* b : {Command1, Command2, Command3, Command4, Command5}) bar->addWidget(b);
  bar->addSpacing(16);
  bar->addWidget(Text1);
  bar->addWidget(SpinButton1);
  bar->addStretch();
  F1Book1 = LayOutBarAndGrid(this, bar, 4);

}

void frmScreen3::ConnectButtons() {
  connect(Command1, &QPushButton::clicked, this, Guarded([this] { Command1_Click(); }));
  connect(Command2, &QPushButton::clicked, this, Guarded([this] { Command2_Click(); }));
  connect(Command3, &QPushButton::clicked, this, Guarded([this] { Command3_Click(); }));
  connect(Command4, &QPushButton::clicked, this, Guarded([this] { Command4_Click(); }));
  connect(Command5, &QPushButton::clicked, this, Guarded([this] { Command5_Click(); }));
  SpinButton1->OnSpinUp([this] { SpinButton1_SpinUp(); });
  SpinButton1->OnSpinDown([this] { SpinButton1_SpinDown(); });
}

void frmScreen3::BuildFileMenu() {
  QMenu* file = AddMenu("&File");
  AddMenuEntry(file, "&Save File", [this] { Save_File_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_S))
      ->setObjectName(QStringLiteral("Save_File"));
  AddMenuEntry(file, "Save File &As", [this] { Save_File_As_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_A))
      ->setObjectName(QStringLiteral("Save_File_As"));
  AddMenuEntry(file, "&Open", [this] { Open_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_O))
      ->setObjectName(QStringLiteral("Open"));
  PageSetup = AddPrintMenu(file, [this] { Command2_Click(); }, [this] { PageSetup_Click(); });
  AddMenuEntry(file, "E&xit", [this] { Exit_Click(); })->setObjectName(QStringLiteral("Exit"));
}

// Edit, Save Report 3, Show L/Y, Global Var, Prov Components, Constant Cost FIFO and Help.
void frmScreen3::BuildOtherMenus() {
  QMenu* edit = AddMenu("&Edit");
  AddClipboardEntries(edit, [this] { Cut_Click(); }, [this] { Copy_Click(); }, [this] { Paste_Click(); });
  // Every key of the platform that copies or pastes (Ctrl+Insert, Shift+Insert too) runs
  // the screen's Copy and Paste, never the grid's own, which would take hidden cells.
  for (QAction* a : edit->actions()) {
    if (a->objectName() == QLatin1String("Copy")) a->setShortcuts(QKeySequence::Copy);
    if (a->objectName() == QLatin1String("Paste")) a->setShortcuts(QKeySequence::Paste);
  }
  AddMenuEntry(edit, "Paste from this &Screen", [this] { PasteScreen_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_T))
      ->setObjectName(QStringLiteral("PasteScreen"));

  AddMenuBarCommand(this, "Save Report 3 as &Excel File", [this] { SaveasExcelFile_Click(); })
      ->setObjectName(QStringLiteral("SaveasExcelFile"));

  QMenu* showLy = AddMenu("&Show L/Y");
  Show_LYSel = AddMenuEntry(showLy, "&Show L/Y Cols", [this] { Show_LYSel_Click(); });
  Show_LYSel->setObjectName(QStringLiteral("Show_LYSel"));
  Hide_LY_Cols = AddMenuEntry(showLy, "&Hide L/Y Cols", [this] { Hide_LY_Cols_Click(); });
  Hide_LY_Cols->setObjectName(QStringLiteral("Hide_LY_Cols"));
  Show_LYSel->setCheckable(true);
  Hide_LY_Cols->setCheckable(true);

  QMenu* global = AddMenu("&Global Var");
  AddMenuEntry(global, "&Mult x L/Y", [this] { MultLY_Click(); }, QKeySequence(Qt::Key_F5))
      ->setObjectName(QStringLiteral("MultLY"));
  AddMenuEntry(global, "&Copy", [this] { CopyGlobal_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_F5))
      ->setObjectName(QStringLiteral("CopyGlobal"));

  QMenu* prov = AddMenu("&Prov Components");
  AddMenuEntry(prov, "Show &This Pool", [this] { ShowThisPool_Click(); }, QKeySequence(Qt::Key_F8))
      ->setObjectName(QStringLiteral("ShowThisPool"));
  AddMenuEntry(prov, "Show &All Pools", [this] { ShowAllPools_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_F8))
      ->setObjectName(QStringLiteral("ShowAllPools"));
  AddMenuEntry(prov, "Hide This &Pool", [this] { HideThisPool_Click(); }, QKeySequence(Qt::SHIFT | Qt::Key_F8))
      ->setObjectName(QStringLiteral("HideThisPool"));
  AddMenuEntry(prov, "Hide All Pool&s", [this] { HideAllPools_Click(); },
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F8))
      ->setObjectName(QStringLiteral("HideAllPools"));

  constantMenu_ = AddMenu("&Constant Cost FIFO");
  Cost_FIFO_Constant = AddMenuEntry(constantMenu_, "&Cost FIFO $ Constant", [this] { Cost_FIFO_Constant_Click(); });
  Cost_FIFO_Constant->setObjectName(QStringLiteral("Cost_FIFO_Constant"));
  FIFO_CC_Constant = AddMenuEntry(constantMenu_, "&FIFO CC % Constant", [this] { FIFO_CC_Constant_Click(); });
  FIFO_CC_Constant->setObjectName(QStringLiteral("FIFO_CC_Constant"));
  Cost_FIFO_Constant->setCheckable(true);
  FIFO_CC_Constant->setCheckable(true);

  AddMenuBarCommand(this, "&Help", [this] { HelpFile_Click(); })->setObjectName(QStringLiteral("HelpFile"));
}

// The grid's edit and recalculation events, and the fill the LIFO inputs reader asks for.
void frmScreen3::WireGridAndFillHook() {
  GridEvents& events = F1Book1->Book().Events();
  // A company that can only be looked at takes no entry; what an input cell takes is its
  // column's rule's (TakeEntriesByFieldRules).
  F1Book1->SetEntryCheck([](Long, Long, const String&) { return !RefusedAsReadOnly(kEntryRefusedTitle); });
  F1Book1->SetPasteCheck([this](const std::vector<GridEntry>& entries) {
    return !RefusedAsReadOnly(kEntryRefusedTitle) && Screen3PasteTaken(session_.layout, entries);
  });
  events.edited = [this] { RunEventHandler([this] { F1Book1_Edited(); }); };
  events.end_recalc = [this] { RunEventHandler([this] { F1Book1_RecalcEnd(); }); };

  // The LIFO inputs reader fills this screen's grid when another screen asks it to.
  SetScreen3FillHook([](const IndexesAsWritten& asWritten) {
    if (frmScreen3* screen = Forms::Find<frmScreen3>()) FillScreen3FromInputs(screen->Book(), asWritten);
  });
}

// Each input column of the pool rows takes an entry by its field's one rule: the cell keeps
// the number the rule read, or the entry is refused naming the pool and the column.
void frmScreen3::TakeEntriesByFieldRules() { DeclareScreen3Rules(Book(), session_, this); }

frmScreen3::~frmScreen3() { Book().ClearColumnRules(this); }

WorkbookGrid& frmScreen3::Book() { return F1Book1->Book(); }

QPushButton* frmScreen3::Button(int n) const {
  switch (n) {
    case 1: return Command1;
    case 2: return Command2;
    case 3: return Command3;
    case 4: return Command4;
    case 5: return Command5;
    default: return nullptr;
  }
}

QAction* frmScreen3::Action(const char* name) const {
  for (QMenu* menu : Menus()) {
    if (QAction* a = menu->menuAction(); a->objectName() == QLatin1String(name)) return a;
    for (QAction* a : menu->findChildren<QAction*>()) {
      if (a->objectName() == QLatin1String(name)) return a;
    }
    for (QAction* a : menu->actions()) {
      if (a->objectName() == QLatin1String(name)) return a;
      if (a->menu()) {
        for (QAction* b : a->menu()->actions()) {
          if (b->objectName() == QLatin1String(name)) return b;
        }
      }
    }
  }
  return nullptr;
}

String frmScreen3::ZoomText() const { return FromQString(Text1->text()); }

void frmScreen3::Form_Load() {
  leaving_ = false;
  reloading_ = false;
  LogTrace(" ");
  LogTrace(" ........................ frmScreen3 entry..................... ");
  g.Screen3Loaded = 0;
  WorkbookGrid& book = Book();
  g.Screen3LoadGaveUp = 1;  // until the load is complete
  inputsFileAtLoad_ = g.CurrentInputsFile;
  // The stamp before the inputs file is read; the file read is held as the read found it, and
  // one chosen at the load joins it so (absent when the load read none).
  loadedFrom_ = TakeCompanyStamp({Screen3InputsFileOnDisk()});
  ShowReadOnlyNotice(this);

  {
    const FileVersionsSeen read;
    const Screen3LoadStatus prepared = PrepareScreen3Inputs(FileDialog1, session_.history, &session_.indexAsWritten,
                                                            &session_.lastPeriodInputs);
    if (prepared != Screen3LoadStatus::kLoaded) return;
    TakeFilesAsRead(loadedFrom_, read, {Screen3InputsFileOnDisk()});
  }

  const String next = Label(g.PeriodsClosed + 1);
  book.SetGridOptionI(true);
  SetCaption(next + " DATA INPUT SCREEN FOR " + g.CompanyName);
  Command3->setText(ToQString("Close " + next));
  book.SetSheetTabsMode(0);
  book.SetShowColHeading(false);
  book.SetShowRowHeading(false);

  session_.textDigits = [&book](const String& text) {
    const GridStyle& base = book.StyleById(0);
    QFont font(ToQString(base.font_name));
    font.setPointSizeF(std::max(1.0, base.font_size));
    const QFontMetricsF metrics(font);
    return metrics.horizontalAdvance(ToQString(text)) / std::max(1.0, metrics.horizontalAdvance(QLatin1Char('0')));
  };
  if (BuildScreen3Sheet(book, session_) != Screen3LoadStatus::kLoaded) {
    g.Screen3LoadGaveUp = 1;
    return;
  }
  TakeEntriesByFieldRules();
  constantMenu_->menuAction()->setVisible(session_.layout.retail);
  SyncMenuMarks();
  SetMainWindowCaption("SCREEN 3");
  SetCaption("");
  FitPoolNameColumn(book, [&book](const String& text) {
    const GridStyle& base = book.StyleById(0);
    QFont font(ToQString(base.font_name));
    font.setPointSizeF(std::max(1.0, base.font_size));
    font.setBold(true);  // the widest the name is ever shown
    const QFontMetricsF metrics(font);
    return metrics.horizontalAdvance(ToQString(text)) / std::max(1.0, metrics.horizontalAdvance(QLatin1Char('0')));
  });

  if (!session_.layout.retail) {
    int zoom = 115;
    if (session_.layout.dualIndex && book.ColWidth(2) > 5850) zoom = 110;
    book.SetZoomPercent(zoom);
  }
  ShowZoom();
  book.SetSelection(7, 4, 7, 4);
  book.PlaceActiveCell(7, 4);
  book.SetModified(false);
  book.ClearPendingRecalc();
  g.Screen3Loaded = 1;
  g.DataModified = 0;
  g.Screen3LoadGaveUp = 0;
  session_.changed = false;
}

void frmScreen3::Form_Activate() {
  Book().SetGridOptionE(true);
  F1Book1->setFocus();
}

void frmScreen3::CalcScreen3() {
  tw::CalcScreen3(Book(), session_);
  SetMainWindowCaption("SCREEN 3");
  SetCaption("");
  SyncMenuMarks();
}

void frmScreen3::SyncMenuMarks() {
  Cost_FIFO_Constant->setChecked(g.CostFifoConstant == 1);
  FIFO_CC_Constant->setChecked(g.CostFifoConstant != 1);
  Hide_LY_Cols->setChecked(session_.hideLastYearColumns);
  Show_LYSel->setChecked(!session_.hideLastYearColumns);
}

void frmScreen3::Recalculate() {
  if (g.Screen3Loaded == 0) return;
  CalcScreen3();
  Book().SetModified(false);
  Book().ClearPendingRecalc();
  F1Book1->setFocus();
}

void frmScreen3::MarkChanged() {
  g.DataModified = 1;
  session_.changed = true;
}

String frmScreen3::LeavingName() const { return kScreenName; }

bool frmScreen3::SaveThroughOtherScreens(const std::function<bool()>& save) {
  // The save changes what every other screen of the company was loaded from: they go first.
  // Its own copy of the pools' inputs is what it writes, put back after the other screens
  // went (their leaving may read the company again). The stamp follows the disk as the save
  // left it (CompanySave).
  return WriteCompanyFilesBy(
      kScreen3SaveWords, kSaveTitle, {this},
      [this, &save] {
        g.PutPoolInputs(session_.shownInputs);
        return save();
      },
      NoteCompanyChange);
}

bool frmScreen3::HasUnsavedEntries() const { return Screen3HoldsUnsavedInputs(session_); }

bool frmScreen3::MayDropEntries() const {
  if (!HasUnsavedEntries()) return true;
  const String file = Trim(g.CurrentInputsFile).empty() ? String("the period's LIFO inputs file") : g.CurrentInputsFile;
  return ConfirmExitWithoutSaving(String(kScreenName) + " (" + Label(g.PeriodsClosed + 1) +
                                  ") holds entries not saved in " + file + ".");
}

bool frmScreen3::AskToBeLeft() { return leaving_ || g.Screen3Loaded == 0 || MayDropEntries(); }

void frmScreen3::Form_Unload(Integer& cancel) {
  if (!leaving_ && g.Screen3Loaded != 0) {
    if (!LeaveAgreed()) {
      cancel = 1;
      return;
    }
    g.DataModified = 0;  // what was typed is dropped with the screen
  }
  // Every way out but the screen's own reload: a file only chosen and looked at is not the
  // company's current inputs file.
  if (!reloading_) ForgetUnsavedInputsFile(inputsFileAtLoad_);
}

// The close box leaves for the main menu, asking first when something was typed.
void frmScreen3::Form_CloseBox() {
  if (!MayDropEntries()) return;
  ReturnToMainMenu();
}

void frmScreen3::ReturnToMainMenu() {
  // What was typed and not saved is dropped with the screen: the next load asks for its
  // file again instead of taking the current one as chosen.
  g.DataModified = 0;
  leaving_ = true;
  Forms::Unload(this);
  ShowMainMenuFromInput();
}

// ---- Grid events --------------------------------------------------------------------------

void frmScreen3::F1Book1_Edited() { Screen3CellsEdited(Book(), session_); }

void frmScreen3::F1Book1_RecalcEnd() {
  if (g.Screen3Loaded == 0) return;
  CalcScreen3();
  Book().SetModified(false);
  F1Book1->setFocus();
}

// ---- Buttons ----------------------------------------------------------------------------------

void frmScreen3::Command1_Click() {
  bool reload = false;
  {
    // Its save first, when asked for, is refused as every save of the screen is (under the
    // lock); the file may be left without saving all the same.
    const CompanySave guard(loadedFrom_, kScreenName, kSaveTitle, false);
    g.PutPoolInputs(session_.shownInputs);
    reload = ChooseDifferentInputsFile(FileDialog1, [this](const String&, const std::function<bool()>& save) {
      return SaveThroughOtherScreens(save);
    });
  }
  F1Book1->setFocus();
  MakeProgramFolderCurrent();
  if (!reload) return;
  // The load reads the chosen file.
  leaving_ = true;
  reloading_ = true;
  Forms::Unload(this);
  ShowScreen3();
}

void frmScreen3::Command2_Click() {
  PrintInputSheet(Book(), PrepareReport3Print, "frmScreen3");
  F1Book1->setFocus();
}

void frmScreen3::Command3_Click() {
  if (RefusedAsReadOnly(kCloseTitle)) return;
  const CompanySave save(loadedFrom_, kScreenName, kCloseTitle);
  if (save.Refused()) return;
  // The close changes what every other screen of the company was loaded from: they go first.
  if (!EndCompanyScreensFor(CloseWords(static_cast<Integer>(g.PeriodsClosed + 1)), kCloseTitle, {this})) return;
  g.PutPoolInputs(session_.shownInputs);
  switch (CloseYearCommand(FileDialog1, HasUnsavedEntries(), PoolsWithoutLineShown(session_))) {
    case CloseYearResult::kDeclined:
      return;
    case CloseYearResult::kSaveCancelled:
    case CloseYearResult::kSaveFailed:
      F1Book1->setFocus();
      MakeProgramFolderCurrent();
      return;
    case CloseYearResult::kClosed:
    case CloseYearResult::kNotClosed:
      ReturnToMainMenu();
      return;
  }
}

// "Exit and Don't Save": with nothing typed there is nothing to lose, so nothing is asked.
void frmScreen3::Command4_Click() {
  if (!MayDropEntries()) return;
  ReturnToMainMenu();
}

void frmScreen3::Command5_Click() {
  // Only what the user changed counts here: figures shown for pools without a line are
  // not the user's to lose.
  const ReadOnlySave readOnly = SaveWhileReadOnly(session_.changed || g.DataModified != 0, kSaveTitle);
  if (readOnly == ReadOnlySave::Unneeded) ReturnToMainMenu();
  if (readOnly != ReadOnlySave::Allowed) return;
  const CompanySave save(loadedFrom_, kScreenName, kSaveTitle);
  if (save.Refused()) return;
  g.PutPoolInputs(session_.shownInputs);
  // Figures shown for pools the file has no line for are saved with the others.
  if (g.DataModified != 0 || !session_.lastPeriodInputs.empty()) {
    if (!SaveThroughOtherScreens(
            [this] { return SaveCurrentDataFile(FileDialog1, g.DiskDriveDefault) == SaveStepResult::kSaved; })) {
      MakeProgramFolderCurrent();
      return;
    }
  }
  ReturnToMainMenu();
  MakeProgramFolderCurrent();
}

// ---- Menus ------------------------------------------------------------------------------------

// A save gives every pool shown its line: the pass after it drops the note on pools without one.
void frmScreen3::Save_File_Click() {
  if (RefusedAsReadOnly(kSaveTitle)) return;
  const CompanySave save(loadedFrom_, kScreenName, kSaveTitle);
  if (save.Refused()) return;
  g.PutPoolInputs(session_.shownInputs);
  if (SaveThroughOtherScreens([this] { return SaveInputsFileIfChanged(session_); })) Recalculate();
  F1Book1->setFocus();
}

void frmScreen3::Save_File_As_Click() {
  if (RefusedAsReadOnly(kSaveTitle)) return;
  CompanySave save(loadedFrom_, kScreenName, kSaveTitle);
  if (save.Refused()) return;
  g.PutPoolInputs(session_.shownInputs);
  if (!SaveThroughOtherScreens(
          [this] { return SaveInputsFileAs(Book(), FileDialog1, session_) == SaveStepResult::kSaved; }))
    return;
  save.TakeFileSaved(Screen3InputsFileOnDisk());  // the file saved is the screen's now
  Recalculate();
}

void frmScreen3::Open_Click() {
  Command1_Click();
  MakeProgramFolderCurrent();
}

void frmScreen3::Exit_Click() { Forms::Unload(this); }

// The grid's own cut, as Ctrl+X cuts: each cell emptied by its column's rule, locked cells
// not at all (the edited event marks the screen changed and recalculates).
void frmScreen3::Cut_Click() {
  F1Book1->Cut();
  F1Book1->setFocus();
}

// The cells shown of the selected block, as shown: the hidden provision rows and
// last-year columns are not copied.
void frmScreen3::Copy_Click() {
  const Screen3Copy copy = Screen3CopyOfSelection(Book());
  if (copy.taken) {
    CurrentGridClipboard().SetText(copy.text);
  } else {
    MsgBox(kScreen3CopyOneBlock, vbOKOnly + vbExclamation, kScreen3CopyTitle);
  }
  F1Book1->setFocus();
}

void frmScreen3::Paste_Click() { PasteAtActiveCell(Screen3PasteMode::kSpreadOverPools); }

void frmScreen3::PasteAtActiveCell(Screen3PasteMode mode) {
  if (RefusedAsReadOnly(kEntryRefusedTitle)) return;
  if (PasteOnScreen3(Book(), session_, CurrentGridClipboard().Text(), mode) > 0) {
    MarkChanged();
    Recalculate();
  }
  F1Book1->setFocus();
}

// The clipboard's rows on the shown rows from the active cell down, as they were copied.
void frmScreen3::PasteScreen_Click() { PasteAtActiveCell(Screen3PasteMode::kAsCopied); }

void frmScreen3::SaveasExcelFile_Click() {
  SaveReport3AsExcel(Book(), FileDialog1);
  F1Book1->setFocus();
}

void frmScreen3::Show_LYSel_Click() {
  session_.hideLastYearColumns = false;
  ApplyLastYearColumns(Book(), session_);
  Recalculate();  // the notes' lines follow the width shown
  SyncMenuMarks();
  F1Book1->setFocus();
}

void frmScreen3::Hide_LY_Cols_Click() {
  session_.hideLastYearColumns = true;
  ApplyLastYearColumns(Book(), session_);
  Recalculate();  // the notes' lines follow the width shown
  SyncMenuMarks();
  F1Book1->setFocus();
}

void frmScreen3::MultLY_Click() {
  if (RefusedAsReadOnly(kEntryRefusedTitle)) return;
  const Screen3CommandResult result = MultiplyLastYear(Book(), session_);
  if (result.changed) {
    MarkChanged();
    Recalculate();
  } else if (!result.refusal.empty()) {
    MsgBox(result.refusal, vbOKOnly + vbExclamation, kGridEntryRefusedTitle);
  }
  F1Book1->setFocus();
}

void frmScreen3::CopyGlobal_Click() {
  if (RefusedAsReadOnly(kEntryRefusedTitle)) return;
  const Screen3CommandResult result = CopyLastEditDown(Book(), session_);
  if (result.changed) {
    MarkChanged();
    Recalculate();
  } else if (!result.refusal.empty()) {
    MsgBox(result.refusal, vbOKOnly + vbExclamation, kGridEntryRefusedTitle);
  }
  F1Book1->setFocus();
}

void frmScreen3::ShowThisPool_Click() {
  ShowThisPoolProvision(Book());
  F1Book1->setFocus();
}
void frmScreen3::ShowAllPools_Click() {
  ShowAllProvisionRows(Book());
  F1Book1->setFocus();
}
void frmScreen3::HideThisPool_Click() {
  HideThisPoolProvision(Book());
  F1Book1->setFocus();
}
void frmScreen3::HideAllPools_Click() {
  HideAllProvisionRows(Book());
  F1Book1->setFocus();
}

void frmScreen3::Cost_FIFO_Constant_Click() {
  g.CostFifoConstant = 1;
  MarkChanged();
  Recalculate();
}

void frmScreen3::FIFO_CC_Constant_Click() {
  g.CostFifoConstant = 0;
  MarkChanged();
  Recalculate();
}

void frmScreen3::HelpFile_Click() { ShowHelp(); }

void frmScreen3::PageSetup_Click() {
  RunPageSetupDialog(Book(), this);
  F1Book1->setFocus();
}

void frmScreen3::SpinButton1_SpinUp() { StepZoom(5); }

void frmScreen3::SpinButton1_SpinDown() { StepZoom(-5); }

void frmScreen3::StepZoom(int step) {
  WorkbookGrid& book = Book();
  g.PreviousZoom = static_cast<Integer>(book.ZoomPercent());
  book.SetZoomPercent(book.ZoomPercent() + step);
  ShowZoom();
}

void frmScreen3::ShowZoom() { Text1->setText(ToQString("Zoom " + std::to_string(Book().ZoomPercent()) + " %")); }

}  // namespace tw
