// tw_testcontainer: places a control library's control by ProgID for a developer to try
// in design and user mode, with its Properties and About box.
//   tw_testcontainer                  the window
//   tw_testcontainer --screenshots D  saves a picture of every dialog, page and About box
//                                     of brdialog's controls, the meter and the list box
//                                     into folder D
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QDialog>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "controls/com/dispatch.h"
#include "controls/testcontainer/container.h"
#include "platform/ui/qt_dialogs.h"

namespace {

using tw::testcontainer::Container;

// The meter in each border effect and fill type, its hover tip, its pages and About box.
void MeterScreenshots(Container& container, const std::string& folder) {
  using tw::com::PutProperty;
  std::string message;
  if (!container.Place("BRMETER.BRMeterCtrl.1", &message)) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return;
  }
  tw::com::Dispatch& meter = *container.Placed();
  QWidget* window = container.ControlWindow();
  window->show();
  PutProperty(meter, 1, int16_t{1});     // ShowPercent
  PutProperty(meter, 22, 10.0f);         // FontSize
  PutProperty(meter, 2, int16_t{60});    // PercentValue
  for (int16_t effect = 0; effect <= 3; ++effect)
    for (int16_t fill = 0; fill <= 3; ++fill) {
      window->resize(fill < 2 ? QSize(240, 28) : QSize(60, 90));
      PutProperty(meter, 8, effect);                        // BorderEffect
      PutProperty(meter, 10, static_cast<int16_t>(effect == 0 ? 1 : 0));  // BorderStyle
      PutProperty(meter, 7, fill);                          // FillType
      QApplication::processEvents();
      window->grab().save(QString::fromStdString(folder + "/meter-effect" + std::to_string(effect) + "-fill" +
                                                 std::to_string(fill) + ".png"));
    }
  // The tip: the cursor rests on the meter for a second.
  window->resize(240, 28);
  PutProperty(meter, 8, int16_t{1});
  PutProperty(meter, 7, int16_t{0});
  container.SetUserMode(true);
  QMouseEvent move(QEvent::MouseMove, QPointF(40, 10), window->mapToGlobal(QPointF(40, 10)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(window, &move);
  QEventLoop wait;
  QTimer::singleShot(1300, &wait, &QEventLoop::quit);
  wait.exec();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QStringLiteral("BRMeterTip") && w->isVisible()) {
      w->grab().save(QString::fromStdString(folder + "/meter-tip.png"));
      // The tip beside the meter, as the user sees them.
      const QRect both = QRect(window->mapToGlobal(QPoint(0, 0)), window->size()).united(w->geometry());
      QPixmap shot(both.size());
      shot.fill(Qt::white);
      QPainter p(&shot);
      p.drawPixmap(window->mapToGlobal(QPoint(0, 0)) - both.topLeft(), window->grab());
      p.drawPixmap(w->pos() - both.topLeft(), w->grab());
      p.end();
      shot.save(QString::fromStdString(folder + "/meter-with-tip.png"));
    }
  container.SetUserMode(false);
  container.ShowProperties();
  container.ShowAbout();
}

// The list with headings and a selection in each border effect, its pages and About box.
void ListScreenshots(Container& container, const std::string& folder) {
  using tw::com::PutProperty;
  using tw::com::Variant;
  std::string message;
  if (!container.Place("BRVListLib.BRVList", &message)) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return;
  }
  tw::com::Dispatch& list = *container.Placed();
  QWidget* window = container.ControlWindow();
  window->resize(280, 150);
  window->show();
  container.grab().save(QString::fromStdString(folder + "/list-design.png"));
  container.SetUserMode(true);
  PutProperty(list, 2, "9;12;6");  // ColWidths
  const char* headings[] = {"Name", "Column B", "Square"};
  for (int16_t i = 0; i < 3; ++i) PutProperty(list, 25, Variant(headings[i]), {Variant(i)});  // ColumnHeadings
  PutProperty(list, 6, int32_t{40});        // ListCount
  PutProperty(list, 20, int16_t{1});        // MultiSelect: simple
  for (int32_t i : {1, 3, 4}) PutProperty(list, 24, true, {Variant(i)});  // Selected
  window->setFocus();
  for (int16_t effect = 0; effect <= 4; ++effect) {
    PutProperty(list, 19, effect);  // BorderEffect
    QApplication::processEvents();
    // The container's picture: it shows the list's scroll bars too.
    container.grab().save(QString::fromStdString(folder + "/list-effect" + std::to_string(effect) + ".png"));
  }
  container.SetUserMode(false);
  container.ShowProperties();
  container.ShowAbout();
}

// Every modal window that opens is saved as a picture and closed.
void Screenshots(const std::string& folder) {
  std::filesystem::create_directories(folder);
  // A configuration folder of its own, with a printer named in its win.ini, so the print
  // dialog opens on a machine without printers.
  const std::filesystem::path config = std::filesystem::temp_directory_path() / ("tw_screenshots_" + std::to_string(::getpid()));
  std::filesystem::create_directories(config);
  std::ofstream(config / "win.ini", std::ios::binary)
      << "[windows]\r\ndevice=Office Printer,winspool,Ne00:\r\n\r\n[devices]\r\nOffice Printer=winspool,Ne00:\r\n";
  ::setenv("TW_CONFIG_DIR", config.c_str(), 1);
  static int counter = 0;
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, [folder] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) return;
    const std::string name = folder + "/" + std::to_string(++counter) + "-" +
                             w->windowTitle().replace(' ', '_').replace('/', '_').toStdString() + ".png";
    w->grab().save(QString::fromStdString(name));
    // A property frame: every page in turn.
    if (auto* tabs = w->findChild<QTabWidget*>()) {
      for (int i = 1; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        w->grab().save(QString::fromStdString(folder + "/" + std::to_string(counter) + "-page" + std::to_string(i + 1) +
                                              "-" + tabs->tabText(i).toStdString() + ".png"));
      }
    }
    w->close();
  });
  timer->start(300);
  Container container;
  container.resize(300, 200);
  container.show();
  for (const char* progId : {"BRDIALOG.BRFileDialogCtrl.1", "BRDIALOG.BRColorDialogCtrl.1", "BRDIALOG.BRFontDialogCtrl.1",
                             "BRDIALOG.BRPrintDialogCtrl.1", "BRDIALOG.BRFindDialogCtrl.1"}) {
    std::string message;
    if (!container.Place(progId, &message)) continue;
    container.grab().save(QString::fromStdString(folder + "/design-" + progId + ".png"));
    container.ShowProperties();
    container.ShowAbout();
    container.SetUserMode(true);
    // The Help button where the dialog has one.
    tw::com::Dispatch& control = *container.Placed();
    tw::com::DispId flags = 0;
    if (tw::com::Succeeded(control.IdOfName("Flags", &flags))) {
      const std::string id = progId;
      const int32_t help = id.find("Print") != std::string::npos  ? 0x800
                           : id.find("Find") != std::string::npos ? 0x80
                           : id.find("Font") != std::string::npos ? 0x104
                           : id.find("Color") != std::string::npos ? 0x8
                                                                   : 0x10;
      tw::com::PutProperty(control, flags, help);
    }
    try {
      tw::com::PutProperty(control, 0, int16_t{1});
    } catch (const std::exception& e) {
      if (std::string(e.what()) != "Cancel was selected") std::fprintf(stderr, "%s: %s\n", progId, e.what());
    }
    // A modeless dialog (Find) is still open.
    QApplication::processEvents();
    for (QWidget* dialog : QApplication::topLevelWidgets()) {
      if (dialog == &container || !dialog->isVisible() || !qobject_cast<QDialog*>(dialog)) continue;
      dialog->grab().save(QString::fromStdString(folder + "/" + std::to_string(++counter) + "-" + progId + ".png"));
      dialog->close();
    }
    container.SetUserMode(false);
  }
  MeterScreenshots(container, folder);
  ListScreenshots(container, folder);
  std::filesystem::remove_all(config);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tw::QtDialogService dialogs;
  tw::SetDialogService(&dialogs);
  if (argc == 3 && std::string(argv[1]) == "--screenshots") {
    Screenshots(argv[2]);
    tw::SetDialogService(nullptr);
    return 0;
  }
  QWidget window;
  window.setWindowTitle(QStringLiteral("Control test container"));
  auto* layout = new QVBoxLayout(&window);
  auto* bar = new QHBoxLayout();
  auto* controls = new QComboBox(&window);
  for (const std::string& p : Container::RegisteredControls()) controls->addItem(QString::fromStdString(p));
  auto* place = new QPushButton(QStringLiteral("Place"), &window);
  auto* mode = new QPushButton(QStringLiteral("User mode"), &window);
  mode->setCheckable(true);
  auto* props = new QPushButton(QStringLiteral("Properties..."), &window);
  auto* about = new QPushButton(QStringLiteral("About..."), &window);
  auto* action = new QPushButton(QStringLiteral("Action = 1"), &window);
  for (QWidget* w : {static_cast<QWidget*>(controls), static_cast<QWidget*>(place), static_cast<QWidget*>(mode),
                     static_cast<QWidget*>(props), static_cast<QWidget*>(about), static_cast<QWidget*>(action)})
    bar->addWidget(w);
  layout->addLayout(bar);
  auto* container = new Container(&window);
  layout->addWidget(container);
  auto* log = new QListWidget(&window);
  layout->addWidget(log);
  auto refreshLog = [container, log] {
    log->clear();
    for (const std::string& line : container->Site().log) log->addItem(QString::fromStdString(line));
    log->scrollToBottom();
  };
  // Every change notice and event shows as it comes (a modeless Find dialog's Find Next too).
  container->Site().onLog = refreshLog;
  QObject::connect(place, &QPushButton::clicked, [&] {
    std::string message;
    if (!container->Place(controls->currentText().toStdString(), &message)) tw::MsgBox(message);
    container->SetUserMode(mode->isChecked());
  });
  QObject::connect(mode, &QPushButton::toggled, [container](bool on) { container->SetUserMode(on); });
  QObject::connect(props, &QPushButton::clicked, [&] {
    container->ShowProperties();
    refreshLog();
  });
  QObject::connect(about, &QPushButton::clicked, [container] { container->ShowAbout(); });
  QObject::connect(action, &QPushButton::clicked, [&] {
    if (!container->Placed()) return;
    try {
      tw::com::PutProperty(*container->Placed(), 0, int16_t{1});
    } catch (const std::exception& e) {
      tw::MsgBox(e.what());
    }
    refreshLog();
  });
  window.resize(640, 420);
  window.show();
  const int rc = app.exec();
  tw::SetDialogService(nullptr);
  return rc;
}
