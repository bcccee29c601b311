// What the drawn file dialog reads of the file system and how it matches, resolves and writes
// names.
#include "platform/dialogs/folder_listing.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dialogs/file_choice.h"
#include "platform/dialogs/file_entry_text.h"
#include "platform/system/code_pages.h"
#include "tests/support/scoped_temp_dir.h"

namespace win::detail {
namespace {

using ::testing::ElementsAre;

struct PatternCase {
  const char16_t* name;
  const char16_t* patterns;
  bool matches;
};
// Both strings go out as UTF-8 because the stream takes narrow text, so a failing case shows its
// name and pattern readably.
void PrintTo(const PatternCase& c, std::ostream* os) {
  *os << WideToMultiByte(c.name, CP_UTF8) << " ~ " << WideToMultiByte(c.patterns, CP_UTF8);
}

class PatternTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternTest, NamesMatchPatternsWithoutLetterCase) {
  EXPECT_EQ(MatchesPatterns(GetParam().name, GetParam().patterns), GetParam().matches);
}

// Patterns are split at semicolons, and blanks around each one are ignored. A list with no pattern
// in it, empty or just ";;", matches everything, and *.* also takes README, which has no dot. The
// star must reach the end of the name, so notes.txt.bak fails *.txt, while ? stands for exactly
// one character. Case folding covers letters outside ASCII, as Ä against ä shows. The cases are
// named by index because test names may not hold characters such as * or a dot.
INSTANTIATE_TEST_SUITE_P(Names, PatternTest,
                         ::testing::Values(PatternCase{u"notes.TXT", u"*.txt", true},
                                           PatternCase{u"notes.txt", u"*.TXT;*.ini", true},
                                           PatternCase{u"setup.ini", u"*.TXT; *.ini ", true},
                                           PatternCase{u"notes.txt.bak", u"*.txt", false},
                                           PatternCase{u"README", u"*.*", true},
                                           PatternCase{u"README", u"*.txt", false},
                                           PatternCase{u"a1.log", u"a?.log", true},
                                           PatternCase{u"a12.log", u"a?.log", false},
                                           PatternCase{u"Äpfel.txt", u"ä*", true},
                                           PatternCase{u"anything", u"", true},
                                           PatternCase{u"x.md", u";;", true}),
                         [](const auto& info) { return std::to_string(info.index); });

struct PathCase {
  const char16_t* base;
  const char16_t* typed;
  const char16_t* resolved;
};
void PrintTo(const PathCase& c, std::ostream* os) {
  *os << WideToMultiByte(c.typed, CP_UTF8);
}

class ResolvePathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(ResolvePathTest, TypedPathsBecomeFullPaths) {
  EXPECT_EQ(ResolvePath(GetParam().base, GetParam().typed), GetParam().resolved);
}

// An absolute typed path replaces the base; others are appended to it. Doubled and trailing
// slashes vanish, "." drops out and ".." removes one level. Going up stops at the root: four steps
// up from /home/ann, which is two levels deep, still give "/".
INSTANTIATE_TEST_SUITE_P(
    Paths, ResolvePathTest,
    ::testing::Values(PathCase{u"/home/ann", u"notes.txt", u"/home/ann/notes.txt"},
                      PathCase{u"/home/ann", u"/etc//hosts", u"/etc/hosts"},
                      PathCase{u"/home/ann", u"../bob/./x", u"/home/bob/x"},
                      PathCase{u"/home/ann", u"../../../..", u"/"},
                      PathCase{u"/", u"tmp/", u"/tmp"}, PathCase{u"/a/b", u".", u"/a/b"}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(FolderPathsTest, HomeAndChainAndParent) {
  const std::u16string home = HomeFolder();
  // A leading ~ stands for the home folder whatever the base is, so /x plays no part here.
  EXPECT_EQ(ResolvePath(u"/x", u"~"), home);
  EXPECT_EQ(ResolvePath(u"/x", u"~/notes"), ResolvePath(home, u"notes"));
  // The chain runs from the root down and includes the folder itself; for the root it is a single
  // entry.
  EXPECT_THAT(FolderChain(u"/home/ann/docs"),
              ElementsAre(u"/", u"/home", u"/home/ann", u"/home/ann/docs"));
  EXPECT_THAT(FolderChain(u"/"), ElementsAre(u"/"));
  EXPECT_EQ(ParentFolder(u"/home/ann"), u"/home");
  EXPECT_EQ(ParentFolder(u"/home"), u"/");
  // The root is its own parent, so code that walks upwards must stop when the folder no longer
  // changes, not wait for an empty string.
  EXPECT_EQ(ParentFolder(u"/"), u"/");
}

TEST(ListFolderTest, FoldersFirstThenMatchingFilesEachByNameHiddenOnRequest) {
  test_support::ScopedTempDir dir;
  // Each stream is a temporary that closes at the end of its statement, so the five bytes are on
  // disk before the folder is listed. A.TXT and a.txt are two files only on a file system that
  // tells letter case apart.
  for (const char* name : {"b.txt", "A.TXT", "c.log", ".secret.txt", "a.txt"})
    std::ofstream(dir.File(name)) << "12345";
  for (const char* name : {"zeta", "Alpha", ".cache"})
    std::filesystem::create_directory(dir.path() / name);
  std::filesystem::create_directory_symlink(dir.path() / "zeta", dir.path() / "link");
  const std::u16string folder = MultiByteToWide(dir.path().string(), CP_UTF8);
  // Folders get a trailing slash, so one list of strings checks names, order and kind together.
  auto names = [](const std::vector<FolderEntry>& entries) {
    std::vector<std::u16string> out;
    for (const auto& e : entries)
      out.push_back(e.name + (e.folder ? u"/" : u""));
    return out;
  };
  const auto text = ListFolder(folder, u"*.txt", false);
  // The pattern filters files but not folders. The link to zeta counts as a folder because its
  // target is one, and both dot names stay out while hidden entries are off.
  EXPECT_THAT(names(text),
              ElementsAre(u"Alpha/", u"link/", u"zeta/", u"A.TXT", u"a.txt", u"b.txt"));
  // The last entry is b.txt, whose content is "12345".
  EXPECT_EQ(text.back().size, 5u);
  EXPECT_GT(text.back().modified, 0);
  EXPECT_THAT(names(ListFolder(folder, u"*.log", true)),
              ElementsAre(u".cache/", u"Alpha/", u"link/", u"zeta/", u"c.log"));
  // A folder that cannot be found gives an empty list rather than an error.
  EXPECT_TRUE(ListFolder(folder + u"/missing", u"", false).empty());
}

// Kilobytes round up, so one byte past 1024 already reads 2 KB, while larger units show one
// decimal: 1,572,864 bytes are 1.5 MB. A time of 0 gives an empty text.
TEST(FileEntryTextTest, SizesCountStartedKilobytes) {
  EXPECT_EQ(SizeText(0), u"0 KB");
  EXPECT_EQ(SizeText(1), u"1 KB");
  EXPECT_EQ(SizeText(1024), u"1 KB");
  EXPECT_EQ(SizeText(1025), u"2 KB");
  EXPECT_EQ(SizeText(3 * 1024 * 1024 / 2), u"1.5 MB");
  // The ull suffix matters: 2 * 1024 * 1024 * 1024 is 2^31, one more than a 32-bit int can hold.
  EXPECT_EQ(SizeText(2ull * 1024 * 1024 * 1024), u"2.0 GB");
  EXPECT_EQ(TimeText(0), u"");
  // The argument is 31,536,000 seconds. Just the length is compared, because the hour and even the
  // day depend on the time zone of the machine.
  EXPECT_EQ(TimeText(86400 * 365).size(), 16u);  // "1971-01-01 hh:mm" in local time
}

}  // namespace
}  // namespace win::detail
