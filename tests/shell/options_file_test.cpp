#include "shell/logic/options_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "platform/basic/error.h"
#include "platform/fs/path.h"
#include "shell_test_support.h"

namespace tw {
namespace {

using testing_shell::ShellTest;
using LineList = std::vector<String>;

class OptionsFileTest : public ShellTest {
 protected:
  String Ini() const { return InProg("tarnwick.ini"); }
  void WriteIni(const std::string& text) const { WriteText(Ini(), text); }
};

TEST(OptionsLineTests, Table) {
  struct Case {
    String line;
    Integer report26, downloads, ipic;  // expected, starting from 5 each (5 = untouched)
  };
  const std::vector<Case> cases = {
      {"ipiccheckbox1=yes", 5, 5, 1},
      {"IPICCheckBox1 = NO", 5, 5, 0},
      {"Enable Report 26 = no", 0, 5, 5},
      {"ENABLE REPORT 26 FOR ALL COMPANIES = YES", 1, 5, 5},
      {"DISABLE AUTOMATIC WEB DOWNLOADS FOR ALL COMPANIES = Yes", 5, 1, 5},
      {"downloads disable: yes", 5, 1, 5},
      {"DISABLE SOMETHING = YES", 5, 5, 5},        // not the downloads line: no "DOWNLOADS"
      {"REPORT 26 = YES NO", 0, 5, 5},             // both words: the "off" test comes last
      {"REPORT 26 = MAYBE", 5, 5, 5},              // neither word: unchanged
      {"", 5, 5, 5},
  };
  for (const Case& c : cases) {
    Integer r = 5, d = 5, i = 5;
    ApplyOptionsLineTests(c.line, &r, &d, &i);
    EXPECT_EQ(r, c.report26) << c.line;
    EXPECT_EQ(d, c.downloads) << c.line;
    EXPECT_EQ(i, c.ipic) << c.line;
  }
}

TEST_F(OptionsFileTest, MissingFileIsCreatedWithTheThreeNoLines) {
  g.GlobalReport26 = 1;
  g.GlobalDisableDownloads = 1;
  ASSERT_TRUE(ReadOptionsFileAtStartup().ok);
  EXPECT_EQ(ReadText(Ini()),
            "ENABLE REPORT 26 FOR ALL COMPANIES = NO\r\n"
            "DISABLE AUTOMATIC WEB DOWNLOADS FOR ALL COMPANIES = NO\r\n"
            "IPICCheckBox1 = NO\r\n");
  EXPECT_EQ(g.GlobalReport26, 0);
  EXPECT_EQ(g.GlobalDisableDownloads, 0);
  EXPECT_EQ(g.IpicCheckBox1, 0);
}

TEST_F(OptionsFileTest, StartupReadsSwitchesLaterLinesWinning) {
  WriteIni("ipiccheckbox1=yes\nENABLE REPORT 26 FOR ALL COMPANIES = YES\n\nDISABLE AUTOMATIC WEB DOWNLOADS FOR ALL "
           "COMPANIES = NO\r\nDISABLE AUTOMATIC WEB DOWNLOADS FOR ALL COMPANIES = Yes\r\n");
  const std::string before = ReadText(Ini());
  ASSERT_TRUE(ReadOptionsFileAtStartup().ok);
  EXPECT_EQ(g.IpicCheckBox1, 1);
  EXPECT_EQ(g.GlobalReport26, 1);
  EXPECT_EQ(g.GlobalDisableDownloads, 1);
  EXPECT_EQ(ReadText(Ini()), before);  // complete file: not rewritten
}

TEST_F(OptionsFileTest, FileWithOnlyTheReport26LineGetsTheIpicLineAppended) {
  // Spelled as a Windows copy may spell it: the same file.
  WriteText(InProg("Tarnwick.INI"), "ENABLE REPORT 26 FOR ALL COMPANIES = YES\r\n");
  ASSERT_TRUE(ReadOptionsFileAtStartup().ok);
  EXPECT_EQ(g.GlobalReport26, 1);
  EXPECT_EQ(g.GlobalDisableDownloads, 0);
  EXPECT_EQ(g.IpicCheckBox1, 0);
  EXPECT_EQ(ReadText(InProg("Tarnwick.INI")), "ENABLE REPORT 26 FOR ALL COMPANIES = YES\r\nIPICCheckBox1 = NO\r\n");
  EXPECT_FALSE(std::filesystem::exists(Ini()));
}

TEST_F(OptionsFileTest, DownloadsSwitchRewriteKeepsEveryOtherLineVerbatim) {
  // Hand-added keys, a line with commas, a line with quotes, a blank line: all kept.
  WriteIni("ENABLE REPORT 26 FOR ALL COMPANIES = YES\r\n"
           "CHECK23TOTALS = YES\r\n"
           "DISABLE AUTOMATIC WEB DOWNLOADS FOR ALL COMPANIES = NO\r\n"
           "USESP8 = YES, ALL\r\n"
           "\r\n"
           "NOTE = \"keep, this\"\r\n"
           "IPICCheckBox1 = YES\r\n");
  g.GlobalReport26 = 0;  // stale in memory: the file says YES
  ASSERT_TRUE(SetGlobalDisableDownloads(true).ok);
  EXPECT_EQ(Lines(Ini()), (LineList{"ENABLE REPORT 26 FOR ALL COMPANIES = YES", "CHECK23TOTALS = YES",
                                 "DISABLE AUTOMATIC WEB DOWNLOADS FOR ALL COMPANIES = Yes", "USESP8 = YES, ALL", "",
                                 "NOTE = \"keep, this\"", "IPICCheckBox1 = YES"}));
  EXPECT_EQ(g.GlobalDisableDownloads, 1);
  EXPECT_EQ(g.GlobalReport26, 1);  // refreshed from the file

  ASSERT_TRUE(SetGlobalDisableDownloads(false).ok);
  EXPECT_EQ(Lines(Ini())[2], "DISABLE AUTOMATIC WEB DOWNLOADS FOR ALL COMPANIES = NO");
  EXPECT_EQ(Lines(Ini()).size(), 7u);
  EXPECT_EQ(g.GlobalDisableDownloads, 0);
}

TEST_F(OptionsFileTest, RewriteReplacesOnlyItsOwnLineOnceAndAppendsWhenMissing) {
  // A second Report 26 line would override the new one at the next start: it goes.
  WriteIni("ENABLE REPORT 26 FOR ALL COMPANIES = NO\r\nX = 1\r\nREPORT 26 = NO\r\n");
  ASSERT_TRUE(SetGlobalReport26(true).ok);
  EXPECT_EQ(Lines(Ini()), (LineList{"ENABLE REPORT 26 FOR ALL COMPANIES = YES", "X = 1"}));
  ASSERT_TRUE(ReadOptionsFileAtStartup().ok);
  EXPECT_EQ(g.GlobalReport26, 1);

  WriteIni("X = 1\r\n");
  ASSERT_TRUE(SetGlobalDisableDownloads(true).ok);
  EXPECT_EQ(Lines(Ini()), (LineList{"X = 1", "DISABLE AUTOMATIC WEB DOWNLOADS FOR ALL COMPANIES = Yes"}));
}

TEST_F(OptionsFileTest, RewriteOfAVanishedFileMakesItAnew) {
  g.IpicCheckBox1 = 1;
  g.GlobalReport26 = 1;
  ASSERT_TRUE(SetGlobalDisableDownloads(true).ok);
  EXPECT_EQ(g.GlobalReport26, 0);  // no file: both switches read as off first
  EXPECT_EQ(Lines(Ini()), (LineList{kReport26LineOff, kDownloadsLineOn, kIpicCheckBoxLineOn}));
}

TEST_F(OptionsFileTest, IpicCheckBoxRewrite) {
  WriteIni("ENABLE REPORT 26 FOR ALL COMPANIES = NO\r\nipiccheckbox1 = no\r\nZ,1\r\n");
  ASSERT_TRUE(SetIpicCheckBox1(true).ok);
  EXPECT_EQ(g.IpicCheckBox1, 1);
  EXPECT_EQ(Lines(Ini()), (LineList{"ENABLE REPORT 26 FOR ALL COMPANIES = NO", "IPICCheckBox1 = YES", "Z,1"}));
}

TEST_F(OptionsFileTest, FailedRewriteKeepsTheFileAndReports) {
  WriteIni("ENABLE REPORT 26 FOR ALL COMPANIES = NO\r\n");
  SetReadOnly(Ini(), true);
  const FileResult result = SetGlobalReport26(true);
  SetReadOnly(Ini(), false);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.message.find("tarnwick.ini"), String::npos);
  EXPECT_EQ(g.GlobalReport26, 1);  // the choice holds for this run
  EXPECT_EQ(ReadText(Ini()), "ENABLE REPORT 26 FOR ALL COMPANIES = NO\r\n");
}

TEST_F(OptionsFileTest, AnOptionsFileThatCannotBeMadeIsReportedAndReadsAsNew) {
  std::filesystem::create_directories(root_ / "prog" / "tarnwick.ini");  // a folder in its place
  g.GlobalReport26 = 1;
  const FileResult result = ReadOptionsFileAtStartup();
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.message.find("tarnwick.ini"), String::npos);
  EXPECT_EQ(g.IpicCheckBox1, 0);
}

// An options file that is a pipe, a link to a pipe or a device, or a link to a file out of
// the program folder is no missing file: start-up and every switch refuse it with a
// message naming it, nothing is written through it, and nothing waits on the pipe.
TEST_F(OptionsFileTest, PipesDevicesAndLinksOutOfTheFolderAreRefusedNotReplaced) {
  namespace stdfs = std::filesystem;
  const stdfs::path elsewhere = root_ / "elsewhere";
  stdfs::create_directories(elsewhere);
  WriteText((elsewhere / "settings.ini").string(), "ENABLE REPORT 26 FOR ALL COMPANIES = YES\r\n");
  ASSERT_EQ(::mkfifo((elsewhere / "pipe").c_str(), 0600), 0);
  const char* notAFile = "is not a regular file";
  const char* linkOut = "is a link to a file outside its folder";
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* startupSays;  // reading it, or completing what was read
    const char* writeSays;    // rewriting a switch
  };
  const Case cases[] = {
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(Ini().c_str(), 0600), 0); }, notAFile, notAFile},
      {"a link to a pipe", [&] { stdfs::create_symlink(elsewhere / "pipe", Ini()); }, notAFile, notAFile},
      {"a link to a device", [&] { stdfs::create_symlink("/dev/null", Ini()); }, notAFile, notAFile},
      {"a link out of the folder", [&] { stdfs::create_symlink(elsewhere / "settings.ini", Ini()); }, linkOut,
       linkOut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stdfs::remove(Ini());
    c.make();
    const auto type = stdfs::symlink_status(Ini()).type();
    const FileResult startup = ReadOptionsFileAtStartup();
    EXPECT_FALSE(startup.ok);
    EXPECT_NE(startup.message.find(Ini() + " " + c.startupSays), String::npos) << startup.message;
    for (const FileResult& r : {SetGlobalReport26(false), SetGlobalDisableDownloads(true), SetIpicCheckBox1(true)}) {
      EXPECT_FALSE(r.ok);
      EXPECT_NE(r.message.find(Ini() + " " + c.writeSays), String::npos) << r.message;
    }
    EXPECT_EQ(stdfs::symlink_status(Ini()).type(), type);
    EXPECT_EQ(ReadText((elsewhere / "settings.ini").string()), "ENABLE REPORT 26 FOR ALL COMPANIES = YES\r\n");
    EXPECT_TRUE(stdfs::is_fifo(elsewhere / "pipe"));
    for (const auto& entry : stdfs::directory_iterator(root_ / "prog"))  // no temporary file left
      EXPECT_NE(entry.path().filename().string().rfind(".tarnwick.ini", 0), 0u) << entry.path();
  }
}

// A damaged options file is refused whole by every reading, with the file (and the line)
// named, and nothing rewrites it: the switches keep what they held.
TEST_F(OptionsFileTest, DamagedFileIsRefusedByEveryReadingAndNeverRewritten) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* where;  // in the message
  };
  const std::string good = "ENABLE REPORT 26 FOR ALL COMPANIES = YES\r\nIPICCheckBox1 = NO\r\n";
  const Case cases[] = {
      {"NULs", std::string(4096, '\0'), "line 1 holds NUL"},
      {"a NUL in the third line", good + "X = 1" + std::string(1, '\0') + "\r\n", "line 3 holds NUL"},
      {"binary bytes", good + "\x01\x02\x03\r\n", "line 3 holds binary"},
      {"UTF-16", std::string("\xFF\xFE", 2) + "R\0E\0", "line 1 starts with a UTF-16"},
      {"over the bound", good + std::string(kOptionsFileMaxBytes, '\n'), "File too large"},
  };
  WriteText(InProg("sstarnwick.ini"), "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteIni(c.bytes);
    g.GlobalReport26 = 7;
    g.GlobalDisableDownloads = 7;
    g.UseSp8 = 0;
    FileResult startup = ReadOptionsFileAtStartup();
    EXPECT_FALSE(startup.ok);
    EXPECT_NE(startup.message.find(Ini()), String::npos) << startup.message;
    EXPECT_NE(startup.message.find(c.where), String::npos) << startup.message;
    EXPECT_EQ(g.GlobalReport26, 7);
    for (const FileResult& r : {SetGlobalReport26(true), SetGlobalDisableDownloads(true), SetIpicCheckBox1(true)}) {
      EXPECT_FALSE(r.ok);
      EXPECT_NE(r.message.find(c.where), String::npos) << r.message;
    }
    EXPECT_FALSE(ReadOptionsExtraKeys());
    EXPECT_EQ(g.UseSp8, 0);
    EXPECT_THROW(OptionsFileAsksForReport26(Ini()), BasicError);
    EXPECT_EQ(ReadText(Ini()), c.bytes);  // never rewritten
  }
}

std::string Repeated(const std::string& line, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += line;
  return out;
}

// A file near its bound is never written past it: the start-up's completion and each
// switch's rewrite that would take it over are refused with a message naming the file, and
// the file stays as it was (and readable); the switch holds for this run.
TEST_F(OptionsFileTest, NoWriteTakesTheFilePastItsBound) {
  const std::string report26 = "ENABLE REPORT 26 FOR ALL COMPANIES = NO\r\n";
  auto filled = [](const std::string& lines, std::size_t size) {
    return lines + std::string(size - lines.size() - 2, 'x') + "\r\n";
  };
  struct Case {
    const char* name;
    std::string bytes;
    std::function<FileResult()> write;
  };
  const Case cases[] = {
      {"start-up completion, 19 bytes short", filled(report26, kOptionsFileMaxBytes - 19), [] { return ReadOptionsFileAtStartup(); }},
      {"Report 26 switched on, at the bound", filled(report26 + "IPICCheckBox1 = NO\r\n", kOptionsFileMaxBytes),
       [] { return SetGlobalReport26(true); }},
      {"LF lines rewritten with CR LF", Repeated(std::string(1047, 'x') + "\n", 1000) + "IPICCheckBox1 = NO\n",
       [] { return SetIpicCheckBox1(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_LE(c.bytes.size(), kOptionsFileMaxBytes);
    WriteIni(c.bytes);
    const FileResult r = c.write();
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find(Ini()), String::npos) << r.message;
    EXPECT_NE(r.message.find("more than the 1048576"), String::npos) << r.message;
    EXPECT_EQ(ReadText(Ini()), c.bytes);  // as it was, within the bound
  }
  // Up to the bound the completion is written as before.
  WriteIni(filled(report26, kOptionsFileMaxBytes - 20));
  EXPECT_TRUE(ReadOptionsFileAtStartup().ok);
  EXPECT_EQ(ReadText(Ini()).size(), kOptionsFileMaxBytes);
  EXPECT_NO_THROW(ReadOptionsFileLines(Ini()));
}

// Every reading of the options file finds it in the program folder, whatever the current
// directory, and reads a line holding both YES and NO as off.
TEST_F(OptionsFileTest, OneFolderAndOneRuleForEveryReading) {
  WriteIni("REPORT 26 = YES NO\r\nIPICCheckBox1 = NO\r\n");
  const CurrentDirectoryGuard back;
  SetCurrentDirectory(Data());
  EXPECT_EQ(OptionsFilePath(), Ini());
  g.GlobalReport26 = 1;
  ASSERT_TRUE(ReadOptionsFileAtStartup().ok);
  EXPECT_EQ(g.GlobalReport26, 0);
  EXPECT_FALSE(OptionsFileAsksForReport26(OptionsFilePath()));
  WriteIni("REPORT 26 = NO\r\nREPORT 26 = YES\r\n");  // a later line wins
  EXPECT_TRUE(OptionsFileAsksForReport26(OptionsFilePath()));
}

// Automated printing's PDF folder is kept on its own line, whatever words the folder's name
// holds: no switch or extra key reads it, and its rewrite keeps every other line.
TEST_F(OptionsFileTest, ThePdfFolderLineIsKeptAndReadByNoSwitch) {
  const String folder = InProg("Report 26 YES/Disable Downloads FOLDER USESP8 ALL");
  WriteIni("ENABLE REPORT 26 FOR ALL COMPANIES = NO\r\nX = 1\r\nIPICCheckBox1 = NO\r\n");
  WriteText(InProg("sstarnwick.ini"), "");
  ASSERT_TRUE(RememberPdfFolder(InProg("first")).ok);
  ASSERT_TRUE(RememberPdfFolder(folder).ok);
  EXPECT_EQ(Lines(Ini()), (LineList{"ENABLE REPORT 26 FOR ALL COMPANIES = NO", "X = 1", "IPICCheckBox1 = NO",
                                    "AUTOMATED PRINTING PDF FOLDER = " + folder}));
  EXPECT_EQ(RememberedPdfFolder(), folder);
  g.GlobalReport26 = 0;
  g.GlobalDisableDownloads = 0;
  g.UseSp8 = 0;
  ASSERT_TRUE(ReadOptionsFileAtStartup().ok);
  EXPECT_EQ(g.GlobalReport26, 0);
  EXPECT_EQ(g.GlobalDisableDownloads, 0);
  EXPECT_FALSE(ReadOptionsExtraKeys());
  EXPECT_EQ(g.UseSp8, 0);
  // A switch's rewrite keeps the folder's line as it was.
  ASSERT_TRUE(SetGlobalReport26(true).ok);
  EXPECT_EQ(Lines(Ini()).back(), "AUTOMATED PRINTING PDF FOLDER = " + folder);
  EXPECT_EQ(g.GlobalReport26, 1);
  // No file yet: made with the three switches and the folder.
  std::filesystem::remove(Ini());
  ASSERT_TRUE(RememberPdfFolder(folder).ok);
  EXPECT_EQ(Lines(Ini()), (LineList{kReport26LineOff, kDownloadsLineOff, kIpicCheckBoxLineOff,
                                    "AUTOMATED PRINTING PDF FOLDER = " + folder}));
}

TEST_F(OptionsFileTest, ExtraKeysOnlyWithTheGateFile) {
  struct Case {
    std::string ini;
    bool gate;
    Integer useSp8, xlsMsgBox, check23;
    bool batch;
  };
  const std::vector<Case> cases = {
      {"USESP8 = ALL\r\n", true, 2, 0, 0, false},
      {"USESP8 = YES, ALL\r\n", true, 2, 0, 0, false},
      {"usesp8 = yes\r\nXLSMSGBOX = YES\r\nCHECK23TOTALS=yes\r\nFOLDER = YES\r\n", true, 1, 1, 1, true},
      {"FOLDER = NO\r\nXLSMSGBOX = NO\r\n", true, 0, 0, 0, false},
      {"USESP8 = ALL\r\nFOLDER = YES\r\nXLSMSGBOX = YES\r\n", false, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    g.UseSp8 = 0;
    g.XlsMsgBox = 0;
    g.Check23Totals = 0;
    WriteIni(c.ini);
    std::filesystem::remove(InProg("sstarnwick.ini"));
    if (c.gate) WriteText(InProg("sstarnwick.ini"), "");
    EXPECT_EQ(ReadOptionsExtraKeys(), c.batch) << c.ini;
    EXPECT_EQ(g.UseSp8, c.useSp8) << c.ini;
    EXPECT_EQ(g.XlsMsgBox, c.xlsMsgBox) << c.ini;
    EXPECT_EQ(g.Check23Totals, c.check23) << c.ini;
  }
}

}  // namespace
}  // namespace tw
