// Program entry: the multiple-document main window runs the start-up sequence.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow w;
  w.setWindowTitle("Tarnwick");
  w.showMaximized();
  return app.exec();
}
