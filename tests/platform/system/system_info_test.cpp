// The temporary folder, the module's path and version, the locale and the event log.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/base/reset.h"
#include "platform/system/code_pages.h"
#include "platform/system/event_log.h"
#include "platform/system/last_error.h"
#include "platform/system/locale.h"
#include "platform/system/module.h"
#include "platform/system/path_text.h"
#include "platform/system/system_testing.h"
#include "platform/system/temp_folder.h"
#include "tests/support/scoped_temp_dir.h"

namespace win {
namespace {

class SystemInfoTest : public ::testing::Test {
 protected:
  void TearDown() override { detail::RunResetHooks(); }

  // Asks twice: with no buffer the call returns the size including the terminating zero, with a
  // large enough one the length without it. A path of 20 characters gives 21, then 20. The final
  // resize drops the terminator so that it does not end up in the returned string.
  std::string TempPath() {
    DWORD needed = GetTempPathW(0, nullptr);
    std::u16string buffer(needed, u'\0');
    DWORD length = GetTempPathW(needed, buffer.data());
    EXPECT_EQ(length + 1, needed);
    buffer.resize(length);
    return WideToMultiByte(buffer, CP_UTF8);
  }

  test_support::ScopedTempDir dir_;
};

TEST_F(SystemInfoTest, TempFolderIsPrivateAndEndsInSeparator) {
  testing::SetTempFolderBase(dir_.path().string());
  const std::string path = TempPath();
  // For effective user 1000 this is the folder "lingvaro-1000" under the chosen base, with the
  // closing slash that callers rely on when they append a file name.
  EXPECT_EQ(path, dir_.File("lingvaro-" + std::to_string(::geteuid())) + "/");
  struct stat st;
  ASSERT_EQ(::lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // Four bytes cannot hold the path, so the result is the size needed, terminator included, and
  // not a copied length.
  char small[4];
  EXPECT_EQ(GetTempPathA(sizeof(small), small), path.size() + 1);
}

TEST_F(SystemInfoTest, TempFolderNarrowsOurOwnWideOpenFolder) {
  const std::string wanted = dir_.File("lingvaro-" + std::to_string(::geteuid()));
  ASSERT_EQ(::mkdir(wanted.c_str(), 0700), 0);
  // A separate chmod is needed because mkdir filters its mode through the umask; with 022, asking
  // for 0777 would give only 0755.
  ASSERT_EQ(::chmod(wanted.c_str(), 0777), 0);
  testing::SetTempFolderBase(dir_.path().string());
  EXPECT_EQ(TempPath(), wanted + "/");
  struct stat st;
  ASSERT_EQ(::stat(wanted.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// A symbolic link already sits at the usual name. The folder must then get another name, made of
// the usual one, a dash and a suffix, instead of the link's target being used.
TEST_F(SystemInfoTest, TempFolderNeverFollowsAPlantedLink) {
  const std::string wanted = dir_.File("lingvaro-" + std::to_string(::geteuid()));
  std::filesystem::create_directory(dir_.File("elsewhere"));
  std::filesystem::create_directory_symlink(dir_.File("elsewhere"), wanted);
  testing::SetTempFolderBase(dir_.path().string());
  const std::string path = TempPath();
  EXPECT_NE(path, wanted + "/");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(path.rfind(wanted + "-", 0), 0u) << path;
  struct stat st;
  ASSERT_EQ(::lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(SystemInfoTest, ModuleFileNameIsTheRunningExecutable) {
  char16_t buffer[4096];
  DWORD length = GetModuleFileNameW(nullptr, buffer, 4096);
  ASSERT_GT(length, 0u);
  const std::string path = WideToMultiByte(std::u16string(buffer, length), CP_UTF8);
  // Ties the test to the name of its executable: renaming the build target means changing this
  // string.
  EXPECT_EQ(std::filesystem::path(path).filename(), "platform_system_tests");
  // Compares the files themselves, not the spelling of their paths.
  EXPECT_TRUE(std::filesystem::equivalent(path, "/proc/self/exe"));

  char16_t small[5];
  // A cut-off path returns the buffer size itself: four characters are kept, and the fifth place
  // holds the terminator.
  EXPECT_EQ(GetModuleFileNameW(nullptr, small, 5), 5u);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(small[4], u'\0');
}

TEST_F(SystemInfoTest, VersionIsNtFiveOneAndChecksTheStructureSize) {
  OSVERSIONINFOA info{};
  // The structure is zeroed, so its size field is 0 and the call must refuse it until the caller
  // fills the size in.
  EXPECT_FALSE(GetVersionExA(&info));
  info.dwOSVersionInfoSize = sizeof(info);
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
  EXPECT_EQ(info.dwMajorVersion, 5u);
  EXPECT_EQ(info.dwMinorVersion, 1u);
}

struct LocaleCase {
  const char* locale;
  LCID lcid;
  const char16_t* decimal;
  const char16_t* short_date;  // of 2026-03-05
  const char16_t* time;        // of 14:07:09
};

void PrintTo(const LocaleCase& c, std::ostream* os) {
  *os << c.locale;
}

// Inherits the fixture so that the reset hooks also run after each locale case.
class LocaleTest : public SystemInfoTest, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(LocaleTest, IdentifierSeparatorAndFormatsFollowTheLocale) {
  const LocaleCase& c = GetParam();
  testing::SetSystemLocale(c.locale);
  EXPECT_EQ(GetSystemDefaultLCID(), c.lcid);
  EXPECT_EQ(GetUserDefaultLCID(), c.lcid);
  char16_t text[64];
  ASSERT_GT(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, text, 64), 0);
  EXPECT_EQ(std::u16string(text), c.decimal);
  // The fields run year, month, day of the week, day: 4 is Thursday counted from Sunday as 0, and
  // 5 is the day of the month.
  const SYSTEMTIME when{2026, 3, 4, 5, 14, 7, 9, 0};
  ASSERT_GT(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &when, nullptr, text, 64), 0);
  EXPECT_EQ(std::u16string(text), c.short_date);
  ASSERT_GT(GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &when, nullptr, text, 64), 0);
  EXPECT_EQ(std::u16string(text), c.time);
}

// The rows also cover how names are read: "C" gives the US English results, "es" without a country
// those of Spain, and an encoding or "@euro" suffix does not hinder the match. The Thai year is
// the Buddhist one, 2026 + 543 = 2569. Taiwan puts the afternoon marker before the time, and
// Mexico after it, both with 14 shown as 02.
INSTANTIATE_TEST_SUITE_P(
    Tables, LocaleTest,
    ::testing::Values(LocaleCase{"en_US.UTF-8", 1033, u".", u"3/5/2026", u"2:07:09 PM"},
                      LocaleCase{"C", 1033, u".", u"3/5/2026", u"2:07:09 PM"},
                      LocaleCase{"zh_CN.UTF-8", 2052, u".", u"2026/3/5", u"14:07:09"},
                      LocaleCase{"zh_TW.UTF-8", 1028, u".", u"2026/3/5", u"\u4e0b\u5348 02:07:09"},
                      LocaleCase{"zh_HK", 3076, u".", u"5/3/2026", u"14:07:09"},
                      LocaleCase{"th_TH.UTF-8", 1054, u".", u"5/3/2569", u"14:07:09"},
                      LocaleCase{"es_ES.UTF-8", 3082, u",", u"05/03/2026", u"14:07:09"},
                      LocaleCase{"es", 3082, u",", u"05/03/2026", u"14:07:09"},
                      LocaleCase{"es_MX", 2058, u".", u"05/03/2026", u"02:07:09 p. m."},
                      LocaleCase{"sk_SK.UTF-8", 1051, u",", u"5. 3. 2026", u"14:07:09"},
                      LocaleCase{"de_DE.UTF-8@euro", 1031, u",", u"05.03.2026", u"14:07:09"}));

TEST_F(SystemInfoTest, PicturesFlagsAndBufferRules) {
  testing::SetSystemLocale("en_US");
  const SYSTEMTIME when{2026, 3, 4, 5, 9, 7, 9, 0};
  char16_t text[64];
  // Quoted text is copied literally and a doubled quote yields one quote mark, so 'at' gives at
  // while ''x'' keeps its quotes. The day name, short month and two-digit year come from the date.
  ASSERT_GT(GetDateFormatW(LOCALE_USER_DEFAULT, 0, &when, u"dddd, MMM d yy 'at' ''x''", text, 64),
            0);
  EXPECT_EQ(std::u16string(text), u"Thursday, Mar 5 26 at 'x'");
  ASSERT_GT(GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &when, nullptr, text, 64), 0);
  EXPECT_EQ(std::u16string(text), u"9:07 AM");
  // The picture's double h pads the hour, so 9 becomes 09, where the default US time above shows a
  // plain 9.
  ASSERT_GT(GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_FORCE24HOURFORMAT | TIME_NOTIMEMARKER, &when,
                           u"hh:mm", text, 64),
            0);
  EXPECT_EQ(std::u16string(text), u"09:07");

  // Without a buffer the result is the size needed: "3/5/2026" has 8 characters, plus the
  // terminator.
  EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &when, nullptr, nullptr, 0), 9);
  // Unlike the path calls above, a buffer that is too small gives 0 here, and the reason is left
  // in the last error.
  EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &when, nullptr, text, 3), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // February 30 does not exist, so the date is refused rather than carried over into March.
  const SYSTEMTIME bad{2026, 2, 0, 30, 0, 0, 0, 0};
  EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &bad, nullptr, text, 64), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(GetLocaleInfoW(12345, LOCALE_SDECIMAL, text, 64), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // An explicit identifier answers for that locale, whatever the current one is.
  ASSERT_GT(GetLocaleInfoW(1051, LOCALE_SDECIMAL, text, 64), 0);
  // 1051 is the Slovak identifier from the table; the current en_US would have answered with a
  // point.
  EXPECT_EQ(std::u16string(text), u",");
}

TEST_F(SystemInfoTest, EventLogEntriesCarrySourceTypeAndText) {
  // Recording has to be on before the report is made, since the entries are read back from it at
  // the end.
  testing::RecordEventLog(true);
  HANDLE source = RegisterEventSourceW(nullptr, u"Lingvaro");
  ASSERT_NE(source, nullptr);
  // The percent signs show that the strings are taken as plain text: %s and %n must come back
  // unexpanded.
  LPCWSTR strings[] = {u"first line", u"100% %s %n"};
  EXPECT_TRUE(ReportEventW(source, EVENTLOG_WARNING_TYPE, 0, 1, nullptr, 2, 0, strings, nullptr));
  EXPECT_TRUE(DeregisterEventSource(source));
  // The handle is no longer valid after deregistration. The single entry counted below confirms
  // that this refused report left nothing behind.
  EXPECT_FALSE(ReportEventW(source, EVENTLOG_ERROR_TYPE, 0, 1, nullptr, 0, 0, nullptr, nullptr));

  auto entries = testing::RecordedEventLog();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].type, EVENTLOG_WARNING_TYPE);
  EXPECT_EQ(entries[0].source, u"Lingvaro");
  // The two strings form one entry, joined by a line break.
  EXPECT_EQ(entries[0].text, u"first line\n100% %s %n");
}

}  // namespace
}  // namespace win
