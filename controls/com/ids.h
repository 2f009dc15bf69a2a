// Every identifier of our component model and of the control libraries, in one place:
// the program and the libraries bind by these values.
#pragma once
#include "controls/com/guid.h"

namespace tw::com {

// Interfaces of the model.
inline constexpr Guid kIidUnknown = MakeGuid(0x7A1C0000, 0x5E21, 0x4B7D, 0x8C40000000000001);
inline constexpr Guid kIidDispatch = MakeGuid(0x7A1C0000, 0x5E21, 0x4B7D, 0x8C40000000000002);
// The loader asks DllGetClassObject for this interface, and the module's factories answer to it
// and to kIidUnknown, refusing the rest with kNoInterface.
inline constexpr Guid kIidClassFactory = MakeGuid(0x7A1C0000, 0x5E21, 0x4B7D, 0x8C40000000000003);
// CreateControl requests this one and casts the untyped pointer it gets straight to Control*, so
// an object that answers to it must hand out its Control base.
inline constexpr Guid kIidControl = MakeGuid(0x7A1C0000, 0x5E21, 0x4B7D, 0x8C40000000000004);
inline constexpr Guid kIidPropertyPage = MakeGuid(0x7A1C0000, 0x5E21, 0x4B7D, 0x8C40000000000005);
inline constexpr Guid kIidFont = MakeGuid(0x7A1C0000, 0x5E21, 0x4B7D, 0x8C40000000000006);
inline constexpr Guid kIidPicture = MakeGuid(0x7A1C0000, 0x5E21, 0x4B7D, 0x8C40000000000007);

// brdialog.
inline constexpr Guid kLibidBRDialog = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0100);
// Inside a library's block only the last two hex digits change: 01 to 05 are the dialog classes,
// and a dialog keeps its final digit in its interface (color 01, 11), its events (21) and its
// first page (31). A new identifier must differ from all the others, since registry rows and
// factories are matched by the whole value.
inline constexpr Guid kClsidColorDialog = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0101);
inline constexpr Guid kClsidFontDialog = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0102);
inline constexpr Guid kClsidPrintDialog = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0103);
inline constexpr Guid kClsidFileDialog = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0104);
inline constexpr Guid kClsidFindDialog = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0105);
inline constexpr Guid kIidDColorDialog = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0111);
inline constexpr Guid kIidDFontDialog = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0112);
inline constexpr Guid kIidDPrintDialog = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0113);
inline constexpr Guid kIidDFileDialog = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0114);
inline constexpr Guid kIidDFindDialog = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0115);
inline constexpr Guid kIidDColorDialogEvents = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0121);
inline constexpr Guid kIidDFontDialogEvents = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0122);
inline constexpr Guid kIidDPrintDialogEvents = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0123);
inline constexpr Guid kIidDFileDialogEvents = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0124);
inline constexpr Guid kIidDFindDialogEvents = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0125);
// CreateObjectRaw looks an identifier up among the class rows first and the page rows second, so a
// page that shared a control's value would not be found while that control is registered.
inline constexpr Guid kClsidColorDialogPropPage = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0131);
inline constexpr Guid kClsidFontDialogPropPage = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0132);
inline constexpr Guid kClsidPrintDialogPropPage = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0133);
inline constexpr Guid kClsidFileDialogPropPage = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0134);
inline constexpr Guid kClsidFindDialogPropPage = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0135);
// The second pages of the file, font and print dialogs are numbered on in sequence, so here the
// last digit (6, 7, 8) no longer tells the dialog (4, 2, 3).
inline constexpr Guid kClsidFileDialogFlagsPropPage = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0136);
inline constexpr Guid kClsidFontDialogFlagsPropPage = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0137);
inline constexpr Guid kClsidPrintDialogFlagsPropPage = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0138);

// brvlist.
inline constexpr Guid kLibidBRVList = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0200);
// The same layout with 02 in place of 01 as the digit pair before the last: class 01, interface
// 11, events 21, page 31.
inline constexpr Guid kClsidBRVList = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0201);
inline constexpr Guid kIidDBRVList = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0211);
inline constexpr Guid kIidDBRVListEvents = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0221);
inline constexpr Guid kClsidBrvlistPropPage = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0231);

// brmeter.
inline constexpr Guid kLibidBRMeter = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0300);
// Block 03, laid out alike; the single control again ends in 1 throughout.
inline constexpr Guid kClsidBRMeter = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0301);
inline constexpr Guid kIidDBRMeter = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0311);
inline constexpr Guid kIidDBRMeterEvents = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0321);
inline constexpr Guid kClsidBRMeterPropPage = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0331);

}  // namespace tw::com
