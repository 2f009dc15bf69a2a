/*
 * Tests the in-process object layer from the bottom up: GUID text, variant conversions, calls
 * through a dispatch table, property saving and loading, the registry and profile text files, and
 * the module that registers classes and hands out objects. Tables of cases carry an expected error
 * number, and ErrorOf turns a thrown AutomationError into that number, with 0 for success. Tests
 * that touch files run on TempDir, which gives each one an empty folder and removes it afterwards.
 * The module tests build their Module from SampleTypeLib and SampleClasses, and must store the
 * module's address in their self pointer before a factory creates anything.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "controls/com/dispatch.h"
#include "controls/com/object.h"
#include "controls/com/profile_file.h"
#include "controls/com/property_bag.h"
#include "controls/com/registry.h"

namespace tw::com {
namespace {

namespace stdfs = std::filesystem;

TEST(Guid, TextRoundTripAndRefusals) {
  // The last argument packs the final two groups of the text: the top 16 bits, 9A71, form the
  // fourth group, and the other 48, 2D5E3B8C0104, the fifth.
  const Guid g = MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0104);
  EXPECT_EQ(g.ToString(), "{6B1D4A10-0C3E-4F52-9A71-2D5E3B8C0104}");
  EXPECT_EQ(Guid::Parse(g.ToString()), g);
  // Lower case is accepted and the braces may be left out, but only as a pair: the last bad text
  // below has a closing brace without an opening one and is refused.
  EXPECT_EQ(Guid::Parse("6b1d4a10-0c3e-4f52-9a71-2d5e3b8c0104"), g);
  // Besides the two empty forms, each bad text is one small step from a valid one: a digit short,
  // a plus sign for a dash, a G among the hex digits, a lone brace.
  for (const char* bad : {"", "{}", "{6B1D4A10-0C3E-4F52-9A71-2D5E3B8C010}", "{6B1D4A10+0C3E-4F52-9A71-2D5E3B8C0104}",
                          "{6B1D4A10-0C3E-4F52-9A71-2D5E3B8C01G4}", "6B1D4A10-0C3E-4F52-9A71-2D5E3B8C0104}"})
    EXPECT_FALSE(Guid::Parse(bad)) << bad;
}

// Runs f and returns the number of the AutomationError it throws, or 0 if it returns normally.
// Another exception type is not caught here and fails the test that called it.
int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const AutomationError& e) {
    // Checked on each refusal that passes through, so the case tables also test that an error's
    // code and number agree.
    EXPECT_EQ(e.Code(), AutomationCode(e.Number()));
    return e.Number();
  }
  return 0;
}

TEST(Variant, StrictConversions) {
  struct Case {
    Variant v;
    std::function<void(const Variant&)> convert;
    int error;
  };
  auto toShort = [](const Variant& v) { (void)v.ToShort(); };
  auto toLong = [](const Variant& v) { (void)v.ToLong(); };
  auto toText = [](const Variant& v) { (void)v.ToText(); };
  // The pairs sit on the edges: 32767 still fits 16 bits, while 32768 and -32769 give 6.
  // Conversions are strict across kinds: the text "12" is not parsed as a number and the number 5
  // is not written as text, both giving 13. An empty variant does convert to text.
  const std::vector<Case> cases = {
      {Variant(int32_t{32767}), toShort, 0},     {Variant(int32_t{32768}), toShort, 6},
      {Variant(int32_t{-32769}), toShort, 6},    {Variant(2.5), toShort, 0},
      {Variant("12"), toShort, 13},              {Variant(1e10), toLong, 6},
      {Variant(true), toLong, 0},                {Variant(int16_t{5}), toText, 13},
      {Variant(), toText, 0},                    {Variant(std::string(10000, 'x')), toText, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf([&] { c.convert(c.v); }), c.error) << c.v.Describe();
  EXPECT_EQ(Variant(2.5).ToShort(), 2);  // half to even
  // True converts to -1, all bits set, not to 1; code that compares a converted Boolean with 1
  // would fail.
  EXPECT_EQ(Variant(true).ToLong(), -1);
}

TEST(Variant, ReferenceArgumentsWriteThrough) {
  Variant target(int16_t{1});
  Variant ref = Variant::RefTo(&target);
  EXPECT_EQ(ref.ToShort(), 1);
  // Assigning to Deref() replaces the value of target itself, which is how a callee hands a result
  // back through its argument list.
  ref.Deref() = Variant(int16_t{7});
  EXPECT_EQ(target.ToShort(), 7);
}

// A small object with a dispatch table like a control's.
struct Sample {
  int16_t left = -1;
  std::string title;
  DispatchTable table;
  // Position in this constructor decides the DISPID, counting from 1: DialogLeft 1, DlgTitle 2,
  // DialogHeight 3, Item 4, Action 5. The test calls by these numbers, so a property added
  // anywhere but after Action shifts them. The accessors capture this, so a Sample must stay where
  // it was built.
  Sample() {
    table.AddProperty(
        "DialogLeft", [this](const auto&) { return Variant(left); },
        [this](const auto&, const Variant& v) { left = v.ToShort(); });
    table.AddProperty(
        "DlgTitle", [this](const auto&) { return Variant(title); },
        [this](const auto&, const Variant& v) { title = v.ToText(); });
    // With no setter the property is read-only, and a put is answered with 383.
    table.AddProperty("DialogHeight", [](const auto&) { return Variant(int16_t{3705}); }, nullptr);
    // The trailing 1 is the number of index arguments. A get without one is refused with 450, so
    // the getter may read i[0] without checking the size.
    table.AddProperty(
        "Item",
        [](const std::vector<Variant>& i) {
          // Index 15 is the last one accepted; 16 raises 381. An accepted index returns its
          // double, so 3 gives 6.
          if (i[0].ToShort() > 15) ThrowAutomation(381);
          return Variant(int32_t{i[0].ToShort() * 2});
        },
        nullptr, 1);
    table.AddProperty(
        "Action", [](const auto&) { return Variant(int16_t{0}); },
        [](const auto&, const Variant& v) {
          if (v.ToShort() != 1) ThrowAutomation(380);
        });
    // DISPID 0 now leads to Action for gets and puts alike: a get returns 0, and a put of 3
    // reaches Action's setter and is refused with 380.
    table.SetDefault("Action");
    // A fixed method is entered under the id given, here kDispIdAboutBox, not under its position
    // in the table.
    table.AddFixedMethod(kDispIdAboutBox, "AboutBox", [](auto&) { return Variant(); });
  }
};

// Puts Sample's table behind the Dispatch interface so that the by-name and by-number helpers can
// be tested against it. It lives on the test's stack, so AddRef and Release return a constant and
// nothing deletes it.
class SampleObject final : public Dispatch {
 public:
  Sample s;
  HResult QueryInterface(const Guid&, void**) override { return kNoInterface; }
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 1; }
  HResult IdOfName(const std::string& n, DispId* id) override { return s.table.IdOfName(n, id); }
  HResult Invoke(DispId id, InvokeKind k, std::vector<Variant>& a, Variant* r, ExcepInfo* e) override {
    return s.table.Invoke(id, k, a, r, e);
  }
};

TEST(DispatchTable, PositionsNamesAndRefusals) {
  SampleObject o;
  // The name was added as "DlgTitle": lookup ignores case.
  EXPECT_EQ(IdOfNameOrThrow(o, "dlgtitle"), 2);
  EXPECT_EQ(IdOfNameOrThrow(o, "ABOUTBOX"), kDispIdAboutBox);
  PutProperty(o, 2, "Save As");
  EXPECT_EQ(GetProperty(o, 2).ToText(), "Save As");
  EXPECT_EQ(GetProperty(o, 4, {Variant(int16_t{3})}).ToLong(), 6);
  EXPECT_EQ(GetProperty(o, 0).ToShort(), 0);  // the default value is Action

  struct Case {
    const char* what;
    std::function<void()> call;
    int error;
  };
  // The two failed puts to property 1, with text and with 70000, matter after the loop as well:
  // left must still hold its initial -1, because the setter's conversion throws before the
  // assignment.
  const std::vector<Case> cases = {
      {"unknown DISPID 99", [&] { GetProperty(o, 99); }, 438},
      {"DISPID -1", [&] { PutProperty(o, -1, int16_t{1}); }, 438},
      {"unknown name", [&] { IdOfNameOrThrow(o, "Nope"); }, 438},
      {"read-only put", [&] { PutProperty(o, 3, int16_t{1}); }, 383},
      {"wrong type", [&] { PutProperty(o, 1, "left"); }, 13},
      {"overflow", [&] { PutProperty(o, 1, int32_t{70000}); }, 6},
      {"index out of range", [&] { GetProperty(o, 4, {Variant(int16_t{16})}); }, 381},
      {"missing index", [&] { GetProperty(o, 4); }, 450},
      {"refused value through DISPID 0", [&] { PutProperty(o, 0, int16_t{3}); }, 380},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.call), c.error) << c.what;
  // A refused put changes nothing.
  EXPECT_EQ(GetProperty(o, 1).ToShort(), -1);
}

TEST(PropertyBag, ExchangeRoundTripDefaultsAndVersion) {
  struct Props {
    int16_t left = -1;
    int32_t flags = 0;
    std::string name = "*.*";
    // One function describes both directions; the flag given to the PropertyExchange decides
    // whether it writes the fields to the bag (false) or fills them from it (true). Each call
    // names the key, the field and the default used on loading.
    void Exchange(PropertyExchange& px) {
      px.Version(4, 0);
      px.Short("DialogLeft", left, -1);
      px.Long("Flags", flags, 0);
      px.Text("FileName", name, "*.*");
    }
  };
  Props a;
  a.left = 120;
  a.flags = 0x1006;
  a.name = std::string(10000, 'n');
  PropertyBag bag;
  PropertyExchange save(bag, false);
  a.Exchange(save);
  // The major version sits above the low 16 bits: version 4.0 is 4 * 65536 + 0 = 0x40000.
  EXPECT_EQ(bag.Find("_version")->ToLong(), 0x40000);

  Props b;
  PropertyExchange load(bag, true);
  b.Exchange(load);
  EXPECT_EQ(b.left, 120);
  EXPECT_EQ(b.flags, 0x1006);
  EXPECT_EQ(b.name.size(), 10000u);

  // Missing or foreign values load as the defaults.
  PropertyBag foreign;
  foreign.Set("DialogLeft", "far left");
  Props c;
  // A value other than the default, so that the 0 expected below proves that loading a missing key
  // overwrites the field and does not merely leave it alone.
  c.flags = 9;
  PropertyExchange load2(foreign, true);
  c.Exchange(load2);
  EXPECT_EQ(c.left, -1);
  EXPECT_EQ(c.flags, 0);
  EXPECT_EQ(c.name, "*.*");
}

class TempDir : public ::testing::Test {
 protected:
  // The process id keeps test programs running at the same time apart, and the test's name keeps
  // tests within one program apart. The folder is removed first because a run that was cut short
  // may have left one under the same name.
  void SetUp() override {
    dir_ = stdfs::temp_directory_path() / ("tw_com_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    stdfs::remove_all(dir_);
    stdfs::create_directories(dir_);
  }
  // The write permission comes back first: a test may have made the folder read-only, and its
  // entries could not then be removed.
  void TearDown() override {
    ::chmod(dir_.c_str(), 0755);
    stdfs::remove_all(dir_);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // Binary mode keeps carriage returns and NULs as they are. A file that cannot be opened reads as
  // an empty string, so a comparison with non-empty text also proves that the file exists.
  static std::string Read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // next line runs. An existing file is replaced, but a missing parent folder is not created and
  // the failure is not reported.
  static void Write(const std::string& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
  stdfs::path dir_;
};

using RegistryTest = TempDir;

// Must match the registry's own output byte for byte, with its opening comment line, blank lines
// and key order: tests compare it with ToText and with saved files. The class row points to its
// library row through the TypeLib key, which lookups by library and class name depend on.
const char* kOneLibrary =
    "; Tarnwick control registry: type libraries, control classes and property pages\n"
    "\n[TypeLib {6B1D4A10-0C3E-4F52-9A71-2D5E3B8C0300}]\nName=BRMeteLib\nVersion=4.0\nPath=/opt/tw/lib/libbrmeter.so\n"
    "\n[Class {6B1D4A10-0C3E-4F52-9A71-2D5E3B8C0301}]\nProgID=BRMETER.BRMeterCtrl.1\nName=BRMeter\n"
    "Library=/opt/tw/lib/libbrmeter.so\nTypeLib={6B1D4A10-0C3E-4F52-9A71-2D5E3B8C0300}\n";

TEST_F(RegistryTest, MissingFileIsEmptyAndTextRoundTrips) {
  EXPECT_TRUE(Registry::Load(Path("none.reg")).Rows().empty());
  Write(Path("a.reg"), kOneLibrary);
  const Registry reg = Registry::Load(Path("a.reg"));
  ASSERT_EQ(reg.Rows().size(), 2u);
  EXPECT_EQ(reg.ToText(), kOneLibrary);
  ASSERT_NE(reg.FindByName("brmeter.brmeterctrl.1"), nullptr);
  // Besides the ProgID, a class is found by its library's Name, a dot and its own Name, in any
  // case.
  ASSERT_NE(reg.FindByName("BRMETELIB.BRMeter"), nullptr);
  EXPECT_EQ(reg.FindByName("BRMeteLib.Other"), nullptr);
  reg.Save(Path("sub/b.reg"));  // creates the folder
  EXPECT_EQ(Read(Path("sub/b.reg")), kOneLibrary);
}

// The registry's temporary file is made anew: a link planted at the name it once had
// (".<name>.tmp<pid>") is left as it is and the file it names is not written; the
// registry replaces a link at its own name instead of writing through it.
TEST_F(RegistryTest, SavingWritesNothingThroughALinkPlantedBesideIt) {
  stdfs::create_directories(Path("elsewhere"));
  Write(Path("elsewhere/victim"), "VICTIM");
  Write(Path("elsewhere/other.reg"), "OTHER");
  stdfs::create_directories(Path("cfg"));
  stdfs::create_symlink(Path("elsewhere/victim"), Path("cfg/.controls.reg.tmp" + std::to_string(::getpid())));
  stdfs::create_symlink(Path("elsewhere/other.reg"), Path("cfg/controls.reg"));
  Registry::FromText(kOneLibrary, "text").Save(Path("cfg/controls.reg"));
  EXPECT_EQ(Read(Path("cfg/controls.reg")), kOneLibrary);
  EXPECT_FALSE(stdfs::is_symlink(Path("cfg/controls.reg")));
  EXPECT_EQ(Read(Path("elsewhere/victim")), "VICTIM");
  EXPECT_EQ(Read(Path("elsewhere/other.reg")), "OTHER");
  std::vector<std::string> names;
  for (const auto& e : stdfs::directory_iterator(Path("cfg"))) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  // The complete listing also shows that saving leaves no temporary file of its own behind. It is
  // sorted because a directory iterator promises no order.
  EXPECT_EQ(names, (std::vector<std::string>{".controls.reg.tmp" + std::to_string(::getpid()), "controls.reg"}));
}

TEST_F(RegistryTest, DamagedFilesAreRefusedWholeNamingFileAndLine) {
  struct Case {
    std::string text;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"[Class {6B1D4A10-0C3E-4F52", "line 1"},                          // truncated header
      {"\n[Class {6B1D4A10-0C3E-4F52-9A71-2D5E3B8C0301}]\n", "line 2"},  // truncated: no Library
      {"[Widget {6B1D4A10-0C3E-4F52-9A71-2D5E3B8C0301}]\nLibrary=x\n", "line 1"},
      {"[Class {not-a-guid}]\n", "line 1"},
      {"Library=/x.so\n", "line 1"},
      {"[Class {6B1D4A10-0C3E-4F52-9A71-2D5E3B8C0301}]\nLibrary=/x.so\njunk\n", "line 3"},
      // a key that is only a carriage return (bare line feeds): it would be saved as "=5"
      {"[Class {6B1D4A10-0C3E-4F52-9A71-2D5E3B8C0301}]\nLibrary=/x.so\n\r=5\n", "line 3"},
      {"[Class {6B1D4A10-0C3E-4F52-9A71-2D5E3B8C0301}]\nLibrary=/x.so\n[Class {6B1D4A10-0C3E-4F52-9A71-2D5E3B8C0301}]\n",
       "line 3"},
  };
  for (const auto& c : cases) {
    Write(Path("bad.reg"), c.text);
    try {
      Registry::Load(Path("bad.reg"));
      // Reached only if Load accepts the text. It records the failure without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const RegistryError& e) {
      EXPECT_NE(std::string(e.what()).find(Path("bad.reg")), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.line), std::string::npos) << e.what();
    }
  }
  Write(Path("empty.reg"), "");
  EXPECT_TRUE(Registry::Load(Path("empty.reg")).Rows().empty());
  // One byte over the limit. A line starting with a semicolon is a comment, as at the top of
  // kOneLibrary, so the size is what makes Load refuse it.
  Write(Path("huge.reg"), std::string(Registry::kMaxBytes + 1, ';'));
  EXPECT_THROW(Registry::Load(Path("huge.reg")), RegistryError);
}

using ProfileTest = TempDir;

TEST_F(ProfileTest, HostileFilesAreRefusedWholeNamingFileAndLine) {
  struct Case {
    const char* name;
    std::string text;
    const char* line;
  };
  const Case cases[] = {
      {"only NULs", std::string(4096, '\0'), "line 1."},
      {"a NUL in a value", "[Meter]\nMin=0\nMax=1" + std::string(1, '\0') + "0\n", "line 3."},
      {"binary bytes", "[Meter]\nMin=\x01\x02\n", "line 2."},
      {"UTF-16 with a mark", std::string("\xFF\xFE[\0M\0]\0", 8), "line 1."},
      {"a key before any section", "Min=0\n[Meter]\n", "line 1."},
      {"no section end", "[Meter]\n[Other\n", "line 2."},
      // Saved, it would read "=5", which no load takes: the profile would be lost.
      {"a key that is only a carriage return", "[Meter]\nMin=0\n\r=5\n", "line 3."},
      {"a key of blanks", "[Meter]\n \t=5\n", "line 2."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(Path("bad.ini"), c.text);
    try {
      ProfileFile::Load(Path("bad.ini"));
      ADD_FAILURE() << "accepted";
    } catch (const ProfileFileError& e) {
      EXPECT_NE(std::string(e.what()).find(Path("bad.ini")), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.line), std::string::npos) << e.what();
    }
  }
  // The 8 bytes of the header and 1,048,576 semicolons make 1,048,584 bytes.
  Write(Path("huge.ini"), "[Meter]\n" + std::string(1 << 20, ';'));
  EXPECT_THROW(ProfileFile::Load(Path("huge.ini")), ProfileFileError);
}

// Keys met again while loading (in any case, in a section met again) land where Set puts
// them: the first section of that name, the key's first place, the last value; a key of the
// same name in another section is a key of its own.
TEST_F(ProfileTest, RepeatedNamesLoadAsSetWouldStoreThem) {
  // Min is met twice in the Meter section, as Min=0 and then, under [METER], as min=5: the entry
  // keeps its first place and spelling and takes the value 5. The MIN under [other] stays
  // separate, and loses its surrounding blanks and carriage return.
  std::string text = "[Meter]\nMin=0\nMax=10\n[other]\nA=1\n\t MIN = 9 \r\n[METER]\nmin=5\nStep=2\n";
  for (int k = 0; k < 20000; ++k) text += "Key" + std::to_string(k) + "=" + std::to_string(k) + "\n";
  text += "key7=last\n";
  Write(Path("p.ini"), text);
  const ProfileFile p = ProfileFile::Load(Path("p.ini"));
  const auto meter = p.Entries("meter");
  // Min, Max and Step plus the 20000 generated keys. The final key7 adds none, because it only
  // replaces the value of Key7.
  ASSERT_EQ(meter.size(), 20003u);
  EXPECT_EQ(meter[0], (std::pair<std::string, std::string>{"Min", "5"}));
  EXPECT_EQ(meter[2], (std::pair<std::string, std::string>{"Step", "2"}));
  EXPECT_EQ(p.Get("Meter", "KEY7"), "last");
  EXPECT_EQ(p.Get("Meter", "Key19999"), "19999");
  EXPECT_EQ(p.Get("OTHER", "a"), "1");
  EXPECT_EQ(p.Entries("other"), (std::vector<std::pair<std::string, std::string>>{{"A", "1"}, {"MIN", "9"}}));
}

// A module with one control and one page, its objects counted.
const TypeLib& SampleTypeLib() {
  // Built on the first call and kept until the program ends, so the reference returned stays valid
  // for each module made from it.
  static const TypeLib tl = [] {
    TypeLib t;
    t.libid = kLibidBRDialog;
    t.name = "BRDialogLib";
    t.doc = "Brindle Enhanced Common Dialog Control";
    return t;
  }();
  return tl;
}

// The smallest object a factory can create: it offers only the Dispatch interface and refuses each
// name and call. Its base takes the module, whose LiveObjects and CanUnloadNow are what the tests
// watch.
class Counted final : public ObjectBase<Dispatch> {
 public:
  explicit Counted(Module& m) : ObjectBase(m, {kIidDispatch}) {}
  HResult IdOfName(const std::string&, DispId*) override { return kUnknownName; }
  HResult Invoke(DispId, InvokeKind, std::vector<Variant>&, Variant*, ExcepInfo*) override { return kMemberNotFound; }
};

// Takes the address of the caller's pointer because the entries are built before the Module they
// are passed to. The creator reads that pointer only when an object is made, so the caller must
// set it first and keep the variable alive as long as the module can create objects.
std::vector<ClassEntry> SampleClasses(Module** self) {
  ClassEntry control{kClsidFileDialog, false, "BRDIALOG.BRFileDialogCtrl.1", "FileDialog",
                     "Brindle Software BRFileDialog Control", 7, 4, 0x20191, nullptr};
  control.create = [self]() -> Unknown* { return new Counted(**self); };
  ClassEntry page{kClsidFileDialogPropPage, true, "BRDIALOG.BRFileDialogPropPage.1", "", "BRFileDialog Property Page",
                  8, 0, 0, nullptr};
  return {control, page};
}

using ModuleTest = TempDir;

TEST_F(ModuleTest, RegisterThenUnregisterLeavesTheRegistryAsBefore) {
  Module* self = nullptr;
  Module module(SampleTypeLib(), "BRDlg.HLP", SampleClasses(&self));
  // Could not be set earlier, since the class entries are an argument of the constructor above.
  self = &module;
  module.SetLibraryPath("/opt/tw/lib/libbrdialog.so");
  Write(Path("controls.reg"), kOneLibrary);
  ASSERT_EQ(module.Register(Path("controls.reg")), kOk);
  const Registry reg = Registry::Load(Path("controls.reg"));
  const RegistryRow* row = reg.FindByName("BRDialogLib.FileDialog");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Get("Library"), "/opt/tw/lib/libbrdialog.so");
  EXPECT_EQ(row->Get("MiscStatus"), "0x20191");
  // The help folder is derived from the path given to SetLibraryPath: the library's folder
  // followed by Help.
  EXPECT_EQ(reg.Find(RegistryRow::Kind::TypeLib, kLibidBRDialog)->Get("HelpDir"), "/opt/tw/lib/Help");
  EXPECT_NE(reg.FindByName("brdialog.brfiledialogproppage.1"), nullptr);
  // Registering twice changes nothing.
  ASSERT_EQ(module.Register(Path("controls.reg")), kOk);
  // Two rows from kOneLibrary and three from this module: its type library, the control and the
  // property page.
  EXPECT_EQ(Registry::Load(Path("controls.reg")).Rows().size(), 5u);

  ASSERT_EQ(module.Unregister(Path("controls.reg")), kOk);
  // Equality of the whole text shows that the other library's rows survive, in their old order and
  // form.
  EXPECT_EQ(Read(Path("controls.reg")), kOneLibrary);
  // Not registered any more: the type library cannot be unregistered.
  EXPECT_EQ(module.Unregister(Path("controls.reg")), kSelfRegTypeLib);
}

TEST_F(ModuleTest, FailuresReportTypeLibOrClass) {
  Module* self = nullptr;
  Module module(SampleTypeLib(), "BRDlg.HLP", SampleClasses(&self));
  self = &module;
  module.SetLibraryPath("/opt/tw/lib/libbrdialog.so");

  // Root is not held back by folder permissions, so the read-only folder would prove nothing
  // there.
  if (::geteuid() != 0) {
    // An unwritable registry: the type library fails and no class is registered.
    Write(Path("controls.reg"), kOneLibrary);
    ::chmod(dir_.c_str(), 0555);
    // Mode 0555 still lets the registry be read, but no new file can be created beside it, which
    // saving needs.
    EXPECT_EQ(module.Register(Path("controls.reg")), kSelfRegTypeLib);
    ::chmod(dir_.c_str(), 0755);
    EXPECT_EQ(Read(Path("controls.reg")), kOneLibrary);
  }
  // The registry path is a folder: cannot be written either.
  stdfs::create_directories(Path("folder.reg"));
  EXPECT_EQ(module.Register(Path("folder.reg")), kSelfRegTypeLib);
  // A damaged registry is not overwritten.
  Write(Path("damaged.reg"), "garbage\n");
  EXPECT_EQ(module.Register(Path("damaged.reg")), kSelfRegTypeLib);
  EXPECT_EQ(Read(Path("damaged.reg")), "garbage\n");

  // Another class already holds the ProgID: that class fails.
  Write(Path("taken.reg"),
        "[Class {11111111-2222-3333-4444-555555555555}]\nProgID=BRDIALOG.BRFileDialogCtrl.1\nLibrary=/other.so\n");
  // The result names the class step, not the type library, and the lookup below shows that the
  // refused class left no row.
  EXPECT_EQ(module.Register(Path("taken.reg")), kSelfRegClass);
  EXPECT_EQ(Registry::Load(Path("taken.reg")).Find(RegistryRow::Kind::Class, kClsidFileDialog), nullptr);
}

TEST(Module, FactoriesObjectsAndUnloading) {
  Module* self = nullptr;
  Module module(SampleTypeLib(), "BRDlg.HLP", SampleClasses(&self));
  self = &module;
  EXPECT_EQ(module.CanUnloadNow(), kOk);
  ComPtr<ClassFactory> factory;
  ASSERT_EQ(module.GetClassObject(kClsidFileDialog, kIidClassFactory, factory.PutVoid()), kOk);
  EXPECT_EQ(module.GetClassObject(kClsidColorDialog, kIidClassFactory, factory.PutVoid()), kClassNotAvailable);
  // The refused call above was given the same pointer to fill, so the factory is fetched again
  // before it is used.
  ASSERT_EQ(module.GetClassObject(kClsidFileDialog, kIidClassFactory, factory.PutVoid()), kOk);

  ComPtr<Dispatch> a, b;
  ASSERT_EQ(factory->CreateInstance(kIidDispatch, a.PutVoid()), kOk);
  ASSERT_EQ(factory->CreateInstance(kIidDispatch, b.PutVoid()), kOk);
  EXPECT_NE(a.get(), b.get());
  ComPtr<Unknown> none;
  // The refused request must leave nothing behind: the count checked next is still 2, for a and b.
  // The factory, though held, is not in that count either.
  EXPECT_EQ(factory->CreateInstance(kIidClassFactory, none.PutVoid()), kNoInterface);
  EXPECT_EQ(module.LiveObjects(), 2);
  EXPECT_EQ(module.CanUnloadNow(), kFalse);
  a.Reset();
  b.Reset();
  EXPECT_EQ(module.CanUnloadNow(), kOk);
  // A lock keeps the module loaded with no object alive, and needs its matching LockServer(false)
  // before unloading is allowed again.
  factory->LockServer(true);
  EXPECT_EQ(module.CanUnloadNow(), kFalse);
  factory->LockServer(false);
  EXPECT_EQ(module.CanUnloadNow(), kOk);
}

TEST(Module, HelpPathBesideTheLibrary) {
  // The folder is cut at the last separator in the library's path, and the same kind of slash
  // joins the help names: a path with forward slashes gets /Help/, one with backslashes gets
  // \Help\.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/opt/tw/lib/libbrdialog.so", "/opt/tw/lib/Help/BRDlg.HLP"},
      {"C:\\Apps\\brdialog.ocx", "C:\\Apps\\Help\\BRDlg.HLP"},
      {"D:brdialog.ocx", "D\\Help\\BRDlg.HLP"},
  };
  for (const auto& [lib, help] : cases) EXPECT_EQ(Module::HelpPathFor(lib, "BRDlg.HLP"), help) << lib;
  EXPECT_EQ(Module::HelpDirFor("C:\\Apps\\brdialog.ocx"), "C:\\Apps\\Help");
}

}  // namespace
}  // namespace tw::com
