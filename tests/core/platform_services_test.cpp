// The core on the interface layer's real files, temporary folder, locale and code pages.
#include "core/platform_services.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/http_fetch.h"
#include "core/reply_cutter.h"
#include "core/shared_state.h"
#include "core/speech_page.h"
#include "core/temp_folder.h"
#include "core/translation_client.h"
#include "core/ui_language.h"
#include "platform/base/reset.h"
#include "platform/system/code_pages.h"
#include "platform/system/system_testing.h"
#include "tests/core/core_fakes.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/utf8_text.h"

namespace core {
namespace {

namespace fs = std::filesystem;

using test_support::Utf16;
using test_support::Utf8;

// Reads in binary so that CR LF and zero bytes arrive unchanged. A file that cannot be opened
// gives an empty text, the same as an empty file.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

class PlatformServicesTest : public ::testing::Test {
 protected:
  // Redirects the base before a test first asks for the temporary folder, so the private folder is
  // made inside this test's own directory.
  void SetUp() override { win::testing::SetTempFolderBase(base.path().string()); }
  void TearDown() override { win::detail::RunResetHooks(); }

  fs::path TempFolder() { return fs::path(Utf8(GetTempFolder(system))); }

  test_support::ScopedTempDir base;
  PlatformFileSystem files;
  PlatformSystemServices system;
};

TEST_F(PlatformServicesTest, TempFolderIsThePrivateFolderOfTheLayer) {
  const std::u16string folder = GetTempFolder(system);
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), u'/');
  EXPECT_TRUE(fs::is_directory(Utf8(folder)));
  // The folder's text ends in a slash, so the first parent_path only removes that slash and the
  // second goes up to the base.
  EXPECT_EQ(fs::path(Utf8(folder)).parent_path().parent_path(), base.path());
}

TEST_F(PlatformServicesTest, ProgramFolderIsAFolderWithoutTrailingSeparator) {
  const std::u16string folder = system.ProgramFolder();
  ASSERT_FALSE(folder.empty());
  // Unlike the temporary folder, this one has no separator at its end, so a caller must add one
  // before a file name.
  EXPECT_NE(folder.back(), u'/');
  EXPECT_TRUE(fs::is_directory(Utf8(folder)));
}

TEST_F(PlatformServicesTest, FilesAreWrittenReplacedCopiedAndDeleted) {
  const std::u16string a = Utf16(base.File("a.tmp"));
  const std::u16string b = Utf16(base.File("b.tmp"));
  EXPECT_FALSE(files.Exists(a));
  ASSERT_TRUE(files.WriteAll(a, std::string(100, 'x')));
  // Nine bytes replace a hundred: if the file were not cut short, 91 old bytes would remain. The
  // explicit length, 5 + 1 + 3, carries the zero byte in the middle along.
  ASSERT_TRUE(files.WriteAll(a, std::string("short\0bin", 9)));
  EXPECT_EQ(ReadFile(Utf8(a)), std::string("short\0bin", 9));
  ASSERT_TRUE(files.Copy(a, b));
  EXPECT_EQ(ReadFile(Utf8(b)), std::string("short\0bin", 9));
  EXPECT_TRUE(files.Delete(a));
  EXPECT_FALSE(files.Exists(a));
  // The remaining calls report failure by returning false: the file is already gone, the source of
  // the copy is missing, and the folder to write in does not exist and is not created.
  EXPECT_FALSE(files.Delete(a));
  EXPECT_FALSE(files.Copy(a, b));
  EXPECT_FALSE(files.WriteAll(Utf16(base.File("missing/c.tmp")), "x"));
}

TEST_F(PlatformServicesTest, UiLanguageFollowsTheSystemLocale) {
  // Mexican Spanish gives 1, English, although es_ES gives 5: the country counts as well as the
  // language.
  const std::pair<const char*, const char16_t*> cases[] = {
      {"zh_CN.UTF-8", u"2"}, {"zh_TW.UTF-8", u"3"}, {"th_TH.UTF-8", u"4"}, {"es_ES.UTF-8", u"5"},
      {"es_MX.UTF-8", u"1"}, {"sk_SK.UTF-8", u"6"}, {"en_US.UTF-8", u"1"}, {"C", u"1"}};
  // One state serves all the cases, so each detection must replace the result of the one before.
  SharedState state;
  for (const auto& [locale, language] : cases) {
    win::testing::SetSystemLocale(locale);
    EXPECT_EQ(DetectUiLanguage(state, system), language) << locale;
  }
}

TEST_F(PlatformServicesTest, MakersFileBodyIsReadInTheAnsiCodePage) {
  win::testing::SetAnsiCodePage(1252);
  testing::FakeHttpClient http;
  // The byte E9 is é in code page 1252 but would be malformed as UTF-8, so the expected text
  // appears only if the ANSI code page is used. The space after it also ends the hex escape in the
  // literal.
  http.reply = HttpReply{200, "2.0.0|0|x|caf\xE9 Updates", u""};
  EXPECT_EQ(HttpGetBody(http, system, u"http://127.0.0.1:1/u", true),
            u"2.0.0|0|x|caf\u00E9 Updates");
}

// A whole translation on real files: speech pages and history copies in the private temporary
// folder, page lines ending in CR LF.
TEST_F(PlatformServicesTest, TranslationWritesSpeechPagesAndCopiesInTheTempFolder) {
  SharedState state;
  // The two handles name no real windows. They need only differ, as the fake panes look up their
  // texts by handle.
  state.hEditSource = reinterpret_cast<win::HWND>(std::uintptr_t{1});
  state.hEditResult = reinterpret_cast<win::HWND>(std::uintptr_t{2});
  state.sLangFrom = u"de";
  state.sLangInto = u"en";
  state.bCacheOn = true;
  testing::FakeTranslatorHost host;
  testing::FakePaneTexts panes;
  testing::FakeHttpClient http;
  // The first closing span ends the translated piece; the second, followed by the closing div,
  // ends the whole block. Without that pair the translation would be cut as empty and there would
  // be no Hello to speak.
  http.ReplyWith(u"<span>" + std::u16string(kTranslationMarker) + u"Hello</span></span></div>");
  TranslationClient client(state, host, {panes, http, files, system}, ServiceAddresses{});

  panes.texts[state.hEditSource] = u"Hallo";
  client.fanYi(false);

  const fs::path folder = TempFolder();
  const std::string page = ReadFile(folder / "soun(0).tmp");
  EXPECT_EQ(page.substr(0, 6), "<html>");
  // Nine characters: seven for the closing tag and two for CR LF.
  EXPECT_EQ(page.substr(page.size() - 9), "</html>\r\n");
  // The speech query is itself a parameter of an outer address, so its = and & are escaped as %3D
  // and %26; the plain & at the end belongs to the outer address. Page 0 speaks the translation in
  // the target language, page 1 the source text in the source language.
  EXPECT_NE(page.find("q%3DHello%26tl%3Den&"), std::string::npos);
  EXPECT_NE(ReadFile(folder / "soun(1).tmp").find("q%3DHallo%26tl%3Dde&"), std::string::npos);
  // The history copies use slot 0: soun00 is the translation side and must equal page 0 byte for
  // byte.
  EXPECT_EQ(ReadFile(folder / "soun00.tmp"), page);
  EXPECT_TRUE(fs::exists(folder / "soun01.tmp"));
  EXPECT_EQ(state.SpeechPage[0], Utf16((folder / "soun(0).tmp").string()));
  ASSERT_EQ(host.navigations.size(), 2u);
  // They hold the user's texts: only the user may read them.
  for (const char* name : {"soun(0).tmp", "soun(1).tmp", "soun00.tmp", "soun01.tmp"})
    EXPECT_EQ(fs::status(folder / name).permissions(),
              fs::perms::owner_read | fs::perms::owner_write)
        << name;
}

// A $TMPDIR that names a missing folder still gives a private folder, never the program's own
// folder, where others could read the texts.
TEST(PlatformTempFolderTest, AMissingTmpdirStillGivesAPrivateFolder) {
  test_support::ScopedTempDir runtime;
  // Names a folder that is never created.
  const std::string missing = runtime.File("missing");
  PlatformSystemServices system;
  std::u16string folder;
  {
    // The overrides cover only the folder request; the block ends before the checks run.
    const test_support::ScopedEnvironment tmpdir("TMPDIR", missing);
    const test_support::ScopedEnvironment runtime_folder("XDG_RUNTIME_DIR",
                                                         runtime.path().string());
    folder = GetTempFolder(system);
  }
  // This test has no fixture to run the hooks for it. The folder must survive them, because its
  // permissions are read below.
  win::detail::RunResetHooks();
  EXPECT_NE(folder, system.ProgramFolder());
  // The folder lies directly under XDG_RUNTIME_DIR, so that was the fallback for the missing
  // TMPDIR.
  EXPECT_EQ(fs::path(Utf8(folder)).parent_path().parent_path(), runtime.path());
  // Owner access alone, including the execute bit needed to enter a folder; other users get
  // nothing.
  EXPECT_EQ(fs::status(Utf8(folder)).permissions(), fs::perms::owner_all);
}

}  // namespace
}  // namespace core
