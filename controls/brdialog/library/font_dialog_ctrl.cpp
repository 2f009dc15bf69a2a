/*
 * Setting Action sends the stock font to a font dialog and puts the answer back into it.
 * ShowFontDialog turns the font and the Min, Max and Flags properties into a map of texts and
 * hands it to Dialogs(), with a callback that can run the Qt dialog built here on such a map.
 * RunFontDialog writes to the map after OK alone, and a result that is not ok raises an error
 * before the font is touched. The Font property and the FontName group all work on one object,
 * font_.
 */
#include "controls/brdialog/library/font_dialog_ctrl.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <cmath>

#include "platform/ui/qt_text.h"

namespace tw::brdialog {

// The constant is 1/72, a point being 1/72 inch, and the product is cut toward zero before the
// sign is turned: 10 points at 96 dots per inch is 13.33, so the height is -13.
long FontHeightFor(float fontSize, int logPixelsY) {
  const double product = static_cast<double>(fontSize) * static_cast<double>(static_cast<float>(logPixelsY)) *
                         0.013888888888888888;
  return -static_cast<long>(std::trunc(product));
}

// Cut, not rounded: 8.25 points gives 82.
int PointSizeFor(float fontSize) { return static_cast<int>(std::trunc(static_cast<double>(fontSize) * 10.0)); }

namespace {
// A missing key reads as empty text, which compares unequal to "1" and which GetNumber turns into
// its default.
std::string Get(const std::map<String, String>& m, const char* key) {
  const auto it = m.find(key);
  return it == m.end() ? std::string() : it->second;
}
// std::stol throws on empty text, on text that does not start with a number and on a number out of
// range; all three come back as def.
long GetNumber(const std::map<String, String>& m, const char* key, long def) {
  try {
    return std::stol(Get(m, key));
  } catch (const std::exception&) {
    return def;
  }
}

// Our font dialog: Qt's cannot offer only the sizes from Min to Max.
bool RunFontDialog(QWidget* owner, CBRFontDialogCtrl* control, DialogControl* base,
                   std::map<String, String>& values) {
  const long flags = GetNumber(values, "Flags", 0);
  const long min = GetNumber(values, "Min", 1), max = GetNumber(values, "Max", 1);
  QDialog dialog(owner);
  dialog.setWindowTitle(QStringLiteral("Font"));
  auto* grid = new QGridLayout(&dialog);
  auto* faceLabel = new QLabel(QStringLiteral("&Font:"), &dialog);
  auto* sizeLabel = new QLabel(QStringLiteral("&Size:"), &dialog);
  grid->addWidget(faceLabel, 0, 0);
  grid->addWidget(sizeLabel, 0, 1);
  auto* faces = new QListWidget(&dialog);
  faceLabel->setBuddy(faces);
  QStringList families = QFontDatabase::families();
  if (flags & 0x4000) {
    QStringList fixed;
    for (const QString& f : families)
      if (QFontDatabase::isFixedPitch(f)) fixed << f;
    families = fixed;
  }
  // A face whose name program text cannot hold would come back as another name: it is not offered.
  families.removeIf([](const QString& f) { return !FitsProgramText(f); });
  faces->addItems(families);
  const QString face = ToQString(Get(values, "FaceName"));
  // MatchFixedString ignores case, so a face stored with other capitals is still found. A face
  // that is not in the list selects no row here.
  const auto found = faces->findItems(face, Qt::MatchFixedString);
  if (!found.isEmpty()) faces->setCurrentItem(found.front());
  auto* sizes = new QListWidget(&dialog);
  sizeLabel->setBuddy(sizes);
  // Bit 0x2000 takes the range from Min and Max, both ends included; without it the list runs from
  // 6 to 72.
  const int from = (flags & 0x2000) ? static_cast<int>(min) : 6, to = (flags & 0x2000) ? static_cast<int>(max) : 72;
  for (int s = from; s <= to; ++s) sizes->addItem(QString::number(s));
  // PointSize is in tenths while the rows are whole points: 82 divides to 8 and selects the row 8,
  // which goes back as 80 on OK.
  const long point = GetNumber(values, "PointSize", 100);
  const auto sz = sizes->findItems(QString::number(point / 10), Qt::MatchExactly);
  if (!sz.isEmpty()) sizes->setCurrentItem(sz.front());
  grid->addWidget(faces, 1, 0);
  grid->addWidget(sizes, 1, 1);
  auto* bold = new QCheckBox(QStringLiteral("&Bold"), &dialog);
  auto* italic = new QCheckBox(QStringLiteral("&Italic"), &dialog);
  auto* strike = new QCheckBox(QStringLiteral("Stri&keout"), &dialog);
  auto* underline = new QCheckBox(QStringLiteral("&Underline"), &dialog);
  bold->setChecked(GetNumber(values, "Weight", 400) == 700);
  italic->setChecked(Get(values, "Italic") == "1");
  strike->setChecked(Get(values, "StrikeOut") == "1");
  underline->setChecked(Get(values, "Underline") == "1");
  grid->addWidget(bold, 2, 0);
  grid->addWidget(italic, 2, 1);
  const bool effects = (flags & 0x100) != 0;
  // Hidden boxes keep their checked state, so without bit 0x100 strikeout and underline go back as
  // they came in.
  strike->setVisible(effects);
  underline->setVisible(effects);
  grid->addWidget(strike, 3, 0);
  grid->addWidget(underline, 3, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  if (flags & 0x200) buttons->addButton(QDialogButtonBox::Apply);  // shown, not handled
  if (flags & 0x4)
    QObject::connect(buttons->addButton(QDialogButtonBox::Help), &QPushButton::clicked, &dialog,
                     [base] { base->FireHelp(); });
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  grid->addWidget(buttons, 4, 0, 1, 2);
  // This must come before exec, because the placing is done when the dialog gets its Show event.
  KeepPlaced(&dialog, control, CentreRule::ClientSize);
  // Any other ending returns before the first write, so values still holds what came in.
  if (dialog.exec() != QDialog::Accepted) return false;
  // With no current row the key keeps its incoming value, so neither face nor size is replaced by
  // an empty one.
  if (faces->currentItem()) values["FaceName"] = FromQString(faces->currentItem()->text());
  if (sizes->currentItem()) values["PointSize"] = std::to_string(sizes->currentItem()->text().toInt() * 10);
  values["Weight"] = bold->isChecked() ? "700" : "400";
  values["Italic"] = italic->isChecked() ? "1" : "0";
  values["StrikeOut"] = strike->isChecked() ? "1" : "0";
  values["Underline"] = underline->isChecked() ? "1" : "0";
  return true;
}
}  // namespace

// The numbered properties are added in the order of the header's dispatch table; keep the calls
// and that table in step.
CBRFontDialogCtrl::CBRFontDialogCtrl(com::Module& module)
    : DialogControl(module, DialogControlInfo{com::kClsidFontDialog,
                                              com::kIidDFontDialog,
                                              com::kIidDFontDialogEvents,
                                              {com::kClsidFontDialogPropPage, com::kClsidFontDialogFlagsPropPage,
                                               com::kClsidStockColorPage},
                                              "About BRDialog Font Dialog Custom Control",
                                              1,
                                              268,
                                              472,
                                              CentreRule::ClientSize,
                                              'A'}) {
  AddLeftTop();
  AddFlags();
  AddStoredShort("Max", max_);
  AddStoredShort("Min", min_);
  AddAction([this](int16_t) { ShowFontDialog(); });
  AddDialogSizes([] { return 268; }, [] { return 472; });
  // Created before the FontName group below, whose registration dereferences font_. The callback
  // reports a change under the Font id, not under the id of a single member.
  font_ = com::StockFont::Create(com::FontValue{}, [this] {
    modified_ = true;
    Changed({com::kDispIdFont});
  });
  // FontName ... FontUnderline read and write the stock font; at design time they cannot be read.
  auto fontProperty = [this](const std::string& name, DispId member) {
    com::AddFontMemberProperty(table_, *font_, name, member, [this] { RequireRunMode(); });
  };
  fontProperty("FontName", com::StockFont::kName);
  fontProperty("FontBold", com::StockFont::kBold);
  fontProperty("FontItalic", com::StockFont::kItalic);
  fontProperty("FontSize", com::StockFont::kSize);
  fontProperty("FontStrikethru", com::StockFont::kStrikethrough);
  fontProperty("FontUnderline", com::StockFont::kUnderline);
  AddStock();
  table_.AddFixedProperty(
      com::kDispIdForeColor, "ForeColor", [this](const auto&) { return Variant(static_cast<int32_t>(foreColor_)); },
      [this](const auto&, const Variant& v) {
        foreColor_ = static_cast<uint32_t>(v.ToLong());
        Changed({com::kDispIdForeColor});
      });
  // Reading gives out the live object, not a copy. Assigning reads the other font's values into
  // font_ and keeps the pointer, because the FontName group was bound to this object in the
  // constructor.
  table_.AddFixedProperty(
      com::kDispIdFont, "Font", [this](const auto&) { return Variant(static_cast<com::Dispatch*>(font_)); },
      [this](const auto&, const Variant& v) {
        com::Dispatch* other = v.ToObject();
        // Checked first because Read takes a reference, which a null object cannot supply.
        if (!other) com::ThrowAutomation(380, "Invalid property value");
        font_->Set(com::StockFont::Read(*other));
      });
}

CBRFontDialogCtrl::~CBRFontDialogCtrl() {
  // Detach comes before Release, after which the object may be gone. A client that took it through
  // Font may hold it longer than this control lives, and its callback captures this.
  font_->Detach();
  font_->Release();
}

// The FontName group is registered with this check. A control without a site counts as running, so
// it passes.
void CBRFontDialogCtrl::RequireRunMode() const {
  if (!UserMode()) com::ThrowAutomation(394, "Get not supported");
}

// Called from Exchange after the common properties. The defaults given here equal the fields'
// initial values.
void CBRFontDialogCtrl::ExchangeOwn(com::PropertyExchange& px) {
  px.Short("Min", min_, 1);
  px.Short("Max", max_, 1);
  // The stock font and colour.
  int32_t fore = static_cast<int32_t>(foreColor_);
  // The exchange works on int32_t, so the unsigned colour goes through a signed copy; as such the
  // default is -2147483630.
  px.Long("ForeColor", fore, static_cast<int32_t>(0x80000012));
  foreColor_ = static_cast<uint32_t>(fore);
  font_->Exchange(px, com::FontValue{});
}

void CBRFontDialogCtrl::ShowFontDialog() {
  const com::FontValue& font = font_->Value();
  const float size = font.Points();
  LogFont lf;
  lf.faceName = font.name;
  lf.weight = font.bold ? 700 : 400;
  lf.height = FontHeightFor(size, CurrentMetrics().logPixelsY);
  lf.pointSize = PointSizeFor(size);
  lf.italic = font.italic;
  lf.strikeOut = font.strikethrough;
  lf.underline = font.underline;
  // The mask is applied to the stored property, so a program later reads Flags without the bits
  // outside it. The added bits 0x48 lie outside the mask and go only into the local value.
  flags_ &= kFlagsMask;
  const int32_t dialogFlags = flags_ | kAddedFlags;
  // The dialog cannot offer an empty range of sizes, nor fonts when there are none.
  if ((dialogFlags & 0x2000) && max_ < min_) RaiseCommDlgError(kCfErrMaxLessThanMin);

  ControlDialogRequest request;
  request.kind = "Font";
  request.title = "Font";
  request.values = {{"FaceName", lf.faceName},
                    {"Height", std::to_string(lf.height)},
                    {"PointSize", std::to_string(lf.pointSize)},
                    {"Weight", std::to_string(lf.weight)},
                    {"Italic", lf.italic ? "1" : "0"},
                    {"StrikeOut", lf.strikeOut ? "1" : "0"},
                    {"Underline", lf.underline ? "1" : "0"},
                    {"Flags", std::to_string(dialogFlags)},
                    {"Min", std::to_string(min_)},
                    {"Max", std::to_string(max_)},
                    {"Color", std::to_string(TranslateColor(foreColor_))}};
  // The owner is the container's top-level window, or ActiveDialogOwner() when there is none. With
  // no font families the callback gives up before a dialog is built.
  request.show = [this](std::map<String, String>& answer) {
    if (QFontDatabase::families().isEmpty()) return false;
    return RunFontDialog(OwnerWindow() ? OwnerWindow() : ActiveDialogOwner(), this, this, answer);
  };
  const ControlDialogResult result = Dialogs().ControlDialog(request);
  // Code 0 raises 32755, "Cancel was selected", which leaves the method here.
  if (!result.ok) RaiseCommDlgError(0);
  const auto& a = result.answer;
  // Filled from the answer alone: a missing style key means off, a missing weight means not bold,
  // and a missing size falls back to the one sent.
  com::FontValue chosen;
  chosen.italic = Get(a, "Italic") == "1";
  chosen.strikethrough = Get(a, "StrikeOut") == "1";
  chosen.underline = Get(a, "Underline") == "1";
  // Tenths back to points: 120 becomes 12.
  chosen.size = com::FontValue::SizeOf(static_cast<float>(GetNumber(a, "PointSize", lf.pointSize)) * 0.1f);
  chosen.bold = GetNumber(a, "Weight", 400) == 700;
  chosen.name = Get(a, "FaceName");
  font_->Set(chosen);
  modified_ = true;
}

}  // namespace tw::brdialog
