/*
 * Tests the settings store that keeps its texts in the registry, using a registry held in a
 * scratch folder. Most tests go through the store's own Save, Get and Delete; some use the
 * registry API directly, to check where and how a value is kept or to plant one the store would
 * not write. SetUp must choose the folder before the first registry call, and the reset hooks end
 * that choice.
 */
#include "framework/registry_settings_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/runtime_error.h"
#include "platform/base/reset.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_testing.h"

namespace framework {
namespace {

// Each test keeps its registry in a scratch folder of its own.
class RegistrySettingsStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::current_path() /
              ("registry_settings_" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left, so that old values cannot satisfy a
    // test.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    win::testing::SetConfigHome(folder_.string());
  }
  void TearDown() override {
    win::detail::RunResetHooks();
    std::filesystem::remove_all(folder_);
  }

  std::filesystem::path folder_;
  RegistrySettingsStore store_;
};

TEST_F(RegistrySettingsStoreTest, SavedTextsReadBackWithoutLetterCase) {
  EXPECT_EQ(store_.Get(u"Lingvaro", u"Setup", u"Options", u"default"), u"default");
  store_.Save(u"Lingvaro", u"Setup", u"Options", u"1|2|-1|0|3|-1|0");
  store_.Save(u"Lingvaro", u"Setup", u"Font", u"宋体|400|False|9");
  store_.Save(u"Lingvaro", u"Setup", u"Empty", u"");
  EXPECT_EQ(store_.Get(u"LINGVARO", u"setup", u"OPTIONS", u"x"), u"1|2|-1|0|3|-1|0");
  EXPECT_EQ(store_.Get(u"Lingvaro", u"Setup", u"Font", u"x"), u"宋体|400|False|9");
  EXPECT_EQ(store_.Get(u"Lingvaro", u"Setup", u"Empty", u"x"), u"");  // present, though empty
  EXPECT_EQ(store_.Get(u"Renovix", u"Setup", u"Options", u"other app"), u"other app");
}

TEST_F(RegistrySettingsStoreTest, SettingsPersistInTheRegistryStore) {
  store_.Save(u"Lingvaro", u"Setup", u"Language", u"3");
  win::detail::RunResetHooks();  // drops every cached state of the layer
  // The reset also drops the chosen folder, so it must be set again before the new store can find
  // the saved value.
  win::testing::SetConfigHome(folder_.string());
  EXPECT_EQ(RegistrySettingsStore().Get(u"Lingvaro", u"Setup", u"Language", u""), u"3");

  win::HKEY key = nullptr;
  ASSERT_EQ(
      win::RegOpenKeyExW(win::HKEY_CURRENT_USER, u"Software\\Application Settings\\Lingvaro\\Setup",
                         0, win::KEY_READ, &key),
      0);
  win::DWORD type = 0;
  // Null data and size pointers ask for the type alone. The lower-case name still finds
  // "Language", since registry value names ignore letter case.
  EXPECT_EQ(win::RegQueryValueExW(key, u"language", nullptr, &type, nullptr, nullptr), 0);
  EXPECT_EQ(type, win::REG_SZ);
  win::RegCloseKey(key);
}

// A REG_DWORD of 7 is not turned into the text "7"; Get treats the value as if it were absent.
TEST_F(RegistrySettingsStoreTest, ValueThatIsNotATextGivesTheDefault) {
  win::HKEY key = nullptr;
  ASSERT_EQ(win::RegCreateKeyW(win::HKEY_CURRENT_USER,
                               u"Software\\Application Settings\\App\\Section", &key),
            0);
  const win::DWORD number = 7;
  win::RegSetValueExW(key, u"Count", 0, win::REG_DWORD, reinterpret_cast<const win::BYTE*>(&number),
                      sizeof number);
  win::RegCloseKey(key);
  EXPECT_EQ(store_.Get(u"App", u"Section", u"Count", u"none"), u"none");
}

TEST_F(RegistrySettingsStoreTest, DeleteKeyOrSection) {
  store_.Save(u"App", u"S", u"A", u"1");
  store_.Save(u"App", u"S", u"B", u"2");
  store_.Delete(u"App", u"s", u"A");
  EXPECT_EQ(store_.Get(u"App", u"S", u"A", u"gone"), u"gone");
  EXPECT_EQ(store_.Get(u"App", u"S", u"B", u"gone"), u"2");
  // An empty key removes the whole section, which takes "B" with it. The calls on a missing
  // section further down must return without an error.
  store_.Delete(u"App", u"S", u"");
  EXPECT_EQ(store_.Get(u"App", u"S", u"B", u"gone"), u"gone");
  store_.Delete(u"App", u"Missing", u"Key");
  store_.Delete(u"App", u"Missing", u"");
}

// A failed write must reach the caller as a RuntimeError, and the read afterwards shows that
// nothing was stored.
TEST_F(RegistrySettingsStoreTest, RefusedWriteRaisesPathFileAccess) {
  win::testing::SetRegistryRootWritable(win::HKEY_CURRENT_USER, false);
  try {
    store_.Save(u"App", u"S", u"A", u"1");
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Number(), kErrPathFileAccess);
  }
  EXPECT_EQ(store_.Get(u"App", u"S", u"A", u"unchanged"), u"unchanged");
}

// The installed store and store_ are separate objects, so the value can pass between them only
// through the shared registry.
TEST_F(RegistrySettingsStoreTest, InstalledAsTheProcessStore) {
  SetSettingsStore(std::make_shared<RegistrySettingsStore>());
  SaveSetting(u"Lingvaro", u"Setup", u"Style", u"2");
  EXPECT_EQ(store_.Get(u"Lingvaro", u"Setup", u"Style", u""), u"2");
  DeleteSetting(u"Lingvaro", u"Setup", u"Style");
  EXPECT_EQ(GetSetting(u"Lingvaro", u"Setup", u"Style", u"gone"), u"gone");
}

}  // namespace
}  // namespace framework
