// The company-folder tree of the two screens that choose from the company folders (company
// selection and the consolidation's choice of folders): a bold heading over a one-column
// tree, filled from the screen's list of indented entries, each tree item keeping the index
// of its entry. What a screen does with a chosen entry stays the screen's own.
#pragma once
#include <QAbstractItemView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/ui/qt_text.h"

namespace tw {

// The item data role that holds an item's entry index.
inline constexpr int kFolderTreeIndexRole = Qt::UserRole + 1;

struct FolderTreeWidgets {
  QLabel* heading = nullptr;
  QTreeWidget* tree = nullptr;
};

// Adds the heading (bold, two points larger) and below it the tree, which takes the rest of
// the height, to `outer`; both are named Label1 and Outline1.
inline FolderTreeWidgets AddFolderTree(QWidget* screen, QVBoxLayout* outer, const QString& heading) {
  FolderTreeWidgets w;
  w.heading = new QLabel(heading, screen);
  w.heading->setObjectName(QStringLiteral("Label1"));
  QFont font = w.heading->font();
  font.setBold(true);
  font.setPointSize(font.pointSize() + 2);
  w.heading->setFont(font);
  w.tree = new QTreeWidget(screen);
  w.tree->setObjectName(QStringLiteral("Outline1"));
  w.tree->setHeaderHidden(true);
  w.tree->setColumnCount(1);
  w.tree->setSelectionMode(QAbstractItemView::SingleSelection);
  w.tree->setUniformRowHeights(true);
  outer->addWidget(w.heading);
  outer->addWidget(w.tree, 1);
  return w;
}

// Fills `tree` anew from `items` (each with `indent` and `text`): an item stands under the
// last item of the indent above it (a jump of several indents hangs it under the deepest
// one there is). `decorate(node, item)` gives each node its icon and colour. Returns the
// tree items in the order of `items`.
template <class Item, class Decorate>
std::vector<QTreeWidgetItem*> FillFolderTree(QTreeWidget* tree, const std::vector<Item>& items, Decorate decorate) {
  tree->clear();
  std::vector<QTreeWidgetItem*> nodes;
  std::vector<QTreeWidgetItem*> parents;  // the last item added at each indent
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    const auto indent = static_cast<std::size_t>(item.indent);
    QTreeWidgetItem* parent = nullptr;
    if (indent > 0 && !parents.empty()) parent = parents[std::min(indent, parents.size()) - 1];
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    node->setText(0, ToQString(item.text));
    node->setData(0, kFolderTreeIndexRole, static_cast<int>(i));
    decorate(node, item);
    parents.resize(std::min(indent, parents.size()));
    parents.push_back(node);
    nodes.push_back(node);
  }
  return nodes;
}

// Opens or closes each tree item as `expand` says, item by item.
inline void ExpandFolderTree(const std::vector<QTreeWidgetItem*>& nodes, const std::vector<bool>& expand) {
  for (std::size_t i = 0; i < nodes.size() && i < expand.size(); ++i) nodes[i]->setExpanded(expand[i]);
}

// The entry index of a tree item; -1 for none.
inline int FolderTreeIndex(const QTreeWidgetItem* node) {
  return node ? node->data(0, kFolderTreeIndexRole).toInt() : -1;
}

}  // namespace tw
