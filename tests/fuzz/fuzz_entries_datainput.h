// The entry points that feed arbitrary bytes to the period parser of the IPIC data sheet, the
// category revisions and the settings of the data input workbook. The libFuzzer targets call
// them and plain tests run them over the stored corpora. They may neither crash nor hang, and
// the parts they store must be in their ranges.
#pragma once
#include <cstddef>
#include <cstdint>

namespace tw::fuzz {

// One leading byte chooses the year-end month number (0..15); the rest is the Row 2 text,
// parsed once as the sheet's date and once more as a period label.
void SheetPeriodText(const std::uint8_t* data, std::size_t size);

// Two leading bytes choose the index years and months; the rest is a PPI category list whose
// main and revision entries are read, resolved and applied to a calculation input of their
// codes. One Report 25 row per category.
void CategoryRevisionsText(const std::uint8_t* data, std::size_t size);

// The settings an IPIC data input workbook carries for its run, as the data input screen loads
// the workbook and its Start reads them: K1 (days added to the reports' date), the period of
// row 2, the pool number of row 4, the POOL, RETAIL and COST headings and the LIFO cost
// complement rows below the lines. One leading byte chooses how the rest is the workbook (bit
// 0: the file's bytes as they stand, else the cells of its sheet: one row a line, cells
// separated by tabs, "#" beginning a number), a retail company (bit 1), cost complements
// required (bit 2), automatic pool numbers (bit 3) and a PPI or a CPI category list (bit 4).
// Nothing may crash or hang, and what the Start keeps of them is in its ranges.
void DataInputWorkbookSettings(const std::uint8_t* data, std::size_t size);

}  // namespace tw::fuzz
