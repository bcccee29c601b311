/*
 * Runs ShellExecuteW and ShellExecuteA while the shell layer records what it would have opened, so
 * the tests look at the opener's arguments. Most of the checking is a table: a case gives verb,
 * file and directory, the fixture's temporary folder is put in for "$", and the returned number
 * and the record are compared with the case. A result above 32 is success and must leave exactly
 * one record; a smaller one must leave none. The ANSI form has its own test, since it depends on
 * the code page set beforehand.
 */
#include "platform/shell/shell_execute.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/base/reset.h"
#include "platform/shell/shell_testing.h"
#include "platform/system/code_pages.h"
#include "platform/system/system_testing.h"
#include "tests/support/scoped_temp_dir.h"

namespace win {
namespace {

class ShellExecuteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests expect exactly one recorded open, or none, so records of an earlier test must be
    // gone before the first call.
    detail::RunResetHooks();  // recording on
    std::ofstream(dir_.File("notes.txt")) << "x";
    std::ofstream(dir_.File("my notes.txt")) << "x";
    // This folder has to exist: the case that opens it expects SE_ERR_NOASSOC, which a missing
    // path would not give.
    std::filesystem::create_directory(dir_.File("folder"));
  }
  void TearDown() override { detail::RunResetHooks(); }

  std::u16string Wide(const std::string& text) const { return MultiByteToWide(text, CP_UTF8); }
  test_support::ScopedTempDir dir_;
};

struct OpenCase {
  const char* name;
  const char16_t* verb;
  std::string file;  // "$" stands for the test's folder
  std::string directory;
  int result;
  std::string opened;  // what the opener receives; "$" stands for the folder
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// OpenCase.
void PrintTo(const OpenCase& c, std::ostream* os) {
  *os << c.name;
}

class ShellOpenTest : public ShellExecuteTest, public ::testing::WithParamInterface<OpenCase> {
 protected:
  // Replaces the first "$" only; a text without one comes back unchanged.
  std::string Expand(std::string text) const {
    if (auto at = text.find('$'); at != std::string::npos)
      text.replace(at, 1, dir_.path().string());
    return text;
  }
};

TEST_P(ShellOpenTest, OpensOnlyWebAddressesAndRegularFiles) {
  const OpenCase& c = GetParam();
  const std::u16string file = Wide(Expand(c.file));
  const std::u16string directory = Wide(Expand(c.directory));
  // An empty directory in the table is passed as a null pointer. The parameters "ignored" must not
  // show up in the opener's arguments, which are compared as a whole below.
  HINSTANCE result = ShellExecuteW(nullptr, c.verb, file.c_str(), u"ignored",
                                   c.directory.empty() ? nullptr : directory.c_str(), 1);
  // The returned handle is only a number in disguise: 42 for success, an SE_ERR_ code for refusal.
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(result), c.result);
  auto opens = testing::ShellOpens();
  if (c.result > 32) {
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].argv, (std::vector<std::string>{"xdg-open", Expand(c.opened)}));
    // The record keeps the file as the caller gave it, while argv holds the resolved or encoded
    // form: "notes.txt" here, "$/notes.txt" there.
    EXPECT_EQ(opens[0].file, file);
    EXPECT_EQ(opens[0].show, 1);
  } else {
    EXPECT_TRUE(opens.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShellOpenTest,
    ::testing::Values(
        OpenCase{"Https", nullptr, "https://example.com/a?b=1&c", "", 42,
                 "https://example.com/a?b=1&c"},
        OpenCase{"HttpUpperCaseScheme", u"", "HTTP://example.com", "", 42, "HTTP://example.com"},
        OpenCase{"AddressWithShellCharacters", u"open", "http://x.org/$(reboot);`id`|a b", "", 42,
                 "http://x.org/$(reboot);%60id%60%7Ca%20b"},
        // What the maker's lists and settings may hold reaches the opener encoded, as the browser
        // control sends it; delimiters and escapes already there stay as they are.
        OpenCase{"AddressWithSpacesAndLineBreaks", nullptr,
                 "https://x.org/a page\r\n?q=a b\tc&d=%20#top", "", 42,
                 "https://x.org/a%20page%0D%0A?q=a%20b%09c&d=%20#top"},
        OpenCase{"AddressBeyondAscii", nullptr, "https://x.org/\xE7\xBF\xBB\xE8\xAF\x91", "", 42,
                 "https://x.org/%E7%BF%BB%E8%AF%91"},
        OpenCase{"PathWithSpacesStaysAPath", nullptr, "$/my notes.txt", "", 42, "$/my notes.txt"},
        OpenCase{"ExistingFile", u"OPEN", "$/notes.txt", "", 42, "$/notes.txt"},
        OpenCase{"RelativeFileInDirectory", nullptr, "notes.txt", "$", 42, "$/notes.txt"},
        OpenCase{"FileScheme", nullptr, "file:///etc/passwd", "", SE_ERR_NOASSOC, ""},
        OpenCase{"JavascriptScheme", nullptr, "javascript:alert(1)", "", SE_ERR_NOASSOC, ""},
        OpenCase{"MailtoScheme", nullptr, "mailto:someone@example.com", "", SE_ERR_NOASSOC, ""},
        OpenCase{"AddressWithoutHost", nullptr, "http:/x", "", SE_ERR_NOASSOC, ""},
        OpenCase{"Folder", nullptr, "$/folder", "", SE_ERR_NOASSOC, ""},
        OpenCase{"MissingFile", nullptr, "$/missing.txt", "", SE_ERR_FNF, ""},
        OpenCase{"MissingFolder", nullptr, "$/nowhere/missing.txt", "", SE_ERR_PNF, ""},
        OpenCase{"Empty", nullptr, "", "", SE_ERR_FNF, ""},
        OpenCase{"OtherVerb", u"print", "$/notes.txt", "", SE_ERR_NOASSOC, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellExecuteTest, AnsiFormTakesThePathInTheAnsiCodePage) {
  testing::SetAnsiCodePage(936);
  std::ofstream(dir_.File("\xE7\xBF\xBB\xE8\xAF\x91.txt")) << "x";  // 翻译.txt
  // The same two characters as in the file name above, but in code page 936: two bytes each in
  // place of three in UTF-8. The call finds the file only if it converts the path.
  const std::string ansi = dir_.path().string() + "/\xB7\xAD\xD2\xEB.txt";
  HINSTANCE result = ShellExecuteA(nullptr, nullptr, ansi.c_str(), nullptr, nullptr, 1);
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(result), 42);
  auto opens = testing::ShellOpens();
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].argv[1], dir_.File("\xE7\xBF\xBB\xE8\xAF\x91.txt"));
}

}  // namespace
}  // namespace win
