// The update check's whole road against a loopback maker's server: the record 5 s after start,
// the question, the product page, the updater written into the program folder and started, the
// translator ending.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/startup/start_up.h"
#include "app/ui_language/ui_text.h"
#include "app/update_check/updater_file.h"
#include "commandbar/control/menu_mode.h"
#include "core/framework_services.h"
#include "core/makers_files.h"
#include "core/platform_services.h"
#include "core/update_key.h"
#include "framework/app.h"
#include "framework/resources.h"
#include "platform/dialogs/common_dialogs_testing.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/dialogs_testing.h"
#include "platform/net/net_testing.h"
#include "platform/shell/shell_testing.h"
#include "platform/system/last_error.h"
#include "platform/system/system_testing.h"
#include "tests/app/main_window/main_window_test.h"

namespace app::testing {
namespace {

constexpr char kUpdaterBytes[] = "#!/bin/sh\necho updater\n";
const framework::ResourceData kResources[] = {{u"RENOVIX", u"UPDATE",
                                               reinterpret_cast<const std::uint8_t*>(kUpdaterBytes),
                                               sizeof kUpdaterBytes - 1}};
const framework::ResourceModule kModule{kResources, {}};

// The system as the platform answers it, but with the program living in a folder of the test.
class SystemInFolder : public core::SystemServices {
 public:
  SystemInFolder(std::unique_ptr<core::SystemServices> system, std::u16string folder)
      : system_(std::move(system)), folder_(std::move(folder)) {}
  win::DWORD GetSystemDefaultLCID() override { return system_->GetSystemDefaultLCID(); }
  win::DWORD GetTempPathW(win::DWORD length, char16_t* buffer) override {
    return system_->GetTempPathW(length, buffer);
  }
  std::u16string ProgramFolder() override { return folder_; }
  std::u16string AnsiToUnicode(std::string_view bytes) override {
    return system_->AnsiToUnicode(bytes);
  }
  std::string UnicodeToAnsi(std::u16string_view text) override {
    return system_->UnicodeToAnsi(text);
  }

 private:
  std::unique_ptr<core::SystemServices> system_;
  std::u16string folder_;
};

// The platform's files, but with the program folder closed to this user as a folder of another
// user is (the tests run as the superuser, who may change every folder).
class FilesWithClosedFolder : public core::PlatformFileSystem {
 public:
  explicit FilesWithClosedFolder(std::u16string closed) : closed_(std::move(closed)) {}
  bool CanChangeFolder(std::u16string_view folder) override {
    return folder != closed_ && PlatformFileSystem::CanChangeFolder(folder);
  }

 private:
  std::u16string closed_;
};

// A public key of the maker (any 32 bytes serve: the translator only needs one to exist).
constexpr std::u16string_view kMakersKey = u"AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyA=";

std::string VersionOffset(int major, int minor, int revision) {
  return std::to_string(framework::App::Major() + major) + "." +
         std::to_string(framework::App::Minor() + minor) + "." +
         std::to_string(framework::App::Revision() + revision);
}

std::string Record(const std::string& version) {
  return version + "|0|http://127.0.0.1:1/download/Lingvaro|New things. Updates";
}

class UpdateCheckTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    SaveSetting(core::kSetupSection, core::kLanguageKey, u"1");
    SaveSetting(core::kServicesSection, core::kUpdateKeySetting, kMakersKey);
    std::filesystem::create_directories(program_folder_);
  }

  // Starts the translator living in the test's program folder; the record on the maker's
  // server is `record`.
  FormMian& StartWithRecord(const std::string& record) {
    service_.SetHandler(Utf8(core::kUpdateInfoPath), [record](const auto&) {
      return test_support::CannedReply::Text(200, record);
    });
    framework::App::SetCommand(u"");
    TranslatorServices services = TranslatorServices::Platform();
    services.system = std::make_unique<SystemInFolder>(std::move(services.system),
                                                       Wide(program_folder_.string()));
    if (program_folder_closed_)
      services.files = std::make_unique<FilesWithClosedFolder>(Wide(program_folder_.string()));
    form_ = app::Main(std::move(services));
    win::testing::PumpMessages();
    return *form_;
  }
  static std::string Utf8(std::u16string_view text) {
    return std::string(text.begin(), text.end());
  }
  // The user answers the question with `answer` (IDOK or IDCANCEL).
  static void Answer(int answer) {
    win::testing::SetMessageBoxResponder(
        [answer](const win::testing::MessageBoxRequest&) { return std::optional<int>(answer); });
  }
  std::filesystem::path Updater() const { return program_folder_ / "renovix"; }
  void PutLeftoverUpdater() { std::ofstream(Updater()) << "old updater"; }
  static std::vector<win::testing::ShownMessageBox> Boxes() {
    return win::testing::ShownMessageBoxes();
  }

  std::filesystem::path program_folder_ = temp_base_.path() / "program";
  bool program_folder_closed_ = false;
  framework::ResourceRegistration resources_{kModule};
};

TEST_F(UpdateCheckTest, NothingHappensBeforeFiveSeconds) {
  StartWithRecord(Record(VersionOffset(1, 0, 0)));
  service_.ClearRequests();
  win::testing::AdvanceClock(4999);
  EXPECT_TRUE(Boxes().empty());
  for (const auto& request : service_.Requests())
    EXPECT_NE(request.path, Utf8(core::kUpdateInfoPath));
}

// Accepted: the updater resource becomes a program of the program folder, started with the
// translator's name, and the translator ends.
TEST_F(UpdateCheckTest, AcceptingHandsOverToTheUpdater) {
  FormMian& form = StartWithRecord(Record(VersionOffset(10, 0, 0)));
  const win::HWND window = form.hWnd();
  Answer(win::IDOK);
  win::testing::AdvanceClock(5000);

  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].request.owner, window);
  EXPECT_EQ(boxes[0].request.text, u"A new version was found, update now?");
  EXPECT_EQ(boxes[0].request.caption, u"Notice");
  EXPECT_EQ(boxes[0].request.type, win::MB_OKCANCEL | win::MB_ICONINFORMATION);

  std::ifstream in(Updater(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kUpdaterBytes);
  struct stat status {};
  ASSERT_EQ(::stat(Updater().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0755u);
  EXPECT_FALSE(std::filesystem::exists(Updater().string() + ".part"));

  const auto starts = win::testing::ProcessStarts();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].program, Wide(Updater().string()));
  EXPECT_EQ(starts[0].arguments, std::vector<std::u16string>{framework::App::EXEName()});
  EXPECT_FALSE(form.IsLoaded());
  EXPECT_EQ(State().sUpdateInfo, Wide(Record(VersionOffset(10, 0, 0))));
}

struct SetUpFailureCase {
  const char* name;
  // Fails on the updater's file as it is written (a replacement's new file is named after it).
  std::optional<win::testing::FileOperation> failing;
  win::DWORD error;
  bool start_fails;
  friend void PrintTo(const SetUpFailureCase& c, std::ostream* out) { *out << c.name; }
};

class UpdaterSetUpFailureTest : public UpdateCheckTest,
                                public ::testing::WithParamInterface<SetUpFailureCase> {};

// Accepted, but the updater cannot be written into the program folder (a full disk, a folder
// that refuses) or started there: a box says that the update failed, and the translator runs
// on instead of ending without a word.
TEST_P(UpdaterSetUpFailureTest, SaysSoAndTheTranslatorRunsOn) {
  const SetUpFailureCase& c = GetParam();
  FormMian& form = StartWithRecord(Record(VersionOffset(10, 0, 0)));
  const std::u16string temporary = UpdaterTemporaryPath(Wide(Updater().string()));
  win::testing::SetFileOperationObserver(
      [&](win::testing::FileOperation operation, const std::u16string& path) {
        if (c.failing && operation == *c.failing && path.starts_with(temporary))
          win::testing::FailNextFileOperation(operation, c.error);
      });
  if (c.start_fails)
    win::testing::FailNextProcessStart(c.error);
  Answer(win::IDOK);
  win::testing::AdvanceClock(5000);
  win::testing::SetFileOperationObserver(nullptr);

  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].request.owner, form.hWnd());
  EXPECT_EQ(boxes[1].request.text,
            u"Update failed! The updater could not be set up in the program's folder.");
  EXPECT_EQ(boxes[1].request.caption, u"Notice");
  EXPECT_EQ(boxes[1].request.type, win::MB_OKCANCEL | win::MB_ICONINFORMATION);
  EXPECT_TRUE(form.IsLoaded());
  EXPECT_TRUE(win::testing::ProcessStarts().empty());
  EXPECT_FALSE(std::filesystem::exists(temporary));
  EXPECT_EQ(std::filesystem::exists(Updater()), c.start_fails);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, UpdaterSetUpFailureTest,
    ::testing::Values(SetUpFailureCase{"DiskFull", win::testing::FileOperation::kWrite,
                                       win::ERROR_DISK_FULL, false},
                      SetUpFailureCase{"FolderRefusesTheName", win::testing::FileOperation::kMove,
                                       win::ERROR_ACCESS_DENIED, false},
                      SetUpFailureCase{"UpdaterWillNotStart", std::nullopt,
                                       win::ERROR_ACCESS_DENIED, true}),
    [](const ::testing::TestParamInfo<SetUpFailureCase>& info) {
      return std::string(info.param.name);
    });

// Declined: the product page opens, the translator runs on, and the leftover updater is gone.
TEST_F(UpdateCheckTest, DecliningOpensTheProductPage) {
  PutLeftoverUpdater();
  FormMian& form = StartWithRecord(Record(VersionOffset(0, 0, 10)));
  Answer(win::IDCANCEL);
  win::testing::AdvanceClock(5000);
  ASSERT_EQ(Boxes().size(), 1u);
  const auto opens = win::testing::ShellOpens();
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].file, Wide(service_.BaseUrl()) + u"/lingvaro-pc.html");
  EXPECT_TRUE(form.IsLoaded());
  EXPECT_FALSE(std::filesystem::exists(Updater()));
  EXPECT_TRUE(win::testing::ProcessStarts().empty());
}

struct RecordCase {
  const char* name;
  std::string record;
  bool leftover_removed;
  friend void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.name; }
};

class NoOfferTest : public UpdateCheckTest, public ::testing::WithParamInterface<RecordCase> {};

// Records that offer nothing ask nothing; a valid record still removes a leftover updater.
TEST_P(NoOfferTest, AsksNothing) {
  const RecordCase& c = GetParam();
  PutLeftoverUpdater();
  FormMian& form = StartWithRecord(c.record);
  win::testing::AdvanceClock(30000);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(win::testing::ShellOpens().empty());
  EXPECT_TRUE(form.IsLoaded());
  EXPECT_EQ(std::filesystem::exists(Updater()), !c.leftover_removed);
}

INSTANTIATE_TEST_SUITE_P(
    Records, NoOfferTest,
    ::testing::Values(RecordCase{"SameVersion", Record(VersionOffset(0, 0, 0)), true},
                      RecordCase{"OlderVersion", Record("0.0.1"), true},
                      RecordCase{"NotAVersion", "Updates without bars", true},
                      RecordCase{"WithoutTheWordUpdates", "99.0.0|0|http://x/|notes", false},
                      RecordCase{"Empty", "", false}),
    [](const ::testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

TEST_F(UpdateCheckTest, OfflineSaysSoOnceWithoutAnOwner) {
  StartWithRecord(Record(VersionOffset(1, 0, 0)));
  win::testing::SetOnlineState(false);
  win::testing::AdvanceClock(60000);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].request.owner, nullptr);
  EXPECT_EQ(boxes[0].request.text, u"Is not connected to the Internet.");
}

struct HopelessCase {
  const char* name;
  std::optional<std::u16string> key;  // the stored UpdateKey; nullopt stores none
  bool folder_closed;
  bool folder_missing;
  std::optional<std::filesystem::perms> folder_mode = std::nullopt;
  bool folder_of_another_user = false;  // given to another user (which takes the superuser)
  friend void PrintTo(const HopelessCase& c, std::ostream* out) { *out << c.name; }
};

class HopelessUpdateTest : public UpdateCheckTest,
                           public ::testing::WithParamInterface<HopelessCase> {};

// An update that cannot succeed is not offered: without a key the updater refuses every
// download, and in a folder this user may not change it cannot even be written. Nor is one
// offered in a folder that other users may change too, where they could swap what this user
// runs. The check stops as with no record: nothing fetched, nothing asked, the leftover updater
// left alone, the translator running on.
TEST_P(HopelessUpdateTest, IsNotOffered) {
  const HopelessCase& c = GetParam();
  if (c.key)
    SaveSetting(core::kServicesSection, core::kUpdateKeySetting, *c.key);
  else
    framework::DeleteSetting(u"Lingvaro", core::kServicesSection, core::kUpdateKeySetting);
  program_folder_closed_ = c.folder_closed;
  if (c.folder_missing)
    std::filesystem::remove_all(program_folder_);
  else
    PutLeftoverUpdater();
  if (c.folder_mode)
    std::filesystem::permissions(program_folder_, *c.folder_mode);
  if (c.folder_of_another_user && ::chown(program_folder_.c_str(), 65534, 65534) != 0)
    GTEST_SKIP() << "only the superuser can give the folder to another user";
  FormMian& form = StartWithRecord(Record(VersionOffset(1, 0, 0)));
  Answer(win::IDOK);
  service_.ClearRequests();
  win::testing::AdvanceClock(30000);

  EXPECT_TRUE(Boxes().empty());
  for (const auto& request : service_.Requests())
    EXPECT_NE(request.path, Utf8(core::kUpdateInfoPath));
  EXPECT_TRUE(State().sUpdateInfo.empty());
  EXPECT_TRUE(win::testing::ProcessStarts().empty());
  EXPECT_TRUE(win::testing::ShellOpens().empty());
  EXPECT_TRUE(form.IsLoaded());
  EXPECT_EQ(std::filesystem::exists(Updater()), !c.folder_missing);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HopelessUpdateTest,
    ::testing::Values(
        // The tests are built without a maker's key, as the default build is.
        HopelessCase{"NoKeyBuiltInOrStored", std::nullopt, false, false},
        HopelessCase{"EmptyKeySetting", u"", false, false},
        HopelessCase{"KeyOfTheWrongLength", u"AAAAAAAAAAAAAAAAAAAAAA==", false, false},
        HopelessCase{"KeyThatIsNotBase64", u"not a key", false, false},
        HopelessCase{"FolderClosedToTheUser", std::u16string(kMakersKey), true, false},
        HopelessCase{"FolderGone", std::u16string(kMakersKey), false, true},
        HopelessCase{"FolderTheGroupMayChange", std::u16string(kMakersKey), false, false,
                     std::filesystem::perms(0775)},
        HopelessCase{"FolderEveryoneMayChange", std::u16string(kMakersKey), false, false,
                     std::filesystem::perms(0777)},
        HopelessCase{"FolderEveryoneMayChangeWithTheStickyBit", std::u16string(kMakersKey), false,
                     false, std::filesystem::perms(01777)},
        HopelessCase{"FolderOfAnotherUser", std::u16string(kMakersKey), false, false, std::nullopt,
                     true}),
    [](const ::testing::TestParamInfo<HopelessCase>& info) {
      return std::string(info.param.name);
    });

TEST_F(UpdateCheckTest, TheUpdaterIsWrittenWholeOverAnOldOne) {
  PutLeftoverUpdater();
  core::FrameworkResources resources;
  core::PlatformFileSystem files;
  ASSERT_TRUE(WriteUpdaterFile(resources, files, Wide(Updater().string())));
  std::ifstream in(Updater(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kUpdaterBytes);
  EXPECT_FALSE(std::filesystem::exists(Updater().string() + ".part"));
  // A folder in the updater's place cannot be replaced: nothing is left behind.
  std::filesystem::remove(Updater());
  std::filesystem::create_directories(Updater() / "inside");
  EXPECT_FALSE(WriteUpdaterFile(resources, files, Wide(Updater().string())));
  EXPECT_FALSE(std::filesystem::exists(Updater().string() + ".part"));
}

// The question comes while the user has the File menu open: the menu closes before the question
// shows, and a click where Open... was runs nothing until the question is answered.
TEST_F(UpdateCheckTest, AMenuOpenWhenTheQuestionComesClosesAndRunsNothing) {
  StartWithRecord(Record(VersionOffset(10, 0, 0)));
  const win::RECT title = MenuBarItemRect(u"menuF");
  win::POINT at{(title.left + title.right) / 2, (title.top + title.bottom) / 2};
  win::ClientToScreen(Bar().hWnd(), &at);
  win::testing::MoveMouse(at);
  win::testing::Click(at);
  const win::HWND file_menu = OpenMenu(u"FILEMENU");
  ASSERT_NE(file_menu, nullptr);
  std::optional<bool> menu_shown_at_question;
  win::testing::SetMessageBoxResponder([&](const win::testing::MessageBoxRequest&) {
    menu_shown_at_question = OpenMenu() != nullptr || commandbar::InMenuMode();
    for (int i = 1; i < form_->cmdBarCount(); ++i) {
      if (Bar(i).hWnd() != file_menu)
        continue;
      const auto open = commandbar::ButtonItem(std::u16string(u"menuF1"));
      const auto& entry = Bar(i).Layout().DisplayInfo.at(
          static_cast<std::size_t>(commandbar::BarItem(u"FILEMENU")->PositionOf(*open) - 1));
      win::POINT item{(entry.Left + entry.Right) / 2, (entry.Top + entry.Bottom) / 2};
      win::ClientToScreen(file_menu, &item);
      win::testing::MoveMouse(item);
      win::testing::Click(item);
    }
    return std::optional<int>(win::IDCANCEL);
  });
  win::testing::AdvanceClock(5000);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(menu_shown_at_question, false);
  EXPECT_TRUE(win::testing::ShownFileDialogs().empty());
}

// The question comes while the window is in the tray and the tray menu is open: the menu closes
// before the question shows.
TEST_F(UpdateCheckTest, TheTrayMenuOpenWhenTheQuestionComesCloses) {
  FormMian& form = StartWithRecord(Record(VersionOffset(10, 0, 0)));
  form.ToggleWindow();
  ASSERT_FALSE(win::IsWindowVisible(form.hWnd()));
  ASSERT_TRUE(win::testing::ClickTrayIcon(form.hWnd(), 0, win::WM_RBUTTONUP));
  win::testing::PumpMessages();
  ASSERT_NE(OpenMenu(u"SYSMENU"), nullptr);
  std::optional<bool> menu_shown_at_question;
  win::testing::SetMessageBoxResponder([&](const win::testing::MessageBoxRequest&) {
    menu_shown_at_question = OpenMenu() != nullptr || commandbar::InMenuMode();
    return std::optional<int>(win::IDCANCEL);
  });
  win::testing::AdvanceClock(5000);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(menu_shown_at_question, false);
  EXPECT_EQ(OpenMenu(), nullptr);
}

}  // namespace
}  // namespace app::testing
