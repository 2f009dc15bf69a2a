/*
 * Describes the virtual listbox library to its container and supplies the factories for the list
 * and its property page. BRVListModule() builds everything at its first call: it takes the type
 * library, adds two class entries and records the library's file. The objects made later are given
 * that same module. The member table here and the dispatch table built by CBRVListCtrl describe
 * the same interface and have to be changed together.
 */
#include "controls/brvlist/library/module.h"

#include "controls/brvlist/library/vlist_ctrl.h"
#include "controls/brvlist/library/vlist_page.h"

namespace tw::brvlist {

namespace {
using K = com::TypeMember::Kind;

com::TypeLib MakeTypeLib() {
  com::TypeLib t;
  t.libid = com::kLibidBRVList;
  t.name = "BRVListLib";
  t.doc = "Brindle Virtual Listbox Control";
  t.helpFile = "BRVLst.HLP";
  t.enums.push_back({"enumBorderEffect",
                     {{"BorderEffectNone", 0, "None"},
                      {"BorderEffectPop", 1, "Pop"},
                      {"BorderEffectDrop", 2, "Drop"},
                      {"BorderEffectShadow", 3, "Shadow"},
                      {"BorderEffectInset", 4, "Inset"}}});
  t.enums.push_back({"ConstantsMultiSelect",
                     {{"MultiSelectNone", 0, "None"}, {"MultiSelectSimple", 1, "Simple"}, {"MultiSelectExtended", 2, "Extended"}}});
  // Declared without members, so that the type ICursor* of ListDataSource has an entry in the
  // library to refer to.
  t.interfaces.push_back({com::kIidCursor, "ICursor", "", false, {}});
  com::TypeInterface d{com::kIidDBRVList, "_DBRVList", "Dispatch interface for Brindle Virtual Listbox Control", false, {}};
  // The rows carry no number, because the position gives it. A row inserted in the middle would
  // shift the DISPID of each later member and break callers bound to the old numbers, so a new
  // member belongs at the end.
  const struct {
    const char* name;
    const char* type;
    K kind;
    const char* params;
  } members[] = {
      {"ListDataSource", "ICursor*", K::Property, ""}, {"ColWidths", "BSTR", K::Property, ""},
      {"ValueCol", "short", K::Property, ""},          {"ColDelim", "BSTR", K::Property, ""},
      {"ShadowColor", "OLE_COLOR", K::Property, ""},   {"ListCount", "long", K::Property, ""},
      {"ListIndex", "long", K::Property, ""},          {"TopIndex", "long", K::Property, ""},
      {"FontName", "BSTR", K::Property, ""},           {"FontBold", "boolean", K::Property, ""},
      {"FontItalic", "boolean", K::Property, ""},      {"FontUnderline", "boolean", K::Property, ""},
      {"FontSize", "float", K::Property, ""},          {"FontStrikethru", "boolean", K::Property, ""},
      {"SelCount", "long", K::ReadOnly, ""},           {"CacheSize", "long", K::Property, ""},
      {"Value", "BSTR", K::Property, ""},              {"ListDataFields", "BSTR", K::Property, ""},
      {"BorderEffect", "enumBorderEffect", K::Property, ""}, {"MultiSelect", "ConstantsMultiSelect", K::Property, ""},
      {"HScroll", "boolean", K::Property, ""},         {"Clear", "void", K::Method, ""},
      {"ColWidth", "short", K::Property, "short Column"}, {"Selected", "boolean", K::Property, "long Index"},
      {"ColumnHeadings", "BSTR", K::Property, "short Index"}, {"ItemData", "long", K::Property, "long Index"},
      {"List", "BSTR", K::ReadOnly, "long Index"},
  };
  int id = 0;
  // The increment comes before use, so ListDataSource is 1, Clear is 22 and List is 27, the same
  // numbers that CBRVListCtrl::Build() notes beside its entries.
  for (const auto& m : members) d.members.push_back({++id, m.name, m.type, m.kind, m.params, ""});
  // DISPID 0 is OLE's default member, the one meant when a caller names only the object. It stands
  // for Value, which also keeps its own number 17.
  d.members.push_back({0, "_Value", "BSTR", K::Property, "", "The control's value: Value"});
  // From here on the numbers are the standard OLE ones and are written out, so the order of these
  // rows is free.
  d.members.push_back({-550, "Refresh", "void", K::Method, "", ""});
  d.members.push_back({-514, "Enabled", "boolean", K::Property, "", ""});
  d.members.push_back({-501, "BackColor", "OLE_COLOR", K::Property, "", ""});
  d.members.push_back({-504, "BorderStyle", "short", K::Property, "", ""});
  d.members.push_back({-513, "ForeColor", "OLE_COLOR", K::Property, "", ""});
  d.members.push_back({-515, "hWnd", "long", K::ReadOnly, "", ""});
  d.members.push_back({-512, "Font", "IFontDisp*", K::Property, "", ""});
  d.members.push_back({-552, "AboutBox", "void", K::Method, "", "Shows the About box"});
  // Pushes a copy, so members added to d after this line would not reach the library.
  t.interfaces.push_back(d);
  com::TypeInterface e{com::kIidDBRVListEvents, "_DBRVListEvents", "Event interface for Brindle Virtual Listbox Control",
                       true, {}};
  // Pointer types mark arguments that a handler can change: QueryItem returns the item's text
  // through Text, and the key events pass their code the same way. Each row carries its own
  // number, so KeyUp may stand after MouseMove.
  e.members = {{1, "QueryItem", "void", K::Method, "long Item, BSTR* Text", "The text of an item is needed"},
               {-600, "Click", "void", K::Method, "", ""},
               {-601, "DblClick", "void", K::Method, "", ""},
               {-602, "KeyDown", "void", K::Method, "short* KeyCode, short Shift", ""},
               {-603, "KeyPress", "void", K::Method, "short* KeyAscii", ""},
               {-605, "MouseDown", "void", K::Method, "short Button, short Shift, float x, float y", ""},
               {-606, "MouseMove", "void", K::Method, "short Button, short Shift, float x, float y", ""},
               {-604, "KeyUp", "void", K::Method, "short* KeyCode, short Shift", ""},
               {-607, "MouseUp", "void", K::Method, "short Button, short Shift, float x, float y", ""}};
  t.interfaces.push_back(e);
  t.coclasses.push_back({com::kClsidBRVList, "BRVList", "Brindle Virtual Listbox Control", com::kIidDBRVList,
                         com::kIidDBRVListEvents});
  return t;
}

}  // namespace

// Built once at the first call; callers share the one object and get it as const.
const com::TypeLib& BRVListTypeLib() {
  static const com::TypeLib typeLib = MakeTypeLib();
  return typeLib;
}

// The module is held by a pointer that is not deleted here, so lists and pages that refer to it
// can outlast the destruction of other statics.
com::Module& BRVListModule() {
  static com::Module* module = [] {
    std::vector<com::ClassEntry> classes;
    com::ClassEntry list{com::kClsidBRVList, false, "BRVListLib.BRVList", "BRVList", "Brindle Virtual Listbox Control",
                         1, 1, 0x20191, nullptr};
    // Reset() loads from an empty property bag, so a new list starts with the defaults in
    // Exchange() and counts as unmodified. It runs after the constructor because it needs the font
    // and the model in place.
    list.create = []() -> com::Unknown* {
      auto* c = new CBRVListCtrl(BRVListModule());
      c->Reset();
      return c;
    };
    classes.push_back(list);
    // The true marks a property page. It has no coclass in the type library and is reached by its
    // class identifier, which CBRVListCtrl::PropertyPages() returns.
    com::ClassEntry page{com::kClsidBrvlistPropPage, true, "BRVLIST.BrvlistPropPage.1", "",
                         "Brindle Virtual Listbox Property Page", 2, 0, 0, nullptr};
    page.create = []() -> com::Unknown* { return new CBrvlistPropPage(BRVListModule()); };
    classes.push_back(page);
    // The move empties classes, so an entry has to be added above this line to count.
    auto* m = new com::Module(BRVListTypeLib(), "BRVLst.HLP", std::move(classes));
    // A function's address inside this library identifies the file to record; the About box is
    // later given that path.
    m->SetLibraryPath(com::Module::LibraryFileOf(reinterpret_cast<const void*>(&BRVListModule)));
    return m;
  }();
  return *module;
}

}  // namespace tw::brvlist
