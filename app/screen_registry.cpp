#include "app/screen_registry.h"

#include "core/files/company_setup.h"
#include "core/files/look_only.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "input/input_screens.h"
#include "input/logic/rate_table_loader.h"
#include "ipic/datainput/frmIpicData.h"
#include "ipic/datainput/logic/projection.h"
#include "ipic/menu/frmIpicInfo.h"
#include "ipic/menu/frmIpicMenu.h"
#include "ipic/menu/frmPPIHistory.h"
#include "ipic/reportswindow/frmIpicRpts.h"
#include "platform/basic/strings.h"
#include "platform/fs/held_folder.h"
#include "platform/fs/path.h"
#include "platform/print/printing.h"
#include "platform/ui/forms.h"
#include "reports/report15/frmrpt15.h"
#include "reports/report16/frmRpt16.h"
#include "reports/report16/yearselect/frm16Year.h"
#include "reports/report18/frm18sl.h"
#include "reports/report18/frmRpt18.h"
#include "reports/report18a-19-1/report18a_19_1_screens.h"
#include "reports/report16a-17/frmRpt16a.h"
#include "shell/logic/menu_targets.h"
#include "shell/logic/options_file.h"
#include "shell/mainmenu/frmMAIN.h"
#include "shell/mainmenu/shell_screens.h"
#include "shell/printing/frmSelectAppPrinter.h"
#include "shell/screens/main_menu_route.h"
#include "workbook/import/data_input_sheet_import.h"

namespace tw {

String PdfPermissionsLike(const String& pdf) {
  const String company = Trim(g.DiskDriveDefault);
  const String folder = ParentPath(pdf);
  if (company.empty() || folder.empty()) return String();
  if (!SamePath(folder, company) && FolderBelowCompany(company, folder).empty()) return String();
  // The setup file's permissions: the office group's write where the company's files have it.
  return JoinPath(g.DiskDriveDefault, kCompanySetupFileName);
}

void RegisterProgramScreens() {
  RegisterShellScreens();            // the company selection's and company setup's ways up
  RegisterMenuTarget(MenuTarget::Screen3, [] { ShowScreen3(); });
  RegisterMenuTarget(MenuTarget::UnicapRates, [] { ShowUnicapRates(); });
  RegisterMenuTarget(MenuTarget::UnicapRatesLoader, [] { HiddenRateTableLoader(); });
  RegisterReport16Screens();         // Report 16 (main menu and period selection)
  RegisterPeriodSelectionScreens();  // frm16Year for Reports 16, 16a and 17
  RegisterReport18Screens();         // Report 18 and Report 18 With UNICAP
  RegisterConsolidationScreens();    // the consolidation selection (main menu, company selection, batch)
  RegisterReport18a19And1Screens();  // Reports 18a, 19 and 1
  RegisterReport15Screens();         // Report 15 and frm15Year
  RegisterReport16a17Screens();      // Reports 16a and 17 (main menu and period selection)
  RegisterIpicMenuScreens();         // the IPIC menu (main menu's IPIC button)
  RegisterIpicSettingsScreens();     // IPIC method settings and the download choice
  RegisterIpicReportsScreens();      // the IPIC reports window (view only and after a run)
  RegisterAutoPrintScreen();         // automated printing (after the reports it prints)
  RegisterIpicPoolNumberAndHistoryScreens();  // the IPIC menu's pool numbers and index histories
  RegisterIpicDataInputScreens();    // the IPIC data input screen (the IPIC menu's load buttons)
  // The data input sheet projected from a Report 23 sheet (the IPIC menu's projection buttons).
  SetDataInputSheetImporters([](ExcelFileGrid& s, WorkbookGrid& t) { ImportIpicDataInputSheetWeighted(s, t); },
                             [](ExcelFileGrid& s, WorkbookGrid& t) { ImportIpicDataInputSheet(s, t); });

  // The print dialog proposes a print to a file in the open company's folder. A printed PDF
  // file goes only where a save may: never into a company that can only be looked at, where
  // the print dialog and the PDF folder chooser start outside it, as every save dialog does.
  SetPrintFileFolder([] { return g.DiskDriveDefault; });
  SetPrintFileRule({[](const String& file, const String& what) { return LookOnlyCompanyFolderRefusal(file, what); },
                    [](const String& folder, const String& what) {
                      return LookOnlyCompanyFolderChoiceRefusal(folder, what);
                    },
                    [](const String& folder) {
                      String start = folder;
                      String noFile;
                      StartSaveOutsideLookOnlyCompany(start, noFile);
                      return start;
                    },
                    // A new PDF file of the company folder is shared as the company's own files are.
                    [](const String& file) { return PdfPermissionsLike(file); }});
  // Automated printing's PDF folder chooser starts in the folder chosen last, also after a
  // restart: the options file keeps it.
  SetPdfFolderMemory([] { return RememberedPdfFolder(); },
                     [](const String& folder) {
                       const FileResult kept = RememberPdfFolder(folder);
                       if (!kept) LogTrace(" The PDF folder was not kept: " + kept.message);
                     });
  SetShowMainMenu([] { ShowMainMenu(); });
  SetRefreshUnicapButtons([] {
    if (frmMAIN* menu = Forms::Find<frmMAIN>()) menu->RefreshMainMenuButtons();
  });
}

}  // namespace tw
