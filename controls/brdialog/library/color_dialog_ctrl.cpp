/*
 * Implements the colour dialog control: its constructor registers the properties, and an Action
 * put runs ShowColorDialog. The settings travel to the dialog service as a map of decimal texts,
 * and the answer comes back the same way, so the service can answer with or without running the Qt
 * dialog. The custom colours pass through an array shared by the whole library before they return
 * to the control.
 */
#include "controls/brdialog/library/color_dialog_ctrl.h"

#include <QColorDialog>

namespace tw::brdialog {

namespace {
// Colours hold red in the lowest byte, then green, then blue: 0x0000FF is pure red and 0xFF0000
// pure blue.
QColor ToQColor(uint32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }
uint32_t FromQColor(const QColor& c) {
  return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
         (static_cast<uint32_t>(c.blue()) << 16);
}
// A missing key, or a text from which std::stoul cannot get a number, yields def, so an incomplete
// answer raises no error here.
uint32_t Number(const std::map<String, String>& m, const char* key, uint32_t def) {
  const auto it = m.find(key);
  if (it == m.end()) return def;
  try {
    return static_cast<uint32_t>(std::stoul(it->second));
  } catch (const std::exception&) {
    return def;
  }
}
}  // namespace

std::array<uint32_t, 16>& SavedCustomColors() {
  static std::array<uint32_t, 16> saved = [] {
    std::array<uint32_t, 16> a;
    a.fill(0xFFFFFF);
    return a;
  }();
  return saved;
}

CBRColorDialogCtrl::CBRColorDialogCtrl(com::Module& module)
    : DialogControl(module, DialogControlInfo{com::kClsidColorDialog,
                                              com::kIidDColorDialog,
                                              com::kIidDColorDialogEvents,
                                              {com::kClsidColorDialogPropPage, com::kClsidStockColorPage},
                                              "About BRDialog Color Dialog Custom Control",
                                              1,
                                              328,
                                              264,
                                              CentreRule::ClientSize,
                                              'C'}) {
  custom_.fill(0xFFFFFF);
  AddLeftTop();
  AddFlags();
  AddStoredColor("Color", color_);
  AddStoredColor("InitColor", initColor_);
  // The second size is computed at each read, because it depends on the current flags: 532 with
  // bit 0x2 set, otherwise 264.
  AddDialogSizes([] { return 328; }, [this] { return (flags_ & 0x2) ? 532 : 264; });
  AddAction([this](int16_t) { ShowColorDialog(); });
  table_.AddProperty(
      "CustomColor",
      [this](const std::vector<Variant>& index) {
        const int16_t i = index[0].ToShort();
        // Reading with an index outside 0 to 15 raises an error, while writing with one is
        // silently dropped below.
        if (i < 0 || i > 15) com::ThrowAutomation(com::kErrInvalidIndex);
        return Variant(static_cast<int32_t>(custom_[static_cast<size_t>(i)]));
      },
      [this](const std::vector<Variant>& index, const Variant& v) {
        const int16_t i = index[0].ToShort();
        if (i < 0 || i > 15) return;  // ignored, no error
        custom_[static_cast<size_t>(i)] = static_cast<uint32_t>(v.ToLong());
        modified_ = true;
      },
      1);
  AddStock();
}

void CBRColorDialogCtrl::ExchangeOwn(com::PropertyExchange& px) {
  // The exchange works on int32_t, so the unsigned fields pass through locals and are copied back
  // afterwards.
  int32_t init = static_cast<int32_t>(initColor_), color = static_cast<int32_t>(color_);
  px.Long("InitColor", init, 0xFFFFFF);
  px.Long("Color", color, 0xFFFFFF);
  initColor_ = static_cast<uint32_t>(init);
  color_ = static_cast<uint32_t>(color);
}

void CBRColorDialogCtrl::ShowColorDialog() {
  // The library's saved custom colours start from this control's own.
  SavedCustomColors() = custom_;
  const uint32_t initial = TranslateColor(initColor_);
  flags_ &= kFlagsMask;
  // The mask 0xF has just removed 0x10 from the stored flags; it is added to the local copy only.
  // Flags 0x35 are stored as 0x5 and sent as 0x15.
  const int32_t dialogFlags = flags_ | 0x10;

  ControlDialogRequest request;
  request.kind = "Color";
  request.title = "Color";
  request.values["Color"] = std::to_string(initial);
  request.values["Flags"] = std::to_string(dialogFlags);
  for (int i = 0; i < 16; ++i)
    request.values["Custom" + std::to_string(i)] = std::to_string(SavedCustomColors()[static_cast<size_t>(i)]);
  request.show = [this, dialogFlags](std::map<String, String>& answer) {
    // Qt's colour dialog always offers its custom part: "full open" (0x2) and "prevent
    // full open" (0x4) have nothing to change there.
    QColorDialog dialog(OwnerWindow() ? OwnerWindow() : ActiveDialogOwner());
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    dialog.setWindowTitle(QStringLiteral("Color"));
    for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i)
      QColorDialog::setCustomColor(i, ToQColor(Number(answer, ("Custom" + std::to_string(i)).c_str(), 0xFFFFFF)));
    // Without bit 0x1 the initial colour is ignored and the dialog starts on black.
    dialog.setCurrentColor((dialogFlags & 0x1) ? ToQColor(Number(answer, "Color", 0)) : QColor(Qt::black));
    KeepPlaced(&dialog, this, CentreRule::ClientSize);
    if (dialogFlags & 0x8) AddHelpButton(&dialog);
    // Returning before the answer is filled leaves the map as it was.
    if (dialog.exec() != QDialog::Accepted) return false;
    answer["Color"] = std::to_string(FromQColor(dialog.selectedColor()));
    for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i)
      answer["Custom" + std::to_string(i)] = std::to_string(FromQColor(QColorDialog::customColor(i)));
    return true;
  };
  const ControlDialogResult result = Dialogs().ControlDialog(request);
  if (!result.ok) RaiseCommDlgError(0);
  // A custom colour absent from the answer keeps its shared value.
  for (int i = 0; i < 16; ++i)
    SavedCustomColors()[static_cast<size_t>(i)] =
        Number(result.answer, ("Custom" + std::to_string(i)).c_str(), SavedCustomColors()[static_cast<size_t>(i)]);
  custom_ = SavedCustomColors();
  // Only the three colour bytes are kept: 0x02123456 becomes 0x123456. Without a "Color" entry the
  // previous colour stays.
  color_ = Number(result.answer, "Color", color_) & 0xFFFFFF;
}

}  // namespace tw::brdialog
