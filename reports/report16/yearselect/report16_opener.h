// Opening the Report 16 screen from a period selection.
#pragma once

namespace tw {

// Shows the Report 16 screen (its load builds the workbook for SelectedPeriod), then sets
// the grid's zoom to 85, ReportZoom and the zoom box to the zoom the grid accepted, shows
// the sheet tabs and gives the grid the focus. Nothing happens while the Report 16 screen
// cannot be opened.
void OpenReport16AtReportZoom();

}  // namespace tw
