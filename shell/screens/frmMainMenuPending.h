// Stands in for the main menu until the main menu itself is built: a maximised child
// window, clearly labelled as such, naming the company that was opened (its name, last
// closed period and folder). The start-up road ends here for now.
#pragma once
#include <QLabel>

#include "platform/ui/forms.h"

namespace tw {

class frmMainMenuPending : public Form {
  Q_OBJECT
 public:
  frmMainMenuPending();
  void Form_Load() override;

  String CompanyText() const;

 private:
  QLabel* notice_ = nullptr;
  QLabel* company_ = nullptr;
};

}  // namespace tw
