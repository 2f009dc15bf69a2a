// The check a downloaded BLS file passes before it replaces the file of the index folder:
// the program's own BLS files read whole, and damaged copies of them are refused with the
// line named.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "ipic/indexfiles/logic/downloaded_file_check.h"
#include "platform/fs/fs.h"

namespace tw {
namespace {

const std::string kBls = std::string(TW_SOURCE_DIR) + "/sample-data/bls/";

std::string SampleFile(const std::string& name) { return ReadFileBytes(kBls + name); }

TEST(DownloadedFileCheck, TheProgramsBlsFilesReadWhole) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kBls)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(DownloadedFileFault(SampleFile(name), name), "") << name;
    ++files;
  }
  EXPECT_GE(files, 11);
}

// Replaces the first occurrence of `from` in `text`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The first n lines of a file, each with its CR LF.
std::string FirstLines(const std::string& text, int n) {
  std::size_t at = 0;
  for (int i = 0; i < n && at != std::string::npos; ++i) at = text.find("\r\n", at) + 2;
  return text.substr(0, at);
}

TEST(DownloadedFileCheck, DamagedFilesAreRefusedNamingTheLine) {
  struct Case {
    const char* what;
    std::string name;  // the name it arrives under
    std::function<std::string()> bytes;
    std::string fault;
  };
  const std::string ppi = SampleFile("indx2017.ppi");
  const std::string cpi = SampleFile("indx2017.cpi");
  const std::string dates = SampleFile("dates.bls");
  const std::vector<Case> cases = {
      {"empty", "indx2017.ppi", [] { return std::string(); }, "it is empty"},
      {"cut in the middle of a line", "indx2017.ppi", [&] { return ppi.substr(0, 3000); },
       "line 33 is cut short: it does not end in CR LF"},
      {"LF ends", "dates.bls", [&] { return Replaced(dates, "\r\n", "\n"); }, "line 1 does not end in CR LF"},
      {"a lone CR", "catname.ppi", [] { return std::string("PPI\r\nCOMMCODE____ NAME\r01 Farm\r\n"); },
       "line 2 does not end in CR LF"},
      {"cut at a line's end after the header", "indx2017.ppi", [&] { return FirstLines(ppi, 2); },
       "it holds no index line"},
      {"the months of another year", "indx2016.ppi", [&] { return ppi; },
       "its header (line 2) holds JAN2017, not a month of 2016"},
      {"no header in line 2", "indx2017.ppi", [&] { return "TITLE\r\n" + ppi; }, "line 2 is not the header with COMMCODE"},
      {"a line past the last month", "indx2017.ppi", [&] { return Replaced(ppi, "124.4\r\n", "124.4   125.0\r\n"); },
       "line 3 is wider than the months of the header"},
      {"a line without its code", "indx2017.ppi", [&] { return Replaced(ppi, "011102      ", "            "); },
       "line 3 has no code"},
      {"the NEW CPI header missing", "indx2017.cpi",
       [&] {
         const std::size_t marker = cpi.find("NEW CPI");
         const std::size_t header = cpi.find("\r\n", marker) + 2;
         return cpi.substr(0, header) + cpi.substr(cpi.find("\r\n", header) + 2);
       },
       "is not the header of the NEW CPI section"},
      {"weights cut after the header", "blswts.ppi", [] { return FirstLines(SampleFile("blswts.ppi"), 2); },
       "it holds no weight line"},
      {"an old 8-character category list", "catname.ppi",
       [] { return Replaced(SampleFile("catname.ppi"), "COMMCODE____", "COMMCODE    "); },
       "its header (line 2) has no COMMCODE____"},
      {"a release date out of its columns", "dates.bls", [&] { return Replaced(dates, "02-09-2017", "2-9-2017  "); },
       "line 3 does not hold its release dates in their columns"},
      {"a schedule without dates", "dates.bls", [&] { return FirstLines(dates, 2); }, "it holds no release date"},
      // The download would ask for indx1.ppi, indx-1900.ppi ...
      {"an index month of the year 0001", "dates.bls",
       [&] { return Replaced(dates, "Feb      2017", "Feb      0001"); },
       "line 4 names the year 0001, which no index file holds"},
      {"an index month before the first index file", "dates.bls",
       [&] { return Replaced(dates, "Feb      2017", "Feb      1979"); },
       "line 4 names the year 1979, which no index file holds"},
      {"a two-digit year", "dates.bls", [&] { return Replaced(dates, "Feb      2017", "Feb        17"); },
       "line 4 names the year 17, which no index file holds"},
      {"a release date of the year 0001", "dates.bls",
       [&] { return Replaced(dates, "03-14-2017", "03-14-0001"); },
       "line 4 holds a release date whose year no index file holds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const String fault = DownloadedFileFault(c.bytes(), c.name);
    EXPECT_NE(fault.find(c.fault), String::npos) << fault;
  }
}

// A category list's lines as the IPIC calculation reads them: a PPI revision dated by a month
// and year within the date's columns, a CPI recoding of row numbers joined by "+" within its
// columns. An arrived list with any other line is refused naming the line; the list as
// shipped passes (TheProgramsBlsFilesReadWhole).
TEST(DownloadedFileCheck, ACategoryListLineTheCalculationCannotReadIsRefusedNamingIt) {
  struct Case {
    const char* what;
    const char* name;
    const char* shipped;  // the line of the list as shipped
    const char* arrived;  // the line in its place
    const char* fault;    // "" when the list is taken
  };
  const char* ppiLine = "01110209     4/2017  011102";  // line 436
  const char* cpiLine = "103 SAF11    0 2 104+114+134+139+154+162 Food at home";  // line 95
  const Case cases[] = {
      {"a two-digit month", "catname.ppi", ppiLine, "01110209     12/2017 011102", ""},
      {"the year 10000", "catname.ppi", ppiLine, "01110209     12/31/10000 011102",
       "line 436 dates a revision \"12/31/10000\", which runs past the date's columns 14 to 20"},
      {"February 30", "catname.ppi", ppiLine, "01110209     02/30/2009 011102",
       "line 436 dates a revision \"02/30/2009\", a date that does not exist: February 2009 has no day 30"},
      {"text run on", "catname.ppi", ppiLine, "01110209     12/2017X 011102",
       "line 436 dates a revision \"12/2017X\", which runs past the date's columns 14 to 20"},
      {"a letter in the date", "catname.ppi", ppiLine, "01110209     4/2017X 011102",
       "line 436 dates a revision \"4/2017X\", which is no month and year"},
      {"rows of one row less", "catname.cpi", cpiLine, "103 SAF11    0 2 104+114+134+139+154     Food at home", ""},
      {"a date among the rows", "catname.cpi", cpiLine, "103 SAF11    0 2 104+1D3112/2009+154+162 Food at home",
       "line 95 holds the recoding \"104+1D3112/2009+154+162\", which is no rows joined by \"+\""},
      {"rows run into the name", "catname.cpi", cpiLine, "103 SAF11    0 2 104+114+134+139+154+1622Food at home",
       "line 95 holds the recoding \"104+114+134+139+154+1622Food\", which runs past its columns 18 to 40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string shipped = SampleFile(c.name);
    ASSERT_NE(shipped.find(std::string("\r\n") + c.shipped + "\r\n"), std::string::npos);
    EXPECT_EQ(DownloadedFileFault(Replaced(shipped, c.shipped, c.arrived), c.name), c.fault);
  }
}

}  // namespace
}  // namespace tw
