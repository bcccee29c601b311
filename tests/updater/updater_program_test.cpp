// Renovix as a program: it runs its window to the end and ends the layer's downloads before it
// returns.
#include "updater/updater_program.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "framework/app.h"
#include "framework/forms/forms_collection.h"
#include "platform/dialogs/dialogs_testing.h"
#include "platform/shell/app_user_model_id.h"
#include "platform/shell/shell_testing.h"
#include "platform/testing/testing.h"
#include "tests/updater/updater_test_support.h"
#include "updater/updater_form.h"

namespace updater {
namespace {

constexpr const char* kProgramRecordPath = "/LVRenovix/Renovix2.txt";
constexpr const char* kProgramDownloadPath = "/download/Lingvaro";

class UpdaterProgramTest : public testing::UpdaterTestBase {
 protected:
  // The shown updater window; null before it is shown.
  static UpdaterForm* ShownUpdater() {
    for (const auto& form : framework::Forms::All()) {
      if (auto* updater = dynamic_cast<UpdaterForm*>(form.get()))
        return updater;
    }
    return nullptr;
  }
  static win::POINT CentreOf(win::HWND window) {
    win::RECT r{};
    win::GetWindowRect(window, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // The record offers `new_translator`, signed by `maker_`, which arrives as `download` says;
  // the folder holds the old translator.
  void OfferUpdate(const std::string& new_translator, const test_support::CannedReply& download) {
    server_.SetReply(kProgramRecordPath,
                     test_support::CannedReply::Text(
                         200, "2.0.1|3|" + server_.Url(kProgramDownloadPath) + "|Updates: faster"));
    server_.SetReply(std::string(kProgramDownloadPath) + ".sig",
                     test_support::CannedReply::Text(200, maker_.Sign(new_translator)));
    server_.SetReply(kProgramDownloadPath, download);
    testing::WriteFileBytes(folder_.File("lingvaro"), "old translator");
  }
  int Run() {
    return RunUpdater({Folder(), u"lingvaro", Url(kProgramRecordPath), Url("/lingvaro-pc.html"),
                       maker_.PublicKeyText()});
  }

  testing::TestMaker maker_;
};

// The user closes the window while the new translator is on its way: when the program returns,
// the download has ended and its partial file is gone, before any exit handler runs.
TEST_F(UpdaterProgramTest, EndsItsDownloadsBeforeItReturns) {
  const std::string new_translator = testing::PatternBytes(256 * 1024);
  test_support::CannedReply stalled = test_support::CannedReply::Text(200, new_translator);
  stalled.stall_after_body_bytes = new_translator.size() / 2;
  OfferUpdate(new_translator, stalled);

  const std::u16string download = InFolder("tmp.tmp");
  bool update_pressed = false;
  const int idle = win::testing::AddIdleCallback([&] {
    UpdaterForm* form = ShownUpdater();
    if (update_pressed || !form)
      return false;
    update_pressed = true;
    const win::HWND window = form->hWnd();
    form->Downer1()->DownProgress.Connect(
        [window, download](std::uint64_t received, std::uint64_t, const std::u16string& key) {
          if (key == download && received > 0)
            win::PostMessageW(window, win::WM_CLOSE, 0, 0);
        });
    const win::POINT update = CentreOf(form->CmdDown().hWnd());
    win::testing::InjectMouseDown(update);
    win::testing::InjectMouseUp(update);
    return true;
  });

  const int code = Run();
  win::testing::RemoveIdleCallback(idle);

  EXPECT_EQ(code, 0);
  ASSERT_TRUE(update_pressed);
  EXPECT_EQ(win::testing::BusyAsyncDownloadWorkers(), 0u) << "no download is left running";
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"lingvaro"});
  EXPECT_EQ(win::testing::ProcessStarts().size(), 1u) << "the translator is started again";
  EXPECT_EQ(framework::App::Title(), kUpdaterTitle);
  EXPECT_EQ(win::detail::ExplicitAppUserModelId(), kUpdaterTitle) << "its identity on the desktop";
}

// What a signal did before a test gave it an action of its own, put back when the test ends.
class SignalAction {
 public:
  SignalAction(int signal, void (*handler)(int))
      : signal_(signal), before_(std::signal(signal, handler)) {}
  ~SignalAction() { std::signal(signal_, before_); }
  SignalAction(const SignalAction&) = delete;
  SignalAction& operator=(const SignalAction&) = delete;

 private:
  int signal_;
  void (*before_)(int);
};

void LetThrough(int) {}

// SIGTERM during the wait before the new translator takes the old one's place ends the updater at
// once, through its unload: the old translator stays and starts again, and nothing of the update
// is left in the folder.
TEST_F(UpdaterProgramTest, ATerminationSignalWhileTheOldTranslatorSettlesLeavesNothingOfIt) {
  const std::string new_translator = testing::PatternBytes(100 * 1024);
  OfferUpdate(new_translator, test_support::CannedReply::Text(200, new_translator));
  // A signal the updater does not take goes here and ends nothing: the update would run on.
  const SignalAction let_through(SIGTERM, &LetThrough);

  bool update_pressed = false;
  std::optional<std::uint64_t> signalled_at;
  const int idle = win::testing::AddIdleCallback([&] {
    UpdaterForm* form = ShownUpdater();
    if (!form || signalled_at)
      return false;
    if (!update_pressed) {
      update_pressed = true;
      const win::POINT update = CentreOf(form->CmdDown().hWnd());
      win::testing::InjectMouseDown(update);
      win::testing::InjectMouseUp(update);
      return true;
    }
    if (!std::filesystem::exists(folder_.File("lingvaro.backup")))
      return false;
    signalled_at = win::testing::Now();
    return std::raise(SIGTERM) == 0;
  });

  const int code = Run();
  win::testing::RemoveIdleCallback(idle);

  EXPECT_EQ(code, 0);
  ASSERT_TRUE(signalled_at.has_value()) << "the settling wait never came";
  EXPECT_LT(win::testing::Now() - *signalled_at, 3000u) << "the wait ran to its end";
  EXPECT_TRUE(testing::ReadFileBytes(folder_.File("lingvaro")) == "old translator")
      << "the translator was replaced";
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"lingvaro"});
  EXPECT_EQ(win::testing::ProcessStarts().size(), 1u) << "the old translator starts again";
  EXPECT_TRUE(win::testing::ShellOpens().empty());
}

}  // namespace
}  // namespace updater
