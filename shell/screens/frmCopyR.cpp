#include "shell/screens/frmCopyR.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <exception>

#include "core/files/company_setup.h"
#include "core/log/problem_log.h"
#include "core/startup/sysinfo.h"
#include "core/state/shared_state.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/kestrix/kestrix.h"
#include "platform/basic/dialogs.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "shell/logic/options_file.h"
#include "shell/logic/problem_log_copy.h"
#include "shell/screens/frmCoSelect.h"
#include "shell/screens/frmSysInfo.h"

namespace tw {
namespace {

constexpr Long kTimerInterval = 2500;
constexpr Long kStaleListTimerInterval = 10;
// The search lets windows repaint this often (a yield at every folder would cost more
// than the listing itself in a large data folder).
constexpr qint64 kYieldEveryMs = 15;
constexpr const char* kNoCompanyTitle = "NO COMPANY FOUND";
constexpr const char* kNotSearchedTitle = "FOLDERS NOT SEARCHED";

// The start screen's picture: layers of inventory stacked year on year, the newest on top.
QPixmap StartPicture() {
  QPixmap pixmap(168, 168);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x1f, 0x3a, 0x5f), 3));
  p.setBrush(QColor(0xf4, 0xf1, 0xe8));
  p.drawRoundedRect(QRectF(6, 6, 156, 156), 14, 14);
  const QColor layers[] = {QColor(0x2e, 0x5e, 0x8c), QColor(0x3f, 0x7f, 0xb0), QColor(0x5d, 0x9c, 0xc9),
                           QColor(0x8d, 0xbd, 0xdd), QColor(0xc2, 0xdc, 0xee)};
  p.setPen(QPen(QColor(0x1f, 0x3a, 0x5f), 1.5));
  for (int i = 0; i < 5; ++i) {
    const double width = 120 - i * 16;
    p.setBrush(layers[i]);
    p.drawRect(QRectF(84 - width / 2, 132 - (i + 1) * 20, width, 18));
  }
  return pixmap;
}

QLabel* TextBox(QWidget* parent, const char* name, int pointDelta, bool bold) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  QFont font = label->font();
  font.setPointSize(font.pointSize() + pointDelta);
  font.setBold(bold);
  label->setFont(font);
  return label;
}

}  // namespace

frmCopyR::frmCopyR() {
  setObjectName(QStringLiteral("frmCopyR"));
  SetWindowState(WindowState::Maximized);
  SetControlBox(false);  // the search must run to its end: no close button

  auto* outer = new QVBoxLayout(this);
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel"));
  panel->setFrameShape(QFrame::Box);
  panel->setLineWidth(2);
  panel->setMinimumWidth(720);
  panel->setMaximumWidth(820);
  panel->setStyleSheet(QStringLiteral("QFrame#Panel { background: #fbfaf6; border: 2px solid #1f3a5f; }"));
  outer->addStretch();
  auto* center = new QHBoxLayout();
  center->addStretch();
  center->addWidget(panel, 1);
  center->addStretch();
  outer->addLayout(center);
  outer->addStretch();

  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(28, 28, 28, 28);
  row->setSpacing(28);
  picture_ = new QLabel(panel);
  picture_->setObjectName(QStringLiteral("Picture1"));
  picture_->setPixmap(StartPicture());
  picture_->setAlignment(Qt::AlignTop);
  row->addWidget(picture_);

  auto* texts = new QVBoxLayout();
  texts->setSpacing(10);
  txtText1 = TextBox(panel, "txtText1", 8, true);
  txtText1->setWordWrap(false);
  txtText5 = TextBox(panel, "txtText5", 2, false);
  txtText2 = TextBox(panel, "txtText2", 0, false);
  txtText3 = TextBox(panel, "txtText3", 0, false);
  txtText4 = TextBox(panel, "txtText4", 0, false);
  lblCount = new QLabel(panel);
  lblCount->setObjectName(QStringLiteral("lblCount"));
  lblCount->hide();
  texts->addWidget(txtText1);
  texts->addWidget(txtText5);
  texts->addSpacing(12);
  texts->addWidget(txtText2);
  texts->addWidget(txtText3);
  texts->addWidget(txtText4);
  texts->addStretch();
  row->addLayout(texts, 1);

  Timer1.SetInterval(0);  // armed by the load once the search is done
  Timer1.OnTimer([this] { Timer1_Timer(); });
}

String frmCopyR::TitleText() const { return FromQString(txtText1->text()); }
String frmCopyR::VersionText() const { return FromQString(txtText5->text()); }

void frmCopyR::Form_Load() {
  try {
    SetMainWindowCaption("Tarnwick CALCULATION SOFTWARE");
    SetCaption("");
    g.ProgramVersion = kProgramVersion;
    OpenProblemLogAtStartScreenLoad();
    // A log that cannot be written is told once, before anything could be typed for it.
    const String unwritable = TakeProblemLogFailureToTell();
    if (!unwritable.empty()) MsgBox(ProblemLogUnwritableMessage(unwritable), vbOKOnly + vbExclamation, kProblemLogTitle);
    const FileResult options = ReadOptionsFileAtStartup();
    if (!options.ok) MsgBox(options.message, vbOKOnly + vbExclamation);
    g.ReadFileType = kFileTypeDefault;
    g.SaveFileType = kFileTypeDefault;
  } catch (const std::exception& e) {
    MsgBox(e.what());
  }

  txtText1->setText(QStringLiteral("Tarnwick LIFO CALCULATION PROGRAM"));
  txtText5->setText(ToQString("Version " + g.ProgramVersion));
  txtText2->setText(QStringLiteral("Dollar-value LIFO inventory calculations"));
  txtText4->setText(QStringLiteral("Looking for company folders, please wait..."));
  // Bring the start screen to the front, with the main window behind it. It covers the
  // whole screen also where no window manager maximises it.
  if (QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
  Show();
  raise();
  activateWindow();
  SearchDataFolder();
}

void frmCopyR::SearchDataFolder() {
  QPointer<frmCopyR> self(this);
  try {
    SetHourglass(true);
    SetScreenHourglass(true);
    // A data folder that cannot be looked for (behind a folder that cannot be listed) is not
    // replaced by the current directory: the search names it as not searched.
    if (Trim(g.HoldSysInfoData).empty() ||
        (!Exist(g.HoldSysInfoData) && LookupRefusal(Trim(g.HoldSysInfoData)).empty()))
      g.HoldSysInfoData = CurrentDirectory();
    txtText3->setText(ToQString("Company folders in and below " + g.HoldSysInfoData));
    LogValue(" HoldSysInfoData = ", g.HoldSysInfoData);
    {
      // Windows repaint while the search runs, but nothing can be clicked meanwhile.
      BusyGuard busy;
      QElapsedTimer sinceYield;
      sinceYield.start();
      search_ = SearchCompanyFolders(g.HoldSysInfoData, [&sinceYield] {
        if (sinceYield.elapsed() < kYieldEveryMs) return;
        DoEvents();
        sinceYield.restart();
      });
    }
    for (const String& skipped : search_.skipped) LogValue(" Folder skipped, it cannot be read = ", skipped);
    lblCount->setNum(static_cast<int>(search_.companies.size()));
    MakeProgramFolderCurrent();
    SetScreenHourglass(false);
    if (self) SetHourglass(false);
  } catch (const std::exception& e) {
    SetScreenHourglass(false);
    MakeProgramFolderCurrent();
    MsgBox(String("The search for company folders failed: ") + e.what());
    HandOverToDataPathScreen();
    return;
  }
  if (!self || !IsLoaded()) return;

  if (search_.tooManySubFolders) MsgBox(TooManySubFoldersMessage(search_));
  if (search_.capped) MsgBox(CompanyListFullMessage(g.HoldSysInfoData), vbOKOnly + vbExclamation);

  if (search_.companies.empty()) {
    // A data folder without any company (a new installation's first folder): the user
    // sets up a new company or names another folder.
    if (!Trim(g.HoldSysInfoData).empty() &&
        MsgBox(NoCompanyFilesMessage(g.HoldSysInfoData, search_.skipped), vbYesNo + vbQuestion, kNoCompanyTitle) ==
            vbYes) {
      HandOverToNewCompanySetup();
      return;
    }
    HandOverToDataPathScreen();
    return;
  }

  // The list names the folders it could not search, once, before it is shown.
  if (!search_.skipped.empty()) MsgBox(SkippedFoldersMessage(search_), vbOKOnly + vbExclamation, kNotSearchedTitle);
  if (!self || !IsLoaded()) return;
  StoreFoundCompanies(search_.companies, [] { DoEvents(); });
  if (!self || !IsLoaded()) return;
  if (g.PeriodsChanged != 0) {
    Timer1.SetInterval(kStaleListTimerInterval);
    g.PeriodsChanged = 0;
  } else {
    Timer1.SetInterval(kTimerInterval);
  }
  MakeProgramFolderCurrent();
  if (Trim(g.HoldSysInfoData).empty()) g.HoldSysInfoData = g.HoldSysInfoProg;
}

namespace {

// The road moves on from the data-path screen to the company selection: the data-path
// screen goes out of sight. It stays loaded, so a way back to it (nothing found, the main
// menu's data path) shows it as it was; nothing else brings it up behind the others.
void HideDataPathScreen() {
  if (frmSysInfo* dataPath = Forms::Find<frmSysInfo>()) dataPath->Hide();
}

}  // namespace

void frmCopyR::HandOverToDataPathScreen() {
  Timer1.SetInterval(0);
  g.StartupState = 7;
  Forms::Unload(this);
  if (auto* dataPath = Forms::Get<frmSysInfo>(); dataPath->IsLoaded()) {
    dataPath->SetWindowState(WindowState::Maximized);
    dataPath->Show();
  }
  MakeProgramFolderCurrent();
}

// The company selection screen comes up (with nothing to list) and its choice of a folder
// for a new company runs at once, starting in the data folder; a cancelled choice leaves
// the user on the company selection, which offers the new company and the data path again.
void frmCopyR::HandOverToNewCompanySetup() {
  Timer1.SetInterval(0);
  g.StartupState = 7;
  Forms::Unload(this);
  MakeProgramFolderCurrent();
  Forms::Unload<frmCoSelect>();
  frmCoSelect* selection = Forms::Get<frmCoSelect>();
  if (!selection->IsLoaded()) return;
  HideDataPathScreen();
  selection->SetWindowState(WindowState::Maximized);
  selection->Show();
  selection->Command2_Click();
}

void frmCopyR::Timer1_Timer() {
  Timer1.SetInterval(0);
  g.HoldGetCoinfoWhereFrom = "frmCopyR-1";
  // A company list that cannot be read was reported by the reader; the selection shows
  // what was found.
  if (!Getcoinfodatname().ok) LogTrace(" frmCopyR: the company search did not complete");
  Forms::Unload(this);
  // A fresh company selection screen, so that its load builds the tree from this search.
  Forms::Unload<frmCoSelect>();
  frmCoSelect* selection = Forms::Get<frmCoSelect>();
  if (selection->IsLoaded() && selection->TreeItemCount() > 0) {
    HideDataPathScreen();
    selection->SetWindowState(WindowState::Maximized);
    selection->Show();
    return;
  }
  // Every company found had an incomplete setup file: nothing to choose from.
  ClearFoundCompanyEntries();
  Forms::Unload<frmCoSelect>();
  if (auto* dataPath = Forms::Get<frmSysInfo>(); dataPath->IsLoaded()) {
    dataPath->SetWindowState(WindowState::Maximized);
    dataPath->Show();
  }
}

}  // namespace tw
