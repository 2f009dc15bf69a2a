// The small commands of the IPIC data input screen without windows: the year, zoom and
// settings spinners, the box for the FIFO dollars of the 10% test, the data sheet taken on
// a sheet change, the tie button, Save File, Delete Sheet, the Excel save and the problem
// log.
#pragma once
#include <functional>

#include "platform/basic/screen_leaving.h"
#include "platform/basic/types.h"

namespace tw {

class FileDialog;
class WorkbookGrid;

// The year of the sheet's period, the first of A2 to D2 holding a year from 1940 on, one
// down or up; nothing when that year is 1940 or less. True when a cell changed (the grid is
// then marked modified).
bool ChangeSheetYear(WorkbookGrid& grid, bool up);

// What became of a total typed into the 10% test's box.
enum class TenPercentTotalEntry {
  Kept,     // nothing to store: no total its rule takes above 1, or the one stored already
  Stored,   // stored, and the settings file written
  Refused,  // its write was refused (and said why): the setting keeps the total it had
};

// The 10% test's total typed into the box: stored in TenPercentTestTotal as "###,###" and the settings
// file written when it differs from TenPercentTestTotal and is above 1. The write goes by
// `road` (the company's other screens ended for it first); a write refused leaves no trace
// of the total in memory, for the Start or a later write of the settings to take.
// A total the setting holds already writes nothing, but it is an entry all the same: it is
// checked by `asLoaded` (false when the company's files changed since the screen loaded them,
// the refusal told), so that a settings file another program changed meanwhile is named
// rather than taken for the total typed (Refused then, the setting as it was).
TenPercentTotalEntry TenPercentTotalChanged(const String& text, const CompanyWriteRoad& road = WriteWithoutScreens,
                                            const std::function<bool()>& asLoaded = {});

// The grid's sheet change: the sheet becomes the data sheet (InputSheetNumber) and, when
// column 1 of rows 1 to 10 holds "CATEGORY", IpicDataSheetName its name (empty for a one-sheet book).
// True when "CATEGORY" was found.
bool DataSheetChanged(const WorkbookGrid& grid);

// The tie button: InputGrandTotal from the grid's active cell when it holds a number above
// 0, else 0 (the Start follows in either case).
void TieButtonGrandTotal(const WorkbookGrid& grid);

// The grid's sheet change as the screen shows it: when the selected sheet is not the data
// sheet already (and the change is switched on), the row headings widen, the frozen panes
// go, the sheet is taken as by DataSheetChanged and, when it holds "CATEGORY", A1:A3 turn
// bold and B8 is selected. True when "CATEGORY" was found.
bool DataSheetSelected(WorkbookGrid& grid);

// The zoom spinner: the zoom one step (+5 or -5) further, within the grid's own bounds;
// PreviousZoom keeps the zoom before. Returns the zoom box's text, "Zoom 85 %".
String StepDataSheetZoom(WorkbookGrid& grid, int step);

// The small spinner: when the company's year-end month setting is empty, the IPIC
// settings are read again. True when they were read.
bool RereadIpicSettingsWithoutYearEnd();

// File > Save File: the message that the screen saves no input file.
void ShowCannotSaveFile();

// The file name the Excel save proposes: the report prefix and "IPICDataInput.xlsx".
String DataInputSaveName();

inline constexpr const char* kDataInputExcelTitle = "Save IPIC Data Input To Excel";

// Save IPIC Data Input Sheet as Excel File: the Save As dialog in the company folder
// proposing DataInputSaveName, then every sheet of the grid written where the user chose
// (through a temporary file). A cancel writes nothing and says nothing; a failed write is
// shown. The current folder is the same afterwards. True when written.
bool SaveDataInputAsExcel(const WorkbookGrid& grid, FileDialog& dialog);

// Before the screen is left with changes to its sheet that no file holds: asks, naming the
// workbook the sheet was loaded from and the road that ends the screen when one does, whether
// to save them as an Excel file (Yes saves, No drops them, Cancel stays). True when the screen
// may be left; a save that is cancelled or fails keeps the screen.
bool MayLeaveDataInputSheet(WorkbookGrid& grid, FileDialog& dialog);

// Delete > Delete Sheet: asks (No the default) and on Yes removes the current sheet. True
// when removed.
bool DeleteDataInputSheet(WorkbookGrid& grid);

// File > Save LOG File: the problem log saved with this screen's prompt and banner.
inline constexpr const char* kDataInputLogPrompt =
    "Enter the problem you have identified.  Use as much room as you need to fully explain the problem.:";
bool SaveDataInputProblemLog();

}  // namespace tw
