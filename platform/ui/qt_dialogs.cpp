#include "platform/ui/qt_dialogs.h"

#include <algorithm>

#include <QApplication>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTreeView>

#include "platform/fs/path.h"
#include "platform/ui/qt_text.h"

namespace tw {

namespace {

// A box whose buttons leave no "no choice" answer (Yes/No, Abort/Retry/Ignore) ignores
// Escape and the window's close button: the user has to pick one of its buttons.
class RuntimeMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;
  bool mustChoose = false;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (mustChoose && event->key() == Qt::Key_Escape) {
      event->accept();
      return;
    }
    QMessageBox::keyPressEvent(event);
  }
  void closeEvent(QCloseEvent* event) override {
    if (mustChoose) {
      event->ignore();
      return;
    }
    QMessageBox::closeEvent(event);
  }
};

// While a dialog is up the arrow pointer shows, whatever pointer the screens have.
class ArrowWhileDialog {
 public:
  ArrowWhileDialog() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
  ~ArrowWhileDialog() { QApplication::restoreOverrideCursor(); }
  ArrowWhileDialog(const ArrowWhileDialog&) = delete;
  ArrowWhileDialog& operator=(const ArrowWhileDialog&) = delete;
};

// Enter in a file dialog's list of files with no file or folder of the folder shown current
// (an empty folder just gone into) presses the dialog's Open (or Save) button, as Enter in
// the name field does: the list itself would take the key and do nothing.
class EnterInListPressesAccept : public QObject {
 public:
  EnterInListPressesAccept(QFileDialog* dialog, QAbstractItemView* list) : QObject(list), dialog_(dialog) {
    list->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    auto* list = static_cast<QAbstractItemView*>(watched);
    const QModelIndex current = list->currentIndex();
    if (current.isValid() && current.parent() == list->rootIndex()) return false;  // the list opens it
    auto* buttons = dialog_->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QPushButton* accept = buttons == nullptr ? nullptr
                          : buttons->button(dialog_->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                                             : QDialogButtonBox::Open);
    if (accept != nullptr && accept->isEnabled()) accept->click();
    return true;
  }

 private:
  QFileDialog* dialog_;
};

// A file dialog in which a folder's path typed in the name field and taken by Open or Enter
// goes into that folder and leaves the name field with the proposed name (empty when none),
// as going into it from the list does: the path left in the field would grey out Open there,
// and Enter would then do nothing. A Save As that asks before replacing a file asks it
// itself, through the dialog service, about the file the writer would replace: an entry at
// the name in any letter case ("NOTES.TXT" typed beside Notes.txt replaces Notes.txt), named
// as the folder spells it (Qt's own question sees the exact name only); No leaves the dialog
// open for another name.
class TypedFolderGoesIn : public QFileDialog {
 public:
  TypedFolderGoesIn(QWidget* parent, const QString& caption) : QFileDialog(parent, caption) {}
  void SetProposedName(const QString& bare) { proposed_ = bare; }
  void SetAskBeforeReplacing(bool ask) { askBeforeReplacing_ = ask; }

  void accept() override {
    auto* nameField = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString typed = nameField != nullptr ? nameField->text().trimmed() : QString();
    if (fileMode() == QFileDialog::AnyFile && !typed.isEmpty()) {
      const QFileInfo info(QDir(directory()).filePath(QDir::fromNativeSeparators(typed)));
      if (info.isDir()) {
        setDirectory(info.absoluteFilePath());
        nameField->setText(proposed_);
        emit directoryEntered(directory().absolutePath());
        return;
      }
    }
    if (askBeforeReplacing_ && acceptMode() == QFileDialog::AcceptSave && !MayReplaceChosenFile()) return;
    QFileDialog::accept();
  }

 private:
  // False when the user keeps the file already at the name chosen (in any letter case).
  bool MayReplaceChosenFile() {
    const QStringList files = selectedFiles();
    if (files.isEmpty()) return true;
    const QFileInfo chosen(files.front());
    const QString folder = QDir::toNativeSeparators(chosen.absolutePath());
    if (!FitsProgramText(folder) || !FitsProgramText(chosen.fileName())) return true;  // refused after the dialog
    const String onDisk = FindEntryNoCase(FromQString(folder), FromQString(chosen.fileName()));
    if (onDisk.empty()) return true;
    return MsgBox("The folder " + FromQString(folder) + " already holds " + onDisk + ".\r\n\r\nReplace it?",
                  vbYesNo + vbQuestion + vbDefaultButton2, "Replace " + onDisk + "?") == vbYes;
  }

  QString proposed_;
  bool askBeforeReplacing_ = false;
};

QString QtPath(const String& path) {
  QString p = ToQString(path);
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return p;
}

// The desktop a box is shown on: the parent's screen, else the primary one.
QRect AvailableScreenArea(const QWidget* parent) {
  QScreen* screen = parent != nullptr ? parent->screen() : nullptr;
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// What the box's grid gives to other than its text on a line: the icon's column, the
// spacing beside it and the margins.
int MessageBoxIconColumn(const QMessageBox& box, const QGridLayout& grid) {
  int taken = grid.contentsMargins().left() + grid.contentsMargins().right();
  if (const auto* icon = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
    taken += icon->sizeHint().width() + std::max(0, grid.horizontalSpacing());
  return taken;
}

// A text taller than the screen leaves room for goes into a scrolling frame of the height
// there is room for, so that the box and its buttons stay on the screen (the summary of a
// batch over many companies). A shorter text stays as the box lays it out.
void ScrollTallText(QMessageBox& box, QWidget* parent) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (grid == nullptr || label == nullptr) return;
  const QRect area = AvailableScreenArea(parent);
  const int room = MessageBoxTextRoom(area.height());
  // Whether the text fits is measured at the width the box itself wraps it to: half the
  // screen, at most 500 pixels, less the icon's column and the margins. Measured wider, a
  // text a little under the room there wraps to far more lines in the box.
  const int wrapped = std::max(120, MessageBoxWrapWidth(area.width()) - MessageBoxIconColumn(box, *grid));
  const QFontMetrics metrics(label->font());
  const int height = metrics.boundingRect(QRect(0, 0, wrapped, 1 << 24), Qt::TextWordWrap, label->text()).height();
  if (height <= room) return;
  // The scrolling frame is a little wider than the box would be, so a list of long lines
  // wraps less.
  const int width = std::max(200, std::min(area.width() * 3 / 5, 720));
  const int index = grid->indexOf(label);
  if (index < 0) return;
  int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
  grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
  grid->removeWidget(label);
  auto* scroll = new QScrollArea(&box);
  scroll->setObjectName(QStringLiteral("tw_msgbox_scroll"));
  scroll->setWidgetResizable(true);
  label->setWordWrap(true);
  label->setTextInteractionFlags(label->textInteractionFlags() | Qt::TextSelectableByMouse);
  scroll->setWidget(label);
  scroll->setFixedHeight(room);
  scroll->setMinimumWidth(width + scroll->verticalScrollBar()->sizeHint().width() + 2 * scroll->frameWidth() + 8);
  grid->addWidget(scroll, row, column, rowSpan, columnSpan);
}

}  // namespace

int MessageBoxTextRoom(int screenHeight) { return std::max(120, screenHeight * 3 / 5); }

int MessageBoxWrapWidth(int screenWidth) { return std::min(screenWidth / 2, 500); }

QMessageBox::StandardButton StandardButtonOf(int answer) {
  switch (answer) {
    case vbOK: return QMessageBox::Ok;
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    case vbNo: return QMessageBox::No;
    default: return QMessageBox::NoButton;
  }
}

int MsgBoxAnswerOf(QMessageBox::StandardButton button) {
  switch (button) {
    case QMessageBox::Ok: return vbOK;
    case QMessageBox::Cancel: return vbCancel;
    case QMessageBox::Abort: return vbAbort;
    case QMessageBox::Retry: return vbRetry;
    case QMessageBox::Ignore: return vbIgnore;
    case QMessageBox::Yes: return vbYes;
    case QMessageBox::No: return vbNo;
    default: return 0;
  }
}

int MessageBoxTitleWidth(const QString& title, const QFont& font) {
  QFont titleFont = font;
  titleFont.setBold(true);  // window managers draw titles bold as often as not
  // The frame's buttons (close, and on some desktops more) and its margins.
  constexpr int kFrameButtons = 120;
  return QFontMetrics(titleFont).horizontalAdvance(title) + kFrameButtons;
}

std::unique_ptr<QMessageBox> BuildMessageBox(const String& prompt, int buttons, const String& title,
                                             QWidget* parent) {
  auto box = std::make_unique<RuntimeMessageBox>(parent);
  box->setWindowTitle(ToQString(title));
  box->setTextFormat(Qt::PlainText);
  box->setText(ToQStringLines(prompt));
  switch (MsgBoxIcon(buttons)) {
    case vbCritical: box->setIcon(QMessageBox::Critical); break;
    case vbQuestion: box->setIcon(QMessageBox::Question); break;
    case vbExclamation: box->setIcon(QMessageBox::Warning); break;
    case vbInformation: box->setIcon(QMessageBox::Information); break;
    default: box->setIcon(QMessageBox::NoIcon); break;
  }
  // A short text would make the box narrower than its title, which the window frame then
  // cuts ("No LIFO hi... file exists"): the box is at least as wide as the title needs.
  if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
    const int titleWidth = MessageBoxTitleWidth(box->windowTitle(), box->font());
    grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0,
                  1, grid->columnCount());
  }
  ScrollTallText(*box, parent);
  std::vector<int> answers = MsgBoxAnswers(buttons);
  QMessageBox::StandardButtons set;
  for (int a : answers) set |= StandardButtonOf(a);
  box->setStandardButtons(set);
  box->setDefaultButton(StandardButtonOf(answers[static_cast<size_t>(MsgBoxDefaultIndex(buttons))]));
  int kind = MsgBoxButtonSet(buttons);
  if (kind == vbYesNo || kind == vbAbortRetryIgnore) {
    box->mustChoose = true;
    box->setWindowFlag(Qt::WindowCloseButtonHint, false);
  } else {
    // The box closes without a choice as its Cancel button (OK on an OK-only box).
    box->setEscapeButton(StandardButtonOf(MsgBoxSafeAnswer(buttons)));
  }
  return box;
}

QStringList FileDialogNameFilters(const std::vector<FileFilter>& filters) {
  QStringList list;
  for (const FileFilter& f : filters) {
    QStringList patterns;
    for (QString p : ToQString(f.pattern).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      p = p.trimmed();
      if (p.isEmpty()) continue;
      patterns << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
    }
    if (patterns.isEmpty()) patterns << QStringLiteral("*");
    list << ToQString(f.description) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  if (list.isEmpty()) list << QStringLiteral("All files (*)");
  return list;
}

std::unique_ptr<QFileDialog> BuildFileDialog(const FileDialogRequest& r, QWidget* parent) {
  auto typedFolder = std::make_unique<TypedFolderGoesIn>(parent, ToQString(r.title));
  TypedFolderGoesIn* goesIn = typedFolder.get();
  std::unique_ptr<QFileDialog> d = std::move(typedFolder);
  d->setOption(QFileDialog::DontUseNativeDialog, true);
  d->setOption(QFileDialog::HideNameFilterDetails, true);
  if (r.kind == FileDialogKind::Save) {
    d->setAcceptMode(QFileDialog::AcceptSave);
    d->setFileMode(QFileDialog::AnyFile);
    // Never Qt's own question (exact names only, past the dialog service): the dialog's own.
    d->setOption(QFileDialog::DontConfirmOverwrite, true);
    goesIn->SetAskBeforeReplacing((r.flags & kFileOverwritePrompt) != 0);
  } else {
    d->setAcceptMode(QFileDialog::AcceptOpen);
    // As the system dialog does, Open takes a typed name of a file not there yet unless the
    // caller asks for an existing one (a new company's folder holds no file at all).
    if (r.flags & kFileChooseFolder) {
      d->setFileMode(QFileDialog::Directory);
      d->setOption(QFileDialog::ShowDirsOnly, true);
    } else if (r.flags & kFileAllowMultiSelect)
      d->setFileMode(QFileDialog::ExistingFiles);
    else
      d->setFileMode((r.flags & kFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  }
  // Large enough that the list shows each file's size, type and date beside its name.
  d->setViewMode(QFileDialog::Detail);
  d->resize(kFileDialogWidth, kFileDialogHeight);
  KeepDialogOnScreen(d.get());  // smaller on a small screen, its buttons on it
  // The list's Size, Type and Date columns as wide as what they show, the name taking the
  // rest (the columns otherwise keep narrow default widths that cut their texts).
  if (auto* list = d->findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    for (int column = 0; column < header->count(); ++column)
      header->setSectionResizeMode(column, column == 0 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
  }
  // Start folder: the folder named, or the folder of the file named.
  QString dir = QtPath(r.initialDir);
  if (!dir.isEmpty()) {
    QFileInfo info(dir);
    if (info.isFile()) dir = info.absolutePath();
    if (QFileInfo(dir).isDir()) d->setDirectory(dir);
  }
  QStringList names = FileDialogNameFilters(r.filters);
  d->setNameFilters(names);
  if (r.filterIndex >= 1 && r.filterIndex <= names.size()) d->selectNameFilter(names[r.filterIndex - 1]);
  QString ext = ToQString(r.defaultExt).trimmed();
  if (ext.startsWith(QLatin1String("*."))) ext = ext.mid(2);
  if (ext.startsWith(QLatin1Char('.'))) ext = ext.mid(1);
  if (!ext.isEmpty() && !ext.contains(QLatin1Char('*')) && !ext.contains(QLatin1Char('?'))) d->setDefaultSuffix(ext);
  QString name = QtPath(r.fileName);
  if (!name.isEmpty() && !name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?'))) {
    d->selectFile(name);
    // The name proposed stays proposed in every folder the user goes into while the name
    // field is empty: Open in a new company's empty folder takes its setup file's name.
    auto* nameField = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString bare = QFileInfo(name).fileName();
    goesIn->SetProposedName(bare);
    if (nameField != nullptr && d->fileMode() == QFileDialog::AnyFile && !bare.isEmpty()) {
      QObject::connect(d.get(), &QFileDialog::directoryEntered, nameField, [nameField, bare] {
        if (nameField->text().trimmed().isEmpty()) nameField->setText(bare);
      });
    }
  }
  for (const char* list : {"treeView", "listView"})
    if (auto* view = d->findChild<QAbstractItemView*>(QLatin1String(list))) new EnterInListPressesAccept(d.get(), view);
  return d;
}

void FitDialogToScreen(QWidget* dialog, const QRect& available) {
  const QSize over = (dialog->frameGeometry().size() - available.size()).expandedTo(QSize(0, 0));
  if (over.width() > 0 || over.height() > 0) dialog->resize(dialog->size() - over);
}

namespace {
// Fits its dialog to the screen's free area whenever it is shown or resized (KeepDialogOnScreen).
class OnScreen : public QObject {
 public:
  explicit OnScreen(QWidget* dialog) : QObject(dialog), dialog_(dialog) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == dialog_ && (event->type() == QEvent::Show || event->type() == QEvent::Resize)) Keep();
    return false;
  }

 private:
  void Keep() {
    QScreen* screen = dialog_->screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect available = screen->availableGeometry();
    FitDialogToScreen(dialog_, available);
    const QRect frame = dialog_->frameGeometry();
    if (available.contains(frame)) return;
    const int x = std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width()));
    const int y = std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height()));
    dialog_->move(x, y);
  }
  QWidget* dialog_;
};
}  // namespace

void KeepDialogOnScreen(QWidget* dialog) { dialog->installEventFilter(new OnScreen(dialog)); }

QWidget* DialogParent() {
  if (QWidget* w = QApplication::activeModalWidget()) return w;
  if (QWidget* w = QApplication::activeWindow()) return w;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && qobject_cast<QMainWindow*>(w)) return w;
  return nullptr;
}

int QtDialogService::DoMsgBox(const String& prompt, int buttons, const String& title) {
  ArrowWhileDialog arrow;
  std::unique_ptr<QMessageBox> box = BuildMessageBox(prompt, buttons, title, DialogParent());
  box->exec();
  int answer = MsgBoxAnswerOf(box->standardButton(box->clickedButton()));
  return answer ? answer : MsgBoxSafeAnswer(buttons);
}

String QtDialogService::DoInputBox(const String& prompt, const String& title, const String& defaultText) {
  ArrowWhileDialog arrow;
  QInputDialog dialog(DialogParent());
  dialog.setWindowTitle(ToQString(title));
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setLabelText(ToQStringLines(prompt));
  if (QLabel* label = dialog.findChild<QLabel*>()) {
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
  }
  dialog.setTextValue(ToQString(defaultText));
  if (MultiLineInputWanted()) {
    // Room for a description of several lines: Enter starts a new line, OK takes the text.
    dialog.setOption(QInputDialog::UsePlainTextEditForTextInput, true);
    dialog.resize(kMultiLineInputWidth, kMultiLineInputHeight);
  }
  if (dialog.exec() != QDialog::Accepted) {
    SetInputBoxCancelled(true);
    return String();
  }
  return FromQString(dialog.textValue());
}

FileDialogResult QtDialogService::DoFileDialog(const FileDialogRequest& request) {
  ArrowWhileDialog arrow;
  std::unique_ptr<QFileDialog> dialog = BuildFileDialog(request, DialogParent());
  if (request.customize) request.customize(dialog.get());
  for (;;) {
    if (dialog->exec() != QDialog::Accepted) return FileDialogResult::Cancelled();
    QStringList files = dialog->selectedFiles();
    if (files.isEmpty()) return FileDialogResult::Cancelled();
    QString text = QDir::toNativeSeparators(files.front());
    if (files.size() > 1) {
      // Several files: the folder followed by the file names, separated by blanks.
      text = QDir::toNativeSeparators(QFileInfo(files.front()).absolutePath());
      for (const QString& f : files) text += QLatin1Char(' ') + QFileInfo(f).fileName();
    }
    if (FitsProgramText(text)) return FileDialogResult::Chosen(FromQString(text));
    // A name the program cannot keep would come back as another file's name ("?" for each
    // character it cannot hold): it is refused, and the dialog shown again. The refusal
    // shows the name as the user picked it (program text could not hold it either).
    std::unique_ptr<QMessageBox> box =
        BuildMessageBox(String(), vbOKOnly + vbExclamation, "FILE NAME NOT USABLE", DialogParent());
    box->setText(QStringLiteral("The name \"") + QFileInfo(files.front()).fileName() +
                 QStringLiteral("\" holds characters this program cannot keep in a file name (it keeps names "
                                "in the Western European character set, Windows-1252).\n\nChoose or type "
                                "another name."));
    box->exec();
  }
}

}  // namespace tw
