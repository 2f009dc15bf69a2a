// frmRpt1: Report 1, the projected LIFO expense of one pool for a range of FIFO balances
// and indexes. The pool list and the four entry boxes choose the ranges; "Recalculate
// LIFO Values" builds the matrix again; "Print Report", Save as Excel and "Main Menu".
#pragma once
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <array>

#include "reports/report16/report_form_frame.h"
#include "reports/report18a-19-1/logic/report1_matrix.h"

namespace tw {

class frmRpt1 : public ReportFormFrame {
  Q_OBJECT
 public:
  frmRpt1();

  void Form_Load() override;

  void List1_Click();
  // Builds the matrix of CurrentPool (public: the screen's own procedure).
  void CalcRpt1();
  // "Recalculate LIFO Values".
  void Command1_Click();
  // "Print Report" (public: automated printing presses it); no print dialog in automated
  // printing.
  void Command2_Click();
  // "Main Menu" (public): the typed values are forgotten, the screen unloaded.
  void Command3_Click();

  void PrintAllSheets() override { Command2_Click(); }

  const Report1Matrix& LastMatrix() const { return matrix_; }

  // Which entry box changed since the pool was chosen ([1] .. [4]); [0] is set once the
  // screen has been built since the program started.
  static std::array<Integer, 5>& Report1Edited();

  QGroupBox* Frame1 = nullptr;
  QGroupBox* Frame2 = nullptr;
  QGroupBox* Frame3 = nullptr;
  QListWidget* List1 = nullptr;
  QLabel* Label2 = nullptr;  // last year's FIFO
  QLabel* Label8 = nullptr;  // last year's index
  QLineEdit* Text1 = nullptr;  // first FIFO value (the frame's zoom box is not used here)
  QLineEdit* Text2 = nullptr;  // FIFO value increments
  QLineEdit* Text3 = nullptr;  // first index
  QLineEdit* Text4 = nullptr;  // index increments
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command3 = nullptr;

 protected:
  ReportFormFrame* LoadAgain() override { return this; }

 private:
  Report1Matrix matrix_;
  Integer shownPool_ = 0;  // the pool whose matrix the grid shows
};

// Shows the Report 1 screen anew.
void OpenReport1Screen();

}  // namespace tw
