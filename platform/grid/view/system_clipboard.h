// The system clipboard as the grid's clipboard: what a grid copies can be pasted into
// other programs and the other way round. Text crosses as UTF-8 on the Qt side and as
// CP1252 inside the program.
#pragma once

#include "platform/grid/workbook_grid.h"

namespace tw {

class SystemGridClipboard : public GridClipboard {
 public:
  void SetText(const String& text) override;
  String Text() const override;

 private:
  String fallback_;  // used when no application object exists (never in a running program)
};

// Makes every grid of the process use the system clipboard. Safe to call more than once.
void InstallSystemGridClipboard();

}  // namespace tw
