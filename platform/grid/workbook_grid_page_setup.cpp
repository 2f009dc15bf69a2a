// Print settings of the workbook grid: header and footer, margins, print range, repeated
// titles, orientation, fit-to-pages, page breaks and paper size.
#include "platform/grid/workbook_grid.h"

#include "platform/grid/workbook_grid_detail.h"

namespace tw {

using namespace grid_detail;

// ---------------------------------------------------------------------------------------
// Print settings

String WorkbookGrid::PageHeaderText() const { return Cur().print_.header_text; }
void WorkbookGrid::SetPageHeaderText(const String& text) { Cur().print_.header_text = text; }
String WorkbookGrid::SheetPrintJobName() const { return Cur().print_.job_name; }
void WorkbookGrid::SetSheetPrintJobName(const String& name) { Cur().print_.job_name = name; }
String WorkbookGrid::EffectivePrintJobName() const {
  // The sheet's own job name wins over the one kept for the whole book; an empty name counts as
  // not set, so storing an empty string brings the book's name back into use.
  const String& sheet = Cur().print_.job_name;
  return sheet.empty() ? print_job_name_ : sheet;
}
String WorkbookGrid::PageFooterText() const { return Cur().print_.footer_text; }
void WorkbookGrid::SetPageFooterText(const String& text) { Cur().print_.footer_text = text; }

namespace {
double CheckMargin(double inches) {
  // Written as a negated range test so that NaN is refused too: every comparison with NaN is
  // false, which makes the negation true. Both ends are accepted, so 0 and 20 pass while -0.1 and
  // 20.5 do not.
  if (!(inches >= 0 && inches <= 20)) BadArgument();
  return inches;
}
}  // namespace

double WorkbookGrid::PageMarginLeft() const { return Cur().print_.margin_left; }
// The check runs before the store, here and in the other margin setters, so a refused value leaves
// the previous margin in place.
void WorkbookGrid::SetPageMarginLeft(double inches) { Cur().print_.margin_left = CheckMargin(inches); }
double WorkbookGrid::PageMarginRight() const { return Cur().print_.margin_right; }
void WorkbookGrid::SetPageMarginRight(double inches) { Cur().print_.margin_right = CheckMargin(inches); }
double WorkbookGrid::PageMarginTop() const { return Cur().print_.margin_top; }
void WorkbookGrid::SetPageMarginTop(double inches) { Cur().print_.margin_top = CheckMargin(inches); }
double WorkbookGrid::PageMarginBottom() const { return Cur().print_.margin_bottom; }
void WorkbookGrid::SetPageMarginBottom(double inches) { Cur().print_.margin_bottom = CheckMargin(inches); }
double WorkbookGrid::HeaderMargin() const { return Cur().print_.header_margin; }
void WorkbookGrid::SetHeaderMargin(double inches) { Cur().print_.header_margin = CheckMargin(inches); }
double WorkbookGrid::FooterMargin() const { return Cur().print_.footer_margin; }
void WorkbookGrid::SetFooterMargin(double inches) { Cur().print_.footer_margin = CheckMargin(inches); }

String WorkbookGrid::PrintRangeText() const { return Cur().print_.print_range; }
// An empty text skips the parser and removes the range. The parse result is dropped, as the call
// serves only as a check; the text is kept exactly as it was given.
void WorkbookGrid::SetPrintRangeText(const String& reference) {
  if (!reference.empty()) ParseGridReference(reference);  // raises on a bad reference
  Cur().print_.print_range = reference;
}
String WorkbookGrid::RepeatTitlesText() const { return Cur().print_.repeat_titles; }
void WorkbookGrid::SetRepeatTitlesText(const String& reference) {
  if (!reference.empty()) ParseGridReference(reference);
  Cur().print_.repeat_titles = reference;
}
// Takes the text form of the selection, so several selected ranges arrive as one comma-separated
// reference.
void WorkbookGrid::UseSelectionAsPrintRange() { Cur().print_.print_range = Selection(); }
// Only the first selected range counts, and only its rows. Columns of -1 mark whole rows, so a
// selection over rows 3 to 5 of columns 2 to 4 is stored as the text of {3, -1, 5, -1}. A
// whole-column selection has no row numbers and becomes row 1 to the sheet's last row.
void WorkbookGrid::UseSelectionAsRepeatTitles() {
  const GridSheet& s = Cur();
  const GridRange& r = s.selection_.front();
  Long r1 = r.WholeColumns() ? 1 : std::min(r.row1, r.row2);
  Long r2 = r.WholeColumns() ? s.max_row_ : std::max(r.row1, r.row2);
  Cur().print_.repeat_titles = GridRangeText({r1, -1, r2, -1});
}
bool WorkbookGrid::LandscapePages() const { return Cur().print_.landscape; }
void WorkbookGrid::SetLandscapePages(bool landscape) { Cur().print_.landscape = landscape; }
void WorkbookGrid::FitPrintToPages(int scale, bool fit, int pages_tall, int pages_wide) {
  auto& p = Cur().print_;
  p.fit_scale = scale;
  p.fit_to_pages = fit;
  p.fit_pages_tall = pages_tall;
  p.fit_pages_wide = pages_wide;
}
void WorkbookGrid::AddRowPageBreak(Long row) {
  // Only the row is in question; column 1 is a placeholder that lets the cell check do the work.
  CheckCell(row, 1);
  Cur().print_.row_page_breaks.insert(row);
}
bool WorkbookGrid::PageOption(char letter) const {
  auto& m = Cur().print_.page_options;
  // Options are keyed by the letter's distance from 'A' whatever its case, so 'c' and 'C' both
  // give 2. The cast to unsigned char is needed because toupper is undefined for negative char
  // values. An option that was never set reads as off, and looking it up adds no entry.
  auto it = m.find(std::toupper(static_cast<unsigned char>(letter)) - 'A');
  return it != m.end() && it->second;
}
void WorkbookGrid::SetPageOption(char letter, bool on) {
  Cur().print_.page_options[std::toupper(static_cast<unsigned char>(letter)) - 'A'] = on;
}
GridPageSetup WorkbookGrid::PageSetupObject() const { return GridPageSetup{Cur().print_.paper_size}; }
// The paper size is the one setting that travels through the setup object, in both directions;
// margins, orientation and the rest stay as they are.
void WorkbookGrid::ApplyPageSetup(const GridPageSetup& setup) { Cur().print_.paper_size = setup.PaperSizeCode; }
int WorkbookGrid::PaperSize() const { return Cur().print_.paper_size; }
void WorkbookGrid::SetPaperSize(int code) { Cur().print_.paper_size = code; }

}  // namespace tw
