// The entries every road that takes a field of a pool's inputs is walked over: the same
// texts typed in a cell, pasted in a block, written in the LIFO inputs file, put in a batch
// workbook's row or typed in a history editor's cell. A road's test takes each through the
// road as a user does and expects the figure, or the refusal, of the field's one rule.
#pragma once

#include <string>
#include <vector>

namespace tw::test_support {

inline const std::vector<std::string>& InputsFieldEntries() {
  static const std::vector<std::string> entries = {
      "",      "0",    ".0",      "-0.3",      ".5",    "1",      "1.5",    "2,000,000", "abc", "2%",
      "(3%)", "$-0.03", "$-2",     "1,02",      "\t1.02\t", "0.0000001", "11",
      // An index as a spreadsheet shows 1.05 and 0.995 in a percent format: a percentage of
      // 50% or more either way is refused (an index is written as a number, a change of one
      // period as a percentage under 50%); before, "99.5%" was closed at 1.995.
      "105%", "99.5%",
      // The inputs file's picture of 0, which it writes for a FIFO of 0: 0 on every road.
      ".", "-.",
      // Above 0, but written by the inputs file as 0 (none given): an index or a LIFO cost
      // complement of it is refused.
      "0.000000004",
      // Kept to nine decimals in single precision above 1e-8 as a current index; written
      // 0.00000001 as a layer pricing index or LIFO cost complement, which the history keeps
      // as 0 (refused).
      "0.000000011",
      // An index that counts as 0.0000000001, but is written -2, the liquidating index
      // (refused).
      "-1.9999999999",
      // More decimals than a closed period gives back its current index with (six): refused as
      // a current index, which the period would be closed at and, unclosed, give back as
      // 1.023457; taken by every other field.
      "1.0234567",
  };
  return entries;
}

}  // namespace tw::test_support
