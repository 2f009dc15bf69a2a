// The real dialog service: Qt message boxes, input boxes and file dialogs.
#pragma once
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>
#include <memory>

#include "platform/basic/dialogs.h"

class QWidget;

namespace tw {

class QtDialogService : public DialogService {
 protected:
  int DoMsgBox(const String& prompt, int buttons, const String& title) override;
  String DoInputBox(const String& prompt, const String& title, const String& defaultText) override;
  FileDialogResult DoFileDialog(const FileDialogRequest& request) override;
};

// The building blocks of the real service, also used by tests to inspect a dialog
// without running it.

// A message box laid out for a style value: its buttons in the runtime's order, the
// default button, the icon, plain text (never rich text; a text taller than the screen has
// room for scrolls, see MessageBoxTextRoom). A Yes/No or
// Abort/Retry/Ignore box cannot be closed without choosing a button.
std::unique_ptr<QMessageBox> BuildMessageBox(const String& prompt, int buttons, const String& title,
                                             QWidget* parent = nullptr);
// The height a message box gives its text on a screen `screenHeight` pixels high: a taller
// text (a batch's summary over many companies) scrolls in a frame of this height, so that
// the box and its buttons stay on the screen.
int MessageBoxTextRoom(int screenHeight);
// The widest a message box wraps its text on a screen `screenWidth` pixels wide (its icon
// and margins take their part of it); a text is measured there to decide whether it fits.
int MessageBoxWrapWidth(int screenWidth);
// The width a message box needs for its title to show whole in the window's frame; a
// box built by BuildMessageBox is never narrower.
int MessageBoxTitleWidth(const QString& title, const QFont& font);
// The size of the input box for a text of several lines (MultiLineInputBox).
constexpr int kMultiLineInputWidth = 560;
constexpr int kMultiLineInputHeight = 360;
// MsgBox's answer for the button a message box ended with (0 when not one of them).
int MsgBoxAnswerOf(QMessageBox::StandardButton button);
// The Qt button of an answer (vbYes -> QMessageBox::Yes ...).
QMessageBox::StandardButton StandardButtonOf(int answer);

// The name-filter list of a file dialog: "Excel files(.xls) (*.xls)"; "*.*" lists every
// file; several patterns may be separated by ";".
QStringList FileDialogNameFilters(const std::vector<FileFilter>& filters);
// A file dialog set up for a request (title, folder, filters, proposed name, options). It
// opens in the detail view at this size, which shows the size, type and date columns.
constexpr int kFileDialogWidth = 900;
constexpr int kFileDialogHeight = 540;
std::unique_ptr<QFileDialog> BuildFileDialog(const FileDialogRequest& request, QWidget* parent = nullptr);

// A dialog whose frame is larger than the screen's free area `available` is made to fit it,
// frame and all, so that its buttons at the right and the bottom are on the screen (as far as
// it can shrink); a smaller one is left as it is. The one rule of every dialog's size.
void FitDialogToScreen(QWidget* dialog, const QRect& available);
// The same for a dialog of the program each time it is shown or resized, on the screen it
// is shown on, and moved onto that screen's free area where it lies partly off it.
void KeepDialogOnScreen(QWidget* dialog);

// The window that owns dialogs: the active window, else the main window, else none.
QWidget* DialogParent();

}  // namespace tw
