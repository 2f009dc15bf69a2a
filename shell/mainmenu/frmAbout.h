// frmAbout, the about box: a fixed-size window titled "About Tarnwick" without control
// box, naming the product, its version and the program folder. "OK" closes it and brings
// the main menu back; a tiny unlabelled button in its lower right corner switches Report
// 18a's trimming of long workbooks (Report18aTrimSheets).
#pragma once
#include <functional>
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
  // The close box returns where OK does.
  void Form_CloseBox() override { Command1_Click(); }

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

// Shows the about box over its caller, which stays drawn behind it and disables itself
// until the box is left. OK (or the close box) shows the main menu again, or, when
// `returnTo` is given, runs it instead: the caller's own way back (enabling itself).
void ShowAboutBox(std::function<void()> returnTo = nullptr);

}  // namespace tw
