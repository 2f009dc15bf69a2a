// Shared set-up of the IPIC computation tests: a company folder whose BLS reference files
// the tests write, and a run state sized for a category list.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/state/shared_state.h"
#include "ipic/indexfiles/logic/reference_opener.h"
#include "tests/support/test_files.h"

namespace tw::test_support {

// A fixed-column line of a BLS weights file: the code padded to `codeWidth`, a blank,
// then each field right-justified in 6 characters, fields 8 columns apart.
inline std::string WeightsLine(const std::string& code, int codeWidth, const std::vector<std::string>& fields) {
  std::string line = code;
  line.resize(static_cast<std::size_t>(codeWidth), ' ');
  line += ' ';
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += "  ";
    line += std::string(6 - std::min<std::size_t>(6, fields[i].size()), ' ') + fields[i];
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

class IpicRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSharedState();
    root_ = FreshTempFolder("tw_ipic_run_", {"data/ACME"});
    g.HoldSysInfoProg = (root_ / "prog").string();
    g.HoldSysInfoData = (root_ / "data").string();
    g.DiskDriveDefault = (root_ / "data/ACME").string() + "\\";
    g.ProgramVersion = "5.4.14";
  }
  void TearDown() override {
    while (OpenIpicReferenceFileCount() > 0) CloseIpicReferenceFile(g.FileNumber--);
    std::filesystem::remove_all(root_);
    ResetSharedState();
  }
  // Writes a file into the company folder (CR LF line ends).
  void PutLines(const std::string& name, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    WriteTextFile(root_ / "data/ACME" / name, text);
  }
  // Sizes the run's per-row tables for rows first..last and one pool.
  void SizeRows(Integer first, Integer last, Integer pools = 1) {
    g.FirstCategoryRow = first;
    g.CategoryRowIndex = last;
    g.CategoryCode.ReDim(first, last);
    g.CategoryName.ReDim(first, last);
    g.CategoryWeight.ReDim(first - 1, last);
    g.CategoryIndexFlags.ReDim(1, 5, first, last);
    g.RowInPool.ReDim(0, pools, first, last);
    g.IpicRowPool.ReDim(1, pools, first, last);
    g.LineFifo.ReDim(0, pools, first, last);
    g.LineSecondFifo.ReDim(0, pools, first, last);
    g.RowPresentInPool.ReDim(0, pools, first, last);
    g.PoolCategoryIndex.ReDim(0, pools, 1, 2, first - 1, last);
  }
  std::filesystem::path root_;
};

}  // namespace tw::test_support
