// Company folders for the engine tests (and the Report 16 editor's), built through the
// program's own writers by the shared test support: the setup file, the layer history of
// the first closed period and the LIFO inputs file of the period under way. Later periods
// are added by ClosePeriod.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/engine/period_close.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "tests/support/test_company.h"

namespace tw::engine_test {

using DemoPool = test_support::PoolShape;
using CompanyShape = test_support::CompanyShape;
using PeriodInput = test_support::PoolInput;

// Writes coinfow.dat with one closed period and the base-period history of the pools
// whose base period is 1, then reads the company back. `folder` ends with "/".
inline void CreateCompany(const String& folder, const CompanyShape& shape) {
  const FileResult written = test_support::WriteCompanyFolder(folder, shape);
  EXPECT_TRUE(written.ok) << written.message;
}

// Writes the inputs of the period under way into `fileName` in the company folder and
// makes it the company's current inputs file (saved in coinfow.dat, as Screen 3 does).
inline void WriteInputs(const String& fileName, const std::map<int, PeriodInput>& inputs) {
  const FileResult written = test_support::WriteInputsFile(fileName, inputs, 0);
  EXPECT_TRUE(written.ok) << written.message;
}

// The buttons of the close's and the unclose's own question: Yes and No, No the default.
constexpr int kYesNoDefaultNo = vbYesNo + vbDefaultButton2;

// Closes the period under way as a batch does, without first asking whether to: the periods
// closed after.
inline Integer CloseQuietly() {
  g.QuietMode = 1;
  ClosePeriod();
  return g.PeriodsClosed;
}

// Uncloses the last closed period without first asking whether to: the periods closed after.
inline Integer UncloseQuietly() {
  g.QuietMode = 1;
  UnclosePeriod();
  return g.PeriodsClosed;
}

// The company's files after a change given back (`after`) are those of `before`, byte for
// byte, and no others; `when` names the change in the failure.
inline void ExpectSameFiles(const std::map<String, std::string>& before, const std::map<String, std::string>& after,
                            const std::string& when) {
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [file, bytes] : before) {
    ASSERT_EQ(after.count(file), 1u) << file;
    EXPECT_TRUE(after.at(file) == bytes) << file << " differs " << when;
  }
}

}  // namespace tw::engine_test
