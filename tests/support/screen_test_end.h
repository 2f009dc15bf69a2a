// The end of a test that walked the program's screens in a main window of its own: every
// form unloaded and deleted, the main window gone, the menu targets cleared, the problem log
// closed, the company files' messages no longer caught, the test's temporary folder left and
// removed, and the shared state reset.
#pragma once
#include <QCoreApplication>
#include <QEvent>
#include <filesystem>
#include <memory>

#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "shell/logic/menu_targets.h"
#include "tests/support/test_files.h"

namespace tw::test_support {

// `root` empty: the test stopped before it made its folder, and no folder is left.
inline void EndScreenTest(std::unique_ptr<MDIForm1>& frame, const std::filesystem::path& savedCwd,
                          const std::filesystem::path& root) {
  Forms::UnloadAll();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  frame.reset();
  ClearMenuTargets();
  CloseProblemLog();
  ReleaseFileMessages();
  if (!root.empty()) LeaveAndRemove(savedCwd, root);
  ResetSharedState();
}

}  // namespace tw::test_support
