// UTF-16 and UTF-8 helpers of the text engine.
#include <gtest/gtest.h>

#include "platform/text/utf16.h"

namespace win::detail::text {
namespace {

TEST(Utf16, DecodesSurrogatePairsAndReplacesLoneHalves) {
  std::u16string text = u"a\U0001F600b";
  text.push_back(0xD800);  // a high surrogate with nothing after it
  std::vector<CodePoint> cps = DecodeUtf16(text);
  ASSERT_EQ(cps.size(), 4u);
  EXPECT_EQ(cps[1].value, U'\U0001F600');
  EXPECT_EQ(cps[1].offset, 1u);
  EXPECT_EQ(cps[1].units, 2u);
  EXPECT_EQ(cps[2].offset, 3u);
  EXPECT_EQ(cps[3].value, U'\uFFFD');
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
  struct Case {
    std::string utf8;
    std::u16string expected;
  };
  const Case cases[] = {
      {"Noto Sans", u"Noto Sans"},
      {"\xE6\x96\x87\xE6\xB3\x89", u"\u6587\u6CC9"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"a\xC3", u"a\uFFFD"},  // cut short
      {"\xFF"
       "b",
       u"\uFFFD"
       "b"},  // not a lead byte
      {"\xC3"
       "b",
       u"\uFFFD"
       "b"},  // missing continuation
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.expected);
}

}  // namespace
}  // namespace win::detail::text
