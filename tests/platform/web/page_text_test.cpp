// Page bytes decoded for the parser: byte-order marks, declared character sets, and bytes that
// declare nothing.
#include "platform/web/page_text.h"

#include <gtest/gtest.h>

#include <string>

namespace win::detail::web {
namespace {

struct Decoding {
  const char* name;
  std::string bytes;
  std::string utf8;
};

void PrintTo(const Decoding& d, std::ostream* out) {
  *out << d.name;
}

class PageTextTest : public ::testing::TestWithParam<Decoding> {};

TEST_P(PageTextTest, DecodesToUtf8) {
  EXPECT_EQ(PageTextAsUtf8(GetParam().bytes), GetParam().utf8);
}

// The UTF-16 rows pass a length of 10, two bytes of mark and four characters of two bytes, because
// a NUL in the literal would otherwise end the string. A NUL or a broken sequence becomes U+FFFD:
// C3 before a bracket gives one replacement and the bracket stays. The expected NUL text is split
// in two so that the letter b is not read as one more hex digit of the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageTextTest,
    ::testing::Values(
        Decoding{"PlainUtf8", "<p>\xE4\xB8\xAD</p>", "<p>\xE4\xB8\xAD</p>"},
        Decoding{"Utf8Mark", "\xEF\xBB\xBF<p>a</p>", "<p>a</p>"},
        Decoding{"Utf16LittleEndianMark", std::string("\xFF\xFE<\0p\0>\0-N", 10),
                 "<p>\xE4\xB8\xAD"},
        Decoding{"Utf16BigEndianMark", std::string("\xFE\xFF\0<\0p\0>N-", 10), "<p>\xE4\xB8\xAD"},
        Decoding{"MetaCharset", "<meta charset=\"gbk\"><p>\xD6\xD0</p>",
                 "<meta charset=\"gbk\"><p>\xE4\xB8\xAD</p>"},
        Decoding{"MetaContentType",
                 "<META HTTP-EQUIV='Content-Type' CONTENT='text/html; charset=GB2312'>\xD6\xD0",
                 "<META HTTP-EQUIV='Content-Type' CONTENT='text/html; charset=GB2312'>"
                 "\xE4\xB8\xAD"},
        Decoding{"UndeclaredLatin1", "caf\xE9", "caf\xC3\xA9"},
        Decoding{"NulCharacters", std::string("a\0b", 3),
                 "a\xEF\xBF\xBD"
                 "b"},
        Decoding{"BrokenUtf8UnderUtf8Mark", "\xEF\xBB\xBF\xC3(", "\xEF\xBF\xBD("}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeclaredCharsetTest, LooksOnlyAtMetaElementsNearTheStart) {
  // Spaces around the equals sign and quotes are accepted, and the name comes back in lower case.
  EXPECT_EQ(DeclaredCharset("<html><meta charset = 'Big5'>"), "big5");
  EXPECT_EQ(DeclaredCharset("<p>charset=gbk</p>"), "");
  // The 2000 spaces push the element past the part that is searched, so it counts as undeclared.
  EXPECT_EQ(DeclaredCharset(std::string(2000, ' ') + "<meta charset=gbk>"), "");
}

}  // namespace
}  // namespace win::detail::web
