/*
 * Shows a folder, its ancestors and its sub-folders as indented rows, with each row carrying its
 * full path as item data. A click, Enter and a caller's own request all end in SetPath, which
 * reads the disk first, then stores the path, refills the rows through Fill and last runs the
 * change handler. A key goes on to the key handler after the list has acted on it.
 */
#include "shell/screens/dir_list_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyle>
#include <exception>

#include "platform/fs/path.h"
#include "platform/ui/events.h"
#include "platform/ui/qt_text.h"
#include "shell/logic/company_tree.h"

namespace tw {
namespace {

constexpr int kPathRole = Qt::UserRole + 1;
constexpr int kIndentBlanks = 3;

}  // namespace

DirListBox::DirListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  // The list is refilled after the click has been handled, not inside it (the clicked
  // item goes with the old contents).
  connect(
      this, &QListWidget::itemClicked, this,
      [this](QListWidgetItem* item) {
        // Taken by value, as the item may be deleted before the queued call runs.
        const QString folder = item->data(kPathRole).toString();
        QMetaObject::invokeMethod(
            this, [this, folder] { RunEventHandler([this, folder] { SetPath(FromQString(folder)); }); },
            Qt::QueuedConnection);
      });
}

bool DirListBox::SetPath(const String& folder) {
  const String onDisk = ResolveExistingPath(folder);
  if (onDisk.empty() || !FolderExists(onDisk)) return false;
  std::vector<String> subFolders;
  // Listing comes before any member changes, so a failure leaves the old folder and rows in place.
  try {
    for (const FolderEntry& entry : ListFolder(onDisk, EntryKind::kFolders)) {
      if (!entry.name.empty() && entry.name[0] == '.') continue;  // hidden folders of this machine
      subFolders.push_back(entry.name);
    }
  } catch (const std::exception&) {
    return false;
  }
  // The same folder chosen again is still refilled, which picks up sub-folders added or removed
  // since, but the change handler does not run.
  const bool changed = onDisk != path_;
  path_ = onDisk;
  Fill(onDisk, subFolders);
  if (changed && onChange_) onChange_();
  return true;
}

void DirListBox::Fill(const String& folder, const std::vector<String>& subFolders) {
  clear();
  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
  // The folder itself counts as the last component of its own path.
  SplitCompanyPath split = SplitCompanyFolderPath(folder);
  std::vector<String> names = split.folders;
  std::vector<String> paths = split.folderPaths;
  if (!split.name.empty()) {
    names.push_back(split.name);
    paths.push_back(folder);
  }
  QListWidgetItem* current = nullptr;
  // For three names the rows start with 0, 3 and 6 blanks, and the sub-folders further down with
  // 9.
  for (std::size_t i = 0; i < names.size(); ++i) {
    auto* item = new QListWidgetItem(open, ToQString(String(i * kIndentBlanks, ' ') + names[i]), this);
    item->setData(kPathRole, ToQString(paths[i]));
    current = item;
  }
  const String childIndent(names.size() * kIndentBlanks, ' ');
  for (const String& name : subFolders) {
    auto* item = new QListWidgetItem(closed, ToQString(childIndent + name), this);
    item->setData(kPathRole, ToQString(JoinPath(folder, name)));
  }
  if (current) setCurrentItem(current);
}

void DirListBox::OpenItem(QListWidgetItem* item) {
  if (!item) return;
  SetPath(FromQString(item->data(kPathRole).toString()));
}

void DirListBox::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter) {
    RunEventHandler([this] { OpenItem(currentItem()); });  // key events come outside the item's own signals
  } else {
    QListWidget::keyPressEvent(event);
  }
  if (!onKeyPress_) return;
  // Keys without text, such as the arrows, leave this at 0 and are not passed on.
  int code = 0;
  if (enter)
    code = 13;
  else if (!event->text().isEmpty())
    code = event->text().at(0).unicode();
  if (code != 0 || enter) {
    // A copy keeps the handler alive even if its call replaces onKeyPress_ or deletes this list.
    auto handler = onKeyPress_;
    RunEventHandler([handler, code] { handler(code); });
  }
}

}  // namespace tw
