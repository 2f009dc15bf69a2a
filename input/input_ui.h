// Pieces the input screens share: their bold buttons and background, the button row above
// the grid, the File menu's Print entries and the Edit menu, the question before typed
// values are dropped, printing the sheet, and clipboard commands that locked cells refuse.
#pragma once
#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <initializer_list>

#include "input/logic/cell_entry_reading.h"
#include "platform/basic/types.h"
#include "platform/grid/view/grid_view.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/menu_command.h"
#include "platform/ui/spin_button.h"

namespace tw {

class GridView;
class WorkbookGrid;

// A push button with a bold caption, named `name`.
QPushButton* MakeInputButton(QWidget* parent, const char* name, const char* caption);
// The dark blue background of the rate screens.
void SetInputBackColour(QWidget* screen);
// The buttons in one row, centred.
QHBoxLayout* CentredButtonRow(std::initializer_list<QPushButton*> buttons);
// Lays the screen out: the look-only notice (hidden), `bar` below it, the grid "F1Book1"
// filling the rest. A `spacing` of 0 or more sets the space between them. Returns the grid.
GridView* LayOutBarAndGrid(QWidget* screen, QLayout* bar, int spacing = -1);
// Shows the notice of a screen laid out so while the open company can only be looked at,
// and hides it otherwise.
void ShowReadOnlyNotice(QWidget* screen);

// The File menu's "&Print" submenu: "&Print" (Ctrl+P) running `print`, and "Page &Setup"
// running `page_setup` (disabled without one). Returns the Page Setup entry.
QAction* AddPrintMenu(QMenu* file, std::function<void()> print, std::function<void()> page_setup = nullptr);
// The Edit menu's "Cu&t", "&Copy" and "&Paste" entries (Ctrl+X, Ctrl+C, Ctrl+V).
void AddClipboardEntries(QMenu* edit, std::function<void()> cut, std::function<void()> copy,
                         std::function<void()> paste);

// A rate sheet's grid takes what is typed or pasted by the sheet's rule (DeclareSheetRule);
// a company that can only be looked at takes nothing (the look-only refusal is shown).
void TakeEntriesBySheetRule(GridView* view, const CellEntryReader& read, const void* owner);

// "Are you sure you want to Exit without saving file?" (Yes/No, No the default) after `unsaved`,
// which names the screen and the file its entries are not saved in; while a road ends the
// company's screens the question names that road first (ScreenLeavingQuestion). True on Yes.
bool ConfirmExitWithoutSaving(const String& unsaved);
// Prints the sheet after `setup` prepared its print settings (the print dialog unless
// printing is automated). A failure is written to the problem log under `screen` and told
// (unless printing is automated).
void PrintInputSheet(WorkbookGrid& book, void (*setup)(WorkbookGrid&), const char* screen);

}  // namespace tw
