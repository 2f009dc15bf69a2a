// The real dialogs: how a style value lays out a message box, file dialog set-up, and
// the real service answering through dialogs that a timer closes.
#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

#include "platform/ui/qt_dialogs.h"
#include "platform/ui/qt_text.h"
#include "tests/support/scoped_dialogs_and_folder.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace tw {
namespace {

struct BoxCase {
  int buttons;
  QMessageBox::StandardButtons expected;
  QMessageBox::StandardButton defaultButton;
  QMessageBox::Icon icon;
  QMessageBox::StandardButton escape;  // NoButton: Escape and close do nothing
};

TEST(QtMessageBox, ButtonSetsDefaultsIconsAndEscapeFollowTheStyle) {
  using QMB = QMessageBox;
  const BoxCase cases[] = {
      {vbOKOnly, QMB::Ok, QMB::Ok, QMB::NoIcon, QMB::Ok},
      {vbOKCancel | vbInformation, QMB::Ok | QMB::Cancel, QMB::Ok, QMB::Information, QMB::Cancel},
      {vbAbortRetryIgnore | vbCritical | vbDefaultButton2, QMB::Abort | QMB::Retry | QMB::Ignore, QMB::Retry,
       QMB::Critical, QMB::NoButton},
      {vbYesNoCancel | vbExclamation | vbDefaultButton3, QMB::Yes | QMB::No | QMB::Cancel, QMB::Cancel, QMB::Warning,
       QMB::Cancel},
      {vbYesNo | vbQuestion | vbDefaultButton2, QMB::Yes | QMB::No, QMB::No, QMB::Question, QMB::NoButton},
      {vbRetryCancel, QMB::Retry | QMB::Cancel, QMB::Retry, QMB::NoIcon, QMB::Cancel},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.buttons);
    auto box = BuildMessageBox("Prompt", c.buttons, "Title");
    EXPECT_EQ(box->standardButtons(), c.expected);
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->standardButton(box->defaultButton()), c.defaultButton);
    EXPECT_EQ(box->icon(), c.icon);
    QAbstractButton* escape = box->escapeButton();
    EXPECT_EQ(escape ? box->standardButton(escape) : QMB::NoButton, c.escape);
  }
}

TEST(QtMessageBox, TextIsPlainWithLineBreaksAndConvertedFromCp1252) {
  auto box = BuildMessageBox("Saving will overwrite \x93history\x94.\r\n\r\n<b>Sure?</b>", vbYesNo, "Caf\xE9");
  EXPECT_EQ(box->textFormat(), Qt::PlainText);
  EXPECT_EQ(box->text(), QString::fromUtf8("Saving will overwrite \u201Chistory\u201D.\n\n<b>Sure?</b>"));
  EXPECT_EQ(box->windowTitle(), QString::fromUtf8("Caf\u00E9"));
}

TEST(QtMessageBox, AShortTextLeavesTheBoxWideEnoughForItsTitle) {
  for (const char* title : {"No LIFO history file exists", "Tarnwick Problem Log"}) {
    SCOPED_TRACE(title);
    auto box = BuildMessageBox("Do you want to create history file?", vbYesNo, title);
    box->show();
    QApplication::processEvents();
    EXPECT_GE(box->width(), MessageBoxTitleWidth(QString::fromUtf8(title), box->font()));
    box->hide();
  }
}

// A text taller than the screen has room for (a batch's summary over many companies, each
// line long enough to wrap) scrolls in a frame: the box, its OK button included, stays on the
// screen, and the whole text is there to scroll to. A short text is laid out as before.
TEST(QtMessageBox, ATextTallerThanTheScreenScrollsAndTheButtonsStayOnTheScreen) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  String tall = "Calculate and close for the companies in C:\\DATA:\r\n60 failed.\r\n\r\n";
  for (int i = 1; i <= 60; ++i)
    tall += "C:\\DATA\\COMPANY" + std::to_string(i) + ": failed - its current LIFO inputs file could not be read: "
            "line 7 has 7 values for pool 4 where its list of data fields names 6\r\n";
  for (const String& text : {tall, String("Done.")}) {
    auto box = BuildMessageBox(text, vbOKOnly + vbExclamation, "BATCH RUN SUMMARY");
    box->show();
    QApplication::processEvents();
    auto* scroll = box->findChild<QScrollArea*>(QStringLiteral("tw_msgbox_scroll"));
    if (text == "Done.") {
      EXPECT_EQ(scroll, nullptr);
    } else {
      ASSERT_NE(scroll, nullptr);
      EXPECT_LE(box->height(), area.height());
      EXPECT_EQ(scroll->height(), MessageBoxTextRoom(area.height()));
      EXPECT_GT(scroll->widget()->height(), scroll->viewport()->height());  // more to scroll to
      EXPECT_EQ(box->text(), ToQStringLines(text));                         // the whole text
      QAbstractButton* ok = box->button(QMessageBox::Ok);
      ASSERT_NE(ok, nullptr);
      const QPoint okBottom = ok->mapTo(box.get(), QPoint(0, ok->height()));
      EXPECT_LE(okBottom.y(), box->height());
    }
    box->hide();
  }
}

// Whether a text scrolls is decided at the width the box wraps it to: a text of any length
// (up to past the room) either fits the text's room as the box lays it out or
// scrolls, and the box with its OK button stays on the screen. Lines a little under the
// room at a wider measure were left unscrolled and pushed OK off the screen.
TEST(QtMessageBox, EveryLengthOfTextFitsItsRoomOrScrollsWithOkOnTheScreen) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const int room = MessageBoxTextRoom(area.height());
  const String row = "Row 24: 10610112 WOOD PRODUCTS AND MILLWORK, $47,600.00: no pool takes its FIFO dollars";
  String text = "These rows of the data input sheet hold FIFO dollars that no pool would take:\r\n";
  for (int rows = 1; rows <= 30; ++rows) {
    text += row + "\r\n";
    SCOPED_TRACE(rows);
    auto box = BuildMessageBox(text, vbOKOnly + vbExclamation, "IPIC DATA INPUT");
    box->show();
    QApplication::processEvents();
    EXPECT_LE(box->height(), area.height());
    if (box->findChild<QScrollArea*>(QStringLiteral("tw_msgbox_scroll")) == nullptr) {
      const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      ASSERT_NE(label, nullptr);
      EXPECT_LE(label->height(), room);
    }
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    ASSERT_NE(ok, nullptr);
    EXPECT_LE(ok->mapTo(box.get(), QPoint(0, ok->height())).y(), box->height());
    box->hide();
  }
}

TEST(QtMessageBox, AnswerMappingCoversEveryButton) {
  for (int answer : {vbOK, vbCancel, vbAbort, vbRetry, vbIgnore, vbYes, vbNo})
    EXPECT_EQ(MsgBoxAnswerOf(StandardButtonOf(answer)), answer);
  EXPECT_EQ(MsgBoxAnswerOf(QMessageBox::Close), 0);
}

TEST(QtFileDialog, FiltersBecomeNameFilters) {
  EXPECT_EQ(FileDialogNameFilters({{"Excel files(.xls)", "*.xls"}, {"ALL FILES", "*.*"}}),
            (QStringList{"Excel files(.xls) (*.xls)", "ALL FILES (*)"}));
  EXPECT_EQ(FileDialogNameFilters({{"Workbooks", "*.xls;*.xlsx"}, {"Everything", ""}}),
            (QStringList{"Workbooks (*.xls *.xlsx)", "Everything (*)"}));
  EXPECT_EQ(FileDialogNameFilters({}), QStringList{"All files (*)"});
}

TEST(QtFileDialog, RequestSetsModeFolderNameSuffixAndOverwritePrompt) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QString existing = dir.filePath("Report16.xls");
  QFile(existing).open(QIODevice::WriteOnly);

  FileDialogRequest save;
  save.kind = FileDialogKind::Save;
  save.title = "Save Report 16";
  save.initialDir = FromQString(existing);  // a file path starts in its folder
  save.filters = {{"Excel files(.xls)", "*.xls"}, {"ALL FILES", "*.*"}};
  save.filterIndex = 2;
  save.fileName = "Report16.xls";
  save.defaultExt = "*.xls";
  auto d = BuildFileDialog(save);
  EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
  EXPECT_EQ(d->windowTitle(), "Save Report 16");
  EXPECT_EQ(QDir(d->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
  EXPECT_EQ(d->defaultSuffix(), "xls");
  EXPECT_EQ(d->selectedNameFilter(), "ALL FILES");  // the patterns are not shown
  EXPECT_TRUE(d->testOption(QFileDialog::DontConfirmOverwrite));
  save.flags = kFileOverwritePrompt;  // asked by the dialog itself, never by Qt's own question
  EXPECT_TRUE(BuildFileDialog(save)->testOption(QFileDialog::DontConfirmOverwrite));

  FileDialogRequest open;
  open.initialDir = FromQString(dir.path());
  open.fileName = "*.*";  // a wildcard proposes no name
  open.defaultExt = "*.*";
  auto o = BuildFileDialog(open);
  EXPECT_EQ(o->acceptMode(), QFileDialog::AcceptOpen);
  EXPECT_EQ(o->fileMode(), QFileDialog::AnyFile);  // a name may be typed, as in the system dialog
  EXPECT_EQ(o->defaultSuffix(), "");
  open.flags = kFileMustExist;
  EXPECT_EQ(BuildFileDialog(open)->fileMode(), QFileDialog::ExistingFile);
  open.flags = kFileAllowMultiSelect;
  EXPECT_EQ(BuildFileDialog(open)->fileMode(), QFileDialog::ExistingFiles);
}

// Answers every message box with `answer` and notes it.
class AnsweringBoxes : public DialogService {
 public:
  int answer = vbNo;
  std::vector<std::string> boxes;  // "<title>: <text>"

 protected:
  int DoMsgBox(const String& prompt, int, const String& title) override {
    boxes.push_back(title + ": " + prompt);
    return answer;
  }
  String DoInputBox(const String&, const String&, const String&) override { return String(); }
  FileDialogResult DoFileDialog(const FileDialogRequest&) override { return FileDialogResult::Cancelled(); }
};

// A Save As that asks before replacing a file asks once, through the dialog service, about
// the file the writer would replace: one at the name in any letter case, named as the folder
// spells it. No leaves the dialog open, Yes takes the name; a new name, or a Save As that does
// not ask, is taken without a question.
TEST(QtFileDialog, SaveAsksBeforeReplacingAFileOfThatNameInAnyLetterCase) {
  struct Case {
    const char* what;
    long flags;
    const char* typed;
    int answer;
    bool asked;
    bool taken;
  };
  const Case cases[] = {
      {"another letter case, No", kFileOverwritePrompt, "NOTES.TXT", vbNo, true, false},
      {"another letter case, Yes", kFileOverwritePrompt, "NOTES.TXT", vbYes, true, true},
      {"the same name, No", kFileOverwritePrompt, "Notes.txt", vbNo, true, false},
      {"a new name", kFileOverwritePrompt, "new.txt", vbNo, false, true},
      {"a Save As that does not ask", 0, "NOTES.TXT", vbNo, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile(dir.filePath("Notes.txt")).open(QIODevice::WriteOnly);
    AnsweringBoxes boxes;
    boxes.answer = c.answer;
    const tw::test_support::ScopedDialogsAndFolder restore(&boxes);
    FileDialogRequest save;
    save.kind = FileDialogKind::Save;
    save.initialDir = FromQString(dir.path());
    save.fileName = c.typed;
    save.flags = c.flags;
    auto d = BuildFileDialog(save);
    QMetaObject::invokeMethod(d.get(), "accept");  // Save pressed
    EXPECT_EQ(d->result() == QDialog::Accepted, c.taken);
    if (c.asked) {
      ASSERT_EQ(boxes.boxes.size(), 1u);
      const std::string folder = QDir::toNativeSeparators(dir.path()).toStdString();
      EXPECT_EQ(boxes.boxes[0], "Replace Notes.txt?: The folder " + folder + " already holds Notes.txt.\r\n\r\nReplace it?");
    } else {
      EXPECT_EQ(boxes.boxes, std::vector<std::string>{});
    }
  }
}

TEST(QtFileDialog, OpensInTheDetailViewLargeEnoughForItsColumns) {
  for (FileDialogKind kind : {FileDialogKind::Open, FileDialogKind::Save}) {
    FileDialogRequest r;
    r.kind = kind;
    auto d = BuildFileDialog(r);
    EXPECT_EQ(d->viewMode(), QFileDialog::Detail);
    EXPECT_GE(d->width(), 860);
    EXPECT_GE(d->height(), 500);
  }
}

// A new company's folder is empty: Open there takes the proposed setup file's name, so
// the user reaches the new-company question.
TEST(QtFileDialog, OpenInAnEmptyFolderTakesTheProposedName) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  FileDialogRequest r;
  r.initialDir = FromQString(dir.path());
  r.fileName = "Coinfow.dat";
  r.filters = {{"COMPANY DATA FILES", "Coinfow.dat"}, {"ALL FILES", "*.*"}};
  auto d = BuildFileDialog(r);
  QMetaObject::invokeMethod(d.get(), "accept");  // Open pressed
  EXPECT_EQ(d->result(), QDialog::Accepted);
  ASSERT_EQ(d->selectedFiles().size(), 1);
  EXPECT_EQ(QFileInfo(d->selectedFiles().front()).fileName(), "Coinfow.dat");
  EXPECT_EQ(QFileInfo(d->selectedFiles().front()).absoluteDir().canonicalPath(), QDir(dir.path()).canonicalPath());

}

// Going into a new company's empty folder from the folder the dialog starts in, the user
// takes the proposed setup file's name there by Open, or by Enter in the (empty) list of
// files; a name field emptied before going in gets the proposed name back.
TEST(QtFileDialog, AnEmptyFolderGoneIntoTakesTheProposedNameByOpenOrEnter) {
  struct Case {
    bool nameEmptiedFirst;
    bool enterInList;  // else the Open button
  };
  for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
    SCOPED_TRACE(std::string(c.nameEmptiedFirst ? "name emptied, " : "name kept, ") +
                 (c.enterInList ? "Enter in the list" : "Open"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("NEWCO")));
    FileDialogRequest r;
    r.initialDir = FromQString(dir.path());
    r.fileName = "Coinfow.dat";
    r.filters = {{"COMPANY DATA FILES", "Coinfow.dat"}, {"ALL FILES", "*.*"}};
    auto d = BuildFileDialog(r);
    auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* list = d->findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* buttons = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_TRUE(name != nullptr && list != nullptr && buttons != nullptr);
    if (c.nameEmptiedFirst) name->clear();
    // The folder opened from the list, as a double-click or Enter on it does.
    auto* files = qobject_cast<QFileSystemModel*>(list->model());
    ASSERT_NE(files, nullptr);
    emit list->activated(files->index(dir.path() + QStringLiteral("/NEWCO")));
    ASSERT_EQ(QDir(d->directory()).canonicalPath(), QDir(dir.path() + QStringLiteral("/NEWCO")).canonicalPath());
    EXPECT_EQ(name->text(), "Coinfow.dat");
    QPushButton* open = buttons->button(QDialogButtonBox::Open);
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->isEnabled());
    if (c.enterInList) {
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(list, &enter);
    } else {
      open->click();
    }
    EXPECT_EQ(d->result(), QDialog::Accepted);
    ASSERT_EQ(d->selectedFiles().size(), 1);
    EXPECT_EQ(QFileInfo(d->selectedFiles().front()).fileName(), "Coinfow.dat");
    EXPECT_EQ(QFileInfo(d->selectedFiles().front()).absoluteDir().canonicalPath(),
              QDir(dir.path() + QStringLiteral("/NEWCO")).canonicalPath());
  }
}

// A new company's empty folder typed in the name field, its full path or its name in the
// folder shown, and taken by Enter there: the dialog goes into it and the name field holds
// the proposed setup file's name, so Open is pressed and a second Enter takes it.
TEST(QtFileDialog, AnEmptyFolderTypedInTheNameFieldIsGoneIntoAndEnterTakesTheProposedName) {
  for (const bool fullPath : {true, false}) {
    SCOPED_TRACE(fullPath ? "full path" : "name in the folder shown");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("NEWCO")));
    const QString folder = QDir(dir.path() + QStringLiteral("/NEWCO")).canonicalPath();
    FileDialogRequest r;
    r.initialDir = FromQString(dir.path());
    r.fileName = "Coinfow.dat";
    r.filters = {{"COMPANY DATA FILES", "Coinfow.dat"}, {"ALL FILES", "*.*"}};
    auto d = BuildFileDialog(r);
    auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* buttons = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_TRUE(name != nullptr && buttons != nullptr);
    QPushButton* open = buttons->button(QDialogButtonBox::Open);
    ASSERT_NE(open, nullptr);
    d->show();
    auto pressEnter = [name] {
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(name, &enter);
    };
    name->setText(fullPath ? folder : QStringLiteral("NEWCO"));
    pressEnter();
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_EQ(QDir(d->directory()).canonicalPath(), folder);
    EXPECT_EQ(name->text(), "Coinfow.dat");
    EXPECT_TRUE(open->isEnabled());
    pressEnter();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    ASSERT_EQ(d->selectedFiles().size(), 1);
    EXPECT_EQ(QFileInfo(d->selectedFiles().front()).fileName(), "Coinfow.dat");
    EXPECT_EQ(QFileInfo(d->selectedFiles().front()).absoluteDir().canonicalPath(), folder);
  }
}

// Presses a button of the message box the real service shows next.
void PressWhenShown(QMessageBox::StandardButton button) {
  QTimer::singleShot(0, [button] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    if (button == QMessageBox::NoButton)
      box->defaultButton()->click();
    else
      box->button(button)->click();
  });
}

TEST(QtDialogService, MsgBoxReturnsTheButtonPressed) {
  QtDialogService service;
  const tw::test_support::ScopedDialogsAndFolder restore(&service);
  PressWhenShown(QMessageBox::Yes);
  EXPECT_EQ(MsgBox("Create?", vbYesNo | vbDefaultButton2, "Q"), vbYes);
  PressWhenShown(QMessageBox::NoButton);  // the default button
  EXPECT_EQ(MsgBox("Create?", vbYesNo | vbDefaultButton2, "Q"), vbNo);
  PressWhenShown(QMessageBox::Ignore);
  EXPECT_EQ(MsgBox("Failed", vbAbortRetryIgnore, "Q"), vbIgnore);
}

TEST(QtDialogService, EscapeAndCloseAnswerCancelOrAreRefusedWhenTheBoxHasNoCancel) {
  QtDialogService service;
  const tw::test_support::ScopedDialogsAndFolder restore(&service);
  auto escapeThenClose = [](bool thenYes) {
    QTimer::singleShot(0, [thenYes] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(box, &esc);
      if (!thenYes) return;
      box->close();
      EXPECT_TRUE(box->isVisible());  // a Yes/No box wants an answer
      box->button(QMessageBox::Yes)->click();
    });
  };
  escapeThenClose(false);
  EXPECT_EQ(MsgBox("Save first?", vbYesNoCancel, "Q"), vbCancel);
  escapeThenClose(false);
  EXPECT_EQ(MsgBox("Done.", vbOKOnly, "Q"), vbOK);
  escapeThenClose(true);
  EXPECT_EQ(MsgBox("Overwrite?", vbYesNo | vbDefaultButton2, "Q"), vbYes);
}

// A file name program text cannot hold ("?" for each such character would name another
// file) is refused with a message, and the dialog comes back; a name it holds is taken.
TEST(QtDialogService, AFileNameTheProgramCannotKeepIsRefusedAndTheDialogShownAgain) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QtDialogService service;
  const tw::test_support::ScopedDialogsAndFolder restore(&service);
  int refusals = 0;
  QString chosen = dir.path() + QString::fromUtf8("/\xE6\x97\xA5\xE6\x9C\xAC.txt");
  std::function<void()> answer;
  answer = [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      EXPECT_EQ(box->windowTitle(), "FILE NAME NOT USABLE");
      EXPECT_TRUE(box->text().contains("cannot keep")) << box->text().toStdString();
      // The name as the user picked it, not bent into "??.txt".
      EXPECT_TRUE(box->text().startsWith(QString::fromUtf8("The name \"\xE6\x97\xA5\xE6\x9C\xAC.txt\" holds")))
          << box->text().toStdString();
      ++refusals;
      chosen = dir.path() + QString::fromUtf8("/caf\xC3\xA9.txt");
      box->button(QMessageBox::Ok)->click();
      QTimer::singleShot(0, answer);
      return;
    }
    auto* d = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(d, nullptr);
    const bool refusalComes = refusals == 0;
    d->selectFile(chosen);
    QMetaObject::invokeMethod(d, "accept");  // Save pressed
    if (refusalComes) QTimer::singleShot(0, answer);
  };
  QTimer::singleShot(0, answer);
  const FileDialogResult r = SaveFileDialog("Save As", FromQString(dir.path()), {});
  EXPECT_EQ(refusals, 1);
  ASSERT_FALSE(r.cancelled);
  EXPECT_EQ(r.path, FromQString(dir.path()) + "/caf\xE9.txt");
}

TEST(QtDialogService, InputBoxReturnsTypedTextOrEmptyOnCancel) {
  QtDialogService service;
  const tw::test_support::ScopedDialogsAndFolder restore(&service);
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Tarnwick Problem Log");
    EXPECT_EQ(d->textValue(), "old");
    d->setTextValue(QString::fromUtf8("na\u00EFve"));
    d->accept();
  });
  EXPECT_EQ(InputBox("Describe the problem", "Tarnwick Problem Log", "old"), "na\xEFve");
  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
  EXPECT_EQ(InputBox("Describe the problem", "Tarnwick Problem Log", "old"), "");
}

TEST(QtDialogService, MultiLineInputBoxTakesSeveralLinesAndAPlainInputBoxStaysOneLine) {
  QtDialogService service;
  const tw::test_support::ScopedDialogsAndFolder restore(&service);
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->testOption(QInputDialog::UsePlainTextEditForTextInput));
    EXPECT_GE(d->width(), kMultiLineInputWidth);
    d->setTextValue(QStringLiteral("first line\nsecond line"));
    d->accept();
  });
  EXPECT_EQ(MultiLineInputBox("Describe the problem", "Tarnwick Problem Log"), "first line\nsecond line");
  EXPECT_FALSE(InputBoxCancelled());
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->testOption(QInputDialog::UsePlainTextEditForTextInput));
    d->reject();
  });
  EXPECT_EQ(InputBox("Name", "Q", ""), "");
  EXPECT_TRUE(InputBoxCancelled());
}

}  // namespace
}  // namespace tw
