// The options file "tarnwick.ini" of the program folder: global switches, one line each,
// of the form key, equals sign, YES or NO:
//   "ENABLE REPORT 26 FOR ALL COMPANIES = NO"                   (GlobalReport26)
//   "DISABLE AUTOMATIC WEB DOWNLOADS FOR ALL COMPANIES = NO"    (GlobalDisableDownloads;
//                                                                "= Yes" when on)
//   "IPICCheckBox1 = NO"                                        (IpicCheckBox1)
// the PDF folder of automated printing ("AUTOMATED PRINTING PDF FOLDER = <folder>", which no
// switch test reads), and extra keys ("FOLDER", "USESP8", "XLSMSGBOX", "CHECK23TOTALS") that are honoured only
// while the gate file "sstarnwick.ini" exists beside it. Any other line may be present
// and is kept.
//
// Where the files are, the one bounded reader and the line tests are in
// core/files/options_report26.h. Every rewrite replaces the file in one step through a
// temporary file in the same folder, so a failed write leaves the old file whole; a file
// that cannot be read whole (over its bound, NUL or binary bytes) is never rewritten.
#pragma once

#include "core/files/file_result.h"
#include "core/files/options_report26.h"
#include "platform/basic/types.h"

namespace tw {

inline constexpr const char* kReport26LineOn = "ENABLE REPORT 26 FOR ALL COMPANIES = YES";
inline constexpr const char* kReport26LineOff = "ENABLE REPORT 26 FOR ALL COMPANIES = NO";
inline constexpr const char* kDownloadsLineOn = "DISABLE AUTOMATIC WEB DOWNLOADS FOR ALL COMPANIES = Yes";
inline constexpr const char* kDownloadsLineOff = "DISABLE AUTOMATIC WEB DOWNLOADS FOR ALL COMPANIES = NO";
inline constexpr const char* kIpicCheckBoxLineOn = "IPICCheckBox1 = YES";
inline constexpr const char* kIpicCheckBoxLineOff = "IPICCheckBox1 = NO";

// The line a rewrite writes for a switch in the given state.
String OptionsSwitchLine(OptionsSwitch which, bool on);

// The start screen's reading: IpicCheckBox1 := 20; a missing file is created with the
// three lines, each "NO"; every line goes through the line tests into GlobalReport26,
// GlobalDisableDownloads and IpicCheckBox1; a file without an IPIC check-box line gets
// "IPICCheckBox1 = NO" appended (every other line kept as it was) and IpicCheckBox1 := 0.
// A file that cannot be read or written is reported in the result (the switches then hold
// what could be read, IpicCheckBox1 0 when nothing could); nothing is raised.
FileResult ReadOptionsFileAtStartup();

// Rewrites the line of one switch with the switch's new state and leaves every other
// line exactly as it was (hand-added keys included, in their order); a second line of the
// same switch is dropped, since a later line would override the new one at the next
// start; a file without the switch's line gets it appended; a missing file is created with
// the three lines. Sets the shared switch (GlobalReport26, GlobalDisableDownloads or
// IpicCheckBox1) to the new state even when the file cannot be written; the failure is
// in the result.
//
// The menu entries of the Report 26 and downloads switches first refresh both of those
// switches from the file (RefreshSwitchesFromOptionsFile) and then call this.
FileResult RewriteOptionsSwitch(OptionsSwitch which, bool on);

// The menu handlers' refresh: when the file exists, GlobalReport26 and
// GlobalDisableDownloads are read from it again; when it is missing both become 0.
void RefreshSwitchesFromOptionsFile();

// The menu handlers of the two global switches (refresh, then rewrite).
FileResult SetGlobalReport26(bool on);
FileResult SetGlobalDisableDownloads(bool on);
// The IPIC data input screen's grand-total check box: rewrites the IPIC check-box line
// ("IPICCheckBox1 = YES" when checked) and sets IpicCheckBox1.
FileResult SetIpicCheckBox1(bool checked);

// Automated printing's PDF folder (the line "AUTOMATED PRINTING PDF FOLDER = <folder>"):
// the folder last chosen, empty when the file names none or cannot be read; and the rewrite
// of that line (every other line kept), made each time a run chooses PDF files in a folder.
String RememberedPdfFolder();
FileResult RememberPdfFolder(const String& folder);

// The extra keys, read by the company selection screen's load when the gate file exists
// (nothing is read without it): "FOLDER" with "YES" asks for the batch button (returned);
// "USESP8" with "YES" sets UseSp8 to 1, then with "ALL" to 2 ("USESP8 = ALL" alone gives 2);
// "XLSMSGBOX" with "YES" sets XlsMsgBox to 1; "CHECK23TOTALS" with "YES" sets
// Check23Totals to 1. Nothing here turns a switch off. An unreadable file reads as empty.
bool ReadOptionsExtraKeys();

}  // namespace tw
