/*
 * Exercises the text functions: trimming, splitting, searching and proper case. Each has a table
 * of literal inputs and results, and the search has a further test for a bad start position.
 * Positions in InStr count UTF-16 units from 1, with 0 for not found. Trimming and searching
 * compare exact units, so other kinds of blank and other letter case do not match.
 */
#include "framework/basic_text.h"

#include <gtest/gtest.h>

#include <optional>

#include "framework/runtime_error.h"
#include "tests/framework/test_printing.h"

namespace framework {
namespace {

using testing_support::Printable;

struct TrimCase {
  const char16_t* text;
  const char16_t* left;
  const char16_t* right;
  const char16_t* both;
};

void PrintTo(const TrimCase& c, std::ostream* os) {
  *os << Printable(c.text);
}

class TrimTest : public testing::TestWithParam<TrimCase> {};

TEST_P(TrimTest, RemovesSpacesOnly) {
  EXPECT_EQ(LTrim(GetParam().text), GetParam().left);
  EXPECT_EQ(RTrim(GetParam().text), GetParam().right);
  EXPECT_EQ(Trim(GetParam().text), GetParam().both);
}

// U+0020 is the one character removed. Tabs, line breaks, the ideographic space U+3000 and the
// no-break space U+00A0 stay, and they also shield the spaces behind them: the last space in the
// fourth row survives because a line feed follows it.
INSTANTIATE_TEST_SUITE_P(
    Texts, TrimTest,
    testing::Values(TrimCase{u"", u"", u"", u""}, TrimCase{u"   ", u"", u"", u""},
                    TrimCase{u"  a b  ", u"a b  ", u"  a b", u"a b"},
                    TrimCase{u"\ta\t", u"\ta\t", u"\ta\t", u"\ta\t"},
                    TrimCase{u" \r\nx \n", u"\r\nx \n", u" \r\nx \n", u"\r\nx \n"},
                    TrimCase{u"\u3000x\u00A0", u"\u3000x\u00A0", u"\u3000x\u00A0",
                             u"\u3000x\u00A0"}));

struct SplitCase {
  const char16_t* text;
  const char16_t* delimiter;
  std::vector<std::u16string> pieces;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << Printable(c.text) << " by " << Printable(c.delimiter);
}

class SplitTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, CutsAtEveryDelimiter) {
  EXPECT_EQ(Split(GetParam().text, GetParam().delimiter), GetParam().pieces);
}

// There is one piece more than there are delimiters found, so leading, trailing and doubled
// delimiters give empty pieces and an empty text gives one. Matches do not overlap: aaa by aa
// matches at the start and the search goes on behind the match, leaving an empty piece and a. An
// empty delimiter returns the text whole.
INSTANTIATE_TEST_SUITE_P(
    Texts, SplitTest,
    testing::Values(SplitCase{u"", u"|", {u""}}, SplitCase{u"a", u"|", {u"a"}},
                    SplitCase{u"1|0|-1", u"|", {u"1", u"0", u"-1"}},
                    SplitCase{u"|a||b|", u"|", {u"", u"a", u"", u"b", u""}},
                    SplitCase{u"x</div><div>y</div><div>", u"</div><div>", {u"x", u"y", u""}},
                    SplitCase{u"aaa", u"aa", {u"", u"a"}}, SplitCase{u"a b", u"", {u"a b"}},
                    SplitCase{u"a b", u" ", {u"a", u"b"}}));

struct InStrCase {
  int start;
  const char16_t* text;
  const char16_t* find;
  int expected;
};

void PrintTo(const InStrCase& c, std::ostream* os) {
  *os << c.start << " " << Printable(c.text) << " " << Printable(c.find);
}

class InStrTest : public testing::TestWithParam<InStrCase> {};

TEST_P(InStrTest, FindsTheFirstOccurrenceFromStart) {
  EXPECT_EQ(InStr(GetParam().start, GetParam().text, GetParam().find), GetParam().expected);
}

// The result counts from the beginning of the text, not from start: looking for bc in abcabc from
// 3 gives 5. An empty search text is found at start itself, up to one past the end, so 4 works for
// abc and 5 gives 0. An empty text gives 0 even then. The emoji takes two units, which puts y at
// 4.
INSTANTIATE_TEST_SUITE_P(
    Texts, InStrTest,
    testing::Values(InStrCase{1, u"abcabc", u"bc", 2}, InStrCase{3, u"abcabc", u"bc", 5},
                    InStrCase{6, u"abcabc", u"bc", 0}, InStrCase{1, u"abc", u"x", 0},
                    InStrCase{1, u"ABC", u"b", 0},  // binary compare: case matters
                    InStrCase{1, u"abc", u"abcd", 0}, InStrCase{2, u"abc", u"", 2},
                    InStrCase{4, u"abc", u"", 4}, InStrCase{5, u"abc", u"", 0},
                    InStrCase{1, u"", u"", 0}, InStrCase{9, u"abc", u"a", 0},
                    InStrCase{1, u"x\U0001F600y", u"y", 4}));

TEST(InStrTest, StartBelowOneRaisesInvalidProcedureCall) {
  for (int start : {0, -1}) {
    try {
      InStr(start, u"abc", u"a");
      // Reached when no error was raised; FAIL leaves the test at once and prints the start that
      // was accepted.
      FAIL() << start;
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.Number(), kErrInvalidProcedureCall);
    }
  }
  // Without a start argument the search begins at the first character.
  EXPECT_EQ(InStr(u"abc", u"c"), 3);
}

struct ProperCaseCase {
  const char16_t* text;
  const char16_t* proper;
};

void PrintTo(const ProperCaseCase& c, std::ostream* os) {
  *os << Printable(c.text);
}

class ProperCaseTest : public testing::TestWithParam<ProperCaseCase> {};

TEST_P(ProperCaseTest, CapitalisesTheFirstLetterOfEachWord) {
  EXPECT_EQ(ProperCase(GetParam().text), GetParam().proper);
}

// A word begins at the start of the text or after a space, tab or line feed. Other signs do not
// begin one, so the s after the plus in ctrl+shift stays small. Letters after the first are made
// small, in Latin and Cyrillic alike.
INSTANTIATE_TEST_SUITE_P(
    Texts, ProperCaseTest,
    testing::Values(ProperCaseCase{u"", u""}, ProperCaseCase{u"PAGE UP", u"Page Up"},
                    ProperCaseCase{u"num *", u"Num *"}, ProperCaseCase{u"F5", u"F5"},
                    ProperCaseCase{u"ctrl+shift", u"Ctrl+shift"},
                    ProperCaseCase{u"a\tb\nc", u"A\tB\nC"},
                    ProperCaseCase{u"ÉCOLE ÜBER", u"École Über"},
                    ProperCaseCase{u"пРОБЕЛ", u"Пробел"}, ProperCaseCase{u"  x", u"  X"}));

}  // namespace
}  // namespace framework
