// ReportFormFrame: what every report screen shares around its workbook grid. A report
// screen derives from it, names its report (a key of the ReportCatalog), builds its
// workbook in BuildReport and adds its own commands; the frame gives it:
//   - the zoom box Text1 with the spin button SpinButton1 (steps of 5 %; the zoom is
//     shared by all report screens through ReportZoom) and the zoom of each sheet shown;
//   - the print buttons: print the selected sheets (reports with one sheet per pool) and
//     print all sheets, under the catalog's print-job names; in automated printing
//     (SkipPrintDialog 1.0) no print dialog is shown;
//   - "Main Menu": leave the screen for the main menu (minimised while reports are printed
//     automatically, maximised otherwise);
//   - the Edit menu (Cut, Copy, Paste on the grid), the Save-as-Excel command (the screen
//     is rebuilt in its export view, the user names the file, the workbook is written,
//     the screen is rebuilt for the screen again) and Help.
// The catalog's texts (captions, job names, workbook name, dialog title) come from
// reports/report16/logic/report_catalog.h. Every failure of a print or a save is told to
// the user; a cancelled dialog is not a failure.
#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <vector>

#include <set>
#include <tuple>
#include <vector>

#include "controls/brdialog/file_dialog.h"
#include "platform/grid/view/grid_view.h"
#include "platform/grid/workbook_grid.h"
#include "platform/ui/forms.h"
#include "platform/ui/spin_button.h"
#include "reports/report16/logic/report_catalog.h"

class QHBoxLayout;

namespace tw {

// What a user may type or paste into a report's sheets.
enum class ReportSheetEntries {
  // Notes: every cell of every sheet keeps an entry exactly as it was typed or pasted, as
  // text ("0110" stays "0110", "1,000", "5%" and "12-2015" are no numbers or dates); it is
  // shown, printed and saved to a workbook as that text, and nothing reads a figure from it.
  kNotes,
  // The screen declares the rules of its columns itself (the history editors).
  kScreenRules,
};

// What a Save-as-Excel write did.
struct ReportWriteResult {
  bool written = false;
  String path;     // the file written
  String error;    // why it was not written
  String warning;  // written, but with something the user should know
};

class ReportFormFrame : public Form {
  Q_OBJECT
 public:
  // `report`: the catalog key ("16"). `printSelected`: the screen prints selected sheets.
  // `entries`: what the sheets take from a user.
  ReportFormFrame(const String& report, bool printSelected,
                  ReportSheetEntries entries = ReportSheetEntries::kNotes);

  const ReportCatalogEntry& Catalog() const { return catalog_; }
  WorkbookGrid& Book() { return grid_->Book(); }
  GridView* Grid() const { return grid_; }

  // ---- Roles ----
  void ZoomOut();
  void ZoomIn();
  void ReapplyZoom();
  void PrintSelectedSheets();
  // Every sheet, each with its used rows and columns (a screen may print otherwise).
  virtual void PrintAllSheets();
  void ReturnToMainMenu();
  // The close box returns to the main menu, as the Main Menu button does.
  void Form_CloseBox() override { ReturnToMainMenu(); }
  void SaveasExcelFile_Click();
  void Cut_Click();
  void Copy_Click();
  virtual void Paste_Click();
  void HelpFile_Click();

  // ---- Controls ----
  QLineEdit* Text1 = nullptr;
  SpinButton* SpinButton1 = nullptr;
  QPushButton* PrintSelectedButton = nullptr;  // nullptr on screens that print one way
  QPushButton* PrintAllButton = nullptr;
  QPushButton* MainMenuButton = nullptr;
  // Shown while the company can only be looked at: the report's figures may be undone.
  QLabel* LookOnlyNotice = nullptr;
  FileDialog FileDialog1;
  QMenu* Edit = nullptr;
  QAction* Cut = nullptr;
  QAction* Copy = nullptr;
  QAction* Paste = nullptr;
  QAction* SaveAsExcel = nullptr;
  QAction* HelpFile = nullptr;

  // The zoom box text for a zoom: "Zoom 95 %".
  static String ZoomText(Integer zoom);

  // Where prints go; the default is PrintWorkbook of platform/print. Tests replace it
  // (nullptr restores the default). Returns the PDF written ("" for a printer).
  using Printer = std::function<String(const WorkbookGrid&, bool showDialog, bool selection)>;
  static void SetPrinter(Printer printer);
  // Prints a grid of any screen the same way: a failure is told (titled `title`; in
  // automated printing only the problem log hears it), a cancelled dialog is not.
  // Returns false when the print failed.
  static bool PrintGrid(const WorkbookGrid& book, bool showDialog, bool selection, const String& title);

 protected:
  // The screen's menus and buttons beyond the frame's are added after the frame's; the
  // button row is open to them.
  QHBoxLayout* ButtonRow() const { return buttons_; }
  // Adds the Save-as-Excel command and Help to the menu bar (after the screen's own menus).
  void AddFrameTailMenus();

  // ---- What each report decides ----
  // Unloads this screen and shows it again (a fresh build). Returns the new screen.
  virtual ReportFormFrame* LoadAgain() = 0;
  // Writes the workbook of the export view to `path` (default: the grid's own writer).
  virtual ReportWriteResult WriteWorkbookFile(const String& path);
  // The one Save As of every report screen's workbook: the dialog, set up by the caller, is
  // shown as a Save As dialog (a cancel raises error 32755), starting outside a company that
  // can only be looked at, and the workbook is written where the user chose
  // (WriteWorkbookFile), unless that lies in such a company's folder or below it: then
  // nothing is written and `refused` tells why, naming the file.
  ReportWriteResult SaveWorkbookThroughDialog(FileDialog& dialog, String& refused);
  // The folder the Save-as-Excel dialog opens in (default: the company folder).
  virtual String SaveDialogFolder() const;
  // Before Save as Excel: false stops the command (the user kept pending work).
  virtual bool ReadyForExport() { return true; }
  // Before a print of the selected sheets (allSheets false) or of every sheet: false
  // prints nothing.
  virtual bool ReadyForPrint(bool allSheets) {
    (void)allSheets;
    return true;
  }
  // After the final rebuild of Save as Excel.
  virtual void AfterExportRebuild() {}
  // The main window's caption while this screen is up (default: the catalog's).
  virtual String MainWindowTitle() const { return catalog_.mainWindowTitle; }
  // The return's question about unsaved work: true keeps the screen open.
  virtual bool KeepScreenOnReturn() { return false; }
  // The return's refresh of the main menu's buttons.
  virtual void RefreshMainMenuOnReturn() {}
  // The grid's sheet change after the zoom was applied.
  virtual void SheetChangedAfterZoom() {}
  // The largest last row to print of the selected sheets (Report 16: SheetLastRow).
  virtual Long SelectedSheetsLastRow();
  // Prints the print ranges set under `jobName` (without a dialog in automated printing,
  // unless `alwaysShowDialog`) and puts the selection back at the top of the report, cell
  // (row, col).
  void PrintRanges(const String& jobName, Long row = 7, Long col = 2, bool alwaysShowDialog = false);
  // The print-job name of the catalog's `job` for the report shown: ReportFilePrefix, the
  // job, and "WithUNICAP" for a With-UNICAP variant (ReportPrintJobName).
  String JobName(const String& job) const;

 private:
  void Print(bool showDialog, bool selection);
  // Changes the shared report zoom by `step` percent and shows it.
  void StepZoom(Integer step);
  // Each sheet's zoom, from sheet 1.
  std::vector<int> SheetZooms();
  // Puts a rebuilt screen back as the user saw it before Save as Excel: each sheet's zoom
  // and the zoom box, and the screen's main window caption.
  void RestoreView(const std::vector<int>& zooms);
  // A note a user typed, pasted or cleared on a sheet (every cell whose entry the sheets'
  // note rule judged), as the cell shows it now.
  struct TypedNote {
    Long sheet = 0, row = 0, col = 0;
    String text;
  };
  std::vector<TypedNote> TypedNotes();
  // Puts the notes back on a rebuilt screen, on the sheets it still has, so that a Save as
  // Excel (which builds the report anew) leaves the screen as the user had it.
  void PutBackTypedNotes(const std::vector<TypedNote>& notes);

  ReportCatalogEntry catalog_;
  // The cells of typed notes: sheet, row and column.
  std::set<std::tuple<Long, Long, Long>> noteCells_;
  GridView* grid_ = nullptr;
  QHBoxLayout* buttons_ = nullptr;
};

// Shows a report screen anew (every opening unloads the old one, so its load builds the
// workbook again). A build with no sheet to show closes the screen again (the build said
// why). Returns the screen shown, or nullptr; the caller finishes its grid in its own way.
// For screens whose LastBuild() counts its sheets.
template <class Screen>
Screen* ShowReportScreenAnew() {
  Forms::Unload<Screen>();
  Screen* screen = Forms::Show<Screen>();
  if (!screen) return nullptr;
  if (screen->LastBuild().sheets < 1) {
    Forms::Unload(screen);
    return nullptr;
  }
  return screen;
}

}  // namespace tw
