/*
 * Lets the user tick reports, prints them in one run and returns to the main menu. Form_Load sets
 * the boxes from computed defaults, Choice reads them back, and Command1_Click passes that choice
 * to RunAutomatedPrinting with callbacks for what the run needs from the program: pressing
 * main-menu buttons, letting events run and choosing the printer. The reports are started through
 * handlers of the main menu form, so that form has to be open during a run. Both ways out, after a
 * run or by the return button, end in LeaveForMainMenu, which unloads this screen.
 */
#include "shell/printing/frmSelectAppPrinter.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QScreen>
#include <QVBoxLayout>
#include <map>

#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/runtime.h"
#include "platform/grid/view/grid_view.h"
#include "platform/print/printing.h"
#include "platform/ui/events.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "shell/logic/main_menu_captions.h"
#include "shell/logic/menu_targets.h"
#include "shell/mainmenu/frmMAIN.h"

namespace tw {
namespace {

// The parent owns the box. The object name equals the member's name, so the box can also be found
// by name.
QCheckBox* Box(QWidget* parent, const char* name, const char* caption) {
  auto* box = new QCheckBox(ToQString(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

QLineEdit* ReadOnlyText(QWidget* parent, const char* name) {
  auto* text = new QLineEdit(parent);
  text->setObjectName(QString::fromLatin1(name));
  text->setReadOnly(true);
  text->setFrame(false);
  return text;
}

// The main-menu buttons the run presses, by name.
void PressMainMenuButton(const String& button) {
  // Built once, on the first call. The handlers are called directly and not through a click, so
  // whether a button is shown or enabled is not checked here.
  static const std::map<String, void (frmMAIN::*)()> handlers = {
      {"Command1", &frmMAIN::Command1_Click},   {"Command25", &frmMAIN::Command25_Click},
      {"Command34", &frmMAIN::Command34_Click}, {"Command18", &frmMAIN::Command18_Click},
      {"Command5", &frmMAIN::Command5_Click},   {"Command23", &frmMAIN::Command23_Click},
      {"Command32", &frmMAIN::Command32_Click}, {"Command33", &frmMAIN::Command33_Click},
      {"Command2", &frmMAIN::Command2_Click},   {"Command24", &frmMAIN::Command24_Click},
      {"Command15", &frmMAIN::Command15_Click}, {"Command31", &frmMAIN::Command31_Click},
      {"Command12", &frmMAIN::Command12_Click},
  };
  frmMAIN* menu = Forms::Find<frmMAIN>();
  // This check and the one on the name rely on RaiseError not returning, since the call at the end
  // uses both results.
  if (!menu) RaiseError(91, "The main menu is not open.");
  auto it = handlers.find(button);
  if (it == handlers.end()) RaiseError(438, "The main menu has no button " + button + ".");
  (menu->*(it->second))();
}

// The cases have to cover each AutoPrintReport. A value without a case falls through to Report16,
// so a new report without its own case would be tested for availability as Report16.
MenuTarget TargetOf(AutoPrintReport report) {
  switch (report) {
    case AutoPrintReport::Report18: return MenuTarget::Report18;
    case AutoPrintReport::Report18a: return MenuTarget::Report18a;
    case AutoPrintReport::Report16: return MenuTarget::Report16;
    case AutoPrintReport::Report16a: return MenuTarget::Report16a;
    case AutoPrintReport::Report17: return MenuTarget::Report17;
    case AutoPrintReport::Report19: return MenuTarget::Report19;
    case AutoPrintReport::Ipic: return MenuTarget::IpicReports;
    case AutoPrintReport::Report1: return MenuTarget::Report1;
  }
  return MenuTarget::Report16;
}

// Searches the blocks in order. A report without a block gets the first one, so the list must not
// be empty.
const AutoPrintBlock& BlockOf(AutoPrintReport report) {
  for (const AutoPrintBlock& b : AutoPrintBlocks()) {
    if (b.report == report) return b;
  }
  return AutoPrintBlocks().front();
}

// What the instructions grid says.
const char* const kInstructions[] = {
    "1. Tick the reports to print (those that do not apply here cannot be ticked).",
    "2. Type a prefix for the file names (\"ACME-\" gives ACME-Report18.pdf).",
    "3. Leave \"Print to PDF\" ticked for one PDF file per report, in a folder you choose next;",
    "   untick it to print on this computer's default printer.",
    "4. \"Print UCC Reports\": the With UNICAP versions of Reports 18, 18a, 16, 16a and 17,",
    "   each in a file of its own (\"ACME-\" gives ACME-Report18WithUNICAP.pdf).",
    "5. Press \"Print Selected Client Reports\": the reports open and print one after another.",
    "   Files of an earlier print in the folder are replaced only after you say so.",
    "   A report that could not be printed is named at the end; the problem log says why.",
};

}  // namespace

// Builds the widgets and connects the two buttons. Ticks, enabled states, caption and data path
// depend on the program's state and wait for Form_Load.
frmSelectAppPrinter::frmSelectAppPrinter() {
  setObjectName(QStringLiteral("frmSelectAppPrinter"));
  auto* outer = new QVBoxLayout(this);

  Text2 = ReadOnlyText(this, "Text2");
  Text2->setText(QString::fromLatin1(kAutoPrintTitle));
  outer->addWidget(Text2);
  Text1 = ReadOnlyText(this, "Text1");
  outer->addWidget(Text1);

  Frame1 = new QGroupBox(QStringLiteral("Report Selection"), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  auto* grid = new QGridLayout(Frame1);
  Label1 = new QLabel(QStringLiteral("Enter Report Prefix:"), Frame1);
  Label1->setObjectName(QStringLiteral("Label1"));
  PDFPrintFilePrefix = new QLineEdit(Frame1);
  PDFPrintFilePrefix->setObjectName(QStringLiteral("PDFPrintFilePrefix"));
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(PDFPrintFilePrefix, 0, 1);
  PrintRep18 = Box(Frame1, "PrintRep18", "Print Report 18");
  PrintRep18a = Box(Frame1, "PrintRep18a", "Print Report 18a");
  PrintRep16 = Box(Frame1, "PrintRep16", "Print Report 16");
  PrintRep16a = Box(Frame1, "PrintRep16a", "Print Report 16a");
  PrintRep17 = Box(Frame1, "PrintRep17", "Print Report 17");
  PrintRep19 = Box(Frame1, "PrintRep19", "Print Report 19");
  PrintRepIPIC = Box(Frame1, "PrintRepIPIC", "Print IPIC Reports");
  PrintReport1 = Box(Frame1, "PrintReport1", "Print Report 1");
  UCCReports = Box(Frame1, "UCCReports", "Print UCC Reports");
  PrintDataPath = Box(Frame1, "PrintDataPath", "Print Data Path on Reports");
  Check2 = Box(Frame1, "Check2", "Print to PDF - Deselecting will print to Default Printer.");
  // The arrays pair up by index: left[0] and right[0] share grid row 1, left[3] and right[3] row
  // 4. Row 0 holds the prefix and rows 5 and 6 the options, so a fifth pair would need those rows
  // moved down.
  QCheckBox* left[] = {PrintRep18, PrintRep18a, PrintRep16, PrintRep16a};
  QCheckBox* right[] = {PrintRep17, PrintRep19, PrintRepIPIC, PrintReport1};
  for (int i = 0; i < 4; ++i) {
    grid->addWidget(left[i], 1 + i, 0);
    grid->addWidget(right[i], 1 + i, 1);
  }
  grid->addWidget(UCCReports, 5, 0);
  grid->addWidget(PrintDataPath, 5, 1);
  grid->addWidget(Check2, 6, 0, 1, 2);
  outer->addWidget(Frame1);

  auto* buttons = new QHBoxLayout();
  Command1 = new QPushButton(QStringLiteral("Print Selected Client Reports"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command3 = new QPushButton(QStringLiteral("Return to Main Menu"), this);
  Command3->setObjectName(QStringLiteral("Command3"));
  buttons->addWidget(Command1);
  buttons->addWidget(Command3);
  outer->addLayout(buttons);

  Frame2 = new QGroupBox(QStringLiteral("Instructions for use. "), this);
  Frame2->setObjectName(QStringLiteral("Frame2"));
  auto* instructions = new QVBoxLayout(Frame2);
  F1Book1 = new GridView(Frame2);
  F1Book1->setObjectName(QStringLiteral("F1Book1"));
  WorkbookGrid& book = F1Book1->Book();
  book.SetShowColHeading(false);
  book.SetShowRowHeading(false);
  // A twip is 1/1440 inch, so 12000 twips make the single text column about 8.3 inches wide.
  book.SetColWidthTwips(1, 12000);
  book.SetSheetTabsMode(0);
  Long row = 1;
  for (const char* line : kInstructions) book.SetTextRC(row++, 1, line);
  // Locked last, once the nine lines stand in rows 1 to 9.
  book.SetSheetLocked(true);
  instructions->addWidget(F1Book1);
  // The stretch factor 1 gives spare height to the instructions, while the rows above keep their
  // own height.
  outer->addWidget(Frame2, 1);

  connect(Command1, &QPushButton::clicked, this, Guarded([this] { Command1_Click(); }));
  connect(Command3, &QPushButton::clicked, this, Guarded([this] { Command3_Click(); }));
}

// Callers use the result without a null test, so a report listed in AutoPrintBlocks() or in the
// defaults needs a case here.
QCheckBox* frmSelectAppPrinter::BoxOf(AutoPrintReport report) const {
  switch (report) {
    case AutoPrintReport::Report18: return PrintRep18;
    case AutoPrintReport::Report18a: return PrintRep18a;
    case AutoPrintReport::Report16: return PrintRep16;
    case AutoPrintReport::Report16a: return PrintRep16a;
    case AutoPrintReport::Report17: return PrintRep17;
    case AutoPrintReport::Report19: return PrintRep19;
    case AutoPrintReport::Ipic: return PrintRepIPIC;
    case AutoPrintReport::Report1: return PrintReport1;
  }
  return nullptr;
}

void frmSelectAppPrinter::Form_Load() {
  SetMainWindowCaption(kAutoPrintMainCaption);
  // The screen is a window of normal size inside the main window: its title bar says what
  // it is.
  SetCaption(kAutoPrintTitle);
  QFont heading = Text2->font();
  heading.setPointSize(14);
  Text2->setFont(heading);
  Text2->setAlignment(Qt::AlignCenter);
  Text1->setText(ToQString("Data Path = " + g.DiskDriveDefault));
  QFont frame = Frame2->font();
  frame.setPointSize(14);
  Frame2->setFont(frame);

  frmMAIN* menu = Forms::Find<frmMAIN>();
  AutoPrintCompany company;
  company.poolCount = g.PoolCount;
  // isHidden() tells whether the button itself was hidden, whereas isVisible() would also be false
  // while the menu window is not shown. With no menu open, both buttons count as not shown.
  company.unicapButtonShown = menu && !menu->Command23->isHidden();
  company.report1ButtonShown = menu && !menu->Command12->isHidden();
  company.ipicWorkbookPresent = IpicReportsButtonShown();
  // Two things have to be in place for a report: its menu target and the print handlers registered
  // under its block's key. With either one lacking it counts as unavailable.
  company.available = [](AutoPrintReport report) {
    return MenuTargetAvailable(TargetOf(report)) && AutoPrintHandlersFor(BlockOf(report).key) != nullptr;
  };
  const AutoPrintDefaults defaults = ComputeAutoPrintDefaults(company);
  for (const auto& [report, box] : defaults.reports) {
    // Tick and enabled state are set independently, so a box can be ticked and disabled at once.
    // Choice therefore tests both.
    BoxOf(report)->setChecked(box.ticked);
    BoxOf(report)->setEnabled(box.enabled);
  }
  UCCReports->setChecked(defaults.uccReports.ticked);
  UCCReports->setEnabled(defaults.uccReports.enabled);
  PrintDataPath->setChecked(true);
  Check2->setChecked(true);
  // A program-wide setting, zeroed here and again in Command3_Click so that no earlier value stays
  // in force.
  g.SkipPrintDialog = 0;

  SetWindowState(WindowState::Normal);
}

// The reports come out in the order of AutoPrintBlocks(), not in the order of the boxes on the
// screen. A disabled box counts as not ticked.
AutoPrintChoice frmSelectAppPrinter::Choice() const {
  AutoPrintChoice c;
  for (const AutoPrintBlock& b : AutoPrintBlocks()) {
    QCheckBox* box = BoxOf(b.report);
    if (box->isEnabled() && box->isChecked()) c.reports.push_back(b.report);
  }
  c.uccReports = UCCReports->isEnabled() && UCCReports->isChecked();
  c.printDataPath = PrintDataPath->isChecked();
  c.toPdf = Check2->isChecked();
  c.prefix = FromQString(PDFPrintFilePrefix->text());
  return c;
}

// Runs the ticked reports. A refusal is shown and a cancelled printer choice passes silently; both
// leave the screen open with ticks and prefix as they were. Only a run that started clears the
// prefix and leaves for the main menu.
void frmSelectAppPrinter::Command1_Click() {
  AutoPrintHost host;
  host.pressMainMenuButton = PressMainMenuButton;
  host.pause = [] { DoEvents(); };
  host.choosePrinter = [] { return PrinterSetupDialog(g.DiskDriveDefault); };
  host.useDefaultPrinter = [] { ResetPrinterChoice(); };
  // The choice ends with the run; the folder chooser of the next run starts in the folder
  // chosen last all the same.
  host.endPrinterChoice = [] { ResetPrinterChoice(); };
  host.defaultPrinterAvailable = [] { return DefaultPrinterAvailable(); };
  const AutoPrintResult result = RunAutomatedPrinting(Choice(), host);
  if (!result.refusal.empty()) {
    MsgBox(result.refusal, vbOKOnly + vbExclamation, kAutoPrintTitle);
    return;
  }
  if (!result.started) return;  // the printer choice was cancelled: nothing printed
  outcomes_ = result.outcomes;
  PDFPrintFilePrefix->clear();
  // The summary and the flag are worked out into locals before LeaveForMainMenu unloads this form.
  // After that call no member may be used.
  const String summary = AutoPrintSummary(outcomes_);
  // One failure is enough: outcomes printed, not printed, printed give true, false, false, and the
  // message gets the exclamation icon. An empty list leaves the flag true.
  bool allPrinted = true;
  for (const AutoPrintOutcome& o : outcomes_) allPrinted = allPrinted && o.printed;
  LeaveForMainMenu();
  if (!summary.empty()) MsgBox(summary, vbOKOnly + (allPrinted ? vbInformation : vbExclamation), kAutoPrintTitle);
}

// Closing the window takes the same way as the return button, so the main menu comes back and
// SkipPrintDialog is zeroed here too.
void frmSelectAppPrinter::Form_CloseBox() { Command3_Click(); }

void frmSelectAppPrinter::Command3_Click() {
  g.SkipPrintDialog = 0;
  LeaveForMainMenu();
}

// Brings the menu to the front before this screen goes. Unload stays last, since the form may not
// be used after it. With no menu open the screen is just unloaded.
void frmSelectAppPrinter::LeaveForMainMenu() {
  if (frmMAIN* menu = Forms::Find<frmMAIN>()) {
    menu->SetWindowState(WindowState::Maximized);
    menu->Show();
  }
  Forms::Unload(this);
}

// Has to run before the menu can open this screen. The registered function runs each time the
// target is opened, so size and place are worked out afresh.
void RegisterAutoPrintScreen() {
  RegisterMenuTarget(MenuTarget::AutoPrintReports, [] {
    frmSelectAppPrinter* screen = Forms::Show<frmSelectAppPrinter>();
    if (!screen) return;
    // Opens at 0.55 of the screen's width and height, centred over the screens' area.
    QMdiSubWindow* frame = screen->SubWindow();
    // Without a frame inside a parent there is no area to fit into, and the screen keeps the size
    // it was shown with.
    if (!frame || !frame->parentWidget()) return;
    // Used only when Qt reports no primary screen. Otherwise a work area of 1920 by 1040 gives
    // 1056 by 572.
    QSize size(880, 550);
    if (QScreen* display = QGuiApplication::primaryScreen()) {
      const QRect work = display->availableGeometry();
      size = QSize(static_cast<int>(work.width() * 0.55), static_cast<int>(work.height() * 0.55));
    }
    const QRect area = frame->parentWidget()->rect();
    // The order matters: the size is first cut to the area, then raised to the minimum, so the
    // minimum wins. A width of 1056 in an area of 1000 becomes 1000, and with a minimum of 1040 it
    // ends at 1040.
    frame->resize(size.boundedTo(area.size()).expandedTo(frame->minimumSizeHint()));
    // Placed after the resize, because the centred position depends on the final size.
    PlaceOverScreensArea(screen);
  });
}

}  // namespace tw
