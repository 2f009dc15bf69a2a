// A spin button: a pair of small arrow buttons, up and down, with one signal each, and an
// optional caption beside them (the zoom spinner of the report and input screens, the
// calendar's month and year steppers).
#pragma once
#include <QBoxLayout>
#include <QToolButton>
#include <QWidget>
#include <functional>

namespace tw {

class SpinButton : public QWidget {
  Q_OBJECT
 public:
  explicit SpinButton(QWidget* parent = nullptr) : SpinButton(QString(), parent) {}
  explicit SpinButton(const QString& caption, QWidget* parent = nullptr);

  QToolButton* Up() const { return up_; }
  QToolButton* Down() const { return down_; }
  // Puts the two arrows side by side, down at the left and up at the right, each of
  // `size` (a screen whose text speaks of a left and a right button).
  void PlaceSideBySide(const QSize& size);
  // Connects a handler to the up or down event; errors it raises are shown, never thrown.
  void OnSpinUp(std::function<void()> handler);
  void OnSpinDown(std::function<void()> handler);

 signals:
  void SpinUp();
  void SpinDown();

 private:
  QToolButton* up_ = nullptr;
  QToolButton* down_ = nullptr;
  QBoxLayout* arrows_ = nullptr;
};

}  // namespace tw
