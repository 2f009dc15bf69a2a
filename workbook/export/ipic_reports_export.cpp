#include "workbook/export/ipic_reports_export.h"

#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/gridio/workbook_io.h"
#include "workbook/export/sheet_copy.h"

namespace tw {

using sheetcopy::GridNumber;
using sheetcopy::SheetCopy;

namespace {

constexpr Long kText = ExcelFileGrid::kCellTypeStaticText;
constexpr Long kNumber = ExcelFileGrid::kCellTypeNumber;
constexpr Long kPercent = ExcelFileGrid::kCellTypeNumber2;

Integer IndexDecimals(Integer cpiInUse) { return cpiInUse != 0 ? 3 : 1; }

// Title rows 1 to 3 bold static text; every other row not bold.
bool TitleRow(SheetCopy& s, Long r, Long c) {
  s.Cell(r, c);
  s.Bold(r <= 3);
  if (r > 3) return false;
  s.TextCopy(r, c);
  return true;
}

// The rows of the detail layouts (Reports 23 and 24): rows 1 to 3 bold static text, rows
// 4 to 7 centred static text (put through `Text` when `headingsAsText`), every data cell
// to `dataCell`, through one row past the last used row.
template <typename Fn>
void CopyDetailRows(SheetCopy& s, bool headingsAsText, Fn&& dataCell) {
  for (Long r = 1; r <= s.lastRow; ++r) {
    for (Long c = 1; c <= s.lastCol; ++c) {
      if (TitleRow(s, r, c)) continue;
      if (r <= 7) {
        s.Type(kText);
        if (headingsAsText) s.SetText(s.Text(r, c));
        else s.Value(s.Text(r, c));
        s.Align(2);
        continue;
      }
      dataCell(r, c);
    }
  }
}

// The heading bound of the BLS-weights layouts: one less than the last column whose
// row-7 text is empty (exactly ""), or the last column when none is.
template <typename Row7Text>
Long HeadingBound(Long lastCol, Row7Text&& row7Text) {
  Long bound = lastCol;
  for (Long c = 1; c <= lastCol; ++c)
    if (row7Text(c).empty()) bound = c - 1;
  return bound;
}

// The share of the inventory, shown by the grid as "12.50%": a percent cell holding the
// number, in either layout of Report 23.
void PutShareCell(SheetCopy& s, Long r, Long c) {
  s.Type(kPercent);
  s.Settings(2);
  const GridNumber n = s.Number(r, c);
  if (n.IsNumber() && n.value > 0) {
    s.Type(kPercent);
    s.Value(n.value);
  } else if (!n.IsNumber()) {
    s.PutNumber(n);
  }
}

}  // namespace

// Report 23S's columns hold dollars or indexes by the layout of the run (the LIFO columns
// and the block of cumulative and current indexes move them): a number keeps the decimals
// and separators the window shows it with ("1.307998" its six, "-199,297" none), and a
// column's own rule stands only for a cell that shows no number.
ExportFormatResult ExportReport23SCost(WorkbookGrid& grid, ExcelFileGrid& t) {
  SheetCopy s(grid, t);
  s.HideHeadingBars();
  for (Long r = 1; r <= s.lastRow; ++r) {
    for (Long c = 1; c <= s.lastCol; ++c) {
      s.Cell(r, c);
      s.Bold(r < 4);
      if (r <= 7) {
        s.TextCopy(r, c);
        s.Align(r <= 4 ? 0 : 2);
        continue;
      }
      switch (c) {
        case 1: s.Width(1); break;
        case 2: s.Width(2, -1000); break;
        case 3:
          s.trap([&] { t.SetCellOption4(true); });
          s.Width(3);
          s.Align(2);
          s.Type(kNumber);
          s.Settings(s.ShownDecimals(r, c, 0));
          break;
        case 4:
          s.Width(4);
          s.Type(kNumber);
          s.Settings(s.ShownDecimals(r, c, 6));
          break;
        case 5:
        case 6:
          s.Width(c);
          if (s.ShownDecimals(r, c, -1) >= 0) s.Settings(s.ShownDecimals(r, c, 0));
          break;
        case 7:
        case 8:
        case 9:
          s.Width(c);
          s.Type(kNumber);
          s.Settings(s.ShownDecimals(r, c, 0));
          break;
        default:
          if (s.ShownDecimals(r, c, -1) >= 0) s.Settings(s.ShownDecimals(r, c, 0));
          break;
      }
      if (c < 3) {
        s.TextCopy(r, c);
      } else {
        s.Type(kNumber);
        s.Value(s.Text(r, c));
      }
    }
  }
  return s.Finish();
}

ExportFormatResult ExportReport23SRetail(WorkbookGrid& grid, ExcelFileGrid& t) {
  SheetCopy s(grid, t);
  Long totalsRow = 0;
  const bool costColumn = s.Text(5, 4) == "COST";
  s.trap([&] { t.SetSpreadOption377(false); });
  s.trap([&] { t.SetSpreadOption379(false); });
  PutArial10(s.trap, t);
  for (Long r = 1; r <= s.lastRow; ++r) {
    if (totalsRow > 0) {
      // The notes below the totals row: every cell as it shows.
      s.Width(1);
      for (Long c = 1; c <= s.lastCol; ++c) {
        s.Cell(r, c);
        s.PlainCopy(r, c);
      }
      continue;
    }
    if (s.Text(r, 2) == "  Total/Averages") totalsRow = r;
    for (Long c = 1; c <= s.lastCol; ++c) {
      s.Cell(r, c);
      s.Bold(r < 4);
      if (r <= 4) {
        s.TextCopy(r, c);
        continue;
      }
      if (r <= 7) {
        s.Align(2);
        s.TextCopy(r, c);
        continue;
      }
      // One number column: its width, alignment (0: none), decimals, and whether a zero
      // leaves the cell empty.
      // A number keeps the decimals the window shows it with (the layout of the run moves
      // dollars and indexes between columns); `decimals` stands for a cell showing none.
      auto number = [&](Long adjust, Integer align, Integer decimals, bool skipZero) {
        s.Width(c, adjust);
        s.Type(kNumber);
        if (align != 0) s.Align(align);
        s.Settings(s.ShownDecimals(r, c, decimals));
        s.PutNumber(s.Number(r, c), skipZero);
      };
      switch (c) {
        case 1:
        case 2:
          s.Width(c);
          s.Value(s.Text(r, c));
          break;
        case 3:
          s.trap([&] { t.SetCellOption4(true); });
          number(0, 1, 0, false);
          break;
        case 4:
          s.trap([&] { t.SetCellOption4(true); });
          number(0, 1, costColumn ? 0 : 6, true);
          break;
        case 5:
        case 6: number(0, 1, 6, true); break;
        case 7:
          if (costColumn) number(0, 1, 6, true);
          else number(100, 1, 0, false);
          break;
        case 8: number(100, 1, 0, false); break;
        case 9:
        case 10: number(100, 0, 0, false); break;
        default: s.PlainCopy(r, c); break;
      }
    }
  }
  return s.Finish();
}

ExportFormatResult ExportReport23(WorkbookGrid& grid, ExcelFileGrid& t) {
  SheetCopy s(grid, t);
  s.HideHeadingBars();
  s.SizeRows();
  // A run that left dollars out keeps its INDEX CATEGORY TOTAL column (5, headed "TOTAL"
  // in row 7): the priced dollars or a left-out line's reason; the later columns stand one
  // place right of the layout's.
  const bool totals = s.Text(7, 5) == "TOTAL";
  constexpr Long kTotals = 0;
  CopyDetailRows(s, true, [&](Long r, Long col) {
    const Long c = !totals || col < 5 ? col : (col == 5 ? kTotals : col - 1);
    switch (c) {
      case kTotals: {
        s.Width(col);
        const GridNumber n = s.Number(r, col);
        if (n.kind == GridNumber::Kind::kText) {
          s.TextCopy(r, col);
        } else {
          s.Type(kNumber);
          s.Settings(0);
          s.Type(kNumber);
          s.PutNumber(n);
        }
        break;
      }
      case 1:
      case 7:
        s.TextColumn(r, col, -1000);
        break;
      case 2:
        s.TextColumn(r, col);
        break;
      case 3:
      case 6:
        if (c == 3) s.trap([&] { t.SetCellOption4(true); });
        s.Width(col);
        if (c == 3) s.Align(2);
        s.Type(kNumber);
        s.Settings(0);
        s.Type(kNumber);
        s.PutNumber(s.Number(r, col));
        break;
      case 4:
        s.Width(4);
        PutShareCell(s, r, 4);
        break;
      case 5: {
        const String text = s.Text(r, col);
        if (text.empty()) {
          s.Width(col);
        } else if (text == "  Pool index") {
          s.Width(col, -1000);
          s.Type(kText);
          s.SetText(text);
        } else {
          s.Width(col);
          s.Type(kNumber);
          s.Settings(6);
          s.Type(kNumber);
          s.PutNumber(s.Number(r, col));
        }
        break;
      }
      default: s.PlainCopy(r, col); break;
    }
  });
  return s.Finish();
}

ExportFormatResult ExportReport23BlsWeights(WorkbookGrid& grid, ExcelFileGrid& t) {
  SheetCopy s(grid, t);
  s.trap([&] { grid.SetSelection(4, -1, 7, -1); });
  s.trap([&] { grid.UseSelectionAsRepeatTitles(); });
  s.HideHeadingBars();
  s.SizeRows();
  // The bound limits only the centred headings: every used column is copied.
  s.CentreHeadingBlock(HeadingBound(s.lastCol, [&](Long c) { return s.Text(7, c); }));
  CopyDetailRows(s, false, [&](Long r, Long c) {
    // A number column that receives the grid's displayed text.
    auto shown = [&](Integer decimals) {
      s.Width(c);
      s.Settings(decimals);
      s.Type(kNumber);
      s.Value(s.Text(r, c));
    };
    switch (c) {
      case 1:
        s.TextColumn(r, c, -1000);
        break;
      case 2:
      case 3:
      case 8:
        s.TextColumn(r, c);
        break;
      case 6:
        s.Width(6);
        PutShareCell(s, r, 6);
        break;
      case 4:
        s.trap([&] { t.SetCellOption4(true); });
        s.Width(4);
        s.Align(2);
        s.Type(kNumber);
        s.Settings(6);
        s.Type(kNumber);
        s.Value(s.Text(r, c));
        break;
      case 5: {
        // The balance: a non-zero amount as the number, a zero as the grid shows it.
        s.Width(5);
        s.Settings(0);
        const GridNumber n = s.Number(r, 5);
        if (n.IsNumber() && n.value != 0) {
          s.Type(kNumber);
          s.Value(n.value);
        } else {
          s.Value(s.Text(r, c));
        }
        break;
      }
      case 7:
      case 11: shown(0); break;
      case 9:
      case 10: shown(6); break;
      default: s.PlainCopy(r, c); break;
    }
  });
  return s.Finish();
}

ExportFormatResult ExportReport24(WorkbookGrid& grid, ExcelFileGrid& t, Integer cpiInUse) {
  const Integer d = IndexDecimals(cpiInUse);
  SheetCopy s(grid, t);
  s.HideHeadingBars();
  s.SizeRows();
  s.CentreHeadingBlock(8);
  CopyDetailRows(s, false, [&](Long r, Long c) {
    switch (c) {
      case 1: s.Width(1, -1500); break;
      case 2:
      case 6: s.Width(c); break;
      case 3:
        s.trap([&] { t.SetCellOption4(true); });
        s.Width(3);
        s.Align(2);
        s.Type(kNumber);
        s.Settings(d);
        break;
      case 4:
        s.Width(4);
        s.Type(kNumber);
        s.Settings(d);
        break;
      case 5:
        s.Width(5);
        s.Type(kNumber);
        s.Settings(6);
        break;
      default: break;
    }
    s.Type(c == 1 || c == 2 || c == 6 ? kText : kNumber);
    s.Value(s.Text(r, c));
  });
  return s.Finish();
}

ExportFormatResult ExportReport24BlsWeights(WorkbookGrid& grid, ExcelFileGrid& t, Integer cpiInUse) {
  const Integer d = IndexDecimals(cpiInUse);
  SheetCopy s(grid, t);
  s.HideHeadingBars();
  s.SizeRows();
  s.CentreHeadingBlock(8);
  CopyDetailRows(s, false, [&](Long r, Long c) {
    switch (c) {
      case 1:
        s.TextColumn(r, c, -1500);
        break;
      case 2:
      case 7:
        s.TextColumn(r, c);
        break;
      case 3:
        // The BLS weight: a number as the window holds it, a marked weight ("&") its text.
        s.Width(c);
        s.PlainCopy(r, c);
        break;
      case 4:
      case 5:
      case 6:
        s.Width(c);
        s.Settings(c == 6 ? 6 : d);
        s.Type(kNumber);
        s.Value(s.Text(r, c));
        break;
      default: s.PlainCopy(r, c); break;
    }
  });
  return s.Finish();
}

ExportFormatResult ExportReport25(WorkbookGrid& grid, ExcelFileGrid& t) {
  SheetCopy s(grid, t);
  s.HideHeadingBars();
  s.SizeRows();
  for (Long r = 1; r <= s.lastRow; ++r) {
    for (Long c = 1; c <= s.lastCol; ++c) {
      if (TitleRow(s, r, c)) continue;
      if (r <= 6) {
        s.TextCopy(r, c);
        continue;
      }
      if (c <= 5) {
        s.TextColumn(r, c);
        continue;
      }
      if (c == 6) {
        s.Width(6);
        s.Type(kNumber);
        s.Settings(0);
      }
      s.Type(kNumber);
      s.Value(s.Text(r, c));
    }
  }
  return s.Finish();
}

ExportFormatResult ExportReport26(WorkbookGrid& grid, ExcelFileGrid& t) {
  return sheetcopy::ExportShareSheet(grid, t, true);
}

ExportFormatResult ExportPlainSheet(WorkbookGrid& grid, ExcelFileGrid& t) {
  SheetCopy s(grid, t);
  s.SizeRows();
  for (Long c = 1; c <= s.lastCol; ++c) s.Width(c);
  for (Long r = 1; r < s.lastRow; ++r) {
    for (Long c = 1; c <= s.lastCol; ++c) {
      s.Cell(r, c);
      s.PlainCopy(r, c);
    }
  }
  return s.Finish();
}

Long IpicHeadingBound(WorkbookGrid& grid) {
  return HeadingBound(grid.LastCol(), [&](Long c) { return grid.TextRC(7, c); });
}

IpicSheetFormat IpicSheetFormatFor(Long sheet, const String& name, const IpicExportSettings& o) {
  const bool weights = o.tenPercentPools0 == 1 || o.tenPercentPools0 == 2;
  const bool plainDetail = o.tenPercentPools0 == 0;
  auto summary = [&] { return o.retailOrCost == 1 ? IpicSheetFormat::kReport23SRetail : IpicSheetFormat::kReport23SCost; };
  auto detail = [&] {
    return weights ? IpicSheetFormat::kReport23BlsWeights
                   : (plainDetail ? IpicSheetFormat::kReport23 : IpicSheetFormat::kPlain);
  };
  auto indexes = [&] {
    return weights ? IpicSheetFormat::kReport24BlsWeights
                   : (plainDetail ? IpicSheetFormat::kReport24 : IpicSheetFormat::kPlain);
  };
  if (sheet == 1 || name == "Report 23S-I") return summary();
  if (sheet == 2 || name == "Report 23-I") return detail();
  if (sheet == 3 || name == "Report 24-I") return indexes();
  if (name == "Report 25") return IpicSheetFormat::kReport25;
  if (name == "Report 26") return IpicSheetFormat::kReport26;
  return IpicSheetFormat::kPlain;
}

ExportFormatResult ExportIpicSheet(IpicSheetFormat format, WorkbookGrid& grid, ExcelFileGrid& t,
                                   const IpicExportSettings& o) {
  switch (format) {
    case IpicSheetFormat::kReport23SCost: return ExportReport23SCost(grid, t);
    case IpicSheetFormat::kReport23SRetail: return ExportReport23SRetail(grid, t);
    case IpicSheetFormat::kReport23: return ExportReport23(grid, t);
    case IpicSheetFormat::kReport23BlsWeights: return ExportReport23BlsWeights(grid, t);
    case IpicSheetFormat::kReport24: return ExportReport24(grid, t, o.cpiInUse);
    case IpicSheetFormat::kReport24BlsWeights: return ExportReport24BlsWeights(grid, t, o.cpiInUse);
    case IpicSheetFormat::kReport25: return ExportReport25(grid, t);
    case IpicSheetFormat::kReport26: return ExportReport26(grid, t);
    case IpicSheetFormat::kPlain: break;
  }
  return ExportPlainSheet(grid, t);
}

IpicReportsSaveResult WriteIpicReportsWorkbook(WorkbookGrid& grid, const IpicExportSettings& o,
                                               const std::vector<String>& paths) {
  IpicReportsSaveResult result;
  ExcelFileGrid spread;  // a fresh component: nothing of an earlier save is carried over
  try {
    const Long sheets = grid.NumSheets();
    spread.SetSheetCount(sheets);
    for (Long i = 1; i <= sheets; ++i) {
      const String name = grid.SheetName(i);
      spread.SetActiveSheetNumber(i);
      spread.SetSheetName(name);
      grid.SetSheet(i);
      result.formats.Add(ExportIpicSheet(IpicSheetFormatFor(i, name, o), grid, spread, o));
    }
    grid.SetSheet(1);
    spread.SetActiveSheetNumber(1);
    spread.SetSpreadOption97(false);
    const std::vector<String> fileNames = ExcelSheetNames(spread.Book());
    for (Long i = 1; i <= sheets; ++i) {
      const String& written = fileNames[static_cast<size_t>(i - 1)];
      if (written != grid.SheetName(i))
        result.formats.notes.push_back("Sheet \"" + grid.SheetName(i) + "\" is written as \"" + written + "\"");
    }
  } catch (const NoDialogServiceError&) {
    throw;
  } catch (const BasicError& e) {
    result.error = e.Description();
    return result;
  }
  if (!spread.ExportWorkbook(paths, result.written)) result.error = spread.LastError();
  return result;
}

String IpicReportsSaveMessage(const IpicReportsSaveResult& r) {
  if (!r.error.empty()) return "The IPIC reports were not saved. " + r.error;
  if (r.formats.failures > 0)
    return "The IPIC reports were saved, but " + std::to_string(r.formats.failures) +
           " formatting step(s) failed. The first: " + r.formats.firstError;
  return String();
}

}  // namespace tw
