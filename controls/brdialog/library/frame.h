// What brdialog's five dialog controls share: the failure table and its errors, unit
// conversions, placing a dialog, and the control base with DialogLeft, DialogTop,
// Flags, the read-only dialog sizes, the stock BackColor and Enabled, AboutBox, the
// Help event, persistence and the design-time window.
#pragma once
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "controls/com/object.h"
#include "controls/com/ui/control_ui.h"
#include "platform/basic/dialogs.h"

namespace tw::brdialog {

using com::DispId;
using com::Variant;

// ---- Failure table -------------------------------------------------------------------
struct CommDlgErrorRow {
  long code;
  int number;
  const char* text;
};
const std::vector<CommDlgErrorRow>& CommDlgErrorTable();
int CommDlgErrorNumber(long code);          // 32767 when not in the table
std::string CommDlgErrorText(long code);    // "Unknown Common Dialog error" when not in it
// 0: 32755 "Cancel was selected"; otherwise the table's number and text.
[[noreturn]] void RaiseCommDlgError(long code);
[[noreturn]] void RaiseMemoryFailure();     // 32758 "Memory allocation failure"

// Failure codes the controls produce themselves.
constexpr long kCdErrFindResFailure = 0x0006;
constexpr long kCdErrSetDefaultPrinter = 0x7FFE;
constexpr long kPdErrRetDefFailure = 0x1003;
constexpr long kPdErrNoDevices = 0x1007;
constexpr long kPdErrNoDefaultPrn = 0x1008;
constexpr long kPdErrPrinterNotFound = 0x100B;
constexpr long kCfErrNoFonts = 0x2001;
constexpr long kCfErrMaxLessThanMin = 0x2002;
constexpr long kFnErrInvalidFileName = 0x3002;
constexpr long kFnErrBufferTooSmall = 0x3003;

// ---- Units -----------------------------------------------------------------------------
// The screen's logical resolution and the dialog base units (average character width and
// height of the standard dialog font: 8 by 16 at 96 dpi).
struct ScreenMetrics {
  int logPixelsX = 96;
  int logPixelsY = 96;
  int baseX = 8;
  int baseY = 16;
};
ScreenMetrics CurrentMetrics();
// Tests fix the metrics (null: the screen's again).
void OverrideMetrics(const ScreenMetrics* metrics);

long PixelsToTwipsX(int16_t p, const ScreenMetrics& m);
long PixelsToTwipsY(int16_t p, const ScreenMetrics& m);
long TwipsToPixelsX(long t, const ScreenMetrics& m);
long TwipsToPixelsY(long t, const ScreenMetrics& m);
long DialogUnitsToTwipsX(long a, long b, const ScreenMetrics& m);
long DialogUnitsToTwipsY(long a, long b, const ScreenMetrics& m);
int16_t DialogHeightTwips(int base, const ScreenMetrics& m);
int16_t DialogWidthTwips(int base, const ScreenMetrics& m);

// ---- Placing ---------------------------------------------------------------------------
enum class CentreRule { ClientSize, WindowRect };
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
};
// The top-left corner of a dialog: DialogLeft/DialogTop in twips (>= 0), any negative
// value centres that axis on the desktop by the control's rule.
void PositionDialog(int16_t dialogLeft, int16_t dialogTop, const Box& dialog, const Box& desktop, CentreRule rule,
                    const ScreenMetrics& m, int* x, int* y);
// Moves the corner (x, y) of a dialog the size of `dialog` so that the dialog lies on
// `available` (the screen less its task bars): its left and top edges first when it is
// larger than the screen.
void KeepOnScreen(const Box& dialog, const Box& available, int* x, int* y);
// Keeps a Qt dialog placed by the control's values on every resize (and when shown).
void KeepPlaced(QWidget* dialog, const class DialogControl* control, CentreRule rule);

// ---- Control base ----------------------------------------------------------------------
struct DialogControlInfo {
  com::Guid clsid;
  com::Guid dispatchIid;
  com::Guid eventIid;
  std::vector<com::Guid> pages;
  std::string aboutCaption;
  int helpEvent = 1;
  int heightBase = 0;
  int widthBase = 0;
  CentreRule centre = CentreRule::ClientSize;
  char picture = 'D';  // the letter drawn on the design-time picture
};

class DialogControl : public com::ObjectBase<com::Control> {
 public:
  DialogControl(com::Module& module, DialogControlInfo info);
  ~DialogControl() override;

  com::HResult IdOfName(const std::string& name, DispId* id) override { return table_.IdOfName(name, id); }
  com::HResult Invoke(DispId id, com::InvokeKind kind, std::vector<Variant>& args, Variant* result,
                      com::ExcepInfo* error) override {
    return table_.Invoke(id, kind, args, result, error);
  }
  void SetSite(com::Site* site) override;
  com::HResult Exchange(com::PropertyBag& bag, bool loading) override;
  bool Modified() const override { return modified_; }
  com::Guid ClassId() const override { return info_.clsid; }
  com::Guid DispatchIid() const override { return info_.dispatchIid; }
  com::Guid EventIid() const override { return info_.eventIid; }
  std::vector<com::Guid> PropertyPages() const override { return info_.pages; }
  void* Window(void* parent) override;
  const com::TypeLib& TypeLibrary() const override;

  int16_t DialogLeft() const { return dialogLeft_; }
  int16_t DialogTop() const { return dialogTop_; }
  int32_t Flags() const { return flags_; }
  uint32_t BackColor() const { return backColor_; }
  bool UserMode() const;
  const com::DispatchTable& Table() const { return table_; }
  // The window dialogs belong to (the container's top-level window), or null.
  QWidget* OwnerWindow() const;
  // Raises the Help event (from a dialog's Help button).
  void FireHelp();
  // Gives a Qt dialog (its button box) a Help button that raises the Help event; false
  // when the dialog has no button box.
  bool AddHelpButton(QWidget* dialog);

 protected:
  // The persisted properties after DialogLeft, DialogTop and Flags.
  virtual void ExchangeOwn(com::PropertyExchange& px) = 0;
  virtual void ResetTransient() {}

  // Table building. The after-change hook marks the control modified and reports the ids.
  void AddLeftTop();  // DISPIDs 1 and 2, one hook reporting both
  DispId AddStoredShort(const std::string& name, int16_t& field);
  DispId AddStoredLong(const std::string& name, int32_t& field);
  DispId AddStoredText(const std::string& name, std::string& field);
  DispId AddStoredColor(const std::string& name, uint32_t& field);
  DispId AddFlags();
  void AddDialogSizes(std::function<int()> heightBase, std::function<int()> widthBase);
  DispId AddAction(std::function<void(int16_t)> run);
  void AddStock();  // BackColor, Enabled, AboutBox; Action as the default value
  void Changed(std::initializer_list<DispId> ids);
  void OnLeftTopChanged();
  virtual void AfterLeftTop() {}

  com::DispatchTable table_;
  DialogControlInfo info_;
  com::Site* site_ = nullptr;
  bool modified_ = false;
  int16_t dialogLeft_ = -1;
  int16_t dialogTop_ = -1;
  int32_t flags_ = 0;
  uint32_t backColor_ = 0x8000000F;  // the system's button face
  bool enabled_ = true;
  QPointer<QWidget> window_;  // the container may delete it with its own window
  DispId leftId_ = 1, topId_ = 2;
};

using com::ActiveDialogOwner;
using com::RunAboutDialog;
using com::TranslateColor;
// The About box of a brdialog control: "Control:" the library file, "Version:", "Date:".
void ShowAboutBox(const std::string& caption);

}  // namespace tw::brdialog
