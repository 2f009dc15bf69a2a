// frmAbout, the about box: a fixed-size window titled "About Tarnwick" without control
// box, naming the product, its version and the program folder. "OK" closes it and brings
// the main menu back; a tiny unlabelled button in its lower right corner switches Report
// 18a's trimming of long workbooks (Report18aTrimSheets).
#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/forms.h"

namespace tw {

class frmAbout : public Form {
  Q_OBJECT
 public:
  frmAbout();
  void Form_Load() override;

  void Command1_Click();  // OK
  void Command2_Click();  // Report 18a sheet trimming on or off

  QLabel* lblTitle = nullptr;
  QLabel* lblDescription = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* lblNotice = nullptr;
  QLabel* lblFolder = nullptr;
  QLineEdit* Text1 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;
};

// Shows the about box (the main menu hides itself first).
void ShowAboutBox();

}  // namespace tw
