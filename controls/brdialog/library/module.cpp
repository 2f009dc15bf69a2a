#include "controls/brdialog/library/module.h"

#include <dlfcn.h>

#include "controls/brdialog/library/file_dialog_ctrl.h"

namespace tw::brdialog {

namespace {
using com::TypeMember;
using K = com::TypeMember::Kind;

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

com::TypeInterface Events(const com::Guid& iid, const std::string& name, const std::string& help, int helpNumber) {
  com::TypeInterface i{iid, name, help, true, {}};
  if (helpNumber == 3) {
    i.members.push_back({1, "FindNext", "void", K::Method, "BSTR FindString, long Flags", ""});
    i.members.push_back({2, "Replace", "void", K::Method, "BSTR FindString, BSTR ReplaceString, long Flags", ""});
  }
  i.members.push_back({helpNumber, "Help", "void", K::Method, "", "The user pressed the dialog's Help button"});
  return i;
}

com::TypeLib MakeTypeLib() {
  com::TypeLib t;
  t.libid = com::kLibidBRDialog;
  t.name = "BRDialogLib";
  t.major = 4;
  t.minor = 0;
  t.doc = "Brindle Enhanced Common Dialog Control";
  t.helpFile = "BRDlg.HLP";
  t.helpContext = 6;
  t.interfaces.push_back(FileDialogInterface());
  t.interfaces.push_back(Events(com::kIidDFileDialogEvents, "_DBRFileDialogEvents",
                                "Event interface for BRFileDialog Control", 1));
  t.coclasses.push_back({com::kClsidFileDialog, "FileDialog", "Brindle FileDialog Custom OLE Control",
                         com::kIidDFileDialog, com::kIidDFileDialogEvents});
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

std::string ThisLibraryPath() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&ThisLibraryPath), &info) && info.dli_fname) return info.dli_fname;
  return std::string();
}

constexpr uint32_t kMiscStatus = 0x20191;
}  // namespace

const com::TypeLib& BRDialogTypeLib() {
  static const com::TypeLib typeLib = MakeTypeLib();
  return typeLib;
}

com::Module& BRDialogModule() {
  static com::Module* module = [] {
    std::vector<com::ClassEntry> classes;
    com::ClassEntry file{com::kClsidFileDialog, false, "BRDIALOG.BRFileDialogCtrl.1", "FileDialog",
                         "Brindle Software BRFileDialog Control", 7, 4, kMiscStatus, nullptr};
    file.create = []() -> com::Unknown* { return new CBRFileDialogCtrl(BRDialogModule()); };
    classes.push_back(file);
    auto* m = new com::Module(BRDialogTypeLib(), "BRDlg.HLP", std::move(classes));
    m->SetLibraryPath(ThisLibraryPath());
    return m;
  }();
  return *module;
}

}  // namespace tw::brdialog
