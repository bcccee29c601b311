/*
 * Tests the free functions GetSetting, SaveSetting and DeleteSetting, which work on one store
 * shared by the whole process. Names are matched without letter case, and empty names are refused.
 * SetSettingsStore replaces the shared store, and the reset hooks put a fresh, empty one back.
 */
#include "framework/settings_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "framework/in_memory_settings_store.h"
#include "framework/runtime_error.h"
#include "platform/base/reset.h"

namespace framework {
namespace {

class SettingsStoreTest : public testing::Test {
 protected:
  // The store outlives a single test, so without this reset one test's settings would show up in
  // the next.
  void TearDown() override { win::detail::RunResetHooks(); }
};

TEST_F(SettingsStoreTest, MissingKeyGivesTheDefault) {
  EXPECT_EQ(GetSetting(u"Lingvaro", u"Setup", u"Options"), u"");
  EXPECT_EQ(GetSetting(u"Lingvaro", u"Setup", u"Options", u"0|1"), u"0|1");
}

TEST_F(SettingsStoreTest, SavedTextsAreFoundByNamesWithoutLetterCase) {
  SaveSetting(u"Lingvaro", u"Setup", u"Options", u"1|2|-1|0|3|-1|0");
  SaveSetting(u"Lingvaro", u"Setup", u"Language", u"2");
  EXPECT_EQ(GetSetting(u"LINGVARO", u"setup", u"OPTIONS", u"x"), u"1|2|-1|0|3|-1|0");
  // Replaces the text saved above instead of adding a second key that differs only in letter case.
  SaveSetting(u"lingvaro", u"SETUP", u"options", u"changed");
  EXPECT_EQ(GetSetting(u"Lingvaro", u"Setup", u"Options"), u"changed");
  EXPECT_EQ(GetSetting(u"Renovix", u"Setup", u"Options", u"other"), u"other");
  EXPECT_EQ(GetSetting(u"Lingvaro", u"Other", u"Options", u"none"), u"none");
}

TEST_F(SettingsStoreTest, DeleteKeyOrSection) {
  SaveSetting(u"App", u"S", u"A", u"1");
  SaveSetting(u"App", u"S", u"B", u"2");
  SaveSetting(u"App", u"T", u"A", u"3");
  DeleteSetting(u"App", u"s", u"a");
  EXPECT_EQ(GetSetting(u"App", u"S", u"A", u"gone"), u"gone");
  EXPECT_EQ(GetSetting(u"App", u"S", u"B"), u"2");
  // Without a key the whole section goes, but section "T" of the same application stays.
  DeleteSetting(u"App", u"S");
  EXPECT_EQ(GetSetting(u"App", u"S", u"B", u"gone"), u"gone");
  EXPECT_EQ(GetSetting(u"App", u"T", u"A"), u"3");
  DeleteSetting(u"App", u"Missing", u"Key");  // nothing to delete: no error
  DeleteSetting(u"App", u"Missing");
}

// Each call leaves exactly one required name empty. DeleteSetting is listed only for the
// application and the section, as leaving out its key is valid.
TEST_F(SettingsStoreTest, EmptyNamesRaiseInvalidProcedureCall) {
  const std::vector<std::function<void()>> calls = {
      [] { GetSetting(u"", u"S", u"K"); },        [] { GetSetting(u"A", u"", u"K"); },
      [] { GetSetting(u"A", u"S", u""); },        [] { SaveSetting(u"", u"S", u"K", u"v"); },
      [] { SaveSetting(u"A", u"S", u"", u"v"); }, [] { DeleteSetting(u"A", u""); },
      [] { DeleteSetting(u"", u"S", u"K"); }};
  for (std::size_t i = 0; i < calls.size(); ++i) {
    try {
      calls[i]();
      // Reports without ending the test, so the remaining calls still run; the index tells which
      // lambda failed.
      ADD_FAILURE() << "call " << i << " did not raise";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.Number(), kErrInvalidProcedureCall) << i;
    }
  }
}

// The seam for the registry-backed store: whatever store is installed receives the calls.
class RecordingStore : public InMemorySettingsStore {
 public:
  void Save(std::u16string_view app, std::u16string_view section, std::u16string_view key,
            std::u16string_view value) override {
    // Notes the key, then passes the call on to the base class so that the setting can still be
    // read back.
    saved.emplace_back(key);
    InMemorySettingsStore::Save(app, section, key, value);
  }
  std::vector<std::u16string> saved;
};

TEST_F(SettingsStoreTest, InstalledStoreReceivesTheCallsAndResetRestoresAnEmptyOne) {
  auto store = std::make_shared<RecordingStore>();
  SetSettingsStore(store);
  SaveSetting(u"App", u"S", u"Key", u"v");
  EXPECT_EQ(store->saved, (std::vector<std::u16string>{u"Key"}));
  EXPECT_EQ(CurrentSettingsStore(), store);

  win::detail::RunResetHooks();
  // The local pointer keeps the old store alive, so the new one cannot reuse its address and the
  // comparison is reliable.
  EXPECT_NE(CurrentSettingsStore(), store);
  EXPECT_EQ(GetSetting(u"App", u"S", u"Key", u"fresh"), u"fresh");
}

}  // namespace
}  // namespace framework
