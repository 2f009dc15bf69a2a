// Pictures of the program in a main window of 800 by 600, as on a small screen, under the real
// X server: the main menu (no button over another, the rest reached by its scroll bar), the
// IPIC menu, and the file dialog of the IPIC menu's load of a data input workbook and the
// folder chooser for automated printing's PDF files, which stand whole on the screen. Run
// under an X screen of 800 by 600 too, the dialogs are placed on that screen. Taken only when
// TW_SHOTS_DIR names the folder to write them to.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <string>
#include <utility>
#include <vector>

#include "core/state/shared_state.h"
#include "ipic/menu/frmIpicMenu.h"
#include "platform/basic/dialogs.h"
#include "platform/print/printing.h"
#include "platform/ui/forms.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/ui/qt_text.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/support/run_until_idle.h"
#include "tests/xcb/pictured_boxes_look.h"

namespace tw {
namespace {

using test_support::Click;

class SmallScreenShots : public test_support::PicturedBoxesLook {};

// The visible buttons of `form` that overlap one another, by caption.
std::vector<std::string> OverlappingButtons(QWidget* form) {
  std::vector<std::pair<QPushButton*, QRect>> shown;
  for (QPushButton* b : form->findChildren<QPushButton*>())
    if (b->isVisibleTo(form)) shown.push_back({b, QRect(b->mapTo(form, QPoint(0, 0)), b->size())});
  std::vector<std::string> overlapping;
  for (std::size_t i = 0; i < shown.size(); ++i)
    for (std::size_t j = i + 1; j < shown.size(); ++j)
      if (shown[i].second.intersects(shown[j].second))
        overlapping.push_back(FromQString(shown[i].first->text()) + " / " + FromQString(shown[j].first->text()));
  return overlapping;
}

// Whether `text` shows whole in `area` in `font`, wrapped at its words; a button draws its
// caption smaller, down to 6 points, where it needs to (`shrinks`).
bool ShowsWhole(QFont font, const QRect& area, const QString& text, bool shrinks) {
  constexpr int kFlags = Qt::AlignCenter | Qt::TextWordWrap;
  for (;;) {
    const QRect needed = QFontMetrics(font).boundingRect(area, kFlags, text);
    if (needed.width() <= area.width() && needed.height() <= area.height()) return true;
    if (!shrinks || font.pointSizeF() <= 6.0) return false;
    font.setPointSizeF(font.pointSizeF() - 0.5);
  }
}

// The texts of the IPIC menu's buttons, frame title and labels that do not show whole.
std::vector<std::string> CutTexts(frmIpicMenu* menu) {
  std::vector<std::string> cut;
  for (QPushButton* b : menu->findChildren<QPushButton*>()) {
    if (!b->isVisibleTo(menu)) continue;
    QStyleOptionButton face;
    face.initFrom(b);
    const QRect area = b->style()->subElementRect(QStyle::SE_PushButtonContents, &face, b).adjusted(2, 1, -2, -1);
    if (!ShowsWhole(b->font(), area, b->text(), true)) cut.push_back(FromQString(b->text()));
  }
  for (QLabel* l : menu->findChildren<QLabel*>())
    if (l->isVisibleTo(menu) && !ShowsWhole(l->font(), l->contentsRect(), l->text(), false))
      cut.push_back(FromQString(l->text()));
  for (QGroupBox* f : menu->findChildren<QGroupBox*>())
    if (f->isVisibleTo(menu) && QFontMetrics(f->font()).horizontalAdvance(f->title()) + 16 > f->width())
      cut.push_back(FromQString(f->title()));
  return cut;
}

// HarborHardware's main menu in a main window of 800 by 600: no button lies over another,
// and the menu scrolls to the buttons below (pictured at its top and at its end); its IPIC
// button, scrolled to, opens the IPIC menu, every caption, title and label of it whole and no
// button over another; the file dialog of "Load Different EXCEL Data
// Input File" shows whole on the screen (pictured) and is cancelled.
TEST_F(SmallScreenShots, MainMenuAndTheIpicLoadDialogAt800By600) {
  ASSERT_NO_FATAL_FAILURE(Open("HarborHardware", DateSerial(2017, 2, 1)));
  look_->Frame().showNormal();
  look_->Frame().setGeometry(0, 0, 800, 600);
  frmMAIN* main = ShowMainMenu();
  ASSERT_NE(main, nullptr);
  test_support::RunUntilIdle();
  EXPECT_EQ(OverlappingButtons(main), std::vector<std::string>());
  auto* area = main->findChild<QScrollArea*>(QStringLiteral("MenuArea"));
  ASSERT_NE(area, nullptr);
  EXPECT_TRUE(look_->ScreenShot("small-main-menu-top.png"));
  QScrollBar* bar = area->verticalScrollBar();
  if (bar->maximum() > 0) {
    EXPECT_TRUE(bar->isVisible());
    bar->setValue(bar->maximum());
    EXPECT_TRUE(look_->ScreenShot("small-main-menu-end.png"));
  }
  area->ensureWidgetVisible(main->Command20);
  test_support::RunUntilIdle();
  frmIpicMenu* ipic = PressIpic(main);
  ASSERT_NE(ipic, nullptr);
  EXPECT_EQ(OverlappingButtons(ipic), std::vector<std::string>());
  EXPECT_EQ(CutTexts(ipic), std::vector<std::string>());
  EXPECT_TRUE(look_->ScreenShot("small-ipic-menu.png"));
  // The real file dialog, pictured as it shows and cancelled.
  QtDialogService shown;
  DialogService* before = SetDialogService(&shown);
  QRect dialogFrame;
  QString dialogTitle;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    watch.stop();
    if (dialog->windowHandle() != nullptr) (void)QTest::qWaitForWindowExposed(dialog->windowHandle());
    test_support::RunUntilIdle();
    dialogFrame = dialog->frameGeometry();
    dialogTitle = dialog->windowTitle();
    look_->ScreenShot("small-ipic-load-dialog.png");
    dialog->reject();
  });
  watch.start(20);
  Click(ipic->Command11);  // Load Different EXCEL Data Input File
  watch.stop();
  SetDialogService(before);
  ASSERT_FALSE(dialogFrame.isEmpty()) << "no file dialog shown";
  const QRect screen = QApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(screen.contains(dialogFrame))
      << "dialog " << dialogFrame.x() << "," << dialogFrame.y() << " " << dialogFrame.width() << "x"
      << dialogFrame.height() << " on a screen of " << screen.width() << "x" << screen.height();
  EXPECT_FALSE(dialogTitle.isEmpty());
  EXPECT_EQ(Forms::Find<frmIpicMenu>(), ipic);  // cancelled: the IPIC menu stays
}

// Automated printing's "Folder for the PDF files" (the printer choice taken as PDF files,
// then the folder chooser) shows whole on the screen, its Choose and Cancel on it (pictured),
// and is cancelled: nothing is chosen.
TEST_F(SmallScreenShots, ThePdfFolderChooserAt800By600) {
  ASSERT_NO_FATAL_FAILURE(Open("HarborHardware", DateSerial(2017, 2, 1)));
  look_->Frame().showNormal();
  look_->Frame().setGeometry(0, 0, 800, 600);
  ASSERT_NE(ShowMainMenu(), nullptr);
  test_support::RunUntilIdle();
  QtDialogService shown;
  DialogService* before = SetDialogService(&shown);
  QRect chooserFrame;
  QString chooserTitle;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    auto* chooser = qobject_cast<QFileDialog*>(modal);
    if (chooser == nullptr) {
      // The printer choice: PDF files in a folder, as it proposes.
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->accept();
      return;
    }
    watch.stop();
    if (chooser->windowHandle() != nullptr) (void)QTest::qWaitForWindowExposed(chooser->windowHandle());
    test_support::RunUntilIdle();
    chooserFrame = chooser->frameGeometry();
    chooserTitle = chooser->windowTitle();
    look_->ScreenShot("small-pdf-folder-chooser.png");
    chooser->reject();
  });
  watch.start(20);
  ResetPrinterChoice();
  EXPECT_FALSE(PrinterSetupDialog(g.DiskDriveDefault));  // cancelled
  watch.stop();
  SetDialogService(before);
  ASSERT_FALSE(chooserFrame.isEmpty()) << "no folder chooser shown";
  const QRect screen = QApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(screen.contains(chooserFrame))
      << "chooser " << chooserFrame.x() << "," << chooserFrame.y() << " " << chooserFrame.width() << "x"
      << chooserFrame.height() << " on a screen of " << screen.width() << "x" << screen.height();
  EXPECT_EQ(chooserTitle, QStringLiteral("Folder for the PDF files"));
  EXPECT_EQ(CurrentPrinterChoice().kind, PrinterKind::kDefault);
}

}  // namespace
}  // namespace tw
