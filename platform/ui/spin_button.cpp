/*
 * Builds the two arrows and passes their clicks on as the widget's own SpinUp and SpinDown
 * signals, to which the handlers are connected. The arrows start stacked in a box layout of their
 * own, which can be turned sideways later without touching the caption or the connections.
 */
#include "platform/ui/spin_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/ui/events.h"

namespace tw {

SpinButton::SpinButton(const QString& caption, QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  if (!caption.isEmpty()) {
    auto* label = new QLabel(caption, this);
    label->setStyleSheet(QStringLiteral("color: white;"));
    layout->addWidget(label);
  }
  arrows_ = new QVBoxLayout();
  arrows_->setSpacing(0);
  up_ = new QToolButton(this);
  up_->setArrowType(Qt::UpArrow);
  up_->setObjectName(QStringLiteral("SpinUp"));
  down_ = new QToolButton(this);
  down_->setArrowType(Qt::DownArrow);
  down_->setObjectName(QStringLiteral("SpinDown"));
  for (QToolButton* b : {up_, down_}) {
    // A held arrow keeps sending clicks, so the handler runs repeatedly until it is released.
    b->setAutoRepeat(true);
    b->setFixedSize(20, 13);
    arrows_->addWidget(b);
  }
  layout->addLayout(arrows_);
  connect(up_, &QToolButton::clicked, this, &SpinButton::SpinUp);
  connect(down_, &QToolButton::clicked, this, &SpinButton::SpinDown);
}

void SpinButton::PlaceSideBySide(const QSize& size) {
  // Taking the buttons out of the layout does not delete them; it lets them go back in the
  // opposite order, down first.
  arrows_->removeWidget(up_);
  arrows_->removeWidget(down_);
  arrows_->setDirection(QBoxLayout::LeftToRight);
  arrows_->setSpacing(8);
  arrows_->addWidget(down_);
  arrows_->addWidget(up_);
  arrows_->addStretch();
  for (QToolButton* b : {down_, up_}) b->setFixedSize(size);
}

void SpinButton::OnSpinUp(std::function<void()> handler) {
  // Each call adds a handler beside the earlier ones.
  connect(this, &SpinButton::SpinUp, this, Guarded(std::move(handler)));
}

void SpinButton::OnSpinDown(std::function<void()> handler) {
  connect(this, &SpinButton::SpinDown, this, Guarded(std::move(handler)));
}

}  // namespace tw
