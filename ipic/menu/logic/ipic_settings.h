// The IPIC method settings screen (frmIpicInfo) without windows: what each control shows
// of the IPIC settings (IpicOpt, S, TenPercentPools and the company switches), which
// controls are visible, and what the three exits do with the controls' values: the save,
// the use for the next calculation only, and leaving without saving (nothing to do).
// The screen copies an IpicSettingsForm into its controls and back.
#pragma once
#include <vector>

#include "core/files/ipic_info.h"
#include "core/files/ipic_pool_list.h"
#include "platform/basic/types.h"

namespace tw {

// ---- Texts of the lists ------------------------------------------------------------------

inline constexpr const char* kTenPercentOff = "Don't use 10% method & BLS Weights(Optional per New Regs.)";
inline constexpr const char* kTenPercentPoolDollars =
    "Use 10% method & BLS Weights-Pool $s denominator(Optional per New Regs.)";
inline constexpr const char* kTenPercentTotalDollars =
    "Use 10% method & BLS Weights-Total $s denominator(Mandatory per Old Regs.)";
inline constexpr const char* kTenPercentPoolList =
    "Use 10% method but only for those pools specified in the text box below";
// What the load shows for a pool list (the list's own entry) and for the total-dollar
// option (as the screen has always typed it).
inline constexpr const char* kTenPercentPoolListShown = kTenPercentPoolList;
inline constexpr const char* kTenPercentTotalDollarsShown =
    "Use 10% method BLS Weights-Total $s denominator(Mandatory per Old Regs.)";

inline constexpr const char* kInflation100 = kInflationFactorFullEntry;
inline constexpr const char* kInflation80 = kInflationFactorOldRegsEntry;
inline constexpr const char* kInflationFactorRefusedTitle = "INFLATION FACTOR NOT TAKEN";
inline constexpr const char* kInflationFactorLabel = "Inflation factor:100% or 80%(old Regs.)";
// Beside Combo5: the factors it takes and how a typed number is read.
inline constexpr const char* kInflationFactorNote =
    "Above 0% and at most 100%: 80 or 80% is 80%, 1.5 is 1.5%, 1% is 1%; a number of 1 or less without \"%\" is "
    "the factor itself (0.8 is 80%, 0.01 is 1%)";
inline constexpr const char* kConventionCumulative = "Multiply 80% times cumulative index";
inline constexpr const char* kConventionCurrent = "Multiply 80% times current index";
inline constexpr const char* kIndexPreliminary = "Preliminary";
inline constexpr const char* kIndexFinal = "Final";
inline constexpr const char* kBlsWeightsIrs = "As per IRS Regulations";
inline constexpr const char* kBlsWeightsRecent = "Most recent available year";
inline constexpr const char* kWeightingHarmonic = "Weighted Harmonic(/) Mean-New Regs.";
inline constexpr const char* kWeightingArithmetic = "Weighted Arithmetic(*) Mean-Old Regs.(before 2002)";
// The missing index option, chosen in List3: substitute the index of the next less detailed
// category, or exclude the category from the pool index calculation.
inline constexpr const char* kMissingPpiSubstitute = "Use index of next less detailed category";
inline constexpr const char* kMissingPpiExclude = "Exclude category from pool index calculation";
// Beside List3: what neither choice reaches under the 10% method.
inline constexpr const char* kMissingPpiTenPercentNote =
    "With the 10% method, a category without an index whose dollars are rolled up to a less detailed line is "
    "priced with that line's index under either choice (Reports 23 and 24 name the line)";
inline constexpr const char* kCostLifoRetailCaption = "Cost LIFO, but Retail $s used for IPIC calc?";
inline constexpr const char* kUnroundedCaption = "Use unrounded $s for IPIC calculations?";

std::vector<String> IpicSettingsMonthItems();       // "January" ... "December"
std::vector<String> IpicSettingsTenPercentItems();  // Combo3
std::vector<String> IpicSettingsConventionItems();  // Combo8
std::vector<String> IpicSettingsIndexTypeItems();   // Combo9, Combo10
std::vector<String> IpicSettingsBlsWeightsItems();  // List1
std::vector<String> IpicSettingsWeightingItems();   // List2
std::vector<String> IpicSettingsMissingIndexItems();  // List3

// "IPIC METHOD SETTINGS FOR" + 12 blanks + CompanyName.
String IpicSettingsMainCaption();

// ---- The screen's controls ---------------------------------------------------------------

// Every control of the screen that shows a setting, by its name on the screen; texts of
// lists and combos are the text shown (for a drop-down list, the item selected or "").
// `...Shown` flags cover the control with its label (and note) as the screen pairs them.
struct IpicSettingsForm {
  // Captions that change with the layer pricing method.
  String label2 = "Current year appropriate index month";
  String label13 = "Prior year appropriate index month";
  String label14, label15;
  String label8;  // the hidden cost-LIFO question's caption
  String label12 = kUnroundedCaption;

  String combo1, combo2, combo4;  // year-end, index month, prior index month
  bool inflatorShown = false;     // Label14, Combo6, Label15, Combo7 (filled only then)
  String combo6, combo7;
  bool indexTypesShown = false;   // Label28, Combo9, Label29, Combo10
  String combo9, combo10;
  String combo3;                  // the 10% option
  bool text2Shown = false;        // Label25, Text2: the pool list
  String text2;
  std::vector<String> combo5Items;
  String combo5;                  // inflation factor
  bool combo8Shown = true;        // Label16, Combo8: the 80% convention
  String combo8;
  bool check3 = false;            // cost complements required
  bool check4Shown = true;        // Label7, Check4, Label17
  bool check4 = false;
  bool check5 = false;            // hidden
  bool check6Shown = true;        // Label21, Check6
  bool check6 = false;
  bool check8 = false;            // hidden, never read
  String list2;                   // dollar weighting method
  bool text1Shown = false;        // Label10, Text1, Label18
  String text1;
  bool list1Shown = false;        // Label11, List1
  String list1;
  bool check1 = false;            // pool numbers already assigned
  bool check9 = false;            // hybrid pooling
  bool check12Shown = true;       // Label27, Check12: Report 26
  bool check12 = false;
  bool check2 = false;            // hidden: minimum documentation lines
  String list3;                   // the missing index option
  bool check7Shown = false;       // Label12, Check7: unrounded dollars
  bool check7 = false;
  bool check11 = false;           // hidden: Spread 8
  bool check10 = false;           // hidden: 5% test

  bool operator==(const IpicSettingsForm&) const = default;
};

// Form_Load: reads the company's settings file afresh (GetIpicInfo; a damaged file has been
// reported and its defaults stand) and fills the form. Upper-cases YearEndMonth, IndexMonth, PriorYearIndexMonth (and
// InflatorIndexMonth, InflatorPriorYearIndexMonth when not empty) and re-formats TenPercentTestTotal as the screen shows it.
IpicSettingsForm LoadIpicSettingsForm();

// The visibility of the rows that hang on the 10% option (Combo3_Click also re-decides the
// pool-list box; the load leaves it as its step set it) and on the inflation factor.
void ApplyTenPercentVisibility(IpicSettingsForm& form, bool poolListToo);
void ApplyInflationVisibility(IpicSettingsForm& form);
// Check3_Click: the after-index question follows the cost-complements box.
void ApplyCostComplementsCheck(IpicSettingsForm& form);

// The month item a setting selects: the month ReadIpicMonth takes from it (the one of the
// twelve whose name holds the trimmed setting, in any case; the settings file's reader keeps
// the same rule), "December" for an empty setting; "" when it takes none.
String SelectedMonthItem(const String& setting);
// The index-type item a setting selects: "Final" for a text beginning with "final" (case
// ignored), else "Preliminary".
String SelectedIndexTypeItem(const String& setting);
// Whether a "*Final.ppi" lies in one of the five places the IPIC menu looks in, or may lie in
// one that could not be listed, the user told so once a run (FinalPpiFilesMayBeThere).
bool FinalPpiFilesExist();

// The pools list of the 10% method (Text2) is read whole by ReadTenPercentPoolList
// (core/files/ipic_pool_list.h), the rule the settings file's reader keeps too.
inline constexpr const char* kTenPercentPoolListLabel = "List pools 10% method is used for separated by commas";
inline constexpr const char* kTenPercentPoolListRefusedTitle = "10% METHOD POOLS NOT TAKEN";
inline constexpr const char* kTenPercentTestTotalRefusedTitle = "10% TEST TOTAL NOT TAKEN";
inline constexpr const char* kIpicMonthRefusedTitle = "IPIC MONTH NOT TAKEN";
inline constexpr const char* kYearEndMonthLabel = "Month of company year end";

// The 10% option applied from the option text and the pool list (save step 9); `withPoolList`
// false: the pool-list item is not applied (temporary use). A pool list the rule refuses
// changes nothing (the save has refused it before).
void ApplyTenPercentOption(const String& optionText, const String& poolList, bool withPoolList);

// TenPercentOptionCode: "1" off, "2" on with the pool-dollar denominator (a pool list
// included), "3" on with the total-dollar denominator.
String TenPercentOptionCode();

// What the save stores for a typed inflation factor: the percentage of the factor the
// settings file's reader and the run take from the text ("80.5" is "80.5%", "1.5" is
// "1.5%", "0.5" is "50%", "0.01" and "1%" are "1%", "80%-Old Regs." is "80%"); "" for one
// the regulations do not use, or whose percentage would not read back as the same factor.
String InflationFactorToSave(const String& typed);
// The text of the inflation factor box as the factor's rule (InflationFactorOfPercent) reads
// it: the percentage of a factor it takes (its two entries are "100%" and "80%", an empty box
// "100%"); any other text is what was typed.
String InflationFactorOfBox(const String& text);
// Why a typed inflation factor is not taken ("" when it is): the sentence after the field's
// name in the save's refusal.
String InflationFactorEntryProblem(const String& typed);

// The lines of the settings file its read refused for a choice of this screen, while the
// setting still holds what the refusal left: the note the screen shows above its choices,
// naming the file, each line, why it was refused and what the screen shows in its place;
// "" when there is none.
String IpicSettingsRefusedLinesNote();
inline constexpr const char* kIpicSettingsRefusedLinesTitle = "IPIC SETTINGS FILE LINES NOT TAKEN";

// Command1_Click: copies the form into the settings and writes ipicinfw.dat. A line of the
// file its read refused whose setting the form leaves as the refusal left it is written over
// only when the user says so (Yes); No keeps the line as the file holds it and saves the rest. A save makes
// the settings the company's own: anything a temporary use had put aside is forgotten.
// An inflation factor the regulations do not use (InflationFactorAllowed), and with the
// pool-list option a pools list ReadTenPercentPoolList refuses, are refused with a
// message before anything changes. False when it was refused or the write failed (its
// message naming the file has been shown): the screen stays open. Every month box is read
// by ReadIpicMonth and kept as the month it names ("Jul" is JULY), the month the file reads
// back; a text it refuses ("JU", JUNE or JULY) is refused naming the box, and nothing changes.
bool SaveIpicSettingsForm(const IpicSettingsForm& form);

// Command3_Click: the index months and the 10% option applied for the next calculation,
// what they replace put aside (kept from the first such use while one is pending). In
// memory only (IpicNextCalculation): the settings file keeps the company's own settings and
// is not written. The months are read as the save reads them; false (after the message naming
// the box) when one is refused, with nothing changed.
bool UseIpicSettingsForNextCalculation(const IpicSettingsForm& form);

}  // namespace tw
