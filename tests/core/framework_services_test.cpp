// The core's settings and resources on the application framework.
#include "core/framework_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/platform_services.h"
#include "core/resource_file.h"
#include "core/settings.h"
#include "framework/app.h"
#include "framework/resources.h"
#include "framework/settings_store.h"
#include "platform/base/reset.h"
#include "platform/system/code_pages.h"
#include "platform/system/last_error.h"
#include "platform/system/system_testing.h"
#include "tests/support/scoped_temp_dir.h"

namespace core {
namespace {

class FrameworkServicesTest : public ::testing::Test {
 protected:
  // These tests set the application title and store settings through static calls and never undo
  // it themselves, so the cleanup between tests rests on this hook run.
  void TearDown() override { win::detail::RunResetHooks(); }
  FrameworkSettingsStore store;
};

TEST_F(FrameworkServicesTest, OptionsLiveUnderSetupOfTheApplicationTitle) {
  // Has to come before the save: with nothing stored yet, the read falls back to the default text.
  EXPECT_EQ(GetOptions(store), u"11|15|1|1|9|1|1");
  SaveOptions(store, Options{0, 53, -1, -1, 15, 0, -1});
  EXPECT_EQ(framework::GetSetting(framework::App::Title(), u"Setup", u"Options"),
            u"0|53|-1|-1|15|0|-1");
  // The section and key differ from the saved ones in letter case alone, yet the read that follows
  // sees the new numbers. Names are therefore matched without regard to case, and this save
  // replaces the earlier value.
  framework::SaveSetting(framework::App::Title(), u"setup", u"OPTIONS", u"2|3|0|0|4|0|0");
  EXPECT_EQ(ReadOptions(store), (Options{2, 3, 0, 0, 4, 0, 0}));
}

TEST_F(FrameworkServicesTest, ServiceAddressesComeFromTheStore) {
  framework::App::SetTitle(u"Lingvaro");
  // The title is set in mixed case and the setting saved in capitals, so the application name must
  // match without case too. The maker server is not stored and keeps its default.
  framework::SaveSetting(u"LINGVARO", u"Services", u"TranslateWebHost", u"http://127.0.0.1:9");
  EXPECT_EQ(ReadServiceAddresses(store).web_host, u"http://127.0.0.1:9");
  EXPECT_EQ(ReadServiceAddresses(store).maker_server, u"https://updates.lingvaro.invalid");
}

constexpr std::uint8_t kUpdater[] = {0x7F, 'E', 'L', 'F', 0, 1, 2};
// The entry points at kUpdater and does not own it; static storage keeps the bytes alive for every
// registration. The size is 7, four bytes and then three.
const framework::ResourceData kResources[] = {{u"Renovix", u"UPDATE", kUpdater, sizeof kUpdater}};
const framework::ResourceModule kModule{kResources, {}};

TEST_F(FrameworkServicesTest, SaveResToFileWritesTheLinkedResource) {
  const framework::ResourceRegistration registration(kModule);
  test_support::ScopedTempDir folder;
  FrameworkResources resources;
  PlatformFileSystem files;
  const std::u16string path = win::MultiByteToWide(folder.File("Renovix"), win::CP_UTF8);
  // Asks for "renovix" and "Update" although the entry is "Renovix" and "UPDATE", so both lookups
  // must ignore case.
  ASSERT_TRUE(SaveResToFile(resources, files, u"renovix", u"Update", path));
  std::ifstream in(folder.File("Renovix"), std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  // The explicit length matters: the fifth byte is zero and would end a string built from the
  // pointer alone.
  EXPECT_EQ(content.str(), std::string(reinterpret_cast<const char*>(kUpdater), sizeof kUpdater));
  EXPECT_FALSE(SaveResToFile(resources, files, u"Renovix", u"AD", path));
  EXPECT_FALSE(SaveResToFile(resources, files, u"AdPage", u"AD", path));
}

TEST_F(FrameworkServicesTest, SaveResToFileOnAFullDiskKeepsTheOldFile) {
  const framework::ResourceRegistration registration(kModule);
  test_support::ScopedTempDir folder;
  std::ofstream(folder.File("Renovix"), std::ios::binary) << "the old updater";
  FrameworkResources resources;
  PlatformFileSystem files;
  const std::u16string path = win::MultiByteToWide(folder.File("Renovix"), win::CP_UTF8);
  // The injected failure covers just the next operation of its kind, so it is armed again in each
  // round before the save.
  for (auto step : {win::testing::FileOperation::kWrite, win::testing::FileOperation::kFlush}) {
    win::testing::FailNextFileOperation(step, win::ERROR_DISK_FULL);
    EXPECT_FALSE(SaveResToFile(resources, files, u"Renovix", u"UPDATE", path));
    std::ifstream in(folder.File("Renovix"), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), "the old updater");
  }
  // One entry means that neither failed save left a partly written file beside the old one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

}  // namespace
}  // namespace core
