// frmSelectAppPrinter, automated report printing: the user ticks the current company's
// standard reports, types a prefix for the files and presses "Print Selected Client
// Reports"; the run (shell/logic/auto_print.h) then presses each report's buttons as a
// user would, usually into one PDF file per report, and returns to the main menu.
#pragma once
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/forms.h"
#include "shell/logic/auto_print.h"

namespace tw {

class GridView;

class frmSelectAppPrinter : public Form {
  Q_OBJECT
 public:
  frmSelectAppPrinter();

  // The defaults: captions, which reports are ticked and which can be.
  void Form_Load() override;
  void Form_CloseBox() override;
  // "Print Selected Client Reports": the run.
  void Command1_Click();
  // "Return to Main Menu".
  void Command3_Click();

  // What the boxes say now.
  AutoPrintChoice Choice() const;
  // The outcomes of the last run (empty before one).
  const std::vector<AutoPrintOutcome>& LastOutcomes() const { return outcomes_; }

  QLineEdit* Text2 = nullptr;  // the heading
  QLineEdit* Text1 = nullptr;  // "Data Path = " ...
  QGroupBox* Frame1 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* PDFPrintFilePrefix = nullptr;
  QCheckBox* PrintRep18 = nullptr;
  QCheckBox* PrintRep18a = nullptr;
  QCheckBox* PrintRep16 = nullptr;
  QCheckBox* PrintRep16a = nullptr;
  QCheckBox* PrintRep17 = nullptr;
  QCheckBox* PrintRep19 = nullptr;
  QCheckBox* PrintRepIPIC = nullptr;
  QCheckBox* PrintReport1 = nullptr;
  QCheckBox* UCCReports = nullptr;
  QCheckBox* PrintDataPath = nullptr;
  QCheckBox* Check2 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command3 = nullptr;
  QGroupBox* Frame2 = nullptr;
  GridView* F1Book1 = nullptr;

  // The box of a report.
  QCheckBox* BoxOf(AutoPrintReport report) const;

 private:
  // The end of a run and of "Return to Main Menu": the main menu maximised, this screen
  // released.
  void LeaveForMainMenu();

  std::vector<AutoPrintOutcome> outcomes_;
};

// Registers the screen behind the main menu's "&Print Standard Reports Automatically".
void RegisterAutoPrintScreen();

}  // namespace tw
