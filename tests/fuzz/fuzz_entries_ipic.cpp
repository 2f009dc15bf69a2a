/*
 * Writes the fuzz bytes to a scratch folder as a CPI or PPI weights file, fills the shared state
 * `g` with a small category table, then runs OpenIpicReferenceFile and ReadBlsWeights on it. A
 * BasicError passes only if it carries the damaged-file number and names a line; any other
 * BasicError aborts. Since `g` outlives a call, its fields are set again for each input.
 */
#include "fuzz_entries_ipic.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/state/shared_state.h"
#include "ipic/computations/bls_weights.h"
#include "ipic/indexfiles/logic/bls_files.h"
#include "ipic/indexfiles/logic/reference_opener.h"
#include "platform/basic/error.h"
#include "platform/basic/dialogs.h"
#include "tests/fuzz/scratch_folder.h"

namespace tw::fuzz {
namespace {

// A scratch folder of the fuzzing process that stands in for the company folder.
const std::filesystem::path& ScratchFolder() {
  static const ProcessScratchFolder folder("ipic_");
  return folder.Path();
}

// Rows of a small category list whose codes occur in the corpus files.
constexpr const char* kCodes[] = {"SA0", "SAF", "SEFV01", "01", "0113", "012201", "0223", "99"};

// Answers every box the reading may show (a refused file) with its safe answer.
class QuietDialogs : public DialogService {
 protected:
  int DoMsgBox(const String&, int buttons, const String&) override { return MsgBoxSafeAnswer(buttons); }
  String DoInputBox(const String&, const String&, const String&) override { return String(); }
  FileDialogResult DoFileDialog(const FileDialogRequest&) override { return FileDialogResult{}; }
};

}  // namespace

void BlsWeightsFile(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  static QuietDialogs quiet;
  // Installed before the reading starts, because a box waiting for an answer would hang the run.
  DialogService* previous = SetDialogService(&quiet);
  // The low two bits pick the run and the next four the year: byte 13 gives run 1, the new CPI
  // series, and 13 / 4 = 3, so year 2013.
  const int run = data[0] % 4;
  const bool ppi = run == 3;
  const std::string name = ppi ? "blswts.ppi" : "blswts.cpi";
  {
    // The stream lives in its own block so that it is flushed and closed before the reader opens
    // the file.
    std::ofstream out(ScratchFolder() / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  g.DiskDriveDefault = ScratchFolder().string() + "/";
  g.HoldSysInfoProg = ScratchFolder().string();
  g.HoldSysInfoData = ScratchFolder().string();
  g.ProgramVersion = "5.4.14";
  g.ErrorFlag = 0;
  g.IpicRunErrors.clear();
  g.NewCpiSeries = run == 1 ? 1 : 0;
  const Integer first = ppi ? 1001 : 101;
  const Integer count = static_cast<Integer>(std::size(kCodes));
  // With eight codes a CPI run spans 101 to 108 and a PPI run 1001 to 1008; CategoryWeight starts
  // one lower, at 100 or 1000.
  g.CategoryCode.ReDim(first, first + count - 1);
  g.CategoryWeight.ReDim(first - 1, first + count - 1);
  g.CategoryIndexFlags.ReDim(1, 5, first, first + count - 1);
  g.RowInPool.ReDim(0, 1, first, first + count - 1);
  for (Integer i = 0; i < count; ++i) {
    g.CategoryCode(first + i) = kCodes[i];
    g.RowInPool(0, first + i) = 1;
  }
  for (Integer k = 0; k <= 15; ++k) g.PpiGroupPresent(k) = k;
  g.RecodedCode(1) = "0113";
  g.RecodedNewCode(1) = "0223";
  g.BlsWeightsYear() = static_cast<Integer>(2010 + (data[0] / 4) % 16);
  // Old and new CPI runs both pass 1 here and differ only in g.NewCpiSeries; the pooled run passes
  // 2.
  Integer cpi = run == 2 ? 2 : (ppi ? 0 : 1);
  Integer ppiFlag = ppi ? 1 : 0;
  Integer codes = 1;
  try {
    OpenIpicReferenceFile(kIpicBlsWeights, cpi, ppiFlag);
    ReadBlsWeights(g, 2, cpi, ppiFlag, codes, first, first + count - 1, g.CategoryWeight, g.CategoryCode);
  } catch (const BasicError& e) {
    // A damaged file is refused whole, naming its line; nothing else may escape.
    if (e.Number() != kDamagedBlsFileError || e.Description().find("line ") == std::string::npos) std::abort();
  }
  while (OpenIpicReferenceFileCount() > 0) CloseIpicReferenceFile(g.FileNumber--);
  SetDialogService(previous);
}

}  // namespace tw::fuzz
