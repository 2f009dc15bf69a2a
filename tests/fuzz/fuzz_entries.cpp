/*
 * Feeds raw bytes to the readers of company, IPIC and BLS files. An entry copies its bytes into a
 * string, prepares the shared state or scratch files its reader depends on, and runs the reader.
 * Some entries spend leading bytes on choosing a configuration, so changing that layout changes
 * what stored inputs test. State and scratch files outlive a single input, so they are put back
 * before the next read. The BLS entries accept one kind of refusal and abort on other basic errors
 * or a broken rule.
 */
#include "fuzz_entries.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "core/files/company_setup.h"
#include "core/files/ipic_info.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/state/shared_state.h"
#include "ipic/indexfiles/logic/bls_files.h"
#include "ipic/indexfiles/logic/index_files.h"
#include "platform/basic/dates.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/fs/textfile.h"
#include "platform/grid/workbook_grid.h"
#include "platform/inet/inet.h"
#include "tests/fuzz/scratch_folder.h"

namespace tw::fuzz {
namespace {

// The explicit length keeps zero bytes inside the data; a plain C string would end at the first
// one.
std::string AsBytes(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// A scratch folder of the fuzzing process (never a company folder of the user).
const std::filesystem::path& ScratchFolder() {
  // Created on the first call and shared by later inputs, so a file left by one input is still
  // there for the next.
  static const ProcessScratchFolder folder("");
  return folder.Path();
}

void Put(const std::string& name, const std::string& bytes) {
  std::ofstream out(ScratchFolder() / name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

void Remove(const std::string& name) {
  // With an error code a file that is not there is no failure, and the call does not throw on a
  // file system error.
  std::error_code ec;
  std::filesystem::remove(ScratchFolder() / name, ec);
}

// Puts back what the readers take from the state before them (a full reset of the shared
// state costs more than the read itself).
void FreshCompany() {
  // A field that a reader depends on belongs in this list, or the result for one input would vary
  // with the inputs run before it. Array sizes are not handled here; entries that need them call
  // ResizeCompanyArrays.
  g.CompanyName.clear();
  g.LastFiscalYear = 0;
  g.PeriodsClosed = 0;
  g.LayerPricingMethod = 0;
  g.UnicapMode = 0;
  g.RetailOrCost = 0;
  g.RoundToThousands = 0;
  g.IndexRoundingPrecision = 0;
  g.NegativeReserveAddback = 0;
  g.PoolIndex = 0;
  g.CurrentPool = 0;
  g.PoolCount = 0;
  g.PoolName.Clear();
  g.PoolBasePeriod.Clear();
  g.UnnamedPools.Clear();
  g.UnnamedPoolCount = 0;
  g.DataModified = 0;
  g.HistoryMigration = 0;
}

}  // namespace

void CompanySetupFile(const std::uint8_t* data, std::size_t size) {
  FreshCompany();
  static_cast<void>(ReadCompanySetupFromBytes(AsBytes(data, size), "fuzz coinfow.dat"));
}

void LayerHistoryFile(const std::uint8_t* data, std::size_t size) {
  // Four bytes choose pool, base period, periods closed and file layout; the rest is file content.
  if (size < 4) return;
  FreshCompany();
  g.DiskDriveDefault = ScratchFolder().string() + "/";
  g.PoolCount = 150;
  g.CurrentPool = static_cast<Integer>(data[0] % 152);  // 0 and 151 included
  if (g.CurrentPool > 150) g.CurrentPool = 150;
  // Pool 0 has no base period of its own here, so pool 1 gets the value. It comes from a separate
  // byte and may exceed the periods closed, such as 90 against 5.
  g.PoolBasePeriod(g.CurrentPool == 0 ? 1 : g.CurrentPool) = static_cast<Integer>(data[1] % 102);
  g.PeriodsClosed = static_cast<Integer>(data[2] % 101);
  // Must follow the counts, which it reads from g: 100 closed periods give history arrays up to
  // 110.
  ResizeCompanyArrays();
  const std::string content = AsBytes(data + 4, size - 4);
  // Removing all the names first keeps the case without a file from reading an earlier input's
  // history.
  Remove("layerhistory.dat");
  Remove("bhist.dat");
  Remove("bhist1.dat");
  switch (data[3] % 3) {
    case 0:
      Put("layerhistory.dat", content);
      break;
    case 1:
      Put("bhist.dat", content);
      // The second file gets the latter half: 5 bytes of content leave it the last 3.
      Put("bhist1.dat", content.substr(content.size() / 2));
      break;
    default:
      break;  // no history file
  }
  static_cast<void>(GetLapse());
}

void LifoInputsFile(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  FreshCompany();
  // One byte sets three choices whose bits overlap. For 53, bit 0 selects retail, 26 % 5 + 1 gives
  // pricing method 2, and 53 >> 4 gives 3, so 30 pools.
  const std::uint8_t config = data[0];
  g.RetailOrCost = (config & 1) ? RetailMethod : CostMethod;
  g.LayerPricingMethod = static_cast<Integer>(1 + (config >> 1) % 5);
  g.PoolCount = static_cast<Integer>((config >> 4) * 10);  // 0 to 150
  for (Integer p = 1; p <= g.PoolCount; ++p) g.PoolName(p) = (p % 4 == 0) ? "" : "P";
  // Lists exactly the pools left blank above, from entry 1 on: 30 pools give 4, 8 and so on to 28,
  // seven in all.
  for (Integer p = 4; p <= g.PoolCount; p += 4) g.UnnamedPools(++g.UnnamedPoolCount) = p;
  ResizeCompanyArrays();
  static_cast<void>(ReadLifoInputsFileFromBytes(AsBytes(data + 1, size - 1), "fuzz.prn"));
}

void IpicInfoFile(const std::uint8_t* data, std::size_t size) {
  FreshCompany();
  g.DiskDriveDefault = ScratchFolder().string() + "/";
  // The first byte is not stripped: it selects the rounding and is also the start of the file.
  g.RoundToThousands = (size > 0 && (data[0] & 1)) ? -3 : 0;
  static_cast<void>(GetIpicInfoFromBytes(AsBytes(data, size), "fuzz ipicinfw.dat", true));
}

namespace {

std::vector<String> BlsLines(const std::uint8_t* data, std::size_t size) {
  // Called inside ReadOrRefuse, so an error from splitting is judged like one from the reader.
  return SplitBlsLines(AsBytes(data, size), "fuzz");
}

// Runs a BLS reader: a damaged file may be refused, with a message that names its line;
// any other error escaping the reader is a finding.
template <class F>
void ReadOrRefuse(F&& read) {
  try {
    read();
  } catch (const BasicError& e) {
    if (e.Number() != kDamagedBlsFileError || e.Description().find("line ") == std::string::npos) std::abort();
  }
}

// Answers every dialog with its first button and keeps the title and text of each box.
class AnswerAll : public DialogService {
 public:
  // Title first, then text, the reverse of the order in which DoMsgBox receives them.
  std::vector<std::pair<String, String>> shown;

 protected:
  int DoMsgBox(const String& prompt, int buttons, const String& title) override {
    shown.emplace_back(title, prompt);
    return MsgBoxAnswers(buttons).front();
  }
  String DoInputBox(const String&, const String&, const String&) override { return String(); }
  FileDialogResult DoFileDialog(const FileDialogRequest&) override { return FileDialogResult::Cancelled(); }
};

// Supplies a real grid and ignores the other screen calls, so the service can run without a
// window.
class QuietScreen : public IndexFilesScreen {
 public:
  QuietScreen() { grid.SetMaxCol(4); grid.SetMaxRow(200); }
  WorkbookGrid& FileGrid() override { return grid; }
  void SetCommand7Visible(bool) override {}
  void SetCommand8Visible(bool) override {}
  void ShowDownloadProgress(const String&, const String&, const String&, const String&) override {}
  void SetDownloadText(const String&) override {}
  void HideDownloadProgress() override {}
  void ShowBlsDownloadText(const String&) override {}
  void DoEvents() override {}
  WorkbookGrid grid;
};

}  // namespace

void BlsIndexFile(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  static const char* names[4] = {"indx2012.ppi", "indx95.ppi", "indx2016.cpi", "indx97.cpi"};
  ReadOrRefuse([&] {
    const tw::BlsIndexFile f = tw::BlsIndexFile::FromLines(BlsLines(data + 1, size - 1), names[data[0] % 4]);
    // A file that was accepted must also respect the label limit.
    if (f.Labels().size() > kMaxBlsHeaderLabels) std::abort();
    f.LatestLabel(CpiSeries::New);
    std::vector<String> codes = f.Codes(CpiSeries::Old);
    // Each label is read with each code twice, so 20 codes keep a large input from taking too
    // long.
    codes.resize(std::min<std::size_t>(codes.size(), 20));
    for (const BlsPeriodLabel& label : f.Labels()) {
      for (const String& code : codes) {
        f.Read(code, label.text, CpiSeries::New, IndexValueReader::Calculation);
        f.Read(code, label.text, CpiSeries::Old, IndexValueReader::HistoryBuilder);
      }
    }
  });
}

void BlsCategoryList(const std::uint8_t* data, std::size_t size) {
  ReadOrRefuse([&] {
    const std::vector<String> lines = BlsLines(data, size);
    // A refusal here ends the lambda, so the PPI reader sees only lines that the CPI reader
    // accepted.
    ReadCpiCategoryList(lines);
    ReadPpiCategoryList(lines);
  });
}

void BlsWeightsColumns(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  ReadOrRefuse([&] {
    const tw::BlsWeightsFile f =
        tw::BlsWeightsFile::FromLines(BlsLines(data + 1, size - 1), data[0] % 2 ? "blswts.cpi" : "blswts.ppi");
    for (CpiSeries series : {CpiSeries::Old, CpiSeries::New}) {
      for (Integer year : {1990, 2012, 2016, 2040}) {
        const BlsWeightsColumn column = f.ChooseColumn(year, series);
        int n = 0;
        for (const auto& [code, line] : f.Table(series).codes) {
          f.WeightOf(code, column, series);
          f.AllItemsWeight(code, column, series);
          // Counted after the calls, so the first 20 codes of a series are tried for each year.
          if (++n == 20) break;
        }
      }
    }
  });
}

void ReleaseScheduleFile(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path prog = ScratchFolder() / "prog";
  std::filesystem::create_directories(prog / "bls");
  {
    // The inner block closes both streams, so their contents are written out before the service
    // reads them.
    std::ofstream out(prog / "bls" / "dates.bls", std::ios::binary | std::ios::trunc);
    out << AsBytes(data, size);
    std::ofstream index(prog / "bls" / "indx2025.ppi", std::ios::binary | std::ios::trunc);
    index << "PPI\r\nCOMMCODE____ JAN2025 FEB2025\r\n01           100.0   101.0\r\n";
  }
  // Must come before the settings below, which it would otherwise undo.
  ResetSharedState();
  g.HoldSysInfoProg = prog.string();
  g.GlobalDisableDownloads = 1;
  AnswerAll dialogs;
  DialogService* previous = SetDialogService(&dialogs);
  // A fixed date keeps the result for an input the same on whatever day it runs.
  ScopedFixedClock clock(DateSerial(2025, 12, 11));
  QuietScreen screen;
  Inet inet;
  IndexFileService service(screen, inet);
  service.CheckIndexFiles();
  // The dialogs object is local, so the service must not stay installed after this function
  // returns.
  SetDialogService(previous);
  // What the survey accepted: a schedule that is not text is refused with the message of a
  // damaged schedule naming its line, and a text schedule is never called damaged.
  const NonTextPlace damage = FindNonText(AsBytes(data, size));
  bool refused = false;
  for (const auto& [title, text] : dialogs.shown) {
    if (title != "Invalid Dates.bls File!") continue;
    refused = refused || text.find("line " + std::to_string(damage.line) + " ") != std::string::npos;
    if (damage.line == 0 && text.find("not a text file") != std::string::npos) std::abort();
  }
  if (damage.line != 0 && !refused) std::abort();
}

}  // namespace tw::fuzz
