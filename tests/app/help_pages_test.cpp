// The help pages the program ships: one beside the built program for every screen, each
// saying what the screen is for, its fields and commands and what to do next, and the
// contents page leading to all of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every screen of the program (its class name names its page).
const char* const kScreens[] = {
    "frmCopyR", "frmSysInfo", "frmCoSelect", "frmMAIN",   "frmAbout",  "FrmCoInfoA", "frmScreen3",
    "frmUCC",   "frmPoolCC",  "frmRpt16",    "frm16Year", "frmrpt15",  "frm15Year",  "frmRpt16a",
    "frmRpt17", "frmRpt18",   "frmrpt18a",   "frmRpt19",  "frmRpt1",   "frmRpt18S",  "frm18sl",
    "frmConslist", "frm18SYr", "frmIpicMenu", "frmIpicInfo", "frmBLS", "frmFlem", "frmIpicRpts",
    "frmIpicPoolNo", "frmPPIHistory", "frmSelectAppPrinter", "frmIpicData",
};

TEST(HelpPages, EveryScreenHasItsPageBesideTheProgram) {
  const std::filesystem::path help = std::filesystem::path(TW_PROGRAM_DIR) / "help";
  const std::string index = Read(help / "index.html");
  ASSERT_FALSE(index.empty()) << help;
  for (const char* screen : kScreens) {
    SCOPED_TRACE(screen);
    const std::string page = Read(help / (std::string(screen) + ".html"));
    ASSERT_FALSE(page.empty());
    EXPECT_NE(page.find("<h1>"), std::string::npos);
    EXPECT_NE(page.find("Fields and commands"), std::string::npos);
    EXPECT_NE(page.find("What to do next"), std::string::npos);
    EXPECT_NE(index.find("href=\"" + std::string(screen) + ".html\""), std::string::npos);
  }
  // Every link of every page leads to a page that is there.
  const std::regex link("href=\"([^\"#]+)\"");
  for (const auto& entry : std::filesystem::directory_iterator(help)) {
    const std::string text = Read(entry.path());
    for (std::sregex_iterator m(text.begin(), text.end(), link), end; m != end; ++m)
      EXPECT_TRUE(std::filesystem::exists(help / (*m)[1].str())) << entry.path() << " links " << (*m)[1];
  }
}

}  // namespace
