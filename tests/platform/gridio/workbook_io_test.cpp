/*
 * Tests saving a WorkbookGrid as a workbook file and reading .xlsx and .xls files back, including
 * damaged, oversized and foreign ones. Most tests build their input in memory or in a TempDir,
 * pass it through WriteWorkbook, WorkbookToXlsx, ReadWorkbook or ReadWorkbookBytes, and compare
 * the result cell by cell or as one text dump. Failure tests check three things together: the
 * error reported, the old file on disk, and the grid that was to be filled. The hooks and limits
 * in gridio_detail are returned by reference and outlive a test, so a test that changes one in
 * this process has to put it back before the next test runs.
 */
#include "platform/gridio/workbook_io.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xlsxwriter.h>
#include <zip.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/basic/encoding.h"
#include "platform/fs/textfile.h"
#include "platform/gridio/column_width.h"
#include "platform/gridio/xlsx_reader.h"
#include "platform/gridio/zip_util.h"
#include "platform/gridio/zip_writer.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/platform/gridio/biff8_writer.h"
#include "tests/platform/gridio/sample_book.h"
#include "tests/support/file_size_limit.h"

namespace tw {
namespace {

using testing::Biff8Cell;
using testing::Biff8Sheet;
using testing::Biff8Writer;
using testing::TempDir;

// Turns a reference text into ranges so that two spellings of the same area compare equal. An
// empty text means no ranges and is answered here, without calling the parser.
std::vector<GridRange> Ranges(const String& text) {
  return text.empty() ? std::vector<GridRange>{} : ParseGridReference(text);
}

// Everything the model holds that a workbook file carries, sheet by sheet.
void ExpectSameBook(const WorkbookGrid& a, const WorkbookGrid& b) {
  // ASSERT leaves this helper at once, which matters because the loop below uses the sheet count
  // of a to index b as well. It ends only the helper: the calling test goes on with its next
  // statement.
  ASSERT_EQ(a.NumSheets(), b.NumSheets());
  for (Long s = 1; s <= a.NumSheets(); ++s) {
    SCOPED_TRACE("sheet " + std::to_string(s));
    const GridSheet& x = a.SheetData(s);
    const GridSheet& y = b.SheetData(s);
    EXPECT_EQ(x.Name(), y.Name());
    // Takes the larger extent of the two sheets, so a cell that is formatted or filled in just one
    // of the books is still visited and reported.
    Long rows = std::max(x.LastFormattedRow(), y.LastFormattedRow());
    Long cols = std::max(x.LastFormattedCol(), y.LastFormattedCol());
    for (Long r = 1; r <= rows; ++r) {
      for (Long c = 1; c <= cols; ++c) {
        SCOPED_TRACE("cell " + GridColumnLetters(c) + std::to_string(r));
        const GridCell* cx = x.Cell(r, c);
        const GridCell* cy = y.Cell(r, c);
        // Cell can give null for a cell that holds nothing, and that counts as kEmpty here. A null
        // on one side and an empty cell object on the other are therefore the same.
        GridCellType tx = cx ? cx->type : GridCellType::kEmpty;
        GridCellType ty = cy ? cy->type : GridCellType::kEmpty;
        // Must stop on a mismatch: once the types agree, a number or text type on one side proves
        // that both pointers are set, and the dereferences below rely on that.
        ASSERT_EQ(tx, ty);
        if (tx == GridCellType::kNumber) {
          // Compares the doubles exactly, so a number that loses even its last bit on the way
          // through the file's decimal text is reported.
          EXPECT_EQ(cx->number, cy->number);
        }
        if (tx == GridCellType::kText) {
          EXPECT_EQ(cx->text, cy->text);
        }
        // Style ids belong to the book that handed them out and may differ after a reload, so each
        // id is looked up in its own book and the styles themselves are compared.
        EXPECT_EQ(a.StyleById(x.EffectiveStyleId(r, c)), b.StyleById(y.EffectiveStyleId(r, c)));
        EXPECT_EQ(a.DisplayText(s, r, c), b.DisplayText(s, r, c));
      }
    }
    // Fixed bounds of 40 columns and 200 rows reach past the used cells of a small sheet, so a
    // width, height or hidden flag set on an empty column or row is checked too. A setting beyond
    // these bounds is not compared.
    for (Long c = 1; c <= 40; ++c) {
      EXPECT_EQ(x.ColWidth(c), y.ColWidth(c)) << "column " << c;
      EXPECT_EQ(x.ColHidden(c), y.ColHidden(c)) << "column " << c;
    }
    for (Long r = 1; r <= 200; ++r) {
      EXPECT_EQ(x.RowHeight(r), y.RowHeight(r)) << "row " << r;
      EXPECT_EQ(x.RowHidden(r), y.RowHidden(r)) << "row " << r;
    }
    EXPECT_EQ(x.FrozenRowCount(), y.FrozenRowCount());
    EXPECT_EQ(x.FrozenColCount(), y.FrozenColCount());
    EXPECT_EQ(x.ZoomPercent(), y.ZoomPercent());
    const GridPrintSettings& p = x.Print();
    const GridPrintSettings& q = y.Print();
    EXPECT_EQ(p.header_text, q.header_text);
    EXPECT_EQ(p.footer_text, q.footer_text);
    // Margins may pass through a decimal text or a unit conversion, so they are compared with the
    // few units in the last place that EXPECT_DOUBLE_EQ allows, unlike the cell numbers above.
    EXPECT_DOUBLE_EQ(p.margin_left, q.margin_left);
    EXPECT_DOUBLE_EQ(p.margin_right, q.margin_right);
    EXPECT_DOUBLE_EQ(p.margin_top, q.margin_top);
    EXPECT_DOUBLE_EQ(p.margin_bottom, q.margin_bottom);
    EXPECT_DOUBLE_EQ(p.header_margin, q.header_margin);
    EXPECT_DOUBLE_EQ(p.footer_margin, q.footer_margin);
    EXPECT_EQ(Ranges(p.print_range), Ranges(q.print_range));
    // Repeated titles are rows: compare the rows they name.
    auto rows_of = [](const String& t) {
      // Uses the first range alone and drops its columns: a title reference covering rows 1 to 3
      // gives {1, 3} whatever columns it names. No titles give {0, 0}, which cannot be mistaken
      // for a row since rows count from 1.
      auto r = Ranges(t);
      return r.empty() ? std::pair<Long, Long>{0, 0} : std::pair<Long, Long>{r[0].row1, r[0].row2};
    };
    EXPECT_EQ(rows_of(p.repeat_titles), rows_of(q.repeat_titles));
    EXPECT_EQ(p.landscape, q.landscape);
    EXPECT_EQ(p.paper_size, q.paper_size);
    EXPECT_EQ(p.fit_to_pages, q.fit_to_pages);
    // Just the settings of the mode in force are compared: the page counts when fitting to pages,
    // otherwise the scale. The values of the idle mode may differ between the books without
    // failing.
    if (p.fit_to_pages) {
      EXPECT_EQ(p.fit_pages_tall, q.fit_pages_tall);
      EXPECT_EQ(p.fit_pages_wide, q.fit_pages_wide);
    } else {
      EXPECT_EQ(p.fit_scale, q.fit_scale);
    }
    EXPECT_EQ(p.row_page_breaks, q.row_page_breaks);
  }
}

TEST(WorkbookIo, RoundTripKeepsEverythingTheModelHolds) {
  TempDir dir;
  WorkbookGrid book;
  testing::FillSampleBook(book);
  const String path = dir / "uccrates.xlp";
  // WriteWorkbook returns the path it really wrote. For .xlp that is the path given, in contrast
  // to .xls, which gets another name.
  EXPECT_EQ(WriteWorkbook(book, path, kWorkbookTypeDefault), path);

  WorkbookGrid back;
  // The screen's view of its grid is not part of the file and stays.
  back.SetShowColHeading(false);
  // These view settings are given values before the read and checked after it, so a reader that
  // replaced the whole grid object instead of just its book would be caught.
  back.SetSheetTabsMode(0);
  back.SetGridOptionI(true);
  back.SetPrintJobName("Report16");
  Integer type = 0;
  ReadWorkbook(back, path, type);
  EXPECT_EQ(type, kWorkbookTypeDefault);
  ExpectSameBook(book, back);
  EXPECT_FALSE(back.ShowColHeading());
  EXPECT_EQ(back.SheetTabsMode(), 0);
  EXPECT_TRUE(back.GridOptionI());
  EXPECT_EQ(back.PrintJobName(), "Report16");
  // The current sheet does travel with the file, unlike the view settings above. A freshly read
  // book counts as unmodified although reading has filled every cell of it.
  EXPECT_EQ(back.Sheet(), book.Sheet());
  EXPECT_FALSE(back.Modified());
}

// The sample book as the earlier writer stored it (libxlsxwriter's sheets mended after
// the fact) and as the writer stores it now read back to the same book.
TEST(WorkbookIo, EarlierWriterAndThisOneGiveTheSameBook) {
  TempDir dir;
  WorkbookGrid book;
  testing::FillSampleBook(book);
  WriteWorkbook(book, dir / "now.xlsx");
  WorkbookGrid now, earlier;
  Integer type = 0;
  ReadWorkbook(now, dir / "now.xlsx", type);
  // The fixture folder is a string literal supplied by the build, joined to the file name by
  // literal concatenation. The stored file is the fixed reference, so a change in what the writer
  // produces shows up as a difference from it.
  ReadWorkbook(earlier, TW_FIXTURES_DIR "/gridio/sample_book_pixel_widths_writer.xlsx", type);
  ExpectSameBook(earlier, now);
  EXPECT_EQ(earlier.Sheet(), now.Sheet());
}

// The parts the library writes of a workbook being saved (the client's figures) lie in no
// file of the temporary folder: a save killed while they are held leaves nothing there.
TEST(WorkbookIo, ASaveKilledWhileTheLibrarysPartsAreHeldLeavesNothingInTheTemporaryFolder) {
  TempDir dir;
  const std::string temporary = dir / "tmp";
  std::filesystem::create_directory(temporary);
  WorkbookGrid book;
  testing::FillSampleBook(book);
  // Empties the stdio buffers before the fork. Otherwise the child would start with a copy of
  // output still waiting in the parent and could print it a second time.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setenv("TMPDIR", temporary.c_str(), 1);
    // Set in the child only, whose memory is its own copy, so the parent's hook stays as it was.
    // SIGKILL cannot be caught, so no destructor or exit handler gets to tidy up. If the hook were
    // never called, the child would leave through _exit(0) and the signal check in the parent
    // would fail.
    gridio_detail::LibraryArchiveHookForTest() = [](const std::string&) { ::raise(SIGKILL); };
    (void)WorkbookToXlsx(book);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Proves that the child died inside the hook. An empty folder would mean nothing if the save had
  // simply finished or had ended with another error.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  EXPECT_TRUE(std::filesystem::is_empty(temporary));
  // Adds one failure with the path of each leftover, so a failed run tells which file was left.
  // With an empty folder the loop does nothing.
  for (const auto& left : std::filesystem::directory_iterator(temporary)) ADD_FAILURE() << left.path();
}

// Our sheets are deflated once each; the parts libxlsxwriter wrote are copied with their
// compressed bytes; every entry reads back with its checksum checked.
TEST(WorkbookIo, EachPartIsCompressedOnce) {
  WorkbookGrid book;
  testing::FillSampleBook(book);
  std::string library;
  // Keeps a copy of the library's own archive for comparison with the final one. The lambda refers
  // to a local string, so the hook is cleared as soon as the save is done.
  gridio_detail::LibraryArchiveHookForTest() = [&](const std::string& archive) { library = archive; };
  // The counters are shared by the whole process and may hold passes from earlier saves, so they
  // start from nothing here.
  gridio_detail::DeflatePassesForTest().clear();
  const std::string bytes = WorkbookToXlsx(book);
  gridio_detail::LibraryArchiveHookForTest() = nullptr;
  // Compares the entire map, which checks two things: each of the three sheets went through
  // deflate once, and no other part was deflated by our own code.
  EXPECT_EQ(gridio_detail::DeflatePassesForTest(),
            (std::map<std::string, int>{{"xl/worksheets/sheet1.xml", 1},
                                        {"xl/worksheets/sheet2.xml", 1},
                                        {"xl/worksheets/sheet3.xml", 1}}));

  std::map<std::string, gridio_detail::RawZipEntry> kept;
  for (const auto& e : gridio_detail::RawZipEntries(library)) kept[e.name] = e;
  const auto written = gridio_detail::RawZipEntries(bytes);
  // Equal counts here, together with finding each written name among the kept ones below, show
  // that no part was dropped or added on the way, as long as no name occurs twice.
  ASSERT_EQ(written.size(), kept.size());
  gridio_detail::ZipReader reader(bytes);
  for (const auto& e : written) {
    SCOPED_TRACE(e.name);
    ASSERT_TRUE(kept.count(e.name));
    // Method 8 is deflate in the zip format, so a part that was merely stored fails here.
    EXPECT_EQ(e.method, 8);
    EXPECT_EQ(e.flags & 0x0008, 0);  // sizes in the local header, no data descriptor
    const std::string data = reader.Read(e.name);
    EXPECT_EQ(data.size(), e.size);
    // Recomputes the checksum from the unpacked bytes, starting from zlib's initial value 0, and
    // compares it with the one recorded in the entry. This ties the header to the data
    // independently of the reader's own check.
    EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())), e.crc);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the name begins with the prefix. For every other part the compressed bytes must equal the
    // library's, which would hardly be so after unpacking and deflating again.
    if (e.name.rfind("xl/worksheets/", 0) != 0) {
      EXPECT_EQ(e.data, kept[e.name].data);
      EXPECT_EQ(e.crc, kept[e.name].crc);
    }
  }
  // Calibri is the default font of libxlsxwriter. Its absence shows that the book's own font took
  // the place of the default style as well, not just of the styles used by cells.
  EXPECT_NE(reader.Read("xl/styles.xml").find("<name val=\"Arial\"/>"), std::string::npos);
  EXPECT_EQ(reader.Read("xl/styles.xml").find("Calibri"), std::string::npos);
}

// A failure while compressing is a write failure: error 57 with the reason, the old file
// kept and no temporary file left.
TEST(WorkbookIo, ACompressionFailureKeepsTheOldFile) {
  TempDir dir;
  WorkbookGrid book;
  testing::FillSampleBook(book);
  // Clears the hook from a destructor, so it is reset even when an unexpected exception leaves the
  // test early. A hook left behind would make later saves in this process fail.
  struct HookReset {
    ~HookReset() { gridio_detail::DeflateFailureHookForTest() = nullptr; }
  } reset;
  for (int code : {Z_MEM_ERROR, Z_BUF_ERROR, Z_STREAM_ERROR}) {
    SCOPED_TRACE(code);
    dir.Write("report16.xlsx", "old workbook");
    // Fails the second sheet only and answers Z_OK for the rest, so the save breaks off in the
    // middle of the book and not at its first part. The code is captured by value because it
    // changes with each round.
    gridio_detail::DeflateFailureHookForTest() = [code](const std::string& part) {
      return part == "xl/worksheets/sheet2.xml" ? code : Z_OK;
    };
    try {
      WriteWorkbook(book, dir / "report16.xlsx");
      ADD_FAILURE() << "no error";
    } catch (const BasicError& e) {
      EXPECT_EQ(e.Number(), 57);
      // The message must carry both the part name and zlib's own text for the code, so the three
      // rounds expect three different messages.
      EXPECT_NE(std::string(e.what()).find("xl/worksheets/sheet2.xml cannot be compressed (" +
                                           std::string(zError(code)) + ")"),
                std::string::npos)
          << e.what();
    }
    EXPECT_EQ(dir.Read("report16.xlsx"), "old workbook");
    // Lists the whole folder, so a temporary file written beside the target would show up here as
    // a second name.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"report16.xlsx"});
  }
}

// The builder deflates part after part with one stream and one output room: a part larger
// than any before, an empty one, one at another level and one after a part whose deflate
// failed each read back whole, byte for byte, with their checksums.
TEST(WorkbookIo, PartsDeflatedOneAfterAnotherReadBackWhole) {
  // Resets the hook when the test ends by any path, as later saves would otherwise still consult
  // this one.
  struct HookReset {
    ~HookReset() { gridio_detail::DeflateFailureHookForTest() = nullptr; }
  } reset;
  gridio_detail::DeflateFailureHookForTest() = [](const std::string& part) {
    return part == "failed.xml" ? Z_BUF_ERROR : Z_OK;
  };
  // Markup-like text of a given size, different for every part.
  const auto text = [](std::size_t size, unsigned seed) {
    std::string t;
    t.reserve(size);
    unsigned x = seed;
    while (t.size() < size) {
      x = x * 1103515245u + 12345u;
      t += "<c r=\"A" + std::to_string(x % 997) + "\"><v>" + std::to_string(x >> 7) + "</v></c>";
    }
    // Cuts the text to the exact size, possibly in the middle of a tag. That does no harm because
    // these parts are compared as bytes and not parsed. For size 0 the loop does not run and the
    // text stays empty.
    t.resize(size);
    return t;
  };
  struct Part {
    const char* name;
    std::size_t size;
    int level;
  };
  // The order is the point of this table. Going from 300 to 400000 bytes makes the output room
  // grow, the empty and the 70000 byte parts follow with stale bytes possibly still in it, level 6
  // changes the stream's setting, and the last part has to work with a stream that has just
  // failed.
  const Part parts[] = {{"small.xml", 300, gridio_detail::kWorkbookDeflateLevel},
                        {"large.xml", 400000, gridio_detail::kWorkbookDeflateLevel},
                        {"empty.xml", 0, gridio_detail::kWorkbookDeflateLevel},
                        {"middle.xml", 70000, gridio_detail::kWorkbookDeflateLevel},
                        {"other_level.xml", 90000, 6},
                        {"failed.xml", 5000, gridio_detail::kWorkbookDeflateLevel},
                        {"after_failure.xml", 120000, gridio_detail::kWorkbookDeflateLevel}};
  gridio_detail::ZipBuilder zip;
  std::map<std::string, std::string> added;
  unsigned seed = 1;
  for (const Part& p : parts) {
    const std::string data = text(p.size, seed++);
    if (std::string(p.name) == "failed.xml") {
      // The failed part is left out of the expected map, and the loop goes on using the same
      // builder: an exception from one part must not spoil the archive.
      EXPECT_THROW(zip.AddDeflated(p.name, data, p.level), gridio_detail::ZipProblem);
      continue;
    }
    zip.AddDeflated(p.name, data, p.level);
    added[p.name] = data;
  }
  const std::string archive = zip.Finish();
  gridio_detail::ZipReader reader(archive);
  // Seven parts were offered and six are expected, so a half-written entry for failed.xml would be
  // noticed by this count even though nobody asks for it by name.
  EXPECT_EQ(reader.Names().size(), added.size());
  for (const auto& [name, data] : added) {
    SCOPED_TRACE(name);
    EXPECT_EQ(reader.Read(name), data);
  }
}

// A sheet whose part would pass the largest a workbook part may hold (here 1 MB) is
// refused, naming the sheet, as soon as its markup passes it; the old file stays.
TEST(WorkbookIo, ASheetBeyondTheLargestPartIsRefusedNamingIt) {
  // Puts the limit back to 0 however the test ends. With 1 MB still in force, later tests that
  // save larger sheets would be refused.
  struct LimitReset {
    ~LimitReset() { gridio_detail::SheetPartLimitForTest() = 0; }
  } reset;
  // 1 << 20 is 1048576 bytes, small enough to reach with a few full cells.
  gridio_detail::SheetPartLimitForTest() = 1 << 20;
  TempDir dir;
  dir.Write("notes.xlsx", "old workbook");
  WorkbookGrid book;
  book.SetSheetName(1, "Notes");
  const String text(32767, 'x');  // the most a cell keeps
  // 31 cells of 32767 characters make 1015777 bytes, which leaves 32799 for the markup around
  // them. A 32nd cell brings the text alone to 1048544, just 32 bytes short of the limit, so the
  // markup is what takes the sheet over it.
  for (Long r = 1; r <= 31; ++r) book.SetTextRC(r, 1, text);
  EXPECT_NO_THROW(WriteWorkbook(book, dir / "notes.xlsx"));  // within
  // The save that succeeded has replaced the file, so the old content is put back before the one
  // that has to fail.
  dir.Write("notes.xlsx", "old workbook");
  book.SetTextRC(32, 1, text);
  try {
    WriteWorkbook(book, dir / "notes.xlsx");
    ADD_FAILURE() << "no error";
  } catch (const BasicError& e) {
    EXPECT_EQ(e.Number(), 57);
    EXPECT_NE(std::string(e.what()).find("the sheet Notes holds too much for one workbook: its cells take more than 1 MB"),
              std::string::npos)
        << e.what();
  }
  EXPECT_EQ(dir.Read("notes.xlsx"), "old workbook");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"notes.xlsx"});
}

TEST(WorkbookIo, ColumnWidthsSurviveExcelsUnit) {
  // Walks every width from 0 to 255 characters in steps of 1/256, which makes 65281 values. Each
  // must return unchanged, otherwise a column would drift a little with each save and load. ASSERT
  // stops at the first bad width instead of reporting thousands.
  for (Long w = 0; w <= 255 * 256; ++w) {
    ASSERT_EQ(ExcelWidthToGridWidth(GridWidthToExcelWidth(w)), w);
  }
  // Excel's own figure for its default 8.43 characters.
  EXPECT_DOUBLE_EQ(GridWidthToExcelWidth(2158), 9.140625);
  // The component's widths: characters, or the grid's twips figures.
  EXPECT_EQ(ComponentWidthToGridWidth(12.0), 12 * 256);
  EXPECT_EQ(ComponentWidthToGridWidth(9.5), 9 * 256 + 128);
  EXPECT_EQ(ComponentWidthToGridWidth(1050.0), 10 * 256);  // 105 twips a character
  EXPECT_EQ(ComponentWidthToGridWidth(-3), 0);
}

TEST(WorkbookIo, XlsNameIsWrittenAsXlsx) {
  TempDir dir;
  WorkbookGrid book;
  book.SetTextRC(1, 1, "x");
  // The Excel 5 type is accepted, but the data goes to a name with an x added. The returned path
  // tells the caller where the file really is.
  EXPECT_EQ(WriteWorkbook(book, dir / "Report16.xls", kWorkbookTypeExcel5), dir / "Report16.xlsx");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"Report16.xlsx"});
  // The extension is matched without regard to case and the x is simply appended, so .XLS becomes
  // .XLSx. Folder, separators and the case of the name stay as they were, and names that do not
  // end in .xls pass through unchanged.
  EXPECT_EQ(WorkbookWritePath("C:\\CO\\REPORT19.XLS"), "C:\\CO\\REPORT19.XLSx");
  EXPECT_EQ(WorkbookWritePath("poolcc.xlp"), "poolcc.xlp");
  EXPECT_EQ(WorkbookWritePath("a.xlsx"), "a.xlsx");
  try {
    // A type number that the writer does not know is refused as an invalid argument. FAIL returns
    // from the test and does not throw, so a missing error is not swallowed by the catch below.
    WriteWorkbook(book, dir / "x.xlsx", 3);
    FAIL();
  } catch (const BasicError& e) {
    EXPECT_EQ(e.Number(), kGridErrInvalidArgument);
  }
}

TEST(WorkbookIo, WriteReplacesAtomicallyAndKeepsOldFileOnFailure) {
  TempDir dir;
  WorkbookGrid book;
  book.SetTextRC(1, 1, "new");
  dir.Write("conslist.xlp", "old content");
  WriteWorkbook(book, dir / "conslist.xlp");
  WorkbookGrid back;
  Integer type = 0;
  ReadWorkbook(back, dir / "conslist.xlp", type);
  EXPECT_EQ(back.TextRC(1, 1), "new");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"conslist.xlp"});  // no temporary file left

  // A read-only target is not replaced (for root too: the attribute is checked); a write
  // failing half-way (a full disk) leaves the old file; a missing folder is reported.
  dir.Write("ro.xlp", "old");
  ::chmod((dir / "ro.xlp").c_str(), 0444);
  try {
    WriteWorkbook(book, dir / "ro.xlp");
    FAIL();
  } catch (const BasicError& e) {
    // A read-only target gives 75, which keeps it apart from 57 and 61 for a write that broke off
    // and from 76 for a folder that is not there.
    EXPECT_EQ(e.Number(), 75);
  }
  EXPECT_EQ(dir.Read("ro.xlp"), "old");
  // The letters come from the generator's higher bits, because the low bits of such a generator
  // repeat after a short cycle and would compress well. 26 equally likely letters carry about 4.7
  // bits each, so 20000 of them need over 11000 bytes even when deflated, far beyond the limit of
  // 1000 set below.
  std::string noise;  // text that does not compress, so the new file is large
  for (unsigned v = 12345; noise.size() < 20000;) {
    v = v * 1103515245u + 12345u;
    noise += static_cast<char>('A' + (v >> 16) % 26);
  }
  book.SetTextRC(2, 2, noise);
  try {
    // Runs just this save under a file size limit of 1000 bytes, so the write breaks off after it
    // has begun, as it would on a full disk.
    test_support::WithFileSizeLimit(1000, [&] { WriteWorkbook(book, dir / "conslist.xlp"); });
    FAIL();
  } catch (const BasicError& e) {
    EXPECT_TRUE(e.Number() == 61 || e.Number() == 57) << e.Number();  // disk full or device error
  }
  // The file must still hold the first save: "new" is there, and the large text, set in the grid
  // after that save, has not reached it.
  ReadWorkbook(back, dir / "conslist.xlp", type);
  EXPECT_EQ(back.TextRC(1, 1), "new");
  EXPECT_EQ(back.TextRC(2, 2), "");
  try {
    WriteWorkbook(book, dir / "missing/x.xlp");
    FAIL();
  } catch (const BasicError& e) {
    EXPECT_EQ(e.Number(), 76);
  }
}

TEST(WorkbookIo, PathsAsTheProgramStoresThem) {
  TempDir dir;
  std::filesystem::create_directories(dir / "Acme");
  WorkbookGrid book;
  book.SetNumberRC(2, 2, 42);
  WriteWorkbook(book, dir.path() + "\\ACME\\PoolCC.xlp");
  WorkbookGrid back;
  Integer type = 0;
  ReadWorkbook(back, dir / "acme/poolcc.XLP", type);
  EXPECT_EQ(back.NumberRC(2, 2), 42);
}

// --- Damaged and foreign files ----------------------------------------------------------

std::string ZipWith(const std::vector<std::pair<std::string, std::string>>& entries) {
  TempDir dir;
  std::string path = dir / "z.zip";
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  for (const auto& [name, data] : entries) {
    // The last argument, 0, leaves the buffer in the caller's hands. libzip reads it only when the
    // archive is closed, so the entries have to stay alive and unchanged until zip_close has
    // returned.
    zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
    zip_file_add(z, name.c_str(), src, 0);
  }
  // The archive is written to disk here, which is why the file is read back only after this call.
  zip_close(z);
  return dir.Read("z.zip");
}

// Uses 200 text rows so that the file has enough body for the damage tests to cut it and to change
// bytes at many different places.
std::string ValidXlsx() {
  WorkbookGrid book;
  for (Long r = 1; r <= 200; ++r) book.SetTextRC(r, 1, "line " + std::to_string(r));
  return WorkbookToXlsx(book);
}

TEST(WorkbookIo, DamagedFilesAreRefusedAndTheGridKeepsItsBook) {
  const std::string valid = ValidXlsx();
  // The relationships are in order and lead to the workbook part, which then ends in the middle of
  // an attribute. The reader thus recognises a workbook and must call it damaged, not something
  // that is no workbook.
  std::string bad_xml = ZipWith({{"[Content_Types].xml", "<Types/>"},
                                 {"_rels/.rels",
                                  "<Relationships><Relationship Id=\"r\" Type=\"http://x/officeDocument\" "
                                  "Target=\"xl/workbook.xml\"/></Relationships>"},
                                 {"xl/workbook.xml", "<workbook><sheets><sheet name="}});
  // Keeps the first 512 bytes, the header block of a compound file. The signature is right, but
  // nothing the header points to exists.
  std::string ole_header_only = Biff8Writer::Compound("").substr(0, 512);
  // One bad file: the name it is stored under, its content, and a phrase the error has to contain.
  // The phrase separates a broken workbook from a file that was never one and from an empty file.
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  };
  // The file name gives no protection: text stored as .xlsx is judged by its content. The grid
  // format case passes its length of 13 explicitly, since the bytes contain zeros at which a plain
  // literal would end.
  const std::vector<Case> cases = {
      {"truncated.xlsx", valid.substr(0, valid.size() / 2), "damaged"},
      {"nobook.xlsx", ZipWith({{"hello.txt", "hello"}}), "not an Excel workbook"},
      {"badxml.xlsx", bad_xml, "damaged"},
      {"text.xlsx", "Name,Amount\r\nA,1\r\n", "not an Excel workbook"},
      {"old-grid-format.xlp", std::string("\x01\x02GRIDBOOK\0\0\x05", 13), "not an Excel workbook"},
      {"empty.xlsx", "", "empty"},
      {"ole-header.xls", ole_header_only, "damaged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.Write(c.name, c.bytes);
    WorkbookGrid grid;
    grid.SetSheetName(1, "Kept");
    grid.SetTextRC(3, 3, "still here");
    // 99 is a marker. It must still be there afterwards, which shows that a refused read does not
    // touch the caller's type either.
    Integer type = 99;
    try {
      ReadWorkbook(grid, dir / c.name, type);
      FAIL() << "no error";
    } catch (const WorkbookFileError& e) {
      EXPECT_EQ(e.Number(), kGridErrInvalidFile);
      // The description is the same short text for each of these files, while the path and the
      // particular reason are found in the detail.
      EXPECT_EQ(e.Description(), "Invalid file.");
      EXPECT_NE(e.Detail().find(dir / c.name), String::npos) << e.Detail();
      EXPECT_NE(e.Detail().find(c.says), String::npos) << e.Detail();
    }
    EXPECT_EQ(type, 99);
    EXPECT_EQ(grid.SheetName(1), "Kept");
    EXPECT_EQ(grid.TextRC(3, 3), "still here");
  }
}

// A workbook of one sheet whose part is `sheet`.
std::string XlsxOfSheet(const std::string& sheet) {
  return ZipWith({{"_rels/.rels",
                   "<Relationships><Relationship Id=\"r\" Type=\"http://x/officeDocument\" "
                   "Target=\"xl/workbook.xml\"/></Relationships>"},
                  {"xl/workbook.xml",
                   "<workbook xmlns:r=\"http://r\"><sheets><sheet name=\"S\" r:id=\"s1\"/></sheets></workbook>"},
                  {"xl/_rels/workbook.xml.rels",
                   "<Relationships><Relationship Id=\"s1\" Type=\"http://x/worksheet\" "
                   "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
                  {"xl/worksheets/sheet1.xml", sheet}});
}

// The cells of the first sheet, "row,col=value" each.
std::string CellsRead(const WorkbookData& data) {
  std::string out;
  for (const WorkbookCellData& c : data.sheets.at(0).cells) {
    out += (out.empty() ? "" : " ") + std::to_string(c.row) + "," + std::to_string(c.col) + "=";
    std::ostringstream number;
    number << c.number;
    out += c.type == GridCellType::kNumber ? number.str() : c.text;
  }
  return out;
}

// A sheet's rows are parsed in pieces cut between rows: whatever stands between or inside the
// rows (comments, CDATA, instructions, quoted ">" and "/>", prefixes) is read as one document
// would read it, what follows the rows is still read, and damage across a cut is refused.
TEST(WorkbookIo, SheetRowsReadInPiecesAsOneDocument) {
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  // Stands after the rows in most well-formed cases. Its right margin of 0.5 is looked for at the
  // end, to show that parsing went on past the last piece.
  const std::string tail = "<pageMargins left=\"0.25\" right=\"0.5\" top=\"1\" bottom=\"1\" header=\"0\" footer=\"0\"/>";
  std::string many, many_read;
  // Row r holds r * 10 in column B, so row 3 contributes "3,2=30". Forty such rows are enough to
  // be split into many pieces at the small sizes tried below.
  for (int r = 1; r <= 40; ++r) {
    many += "<row r=\"" + std::to_string(r) + "\"><c r=\"B" + std::to_string(r) + "\"><v>" + std::to_string(r * 10) +
            "</v></c></row>\r\n";
    many_read += (r == 1 ? "" : " ") + std::to_string(r) + ",2=" + std::to_string(r * 10);
  }
  // Serves as a marker in the cells field: a case with this text expects an error and not a list
  // of cells.
  const std::string refused = "refused as not well-formed";
  struct Case {
    const char* what;
    std::string sheet;
    std::string cells;
  };
  // The first case hides row and sheetData tags in a comment, a CDATA section, an instruction and
  // attribute values, none of which may be taken for a cut or the end of the rows. In the prefixed
  // case, the row and cell without references follow row 5 and so become 6,1, while the second
  // sheetData with row 7 is ignored. The last three are ill-formed, and cutting between rows must
  // not hide that.
  const std::vector<Case> cases = {
      {"rows between comments, CDATA and instructions",
       declaration + "<worksheet><sheetData>"
                     "<!-- <row r=\"9\"><c r=\"A9\"><v>9</v></c></row></sheetData> -->"
                     "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t><![CDATA[</row>'[</sheetData><x>]]></t></is></c></row>"
                     "<?note </sheetData> ?>"
                     "<row r=\"2\" x=\"a>b/>\" y='\"/>'><c r=\"A2\"><v>2</v></c><c r=\"B2\" t=\"inlineStr\"><is><t>&lt;&amp;&gt;</t></is></c></row>"
                     "<row r=\"3\"/>"
                     "<row r=\"4\"><c r=\"A4\"><v>4</v></c></row>"
                     "</sheetData>" + tail + "</worksheet>",
       "1,1=</row>'[</sheetData><x> 2,1=2 2,2=<&> 4,1=4"},
      {"prefixed names, a document type and a second sheetData passed over",
       "<!DOCTYPE x:worksheet [ <!ENTITY e \"<sheetData>]>\"> ]>"
       "<x:worksheet xmlns:x=\"http://x\"><x:sheetPr/><x:sheetData>"
       "<x:row r=\"5\"><x:c r=\"C5\"><x:v>5</x:v></x:c></x:row>"
       "<x:row><x:c><x:v>6</x:v></x:c></x:row>"
       "</x:sheetData><x:sheetData><x:row r=\"7\"><x:c r=\"A7\"><x:v>7</x:v></x:c></x:row></x:sheetData></x:worksheet>",
       "5,3=5 6,1=6"},
      {"many rows", declaration + "<worksheet><sheetData>" + many + "</sheetData>" + tail + "</worksheet>", many_read},
      {"no rows", "<worksheet><sheetData/>" + tail + "</worksheet>", ""},
      {"empty rows", "<worksheet><sheetData></sheetData>" + tail + "</worksheet>", ""},
      {"a row left open before a cut",
       "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c><row r=\"2\"><c r=\"A2\"><v>2</v></c></row></sheetData></worksheet>",
       refused},
      {"an end tag that closes nothing", "<worksheet><sheetData><row r=\"1\"></row></c></sheetData></worksheet>", refused},
      {"rows never closed", "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>", refused},
  };
  // The piece size is a setting of the process reached by reference. Its normal value is kept both
  // to be tried as the third size and to be put back at the end.
  const std::size_t kept = gridio_detail::SheetRowPieceBytes();
  // A size of 1 byte cuts as often as the rows allow, 48 lets short rows gather in one piece, and
  // the last is the size in normal use. Each case must give the same answer at all three, since
  // where the cuts fall may not matter.
  for (const std::size_t piece : {std::size_t{1}, std::size_t{48}, kept}) {
    gridio_detail::SheetRowPieceBytes() = piece;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece) + " bytes");
      if (c.cells == refused) {
        try {
          ReadWorkbookBytes(XlsxOfSheet(c.sheet), "pieces.xlsx");
          ADD_FAILURE() << "read without an error";
        } catch (const WorkbookFileError& e) {
          // The message names the workbook and the part but no piece, so it too is the same
          // whatever the piece size is.
          EXPECT_NE(e.Detail().find("pieces.xlsx is damaged and cannot be read: the part xl/worksheets/sheet1.xml is "
                                    "not well-formed"),
                    String::npos)
              << e.Detail();
        }
        continue;
      }
      const WorkbookData data = ReadWorkbookBytes(XlsxOfSheet(c.sheet), "pieces.xlsx");
      EXPECT_EQ(CellsRead(data), c.cells);
      // Cases without the tail, such as the prefixed one, have no margins to check and are left
      // out here.
      if (c.sheet.find(tail) != std::string::npos) {
        EXPECT_DOUBLE_EQ(data.sheets.at(0).print.margin_right, 0.5) << "what follows the rows";
      }
    }
  }
  gridio_detail::SheetRowPieceBytes() = kept;
}

// A sheet part in another encoding than UTF-8 is read as before: Latin-1 as its declaration
// says, UTF-16 whole.
TEST(WorkbookIo, SheetRowsInOtherEncodings) {
  // The single byte E9 is é in Latin-1 but is no complete character in UTF-8. Reading it correctly
  // therefore shows that the encoding named in the declaration was followed.
  const std::string rows = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Caf\xE9</t></is></c></row>"
                           "<row r=\"2\"><c r=\"A2\"><v>2</v></c></row></sheetData></worksheet>";
  // Begins with the little-endian byte order mark FF FE. Each character that follows is ASCII, so
  // adding a zero byte after it gives its UTF-16 form.
  std::string utf16 = "\xFF\xFE";
  for (char ch : std::string("<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>7</v></c></row></sheetData></worksheet>")) {
    utf16 += ch;
    utf16 += '\0';
  }
  const std::size_t kept = gridio_detail::SheetRowPieceBytes();
  // Uses the smallest piece size, so the rows would be cut wherever cutting is possible, also in
  // these encodings.
  gridio_detail::SheetRowPieceBytes() = 1;
  EXPECT_EQ(CellsRead(ReadWorkbookBytes(XlsxOfSheet("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + rows), "l.xlsx")),
            "1,1=Caf\xE9 2,1=2");
  EXPECT_EQ(CellsRead(ReadWorkbookBytes(XlsxOfSheet(utf16), "u.xlsx")), "1,1=7");
  gridio_detail::SheetRowPieceBytes() = kept;
}

// A workbook of one sheet whose part is `sheet`, with three cell formats (General, a date,
// "0.00"), two shared strings and the 1904 date system when asked.
// `calcPr`: the workbook's calculation settings element, if any.
std::string XlsxOfStyledSheet(const std::string& sheet, bool date1904, const std::string& calcPr = "") {
  return ZipWith({{"_rels/.rels",
                   "<Relationships><Relationship Id=\"r\" Type=\"http://x/officeDocument\" "
                   "Target=\"xl/workbook.xml\"/></Relationships>"},
                  {"xl/workbook.xml", std::string("<workbook xmlns:r=\"http://r\">") +
                                          (date1904 ? "<workbookPr date1904=\"1\"/>" : "") +
                                          "<sheets><sheet name=\"S\" r:id=\"s1\"/></sheets>" + calcPr + "</workbook>"},
                  {"xl/_rels/workbook.xml.rels",
                   "<Relationships><Relationship Id=\"s1\" Type=\"http://x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                   "<Relationship Id=\"st\" Type=\"http://x/styles\" Target=\"styles.xml\"/>"
                   "<Relationship Id=\"ss\" Type=\"http://x/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
                  {"xl/styles.xml",
                   "<styleSheet><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"2\"/></cellXfs></styleSheet>"},
                  {"xl/sharedStrings.xml", "<sst><si><t>first</t></si><si><r><t>sec</t></r><r><t>ond</t></r></si></sst>"},
                  {"xl/worksheets/sheet1.xml", sheet}});
}

// Everything read from the first sheet, one line per kind.
std::string SheetRead(const WorkbookData& data) {
  const WorkbookSheetData& s = data.sheets.at(0);
  std::ostringstream out;
  out << "cells";
  for (const WorkbookCellData& c : s.cells) {
    out << " " << c.row << "," << c.col << (c.type == GridCellType::kNumber ? "#" : c.type == GridCellType::kText ? "=" : "_");
    // The stream prints six significant digits, so the numbers in the cases are chosen to fit:
    // 45000.5 appears in full, while a seventh digit would be rounded away.
    if (c.type == GridCellType::kNumber) out << c.number;
    if (c.type == GridCellType::kText) out << c.text;
    out << "/" << c.style;
  }
  out << "\nlast " << s.last_row << "," << s.last_col << "\nwidths";
  for (const auto& [col, w] : s.col_widths) out << " " << col << ":" << w;
  out << "\ncol styles";
  for (const auto& [col, st] : s.col_styles) out << " " << col << ":" << st;
  out << "\nrow styles";
  for (const auto& [row, st] : s.row_styles) out << " " << row << ":" << st;
  out << "\nheights";
  for (const auto& [row, h] : s.row_heights) out << " " << row << ":" << h;
  out << "\nhidden cols";
  for (Long col : s.hidden_cols) out << " " << col;
  out << "\nhidden rows";
  for (Long row : s.hidden_rows) out << " " << row;
  out << "\nfrozen " << s.frozen_rows << "," << s.frozen_cols << " zoom " << s.zoom << (s.selected ? " selected" : "");
  const GridPrintSettings& p = s.print;
  out << "\nmargins " << p.margin_left << " " << p.margin_right << " " << p.margin_top << " " << p.margin_bottom << " "
      << p.header_margin << " " << p.footer_margin << "\npage " << (p.landscape ? "landscape" : "portrait") << " paper "
      << p.paper_size << " scale " << p.fit_scale << (p.fit_to_pages ? " fit " : " ") << p.fit_pages_wide << "x"
      << p.fit_pages_tall << "\nheader [" << p.header_text << "] footer [" << p.footer_text << "]\nbreaks";
  for (Long row : p.row_page_breaks) out << " " << row;
  return out.str();
}

// What a sheet part holds comes out of it whole: every kind of cell value, the formats the
// cells, rows and columns name, the layout and the print setup, read alike whether the rows are
// parsed whole or in pieces; a value no workbook holds is refused naming what is wrong.
TEST(WorkbookIo, ASheetPartIsReadWhole) {
  // What SheetRead prints for a sheet that says nothing of its layout. Cases that use it also
  // check that their cells have not disturbed the default margins, zoom, scale or page counts.
  const std::string noLayout =
      "\nwidths\ncol styles\nrow styles\nheights\nhidden cols\nhidden rows\nfrozen 0,0 zoom 100"
      "\nmargins 0.75 0.75 1 1 0.5 0.5\npage portrait paper 1 scale 100 1x1\nheader [] footer []\nbreaks";
  // Most refusals start with these words. The cases for formulas without a value do not, since
  // such a file is intact and the message tells the user how to save it again.
  const std::string damaged = "sheet.xlsx is damaged and cannot be read: ";
  // One sheet part and the exact text it must give. Successful reads and refusals share the same
  // field, so both kinds go through the same comparison.
  struct Case {
    const char* what;
    // In the 1904 system, day numbers start 1462 days later. A 100 in the date format therefore
    // becomes 1562, while the same 100 as General or 0.00 stays 100. The written date 1904-01-02
    // becomes 1463.
    bool date1904;
    // A cell without r takes the column after the one before it, and a row without r the next
    // number. A style the book lacks, such as s="9", falls back to 0. A blank is kept when it has
    // a style of its own, so the bare <c/> leaves nothing, and neither does the blank A70000 below
    // the grid's last row, although the number in C70000 is kept.
    std::string sheet;
    // _x0041_ is the file's escape for the character A, hence "inAline". The date 2024-02-29
    // becomes day 45351, and a date cell holding "soon" stays a text.
    std::string read;  // or the refusal
  };
  // Points become twips, so a height of 30.25 reads as 605, and only where customHeight is set.
  // Columns 255 to 999 end at 256, and a zoom of 5 or a scale of 401 falls back to 100. A break
  // after row 10 is kept as 11, the row that starts the new page, so 65535 gives 65536, while 0
  // and 65536 are dropped. The leading &C of a header goes, but &L stays.
  const std::vector<Case> cases = {
      {"every kind of cell value", false,
       "<worksheet><sheetData>"
       "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\" s=\"2\"><is><t>in_x0041_line</t></is></c>"
       "<c r=\"B1\" t=\"s\"><v>1</v></c><c t=\"s\"><v> 0 </v></c><c r=\"E1\" t=\"b\"><v>true</v></c>"
       "<c t=\"b\"><v>0</v></c><c t=\"str\"><v>=text</v></c><c t=\"e\"><v>#N/A</v></c></row>"
       "<row><c t=\"d\"><v>2024-02-29T00:00:00</v></c><c t=\"d\"><v>soon</v></c><c s=\"1\"><v>+45000.5</v></c>"
       "<c s=\"2\"><v> -1.25 </v></c><c s=\"2\"><v></v></c><c s=\"2\"/><c/><c s=\"9\"><v>3</v></c><c s=\"-1\"/></row>"
       "<row r=\"5\" spans=\"1:2\"><c r=\"IV5\"><v>1e3</v></c></row>"
       "<row r=\"70000\"><c r=\"A70000\" s=\"2\"/><c r=\"C70000\"><v>7</v></c></row>"
       "</sheetData></worksheet>",
       "cells 1,1=inAline/2 1,2=second/0 1,3=first/0 1,5=TRUE/0 1,6=FALSE/0 1,7==text/0 1,8=#N/A/0 2,1#45351/0 "
       "2,2=soon/0 2,3#45000.5/1 2,4#-1.25/2 2,5_/2 2,6_/2 2,8#3/0 5,256#1000/0 70000,3#7/0\nlast 70000,256" + noLayout},
      {"numbers in the 1904 date system", true,
       "<worksheet><sheetData><row r=\"1\"><c s=\"1\"><v>100</v></c><c s=\"2\"><v>100</v></c><c><v>100</v></c>"
       "<c t=\"d\"><v>1904-01-02</v></c></row></sheetData></worksheet>",
       "cells 1,1#1562/1 1,2#100/2 1,3#100/0 1,4#1463/0\nlast 1,4" + noLayout},
      {"the layout", false,
       "<worksheet><sheetViews><sheetView tabSelected=\"1\" zoomScale=\"150\"><pane xSplit=\"2\" ySplit=\"3\" "
       "state=\"frozen\"/></sheetView></sheetViews>"
       "<cols><col min=\"2\" max=\"3\" width=\"20\" hidden=\"1\" style=\"2\"/><col min=\"0\" max=\"1\" style=\"7\"/>"
       "<col min=\"255\" max=\"999\" width=\"1.5\"/></cols><sheetData>"
       "<row r=\"2\" customHeight=\"1\" ht=\"30.25\" hidden=\"true\" customFormat=\"1\" s=\"1\"/>"
       "<row r=\"3\" ht=\"50\" s=\"2\"/><row r=\"4\" customFormat=\"1\" s=\"5\" customHeight=\"1\"/>"
       "<row r=\"65537\" customHeight=\"1\" ht=\"999\" hidden=\"1\" customFormat=\"1\" s=\"1\"/>"
       "</sheetData></worksheet>",
       "cells\nlast 0,0\nwidths 2:4938 3:4938 255:224 256:224\ncol styles 2:2 3:2\nrow styles 2:1\nheights 2:605"
       "\nhidden cols 2 3\nhidden rows 2\nfrozen 3,2 zoom 150 selected\nmargins 0.75 0.75 1 1 0.5 0.5"
       "\npage portrait paper 1 scale 100 1x1\nheader [] footer []\nbreaks"},
      {"a view that is not frozen and a zoom no workbook has", false,
       "<worksheet><sheetViews><sheetView zoomScale=\"5\"><pane xSplit=\"2\" ySplit=\"3\" state=\"split\"/></sheetView>"
       "</sheetViews><sheetData/></worksheet>",
       "cells\nlast 0,0" + noLayout},
      {"frozen beyond the grid", false,
       "<worksheet><sheetViews><sheetView zoomScale=\"400\"><pane xSplit=\"999\" ySplit=\"-4\" state=\"frozenSplit\"/>"
       "</sheetView></sheetViews></worksheet>",
       "cells\nlast 0,0\nwidths\ncol styles\nrow styles\nheights\nhidden cols\nhidden rows\nfrozen 0,256 zoom 400"
       "\nmargins 0.75 0.75 1 1 0.5 0.5\npage portrait paper 1 scale 100 1x1\nheader [] footer []\nbreaks"},
      {"the print setup, fitted to pages", false,
       "<worksheet><sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr><sheetData><row r=\"1\"><c><v>1</v></c></row>"
       "</sheetData><pageMargins left=\"0.25\" right=\"0.5\" top=\"1.5\" bottom=\"2\" header=\"0.1\" footer=\"0.2\"/>"
       "<pageSetup orientation=\"landscape\" paperSize=\"5\" scale=\"80\" fitToWidth=\"2\" fitToHeight=\"0\"/>"
       "<headerFooter><oddHeader>&amp;CTitle &amp;A</oddHeader><oddFooter>&amp;LPage &amp;P</oddFooter></headerFooter>"
       "<rowBreaks><brk id=\"10\"/><brk id=\"0\"/><brk id=\"65536\"/><brk id=\"65535\"/></rowBreaks></worksheet>",
       "cells 1,1#1/0\nlast 1,1\nwidths\ncol styles\nrow styles\nheights\nhidden cols\nhidden rows\nfrozen 0,0 zoom 100"
       "\nmargins 0.25 0.5 1.5 2 0.1 0.2\npage landscape paper 5 scale 80 fit 2x0\nheader [Title &A] footer [&LPage &P]"
       "\nbreaks 11 65536"},
      {"the print setup at its scale", false,
       "<worksheet><pageMargins left=\"1\"/><pageSetup orientation=\"portrait\" scale=\"401\" fitToWidth=\"2\"/>"
       "<headerFooter><oddHeader>Plain</oddHeader></headerFooter></worksheet>",
       "cells\nlast 0,0\nwidths\ncol styles\nrow styles\nheights\nhidden cols\nhidden rows\nfrozen 0,0 zoom 100"
       "\nmargins 1 0.75 1 1 0.5 0.5\npage portrait paper 1 scale 100 1x1\nheader [Plain] footer []\nbreaks"},
      {"fitted to pages without a page setup", false,
       "<worksheet><sheetPr><pageSetUpPr fitToPage=\"true\"/></sheetPr><pageSetup scale=\"9\"/></worksheet>",
       "cells\nlast 0,0\nwidths\ncol styles\nrow styles\nheights\nhidden cols\nhidden rows\nfrozen 0,0 zoom 100"
       "\nmargins 0.75 0.75 1 1 0.5 0.5\npage portrait paper 1 scale 100 fit 1x1\nheader [] footer []\nbreaks"},
      {"a row numbered 0", false, "<worksheet><sheetData><row r=\"0\"/></sheetData></worksheet>",
       damaged + "a row number is out of range."},
      {"a row beyond any workbook", false, "<worksheet><sheetData><row r=\"1048577\"/></sheetData></worksheet>",
       damaged + "a row number is out of range."},
      {"a row taller than any workbook's", false,
       "<worksheet><sheetData><row r=\"1\" customHeight=\"1\" ht=\"409.6\"/></sheetData></worksheet>",
       damaged + "a row height is out of range."},
      {"a cell reference that is no reference", false,
       "<worksheet><sheetData><row r=\"1\"><c r=\"1A\"><v>1</v></c></row></sheetData></worksheet>",
       damaged + "the cell reference 1A is invalid."},
      {"a cell in the wrong row", false,
       "<worksheet><sheetData><row r=\"1\"><c r=\"A2\"><v>1</v></c></row></sheetData></worksheet>",
       damaged + "the cell A2 stands in the wrong row."},
      {"a shared string beyond the list", false,
       "<worksheet><sheetData><row r=\"1\"><c t=\"s\"><v>2</v></c></row></sheetData></worksheet>",
       damaged + "a cell refers to a missing shared string."},
      {"a shared string between two", false,
       "<worksheet><sheetData><row r=\"1\"><c t=\"s\"><v>0.5</v></c></row></sheetData></worksheet>",
       damaged + "a cell refers to a missing shared string."},
      // A formula saved without its value (as a program that does not calculate saves it) is
      // never a blank: a plain number is that number, any other formula refuses the workbook,
      // naming the sheet, the cell and the formula. A stored value stands, also an empty text.
      {"formulas with and without their values", false,
       "<worksheet><sheetData><row r=\"22\"><c r=\"C22\"><f>-47600</f></c><c><f>=176900</f><v></v></c>"
       "<c s=\"2\"><f> +1.5 </f></c><c><f>1E5</f></c><c><f>SUM(A1:C1)</f><v>129302</v></c>"
       "<c t=\"str\"><f>\"\"</f><v></v></c><c t=\"str\"><f>\"a\"</f><v>a</v></c></row></sheetData></worksheet>",
       "cells 22,3#-47600/0 22,4#176900/0 22,5#1.5/2 22,6#100000/0 22,7#129302/0 22,8=/0 22,9=a/0\nlast 22,9" +
           noLayout},
      {"a formula without its value", false,
       "<worksheet><sheetData><row r=\"24\"><c r=\"C24\"><f>SUM(C8:C22)</f></c></row></sheetData></worksheet>",
       "sheet.xlsx: cell C24 of the sheet \"S\" holds the formula =SUM(C8:C22) without its value, which this program "
       "does not work out. Open the workbook in the spreadsheet program and save it there, so that it keeps the value "
       "of every formula; then read it again."},
      {"a formula of text without its value", false,
       "<worksheet><sheetData><row r=\"2\"><c r=\"B2\" t=\"str\"><f>=A1&amp;\"x\"</f></c></row></sheetData></worksheet>",
       "sheet.xlsx: cell B2 of the sheet \"S\" holds the formula =A1&\"x\" without its value, which this program "
       "does not work out. Open the workbook in the spreadsheet program and save it there, so that it keeps the value "
       "of every formula; then read it again."},
      {"a shared formula without its value", false,
       "<worksheet><sheetData><row r=\"3\"><c r=\"A3\"><f t=\"shared\" si=\"0\"/></c></row></sheetData></worksheet>",
       "sheet.xlsx: cell A3 of the sheet \"S\" holds a formula shared with another cell without its value, which this "
       "program does not work out. Open the workbook in the spreadsheet program and save it there, so that it keeps "
       "the value of every formula; then read it again."},
      {"a number in brackets is a formula", false,
       "<worksheet><sheetData><row r=\"1\"><c><f>(47600)</f><v></v></c></row></sheetData></worksheet>",
       "sheet.xlsx: cell A1 of the sheet \"S\" holds the formula =(47600) without its value, which this program "
       "does not work out. Open the workbook in the spreadsheet program and save it there, so that it keeps the value "
       "of every formula; then read it again."},
      {"a sign alone is a formula", false,
       "<worksheet><sheetData><row r=\"1\"><c><f>--5</f></c></row></sheetData></worksheet>",
       "sheet.xlsx: cell A1 of the sheet \"S\" holds the formula =--5 without its value, which this program "
       "does not work out. Open the workbook in the spreadsheet program and save it there, so that it keeps the value "
       "of every formula; then read it again."},
      {"a number that is none", false,
       "<worksheet><sheetData><row r=\"1\"><c s=\"2\"><v>12,5</v></c></row></sheetData></worksheet>",
       damaged + "the cell value 12,5 is no number."},
  };
  const std::size_t kept = gridio_detail::SheetRowPieceBytes();
  // The smallest size and the normal one suffice here: this table is about values, and the markup
  // that makes cutting difficult has its own test.
  for (const std::size_t piece : {std::size_t{1}, kept}) {
    gridio_detail::SheetRowPieceBytes() = piece;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece) + " bytes");
      std::string read;
      try {
        read = SheetRead(ReadWorkbookBytes(XlsxOfStyledSheet(c.sheet, c.date1904), "sheet.xlsx"));
      } catch (const WorkbookFileError& e) {
        // The message takes the place of the dump, so a sheet refused by mistake, or one read
        // although it should be refused, shows up as a plain text difference.
        read = e.Detail();
      }
      EXPECT_EQ(read, c.read);
    }
  }
  gridio_detail::SheetRowPieceBytes() = kept;
}

// A plain-number formula is its number whatever value was stored with it (a program that does
// not calculate stores 0), with or without the request to recalculate. A workbook that asks to
// be recalculated when it is opened (as such a program saves it): the value stored with any
// other formula is not its value, and the workbook is refused, naming the sheet, the cell and
// the formula. Without the request the stored value of any other formula stands.
TEST(WorkbookIo, AFormulasStoredValueStandsUnlessTheWorkbookAsksToBeRecalculated) {
  const std::string noLayout =
      "\nwidths\ncol styles\nrow styles\nheights\nhidden cols\nhidden rows\nfrozen 0,0 zoom 100"
      "\nmargins 0.75 0.75 1 1 0.5 0.5\npage portrait paper 1 scale 100 1x1\nheader [] footer []\nbreaks";
  // The attribute fullCalcOnLoad="1" is the request itself. The cases below also try it as "true",
  // as "0" and without the element at all.
  const std::string recalculate = "<calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/>";
  // The shared end of the refusals in this test. The text before it names the cell and the
  // formula, and differs from case to case.
  const std::string refused = ", and the workbook asks to be recalculated when it is opened, so the value saved with "
                              "the formula is not its value; this program does not work the formula out. Open the "
                              "workbook in the spreadsheet program and save it there, so that it keeps the value of "
                              "every formula; then read it again.";
  // The stored values are wrong on purpose: C22 must give 47600 and not 0, and D22 -1.5 and not 7.
  // E22 is a plain 0 without a formula and has to stay 0, while F22 has no stored value and gets
  // 1000 from =1E3.
  const std::string numbers =
      "<worksheet><sheetData><row r=\"22\"><c r=\"C22\"><f>47600</f><v>0</v></c><c r=\"D22\" s=\"2\"><f> -1.5 </f>"
      "<v>7</v></c><c r=\"E22\"><v>0</v></c><c r=\"F22\"><f>=1E3</f></c></row></sheetData></worksheet>";
  // The stored 0 could be a true sum or a mere filler. The file alone cannot tell, so the request
  // to recalculate decides between reading 0 and refusing.
  const std::string sum =
      "<worksheet><sheetData><row r=\"24\"><c r=\"C24\"><f>SUM(C8:C22)</f><v>0</v></c></row></sheetData></worksheet>";
  // A number in quotes is a text formula and not a plain number, so it falls under the same rule
  // as the sum.
  const std::string text = "<worksheet><sheetData><row r=\"2\"><c r=\"B2\" t=\"str\"><f>\"47,600\"</f><v>47,600</v></c>"
                           "</row></sheetData></worksheet>";
  // A cell that shares a formula may carry just the index of it, with no text of its own. The
  // message therefore speaks of a shared formula instead of quoting one.
  const std::string shared = "<worksheet><sheetData><row r=\"3\"><c r=\"A3\"><f t=\"shared\" si=\"0\"/><v>5</v></c>"
                             "</row></sheetData></worksheet>";
  const std::string error = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"
                            "</row></sheetData></worksheet>";
  struct Case {
    const char* what;
    std::string calcPr, sheet;
    std::string read;  // or the refusal
  };
  // The same sheet appears with and without the request, so a different outcome can come from
  // nothing but the calcPr element. The plain numbers must give the same text under all four
  // settings.
  const std::vector<Case> cases = {
      {"plain-number formulas, no recalculation asked", "", numbers,
       "cells 22,3#47600/0 22,4#-1.5/2 22,5#0/0 22,6#1000/0\nlast 22,6" + noLayout},
      {"plain-number formulas, recalculation not asked", "<calcPr calcId=\"191029\" fullCalcOnLoad=\"0\"/>",
       numbers, "cells 22,3#47600/0 22,4#-1.5/2 22,5#0/0 22,6#1000/0\nlast 22,6" + noLayout},
      {"plain-number formulas worked out", recalculate, numbers,
       "cells 22,3#47600/0 22,4#-1.5/2 22,5#0/0 22,6#1000/0\nlast 22,6" + noLayout},
      {"recalculation asked as true", "<calcPr fullCalcOnLoad=\"true\"/>", numbers,
       "cells 22,3#47600/0 22,4#-1.5/2 22,5#0/0 22,6#1000/0\nlast 22,6" + noLayout},
      {"a sum with its stored value", "", sum, "cells 24,3#0/0\nlast 24,3" + noLayout},
      {"a sum to be recalculated", recalculate, sum,
       "sheet.xlsx: cell C24 of the sheet \"S\" holds the formula =SUM(C8:C22)" + refused},
      {"a text formula with its stored value", "", text, "cells 2,2=47,600/0\nlast 2,2" + noLayout},
      {"a text formula to be recalculated", recalculate, text,
       "sheet.xlsx: cell B2 of the sheet \"S\" holds the formula =\"47,600\"" + refused},
      {"a shared formula to be recalculated", recalculate, shared,
       "sheet.xlsx: cell A3 of the sheet \"S\" holds a formula shared with another cell" + refused},
      {"an error with its stored value", "", error, "cells 1,1=#DIV/0!/0\nlast 1,1" + noLayout},
      {"an error to be recalculated", recalculate, error,
       "sheet.xlsx: cell A1 of the sheet \"S\" holds the formula =1/0" + refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string read;
    try {
      read = SheetRead(ReadWorkbookBytes(XlsxOfStyledSheet(c.sheet, false, c.calcPr), "sheet.xlsx"));
    } catch (const WorkbookFileError& e) {
      read = e.Detail();
    }
    EXPECT_EQ(read, c.read);
  }
}

// A workbook written by a spreadsheet library that does not calculate: it stores 0 for every
// formula and asks to be recalculated. Read from its file, as every screen reads one.
TEST(WorkbookIo, AWorkbookOfALibraryThatDoesNotCalculateIsReadAsItsFormulasSay) {
  TempDir dir;
  // Must return nothing, because the ASSERT macros inside it use a bare return. They leave the
  // lambda only, so the callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
  const auto write = [&](const std::string& path, const char* c24) {
    lxw_workbook* wb = workbook_new(path.c_str());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "IPIC Data");
    worksheet_write_string(ws, 21, 0, "1215", nullptr);
    // The library counts rows and columns from 0, so 21, 2 is the cell C22.
    worksheet_write_formula(ws, 21, 2, "=47600", nullptr);
    worksheet_write_formula(ws, 22, 2, "=-1.5", nullptr);
    if (c24 != nullptr) worksheet_write_formula(ws, 23, 2, c24, nullptr);
    // Closing writes the file and frees the workbook, so wb and ws may not be used after this
    // line.
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    // What makes the fixture: a stored 0 and the request to recalculate.
    const std::string bytes = ReadFileBytes(path, kMaxWorkbookFileBytes);
    gridio_detail::ZipReader zip(bytes);
    // Checks that the library really stored a 0 and, below, that it asked for a recalculation. If
    // it behaved otherwise, the reads that follow would pass without having tested anything.
    ASSERT_NE(zip.Read("xl/worksheets/sheet1.xml").find("<f>47600</f><v>0</v>"), std::string::npos);
    ASSERT_NE(zip.Read("xl/workbook.xml").find("fullCalcOnLoad=\"1\""), std::string::npos);
  };
  const std::string plain = dir / "plain.xlsx";
  ASSERT_NO_FATAL_FAILURE(write(plain, nullptr));
  WorkbookGrid grid;
  Integer type = 0;
  ReadWorkbook(grid, plain, type);
  EXPECT_EQ(grid.NumberRC(22, 3), 47600);
  EXPECT_EQ(grid.NumberRC(23, 3), -1.5);
  EXPECT_EQ(grid.TextRC(22, 1), "1215");

  const std::string summed = dir / "summed.xlsx";
  // Adds a real formula in C24 to the two plain numbers. This one cell is enough to have the whole
  // workbook refused.
  ASSERT_NO_FATAL_FAILURE(write(summed, "=SUM(C8:C23)"));
  try {
    ReadWorkbook(grid, summed, type);
    FAIL() << "read";
  } catch (const WorkbookFileError& e) {
    EXPECT_EQ(e.Detail(), summed + ": cell C24 of the sheet \"IPIC Data\" holds the formula =SUM(C8:C23), and the "
                                   "workbook asks to be recalculated when it is opened, so the value saved with the "
                                   "formula is not its value; this program does not work the formula out. Open the "
                                   "workbook in the spreadsheet program and save it there, so that it keeps the value "
                                   "of every formula; then read it again.");
  }
  EXPECT_EQ(grid.NumberRC(22, 3), 47600);  // the grid keeps the book it held
}

// Cut short or altered anywhere, a workbook is either read or refused with a message.
TEST(WorkbookIo, DamageAnywhereIsReportedNeverACrash) {
  const std::string xlsx = ValidXlsx();
  std::vector<Biff8Cell> cells;
  for (int r = 0; r < 100; ++r) cells.push_back({Biff8Cell::kNumber, r, 1, r + 0.5, ""});
  const std::string xls = Biff8Writer::Workbook({{"Data", cells}});
  int refused = 0;
  // Catches WorkbookFileError alone. An exception of another type passes through and fails the
  // test, so damage has to come out either as a read book or as this one error. The counter is
  // raised for each refusal.
  auto attempt = [&](const std::string& bytes) {
    try {
      ReadWorkbookBytes(bytes, "damaged.xlp");
    } catch (const WorkbookFileError& e) {
      EXPECT_NE(e.Detail().find("damaged.xlp"), String::npos);
      ++refused;
    }
  };
  // Five cuts for each of the two files. The shortest keeps 9 bytes, just over the 8 bytes of a
  // compound file signature, and the longest lacks only the last byte. All ten must be refused,
  // which the count after the loop checks.
  for (const std::string* file : {&xlsx, &xls})
    for (size_t cut : {size_t{9}, file->size() / 10, file->size() / 3, file->size() / 2, file->size() - 1})
      attempt(file->substr(0, cut));
  EXPECT_EQ(refused, 10);
  // Starts behind the fixed 30 bytes of the first entry's header and moves on by a 23rd of the
  // file. XOR with 0x5A changes the byte whatever it was. The number of refusals is not checked
  // here, since some bytes can change without making the workbook unreadable.
  for (size_t at = 40; at < xlsx.size(); at += xlsx.size() / 23) {
    std::string flipped = xlsx;
    flipped[at] = static_cast<char>(flipped[at] ^ 0x5A);
    attempt(flipped);
  }
}

TEST(WorkbookIo, MoreRowsThanTheGridHoldsIsAnInvalidCellReference) {
  TempDir dir;
  std::string path = dir / "big.xlsx";
  lxw_workbook* wb = workbook_new(path.c_str());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Data");
  worksheet_write_number(ws, 0, 0, 1, nullptr);
  // Index 70000 is row 70001, more than the 65536 rows of the grid. The file is sound, so this is
  // reported as a cell reference the grid cannot take and not as an invalid file.
  worksheet_write_number(ws, 70000, 0, 2, nullptr);
  ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
  WorkbookGrid grid;
  grid.SetTextRC(1, 1, "before");
  Integer type = 0;
  try {
    ReadWorkbook(grid, path, type);
    FAIL();
  } catch (const BasicError& e) {
    EXPECT_EQ(e.Description(), "Invalid cell reference.");
  }
  EXPECT_EQ(grid.TextRC(1, 1), "before");
  // The data itself is read: the caller can tell how many rows there are.
  WorkbookData data = ReadWorkbookFile(path);
  // Shows where the limit lies: the parsed data has no trouble with the row, and it is filling the
  // grid that fails.
  EXPECT_EQ(data.sheets[0].last_row, 70001);
}

TEST(WorkbookIo, ReadsAnExcel97Workbook) {
  // "Café" in Latin-1 and "5 €" in UTF-16 (the euro sign is not Latin-1).
  std::string euro_utf16 = std::string("5\0 \0\xAC\x20", 6);
  std::vector<Biff8Cell> data_cells;
  // The .xls writer counts rows and columns from 0, the grid from 1. Index 299 is therefore row
  // 300, which holds 299 * 1.5 = 448.5.
  for (int r = 0; r < 300; ++r) data_cells.push_back({Biff8Cell::kNumber, r, 0, r * 1.5, ""});
  std::vector<Biff8Sheet> sheets = {
      {"Rates", {{Biff8Cell::kText, 0, 0, 0, "Caf\xE9"},
                 {Biff8Cell::kNumber, 1, 1, 12.25, ""},
                 {Biff8Cell::kWideText, 2, 0, 0, euro_utf16},
                 {Biff8Cell::kDate, 3, 2, 45292, ""}}},  // 1/1/2024
      {"Data", data_cells},
  };
  TempDir dir;
  dir.Write("conslist.xls", Biff8Writer::Workbook(sheets));
  WorkbookGrid grid;
  Integer type = 0;
  ReadWorkbook(grid, dir / "conslist.xls", type);
  // The type is found in the content read and handed back, so a caller can tell an old .xls from
  // the default format.
  EXPECT_EQ(type, kWorkbookTypeExcel5);
  ASSERT_EQ(grid.NumSheets(), 2);
  EXPECT_EQ(grid.SheetName(1), "Rates");
  EXPECT_EQ(grid.SheetName(2), "Data");
  grid.SetSheet(1);
  EXPECT_EQ(grid.TextRC(1, 1), "Caf\xE9");
  EXPECT_EQ(grid.NumberRC(2, 2), 12.25);
  // The grid keeps text in a single-byte encoding where the euro sign is 80, as in Windows-1252.
  // The é above is E9 both there and in Latin-1.
  EXPECT_EQ(grid.TextRC(3, 1), "5 \x80");
  EXPECT_EQ(grid.NumberRC(4, 3), 45292);
  // The date is a number with a date format: NumberRC gives the day number, TextRC what the format
  // makes of it.
  EXPECT_EQ(grid.TextRC(4, 3), "1/1/2024");
  grid.SetSheet(2);
  EXPECT_EQ(grid.LastUsedRow(), 300);
  EXPECT_EQ(grid.NumberRC(300, 1), 299 * 1.5);
}

// The reader of .xls workbooks and the workbook writer hand the libraries a file of the
// temporary folder, made as every new file is: nothing of it is left there, whether the
// read succeeds or refuses the workbook; without a temporary folder to use, the read is
// refused naming the workbook.
TEST(WorkbookIo, TheLibrariesTemporaryFilesGoWhenTheyAreDone) {
  TempDir dir;
  std::filesystem::create_directory(dir / "tmp");
  dir.Write("good.xls", Biff8Writer::Workbook({{"Rates", {{Biff8Cell::kNumber, 0, 0, 1.5, ""}}}}));
  // Eight correct signature bytes followed by filler, so the file is taken for an .xls and goes to
  // that reader before it turns out to be unusable.
  dir.Write("damaged.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, 'x'));
  const char* before = std::getenv("TMPDIR");
  // Copies the text at once, because the setenv below may invalidate the pointer that getenv
  // returned. After that, the pointer itself is only tested for null.
  const std::string kept = before ? before : "";
  ::setenv("TMPDIR", (dir / "tmp").c_str(), 1);
  WorkbookGrid book;
  book.SetNumberRC(1, 1, 2.5);
  EXPECT_FALSE(WorkbookToXlsx(book).empty());
  EXPECT_EQ(ReadWorkbookFile(dir / "good.xls").sheets.size(), 1u);
  EXPECT_THROW(ReadWorkbookFile(dir / "damaged.xls"), WorkbookFileError);
  // Checked once after a save, a good read and a refused read, so a file left by any of the three
  // fails here.
  EXPECT_EQ(dir.Names("tmp"), std::vector<std::string>{});
  ::setenv("TMPDIR", (dir / "none").c_str(), 1);
  try {
    // The folder "none" was never created, so the reader has nowhere to put its temporary file
    // although the workbook itself is in order.
    ReadWorkbookFile(dir / "good.xls");
    ADD_FAILURE() << "read without a temporary folder";
  } catch (const WorkbookFileError& e) {
    EXPECT_NE(e.Detail().find("good.xls"), String::npos) << e.Detail();
  }
  // Tells a variable that was not set from one that was set but empty: the first is removed again
  // and the second gets its empty text back.
  if (before) {
    ::setenv("TMPDIR", kept.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
}

TEST(WorkbookIo, SheetNamesExcelRefusesAreAdjusted) {
  WorkbookGrid book;
  book.SetNumSheets(3);
  // The characters / and : are not allowed in a sheet name and become underscores, which gives
  // "Pool A_B_ 1".
  book.SetSheetName(1, "Pool A/B: 1");
  book.SetSheetName(2, "A very long pool name that Excel cannot hold");
  book.SetSheetName(3, "pool a_b_ 1");  // clashes with the first after adjustment
  TempDir dir;
  WriteWorkbook(book, dir / "n.xlsx");
  WorkbookData data = ReadWorkbookFile(dir / "n.xlsx");
  ASSERT_EQ(data.sheets.size(), 3u);
  EXPECT_EQ(data.sheets[0].name, "Pool A_B_ 1");
  // Exactly 31 characters, the most Excel allows in a sheet name. The rest is cut off, even in the
  // middle of a word.
  EXPECT_EQ(data.sheets[1].name, "A very long pool name that Exce");
  // Names are compared without regard to case, as Excel does, and only after the adjustment. The
  // later sheet gets the number and keeps its own spelling, while the first stays as it is.
  EXPECT_EQ(data.sheets[2].name, "pool a_b_ 1 (2)");
}

}  // namespace
}  // namespace tw
