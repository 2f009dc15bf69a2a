/*
 * Lets the user name the top-level data folder, by typing it or by browsing to it, and starts a
 * new company search there. Both ways meet in cmdContinuea_Click, which reads the folder from the
 * text of Combo1, so a browsed path is copied there first. Continue checks the folder, leaves the
 * open company, stores the folder in g and in the system information file, and loads the start
 * screen, whose load runs the search. Nothing of the open company or the stored folder is touched
 * until the check has passed.
 */
#include "shell/screens/frmSysInfo.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QStorageInfo>
#include <QVBoxLayout>
#include <exception>

#include "core/files/company_stamp.h"
#include "core/log/problem_log.h"
#include "core/startup/sysinfo.h"
#include "core/state/shared_state.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/kestrix/kestrix.h"
#include "platform/basic/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/menu_command.h"
#include "platform/ui/show_help.h"
#include "platform/ui/qt_text.h"
#include "shell/logic/company_search.h"
#include "shell/logic/data_path.h"
#include "shell/logic/leave_company.h"
#include "shell/screens/frmCopyR.h"

namespace tw {
namespace {

// While Text3 still holds this word, no folder has been put in it; Command1_Click tests for it and
// then fills in the path itself.
constexpr const char* kInitialText3 = "Text3";

// The root folder comes first and is there even when no volume can be read; the duplicate test
// keeps it from being listed again as a mounted volume. The system trees are recognised by the
// start of the path, so /dev/shm is left out along with /dev.
QStringList DriveRoots() {
  QStringList roots{QStringLiteral("/")};
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!volume.isValid() || !volume.isReady()) continue;
    const QString root = volume.rootPath();
    if (roots.contains(root)) continue;
    if (root.startsWith(QStringLiteral("/proc")) || root.startsWith(QStringLiteral("/sys")) ||
        root.startsWith(QStringLiteral("/dev")) || root.startsWith(QStringLiteral("/run")))
      continue;
    if (!FolderExists(FromQString(root))) continue;
    roots.append(root);
  }
  return roots;
}

void TraceContinueValues() {
  LogValue(" HoldSysInfoData = ", g.HoldSysInfoData);
  String current;
  // The trace runs inside the try block of cmdContinuea_Click, where an exception would end the
  // whole action. A current directory that cannot be read is therefore logged as empty.
  try {
    current = CurrentDirectory();
  } catch (const std::exception&) {
  }
  LogValue(" CurDir = ", current);
  LogValue(" DiskDriveDefault = ", g.DiskDriveDefault);
  LogValue(" WherePathHold = ", g.WherePathHold);
  LogValue(" OrigDiskDriveDefault = ", g.OrigDiskDriveDefault);
  LogSeparator(2);
}

String ContinueBannerParts() {
  return g.CompanyName + "  " + "Computer Name = " + g.ComputerName + "  TWS Ver = " + g.ProgramVersion;
}

}  // namespace

frmSysInfo::frmSysInfo() {
  setObjectName(QStringLiteral("frmSysInfo"));
  SetWindowState(WindowState::Maximized);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(40, 40, 40, 40);
  outer->setSpacing(16);

  BuildDataPathRow(outer);
  BuildFolderChoice(outer);
  BuildMenus();
  // Has to come last: it connects widgets that the row and the folder choice create.
  ConnectEvents();
}

// The data path with its Continue and Browse buttons, the note below it, and the program
// and data folders as loaded, kept out of sight.
void frmSysInfo::BuildDataPathRow(QVBoxLayout* outer) {
  auto* pathRow = new QHBoxLayout();
  Label2 = new QLabel(QStringLiteral("Data Drive and Directory(Top level):"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Combo1 = new QComboBox(this);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  // ConnectEvents uses the combo's line edit, which exists only while the combo is editable.
  Combo1->setEditable(true);
  // Enter in the combo starts Continue and must not also add the typed text to the list, which
  // holds the folders from the system information file.
  Combo1->setInsertPolicy(QComboBox::NoInsert);
  Combo1->setMinimumWidth(420);
  Combo1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  Label2->setBuddy(Combo1);
  cmdContinuea = new QPushButton(QStringLiteral("Continue"), this);
  cmdContinuea->setObjectName(QStringLiteral("cmdContinuea"));
  Command1 = new QPushButton(QStringLiteral("Browse"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  pathRow->addWidget(Label2);
  pathRow->addWidget(Combo1, 1);
  pathRow->addWidget(cmdContinuea);
  pathRow->addWidget(Command1);
  outer->addLayout(pathRow);

  // The example is a folder of this system (the user's home), not a Windows drive.
  Label3 = new QLabel(QStringLiteral("This tells Tarnwick the highest level at which drive and path to start searching "
                                     "for Tarnwick data files. Enter e.g. ") +
                          QDir::toNativeSeparators(QDir::home().filePath(QStringLiteral("TARNWICK"))),
                      this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setWordWrap(true);
  outer->addWidget(Label3);

  Label1 = new QLabel(QStringLiteral("Program Directory:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text2 = new QLineEdit(this);
  Text2->setObjectName(QStringLiteral("Text2"));
  Label1->hide();
  Text1->hide();
  Text2->hide();

}

// The drive and folder choice that Browse shows.
void frmSysInfo::BuildFolderChoice(QVBoxLayout* outer) {
  Frame1 = new QGroupBox(QStringLiteral("Drive and Directories:"), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  auto* grid = new QGridLayout(Frame1);
  Drive1 = new QComboBox(Frame1);
  Drive1->setObjectName(QStringLiteral("Drive1"));
  Drive1->addItems(DriveRoots());
  Dir1 = new DirListBox(Frame1);
  Dir1->setObjectName(QStringLiteral("Dir1"));
  Dir1->setMinimumHeight(260);
  Text3 = new QLineEdit(QString::fromLatin1(kInitialText3), Frame1);
  Text3->setObjectName(QStringLiteral("Text3"));
  Text3->setReadOnly(true);
  Command2 = new QPushButton(QStringLiteral("Use this Path"), Frame1);
  Command2->setObjectName(QStringLiteral("Command2"));
  Command3 = new QPushButton(QStringLiteral("Cancel"), Frame1);
  Command3->setObjectName(QStringLiteral("Command3"));
  auto* driveLabel = new QLabel(QStringLiteral("Drive:"), Frame1);
  driveLabel->setBuddy(Drive1);
  auto* dirLabel = new QLabel(QStringLiteral("Directories:"), Frame1);
  dirLabel->setBuddy(Dir1);
  auto* pathLabel = new QLabel(QStringLiteral("Path selected:"), Frame1);
  grid->addWidget(driveLabel, 0, 0);
  grid->addWidget(Drive1, 0, 1);
  grid->addWidget(dirLabel, 1, 0, Qt::AlignTop);
  grid->addWidget(Dir1, 1, 1);
  grid->addWidget(pathLabel, 2, 0);
  grid->addWidget(Text3, 2, 1);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  buttons->addWidget(Command2);
  buttons->addWidget(Command3);
  grid->addLayout(buttons, 3, 1);
  grid->setColumnStretch(1, 1);
  Frame1->setMaximumWidth(760);
  Frame1->hide();
  Dir1->setEnabled(false);
  Drive1->setEnabled(false);
  outer->addWidget(Frame1);
  outer->addStretch();

}

void frmSysInfo::BuildMenus() {
  // The hidden entry "&Set Up New Company" is never enabled.
  AddMenuBarCommand(this, "&Help", [] { ShowHelp(); });
  QAction* setUp = AddMenuBarCommand(this, "&Set Up New Company", [] {});
  setUp->setEnabled(false);
  setUp->setVisible(false);

}

void frmSysInfo::ConnectEvents() {
  connect(cmdContinuea, &QPushButton::clicked, this, Guarded([this] { cmdContinuea_Click(); }));
  connect(Command1, &QPushButton::clicked, this, Guarded([this] { Command1_Click(); }));
  connect(Command2, &QPushButton::clicked, this, Guarded([this] { Command2_Click(); }));
  connect(Command3, &QPushButton::clicked, this, Guarded([this] { Command3_Click(); }));
  connect(Combo1->lineEdit(), &QLineEdit::returnPressed, this, Guarded([this] { cmdContinuea_Click(); }));
  connect(Text2, &QLineEdit::returnPressed, this, Guarded([this] { cmdContinuea_Click(); }));
  // The activated signal comes only from a choice by the user. Command1_Click can therefore set
  // the drive from code without Drive1_Change moving the folder list up to the root of that drive.
  connect(Drive1, &QComboBox::activated, this, Guarded([this] { Drive1_Change(); }));
  Dir1->OnChange([this] { Dir1_Change(); });
  Dir1->OnKeyPress([this](int key) { Dir1_KeyPress(key); });
}

void frmSysInfo::Form_Load() {
  SetMainWindowCaption("SYSTEM INFORMATION UPDATE SCREEN");
  SetCaption("");
  FillFromSysInfoFile();
}

void frmSysInfo::Form_Activate() {
  SetMainWindowCaption("SYSTEM INFORMATION UPDATE SCREEN");
  FillFromSysInfoFile();
}

// Runs at load and again at each activation, so the combo text is set anew each time. Without a
// file, the two hidden fields and the list keep what they had, and only the combo text changes.
void frmSysInfo::FillFromSysInfoFile() {
  const SysinfoComboBoxContent content = LoadSysinfoComboBox();
  if (content.fromFile) {
    Text1->setText(ToQString(content.programFolderText));
    Text2->setText(ToQString(content.dataFolderText));
    Combo1->clear();
    for (const String& folder : content.folderList) Combo1->addItem(ToQString(folder));
  }
  // Must follow the filling of the list: clearing the combo empties its edit line, and the first
  // item added becomes the current text.
  SetComboText(content.comboText);
}

String frmSysInfo::ComboText() const { return FromQString(Combo1->currentText()); }

// Changes the edit line only; the list and its selected entry stay as they are.
void frmSysInfo::SetComboText(const String& text) { Combo1->setEditText(ToQString(text)); }

std::vector<String> frmSysInfo::ComboList() const {
  std::vector<String> list;
  for (int i = 0; i < Combo1->count(); ++i) list.push_back(FromQString(Combo1->itemText(i)));
  return list;
}

// Asks whether the frame itself was hidden, so the answer also holds while the whole screen is out
// of sight.
bool frmSysInfo::BrowseVisible() const { return !Frame1->isHidden(); }

// Runs for the Continue button, for Enter in the combo and at the end of Command2_Click. A folder
// that fails the check, or company screens that do not end, leave the data folder as it was.
void frmSysInfo::cmdContinuea_Click() {
  try {
    LogStamped("+++++++++++++++ frmSysInfo before Processing cmdContinuea Click ++++++++++++++++   " +
               ContinueBannerParts() + "  ");
    TraceContinueValues();

    const String folder = NormalizeDataFolder(ComboText());
    const DataFolderCheck check = CheckDataFolder(folder);
    if (!check.exists) {
      MsgBox(check.message, vbOKOnly, check.title);
      return;
    }
    // The open company is left for a new search: its screens go first.
    if (!EndCompanyScreensFor(kCompanyChangeWords, "COMPANY SELECTION")) return;
    RunLeaveCompanySteps();  // a new search follows: the open company is left
    // Set before the start screen is loaded, because its search begins in this folder.
    g.HoldSysInfoData = folder;
    RememberDataFolder(folder);
    // WriteSysInfoFile reports a failure through this shared flag. Dir1_KeyPress also sets it to
    // 1, so without the reset an earlier key press would look like a failed write.
    g.ErrorFlag = 0;
    WriteSysInfoFile();
    if (g.ErrorFlag == 1) {
      // A failed write does not stop the search: the folder is already in g, and only the next
      // program start would not know it.
      MsgBox("The system information file " + SysInfoFilePath() +
                 " could not be written. The data folder " + folder + " is used until the program ends.",
             vbOKOnly + vbExclamation);
    }
    ClearFoundCompanyEntries();
    // A new search: the start screen is loaded afresh, and its load searches the folder.
    Forms::Unload<frmCopyR>();
    // The call loads the screen, and the search runs within that load. The lines below are reached
    // only after it has returned, when the start screen may already have unloaded itself and
    // handed over to another screen.
    Forms::Get<frmCopyR>();

    LogStamped("+++++++++++++++ frmSysInfo After Processing ++++++++++++++++   " + ContinueBannerParts() + "   ");
    TraceContinueValues();
  } catch (const std::exception& e) {
    MsgBox(e.what(), vbOKOnly + vbExclamation);
  }
}

// Opens the folder choice at the folder named in the combo, or at the data folder in use when the
// combo is blank. If the combo's folder is not found, the list opens at the current directory
// instead.
void frmSysInfo::Command1_Click() {
  if (Trim(ComboText()).empty()) SetComboText(g.HoldSysInfoData);
  const String p = ComboText();
  String target;
  try {
    target = CurrentDirectory();
    if (!p.empty()) {
      const bool endsWithSeparator = p.back() == '\\' || p.back() == '/';
      if (Exist(p + (endsWithSeparator ? "*.*" : "\\*.*"))) target = p;
    }
  } catch (const std::exception&) {
    // When the lookup itself fails, the named folder is tried as it stands and SetPath decides
    // whether it can be shown.
    target = p;
  }
  if (!Dir1->SetPath(target)) {
    MsgBox(" File or path not found Please re-enter.");
    return;
  }
  // The drive list shows the drive (mounted volume) the folder is on.
  int best = -1;
  // The longest matching root wins, since "/" matches every absolute path. For /mnt/data/lifo with
  // the roots "/" and "/mnt/data", the lengths are 1 and 9, so /mnt/data is chosen.
  int bestLength = -1;
  const QString path = ToQString(Dir1->Path());
  for (int i = 0; i < Drive1->count(); ++i) {
    QString root = Drive1->itemText(i);
    // The slash is added before comparing so that /mnt/data2 does not count as lying under
    // /mnt/data; "/" already ends in one and is used as it is.
    const bool under = path == root || path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
    if (under && root.size() > bestLength) {
      best = i;
      bestLength = static_cast<int>(root.size());
    }
  }
  if (best >= 0) Drive1->setCurrentIndex(best);
  if (Text3->text() == QLatin1String(kInitialText3)) Text3->setText(ToQString(Dir1->Path()));
  Frame1->show();
  Dir1->show();
  Dir1->setEnabled(true);
  Drive1->show();
  Drive1->setEnabled(true);
  Dir1->setFocus();
  LogTrace(" BrowseButtonClicked = " + g.HoldSysInfoData + "  " + Dir1->Path());
}

void frmSysInfo::Command2_Click() {
  Text2->setText(ToQString(Dir1->Path()));
  // Has to be set before cmdContinuea_Click below, which takes the folder from the combo and puts
  // it through the same check as a typed one.
  SetComboText(Dir1->Path());
  Dir1->setEnabled(false);
  Drive1->setEnabled(false);
  Frame1->hide();
  LogSeparator(2);
  LogTrace(".................. frmSysInf before cmdContinuea_click ..............................  ");
  LogSeparator(2);
  cmdContinuea_Click();
}

// Leaves the combo text alone, so the path chosen in the list is dropped and Continue still uses
// the one in the combo.
void frmSysInfo::Command3_Click() {
  Dir1->setEnabled(false);
  Drive1->setEnabled(false);
  Frame1->hide();
}

void frmSysInfo::Dir1_KeyPress(int keyAscii) {
  // Enter (13) takes the folder into the combo but leaves the choice open and starts no search;
  // that needs "Use this Path" or Continue.
  if (keyAscii == 13) {
    Text2->setText(ToQString(Dir1->Path()));
    SetComboText(Dir1->Path());
  }
  g.ErrorFlag = 1;
}

void frmSysInfo::Dir1_Change() { Text3->setText(ToQString(Dir1->Path())); }

void frmSysInfo::Drive1_Change() {
  // A drive that cannot be read leaves the folder list where it was.
  Dir1->SetPath(FromQString(Drive1->currentText()));
}

}  // namespace tw
