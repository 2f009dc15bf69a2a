#include "fuzz_entries_shell.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/files/options_report26.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/fs/path.h"
#include "platform/fs/textfile.h"
#include "platform/grid/workbook_grid.h"
#include "shell/batch/batch_run.h"
#include "shell/logic/options_file.h"
#include "shell/logic/problem_log_copy.h"
#include "tests/fuzz/fuzz_files.h"

namespace tw::fuzz {
namespace {

namespace fs = std::filesystem;

// A folder of its own in the scratch folder of the fuzzing process, emptied.
fs::path FreshFolder(const std::string& name) {
  static const ProcessScratchFolder scratch("shell");
  return tw::fuzz::FreshFolder(scratch, name);
}

}  // namespace

void OptionsFile(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  const fs::path prog = FreshFolder("options");
  const std::string bytes = AsBytes(data + 1, size - 1);
  const fs::path path = prog / kOptionsFileName;
  Put(path, bytes);
  if (data[0] & 1) Put(prog / kOptionsGateFileName, "");
  g.GlobalReport26 = 0;
  g.GlobalDisableDownloads = 0;
  g.IpicCheckBox1 = 0;
  g.HoldSysInfoProg = prog.string();
  const FileResult read = ReadOptionsFileAtStartup();
  static_cast<void>(ReadOptionsExtraKeys());
  static_cast<void>(RememberedPdfFolder());
  const OptionsSwitch which = static_cast<OptionsSwitch>((data[0] >> 1) % 3);
  const FileResult rewritten = RewriteOptionsSwitch(which, (data[0] & 8) != 0);
  // A file that is not text is refused naming its line, and stays as it was.
  const NonTextPlace damage = FindNonText(bytes);
  if (damage.line != 0) {
    if (read.ok || rewritten.ok || Get(path) != bytes) std::abort();
    if (read.message.find("line " + std::to_string(damage.line)) == String::npos) std::abort();
  }
  g.HoldSysInfoProg.clear();
}

void ProblemLogCopy(const std::uint8_t* data, std::size_t size) {
  const fs::path prog = FreshFolder("log");
  const std::string bytes = AsBytes(data, size);
  CloseProblemLog();
  g.CompanyName.clear();
  ProblemLogSaveResult result;
  {
    CurrentDirectoryGuard back;
    SetCurrentDirectory(prog.string());
    if (!OpenProblemLogForOutput()) std::abort();
    // The log as a run left it: the lines of the run are appended to these bytes.
    Put(prog / kProblemLogFileName, bytes);
    result = SaveProblemLogCopy("fuzz");
    CloseProblemLog();
  }
  // A log that is not text is never copied, and the reason names its line; a copy holds the
  // log whole.
  const NonTextPlace damage = FindNonText(bytes);
  if (damage.line != 0) {
    if (result.saved || result.message.find("line " + std::to_string(damage.line)) == String::npos) std::abort();
  } else if (result.saved) {
    const std::string copy = Get(result.copyPath);
    if (copy.compare(0, bytes.size(), bytes) != 0) std::abort();
  }
}

void BatchInputRowsSheet(const std::uint8_t* data, std::size_t size) {
  const std::string text = AsBytes(data, size);
  WorkbookGrid grid;
  FillSheetFromText(grid, text, kMaxBatchRows + 10, 6);
  const BatchInputRows rows = ReadBatchInputRows(grid);
  // Every row taken is a row of the sheet from the first data row down, in order, with a
  // pool that can be and figures that are numbers.
  Long previous = 0;
  for (const BatchInputRow& r : rows.rows) {
    if (r.sheetRow < rows.firstRow || r.sheetRow > rows.lastRow || r.sheetRow <= previous) std::abort();
    if (r.pool < 1 || r.pool > kMaxPools || !std::isfinite(r.fifo) || !std::isfinite(r.index)) std::abort();
    previous = r.sheetRow;
  }
  for (const String& problem : rows.problems) {
    if (problem.rfind("Row ", 0) != 0) std::abort();
  }
}

}  // namespace tw::fuzz
