// A grid cell clicked as a user clicks it, before typing into it under the X server.
#pragma once
#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>

#include "platform/grid/view/grid_view.h"

namespace tw::test_support {

// Clicks the shown cell of `view` with the mouse in its active window and gives the keys to
// the view; `window` is then the window the keys are typed through (callers check
// HasFatalFailure()).
inline void ClickCellToType(GridView* view, Long row, Long col, QWindow** window) {
  *window = nullptr;
  view->Sync();
  const QRect cell = view->CellRect(row, col);
  ASSERT_FALSE(cell.isEmpty()) << "cell " << row << "," << col << " not shown";
  view->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  view->setFocus(Qt::MouseFocusReason);
  *window = view->window()->windowHandle();
  ASSERT_NE(*window, nullptr);
}

}  // namespace tw::test_support
