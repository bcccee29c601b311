/*
 * Tests the tool that turns a resource manifest into C++ source. ParseManifest and
 * ParseStringTable read text into entries, WriteSource prints entries as source, and Pack runs the
 * whole path on real files. The parsers are tested on literal text, Pack on files in a scratch
 * folder. Failures arrive as PackError, whose message starts with the file and line at fault, so
 * the tests compare whole messages.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tools/resource_packer/manifest.h"
#include "tools/resource_packer/pack.h"
#include "tools/resource_packer/pack_error.h"
#include "tools/resource_packer/source_writer.h"
#include "tools/resource_packer/string_table.h"

#include "tests/framework/test_printing.h"

namespace resource_packer {
namespace {

using framework::testing_support::Printable;

// An empty result means that no PackError was thrown, which cannot match an expected message.
// Other exception types pass through and fail the test.
std::string ErrorOf(auto&& call) {
  try {
    call();
  } catch (const PackError& error) {
    return error.what();
  }
  return "";
}

TEST(ManifestTest, ReadsEntriesAndSkipsCommentsAndBlankLines) {
  const auto entries = ParseManifest(
      "# header\r\n\r\n  IDR_MAINFRAME  ICON  icons/main file.ico  \r\nStrings\tSTRINGTABLE\ts.txt",
      "m.txt", "/res");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "IDR_MAINFRAME");
  EXPECT_EQ(entries[0].type, "ICON");
  EXPECT_EQ(entries[0].path, std::filesystem::path("/res/icons/main file.ico"));
  EXPECT_EQ(entries[0].line, 3);
  EXPECT_FALSE(IsStringTable(entries[0]));
  EXPECT_TRUE(IsStringTable(entries[1]));
  EXPECT_EQ(entries[1].line, 4);
}

// One malformed input with the full message it must cause; the string table tests use it too.
struct BadManifest {
  const char* text;
  const char* message;
};

// Goes through Printable because the inputs hold tabs, line breaks and bytes that are not ASCII,
// which would garble the test listing.
void PrintTo(const BadManifest& c, std::ostream* os) {
  *os << Printable(std::string_view(c.text));
}

class BadManifestTest : public testing::TestWithParam<BadManifest> {};

TEST_P(BadManifestTest, FailsWithFileAndLine) {
  EXPECT_EQ(ErrorOf([] { ParseManifest(GetParam().text, "m.txt", "/res"); }), GetParam().message);
}

// The last case differs only in letter case, so duplicates are found without regard to it, and the
// message quotes the second spelling.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadManifestTest,
    testing::Values(BadManifest{"A CUSTOM\n", "m.txt:1: missing file path"},
                    BadManifest{"# c\nA\n", "m.txt:2: missing type"},
                    BadManifest{"A\"b CUSTOM f\n", "m.txt:1: bad name \"A\"b\""},
                    BadManifest{"A CU/STOM f\n", "m.txt:1: bad type \"CU/STOM\""},
                    BadManifest{"A CUSTOM f\na custom g\n",
                                "m.txt:2: resource a of type custom listed twice"}));

// A leading byte order mark is skipped. In the table, two backslashes before an n give one
// backslash and a plain n, so escapes are read from left to right and not twice. Spaces around a
// text belong to it, and the last line counts even without a line break or any text.
TEST(StringTableTest, ReadsIdsTextsAndEscapes) {
  const auto entries = ParseStringTable(
      "\xEF\xBB\xBF# c\r\n1\tplain\r\n65535\t\\\\n is not a break\n2\t a\\r\\n\\tb \n3\t", "s.txt");
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].id, 1u);
  EXPECT_EQ(entries[0].text, u"plain");
  EXPECT_EQ(entries[1].id, 65535u);
  EXPECT_EQ(entries[1].text, u"\\n is not a break");
  EXPECT_EQ(entries[2].text, u" a\r\n\tb ");
  EXPECT_EQ(entries[3].text, u"");
  EXPECT_EQ(entries[3].line, 5);
}

class BadStringTableTest : public testing::TestWithParam<BadManifest> {};

TEST_P(BadStringTableTest, FailsWithFileAndLine) {
  EXPECT_EQ(ErrorOf([] { ParseStringTable(GetParam().text, "s.txt"); }), GetParam().message);
}

// 65536 is the first id out of range. The bad UTF-8 cases are a lead byte without its
// continuation, an encoded surrogate (ED A0 80 is U+D800) and an overlong form (C0 AF would be a
// slash). Ids compare as numbers, so "01" repeats 1.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadStringTableTest,
    testing::Values(BadManifest{"1 no tab\n", "s.txt:1: missing tab"},
                    BadManifest{"x\ttext\n", "s.txt:1: bad string id \"x\""},
                    BadManifest{"\ttext\n", "s.txt:1: bad string id \"\""},
                    BadManifest{"-1\ttext\n", "s.txt:1: bad string id \"-1\""},
                    BadManifest{"65536\ttext\n", "s.txt:1: string id above 65535"},
                    BadManifest{"1\ta\\qb\n", "s.txt:1: unknown escape in string text"},
                    BadManifest{"1\tends in \\", "s.txt:1: unknown escape in string text"},
                    BadManifest{"1\t\xC3\n", "s.txt:1: text is not valid UTF-8"},
                    BadManifest{"1\t\xED\xA0\x80\n", "s.txt:1: text is not valid UTF-8"},
                    BadManifest{"1\t\xC0\xAF\n", "s.txt:1: text is not valid UTF-8"},
                    BadManifest{"1\ta\n01\tb\n", "s.txt:2: string id 1 given twice"},
                    BadManifest{"1\tmail \\{MAIL}\n", "s.txt:1: unknown build value \"MAIL\""},
                    BadManifest{"1\tmail \\{mail}\n", "s.txt:1: unknown build value \"mail\""},
                    BadManifest{"1\tmail \\{MAIL\n",
                                "s.txt:1: build value name without a closing brace"}));

// NONE is known but empty: it adds nothing to the text and is no error, unlike a name that has no
// entry.
TEST(StringTableTest, BuildValuesAreTakenInAsTheyStand) {
  const BuildValues values = {{"MAIL", "a\\b@example.org"}, {"YEAR", "2026"}, {"NONE", ""}};
  const auto entries =
      ParseStringTable("1\t\\{MAIL}\n2\t\u00A9 \\{YEAR}, \\{YEAR}\\{NONE}!\n3\t{MAIL} \\\\{MAIL}\n",
                       "s.txt", values);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].text, u"a\\b@example.org");  // a backslash in a value is no escape
  EXPECT_EQ(entries[1].text, u"\u00A9 2026, 2026!");
  // Braces without the escape, or after an escaped backslash, are text.
  EXPECT_EQ(entries[2].text, u"{MAIL} \\{MAIL}");
}

// Searches for fragments so that the layout around them may change. The text takes 3 UTF-16 units,
// one for U+00E9 and a surrogate pair for U+1F600, which gives offset 0 and length 3 in the string
// entry.
TEST(SourceWriterTest, EmitsBytesTextsAndARegistration) {
  const std::string source =
      WriteSource({{"Blob", "CUSTOM", {0x00, 0xFF}}}, {{7, u"\u00E9\U0001F600", 1}});
  EXPECT_NE(source.find("{u\"Blob\", u\"CUSTOM\", kBytes0, 2}"), std::string::npos);
  EXPECT_NE(source.find("0x0, 0xFF,"), std::string::npos);
  EXPECT_NE(source.find("0xE9, 0xD83D, 0xDE00,"), std::string::npos);
  EXPECT_NE(source.find("{7, kTexts + 0, 3}"), std::string::npos);
  EXPECT_NE(source.find("ResourceRegistration kRegistration(kModule)"), std::string::npos);
}

// A scratch folder under the test's working folder for whole-manifest runs.
class PackTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::current_path() /
        ("pack_test_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  void Write(const std::string& name, const std::string& content) {
    // Binary mode keeps line breaks as written on every platform. The temporary stream closes at
    // the end of the statement, so the file is complete before Pack reads it.
    std::ofstream(folder_ / name, std::ios::binary) << content;
  }

  std::filesystem::path folder_;
};

TEST_F(PackTest, ListsEveryInputForDependencyTracking) {
  Write("manifest.txt", "A CUSTOM a.bin\nS STRINGTABLE s.txt\n");
  Write("a.bin", "xyz");
  Write("s.txt", "1\tone\n");
  const PackResult result = Pack(folder_ / "manifest.txt");
  // The manifest comes first, then the files in manifest order. A build that misses one of them
  // would not repack when that file changes.
  EXPECT_EQ(result.inputs, (std::vector<std::filesystem::path>{
                               folder_ / "manifest.txt", folder_ / "a.bin", folder_ / "s.txt"}));
  EXPECT_NE(result.source.find("0x78, 0x79, 0x7A,"), std::string::npos);
}

TEST_F(PackTest, SameIdInTwoTablesFails) {
  Write("manifest.txt", "S STRINGTABLE s.txt\nT STRINGTABLE t.txt\n");
  Write("s.txt", "5\tone\n");
  Write("t.txt", "# c\n5\tother\n");
  EXPECT_EQ(ErrorOf([&] { Pack(folder_ / "manifest.txt"); }),
            (folder_ / "t.txt").string() + ":2: string id 5 given in another table too");
}

TEST_F(PackTest, MissingFileFailsWithTheManifestLine) {
  Write("manifest.txt", "\nA CUSTOM missing.bin\n");
  // The position is that of the manifest entry, as the missing file has no line to name; its full
  // path follows in the message.
  EXPECT_EQ(ErrorOf([&] { Pack(folder_ / "manifest.txt"); }),
            (folder_ / "manifest.txt").string() + ":2: cannot read " +
                (folder_ / "missing.bin").string());
}

// A C++ array cannot have zero elements, so the emitted spans must state the length 0 themselves.
TEST_F(PackTest, EmptyManifestGivesAnEmptyModule) {
  Write("manifest.txt", "# nothing yet\n");
  const std::string source = Pack(folder_ / "manifest.txt").source;
  EXPECT_NE(source.find("std::span<const framework::ResourceData>(kResources, 0)"),
            std::string::npos);
  EXPECT_NE(source.find("std::span<const framework::StringData>(kStrings, 0)"), std::string::npos);
}

TEST_F(PackTest, StringTablesTakeTheBuildValues) {
  Write("manifest.txt", "S STRINGTABLE s.txt\n");
  Write("s.txt", "5\t<\\{V}>\n");
  // The text becomes "<xy>", which is 3C 78 79 3E. The second call passes no values, so the same
  // table fails at its own line.
  EXPECT_NE(Pack(folder_ / "manifest.txt", {{"V", "xy"}}).source.find("0x3C, 0x78, 0x79, 0x3E,"),
            std::string::npos);
  EXPECT_EQ(ErrorOf([&] { Pack(folder_ / "manifest.txt"); }),
            (folder_ / "s.txt").string() + ":1: unknown build value \"V\"");
}

// The programs' own manifest must always pack: a broken line fails here, not only in their build.
TEST(ProgramManifestTest, Packs) {
  // The build supplies the manifest path as a macro. A string table that uses a build value not
  // passed here makes Pack throw.
  EXPECT_NO_THROW(Pack(PROGRAM_RESOURCE_MANIFEST, {{"CONTACT_EMAIL", "contact@example.org"}}));
}

}  // namespace
}  // namespace resource_packer
