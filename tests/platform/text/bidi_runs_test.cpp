// Directional runs in visual order.
#include <gtest/gtest.h>

#include "platform/text/bidi_runs.h"

namespace win::detail::text {
namespace {

struct Run {
  std::size_t begin, end;
  bool rtl;
  friend bool operator==(const Run&, const Run&) = default;
};

std::vector<Run> Runs(std::u16string_view text, bool rtl) {
  std::vector<Run> out;
  for (const BidiRun& r : VisualRuns(text, rtl))
    out.push_back({r.begin, r.end, r.rtl});
  return out;
}

void PrintTo(const Run& r, std::ostream* os) {
  *os << "[" << r.begin << "," << r.end << (r.rtl ? " rtl]" : " ltr]");
}

struct BidiCase {
  const char* name;
  std::u16string text;
  bool rtl_paragraph;
  std::vector<Run> runs;
};

void PrintTo(const BidiCase& c, std::ostream* os) {
  *os << c.name;
}

class BidiOrdering : public ::testing::TestWithParam<BidiCase> {};

TEST_P(BidiOrdering, SplitsAndOrdersRuns) {
  EXPECT_EQ(Runs(GetParam().text, GetParam().rtl_paragraph), GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BidiOrdering,
    ::testing::Values(
        BidiCase{"Empty", u"", false, {}},
        BidiCase{"PlainLatin", u"Translate", false, {{0, 9, false}}},
        BidiCase{"Hebrew", u"\u05E9\u05DC\u05D5\u05DD", false, {{0, 4, true}}},
        BidiCase{"LatinThenHebrew", u"ab \u05E9\u05DC", false, {{0, 3, false}, {3, 5, true}}},
        BidiCase{"HebrewThenLatinInRtlParagraph",
                 u"\u05E9\u05DC ab",
                 true,
                 {{3, 5, false}, {0, 3, true}}},
        BidiCase{"NumberInsideArabicStaysLeftToRight",
                 u"\u0627 12 \u0628",
                 true,
                 {{4, 6, true}, {2, 4, false}, {0, 2, true}}},
        BidiCase{
            "TrailingSpaceTakesParagraphLevel", u"\u05E9 ", false, {{0, 1, true}, {1, 2, false}}},
        BidiCase{"SurrogatePairKeepsBothUnits",
                 u"a\U0001F600\u05E9",
                 false,
                 {{0, 3, false}, {3, 4, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace win::detail::text
