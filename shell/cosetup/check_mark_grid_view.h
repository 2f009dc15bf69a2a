// The company setup screen's grid view: a GridView that draws the base-period mark of the
// periods sheet (the character "R" in the font "Wingdings 2") as a check mark in a normal
// font, since that symbol font is not part of this system.
#pragma once
#include "platform/grid/view/grid_view.h"

namespace tw {

class CheckMarkGridView : public GridView {
  Q_OBJECT
 public:
  explicit CheckMarkGridView(QWidget* parent = nullptr);

  // The glyph drawn for a mark.
  static QString CheckMarkGlyph();

 protected:
  void paintEvent(QPaintEvent* e) override;
};

}  // namespace tw
