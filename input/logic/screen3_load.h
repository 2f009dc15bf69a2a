// Screen 3's load without its window: the inputs of the next period (seeded from the last
// closed period, then read from the chosen LIFO inputs file) and the sheet built from them.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "controls/brdialog/file_dialog.h"
#include "core/files/lifo_inputs.h"
#include "input/logic/screen3_calc.h"
#include "platform/grid/workbook_grid.h"

namespace tw {

enum class Screen3LoadStatus {
  kLoaded,             // the sheet is ready
  kCancelled,          // the user cancelled the file dialog
  kNewPoolDeclined,    // the user answered No to "NEW POOL ADDED"
  kPoolWithoutHistory, // a pool has no layer history yet (the user was told)
  kFailed,             // something else went wrong (the user was told)
};

inline constexpr const char* kLifoInputsFilter = "LIFO Input Data(.prn)|*.prn|ALL FILES|*.*||";

// The period under way's own inputs file in the company folder ("inputs12_31_2024.prn").
String NextPeriodInputsFile();
// The inputs file the load (`toLoad`) and save prompts propose: the current one, unless it
// is none, a closed period's or, to load, not there where its name puts it or in a folder
// that is no longer the one it was read from or saved in; then the period under way's own.
String ProposedInputsFile(bool toLoad);
// What the load tells before its dialog when the current inputs file cannot be loaded as
// named (gone, or its folder another): which file that is, why, and which file the dialog
// proposes instead; "" when it can (or it is the period under way's own file, not saved yet).
String CurrentInputsFileNotLoadedText();
// A load dialog's answer becomes the current inputs file (by the name the setup file would
// keep), and the folder now at the name of its folder the one it is read from.
void TakeInputsFileChosen(const String& answer);
// Whether the inputs may be written to `path`: yes when InputsReplaceQuestion
// (core/files/lifo_inputs.h) asks nothing, otherwise when the user answers Yes to it.
bool ConfirmInputsOverwrite(const String& path);

// Seeds the per-pool inputs of every named pool based by the last closed period from that
// period's history (FIFO, index, layer pricing index and, in the retail method, the two
// cost complements), in memory: no file is written. The same seeding the rebuild of the
// last period's inputs file does.
void SeedInputsFromLastClosedPeriod(PoolHistoryCache& history);

// The load's preparation of the inputs. The last closed period's inputs file is written
// only when it does not exist yet (an existing one, which may hold what the user saved, is
// never overwritten); otherwise the inputs are seeded in memory. CurrentInputsFile keeps
// the name it held. The file dialog "LOAD LIFO DATA FILE" is shown unless DataModified is
// 1 and CurrentInputsFile names an existing file; it proposes ProposedInputsFile(true). The
// chosen file is read; the period under way's own file, not there yet, starts from the
// last closed period's figures. `asWritten` (when given) receives each pool's current index
// as the file read writes it (empty when no file was read), which the sheet shows for a
// pool without FIFO. `withoutLine` (when given) receives the pools with layer history the
// file read has no line for, which keep the last closed period's inputs (none when no file
// was read), each with no cells recorded yet (Screen3Session::lastPeriodInputs).
Screen3LoadStatus PrepareScreen3Inputs(FileDialog& dialog, PoolHistoryCache& history,
                                       IndexesAsWritten* asWritten = nullptr,
                                       std::map<Integer, std::vector<Double>>* withoutLine = nullptr);
// Screen 3 left (any way out but its own reload): a visit that saved nothing changes
// nothing. The current inputs file is again the one the setup file names
// (CurrentInputsFileInSetup: as read, or as a save or a close of the visit left it), not a
// file only chosen and looked at. When no setup file named one, a file the load chose and
// never saved (the period under way's own file, not written yet) is forgotten and
// `namedAtLoad`, the current file before the load, is current again.
void ForgetUnsavedInputsFile(const String& namedAtLoad);

// Lays out and fills the sheet for the shown pools (asking once about new pools, stopping
// at a pool without layer history), then runs the first CalcScreen3 pass.
Screen3LoadStatus BuildScreen3Sheet(WorkbookGrid& grid, Screen3Session& session);

// The texts the load shows.
String NewPoolQuestion(Integer pool);
// Widens the pool-name column (2) so that the longest pool name is not cut, on the screen
// and in Report 3's print (which takes the sheet's widths). `digitsWide` tells how many
// digit widths a text takes in the sheet's font; the column is never made narrower.
void FitPoolNameColumn(WorkbookGrid& grid, const std::function<double(const String&)>& digitsWide);
String PoolWithoutHistoryMessage(Integer pool);

}  // namespace tw
