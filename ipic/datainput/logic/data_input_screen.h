// What the load and the Start command of the IPIC data input screen need of the screen
// frmIpicData: its grid, its hidden spreadsheet-file component, its file dialog and the
// captions, labels and boxes they set. The screen implements it; the procedures in this
// folder work on it and on the shared state and talk to the user only through the dialog
// service.
#pragma once
#include "platform/basic/screen_leaving.h"
#include "platform/basic/types.h"

namespace tw {

class ExcelFileGrid;
class WorkbookGrid;

// The settings of one Open dialog of the screen (FileDialog1).
struct DataInputDialogRequest {
  String title;
  String defaultExt;
  String fileName;
  String filter;
  String initialDir;
};

class DataInputScreen {
 public:
  virtual ~DataInputScreen() = default;

  // The screen's way to the company's files: the screen ends the company's other screens
  // before a write and notes the change (a screen without others writes alone).
  virtual bool WriteCompanyFiles(const String& road, const std::function<bool()>& write) {
    return WriteWithoutScreens(road, write);
  }

  virtual WorkbookGrid& Grid() = 0;    // F1Book1
  virtual ExcelFileGrid& Spread() = 0; // fpSpread1

  // FileDialog1's Open dialog: the chosen path; a cancel raises error 32755 "Cancel was
  // selected".
  virtual String ShowOpenDialog(const DataInputDialogRequest& request) = 0;

  virtual void SetMainCaption(const String& caption) = 0;   // the main window's
  virtual void SetCommand3Caption(const String& caption) = 0;
  virtual void SetCommand7Visible(bool visible) = 0;
  virtual void SetCheck1(Integer value) = 0;                 // may run Check1_Click
  // Label1 and Text1, the separate FIFO total of the 10% test (text set when given).
  virtual void ShowTenPercentTotal(bool visible, const String& text) = 0;
  virtual String TenPercentText() = 0;                       // Text1's text
  virtual void SetLabel2(const String& text) = 0;            // repainted at once
  // Label6 and Label7 with their texts, or both hidden with Text4 and Text5.
  virtual void SetPeriodLabels(bool shown, const String& label6, const String& label7) = 0;
  // Text2, the status box: shown with the text (repainted at most every 50 ms), or hidden.
  virtual void SetStatus(bool visible, const String& text) = 0;
  virtual void SetZoomText(const String& text) = 0;          // Text3
  virtual void SetHourglass(bool on) = 0;                    // program, IPIC menu and grid pointers
  // The main menu's captions after the next period's label changed.
  virtual void RefreshMainMenuCaptions() = 0;
};

}  // namespace tw
