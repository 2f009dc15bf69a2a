/*
 * Describes the meter's library to its container and supplies the factories that make its objects.
 * The work is done inside function-local statics, so nothing is built until an accessor is first
 * called. BRMeterModule() pulls in the type library, lists the two classes and keeps the result
 * for the life of the process. The class factories call BRMeterModule() and MeterDefaults() again
 * to hand the same two objects to each meter and page. They may therefore run only after the first
 * BRMeterModule() call has returned, since re-entering a static's initializer is undefined.
 */
#include "controls/brmeter/library/module.h"

#include "controls/brmeter/library/meter_ctrl.h"
#include "controls/brmeter/library/meter_page.h"

namespace tw::brmeter {

namespace {
using K = com::TypeMember::Kind;

// Each row gives DISPID, name, type, kind, parameters and help text. The positive numbers are a
// contract with callers that use no names: the BRMeter widget puts 1 and 2 directly, so a row may
// move but its number must stay. The enum type names are plain strings that have to match the
// enumerations added in MakeTypeLib().
com::TypeInterface MeterInterface() {
  // The negative DISPIDs are the standard OLE ones, so a container can recognize BackColor or
  // Enabled by number alone.
  return {com::kIidDBRMeter,
          "_DBRMeter",
          "Dispatch interface for BRMeter Control",
          false,
          {
              {1, "ShowPercent", "boolean", K::Property, "", "Show the percentage as text"},
              {2, "PercentValue", "short", K::Property, "", "The percentage shown, 0 to 100"},
              {3, "MinValue", "short", K::Property, "", "The lower bound of UserValue"},
              {4, "MaxValue", "short", K::Property, "", "The upper bound of UserValue"},
              {5, "UserValue", "short", K::Property, "", "The value the fill follows in PercentMode 1"},
              {6, "PercentMode", "enumPM", K::Property, "", "0 the fill follows PercentValue, 1 UserValue"},
              {7, "FillType", "enumFT", K::Property, "", "The direction of the fill"},
              {8, "BorderEffect", "enumBE", K::Property, "", "The border: none, pop, drop or plain"},
              {9, "BevelWidth", "short", K::Property, "", "Width of the bevel in pixels"},
              {10, "BorderStyle", "enumBS", K::Property, "", "A one-pixel black frame without a border effect"},
              {11, "HdnHeight", "long", K::ReadOnly, "", "Height of the control in pixels"},
              {12, "HdnWidth", "long", K::ReadOnly, "", "Width of the control in pixels"},
              {13, "BorderColor", "OLE_COLOR", K::Property, "", "The light colour of the bevel"},
              {14, "ShadowColor", "OLE_COLOR", K::Property, "", "The dark colour of the bevel"},
              {15, "ToolTip", "BSTR", K::Property, "", "The text of the hover tip"},
              {16, "MousePointer", "enumMP", K::Property, "", "The mouse cursor over the control"},
              {17, "MouseIcon", "IPictureDisp*", K::Property, "", "The cursor of MousePointer 15 and 99"},
              {18, "FontName", "BSTR", K::Property, "", "Face name of the font"},
              {19, "FontBold", "boolean", K::Property, "", "Bold"},
              {20, "FontItalic", "boolean", K::Property, "", "Italic"},
              {21, "FontUnderline", "boolean", K::Property, "", "Underline"},
              {22, "FontSize", "float", K::Property, "", "Size in points"},
              {23, "FontStrikethru", "boolean", K::Property, "", "Strikethrough"},
              {-501, "BackColor", "OLE_COLOR", K::Property, "", ""},
              {-513, "ForeColor", "OLE_COLOR", K::Property, "", ""},
              {-514, "Enabled", "boolean", K::Property, "", ""},
              {-512, "Font", "IFontDisp*", K::Property, "", ""},
              {-552, "AboutBox", "void", K::Method, "", "Shows the About box"},
          }};
}

// Takes the values by value, so a braced list at the call becomes one vector that is moved into
// the enumeration and not copied again.
com::TypeEnum Enum(const char* name, std::vector<com::TypeEnumValue> values) { return {name, std::move(values)}; }

// Fills the library from the top down. The order of the first five enumerations matters, because
// enumMP is fetched further down by its position.
com::TypeLib MakeTypeLib() {
  com::TypeLib t;
  t.libid = com::kLibidBRMeter;
  t.name = "BRMeteLib";
  t.doc = "Brindle Meter Control";
  t.helpFile = "BRMete.HLP";
  // The enumerations that type the properties (and fill the page's lists) come first.
  t.enums.push_back(Enum("enumBE", {{"_BR_BE_NONE", 0, "None"}, {"_BR_BE_POP", 1, "Pop"}, {"_BR_BE_DROP", 2, "Drop"},
                                    {"_BR_BE_PLAIN", 3, "Plain"}}));
  t.enums.push_back(Enum("enumBS", {{"_BR_BS_NONE", 0, "None"}, {"_BR_BS_FIXED", 1, "Fixed Single"}}));
  t.enums.push_back(Enum("enumFT", {{"_BR_FT_L2R", 0, "Left--Right"}, {"_BR_FT_R2L", 1, "Right--Left"},
                                    {"_BR_FT_T2B", 2, "Top--Bottom"}, {"_BR_FT_B2T", 3, "Bottom--Top"}}));
  t.enums.push_back(Enum("enumPM", {{"_BR_PM_STANDARD", 0, "Standard"}, {"_BR_PM_USERVALUE", 1, "UserValue"}}));
  // The values run from 0 to 14 and then jump to 99, so position and value part at the last entry:
  // _MP_CUSTOM is at index 15 with value 99.
  t.enums.push_back(Enum("enumMP", {{"_MP_DEFAULT", 0, "Default"},
                                    {"_MP_ARROW", 1, "Arrow"},
                                    {"_MP_CROSS", 2, "Cross"},
                                    {"_MP_IBEAM", 3, "I-Beam"},
                                    {"_MP_ICON", 4, "Icon"},
                                    {"_MP_SIZE", 5, "Size"},
                                    {"_MP_SIZENESW", 6, "Size NE SW"},
                                    {"_MP_SIZENS", 7, "Size N S"},
                                    {"_MP_SIZENWSE", 8, "Size NW SE"},
                                    {"_MP_SIZEEW", 9, "Size W E"},
                                    {"_MP_UPARROW", 10, "Up Arrow"},
                                    {"_MP_HOURGLASS", 11, "Hourglass"},
                                    {"_MP_NODROP", 12, "No Drop"},
                                    {"_MP_APPSTARTING", 13, "Arrow and hourglass"},
                                    {"_MP_SIZEALL", 14, "Size All"},
                                    {"_MP_CUSTOM", 99, "Custom"}}));
  // The same values for the container's code (help contexts 3001, 3006, 3009, 3014, 3017).
  t.enums.push_back(Enum("BordEfC", {{"BR_NONE", 0, "No Border"}, {"BR_POP", 1, "Pop Border"},
                                     {"BR_DROP", 2, "Drop Border"}, {"BR_PLAIN", 3, "Plain Border"}}));
  t.enums.push_back(Enum("BordStyC", {{"BR_NONE", 0, "No Border"}, {"BR_FIXED", 1, "Fixed Single-Width Border"}}));
  t.enums.push_back(Enum("FillTypC", {{"BR_L2R", 0, "Fill from Left to Right"}, {"BR_R2L", 1, "Fill from Right to Left"},
                                      {"BR_T2B", 2, "Fill from Top to Bottom"}, {"BR_B2T", 3, "Fill from Bottom to Top"}}));
  t.enums.push_back(Enum("PctModeC", {{"BR_PCT", 0, "Percent Mode"}, {"BR_USER", 1, "User Value Mode"}}));
  // Built on its own and added after the loop, because the loop reads from t.enums through a
  // reference that a push_back could leave dangling.
  com::TypeEnum cursors{"MousePointerC", {}};
  const char* names[] = {"BR_DEFAULT", "BR_ARROW",  "BR_CROSS",     "BR_IBEAM",       "BR_ICON",    "BR_SIZE",
                         "BR_SIZENESW", "BR_SIZENS", "BR_SIZENWSE", "BR_SIZEEW",      "BR_UPARROW", "BR_HOURGLASS",
                         "BR_NODROP",  "BR_APPSTARTING", "BR_SIZEALL", "BR_CUSTOM"};
  // Index 4 is enumMP, after enumBE, enumBS, enumFT and enumPM. An enumeration inserted before it
  // would feed the wrong help texts into the loop.
  const com::TypeEnum& mp = t.enums[4];
  // 16 is the length of both names and enumMP's value list; a cursor added to one needs its
  // partner in the other and a new bound here.
  for (int i = 0; i < 16; ++i) {
    // Index 1 gives "Arrow mouse cursor" and index 15 "Custom mouse cursor"; indexes 13 and 14
    // replace the composed text with their own wording.
    std::string help = mp.values[static_cast<size_t>(i)].helpString + " mouse cursor";
    if (i == 13) help = "Arrow and Hourglass";
    if (i == 14) help = "Size All Mouse Cursor";
    // The value is the loop index, so BR_CUSTOM is 15 while _MP_CUSTOM is 99. The help text of
    // MouseIcon names both numbers.
    cursors.values.push_back({names[i], i, help});
  }
  t.enums.push_back(cursors);
  t.interfaces.push_back(MeterInterface());
  // The true marks the event interface, against false for _DBRMeter. It has no members, but the
  // coclass below still refers to it by its identifier.
  t.interfaces.push_back({com::kIidDBRMeterEvents, "_DBRMeterEvents", "Event interface for BRMeter Control", true, {}});
  t.coclasses.push_back({com::kClsidBRMeter, "BRMeter", "BRMeter Control", com::kIidDBRMeter, com::kIidDBRMeterEvents});
  return t;
}

}  // namespace

// Built once, at the first call, even if several threads arrive together; later calls return the
// same object.
const com::TypeLib& BRMeterTypeLib() {
  static const com::TypeLib typeLib = MakeTypeLib();
  return typeLib;
}

// Allocated and deliberately not deleted by this code, so the pointer given to meters and pages
// stays valid while other statics are destroyed at exit.
IniDefaults& MeterDefaults() {
  static IniDefaults* defaults = new IniDefaults("IniFile", "IniSection");
  return *defaults;
}

com::Module& BRMeterModule() {
  static com::Module* module = [] {
    std::vector<com::ClassEntry> classes;
    // The false marks an ordinary class, against true for the property page. The closing nullptr
    // is the place of create, which is filled in before the entry is copied into the list.
    com::ClassEntry meter{com::kClsidBRMeter, false, "BRMETER.BRMeterCtrl.1", "BRMeter", "Brindle BRMeter Control",
                          1, 1, 0x32191, nullptr};
    // The lambda captures nothing and asks BRMeterModule() when it runs, because the module does
    // not exist yet at this point. The meter is Reset only once its constructor has finished, and
    // before the caller sees it.
    meter.create = []() -> com::Unknown* {
      auto* c = new CBRMeterCtrl(BRMeterModule(), &MeterDefaults());
      c->Reset();
      return c;
    };
    classes.push_back(meter);
    // The page has an empty short name and no coclass in the type library; its entry here is what
    // ties its class identifier to a factory.
    com::ClassEntry page{com::kClsidBRMeterPropPage, true, "BRMETER.BRMeterPropPage.1", "",
                         "Brindle Meter Property Page", 2, 0, 0, nullptr};
    page.create = []() -> com::Unknown* { return new CBRMeterPropPage(BRMeterModule(), &MeterDefaults()); };
    classes.push_back(page);
    // Both entries must be in the list by now, as the move leaves classes without them.
    auto* m = new com::Module(BRMeterTypeLib(), "BRMete.HLP", std::move(classes));
    // The address of a function linked into this library lets LibraryFileOf find the file it was
    // loaded from, which the host program's own path would not tell.
    m->SetLibraryPath(com::Module::LibraryFileOf(reinterpret_cast<const void*>(&BRMeterModule)));
    return m;
  }();
  return *module;
}

}  // namespace tw::brmeter
