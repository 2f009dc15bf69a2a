#include "shell/logic/main_menu_captions.h"

#include <exception>

#include "core/state/shared_state.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/kestrix/kestrix.h"

namespace tw {
namespace {

constexpr const char* kNoFurtherPeriod = "(all 100 periods closed)";

String Last() { return MenuPeriodLabel(g.PeriodsClosed); }
String Next() { return MenuPeriodLabel(static_cast<long>(g.PeriodsClosed) + 1); }
String First() { return MenuPeriodLabel(1); }

}  // namespace

String MenuPeriodLabel(long period) {
  if (period < 0 || period > kMaxPeriods) return String();
  return g.PeriodName.Get(period);
}

bool NextPeriodExists() { return g.PeriodsClosed < kMaxPeriods; }

MainMenuCaptions ComputeMainMenuCaptions() {
  MainMenuCaptions c;
  const bool next = NextPeriodExists();
  c.frame1 = g.PeriodsClosed < 1 ? String("HISTORICAL DATA") : "HISTORICAL DATA(" + First() + " to " + Last() + ")";
  c.label4 = "Version " + (g.ProgramVersion.empty() ? String(kProgramVersion) : g.ProgramVersion);
  c.frame6 = next ? "PROJECTION(" + Next() + ")Report" : String("PROJECTION Report ") + kNoFurtherPeriod;
  c.command9 = next ? "Close " + Next() : String("No Further Period to Close");
  c.command10 = "Unclose " + Last();
  c.command11 = next ? "Enter Values For " + Next() + " (Screen 3)" : String("No Further Period to Enter (Screen 3)");
  c.command20 = "IPIC(Simplified LIFO) Data input/calc/reports/methods";
  c.frame5 = next ? "NON-IPIC METHOD DATA INPUT FOR " + Next() : String("NON-IPIC METHOD DATA INPUT ") + kNoFurtherPeriod;
  c.text3 = LastPeriodClosedText();
  c.command31 = "Reports 23 and 24-IPIC Index Calculation Reports";
  return c;
}

String LastPeriodClosedText() { return "Last Period Closed=" + Last(); }

bool ProjectionShown() { return g.RetailOrCost != RetailMethod; }

namespace {
// FileMayExist, a look that raises taken as "not there".
bool MayBeThere(const String& path) {
  try {
    return FileMayExist(path);
  } catch (const std::exception&) {
    return false;
  }
}
// True for a folder that exists but cannot be listed (a look for a pattern in it finds nothing
// whatever it holds).
bool FolderNotListable(const String& folder) {
  try {
    if (!FolderExists(folder)) return false;
    ListFolder(folder, EntryKind::kFiles);
    return false;
  } catch (const std::exception&) {
    return true;
  }
}
}  // namespace

bool NonIpicInputShown() {
  // A folder that cannot be listed matches no pattern, but its Bhist.dat may be there.
  return ExistQuietly(g.WherePath + "*Bhist.dat") || MayBeThere(g.WherePath + "Bhist.dat") ||
         PoolBasedInNextPeriod();
}

bool PoolBasedInNextPeriod() {
  if (!NextPeriodExists()) return false;
  for (long p = 1; p <= g.PoolCount && p <= kMaxPools; ++p) {
    if (!Trim(g.PoolName(p)).empty() && g.PoolBasePeriod(p) == g.PeriodsClosed + 1) return true;
  }
  return false;
}

bool UnicapButtonsShown() {
  // A file that could not be looked for (a folder that cannot be listed) may be there: the
  // buttons stay, and the screen they open says why it cannot read it.
  return MayBeThere(g.DiskDriveDefault + "uccrates.xlp") && MayBeThere(g.WherePath + "Bhist.dat");
}

bool IpicReportsButtonShown() {
  // A folder that cannot be listed matches no pattern, but may hold the workbooks: the button
  // stays, and the window it opens asks for the workbook by name.
  return ExistQuietly(g.DiskDriveDefault + "i*.xlp") || FolderNotListable(g.DiskDriveDefault);
}

bool FifoPoolsNamed() {
  for (long p = 1; p <= kMaxPools; ++p)
    if (InStr(g.PoolName(p), "~") > 0) return true;
  return false;
}

}  // namespace tw
