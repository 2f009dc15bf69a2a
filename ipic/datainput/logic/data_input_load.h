// The load of the IPIC data input screen: where the workbook comes from (the remembered
// data file, one the user picks, or last closed year's IPIC reports workbook for a
// projection, by the load choice the IPIC menu set), reading it by its type (.xls through
// the grid, .xlsx/.xlsm/.xlp through the spreadsheet-file component and the copy into the
// grid), the formatting of the loaded sheet, the TABLE 5 entries of the PPI category list
// and the screen's captions and labels.
//
// A failure sets g.CloseDataScreenOnActivate to 1 (the screen then closes when it is
// activated and the IPIC menu comes back) after one message naming the error; a cancelled
// file dialog is quiet.
#pragma once
#include "platform/basic/types.h"

namespace tw {

class DataInputScreen;

inline constexpr const char* kDataInputMainCaption = "IPIC DATA INPUT SCREEN FOR   ";
inline constexpr const char* kDataInputDialogTitle = "LOAD IPIC DATA FILE";
inline constexpr const char* kDataInputDialogTitleNotFound = "LOAD IPIC DATA FILE - Last Year File Not Found!";
inline constexpr const char* kProjectionDialogTitle = "LOAD IPIC FILE";
// The data input dialog offers the three Excel types together, then every file.
inline constexpr const char* kDataInputDialogFilter = "IPIC Data(.xls, .xlsx, .xlsm)|*.xls;*.xlsx;*.xlsm|ALL FILES|*.*||";
inline constexpr const char* kProjectionDialogFilter = "IPIC Data(.xlp)|*.xlp|ALL FILES|*.*||";
inline constexpr const char* kOnePoolStartCaption = "Calculate Pool Index(Run IPIC Calculation)";

enum class DataInputLoadEnd {
  Loaded,        // the workbook is in the grid
  LeftEmpty,     // No to the Excel-format message, or too many rows: the screen stays open
  Failed,        // the close flag is set (a cancelled dialog included)
};

DataInputLoadEnd LoadDataInputWorkbook(DataInputScreen& screen);

// The main window's caption while the screen is up.
String DataInputMainCaption();

// The message of a workbook the load could not read: which workbook it wanted (the data input
// workbook of the period under way, or the prior year's reports workbook for a projection,
// each with its period), why (not found; not to be looked for, naming the folder that cannot
// be listed; or the reader's reason: "... is not a regular file" for a pipe or a device) and
// its path.
String UnreadWorkbookText(const String& path, const String& reason);

}  // namespace tw
