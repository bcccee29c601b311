#include "updater/updater_form.h"

#include <gtest/gtest.h>

#include <chrono>

#include "framework/app.h"
#include "framework/settings_store.h"
#include "platform/controls/progress/progress.h"
#include "platform/dialogs/dialogs_testing.h"
#include "platform/dialogs/message_box.h"
#include "platform/shell/shell_testing.h"
#include "platform/window/window.h"
#include "tests/updater/updater_test_support.h"
#include "updater/progress_text.h"
#include "updater/update_paths.h"

namespace updater {
namespace {

using testing::PatternBytes;
using testing::ReadFileBytes;
using testing::Wide;
using testing::WriteFileBytes;

constexpr const char* kRecordPath = "/LVRenovix/Renovix2.txt";
constexpr const char* kDownloadPath = "/download/Lingvaro";
const char16_t* const kDownloadFailedText = u"升级失败, 请重试.";
const char16_t* const kReplaceFailedText = u"更新失败，请重试！";

class UpdaterFormTest : public testing::UpdaterTestBase {
 protected:
  void SetUp() override {
    UpdaterTestBase::SetUp();
    win::testing::SetMessageBoxResponder(
        [](const win::testing::MessageBoxRequest&) { return std::optional<int>(win::IDOK); });
  }
  void TearDown() override {
    if (form_ && form_->IsLoaded())
      form_->UnloadForm();
    form_.reset();
    UpdaterTestBase::TearDown();
  }

  UpdaterSetup Setup() const {
    return {Folder(), u"lingvaro", Url(kRecordPath), Url("/lingvaro-pc.html")};
  }
  void ServeRecord(const std::string& record) {
    server_.SetReply(kRecordPath, test_support::CannedReply::Text(200, record));
  }
  void ServeOffer() {
    ServeRecord("2.0.1|3|" + server_.Url(kDownloadPath) + "|Updates: faster translations");
  }
  void Open(UpdaterSetup setup) {
    form_ = std::make_shared<UpdaterForm>(std::move(setup));
    form_->Show();
    win::testing::PumpMessages();
  }
  void Open() { Open(Setup()); }

  static void ClickButton(framework::CommandButton& button) {
    win::RECT rect{};
    win::GetWindowRect(button.hWnd(), &rect);
    win::testing::Click({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
  }
  void RunUntilClosed() {
    RunUntil([this] { return !form_->IsLoaded(); });
  }
  // Until the all-finished event gave the Update button back.
  void RunUntilDownloadsEnd() {
    RunUntil([this] { return !form_->IsLoaded() || form_->CmdDown().Enabled(); });
  }
  std::string TranslatorBytes() const { return ReadFileBytes(folder_.File("lingvaro")); }
  bool DownloadFileExists() const { return std::filesystem::exists(folder_.File("tmp.tmp")); }

  std::shared_ptr<UpdaterForm> form_;
};

TEST_F(UpdaterFormTest, LoadShowsTheOfferedVersionAndNotes) {
  ServeOffer();
  Open();

  EXPECT_EQ(form_->Caption(), u"更新");
  EXPECT_EQ(form_->LblCount().Caption(), u"");
  EXPECT_EQ(form_->ScaleWidth(), 6255);
  EXPECT_EQ(form_->ScaleHeight(), 4695);
  EXPECT_EQ(form_->Text1().Text(), u"Version: V2.0.1\r\nUpdates: faster translations");
  EXPECT_EQ(form_->DownloadUrl(), Url(kDownloadPath));
  EXPECT_TRUE(form_->CmdDown().Enabled());
  EXPECT_FALSE(form_->CmdCancel().Enabled());
  EXPECT_TRUE(form_->CmdExit().Enabled());
  ASSERT_EQ(server_.RequestCount(), 1u);
  EXPECT_EQ(server_.LastRequest()->method, "GET");
  EXPECT_EQ(server_.LastRequest()->path, kRecordPath);

  const win::HWND bar = form_->ProgressBar();
  ASSERT_TRUE(win::IsWindow(bar));
  EXPECT_EQ(win::GetParent(bar), form_->hWnd());
  EXPECT_EQ(win::SendMessageW(bar, win::PBM_GETPOS, 0, 0), 0);
  win::RECT rect{};
  win::GetClientRect(bar, &rect);
  EXPECT_EQ(rect.right, 410);
  EXPECT_EQ(rect.bottom, 20);
}

TEST_F(UpdaterFormTest, WithoutAValidRecordNothingIsOffered) {
  const struct {
    const char* name;
    test_support::CannedReply reply;
  } cases[] = {
      {"not found", test_support::CannedReply::NotFound()},
      {"no marker", test_support::CannedReply::Text(200, "2.0.1|3|http://127.0.0.1/x|notes")},
      {"empty", test_support::CannedReply::Text(200, "")},
  };
  for (const auto& c : cases) {
    server_.SetReply(kRecordPath, c.reply);
    Open();
    EXPECT_EQ(form_->Text1().Text(), u"Do not update") << c.name;
    EXPECT_EQ(form_->DownloadUrl(), u"") << c.name;
    form_->UnloadForm();
  }
}

TEST_F(UpdaterFormTest, FinishedDownloadReplacesTheTranslatorAndRestartsIt) {
  const std::string new_translator = PatternBytes(300 * 1024);
  server_.SetReply(kDownloadPath, test_support::CannedReply::Text(200, new_translator,
                                                                  "application/octet-stream"));
  ServeOffer();
  WriteFileBytes(folder_.File("lingvaro"), "old translator");
  constexpr auto kProgramPermissions = std::filesystem::perms::owner_all |
                                       std::filesystem::perms::group_read |
                                       std::filesystem::perms::group_exec;
  std::filesystem::permissions(folder_.File("lingvaro"), kProgramPermissions);
  Open();
  std::vector<int> positions;
  std::vector<std::u16string> labels;
  form_->Downer1()->DownProgress.Connect([&](std::uint64_t, std::uint64_t, const std::u16string&) {
    positions.push_back(
        static_cast<int>(win::SendMessageW(form_->ProgressBar(), win::PBM_GETPOS, 0, 0)));
    labels.push_back(form_->LblCount().Caption());
  });
  const std::uint64_t started = win::testing::Now();

  ClickButton(form_->CmdDown());
  EXPECT_FALSE(form_->CmdDown().Enabled());
  EXPECT_TRUE(form_->CmdCancel().Enabled());
  RunUntilClosed();

  ASSERT_FALSE(positions.empty());
  EXPECT_EQ(positions.back(), 100);
  EXPECT_EQ(labels.back(), ProgressText(new_translator.size(), new_translator.size()));
  EXPECT_EQ(TranslatorBytes(), new_translator);
  EXPECT_EQ(std::filesystem::status(folder_.File("lingvaro")).permissions(), kProgramPermissions)
      << "the new translator can be started as the old one could";
  EXPECT_FALSE(DownloadFileExists());
  EXPECT_FALSE(form_->UpdateFailed());
  EXPECT_GE(win::testing::Now() - started, 4000u) << "3 s before the rename, 1 s after";
  EXPECT_EQ(server_.Requests().back().path, kDownloadPath);

  const auto starts = win::testing::ProcessStarts();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].program, InFolder("lingvaro"));
  EXPECT_EQ(starts[0].arguments, std::vector<std::u16string>{u"UP"});
  EXPECT_EQ(starts[0].show, std::optional<win::WORD>(win::SW_SHOWMINIMIZED));
  EXPECT_TRUE(win::testing::ShellOpens().empty());
  EXPECT_TRUE(win::testing::ShownMessageBoxes().empty());
}

TEST_F(UpdaterFormTest, FailedDownloadOpensTheProductPageAndKeepsTheOldTranslator) {
  test_support::CannedReply short_body = test_support::CannedReply::Text(200, "12345");
  short_body.declared_length = 4096;
  short_body.close_after_reply = true;
  const struct {
    const char* name;
    test_support::CannedReply reply;
    const char16_t* label;
    const char16_t* box;  // the replacement failure message, when one is shown
  } cases[] = {
      {"not found", test_support::CannedReply::NotFound(), kDownloadFailedText, nullptr},
      {"short body", short_body, kDownloadFailedText, nullptr},
      {"empty body", test_support::CannedReply::Text(200, ""), kReplaceFailedText,
       u"\r\nError Number: 321\r\nDescription:The downloaded file is incomplete."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    win::testing::ResetLayer();
    win::testing::SetMessageBoxResponder(
        [](const win::testing::MessageBoxRequest&) { return std::optional<int>(win::IDOK); });
    server_.SetReply(kDownloadPath, c.reply);
    ServeOffer();
    WriteFileBytes(folder_.File("lingvaro"), "old translator");
    Open();

    ClickButton(form_->CmdDown());
    RunUntilDownloadsEnd();

    EXPECT_EQ(form_->LblCount().Caption(), c.label);
    EXPECT_TRUE(form_->UpdateFailed());
    EXPECT_TRUE(form_->CmdDown().Enabled());
    EXPECT_FALSE(form_->CmdCancel().Enabled());
    const auto boxes = win::testing::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), c.box ? 1u : 0u);
    if (c.box) {
      EXPECT_EQ(boxes[0].request.text, u"更新：" + InFolder("lingvaro") + c.box);
      EXPECT_EQ(boxes[0].request.type & 0xF0u, win::MB_ICONEXCLAMATION);
    }

    ClickButton(form_->CmdExit());
    EXPECT_FALSE(form_->IsLoaded());
    const auto opens = win::testing::ShellOpens();
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].file, Url("/lingvaro-pc.html"));
    EXPECT_EQ(opens[0].verb, u"");
    EXPECT_EQ(opens[0].show, win::SW_SHOWNORMAL);
    EXPECT_TRUE(win::testing::ProcessStarts().empty());
    EXPECT_EQ(TranslatorBytes(), "old translator");
    EXPECT_FALSE(DownloadFileExists());
  }
}

// A program folder next to the test program, holding the running test program under the
// translator's name (a hard link), so deleting it fails as it does for a running translator.
class RunningTranslatorFolder {
 public:
  RunningTranslatorFolder() {
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    folder_ = self.parent_path() /
              ("updater-running-" +
               std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directory(folder_);
    std::filesystem::create_hard_link(self, folder_ / "lingvaro");
  }
  ~RunningTranslatorFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  const std::filesystem::path& path() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

TEST_F(UpdaterFormTest, RunningTranslatorIsNotReplaced) {
  RunningTranslatorFolder running;
  server_.SetReply(kDownloadPath, test_support::CannedReply::Text(200, "new translator"));
  ServeOffer();
  UpdaterSetup setup = Setup();
  setup.program_folder = Wide(running.path().string());
  Open(setup);

  ClickButton(form_->CmdDown());
  RunUntilDownloadsEnd();

  const auto boxes = win::testing::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].request.text, u"更新：" + setup.program_folder +
                                       u"/lingvaro\r\nError Number: 75\r\n"
                                       u"Description:Path/File access error");
  EXPECT_EQ(boxes[0].request.caption, framework::App::Title());
  EXPECT_EQ(form_->LblCount().Caption(), kReplaceFailedText);
  EXPECT_TRUE(form_->UpdateFailed());
  EXPECT_TRUE(std::filesystem::exists(running.path() / "lingvaro"));
  EXPECT_EQ(ReadFileBytes(running.path() / "tmp.tmp"), "new translator");

  ClickButton(form_->CmdExit());
  EXPECT_EQ(win::testing::ShellOpens().size(), 1u);
  EXPECT_TRUE(win::testing::ProcessStarts().empty());
}

TEST_F(UpdaterFormTest, ClosingWithoutUpdatingRestartsAnExistingTranslator) {
  ServeOffer();
  for (const bool present : {true, false}) {
    SCOPED_TRACE(present ? "present" : "missing");
    win::testing::ResetLayer();
    std::filesystem::remove(folder_.File("lingvaro"));
    if (present)
      WriteFileBytes(folder_.File("lingvaro"), "translator");
    Open();

    ClickButton(form_->CmdExit());

    EXPECT_FALSE(form_->IsLoaded());
    EXPECT_EQ(win::testing::ProcessStarts().size(), present ? 1u : 0u);
    EXPECT_TRUE(win::testing::ShellOpens().empty());
  }
}

TEST_F(UpdaterFormTest, StopCancelsTheDownloadAndGivesUpdateBack) {
  test_support::CannedReply stalled = test_support::CannedReply::Text(200, "late");
  stalled.stall_before_reply = true;
  server_.SetReply(kDownloadPath, stalled);
  ServeOffer();
  WriteFileBytes(folder_.File("lingvaro"), "old translator");
  Open();

  ClickButton(form_->CmdDown());
  ASSERT_TRUE(server_.WaitForRequests(2, std::chrono::seconds(30)));
  ClickButton(form_->CmdCancel());

  EXPECT_TRUE(form_->CmdDown().Enabled());
  EXPECT_FALSE(form_->CmdCancel().Enabled());
  EXPECT_TRUE(form_->Downer1()->Entries().empty());
  server_.ReleaseStalls();
  win::testing::WaitForAsyncDownloadWorkers();
  win::testing::PumpMessages();
  EXPECT_EQ(form_->LblCount().Caption(), u"");
  EXPECT_FALSE(DownloadFileExists());

  ClickButton(form_->CmdExit());
  EXPECT_EQ(win::testing::ProcessStarts().size(), 1u)
      << "nothing failed, so the translator restarts";
}

TEST_F(UpdaterFormTest, UpdateWithoutAnAddressReportsThatTheReadCannotStart) {
  server_.SetReply(kRecordPath, test_support::CannedReply::NotFound());
  Open();

  ClickButton(form_->CmdDown());

  const auto boxes = win::testing::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].request.caption, u"Error");
  EXPECT_FALSE(form_->CmdDown().Enabled()) << "Update stays off until Stop";
  ClickButton(form_->CmdCancel());
  EXPECT_TRUE(form_->CmdDown().Enabled());
}

TEST_F(UpdaterFormTest, SetupTakesTheCommandLineUnchangedAndTheMakersServerSetting) {
  framework::App::SetCommand(u" lingvaro beta ");
  framework::SaveSetting(u"Lingvaro", u"Services", u"MakerServer", u"http://127.0.0.1:8123");

  const UpdaterSetup setup = ReadUpdaterSetup();

  EXPECT_EQ(setup.exe_name, u" lingvaro beta ");
  EXPECT_EQ(setup.program_folder, framework::App::Path());
  EXPECT_EQ(setup.record_address, u"http://127.0.0.1:8123/LVRenovix/Renovix2.txt");
  EXPECT_EQ(setup.product_page, u"http://127.0.0.1:8123/lingvaro-pc.html");
}

}  // namespace
}  // namespace updater
