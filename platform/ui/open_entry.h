// An entry a user is typing into a widget and has not ended yet: a grid cell's open editor.
// Every way out of a screen ends it first, as Enter would (taken, or refused in the words of
// the cell's rule), so that the screen's question about unsaved changes, its save or its
// close sees what was typed: the window's close button (the screen's own and the main
// window's), every menu command, an unload (Forms::Unload) and the unload of a company's
// screens when another company is chosen (Forms::UnloadWorkScreens).
#pragma once

class QWidget;

namespace tw {

// Implemented by a widget that can hold an open entry (GridView).
class OpenEntryHolder {
 public:
  // Ends the open entry, when there is one, as Enter ends it, without moving the cursor.
  virtual void EndOpenEntry() = 0;

 protected:
  ~OpenEntryHolder() = default;
};

// Ends the open entry of every widget of `screen` (the screen itself included) that holds
// one. A refusal has been shown when this returns; the screen may be unloaded by what the
// entry's handlers did.
void EndOpenEntries(QWidget* screen);

}  // namespace tw
