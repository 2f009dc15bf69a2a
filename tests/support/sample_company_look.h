// The set-up of the look tests, which take screenshots of screens on a sample company: a
// copy of sample-data in a temporary folder with one of its companies read, the program
// folder current, every question answered with its first button, a fixed date and the
// main window shown. `shots` is the folder named by the test's environment variable.
#pragma once
#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QScreen>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/files/company_setup.h"
#include "core/state/shared_state.h"
#include "platform/basic/dates.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_dialogs.h"
#include "shell/logic/menu_targets.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/first_button_dialogs.h"
#include "tests/support/run_until_idle.h"

namespace tw::test_support {

// The real message boxes; a file dialog answered with `file` once (then Cancel).
class RealBoxesChosenFile : public QtDialogService {
 public:
  String file;

 protected:
  FileDialogResult DoFileDialog(const FileDialogRequest&) override {
    if (file.empty()) return FileDialogResult::Cancelled();
    const String chosen = file;
    file.clear();
    return FileDialogResult::Chosen(chosen);
  }
};

// Takes the picture of the whole screen while the question shown next is up, notes its
// title and text in `asked`, and answers it with `button` (the real dialogs must be installed).
// It waits for the question to be shown, not for a time; without one within ten seconds
// it takes the picture of what is there and answers nothing.
inline void AnswerNextQuestion(const char* shots, std::vector<std::string>& asked, const std::string& picture,
                               QMessageBox::StandardButton button) {
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  auto poll = std::make_shared<std::function<void()>>();
  // Set once the question is met: a poll the wait for idleness below runs again returns.
  auto met = std::make_shared<bool>(false);
  *poll = [&asked, picture, button, shots, started, poll, met] {
    if (*met) return;
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if ((box == nullptr || !box->isVisible()) && started->elapsed() < 10000) {
      QTimer::singleShot(0, [poll] {
        if (*poll) (*poll)();
      });
      return;
    }
    *met = true;
    RunUntilIdle();
    QApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(std::string(shots) + "/" + picture));
    if (box != nullptr) {
      asked.push_back(box->windowTitle().toStdString() + ": " + box->text().toStdString());
      if (QAbstractButton* b = box->button(button)) b->click();
    }
    // Ends the cycle of the poll holding itself; nothing of the poll is used after it.
    const std::shared_ptr<std::function<void()>> self = poll;
    *self = nullptr;
  };
  QTimer::singleShot(0, [poll] {
    if (*poll) (*poll)();
  });
}

class SampleCompanyLook {
 public:
  SampleCompanyLook(const std::string& shots, const std::string& company, DateTime today)
      : shots_(shots), clock_(today) {
    std::filesystem::create_directories(shots_);
    data_ = temp_.path() + "/data";
    prog_ = temp_.path() + "/prog";
    std::filesystem::create_directories(prog_);
    std::filesystem::copy(std::string(TW_SOURCE_DIR) + "/sample-data", data_,
                          std::filesystem::copy_options::recursive);
    std::filesystem::current_path(prog_);  // the program folder, as at a start (TempDir restores it)
    ResetSharedState();
    previous_ = SetDialogService(&dialogs_);
    g.HoldSysInfoProg = prog_;
    g.HoldSysInfoData = data_;
    g.WherePath = g.DiskDriveDefault = data_ + "/" + company + "/";
    g.WhereFile = g.DiskDriveDefault + "coinfow.dat";
    g.HoldGetCoinfoWhereFrom = "look";
    read_ = ReadCompanySetup().ok;
    frame_ = std::make_unique<MDIForm1>();
    frame_->resize(1500, 900);
    frame_->showMaximized();
  }
  ~SampleCompanyLook() {
    Forms::UnloadAll();
    frame_.reset();
    ClearMenuTargets();
    SetDialogService(previous_);
    ResetSharedState();
  }
  bool CompanyRead() const { return read_; }
  // Lets the screens settle, then saves the main window's picture under `name`.
  bool Shot(const std::string& name) {
    test_support::RunUntilIdle();
    return frame_->grab().save(QString::fromStdString(shots_ + "/" + name));
  }
  MDIForm1& Frame() { return *frame_; }
  // Lets the screens settle, then saves the whole screen's picture (where windows stand).
  bool ScreenShot(const std::string& name) {
    test_support::RunUntilIdle();
    return QApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(shots_ + "/" + name));
  }

 private:
  std::string shots_;
  testing::TempDir temp_;
  std::string data_, prog_;
  FirstButtonDialogs dialogs_;
  DialogService* previous_ = nullptr;
  ScopedFixedClock clock_;
  bool read_ = false;
  std::unique_ptr<MDIForm1> frame_;
};

}  // namespace tw::test_support
