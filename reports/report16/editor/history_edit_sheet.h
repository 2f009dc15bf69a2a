// One pool sheet of Report 16 as the history editor reads and writes it: cells by row and
// by logical Report 16 column. Row 7 holds the pool's base period; rows 4 to 6 hold the
// column headings.
//
// Readings, as every rule of the editor uses them:
//   - Number: the cell's number; a blank cell, or a cell holding text, reads 0. Every
//     number of a heading row (rows 1 to 6) reads 0, so that the row above row 7 counts as
//     an empty period.
//   - Text: the cell's displayed text (heading rows included: their headings count as
//     filled cells).
//   - A hidden column (map entry 0) reads 0 and "", and writes to it are dropped.
// SetNumber stores a number and keeps the cell's number format.
#pragma once

#include "platform/basic/types.h"
#include "reports/report16/logic/report16_columns.h"

namespace tw {

class WorkbookGrid;

// The first period row of a Report 16 sheet.
inline constexpr Long kFirstPeriodRow = 7;

class HistoryEditSheet {
 public:
  virtual ~HistoryEditSheet() = default;
  virtual bool Shown(Report16Column c) const = 0;
  virtual double Number(Long row, Report16Column c) const = 0;
  virtual String Text(Long row, Report16Column c) const = 0;
  virtual void SetNumber(Long row, Report16Column c, double value) = 0;
  // The text as a user would type it (a number text becomes a number).
  virtual void SetEntry(Long row, Report16Column c, const String& entry) = 0;
  // The text stored as text.
  virtual void SetText(Long row, Report16Column c, const String& text) = 0;
  // Empties the cell's value (its format stays): it reads 0 and "".
  virtual void Clear(Long row, Report16Column c) = 0;

  // Blank: the text is empty once leading and trailing blanks are removed.
  bool Blank(Long row, Report16Column c) const;
  bool Filled(Long row, Report16Column c) const { return !Blank(row, c); }
  // Empty: the text has length 0 (nothing removed).
  bool Empty(Long row, Report16Column c) const { return Text(row, c).empty(); }
};

// The current sheet of a Report 16 grid, columns placed by a column map (by default the
// screen's Report16ColumnMap). The map is copied.
class GridHistoryEditSheet final : public HistoryEditSheet {
 public:
  explicit GridHistoryEditSheet(WorkbookGrid& grid);
  GridHistoryEditSheet(WorkbookGrid& grid, const Report16Map& map);

  bool Shown(Report16Column c) const override;
  double Number(Long row, Report16Column c) const override;
  String Text(Long row, Report16Column c) const override;
  void SetNumber(Long row, Report16Column c, double value) override;
  void SetEntry(Long row, Report16Column c, const String& entry) override;
  void SetText(Long row, Report16Column c, const String& text) override;
  void Clear(Long row, Report16Column c) override;

  // The grid column of a logical column (0 when hidden).
  Long GridColumn(Report16Column c) const;
  WorkbookGrid& Grid() { return grid_; }
  const WorkbookGrid& Grid() const { return grid_; }
  const Report16Map& Map() const { return map_; }

 private:
  WorkbookGrid& grid_;
  Report16Map map_;
};

}  // namespace tw
