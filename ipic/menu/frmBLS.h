// frmBLS, the download choice: shown over the IPIC menu when no folder with BLS index files
// was found and automatic downloads are allowed. Its buttons trim the download list to the
// CPI files, the PPI files or both (ipic/menu/logic/download_choice.h), run the
// download through the IPIC menu's index-file service with the progress shown here, and
// close the screen; the fourth leaves without downloading.
#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ipic/menu/logic/download_choice.h"
#include "platform/ui/forms.h"

namespace tw {

class frmBLS : public Form {
  Q_OBJECT
 public:
  frmBLS();

  void Command1_Click();  // CPI only
  void Command2_Click();  // PPI only
  void Command3_Click();  // both
  void Command4_Click();  // exit without downloading

  // What the download shows while it runs from here: Label2 and Text1 made visible and
  // Text1 given the text.
  void ShowDownloadText(const String& text);

  QLabel* Label1 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command3 = nullptr;
  QPushButton* Command4 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Text1 = nullptr;

 private:
  void Choose(IndexDownloadChoice choice);
};

// Shows the download choice maximised (the IPIC menu's opener calls it through its menu
// target).
frmBLS* ShowIndexDownloadChoice();

}  // namespace tw
