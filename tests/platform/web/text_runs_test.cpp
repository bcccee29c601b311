// Text cut into the pieces lines are made of.
#include "platform/web/text_runs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace win::detail::web {
namespace {

struct Split {
  const char* name;
  std::string text;
  std::vector<std::string> pieces;  // spaces written as "_"
};

void PrintTo(const Split& s, std::ostream* out) {
  *out << s.name;
}

class SplitTextTest : public ::testing::TestWithParam<Split> {};

TEST_P(SplitTextTest, CutsIntoPieces) {
  std::vector<std::string> pieces;
  SplitText(
      GetParam().text, [&](std::string_view word) { pieces.emplace_back(word); },
      [&](std::string_view) { pieces.emplace_back("_"); });
  EXPECT_EQ(pieces, GetParam().pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitTextTest,
    ::testing::Values(Split{"Words", "one two", {"one", "_", "two"}},
                      Split{"EveryWhiteSpace", " a\t\nb ", {"_", "a", "_", "_", "b", "_"}},
                      Split{"ChineseBreaksBetweenCharacters",
                            "\xE4\xB8\xAD\xE6\x96\x87",
                            {"\xE4\xB8\xAD", "\xE6\x96\x87"}},
                      // Two Hebrew words stay one piece, drawn right to left as a whole; the Latin
                      // word after them is a piece of its own.
                      Split{"RightToLeftRunStaysWhole",
                            "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D ok",
                            {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D",
                             "_", "ok"}},
                      Split{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextDirectionTest, FirstStrongCharacterDecides) {
  EXPECT_TRUE(StartsRightToLeft(u"123 \u05D0bc"));
  EXPECT_TRUE(StartsRightToLeft(u"\u0645\u0631\u062D\u0628\u0627"));
  EXPECT_FALSE(StartsRightToLeft(u"abc \u05D0"));
  EXPECT_FALSE(StartsRightToLeft(u"123"));
}

}  // namespace
}  // namespace win::detail::web
