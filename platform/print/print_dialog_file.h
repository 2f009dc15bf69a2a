// A print dialog's print to a file taken as its user typed it, never by Qt's own look at the
// file: the one road of every print dialog of the program and of its controls. Inline, so that
// each library that shows a print dialog (the printer, the control library) takes this very
// code without linking the other.
#pragma once
#include <QAbstractPrintDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMetaObject>
#include <QPrintDialog>
#include <QString>
#include <functional>
#include <utility>

namespace tw {

// The name of Qt's private slot that checks a printer's settings and accepts the print dialog
// when they hold.
inline constexpr const char* kPrintDialogCheckSlot = "_q_checkFields()";

// Qt's own check of a print to a file, run when the print dialog's OK is pressed, opens the
// file named for appending (through a link at its name too, and waiting on a pipe there) and
// asks its own question about a file already there, all before the program could judge the
// name. Set up on `dialog` before it runs: for a print to a file its OK takes the dialog's
// choice as it stands and `typed` gets the name as the user typed it (Qt would take a relative
// one from the current folder), `to_file` true; `judge`, when given, is asked first with the
// name typed and the file the dialog proposed when it was set up, and the dialog stays open
// when it says no (the name refused, or the earlier file kept). A printer keeps Qt's check of
// its settings (kPrintDialogCheckSlot, found by name). False when the dialog has not the form
// this expects (no file field, no button box, no such slot): its print to a file is then
// taken away (the file entry not offered), so that no name reaches Qt's check and a print to
// a file is refused, never accepted unchecked.
inline bool TakePrintToFileAsTyped(QPrintDialog& dialog, bool& to_file, QString& typed,
                                   std::function<bool(const QString& typed, const QString& proposed)> judge = nullptr) {
  auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
  auto* buttons = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
  const bool checks = dialog.metaObject()->indexOfMethod(kPrintDialogCheckSlot) >= 0;
  if (field == nullptr || buttons == nullptr || !checks) {
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    return false;
  }
  const QString proposed = field->text();
  QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, nullptr);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog,
                   [&dialog, field, &to_file, &typed, proposed, judge = std::move(judge)] {
                     if (field->isEnabled()) {
                       if (judge && !judge(field->text(), proposed)) return;  // the dialog stays
                       to_file = true;
                       typed = field->text();
                       dialog.accept();  // the page range checked, the printer set up; no look at the file
                     } else {
                       // A printer: Qt's check of its settings, which accepts the dialog when they hold.
                       QMetaObject::invokeMethod(&dialog, "_q_checkFields");
                     }
                   });
  return true;
}

}  // namespace tw
