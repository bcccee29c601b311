// Renovix as a program: it runs its window to the end and ends the layer's downloads before it
// returns.
#include "updater/updater_program.h"

#include <gtest/gtest.h>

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
};

// The user closes the window while the new translator is on its way: when the program returns,
// the download has ended and its partial file is gone, before any exit handler runs.
TEST_F(UpdaterProgramTest, EndsItsDownloadsBeforeItReturns) {
  const std::string new_translator = testing::PatternBytes(256 * 1024);
  testing::TestMaker maker;
  server_.SetReply(kProgramRecordPath,
                   test_support::CannedReply::Text(
                       200, "2.0.1|3|" + server_.Url(kProgramDownloadPath) + "|Updates: faster"));
  server_.SetReply(std::string(kProgramDownloadPath) + ".sig",
                   test_support::CannedReply::Text(200, maker.Sign(new_translator)));
  test_support::CannedReply stalled = test_support::CannedReply::Text(200, new_translator);
  stalled.stall_after_body_bytes = new_translator.size() / 2;
  server_.SetReply(kProgramDownloadPath, stalled);
  testing::WriteFileBytes(folder_.File("lingvaro"), "old translator");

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

  const int code = RunUpdater({Folder(), u"lingvaro", Url(kProgramRecordPath),
                               Url("/lingvaro-pc.html"), maker.PublicKeyText()});
  win::testing::RemoveIdleCallback(idle);

  EXPECT_EQ(code, 0);
  ASSERT_TRUE(update_pressed);
  EXPECT_EQ(win::testing::BusyAsyncDownloadWorkers(), 0u) << "no download is left running";
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"lingvaro"});
  EXPECT_EQ(win::testing::ProcessStarts().size(), 1u) << "the translator is started again";
  EXPECT_EQ(framework::App::Title(), kUpdaterTitle);
  EXPECT_EQ(win::detail::ExplicitAppUserModelId(), kUpdaterTitle) << "its identity on the desktop";
}

}  // namespace
}  // namespace updater
