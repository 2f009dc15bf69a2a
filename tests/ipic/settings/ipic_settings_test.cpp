// The IPIC method settings without windows: what the form shows of ipicinfw.dat, the
// visibility rules, the save, the use for the next calculation and its restore (also when
// another company is opened or the program ends).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/files/ipic_info.h"
#include "core/state/shared_state.h"
#include "ipic/menu/logic/ipic_menu.h"
#include "ipic/menu/logic/ipic_settings.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/textfile.h"
#include "shell/logic/leave_company.h"
#include "tests/shell/mainmenu/mainmenu_test_support.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using testing_mainmenu::MainMenuTest;

std::vector<Integer> Pools() {
  std::vector<Integer> out;
  for (long p = g.TenPercentPools.LBound(); p <= g.TenPercentPools.UBound(); ++p) out.push_back(g.TenPercentPools(p));
  return out;
}

class IpicSettingsTest : public MainMenuTest {
 protected:
  void SetUp() override {
    MainMenuTest::SetUp();
    g.CompanyName = "ACME SUPPLY";
    g.PoolCount = 5;
    g.LayerPricingMethod = SingleIndex;
  }
  void TearDown() override {
    ForgetTemporaryIpicSettings();
    MainMenuTest::TearDown();
  }
  // ipicinfw.dat with the title, a blank line and these setting lines.
  void WriteFile(const std::vector<std::string>& lines) {
    std::string text = "File named ipicinfw.dat\r\n\r\n";
    for (const std::string& l : lines) text += l + "\r\n";
    WriteText(InCompany("ipicinfw.dat"), text);
  }
  std::string File() { return Bytes(InCompany("ipicinfw.dat")); }
  bool FileHas(const std::string& key, const std::string& value) {
    std::string line = key;
    line.append(59 - key.size(), ' ');
    return File().find(line + value + "\r\n") != std::string::npos;
  }
  // The values of the lines that a temporary use changes, in upper case.
  std::vector<String> TemporaryLines() {
    std::vector<String> out;
    for (const String& line : ReadTextLines(InCompany("ipicinfw.dat"))) {
      const String upper = UCase(line);
      if (upper.rfind("INDEX MONTH:", 0) == 0 || upper.rfind("PRIOR YEAR INDEX MONTH:", 0) == 0 ||
          upper.rfind("BLS WEIGHTS OPTION", 0) == 0)
        out.push_back(upper);
    }
    return out;
  }
  // Saved from a form loaded afresh and changed by `change`.
  template <class F>
  void SaveWith(F change) {
    IpicSettingsForm form = LoadIpicSettingsForm();
    change(form);
    ASSERT_TRUE(SaveIpicSettingsForm(form));
  }
  template <class F>
  void UseWith(F change) {
    IpicSettingsForm form = LoadIpicSettingsForm();
    change(form);
    ASSERT_TRUE(UseIpicSettingsForNextCalculation(form));
  }
};

TEST_F(IpicSettingsTest, WithoutSettingsFileEveryListShowsItsDefault) {
  const IpicSettingsForm form = LoadIpicSettingsForm();
  EXPECT_EQ(IpicSettingsMainCaption(), "IPIC METHOD SETTINGS FOR            ACME SUPPLY");
  EXPECT_EQ(form.combo1, "December");
  EXPECT_EQ(form.combo2, "December");
  EXPECT_EQ(form.combo4, "December");
  EXPECT_EQ(form.combo3, "Don't use 10% method & BLS Weights(Optional per New Regs.)");
  EXPECT_EQ(form.combo5, "100%-New Regs.");
  EXPECT_EQ(form.combo9, "Preliminary");
  EXPECT_EQ(form.combo10, "Preliminary");
  EXPECT_EQ(form.combo8, "Multiply 80% times cumulative index");
  EXPECT_EQ(form.list2, "Weighted Harmonic(/) Mean-New Regs.");
  EXPECT_EQ(form.list1, "As per IRS Regulations");
  EXPECT_FALSE(form.combo8Shown);  // "100" in the inflation factor
  EXPECT_FALSE(form.text1Shown);
  EXPECT_FALSE(form.list1Shown);
  EXPECT_FALSE(form.text2Shown);
  EXPECT_FALSE(form.inflatorShown);
  EXPECT_FALSE(form.indexTypesShown);
  EXPECT_EQ(form.label2, "Current year appropriate index month");
}

TEST_F(IpicSettingsTest, EveryOpeningReadsTheFileAgain) {
  WriteFile({"INDEX MONTH:                                               JUNE"});
  EXPECT_EQ(LoadIpicSettingsForm().combo2, "June");
  g.IndexMonth() = "MARCH";  // left in memory, not in the file
  EXPECT_EQ(LoadIpicSettingsForm().combo2, "June");
  WriteFile({"INDEX MONTH:                                               AUGUST"});
  EXPECT_EQ(LoadIpicSettingsForm().combo2, "August");
}

TEST_F(IpicSettingsTest, InflationFactorItemsAndWhatASaveStores) {
  struct Case {
    const char* inFile;
    std::vector<String> items;
    String shown;
    String chosen;  // "" keeps what is shown
    String stored;
  };
  const std::vector<Case> cases = {
      {"90%", {kInflation100, kInflation80, "90%"}, "90%", "", "90%"},
      {"85%", {kInflation100, kInflation80}, "85%", "", "85%"},
      {"abc", {kInflation100, kInflation80}, "abc", kInflation100, "100%"},
      // A factor the rule refuses is shown, to be corrected, but not offered as an item.
      {"250", {kInflation100, kInflation80}, "250", kInflation100, "100%"},
      {"2e2", {kInflation100, kInflation80}, "2e2", kInflation80, "80%"},
      {"0.5", {kInflation100, kInflation80, "50%"}, "50%", "", "50%"},
      // A stored 100% or 80% shows as its entry of the box.
      {"100%", {kInflation100, kInflation80}, kInflation100, "", "100%"},
      {"100%", {kInflation100, kInflation80}, kInflation100, kInflation80, "80%"},
      {"80%", {kInflation100, kInflation80}, kInflation80, kInflation100, "100%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inFile);
    WriteFile({std::string("INFLATION FACTOR PERCENTAGE APPLIED(80 or 100):            ") + c.inFile});
    IpicSettingsForm form = LoadIpicSettingsForm();
    EXPECT_EQ(form.combo5Items, c.items);
    EXPECT_EQ(form.combo5, c.shown);
    if (!c.chosen.empty()) form.combo5 = c.chosen;
    ASSERT_TRUE(SaveIpicSettingsForm(form));
    EXPECT_EQ(g.InflationFactorPercent(), c.stored);
    EXPECT_TRUE(FileHas("INFLATION FACTOR PERCENTAGE APPLIED(80 or 100):", c.stored));
  }
}

TEST_F(IpicSettingsTest, MonthsAsTypedAndTheEmptyPriorMonths) {
  SaveWith([](IpicSettingsForm& f) {
    f.combo2 = "March";
    f.combo4 = "Jul";
  });
  EXPECT_EQ(g.PriorYearIndexMonth(), "JULY");  // the month typed, as the file reads back
  EXPECT_TRUE(FileHas("PRIOR YEAR INDEX MONTH:", "JULY"));
  EXPECT_EQ(LoadIpicSettingsForm().combo4, "July");
  // A text more than one month holds is refused, naming the box; nothing changes.
  {
    const std::string before = File();
    IpicSettingsForm form = LoadIpicSettingsForm();
    form.combo4 = "JU";
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(kIpicMonthRefusedTitle,
                         TextMatch::Contains("\"Prior year appropriate index month\": the month \"JU\" is not taken: "
                                             "it could be JUNE or JULY"),
                         vbOK, vbOKOnly + vbExclamation);
    EXPECT_FALSE(SaveIpicSettingsForm(form));
    EXPECT_EQ(g.PriorYearIndexMonth(), "JULY");
    EXPECT_EQ(File(), before);
  }

  SaveWith([](IpicSettingsForm& f) {
    f.combo2 = "May";
    f.combo4 = "";
  });
  EXPECT_EQ(g.PriorYearIndexMonth(), "MAY");  // kept in upper case, as the file holds months

  g.LayerPricingMethod = 5;
  IpicSettingsForm form = LoadIpicSettingsForm();
  EXPECT_TRUE(form.inflatorShown);
  EXPECT_EQ(form.label2, "Deflator index month");
  EXPECT_EQ(form.label13, "Deflator prior index month");
  EXPECT_EQ(form.label14, "Inflator index month");
  EXPECT_EQ(form.label15, "Inflator prior index month");
  form.combo6 = "October";
  form.combo7 = "";
  ASSERT_TRUE(SaveIpicSettingsForm(form));
  EXPECT_EQ(g.InflatorPriorYearIndexMonth(), "OCTOBER");
  EXPECT_TRUE(FileHas("INFLATOR PRIOR YEAR INDEX MONTH:", "OCTOBER"));
  form = LoadIpicSettingsForm();
  EXPECT_EQ(form.combo6, "October");
  EXPECT_EQ(form.combo7, "October");
}

// The pools list of the 10% method is taken whole by its rule (the company's pool numbers in
// digits only, separated by commas, or blanks, ";", "/", "+" or "&") or refused naming the
// field and what was typed, with nothing saved: the option and the file stay as they were.
// ("-1, 3, 5" was saved as OFF, "0" kept the earlier list silently, "3,,5" and pools beyond
// the company's were dropped without a word.)
TEST_F(IpicSettingsTest, PoolListOfTheTenPercentMethod) {
  struct Case {
    const char* list;
    std::vector<Integer> pools;  // TenPercentPools afterwards (option 2); empty: refused
    const char* says = "";       // the refusal, past the field's name
  };
  const std::vector<Case> cases = {
      {"3,5", {2, 0, 0, 3, 0, 5}},
      {"3, 5", {2, 0, 0, 3, 0, 5}},
      {"3 5", {2, 0, 0, 3, 0, 5}},
      {"5;3,3", {2, 0, 0, 3, 0, 5}},
      {"1/2+4&5", {2, 1, 2, 0, 4, 5}},
      {"-1, 3, 5", {}, "the entry \"-1, 3, 5\" is refused: \"-1\" is not a pool number."},
      {"0", {}, "the entry \"0\" is refused: \"0\" is not a pool of the company."},
      {"3,,5", {}, "the entry \"3,,5\" is refused: it has an empty place between two separators"},
      {"3, 7", {}, "the entry \"3, 7\" is refused: \"7\" is not a pool of the company."},
      {"3.0", {}, "the entry \"3.0\" is refused: \"3.0\" is not a pool number."},
      {"", {}, "no pool is listed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    fs::remove(InCompany("ipicinfw.dat"));
    SaveWith([&](IpicSettingsForm& f) {
      f.combo3 = kTenPercentPoolList;
      f.text2 = "2,4";
    });
    const std::string before = File();
    IpicSettingsForm form = LoadIpicSettingsForm();
    form.text2 = c.list;
    ScriptedDialogs dialogs;
    if (c.pools.empty()) {
      dialogs.ExpectMsgBox(kTenPercentPoolListRefusedTitle,
                           TextMatch::Contains(String("\"") + kTenPercentPoolListLabel + "\": " + c.says), vbOK,
                           vbOKOnly + vbExclamation);
      EXPECT_FALSE(SaveIpicSettingsForm(form));
      EXPECT_EQ(File(), before);
      EXPECT_EQ(LoadIpicSettingsForm().text2, "2,4");
      continue;
    }
    ASSERT_TRUE(SaveIpicSettingsForm(form));
    EXPECT_EQ(Pools(), c.pools);
    EXPECT_EQ(g.BlsWeightsPoolTotal(), 1);
    const IpicSettingsForm back = LoadIpicSettingsForm();
    EXPECT_TRUE(back.text2Shown);
    EXPECT_EQ(back.combo3, kTenPercentPoolList);  // read back as the list's own entry, spelt right
    String shown;
    for (size_t p = 1; p < c.pools.size(); ++p)
      if (c.pools[p] > 0) shown += (shown.empty() ? "" : ",") + std::to_string(c.pools[p]);
    EXPECT_EQ(back.text2, shown);
  }
}

// The total of the 10% test is an amount: typed in its box (shown with the total dollars
// option) or kept in the settings file, one the rule refuses is refused on both roads, named,
// and the file keeps what it held; a box hidden by another option keeps the setting as it is.
TEST_F(IpicSettingsTest, TotalInventoryForTheTenPercentTest) {
  struct Case {
    String typed;
    const char* stored;  // nullptr: refused
  };
  const std::vector<Case> cases = {{"1234567.4", "1,234,567"}, {"1", ""},         {"", ""},
                                   {"$2,500", "2,500"},        {"1.2.3", nullptr}, {"1e6", nullptr},
                                   {"12-5", nullptr}};
  const String key = "TOTAL INV. $s FOR 10% TEST(IPIC $s NOT 100% OF INV.):";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Typed in the box.
    WriteFile({"BLS WEIGHTS OPTION(ON/OFF OR POOL NO.S TO USE FOR):        ON-TOTAL INV.", key + "      999,999"});
    IpicSettingsForm form = LoadIpicSettingsForm();
    ASSERT_TRUE(form.text1Shown);
    form.text1 = c.typed;
    const std::string before = File();
    ScriptedDialogs dialogs;
    if (c.stored == nullptr) {
      dialogs.ExpectMsgBox(kTenPercentTestTotalRefusedTitle,
                           TextMatch::Contains(String("\"") + kTenPercentTestTotalLabel + "\": \"" + c.typed +
                                               "\" is not an amount of dollars."),
                           vbOK, vbOKOnly + vbExclamation);
      EXPECT_FALSE(SaveIpicSettingsForm(form));
      EXPECT_EQ(File(), before);
    } else {
      ASSERT_TRUE(SaveIpicSettingsForm(form));
      EXPECT_TRUE(FileHas(key, c.stored));
      EXPECT_EQ(LoadIpicSettingsForm().text1, c.stored);
    }
    dialogs.Verify();
    // Kept in the settings file.
    fileMessages_.clear();
    WriteFile({"BLS WEIGHTS OPTION(ON/OFF OR POOL NO.S TO USE FOR):        ON-TOTAL INV.", key + "      " + c.typed});
    form = LoadIpicSettingsForm();
    if (c.stored == nullptr) {
      ASSERT_EQ(fileMessages_.size(), 1u);
      EXPECT_NE(fileMessages_[0].find("ipicinfw.dat, line 4, the total inventory dollars of the 10% test: \"" +
                                      c.typed + "\" is not an amount of dollars."),
                String::npos)
          << fileMessages_[0];
      EXPECT_EQ(form.text1, c.typed);  // shown as the file holds it, to be corrected
      ScriptedDialogs again;
      again.ExpectMsgBox(kTenPercentTestTotalRefusedTitle, TextMatch::Any(), vbOK, vbOKOnly + vbExclamation);
      EXPECT_FALSE(SaveIpicSettingsForm(form));
      // Hidden by another option, the box keeps the setting, and the file its line.
      form.combo3 = kTenPercentPoolDollars;
      ApplyTenPercentVisibility(form, true);
      ASSERT_TRUE(SaveIpicSettingsForm(form));
      EXPECT_TRUE(FileHas(key, c.typed));
    } else {
      EXPECT_TRUE(fileMessages_.empty());
      EXPECT_EQ(form.text1, c.stored);
    }
  }
}

// The pools list of the 10% method has one reading, typed in the screen's box or kept in the
// settings file: the same pools, or the same refusal naming what was given. A list the file
// holds and the rule refuses is shown in the box as the file holds it, the run is refused,
// and the file keeps it until the user chooses the option anew.
TEST_F(IpicSettingsTest, ThePoolsListHasOneReadingTypedOrInTheFile) {
  struct Case {
    const char* list;
    const char* written;  // the file's line once saved; nullptr: refused
    const char* says;     // what the refusal names
  };
  const std::vector<Case> cases = {
      {"3,5", "3,5", ""},        {"5 3", "3,5", ""},         {"3.6", nullptr, "\"3.6\" is not a pool number"},
      {"3.0", nullptr, "\"3.0\""}, {"2x, 3.6", nullptr, "\"2x\""}, {"1e0", nullptr, "\"1e0\""},
      {"-1, 3, 5", nullptr, "\"-1\""}, {"7", nullptr, "\"7\" is not a pool of the company"},
  };
  const String key = "BLS WEIGHTS OPTION(ON/OFF OR POOL NO.S TO USE FOR):";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    // Typed in the box.
    fs::remove(InCompany("ipicinfw.dat"));
    IpicSettingsForm form = LoadIpicSettingsForm();
    form.combo3 = kTenPercentPoolList;
    form.text2 = c.list;
    {
      ScriptedDialogs dialogs;
      if (c.written == nullptr)
        dialogs.ExpectMsgBox(kTenPercentPoolListRefusedTitle, TextMatch::Contains(c.says), vbOK, vbOKOnly + vbExclamation);
      EXPECT_EQ(SaveIpicSettingsForm(form), c.written != nullptr);
      dialogs.Verify();
    }
    if (c.written != nullptr) EXPECT_TRUE(FileHas(key, c.written));
    else EXPECT_FALSE(FileThere(InCompany("ipicinfw.dat")));

    // Kept in the settings file.
    fileMessages_.clear();
    WriteFile({key + "        " + c.list});
    form = LoadIpicSettingsForm();
    EXPECT_EQ(form.combo3, kTenPercentPoolList);
    if (c.written != nullptr) {
      EXPECT_TRUE(fileMessages_.empty());
      EXPECT_EQ(IpicSettingsRefusal(), "");
      continue;
    }
    ASSERT_EQ(fileMessages_.size(), 1u);
    EXPECT_NE(fileMessages_[0].find("ipicinfw.dat, line 3, the pools list of the 10% method: the entry"), String::npos)
        << fileMessages_[0];
    EXPECT_NE(fileMessages_[0].find(c.says), String::npos) << fileMessages_[0];
    EXPECT_EQ(form.text2, c.list);
    EXPECT_NE(IpicSettingsRefusal().find(c.says), String::npos);
    // Leaving the IPIC menu keeps the file's line; choosing the option anew replaces it.
    EXPECT_TRUE(IpicMenuReturn());
    EXPECT_TRUE(FileHas(key, c.list));
    form.text2 = "3,5";
    ASSERT_TRUE(SaveIpicSettingsForm(form));
    EXPECT_TRUE(FileHas(key, "3,5"));
    EXPECT_EQ(IpicSettingsRefusal(), "");
  }
}

TEST_F(IpicSettingsTest, VisibilityOfTheRows) {
  // What the load shows, by the settings and switches.
  struct LoadCase {
    const char* name;
    std::function<void()> arrange;
    std::function<bool(const IpicSettingsForm&)> holds;
  };
  const std::vector<LoadCase> loads = {
      {"report 26 question with the global switch off", [] { g.GlobalReport26 = 0; },
       [](const IpicSettingsForm& f) { return f.check12Shown; }},
      {"report 26 question hidden by the global switch", [] { g.GlobalReport26 = 1; },
       [](const IpicSettingsForm& f) { return !f.check12Shown; }},
      {"downloads question hidden by the global switch", [] { g.GlobalDisableDownloads = 1; },
       [](const IpicSettingsForm& f) { return !f.check6Shown; }},
      {"unrounded question when rounded to thousands", [] { g.RoundToThousands = -3; },
       [](const IpicSettingsForm& f) { return f.check7Shown && f.label12 == kUnroundedCaption; }},
      {"no unrounded question otherwise", [] { g.RoundToThousands = 0; },
       [](const IpicSettingsForm& f) { return !f.check7Shown; }},
      {"inflator rows for the dual index", [] { g.LayerPricingMethod = 5; },
       [](const IpicSettingsForm& f) { return f.inflatorShown && f.combo6 == "December"; }},
      {"no inflator rows for a single index", [] { g.LayerPricingMethod = 4; },
       [](const IpicSettingsForm& f) { return !f.inflatorShown && f.combo6.empty(); }},
  };
  for (const LoadCase& c : loads) {
    SCOPED_TRACE(c.name);
    g.GlobalReport26 = g.GlobalDisableDownloads = g.RoundToThousands = 0;
    g.LayerPricingMethod = SingleIndex;
    c.arrange();
    EXPECT_TRUE(c.holds(LoadIpicSettingsForm()));
  }

  // A "*Final.ppi" in any of the five places shows the index-type rows.
  for (const char* place : {"prog/indx2024Final.ppi", "prog/bls/INDX2024FINAL.PPI", "data/co/indx2024final.ppi",
                            "data/bls/indx2024Final.ppi", "data/indx2024Final.ppi", ""}) {
    SCOPED_TRACE(place);
    for (const char* p : {"prog/bls", "data/bls"}) fs::remove_all(root_ / p);
    for (const char* p : {"prog/indx2024Final.ppi", "data/co/indx2024final.ppi", "data/indx2024Final.ppi"})
      fs::remove(root_ / p);
    if (*place) WriteText((root_ / place).string(), "x");
    EXPECT_EQ(LoadIpicSettingsForm().indexTypesShown, *place != 0);
  }

  // The 10% option and the inflation factor, as chosen in the lists.
  struct ChoiceCase {
    String option;
    bool text1, list1, text2;
  };
  for (const ChoiceCase& c : std::vector<ChoiceCase>{{kTenPercentOff, false, false, false},
                                                     {kTenPercentPoolDollars, false, true, false},
                                                     {kTenPercentTotalDollars, true, true, false},
                                                     {kTenPercentPoolList, false, true, true}}) {
    SCOPED_TRACE(c.option);
    IpicSettingsForm form = LoadIpicSettingsForm();
    form.combo3 = c.option;
    ApplyTenPercentVisibility(form, true);
    EXPECT_EQ(form.text1Shown, c.text1);
    EXPECT_EQ(form.list1Shown, c.list1);
    EXPECT_EQ(form.text2Shown, c.text2);
  }
  IpicSettingsForm form = LoadIpicSettingsForm();
  for (const auto& [factor, shown] : std::vector<std::pair<String, bool>>{{kInflation80, true}, {kInflation100, false}}) {
    form.combo5 = factor;
    ApplyInflationVisibility(form);
    EXPECT_EQ(form.combo8Shown, shown) << factor;
  }
}

TEST_F(IpicSettingsTest, HiddenQuestionsKeepTheirSettingsThroughASave) {
  WriteFile({"Report 26 enabled?:                                        Y",
             "UNROUNDED $s USED FOR IPIC CALCULATIONS(N/Y)?:             Y",
             "COST COMPLEMENTS REQUIRED(Y/N)?:                           Y",
             "APPLY POOL COST COMPS. BEFORE/AFTER INDEX CALC(B/A)?:      A",
             "PPI MISSING INDEX OPTION:                                  Exclude"});
  WriteText(InCompany("indx2024.ppi"), "x");  // PPI files exist: the option is written
  // Report 26 hidden by the global switch: kept although the box is not checked.
  g.GlobalReport26 = 1;
  g.RoundToThousands = -3;
  SaveWith([](IpicSettingsForm& f) {
    f.check12 = false;
    f.check3 = false;  // cost complements off: the after-index answer is kept
  });
  EXPECT_EQ(g.Report26Enabled, 1);
  EXPECT_EQ(g.CostComplementsRequired(), 0);
  EXPECT_EQ(g.PoolCostCompsAfterIndex(), 1);
  EXPECT_EQ(g.UnroundedForIpic(), 1);
  EXPECT_EQ(g.IncludePpiMissingIndexes(), 0);  // "Exclude" survives a save
  EXPECT_TRUE(FileHas("PPI MISSING INDEX OPTION:", "Exclude"));
  // Not rounded to thousands: the unrounded setting is not touched by the box.
  g.RoundToThousands = 0;
  g.GlobalReport26 = 0;
  IpicSettingsForm form = LoadIpicSettingsForm();
  EXPECT_FALSE(form.check7Shown);
  g.UnroundedForIpic() = 1;
  form.check7 = false;
  ASSERT_TRUE(SaveIpicSettingsForm(form));
  EXPECT_EQ(g.UnroundedForIpic(), 1);
  form = LoadIpicSettingsForm();
  EXPECT_TRUE(form.check12Shown);
  EXPECT_TRUE(form.check12);
  EXPECT_FALSE(form.check4Shown);
  form.check3 = true;
  ApplyCostComplementsCheck(form);
  EXPECT_TRUE(form.check4Shown);
  EXPECT_TRUE(form.check4);  // PoolCostCompsAfterIndex still 1
  EXPECT_EQ(form.label8, kCostLifoRetailCaption);
  form.check12 = false;
  ASSERT_TRUE(SaveIpicSettingsForm(form));
  EXPECT_EQ(g.Report26Enabled, 0);
  EXPECT_EQ(g.CostComplementsRequired(), 1);
}

TEST_F(IpicSettingsTest, IndexTypesOtherThanTheTwoItems) {
  struct Case {
    const char* inFile;
    String shown;
  };
  for (const Case& c : std::vector<Case>{{"Final", kIndexFinal},
                                         {"FINAL", kIndexFinal},
                                         {" final indexes", kIndexFinal},
                                         {"Preliminary", kIndexPreliminary},
                                         {"PRELIM", kIndexPreliminary},
                                         {"xyz", kIndexPreliminary},
                                         {"", kIndexPreliminary}}) {
    SCOPED_TRACE(c.inFile);
    WriteFile({std::string("CURRENT YEAR INDEX TYPE (PRELIM/FINAL):                    ") + c.inFile,
               std::string("PRIOR YEAR INDEX TYPE (PRELIM/FINAL):                      ") + c.inFile});
    const IpicSettingsForm form = LoadIpicSettingsForm();
    EXPECT_EQ(form.combo9, c.shown);
    EXPECT_EQ(form.combo10, c.shown);
  }
}

TEST_F(IpicSettingsTest, BadSettingsFilesLoadWithoutError) {
  WriteFile({"MONTH OF COMPANY YEAR-END:                                 SMARCH",
             "INDEX MONTH:                                               13",
             "INFLATION FACTOR PERCENTAGE APPLIED(80 or 100):            abc",
             "TOTAL INV. $s FOR 10% TEST(IPIC $s NOT 100% OF INV.):      1.2.3",
             "BLS WEIGHTS OPTION(ON/OFF OR POOL NO.S TO USE FOR):        ,,;;999"});
  ScriptedDialogs dialogs;  // no message of the screen's own
  const IpicSettingsForm form = LoadIpicSettingsForm();
  // No month holds "SMARCH" or "13": both lines are refused, and the months are those of
  // lines without a value, December for both, as the run would take them.
  EXPECT_EQ(form.combo1, "December");
  EXPECT_EQ(form.combo2, "December");
  EXPECT_EQ(form.combo5, "abc");
  EXPECT_EQ(form.text1, "1.2.3");  // as the file holds it, never the number it begins with
  EXPECT_EQ(form.text2, ",,;;999");
  // The settings that cannot be taken as they stand, the months, the factor, the total and the
  // pools list, are reported by the read, naming their lines; the screen loads all the same.
  ASSERT_EQ(fileMessages_.size(), 5u);
  EXPECT_NE(fileMessages_[0].find("ipicinfw.dat, line 3, the month of the company year-end \"SMARCH\" is refused"),
            String::npos)
      << fileMessages_[0];
  EXPECT_NE(fileMessages_[1].find("ipicinfw.dat, line 4, the index month \"13\" is refused"), String::npos)
      << fileMessages_[1];
  EXPECT_NE(fileMessages_[2].find("ipicinfw.dat, line 5: the inflation factor \"abc\""), String::npos)
      << fileMessages_[2];
  EXPECT_NE(fileMessages_[3].find("ipicinfw.dat, line 6, the total inventory dollars"), String::npos)
      << fileMessages_[3];
  EXPECT_NE(fileMessages_[4].find("ipicinfw.dat, line 7, the pools list of the 10% method"), String::npos)
      << fileMessages_[4];
}

// A settings file the reader refuses is told once on one road (the main menu, the IPIC
// menu, its load button and the settings screen each read it): the same file read again
// unchanged fails quietly; an edit of the file is told afresh, and a read that succeeds
// lets the next failure be told again.
TEST_F(IpicSettingsTest, ARefusedSettingsFileIsToldOnce) {
  const std::string bad = "INFLATION FACTOR PERCENTAGE APPLIED(80 or 100):            20000";
  WriteFile({bad});
  for (int read = 0; read < 3; ++read) EXPECT_FALSE(GetIpicInfo().ok);
  EXPECT_EQ(LoadIpicSettingsForm().combo5, "20000");
  ASSERT_EQ(fileMessages_.size(), 1u);
  EXPECT_NE(fileMessages_[0].find("ipicinfw.dat, line 3: the inflation factor \"20000\""), String::npos);
  // This program's own write keeps the refused line: reading back what it wrote (as the IPIC
  // menu does after the data input sheet's load noted its workbook) tells nothing new.
  ASSERT_TRUE(WriteIpicInfo().ok);
  EXPECT_FALSE(GetIpicInfo().ok);
  EXPECT_EQ(fileMessages_.size(), 1u);
  WriteFile({"INDEX MONTH:                                               JUNE", bad});
  EXPECT_FALSE(GetIpicInfo().ok);
  EXPECT_FALSE(GetIpicInfo().ok);
  ASSERT_EQ(fileMessages_.size(), 2u);
  EXPECT_NE(fileMessages_[1].find("line 4"), String::npos);
  WriteFile({"INFLATION FACTOR PERCENTAGE APPLIED(80 or 100):            80"});
  EXPECT_TRUE(GetIpicInfo().ok);
  WriteFile({"INDEX MONTH:                                               JUNE", bad});
  EXPECT_FALSE(GetIpicInfo().ok);
  EXPECT_EQ(fileMessages_.size(), 3u);
}

// A line of the settings file its read refused for a choice of the screen: the screen's note
// names the line, why, and what the screen shows in its place; a save that leaves the choice
// as shown asks first (No, the default, keeps the file's line; Yes writes what is shown), the
// other settings saved either way; a choice made anew is saved without a question.
TEST_F(IpicSettingsTest, ASaveAsksBeforeWritingOverALineTheReadRefused) {
  struct Case {
    std::string key;
    const char* value;
    const char* says;
    const char* shows;
    std::function<void(IpicSettingsForm&)> choose;
    const char* shown;   // what Yes writes
    const char* chosen;  // what the choice made anew writes
  };
  const Case cases[] = {
      {"INDEX MONTH:", "13", "the index month \"13\" is refused", "\"DECEMBER\"",
       [](IpicSettingsForm& f) { f.combo2 = "June"; }, "DECEMBER", "JUNE"},
      {"COST COMPLEMENTS REQUIRED(Y/N)?:", "MAYBE", "the cost complements option \"MAYBE\" is refused",
       "an unticked box", [](IpicSettingsForm& f) { f.check3 = true; }, "N", "Y"},
  };
  const std::string harmonic = "WEIGHTED HARMONIC MEAN METHOD USED?:";
  enum class Then { kNo, kYes, kChosenAnew };
  for (const Case& c : cases) {
    for (const Then then : {Then::kNo, Then::kYes, Then::kChosenAnew}) {
      SCOPED_TRACE(c.key + " " + std::to_string(static_cast<int>(then)));
      const std::string line = c.key + std::string(59 - c.key.size(), ' ') + c.value;
      WriteFile({line});
      IpicSettingsForm form = LoadIpicSettingsForm();
      const String note = IpicSettingsRefusedLinesNote();
      EXPECT_NE(note.find(InCompany("ipicinfw.dat")), String::npos) << note;
      EXPECT_NE(note.find(String("Line 3: ") + c.says), String::npos) << note;
      EXPECT_NE(note.find(String("In its place the screen shows ") + c.shows + "."), String::npos) << note;
      form.list2 = kWeightingArithmetic;
      if (then == Then::kChosenAnew) c.choose(form);
      {
        ScriptedDialogs dialogs;
        if (then != Then::kChosenAnew)
          dialogs.ExpectMsgBox(kIpicSettingsRefusedLinesTitle, TextMatch::Contains(String("Line 3: ") + c.says),
                               then == Then::kYes ? vbYes : vbNo, vbYesNo + vbQuestion + vbDefaultButton2);
        EXPECT_TRUE(SaveIpicSettingsForm(form));
        dialogs.Verify();
      }
      EXPECT_TRUE(FileHas(harmonic, "N")) << File();
      switch (then) {
        case Then::kNo: EXPECT_NE(File().find(line + "\r\n"), std::string::npos) << File(); break;
        case Then::kYes: EXPECT_TRUE(FileHas(c.key, c.shown)) << File(); break;
        case Then::kChosenAnew: EXPECT_TRUE(FileHas(c.key, c.chosen)) << File(); break;
      }
      (void)LoadIpicSettingsForm();
      EXPECT_EQ(IpicSettingsRefusedLinesNote().empty(), then != Then::kNo);
    }
  }
}

TEST_F(IpicSettingsTest, EverySettingTheScreenChangesRoundTripsThroughTheFile) {
  g.RoundToThousands = -3;
  g.LayerPricingMethod = 5;
  WriteText(InCompany("indx2024.ppi"), "x");
  SaveWith([](IpicSettingsForm& f) {
    f.combo1 = "June";
    f.combo2 = "May";
    f.combo4 = "April";
    f.combo6 = "March";
    f.combo7 = "February";
    f.combo9 = kIndexFinal;
    f.combo10 = kIndexFinal;
    f.combo3 = kTenPercentTotalDollars;
    f.combo5 = kInflation80;
    f.combo8 = kConventionCurrent;
    f.check3 = true;
    f.check4 = true;
    f.check6 = true;
    f.list2 = kWeightingArithmetic;
    f.text1 = "5000000";
    f.list1 = kBlsWeightsRecent;
    f.check1 = false;
    f.check9 = true;
    f.check12 = true;
    f.check7 = true;
  });
  const IpicSettingsForm saved = LoadIpicSettingsForm();
  EXPECT_EQ(saved.combo1, "June");
  EXPECT_EQ(saved.combo2, "May");
  EXPECT_EQ(saved.combo4, "April");
  EXPECT_EQ(saved.combo6, "March");
  EXPECT_EQ(saved.combo7, "February");
  EXPECT_EQ(saved.combo9, kIndexFinal);
  EXPECT_EQ(saved.combo10, kIndexFinal);
  EXPECT_EQ(saved.combo3, kTenPercentTotalDollarsShown);
  EXPECT_EQ(saved.combo5, kInflation80);
  EXPECT_TRUE(saved.combo8Shown);
  EXPECT_EQ(saved.combo8, kConventionCurrent);
  EXPECT_TRUE(saved.check3 && saved.check4 && saved.check6 && saved.check9 && saved.check12 && saved.check7);
  EXPECT_FALSE(saved.check1);
  EXPECT_EQ(saved.list2, kWeightingArithmetic);
  EXPECT_EQ(saved.text1, "5,000,000");
  EXPECT_TRUE(saved.text1Shown);
  EXPECT_EQ(saved.list1, kBlsWeightsRecent);
  // And back to the other values.
  SaveWith([](IpicSettingsForm& f) {
    f.combo3 = kTenPercentPoolDollars;
    f.check3 = false;
    f.check6 = false;
    f.check1 = true;
    f.check9 = false;
    f.check12 = false;
    f.check7 = false;
    f.list2 = kWeightingHarmonic;
    f.list1 = kBlsWeightsIrs;
    f.combo8 = kConventionCumulative;
  });
  const IpicSettingsForm back = LoadIpicSettingsForm();
  EXPECT_EQ(back.combo3, kTenPercentPoolDollars);
  EXPECT_FALSE(back.check3 || back.check6 || back.check9 || back.check12 || back.check7);
  EXPECT_TRUE(back.check1);
  EXPECT_EQ(back.list2, kWeightingHarmonic);
  EXPECT_EQ(back.list1, kBlsWeightsIrs);
  EXPECT_EQ(back.combo8, kConventionCumulative);
}

TEST_F(IpicSettingsTest, AFailedWriteSaysSoAndReportsIt) {
  SaveWith([](IpicSettingsForm&) {});
  IpicSettingsForm form = LoadIpicSettingsForm();
  g.DiskDriveDefault = (root_ / "gone").string() + "/";
  fileMessages_.clear();
  EXPECT_FALSE(SaveIpicSettingsForm(form));
  ASSERT_EQ(fileMessages_.size(), 1u);
  EXPECT_NE(fileMessages_[0].find("ipicinfw.dat"), String::npos);
  // The use for the next calculation writes nothing, so nothing can fail.
  EXPECT_TRUE(UseIpicSettingsForNextCalculation(form));
  EXPECT_EQ(fileMessages_.size(), 1u);
}

// A factor the regulations do not use is refused with a message before anything changes:
// the file, and the settings in force, stay as they were, and the screen stays open.
TEST_F(IpicSettingsTest, ASaveRefusesAnInflationFactorTheRegulationsDoNotUse) {
  SaveWith([](IpicSettingsForm& f) { f.combo5 = kInflation80; });
  const std::string saved = File();
  struct Refused {
    const char* typed;
    const char* why;
  };
  constexpr const char* kRange = "\" is not one the regulations use";
  constexpr const char* kNoFactor = "\" is not a factor the program reads";
  for (const Refused& r : {Refused{"101%", kRange}, {"0%", kRange}, {"20000", kRange}, {"100000%", kRange},
                           {"-5", kNoFactor}, {"abc", kNoFactor}, {"1e2", kNoFactor}, {"0,8", kNoFactor},
                           {"2,5", kNoFactor}, {"5x", kNoFactor}, {"80% - Old Regs.", kNoFactor}}) {
    const char* typed = r.typed;
    SCOPED_TRACE(typed);
    IpicSettingsForm form = LoadIpicSettingsForm();
    form.combo5 = typed;
    form.combo2 = "June";  // changed too, and not taken either
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(kInflationFactorRefusedTitle,
                         TextMatch::Contains(std::string("the inflation factor \"") + typed + r.why), vbOK,
                         vbOKOnly + vbExclamation);
    EXPECT_FALSE(SaveIpicSettingsForm(form));
    EXPECT_EQ(File(), saved);
    EXPECT_EQ(g.InflationFactorPercent(), "80%");
    EXPECT_EQ(g.IndexMonth(), "DECEMBER");
    // The refusal names every way a factor is written, the list's entries among them.
    if (r.why == kNoFactor) {
      const String& told = dialogs.Shown().back().text;
      EXPECT_NE(told.find("\"100%-New Regs.\" and \"80%-Old Regs.\""), String::npos) << told;
      const bool nearEntry = std::string(typed).find("Regs") != std::string::npos;
      EXPECT_EQ(told.find("written as the list writes it (choose it from the list)") != String::npos, nearEntry) << told;
    }
  }
  // At the bound of what the regulations use, written with a blank before the "%": taken.
  SaveWith([](IpicSettingsForm& f) { f.combo5 = "100 %"; });
  EXPECT_TRUE(FileHas("INFLATION FACTOR PERCENTAGE APPLIED(80 or 100):", "100%"));
}

// ---- Temporary use ----------------------------------------------------------------------------

TEST_F(IpicSettingsTest, TemporaryUseKeepsWhatItReplacesAndTheMenuReturnPutsItBack) {
  struct Case {
    const char* name;
    String savedOption;  // saved first
    String month, priorMonth, option;  // chosen for the next calculation
    String s19, s20, s21;
  };
  const std::vector<Case> cases = {
      {"no change", kTenPercentOff, "December", "December", kTenPercentOff, "", "", ""},
      {"off to pool dollars", kTenPercentOff, "December", "December", kTenPercentPoolDollars, "", "", "1"},
      {"pool list item applies nothing", kTenPercentTotalDollars, "December", "December", kTenPercentPoolList, "", "",
       ""},
      {"total to pool dollars", kTenPercentTotalDollars, "December", "December", kTenPercentPoolDollars, "", "", "3"},
      {"months", kTenPercentOff, "June", "May", kTenPercentOff, "DECEMBER", "DECEMBER", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(InCompany("ipicinfw.dat"));
    SaveWith([&](IpicSettingsForm& f) { f.combo3 = c.savedOption; });
    (void)LoadIpicSettingsForm();  // the settings as the screen finds them when it opens again
    const std::vector<String> saved = TemporaryLines();
    const std::vector<Integer> pools = Pools();
    const Integer opt2 = g.BlsWeightsPoolTotal();
    UseWith([&](IpicSettingsForm& f) {
      f.combo2 = c.month;
      f.combo4 = c.priorMonth;
      f.combo3 = c.option;
      f.text2 = "1,2";
    });
    EXPECT_EQ(g.PutAsideIndexMonth(), c.s19);
    EXPECT_EQ(g.PutAsidePriorYearIndexMonth(), c.s20);
    EXPECT_EQ(g.PutAsideBlsWeightsCode(), c.s21);
    // The temporary values are in force, in memory only: the file keeps the saved ones.
    EXPECT_EQ(g.IndexMonth(), UCase(c.month));  // the month the box names, as a save keeps it
    EXPECT_EQ(TemporaryLines(), saved);
    // The IPIC menu's return puts the saved values back and writes the file again.
    ASSERT_TRUE(IpicMenuReturn());
    EXPECT_EQ(Pools(), pools);
    EXPECT_EQ(g.BlsWeightsPoolTotal(), opt2);
    EXPECT_EQ(TemporaryLines(), saved);
  }
}

TEST_F(IpicSettingsTest, SecondTemporaryUseKeepsTheFirstsValuesAndAPoolListComesBackExactly) {
  SaveWith([](IpicSettingsForm& f) {
    f.combo2 = "June";
    f.combo3 = kTenPercentPoolList;
    f.text2 = "2,4";
  });
  const std::vector<String> saved = TemporaryLines();
  const std::string savedFile = File();
  UseWith([](IpicSettingsForm& f) {
    f.combo2 = "July";
    f.combo3 = kTenPercentOff;
  });
  EXPECT_EQ(g.PutAsideIndexMonth(), "JUNE");
  EXPECT_EQ(g.PutAsideBlsWeightsCode(), "2");
  // The second use starts from the screen opened again, which shows the first one's values.
  UseWith([](IpicSettingsForm& f) {
    EXPECT_EQ(f.combo2, "July");
    EXPECT_EQ(f.combo3, kTenPercentOff);
    f.combo2 = "August";
    f.combo3 = kTenPercentTotalDollars;
  });
  EXPECT_EQ(g.PutAsideIndexMonth(), "JUNE");  // not July
  EXPECT_EQ(g.PutAsideBlsWeightsCode(), "2");
  EXPECT_EQ(g.IndexMonth(), "AUGUST");
  EXPECT_EQ(File(), savedFile);
  ASSERT_TRUE(IpicMenuReturn());
  EXPECT_EQ(g.IndexMonth(), "JUNE");
  std::vector<Integer> list(101, 0);  // the list as the screen loaded it, not every pool
  list[0] = 2;
  list[2] = 2;
  list[4] = 4;
  EXPECT_EQ(Pools(), list);
  EXPECT_EQ(TemporaryLines(), saved);
  EXPECT_EQ(LoadIpicSettingsForm().text2, "2,4");

  // A temporary use that ends where it started has nothing to restore.
  UseWith([](IpicSettingsForm& f) { f.combo3 = kTenPercentOff; });
  EXPECT_EQ(g.PutAsideBlsWeightsCode(), "2");
  UseWith([](IpicSettingsForm& f) { f.combo3 = kTenPercentPoolList; });  // not applied: still off
  EXPECT_EQ(g.PutAsideBlsWeightsCode(), "2");
  ASSERT_TRUE(IpicMenuReturn());
  EXPECT_EQ(TemporaryLines(), saved);
}

TEST_F(IpicSettingsTest, ASaveAfterATemporaryUseIsNotUndone) {
  SaveWith([](IpicSettingsForm& f) { f.combo2 = "June"; });
  UseWith([](IpicSettingsForm& f) {
    f.combo2 = "July";
    f.combo3 = kTenPercentPoolDollars;
  });
  SaveWith([](IpicSettingsForm& f) { f.combo2 = "September"; });
  EXPECT_TRUE(g.PutAsideIndexMonth().empty() && g.PutAsidePriorYearIndexMonth().empty() && g.PutAsideBlsWeightsCode().empty());
  ASSERT_TRUE(IpicMenuReturn());
  EXPECT_EQ(g.IndexMonth(), "SEPTEMBER");
  EXPECT_EQ(g.TenPercentPools(0), 1);  // the saved option, which the screen showed
  EXPECT_TRUE(FileHas("INDEX MONTH:", "SEPTEMBER"));
}

TEST_F(IpicSettingsTest, LeavingTheCompanyEndsTheTemporaryUseInItsOwnFolder) {
  RegisterLeaveCompanyStep("IPIC temporary settings", [] { (void)EndTemporaryIpicSettings(); });
  SaveWith([](IpicSettingsForm& f) { f.combo2 = "June"; });
  const std::vector<String> saved = TemporaryLines();
  UseWith([](IpicSettingsForm& f) { f.combo2 = "July"; });
  EXPECT_EQ(g.IndexMonth(), "JULY");
  EXPECT_EQ(TemporaryLines(), saved);
  // Another company's folder is being opened (the company selection sets it first).
  fs::create_directories(root_ / "data" / "other");
  UseCompanyFolder((root_ / "data" / "other").string());
  RunLeaveCompanySteps();
  EXPECT_EQ(TemporaryLines(), saved);
  EXPECT_FALSE(FileThere((root_ / "data" / "other" / "ipicinfw.dat").string()));
  EXPECT_TRUE(g.PutAsideIndexMonth().empty());
  // Nothing put aside: nothing is written.
  fs::remove(InCompany("ipicinfw.dat"));
  UseCompanyFolder(Company());
  RunLeaveCompanySteps();
  EXPECT_FALSE(FileThere(InCompany("ipicinfw.dat")));
  RegisterLeaveCompanyStep("IPIC temporary settings", nullptr);
}

// The settings chosen for the next calculation only never reach the settings file, so that
// no end of the program, however abrupt, leaves them as the company's saved settings: the
// file is the same byte for byte right after the choice and after the screen is opened
// again; writes made meanwhile (the data input screen remembering its workbook) keep the
// company's own months and 10% option, and a read keeps the chosen ones in force. A
// program ended there (its memory gone) reads the saved ones.
TEST_F(IpicSettingsTest, NextCalculationSettingsNeverReachTheFile) {
  SaveWith([](IpicSettingsForm& f) {
    f.combo2 = "June";
    f.combo4 = "June";
    f.combo3 = kTenPercentOff;
  });
  const std::string saved = File();
  UseWith([](IpicSettingsForm& f) {
    f.combo2 = "December";
    f.combo4 = "November";
    f.combo3 = kTenPercentPoolDollars;
  });
  EXPECT_EQ(File(), saved);
  const IpicSettingsForm again = LoadIpicSettingsForm();
  EXPECT_EQ(again.combo2, "December");
  EXPECT_EQ(again.combo4, "November");
  EXPECT_EQ(again.combo3, kTenPercentPoolDollars);
  EXPECT_EQ(File(), saved);

  g.LastIpicDataFile() = InCompany("IPICDataInput2016.xlsx");
  ASSERT_TRUE(WriteIpicInfo().ok);
  EXPECT_NE(File(), saved);
  EXPECT_TRUE(FileHas("INDEX MONTH:", "JUNE"));
  EXPECT_TRUE(FileHas("PRIOR YEAR INDEX MONTH:", "JUNE"));
  EXPECT_TRUE(FileHas("BLS WEIGHTS OPTION(ON/OFF OR POOL NO.S TO USE FOR):", "OFF"));
  EXPECT_EQ(UCase(g.IndexMonth()), "DECEMBER");
  const std::string withWorkbook = File();
  ASSERT_TRUE(GetIpicInfo().ok);
  EXPECT_EQ(UCase(g.IndexMonth()), "DECEMBER");
  EXPECT_EQ(UCase(g.PriorYearIndexMonth()), "NOVEMBER");
  EXPECT_EQ(g.TenPercentPools(0), 1);
  EXPECT_EQ(File(), withWorkbook);

  // The program ends here, abruptly: what it held in memory is gone.
  ResetSharedState();
  UseCompanyFolder(Company());
  g.CompanyName = "ACME SUPPLY";
  g.PoolCount = 5;
  ASSERT_TRUE(GetIpicInfo().ok);
  EXPECT_EQ(g.IndexMonth(), "JUNE");
  EXPECT_EQ(g.PriorYearIndexMonth(), "JUNE");
  EXPECT_EQ(g.TenPercentPools(0), 0);
  EXPECT_EQ(g.LastIpicDataFile(), "IPICDataInput2016.xlsx");  // a workbook of the company folder, by its name
}

}  // namespace
}  // namespace tw
