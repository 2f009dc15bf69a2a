// frmCopyR, the start screen: shown at a program start (and for every new search of the
// company folders), it opens the problem log, reads the options file, shows the title and
// version, searches the top-level data folder and everything below it for company folders
// and leaves them in HoldFoundFiles / HoldFoundPath. Its timer (2,500 ms, or 10 ms when a
// close, unclose or rename marked the list stale) then reads each company's name and last
// period and opens the company selection screen. When nothing is found, the data-path
// screen takes over.
#pragma once
#include <QLabel>

#include "platform/ui/events.h"
#include "platform/ui/forms.h"
#include "shell/logic/company_search.h"

namespace tw {

class frmCopyR : public Form {
  Q_OBJECT
 public:
  frmCopyR();
  bool IsMdiChild() const override { return false; }

  // The load sequence: log, options file, the search, then the timer or the hand-over.
  void Form_Load() override;
  // The close box ends the program, as the exit does.
  bool CloseBoxEndsProgram() const override { return true; }
  // The timer event: company names and periods, then the company selection screen.
  void Timer1_Timer();

  Timer Timer1;
  String TitleText() const;    // txtText1
  String VersionText() const;  // txtText5
  // What the last search found (for the screen's own use and for tests).
  const CompanySearchResult& LastSearch() const { return search_; }

 private:
  void SearchDataFolder();
  void HandOverToDataPathScreen();
  void HandOverToNewCompanySetup();

  QLabel* picture_ = nullptr;
  QLabel* txtText1 = nullptr;
  QLabel* txtText2 = nullptr;
  QLabel* txtText3 = nullptr;
  QLabel* txtText4 = nullptr;
  QLabel* txtText5 = nullptr;
  QLabel* lblCount = nullptr;
  CompanySearchResult search_;
};

}  // namespace tw
