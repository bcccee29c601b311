// Line-break opportunities and grapheme clusters.
#include <gtest/gtest.h>

#include "platform/text/break_points.h"

namespace win::detail::text {
namespace {

std::vector<std::size_t> Positions(const std::vector<bool>& marks) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < marks.size(); ++i) {
    if (marks[i])
      out.push_back(i);
  }
  return out;
}

struct BreakCase {
  const char* name;
  std::u16string text;
  std::vector<std::size_t> line_starts;
};

void PrintTo(const BreakCase& c, std::ostream* os) {
  *os << c.name;
}

class LineBreakOpportunities : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreakOpportunities, FollowWordBoundaries) {
  EXPECT_EQ(Positions(FindBreakPoints(GetParam().text).line), GetParam().line_starts);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LineBreakOpportunities,
    ::testing::Values(
        BreakCase{"AfterSpaces", u"aaa bbb  ccc", {0, 4, 9, 12}},
        BreakCase{"BetweenIdeographs", u"\u4E2D\u6587\u7FFB", {0, 1, 2, 3}},
        // Thai has no spaces between words: "language" + "Thai" split by the dictionary.
        BreakCase{"ThaiWords", u"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22", {0, 4, 7}},
        BreakCase{"NotInsideAWord", u"Translate", {0, 9}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GraphemeClusters, KeepMarksWithTheirBase) {
  // Hindi: ha + vowel sign i; then na + virama + da + vowel sign ii, one conjunct.
  EXPECT_EQ(Positions(FindBreakPoints(u"\u0939\u093F\u0928\u094D\u0926\u0940").cluster),
            (std::vector<std::size_t>{0, 2, 6}));
  // Thai: ko kai + mai han akat, then ko kai.
  EXPECT_EQ(Positions(FindBreakPoints(u"\u0E01\u0E31\u0E01").cluster),
            (std::vector<std::size_t>{0, 2, 3}));
  // A surrogate pair is one cluster.
  EXPECT_EQ(Positions(FindBreakPoints(u"a\U0001F600b").cluster),
            (std::vector<std::size_t>{0, 1, 3, 4}));
}

}  // namespace
}  // namespace win::detail::text
