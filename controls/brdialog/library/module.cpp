/*
 * Describes the five dialog controls in two tables, a type library and a list of class entries,
 * and hands out one copy of each. Small builder functions fill the interfaces, MakeTypeLib joins
 * them with the coclasses and flag enums, and BRDialogModule passes the finished library to the
 * module along with entries for the controls and their property pages. Both tables are built on
 * first use and kept by function-local statics. The create functions in the entries call
 * BRDialogModule again, so they may run only once its first call has returned.
 */
#include "controls/brdialog/library/module.h"

#include "controls/brdialog/library/color_dialog_ctrl.h"
#include "controls/brdialog/library/file_dialog_ctrl.h"
#include "controls/brdialog/library/font_dialog_ctrl.h"
#include "controls/brdialog/library/find_dialog_ctrl.h"
#include "controls/brdialog/library/pages.h"
#include "controls/brdialog/library/print_dialog_ctrl.h"

namespace tw::brdialog {

namespace {
using com::TypeMember;
using K = com::TypeMember::Kind;

// The fourth value marks an event interface: false here, true in Events. Each member gives its
// DISPID, name, type, kind, parameter list and help text. Clients compiled against the library
// store the DISPID, so a number must keep its meaning once it is in use. DialogLeft and DialogTop
// are 1 and 2, the numbers AddLeftTop in frame.h takes. The numbers 0, -514 and -552 are COM's
// standard ones for the default value, Enabled and AboutBox, and they recur in all five controls.
com::TypeInterface FileDialogInterface() {
  return {com::kIidDFileDialog,
          "_DBRFileDialog",
          "Brindle FileDialog Control",
          false,
          {
              {1, "DialogLeft", "short", K::Property, "", "Left edge of the dialog in twips; negative centres it"},
              {2, "DialogTop", "short", K::Property, "", "Top edge of the dialog in twips; negative centres it"},
              {3, "DefaultExt", "BSTR", K::Property, "", "Extension added to a name typed without one"},
              {4, "DlgTitle", "BSTR", K::Property, "", "Caption of the dialog"},
              {5, "FileName", "BSTR", K::Property, "", "Proposed name; after OK the full path chosen"},
              {6, "FileTitle", "BSTR", K::Property, "", "After OK the chosen file's name without its folder"},
              {7, "Filter", "BSTR", K::Property, "", "Description and pattern pairs, ended by the separator"},
              {8, "FilterIndex", "short", K::Property, "", "The file type shown first"},
              {9, "Flags", "long", K::Property, "", "Option bits (FileDialogFlags)"},
              {10, "InitialDir", "BSTR", K::Property, "", "Folder the dialog starts in"},
              {11, "MaxFileSize", "short", K::Property, "", "Longest name the dialog returns (at least 256)"},
              {12, "DialogHeight", "short", K::ReadOnly, "", "Height of the dialog in twips"},
              {13, "DialogWidth", "short", K::ReadOnly, "", "Width of the dialog in twips"},
              {14, "Action", "short", K::Property, "", "1 shows the Open dialog, 2 the Save As dialog"},
              {0, "_Action", "short", K::Property, "", "The control's value: Action"},
              {-514, "Enabled", "boolean", K::Property, "", ""},
              {-552, "AboutBox", "void", K::Method, "", "Shows the About box"},
          }};
}

// CustomColor is the one member of the five property interfaces with a parameter list: a client
// passes an index, so CustomColor(3) is the fourth custom colour. Action is number 8 here but 14
// in the file control, so a DISPID from one control means nothing in another.
com::TypeInterface ColorDialogInterface() {
  return {com::kIidDColorDialog,
          "_DBRColorDialog",
          "Brindle ColorDialog Control",
          false,
          {
              {1, "DialogLeft", "short", K::Property, "", "Left edge of the dialog in twips; negative centres it"},
              {2, "DialogTop", "short", K::Property, "", "Top edge of the dialog in twips; negative centres it"},
              {3, "Flags", "long", K::Property, "", "Option bits (ColorDialogFlags)"},
              {4, "Color", "OLE_COLOR", K::Property, "", "The colour chosen"},
              {5, "InitColor", "OLE_COLOR", K::Property, "", "The colour the dialog starts with"},
              {6, "DialogHeight", "short", K::ReadOnly, "", "Height of the dialog in twips"},
              {7, "DialogWidth", "short", K::ReadOnly, "", "Width of the dialog in twips"},
              {8, "Action", "short", K::Property, "", "Any value shows the colour dialog"},
              {9, "CustomColor", "long", K::Property, "short index", "Custom colour 0 to 15"},
              {0, "_Action", "short", K::Property, "", "The control's value: Action"},
              {-514, "Enabled", "boolean", K::Property, "", ""},
              {-552, "AboutBox", "void", K::Method, "", "Shows the About box"},
          }};
}

// The dialog sizes come after Action here (7 and 8 after 6), and the font members take 9 to 14.
// FontSize is a float while Min and Max are shorts, so a size of 10.5 can be stored in FontSize,
// but the limits hold whole numbers only.
com::TypeInterface FontDialogInterface() {
  return {com::kIidDFontDialog,
          "_DBRFontDialog",
          "Brindle FontDialog Control",
          false,
          {
              {1, "DialogLeft", "short", K::Property, "", "Left edge of the dialog in twips; negative centres it"},
              {2, "DialogTop", "short", K::Property, "", "Top edge of the dialog in twips; negative centres it"},
              {3, "Flags", "long", K::Property, "", "Option bits (FontDialogFlags)"},
              {4, "Max", "short", K::Property, "", "Largest size offered with CF_LIMITSIZE"},
              {5, "Min", "short", K::Property, "", "Smallest size offered with CF_LIMITSIZE"},
              {6, "Action", "short", K::Property, "", "Any value shows the font dialog"},
              {7, "DialogHeight", "short", K::ReadOnly, "", "Height of the dialog in twips"},
              {8, "DialogWidth", "short", K::ReadOnly, "", "Width of the dialog in twips"},
              {9, "FontName", "BSTR", K::Property, "", "Face name"},
              {10, "FontBold", "boolean", K::Property, "", "Bold"},
              {11, "FontItalic", "boolean", K::Property, "", "Italic"},
              {12, "FontSize", "float", K::Property, "", "Size in points"},
              {13, "FontStrikethru", "boolean", K::Property, "", "Strikethrough"},
              {14, "FontUnderline", "boolean", K::Property, "", "Underline"},
              {0, "_Action", "short", K::Property, "", "The control's value: Action"},
              {-514, "Enabled", "boolean", K::Property, "", ""},
              {-552, "AboutBox", "void", K::Method, "", "Shows the About box"},
          }};
}

// Builds the member list from two parallel arrays instead of one literal row per member, because
// the DISPIDs run without a gap from 1 to 27.
com::TypeInterface PrintDialogInterface() {
  com::TypeInterface i{com::kIidDPrintDialog, "_DBRPrintDialog", "Brindle PrintDialog Control", false, {}};
  const char* names[] = {"Copies",      "DialogLeft",  "DialogTop",     "Flags",        "FromPage",   "MaxPage",
                         "MinPage",     "PrinterDefault", "ToPage",    "Printers",     "Color",      "DevName",
                         "Orientation", "PaperSize",   "PaperLength",   "PaperWidth",   "PrintScale", "DefaultSource",
                         "PrintQuality", "Duplex",     "TTOption",      "OutputPort",   "DriverName", "Action",
                         "DialogHeight", "DialogWidth", "hDC"};
  // Entry n here is the type of entry n in names: index 3 pairs Flags with long, index 7 pairs
  // PrinterDefault with boolean. Nothing checks the pairing, so a name added or moved above needs
  // the same change here.
  const char* types[] = {"short", "short", "short", "long",  "short", "short", "short", "boolean", "short",
                         "BSTR",  "short", "BSTR",  "short", "short", "short", "short", "short",   "short",
                         "short", "short", "short", "BSTR",  "BSTR",  "short", "short", "short",   "short"};
  // Index n gets DISPID n + 1: Copies at 0 becomes 1, and DialogLeft at 1 becomes 2, not 1 as in
  // the file control. From index 24 on the members are read-only, which covers DialogHeight (25),
  // DialogWidth (26) and hDC (27). Inserting a name before the end would renumber all that follow
  // and shift the read-only limit. The 27 must stay equal to the length of both arrays.
  for (int n = 0; n < 27; ++n)
    i.members.push_back({n + 1, names[n], types[n], n >= 24 ? K::ReadOnly : K::Property, "", ""});
  // The standard members are added by hand because their numbers do not follow from a position in
  // the arrays.
  i.members.push_back({0, "_Action", "short", K::Property, "", "The control's value: Action"});
  i.members.push_back({-514, "Enabled", "boolean", K::Property, "", ""});
  i.members.push_back({-552, "AboutBox", "void", K::Method, "", "Shows the About box"});
  return i;
}

// Flags comes first here, which puts DialogLeft and DialogTop at 4 and 5. Code that serves several
// controls, such as TablePage in pages.cpp, therefore looks up numbers by name.
com::TypeInterface FindDialogInterface() {
  return {com::kIidDFindDialog,
          "_DBRFindDialog",
          "Brindle FindDialog Control",
          false,
          {
              {1, "Flags", "long", K::Property, "", "Option bits (FindDialogFlags)"},
              {2, "FindWhat", "BSTR", K::Property, "", "Text the find field starts with"},
              {3, "ReplaceWith", "BSTR", K::Property, "", "Text the replace field starts with"},
              {4, "DialogLeft", "short", K::Property, "", "Left edge of the dialog in twips; negative centres it"},
              {5, "DialogTop", "short", K::Property, "", "Top edge of the dialog in twips; negative centres it"},
              {6, "Action", "short", K::Property, "", "1 opens the Find dialog, 2 the Replace dialog"},
              {7, "DialogHeight", "short", K::ReadOnly, "", "Height of the dialog in twips"},
              {8, "DialogWidth", "short", K::ReadOnly, "", "Width of the dialog in twips"},
              {0, "_Action", "short", K::Property, "", "The control's value: Action"},
              {-514, "Enabled", "boolean", K::Property, "", ""},
              {-552, "AboutBox", "void", K::Method, "", "Shows the About box"},
          }};
}

// Builds an event interface in which Help has the DISPID helpNumber. MakeTypeLib passes 1 for the
// file, colour, font and print controls, which is also the default of
// DialogControlInfo::helpEvent. The number here and the one a control fires have to be the same,
// or a client's Help handler is not reached.
com::TypeInterface Events(const com::Guid& iid, const std::string& name, const std::string& help, int helpNumber) {
  com::TypeInterface i{iid, name, help, true, {}};
  if (helpNumber == 3) {
    i.members.push_back({1, "FindNext", "void", K::Method, "BSTR FindString, long Flags", ""});
    i.members.push_back({2, "Replace", "void", K::Method, "BSTR FindString, BSTR ReplaceString, long Flags", ""});
  }
  i.members.push_back({helpNumber, "Help", "void", K::Method, "", "The user pressed the dialog's Help button"});
  return i;
}

// Fills the library in the order interfaces, coclasses, enums. The lists refer to each other by
// GUID and not by position, which is why the coclasses can stand in a different order from the
// interfaces. Called once, by BRDialogTypeLib.
com::TypeLib MakeTypeLib() {
  com::TypeLib t;
  t.libid = com::kLibidBRDialog;
  t.name = "BRDialogLib";
  // COM clients look a type library up by its GUID together with this version, so 4.0 has to match
  // what the library is registered under.
  t.major = 4;
  t.minor = 0;
  t.doc = "Brindle Enhanced Common Dialog Control";
  t.helpFile = "BRDlg.HLP";
  t.helpContext = 6;
  // Each property interface is followed by its event interface, with the same pair of GUIDs used
  // again in the control's coclass below.
  t.interfaces.push_back(FileDialogInterface());
  t.interfaces.push_back(Events(com::kIidDFileDialogEvents, "_DBRFileDialogEvents",
                                "Event interface for BRFileDialog Control", 1));
  t.interfaces.push_back(ColorDialogInterface());
  t.interfaces.push_back(Events(com::kIidDColorDialogEvents, "_DBRColorDialogEvents",
                                "Brindle ColorDialog Control Events", 1));
  t.interfaces.push_back(FontDialogInterface());
  t.interfaces.push_back(Events(com::kIidDFontDialogEvents, "_DBRFontDialogEvents",
                                "Event interface for BRFontDialog Control", 1));
  t.interfaces.push_back(PrintDialogInterface());
  t.interfaces.push_back(Events(com::kIidDPrintDialogEvents, "_DBRPrintDialogEvents",
                                "Event interface for BRPrintDialog Control", 1));
  t.interfaces.push_back(FindDialogInterface());
  {
    // The find dialog's events are listed here in full because their numbers and parameters differ
    // from what Events builds. Help is 3, and 1, the default helpEvent in frame.h, is Cancel here.
    com::TypeInterface e{com::kIidDFindDialogEvents, "_DBRFindDialogEvents", "Event interface for BRFindDialog Control",
                         true, {}};
    e.members.push_back({1, "Cancel", "void", K::Method, "", "The dialog closed"});
    // The parameters are declared as pointers, so a handler is given the addresses of the text and
    // flags and not copies of them.
    e.members.push_back({2, "Find", "void", K::Method, "BSTR* FindText, short* Flags", "Find Next pressed"});
    e.members.push_back({3, "Help", "void", K::Method, "", "The user pressed the dialog's Help button"});
    e.members.push_back({4, "Replace", "void", K::Method, "BSTR* FindText, BSTR* ReplaceText, short* Flags",
                         "Replace or Replace All pressed"});
    t.interfaces.push_back(e);
  }
  // The last two GUIDs name the control's default interface and its event interface. Both must be
  // among the interfaces added above, or a client reading the coclass finds no description for
  // them.
  t.coclasses.push_back({com::kClsidPrintDialog, "PrintDialog", "Brindle PrintDialog Custom OLE Control",
                         com::kIidDPrintDialog, com::kIidDPrintDialogEvents});
  t.coclasses.push_back({com::kClsidFindDialog, "FindDialog", "Brindle FindDialog Custom OLE Control",
                         com::kIidDFindDialog, com::kIidDFindDialogEvents});
  t.coclasses.push_back({com::kClsidColorDialog, "ColorDialog", "Brindle ColorDialog Custom OLE Control",
                         com::kIidDColorDialog, com::kIidDColorDialogEvents});
  t.coclasses.push_back({com::kClsidFontDialog, "FontDialog", "Brindle FontDialog Custom OLE Control",
                         com::kIidDFontDialog, com::kIidDFontDialogEvents});
  t.coclasses.push_back({com::kClsidFileDialog, "FileDialog", "Brindle FileDialog Custom OLE Control",
                         com::kIidDFileDialog, com::kIidDFileDialogEvents});
  // The flag pages in pages.cpp repeat these bits as plain numbers, so a changed value has to be
  // changed there too. Values are combined with OR: CC_RGBINIT and CC_SHOWHELP together give 0x9.
  // The Help bit differs in each enum (0x8 here, 0x4 for fonts, 0x800 for print, 0x80 for find,
  // 0x10 for files), so it cannot be shared between controls.
  t.enums.push_back({"ColorDialogFlags",
                     {{"CC_RGBINIT", 0x1, "Start with InitColor selected"},
                      {"CC_FULLOPEN", 0x2, "Show the custom-colour part"},
                      {"CC_PREVENTFULLOPEN", 0x4, "Prevent opening the custom-colour part"},
                      {"CC_SHOWHELP", 0x8, "Show the Help button"}}});
  // CF_SCREENFONTS and CF_PRINTERFONTS are separate bits, and both together make 0x3, the value
  // behind the "Printer & Screen fonts" box on the font flags page.
  t.enums.push_back({"FontDialogFlags",
                     {{"CF_SCREENFONTS", 0x1, "List screen fonts"},
                      {"CF_PRINTERFONTS", 0x2, "List the default printer's fonts"},
                      {"CF_SHOWHELP", 0x4, "Show the Help button"},
                      {"CF_EFFECTS", 0x100, "Show strikeout, underline and colour"},
                      {"CF_APPLY", 0x200, "Show an Apply button"},
                      {"CF_ANSIONLY", 0x400, "Only fonts of the ANSI character set"},
                      {"CF_NOVECTORFONTS", 0x800, "No vector fonts"},
                      {"CF_NOSIMULATIONS", 0x1000, "No simulated bold or italic"},
                      {"CF_LIMITSIZE", 0x2000, "Offer only sizes from Min to Max"},
                      {"CF_FIXEDPITCHONLY", 0x4000, "Only fixed-pitch fonts"},
                      {"CF_WYSIWYG", 0x8000, "Only fonts on both screen and printer"},
                      {"CF_FORCEFONTEXIST", 0x10000, "The font must exist"},
                      {"CF_SCALABLEONLY", 0x20000, "Only scalable fonts"},
                      {"CF_TTONLY", 0x40000, "Only TrueType fonts"}}});
  // Bits go up to 0x100000, which does not fit in 16 bits; this is why Flags is a long in the
  // print interface while most of its neighbours are shorts.
  t.enums.push_back({"PrintDialogFlags",
                     {{"PD_SELECTION", 0x1, "Select the selection"}, {"PD_PAGENUMS", 0x2, "Select page numbers"},
                      {"PD_NOSELECTION", 0x4, "Disable the selection"}, {"PD_NOPAGENUMS", 0x8, "Disable page numbers"},
                      {"PD_COLLATE", 0x10, "Collate"}, {"PD_PRINTTOFILE", 0x20, "Print to file"},
                      {"PD_PRINTSETUP", 0x40, "Show the print setup dialog"}, {"PD_NOWARNING", 0x80, "No warning"},
                      {"PD_RETURNDC", 0x100, "Return a printer object"}, {"PD_RETURNIC", 0x200, "Return an information object"},
                      {"PD_RETURNDEFAULT", 0x400, "Return the default printer"}, {"PD_SHOWHELP", 0x800, "Show the Help button"},
                      {"PD_USEDEVMODECOPIES", 0x40000, "Use the device mode's copies"},
                      {"PD_DISABLEPRINTTOFILE", 0x80000, "Disable print to file"},
                      {"PD_HIDEPRINTTOFILE", 0x100000, "Hide print to file"}}});
  // FR_FINDNEXT, FR_REPLACE and FR_REPLACEALL tell which button was pressed and have no box on the
  // Find page. The other ten are options, each with a box there.
  t.enums.push_back({"FindDialogFlags",
                     {{"FR_DOWN", 0x1, "Search down"}, {"FR_WHOLEWORD", 0x2, "Whole word"}, {"FR_MATCHCASE", 0x4, "Match case"},
                      {"FR_FINDNEXT", 0x8, "Find Next pressed"}, {"FR_REPLACE", 0x10, "Replace pressed"},
                      {"FR_REPLACEALL", 0x20, "Replace All pressed"}, {"FR_SHOWHELP", 0x80, "Show the Help button"},
                      {"FR_NOUPDOWN", 0x400, "Disable the direction"}, {"FR_NOMATCHCASE", 0x800, "Disable match case"},
                      {"FR_NOWHOLEWORD", 0x1000, "Disable whole word"}, {"FR_HIDEUPDOWN", 0x4000, "Hide the direction"},
                      {"FR_HIDEMATCHCASE", 0x8000, "Hide match case"}, {"FR_HIDEWHOLEWORD", 0x10000, "Hide whole word"}}});
  // OFN_NOREADONLYRETURN is 0x8000, or 32768, one more than a signed 16-bit number can hold, so
  // even this set needs a long.
  t.enums.push_back({"FileDialogFlags",
                     {{"OFN_READONLY", 0x1, "The read-only box is on"},
                      {"OFN_OVERWRITEPROMPT", 0x2, "Ask before overwriting"},
                      {"OFN_HIDEREADONLY", 0x4, "Hide the read-only box"},
                      {"OFN_NOCHANGEDIR", 0x8, "Do not change the current directory"},
                      {"OFN_SHOWHELP", 0x10, "Show the Help button"},
                      {"OFN_ALLOWMULTISELECT", 0x200, "Allow several files to be chosen"},
                      {"OFN_PATHMUSTEXIST", 0x800, "The path must exist"},
                      {"OFN_FILEMUSTEXIST", 0x1000, "The file must exist"},
                      {"OFN_CREATEPROMPT", 0x2000, "Ask before creating a new file"},
                      {"OFN_SHAREAWARE", 0x4000, "Share-aware"},
                      {"OFN_NOREADONLYRETURN", 0x8000, "Do not return read-only files"}}});
  return t;
}


// Given to all five control entries in BRDialogModule; the property page entries pass 0 in the
// same place.
constexpr uint32_t kMiscStatus = 0x20191;
}  // namespace

// The library is built on the first call, and C++ lets only one thread run the initialiser. The
// reference returned stays valid until the program's statics are destroyed.
const com::TypeLib& BRDialogTypeLib() {
  static const com::TypeLib typeLib = MakeTypeLib();
  return typeLib;
}

// The initialiser runs once and leaves a module that is never deleted here, so references to it
// stay good even while other statics are being destroyed at exit. The create functions must not be
// run inside the initialiser: they call this function, and re-entering a static that is still
// being initialised is undefined.
com::Module& BRDialogModule() {
  static com::Module* module = [] {
    std::vector<com::ClassEntry> classes;
    // The false marks a control; pages have true there. The number after the type name is its
    // string id. Controls take the odd ids 1 to 9 and each control's General page the next even
    // one, so colour has 1 and its page 2.
    com::ClassEntry color{com::kClsidColorDialog, false, "BRDIALOG.BRColorDialogCtrl.1", "ColorDialog",
                          "Brindle Software BRColorDialog Control", 1, 1, kMiscStatus, nullptr};
    // Captures nothing and asks for the module only when an object is wanted, by which time the
    // static above is set. Each call makes a new control and returns it as a raw pointer for the
    // caller to take over.
    color.create = []() -> com::Unknown* { return new CBRColorDialogCtrl(BRDialogModule()); };
    classes.push_back(color);
    com::ClassEntry font{com::kClsidFontDialog, false, "BRDIALOG.BRFontDialogCtrl.1", "FontDialog",
                         "Brindle Software BRFontDialog Control", 3, 2, kMiscStatus, nullptr};
    font.create = []() -> com::Unknown* { return new CBRFontDialogCtrl(BRDialogModule()); };
    classes.push_back(font);
    com::ClassEntry print{com::kClsidPrintDialog, false, "BRDIALOG.BRPrintDialogCtrl.1", "PrintDialog",
                          "Brindle Software BRPrintDialog Control", 5, 3, kMiscStatus, nullptr};
    print.create = []() -> com::Unknown* { return new CBRPrintDialogCtrl(BRDialogModule()); };
    classes.push_back(print);
    com::ClassEntry file{com::kClsidFileDialog, false, "BRDIALOG.BRFileDialogCtrl.1", "FileDialog",
                         "Brindle Software BRFileDialog Control", 7, 4, kMiscStatus, nullptr};
    file.create = []() -> com::Unknown* { return new CBRFileDialogCtrl(BRDialogModule()); };
    classes.push_back(file);
    com::ClassEntry find{com::kClsidFindDialog, false, "BRDIALOG.BRFindDialogCtrl.1", "FindDialog",
                         "Brindle Software BRFindDialog Control", 9, 5, kMiscStatus, nullptr};
    find.create = []() -> com::Unknown* { return new CBRFindDialogCtrl(BRDialogModule()); };
    classes.push_back(find);
    // Property pages: CLSID, ProgID, type name (string id).
    const struct {
      com::Guid clsid;
      const char* progId;
      const char* typeName;
      // The General pages have the even ids 2 to 10, between the controls' odd ones; the three
      // Flags pages follow with 11 to 13.
      int typeNameId;
    } pages[] = {
        {com::kClsidColorDialogPropPage, "BRDIALOG.BRColorDialogPropPage.1", "BRColorDialog Property Page", 2},
        {com::kClsidFontDialogPropPage, "BRDIALOG.BRFontDialogPropPage.1", "BRFontDialog Property Page", 4},
        {com::kClsidPrintDialogPropPage, "BRDIALOG.BRPrintDialogPropPage.1", "BRPrintDialog Property Page", 6},
        {com::kClsidFileDialogPropPage, "BRDIALOG.BRFileDialogPropPage.1", "BRFileDialog Property Page", 8},
        {com::kClsidFindDialogPropPage, "BRDIALOG.BRFindDialogPropPage.1", "BRFindDialog Property Page", 10},
        {com::kClsidFileDialogFlagsPropPage, "CBRFileDialogFlagsPropPage0.CBRFileDialogFlagsPropPage",
         "BRFileDialog Flags Property Page", 11},
        {com::kClsidFontDialogFlagsPropPage, "CBRFontDialogFlagsPropPage0.CBRFontDialogFlagsPropPage",
         "BRFontDialog Flags Property Page", 12},
        {com::kClsidPrintDialogFlagsPropPage, "CBRPrintDialogFlagsPropPage0.CBRPrintDialogFlagsPropPage",
         "BRPrintDialog Flags Property Page", 13},
    };
    for (const auto& p : pages) {
      // Each CLSID listed above needs a page of the same CLSID in MakePages. FindPage returns null
      // for one it does not know, and the create function below dereferences the result.
      const PageSpec* spec = FindPage(p.clsid);
      com::ClassEntry page{p.clsid, true, p.progId, "", p.typeName, p.typeNameId, 0, 0, nullptr};
      // The pointer is captured by value and points into the static page table, which is not
      // changed after it is built, so it is still good whenever a page is created later.
      page.create = [spec]() -> com::Unknown* { return new TablePage(BRDialogModule(), *spec); };
      classes.push_back(page);
    }
    // The class list is moved in, so classes must not be used after this line. The help file name
    // is the same as the type library's helpFile, and the two should be changed together.
    auto* m = new com::Module(BRDialogTypeLib(), "BRDlg.HLP", std::move(classes));
    // The address passed is that of a function compiled into this library, which is what ties the
    // path to this library and not to the program that loaded it. Replace it only with another
    // function defined here.
    m->SetLibraryPath(com::Module::LibraryFileOf(reinterpret_cast<const void*>(&BRDialogModule)));
    return m;
  }();
  return *module;
}

}  // namespace tw::brdialog
