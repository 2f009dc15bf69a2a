// A folder list box: the folders from the root down to the current folder, each one
// level further in, followed by the current folder's sub-folders. Clicking a folder (or
// pressing Enter on it) makes it the current folder and lists its sub-folders; the
// arrow keys only move the highlight.
#pragma once
#include <QListWidget>
#include <functional>

#include "platform/basic/types.h"

namespace tw {

class DirListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit DirListBox(QWidget* parent = nullptr);

  // The current folder (this machine's path, as spelled on disk).
  String Path() const { return path_; }
  // Makes `folder` the current folder; false (nothing changed) when it does not exist or
  // cannot be listed.
  bool SetPath(const String& folder);

  // Runs after the current folder changed (the Change event).
  void OnChange(std::function<void()> handler) { onChange_ = std::move(handler); }
  // Runs for every key pressed in the list, with its character code (13 for Enter),
  // after the list has handled the key (the KeyPress event).
  void OnKeyPress(std::function<void(int)> handler) { onKeyPress_ = std::move(handler); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Fill(const String& folder, const std::vector<String>& subFolders);
  void OpenItem(QListWidgetItem* item);

  String path_;
  std::function<void()> onChange_;
  std::function<void(int)> onKeyPress_;
};

}  // namespace tw
