// The period selection screen before the pool-history reports (PeriodSelectionForm), and
// frm16Year, its variant for Reports 16, 16a and 17. The user chooses the period as of
// which the report shows the remaining LIFO layers; the screen stores it and opens the
// report the main menu asked for in ReportSelector. Opened in rebase mode (RebaseMode 1,
// from the company setup's Rebase button) it chooses the new base period of every pool and
// runs the base-year rebase.
//
// A child window of the main window at its own size, placed over the screens' area as the
// program's dialogs are (PlaceOverScreensArea), with its caption in its title bar; shown
// modeless. What differs
// between the reports that use a period selection is a PeriodSelectionVariant: the
// captions and texts, the period variable it sets and how it opens each report.
#pragma once
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <array>
#include <functional>

#include "platform/basic/types.h"
#include "platform/ui/forms.h"
#include "reports/report16/yearselect/period_selection.h"

namespace tw {

struct PeriodSelectionVariant {
  String screenName;            // the screen's name: "frm16Year"
  String traceName;             // in the trace lines ("" for screenName)
  String mainCaption = kPeriodSelectionMainCaption;  // the main window's caption
  String designCaption;         // the window caption before the load sets it
  String designButtonCaption;   // Command1's caption before the load sets it
  bool rebaseAllowed = true;    // RebaseMode 1 runs the base-year rebase
  std::function<PeriodSelectionTexts(Integer reportSelector)> texts;
  // The reports the company's years option shows this screen before, as Label7 names them.
  String yearsOptionReports = kReport16YearsOptionReports;
  // The period variable the choice goes to (SelectedPeriod for Reports 16, 16a, 17); the
  // rebase takes it as the new base period.
  std::function<Integer&()> selectedPeriod;
  // Opens the report ReportSelector names, after the screen has unloaded itself.
  std::function<void(Integer reportSelector)> openReport;
};

class PeriodSelectionForm : public Form {
  Q_OBJECT
 public:
  explicit PeriodSelectionForm(PeriodSelectionVariant variant);
  bool HandsBackOnUnload() const override { return true; }

  void Form_Load() override;
  void Form_CloseBox() override;
  // View (or, in rebase mode, rebase).
  void Command1_Click();
  // "Return to Main Menu": RebaseMode 0 and the screen unloads.
  void Command2_Click();

  QComboBox* Combo1 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;
  QLabel* Label1 = nullptr;
  std::array<QLabel*, 6> Labels{};  // Label2 .. Label7

  // Texts as the program holds them (CP1252).
  String ComboText() const;
  void SetComboText(const String& text);
  String LabelText(int n) const;  // n = 2 .. 7
  String Command1Caption() const;

 private:
  void Command1Steps();
  PeriodSelectionVariant variant_;
};

class frm16Year : public PeriodSelectionForm {
  Q_OBJECT
 public:
  frm16Year();
};

// The Report 16 family's variant (frm16Year).
PeriodSelectionVariant Report16PeriodSelectionVariant();

// Opens the report of ReportSelector after the period selection: 1 Report 16, 2 Report 16
// With UNICAP (the UNICAP rates are loaded first), 3 Report 17, 4 Report 16a, others
// nothing. Report 16 opens at zoom 85 with its sheet tabs and the focus.
void OpenReportAfterPeriodSelection(Integer reportSelector);

// Registers how the main menu and the company setup open the period selection (the main
// menu's report buttons) and the rebase (the company setup's Rebase button). The program
// calls it once at start.
void RegisterPeriodSelectionScreens();

}  // namespace tw
