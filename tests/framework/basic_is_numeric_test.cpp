/*
 * Checks which texts IsNumeric accepts as a number. The whole text must be readable, so trailing
 * letters or a second decimal point make it fail, while white space around the number is allowed.
 */
#include "framework/basic_is_numeric.h"

#include <gtest/gtest.h>

#include "tests/framework/test_printing.h"

namespace framework {
namespace {

using testing_support::Printable;

struct NumericCase {
  const char16_t* text;
  bool numeric;
};

void PrintTo(const NumericCase& c, std::ostream* os) {
  *os << Printable(c.text);
}

class IsNumericTest : public testing::TestWithParam<NumericCase> {};

TEST_P(IsNumericTest, ReadsTheWholeText) {
  EXPECT_EQ(IsNumeric(GetParam().text), GetParam().numeric);
}

// A space may follow the sign (+ 4) but may not split the digits (1 2). A comma is accepted after
// a digit, not at the front. The exponent letter may be E or D and needs digits after it. &H and
// &O need at least one digit of their base, so &O8 fails because 8 is not octal. Digits outside
// ASCII, such as Arabic-Indic or full-width ones, do not count.
INSTANTIATE_TEST_SUITE_P(
    Texts, IsNumericTest,
    testing::Values(
        NumericCase{u"12", true}, NumericCase{u" -3 ", true}, NumericCase{u"+ 4", true},
        NumericCase{u"1.5", true}, NumericCase{u".5", true}, NumericCase{u"5.", true},
        NumericCase{u"1e5", true}, NumericCase{u"2D-3", true}, NumericCase{u"1,000", true},
        NumericCase{u"\t7\r\n", true}, NumericCase{u"&H1F", true}, NumericCase{u"&o17", true},
        NumericCase{u"", false}, NumericCase{u"  ", false}, NumericCase{u".", false},
        NumericCase{u"-", false}, NumericCase{u"1.2.3", false}, NumericCase{u",5", false},
        NumericCase{u"1e", false}, NumericCase{u"e5", false}, NumericCase{u"H12", false},
        NumericCase{u"12a", false}, NumericCase{u"&H", false}, NumericCase{u"&O8", false},
        NumericCase{u"&HG", false}, NumericCase{u"1 2", false}, NumericCase{u"\u0661\u0662", false},
        NumericCase{u"\uFF11\uFF12", false}, NumericCase{u"menuF0", false}));

}  // namespace
}  // namespace framework
