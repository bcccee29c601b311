/*
 * Checks how the program finds its own name: the path of the running file, and the part after the
 * last slash. The first test asks about the test program itself, so it depends on that file being
 * called framework_tests. The table then feeds fixed paths to ExecutableNameOf.
 */
#include "framework/executable_name.h"

#include <gtest/gtest.h>

#include <string>

namespace framework {
namespace {

TEST(ExecutableNameTest, IsTheProgramFileWithoutFolder) {
  EXPECT_EQ(ExecutableName(), u"framework_tests");
  // 16 is the length of the expected ending, the slash and the 15 letters of the name; a changed
  // name needs a changed number.
  EXPECT_EQ(ExecutablePath().substr(ExecutablePath().size() - 16), u"/framework_tests");
}

struct NameCase {
  const char* label;
  std::u16string path;
  std::u16string name;
  friend void PrintTo(const NameCase& c, std::ostream* out) { *out << c.label; }
};

class ExecutableNameOfTest : public ::testing::TestWithParam<NameCase> {};

// Programs here have no suffix to cut: a dot is part of the name the updater must replace.
TEST_P(ExecutableNameOfTest, IsTheWholeFileName) {
  EXPECT_EQ(ExecutableNameOf(GetParam().path), GetParam().name);
}

// Nothing is cut at a dot, whether it begins a suffix, sits inside a version or starts a hidden
// file's name. A path without a slash is already the name and comes back whole.
INSTANTIATE_TEST_SUITE_P(
    Paths, ExecutableNameOfTest,
    ::testing::Values(NameCase{"Plain", u"/usr/local/bin/lingvaro", u"lingvaro"},
                      NameCase{"ArchitectureSuffix", u"/opt/bin/lingvaro.x86_64",
                               u"lingvaro.x86_64"},
                      NameCase{"VersionInTheName", u"/home/u/lingvaro-1.0.0", u"lingvaro-1.0.0"},
                      NameCase{"Bundle", u"/home/u/Apps/Lingvaro-2.0.1-x86_64.AppImage",
                               u"Lingvaro-2.0.1-x86_64.AppImage"},
                      NameCase{"ExeLooking", u"/srv/lingvaro.exe", u"lingvaro.exe"},
                      NameCase{"Hidden", u"/home/u/.lingvaro", u".lingvaro"},
                      NameCase{"AtTheRoot", u"/lingvaro.bin", u"lingvaro.bin"},
                      NameCase{"NoFolder", u"lingvaro.bin", u"lingvaro.bin"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace framework
