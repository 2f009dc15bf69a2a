// frm18SYr: the period of each company of a consolidated report. One row per listed
// company with its history at a glance; the year options set the period of every company
// at once, the spin button that of the company on the grid's active row. Continue opens
// Report 18c, or consolidated Report 19 when the selection was started for it.
#pragma once
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <functional>

#include "platform/grid/view/grid_view.h"
#include "platform/grid/workbook_grid.h"
#include "platform/ui/forms.h"
#include "platform/ui/spin_button.h"

namespace tw {

class frm18SYr : public Form {
  Q_OBJECT
 public:
  frm18SYr();
  ~frm18SYr() override;

  void Form_Load() override;

  // A click on year option `position` of List1.
  void List1_Click(int position);
  // The spin button: left (one period earlier) and right (one period later).
  void SpinButton1_SpinDown();
  void SpinButton1_SpinUp();
  // "Continue".
  void Command1_Click();
  // "Back": to the company selection, the company the consolidation began with current again.
  void Command2_Click();
  void Print_Click();
  void Cut_Click();
  void Copy_Click();
  void Paste_Click();
  void HelpFile_Click();

  WorkbookGrid& Book() { return book_; }

  // The screen Continue opens for Report 18c (registered by that screen); without it
  // Continue stays disabled on a Report 18c selection.
  static void SetReport18cOpener(std::function<void()> opener);

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QListWidget* List1 = nullptr;
  SpinButton* SpinButton1 = nullptr;
  GridView* F1Book1 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;

 private:
  WorkbookGrid book_;
  bool loading_ = true;
};

// Shows the period screen anew (its load reads every listed company); its grid gets the focus.
void ShowConsolidationPeriods();

}  // namespace tw
