// The small commands of the IPIC data input screen without windows: the year spinner, the
// box for the FIFO dollars of the 10% test, the data sheet taken on a sheet change, the
// Save File message and the name the Excel save proposes.
#pragma once
#include "platform/basic/types.h"

namespace tw {

class WorkbookGrid;

// The year of A2 (or of B2 when A2 holds none from 1940 on) one down or up; nothing when
// that year is 1940 or less. True when a cell changed.
bool ChangeSheetYear(WorkbookGrid& grid, bool up);

// The 10% test's total typed into the box: stored in S(10) as "###,###" and the settings
// file written when it differs from S(10) and is above 1. True when stored.
bool TenPercentTotalChanged(const String& text);

// The grid's sheet change: the sheet becomes the data sheet (InputSheetNumber) and, when
// column 1 of rows 1 to 10 holds "CATEGORY", S(11) its name (empty for a one-sheet book).
// True when "CATEGORY" was found.
bool DataSheetChanged(const WorkbookGrid& grid);

// The tie button: InputGrandTotal from the grid's active cell when it holds a number above
// 0, else 0 (the Start follows in either case).
void TieButtonGrandTotal(const WorkbookGrid& grid);

// File > Save File: the message that the screen saves no input file.
void ShowCannotSaveFile();

// The file name the Excel save proposes: the report prefix and "IPICDataInput.xlsx".
String DataInputSaveName();

}  // namespace tw
