/*
 * Fills the name column of the data sheet from the category list and repairs the codes on the way.
 * One Lookup object serves one run: it finds the name column, tells CPI from PPI by the first
 * recognizable code, loads the matching list, then goes down the rows. The steps depend on that
 * order, since the sheet type chooses the file and the way its lines are cut, and the heading row
 * sets where the rows begin. Writes to cells go through Put, which is how the caller learns
 * whether the sheet changed.
 */
#include "ipic/datainput/logic/category_lookup.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "ipic/datainput/logic/category_codes.h"
#include "ipic/datainput/logic/data_input_screen.h"
#include "ipic/indexfiles/logic/bls_files.h"
#include "ipic/indexfiles/logic/reference_opener.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/basic/runtime.h"
#include "platform/basic/strings.h"
#include "platform/fs/textfile.h"
#include "platform/grid/workbook_grid.h"

namespace tw {

namespace {

const String kInvalidCategory = "!!!Invalid Category!!!";
const String kInvalidBelow = "Invalid Category # Below!!!";

bool Digit(const String& s) { return !s.empty() && s[0] >= '0' && s[0] <= '9'; }

// hasName is false for a PPI line too short to reach the name column; such a code counts as found,
// but the name cell beside it is left as it was.
struct ListLine {
  String name;
  Integer level = 0;
  bool hasName = false;
};

class Lookup {
 public:
  Lookup(DataInputScreen& screen) : screen_(screen), grid_(screen.Grid()) {}
  LookupOutcome Run();
  bool Changed() const { return changed_; }  // a cell of the sheet now holds another text

 private:
  void FindNameColumn();
  void FindSheetType();
  bool LoadList();
  void LookUpRow(Long r);
  bool FindLeadingZeroCode(Long r, String& working);
  String Cell(Long r) const { return grid_.TextRC(r, 1); }
  // A cell of the sheet written; a text it holds already is no change.
  void Put(Long r, Long c, const String& text) {
    if (grid_.TextRC(r, c) == text) return;
    grid_.SetTextRC(r, c, text);
    changed_ = true;
  }

  DataInputScreen& screen_;
  WorkbookGrid& grid_;
  Long rowLimit_ = 0, colLimit_ = 0;
  Long nameCol_ = 0, headingRow_ = 0;
  std::unordered_map<String, ListLine> lines_;  // the first line of each code
  // Stays empty on a CPI sheet, so the repairs that test against it change nothing there.
  PpiMainSection main_;
  // The text to put back into the code cell once the name is found, when the code was matched by
  // way of a TABLE 5 entry.
  String pendingTable5_;
  String rewritten_;  // one line per code rewritten as the list writes it
  bool changed_ = false;
};

// The code of a cell without the program's row markers.
String WithoutMarkers(String code) {
  // The cut falls at the leftmost marker whichever it is: "0571#^" first becomes "0571#" and then
  // "0571".
  for (const char* marker : {"^", "@", "#"}) {
    const Long at = InStr(code, marker);
    if (at > 0) code = Left(code, at - 1);
  }
  return Trim(code);
}

void Lookup::FindNameColumn() {
  for (Long r = 4; r <= rowLimit_ && nameCol_ == 0; ++r)
    for (Long c = 3; c <= colLimit_; ++c)
      if (InStr(UCase(grid_.TextRC(r, c)), "CATEGOR") > 0) {
        nameCol_ = c;
        headingRow_ = r;
        break;
      }
  // Without a heading, the first column from 3 on with at least three text cells is taken. Cells
  // that hold a number, a "*", a "#" or an "x" do not count.
  if (nameCol_ == 0) {
    for (Long c = 3; c <= colLimit_ && nameCol_ == 0; ++c) {
      int nameLike = 0;
      for (Long r = 4; r <= rowLimit_; ++r) {
        const String t = grid_.TextRC(r, c);
        if (!Trim(t).empty() && ParseNumber(t) == 0 && InStr(t, "*") == 0 && InStr(t, "#") == 0 &&
            InStr(UCase(t), "X") == 0)
          ++nameLike;
      }
      if (nameLike >= 3) nameCol_ = c;
    }
  }
  if (g.RetailOrCost == RetailMethod) {
    g.SecondDollarColumn = 0;
    for (Long r = 5; r <= 7; ++r)
      if (InStr(UCase(grid_.TextRC(r, 2)), "RETAIL") > 0 && InStr(UCase(grid_.TextRC(r, 3)), "COST") > 0) {
        g.SecondDollarColumn = 1;
        break;
      }
  }
  // On a retail sheet the column may stay 0; the run then opens the list but writes no names.
  if (nameCol_ == 0 && g.RetailOrCost != RetailMethod) nameCol_ = 3;
}

// The first cell from row 8 down with a CPI or PPI form decides for the whole sheet. A CPI sheet
// counts as new series until a code from there to the row limit has a number or a "0" in its first
// three characters: "SEMF01" gives "SEM" and passes, "011" does not.
void Lookup::FindSheetType() {
  Long r = 8;
  for (; r <= grid_.MaxRow(); ++r) {
    const CategoryCodeForm form = CategoryCodeFormOf(WithoutMarkers(Cell(r)));
    if (form == CategoryCodeForm::Cpi) {
      g.CpiInUse = 1;
      g.NewCpiSeries = 1;
      for (Long q = r; q <= rowLimit_; ++q) {
        const String c = Cell(q);
        if (Trim(c).empty()) continue;
        const String head = Left(c, 3);
        if (ParseNumber(head) > 0 || InStr(head, "0") > 0) {
          g.NewCpiSeries = 0;
          break;
        }
      }
      break;
    }
    if (form == CategoryCodeForm::Ppi) {
      g.PpiInUse = 1;
      break;
    }
  }
  // With no heading found, the row above the first code stands in for it, so that the row loop
  // starts at that code.
  if (headingRow_ == 0) headingRow_ = r - 1;
}

bool Lookup::LoadList() {
  const std::optional<std::vector<String>> file = ReadIpicCategoryListLines(g.CpiInUse, g.PpiInUse);
  if (!file) return false;
  const std::vector<String>& all = *file;
  if (all.size() >= 2) g.CodeWidth = CodeWidthOfHeader(all[1]);
  const Long w = g.CodeWidth;
  if (g.PpiInUse == 1) main_ = ReadPpiMainSection(all);
  // A list may hold two CPI series, split by a "NEW CPI" line. An old-series sheet reads up to
  // that line and a new-series sheet from it on; a PPI sheet has the flag at 0 and reads from the
  // start.
  bool take = g.NewCpiSeries != 1;
  for (std::size_t i = 2; i < all.size(); ++i) {
    const String& line = all[i];
    const String upper = UCase(line);
    if (InStr(upper, "NEW CPI") > 0) {
      if (g.NewCpiSeries != 1) break;
      take = true;
    }
    if (g.PpiInUse == 1 && InStr(upper, "DISCON") > 0) break;
    if (!take) continue;
    String code;
    ListLine entry;
    if (g.CpiInUse == 1) {
      code = UCase(Trim(Mid(line, 5, 8)));
      entry.level = static_cast<Integer>(ParseNumber(Mid(line, 16, 1)));
      entry.name = Trim(Mid(line, 42, 86));
      entry.hasName = true;
    } else {
      code = UCase(Trim(Left(line, w)));
      entry.hasName = Len(line) > w + 1;
      if (entry.hasName) entry.name = Trim(Mid(line, w + 2));
    }
    // emplace keeps the first line of a code, so a later line with the same code cannot replace
    // its name.
    lines_.emplace(code, entry);
  }
  return true;
}

// Tries the code with a zero in front, "571" as "0571", unless the second field of a TABLE 5 entry
// equals the typed text; then that entry's code is tried instead. The cell and working change only
// when the main section holds the candidate, otherwise the result is false and both stay as they
// were.
bool Lookup::FindLeadingZeroCode(Long r, String& working) {
  pendingTable5_.clear();
  String candidate = "0" + working;
  if (g.CategoryLinesPresent > 0) {
    for (long i = 1; i <= g.CategoryNameLines.UBound(); ++i)
      if (g.CategoryNameLines(i) == working) {
        candidate = g.CategoryCodeLines(i);
        pendingTable5_ = working;
        break;
      }
  }
  if (main_.codes.count(candidate) == 0) {
    pendingTable5_.clear();
    return false;
  }
  Put(r, 1, candidate);
  working = candidate;
  return true;
}

void Lookup::LookUpRow(Long r) {
  for (int pass = 0; pass < 2; ++pass) {
    String working = UCase(Trim(Cell(r)));
    for (const char* marker : {"^", "@", "#"}) {
      const Long at = InStr(Cell(r), marker);
      if (at > 0) Put(r, 1, Left(Cell(r), at - 1));
    }
    screen_.SetStatus(true, "Reading " + CStr(r));
    if (Trim(Cell(r)).empty()) {
      Put(r, nameCol_, String());
      return;
    }
    if (Right(working, 1) == "0" && working != "10" && Left(working, 1) != "S") {
      // Shortened to the listed code; a code listed at no length is kept and marked below.
      String shortened = working;
      while (!shortened.empty() && main_.codes.count(shortened) == 0) shortened.pop_back();
      if (!shortened.empty()) {
        working = shortened;
        Put(r, 1, working);
      }
    }
    bool found = false;
    bool searchable = true;
    if (g.PpiInUse == 1) {
      const Double first = ParseNumber(Left(working, 1));
      // On a PPI sheet a code starting with 2 to 9 is looked up only if its zero-led or TABLE 5
      // form is listed; otherwise it goes on to be marked.
      if (first >= 2 && first <= 9) searchable = FindLeadingZeroCode(r, working);
    }
    if (searchable) {
      const auto it = lines_.find(UCase(Trim(Cell(r))));
      if (it != lines_.end()) {
        found = true;
        const ListLine& line = it->second;
        if (g.CpiInUse == 1) {
          // The dash string has seven characters, hence the limit. Level 2 puts "--" before the
          // name.
          const Integer dashes = std::clamp<Integer>(line.level, 0, 7);
          Put(r, nameCol_, Left("-------", dashes) + line.name);
        } else {
          if (line.hasName) Put(r, nameCol_, line.name);
          if (!pendingTable5_.empty()) Put(r, 1, pendingTable5_);
        }
        pendingTable5_.clear();
      }
    }
    if (found) return;
    const String cell = Cell(r);
    if (!cell.empty() && !Digit(cell)) return;
    // A leading 1 is ambiguous, so the code is first looked up as typed and only then with a zero:
    // "111" is tried before "0111". The second pass looks up the rewritten cell.
    if (pass == 0 && g.PpiInUse == 1 && Left(cell, 1) == "1") {
      String w = UCase(Trim(cell));
      if (FindLeadingZeroCode(r, w)) continue;
    }
    if (ParseNumber(cell) > 0) {
      Put(r, nameCol_, kInvalidCategory);
      Beep();
      Put(4, nameCol_, kInvalidBelow);
    }
    return;
  }
}

LookupOutcome Lookup::Run() {
  screen_.SetStatus(true, "Calculating...");
  g.CpiInUse = 0;
  g.PpiInUse = 0;
  g.NewCpiSeries = 0;
  rowLimit_ = std::min<Long>(grid_.MaxRow(), 50);
  colLimit_ = std::min<Long>(grid_.MaxCol(), 10);
  FindNameColumn();
  if (nameCol_ != 0) Put(4, nameCol_, String());
  FindSheetType();
  const auto end = [this] {
    g.CpiInUse = 0;
    g.PpiInUse = 0;
    g.NewCpiSeries = 0;
    screen_.SetStatus(false, String());
    grid_.SetSheetTabsMode(2);
  };
  if (g.CpiInUse == 0 && g.PpiInUse == 0) {
    end();  // no code rows: no list to open
    return LookupOutcome::Done;
  }
  if (!LoadList()) {
    if (g.IpicStatus == IpicRunAbandoned || g.IpicStatus == IpicRunReferenceFileMissing) {
      // These two states are put back so that a list that would not open does not outlast this
      // command in g.IpicStatus.
      g.IpicStatus = IpicRunNoEarlyEnd;
    }
    end();
    return LookupOutcome::ListMissing;
  }
  Long lastCodeRow = 0;
  for (Long r = grid_.MaxRow(); r >= std::max<Long>(headingRow_, 1); --r) {
    if (HasCategoryCodeForm(WithoutMarkers(Cell(r)))) {
      lastCodeRow = r;
      break;
    }
  }
  if (nameCol_ != 0) {
    for (Long r = headingRow_ + 1; r <= lastCodeRow; ++r) {
      const String working = UCase(Trim(Cell(r)));
      if (r > 8 && InStr(working, "LIFO") > 0 && InStr(working, "COST") > 0) break;
      const String typed = WithoutMarkers(Cell(r));
      LookUpRow(r);
      const String now = Trim(Cell(r));
      // Cut markers and changes of case are not reported, because both sides are compared without
      // them. "571" turned into "0571" is, while a TABLE 5 code that was put back equals the typed
      // text and is not.
      if (!typed.empty() && UCase(now) != UCase(typed)) {
        rewritten_ += "\n\rRow " + CStr(r) + ": " + typed + " is now " + now;
      }
    }
  }
  end();
  // A code the lookup rewrote (a lost leading zero restored, trailing zeros shortened to
  // the listed code) is told, so the user knows the sheet no longer holds what was typed.
  if (!rewritten_.empty()) {
    MsgBox("These codes were rewritten as the category list writes them:" + rewritten_, vbOKOnly + vbInformation,
           "CATEGORY CODES REWRITTEN");
  }
  return LookupOutcome::Done;
}

}  // namespace

LookupOutcome LookupCategoryNames(DataInputScreen& screen) {
  // Declared outside the try so that Changed() can still be asked after a failure: cells written
  // before it also mark the sheet as modified.
  Lookup lookup(screen);
  LookupOutcome outcome = LookupOutcome::Failed;
  try {
    outcome = lookup.Run();
  } catch (const BasicError& e) {
    LogTrace("frmIpicData Lookup Category Names failed: " + e.Description());
    screen.SetStatus(false, String());
    screen.Grid().SetSheetTabsMode(2);
  }
  // The names and repaired codes are changes of the sheet that no file holds: leaving the
  // screen asks about them as about the user's own edits.
  if (lookup.Changed()) screen.Grid().SetModified(true);
  return outcome;
}

}  // namespace tw
