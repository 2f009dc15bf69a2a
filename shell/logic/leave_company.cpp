/*
 * Keeps one program-wide list of named steps; registering under a known name replaces that step
 * where it stands, so its turn in the order is kept.
 */
#include "shell/logic/leave_company.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tw {
namespace {

std::vector<std::pair<String, std::function<void()>>>& Steps() {
  static std::vector<std::pair<String, std::function<void()>>> steps;
  return steps;
}

}  // namespace

void RegisterLeaveCompanyStep(const String& name, std::function<void()> step) {
  auto& steps = Steps();
  auto it = std::find_if(steps.begin(), steps.end(), [&name](const auto& s) { return s.first == name; });
  if (!step) {
    if (it != steps.end()) steps.erase(it);
  } else if (it != steps.end()) {
    it->second = std::move(step);
  } else {
    steps.emplace_back(name, std::move(step));
  }
}

void RunLeaveCompanySteps() {
  const auto steps = Steps();  // a step may register again while it runs
  // An exception from one step ends the loop, and the steps after it do not run.
  for (const auto& s : steps) s.second();
}

}  // namespace tw
