// The resource set under resources/ is linked into this test program by the build step, the
// same way the programs link theirs.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "framework/resources.h"
#include "framework/runtime_error.h"

#include "tests/framework/test_printing.h"

namespace framework {
namespace {

using testing_support::Printable;

// Reads in binary mode so that no line ends are translated. The empty braces are the end-of-stream
// iterator. A file that cannot be opened gives an empty vector, just as an empty file does.
std::vector<std::uint8_t> SourceFile(const char* name) {
  std::ifstream in(std::string(TEST_RESOURCE_DIR) + "/" + name, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

struct LookupCase {
  const char16_t* name;
  const char16_t* type;
  const char* file;
};

// Names and types are UTF-16 text, which goes through Printable to be readable in test output.
void PrintTo(const LookupCase& c, std::ostream* os) {
  *os << Printable(c.name) << " " << Printable(c.type);
}

class LinkedResourceTest : public testing::TestWithParam<LookupCase> {};

TEST_P(LinkedResourceTest, BytesAreTheFileByNameAndTypeWithoutLetterCase) {
  const std::vector<std::uint8_t> expected = SourceFile(GetParam().file);
  EXPECT_EQ(LoadResData(GetParam().name, GetParam().type), expected);
}

// Several names lead to the same page, in either letter case and under the numeric name 101, which
// is looked up as text.
INSTANTIATE_TEST_SUITE_P(Resources, LinkedResourceTest,
                         testing::Values(LookupCase{u"TestPage", u"HTML", "page.html"},
                                         LookupCase{u"testpage", u"html", "page.html"},
                                         LookupCase{u"BLOB", u"Custom", "blob.bin"},
                                         LookupCase{u"Empty", u"CUSTOM", "empty.bin"},
                                         LookupCase{u"101", u"custom", "page.html"}));

// Uses the suite name without the Resources prefix that the parameterised cases get, so the two do
// not clash.
TEST(LinkedResourceTest, BinaryBytesSurviveExactly) {
  // The zero bytes would cut the data short if it were handled as a C string, and the line end
  // bytes would suffer from text mode.
  EXPECT_EQ(LoadResData(u"Blob", u"CUSTOM"),
            (std::vector<std::uint8_t>{0x00, 0x01, 0xFF, 0x00, 0x7F, '\r', '\n', 0x80}));
  EXPECT_TRUE(LoadResData(u"Empty", u"CUSTOM").empty());
}

TEST(LinkedResourceTest, NameOfAnotherTypeIsNotFound) {
  // The name does exist under HTML, so the type must be part of the lookup. A miss gives an empty
  // optional and no error.
  EXPECT_FALSE(FindResource(u"TestPage", u"CUSTOM").has_value());
  EXPECT_FALSE(FindResource(u"Strings", u"STRINGTABLE").has_value());
}

struct StringCase {
  std::uint32_t id;
  const char16_t* text;
};

void PrintTo(const StringCase& c, std::ostream* os) {
  *os << c.id;
}

class LinkedStringTest : public testing::TestWithParam<StringCase> {};

TEST_P(LinkedStringTest, TextsFromBothTables) {
  EXPECT_EQ(LoadResString(GetParam().id), GetParam().text);
}

// The cases cover kept blanks, a character that needs two UTF-16 units, control characters and a
// backslash. The empty text of 7001 is a found entry, unlike a missing identifier.
INSTANTIATE_TEST_SUITE_P(Strings, LinkedStringTest,
                         testing::Values(StringCase{1001, u"Update"},
                                         StringCase{1002, u"  two blanks kept  "},
                                         StringCase{6038, u"更新 \U0001F600"},
                                         StringCase{6039, u"line one\r\nline two\tend\\"},
                                         StringCase{7000, u"from the second table"},
                                         StringCase{7001, u""}));

TEST(LinkedStringTest, MissingIdentifierRaisesResourceNotFound) {
  try {
    // 1003 directly follows two identifiers that exist, so a neighbour being present must not hide
    // the gap.
    LoadResString(1003);
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Number(), kErrResourceNotFound);
    EXPECT_EQ(error.Description(), u"Resource with identifier '1003' not found");
  }
}

}  // namespace
}  // namespace framework
