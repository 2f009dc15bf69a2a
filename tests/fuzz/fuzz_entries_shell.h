// Entry points that feed arbitrary bytes to the readers of the program's options file, of
// the problem log as its copy is saved, and of the batch input workbook's rows. Files are
// written into the process's scratch folder first; none of them may crash or hang, and a
// damaged options file or log is never rewritten or copied.
#pragma once
#include <cstddef>
#include <cstdint>

namespace tw::fuzz {

// One leading byte chooses the gate file beside it and the switch a rewrite sets; the rest
// is the options file tarnwick.ini, read at start-up, by the company selection's extra keys
// and rewritten by a switch.
void OptionsFile(const std::uint8_t* data, std::size_t size);
// The bytes as the live problem log when "Save Log File" copies it.
void ProblemLogCopy(const std::uint8_t* data, std::size_t size);
// The bytes as the cells of the batch input workbook's sheet: one row a line, cells
// separated by tabs, a cell beginning with "#" a number (the rest read as one), any other
// a text.
void BatchInputRowsSheet(const std::uint8_t* data, std::size_t size);

}  // namespace tw::fuzz
