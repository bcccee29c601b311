/*
 * Checks Val, which reads as much of a number as it can from the front of a text and ignores the
 * rest. A text without a leading number gives 0 and no error. A value too large for the result
 * raises an overflow instead.
 */
#include "framework/basic_val.h"

#include <gtest/gtest.h>

#include "framework/runtime_error.h"
#include "tests/framework/test_printing.h"

namespace framework {
namespace {

using testing_support::Printable;

struct ValCase {
  const char16_t* text;
  double expected;
};

void PrintTo(const ValCase& c, std::ostream* os) {
  *os << Printable(c.text);
}

class ValTest : public testing::TestWithParam<ValCase> {};

TEST_P(ValTest, ReadsTheLeadingNumber) {
  EXPECT_EQ(Val(GetParam().text), GetParam().expected);
}

// Spaces, tabs and line feeds are skipped even between digits, so 1 2 3 reads as 123, but a
// carriage return stops the reading. An exponent without digits is dropped. Hex values that fit 16
// bits are taken as signed: &HFFFF is 65535 - 65536 = -1, while &H10000 needs more bits and stays
// 65536. The same happens at 32 bits. An & followed directly by digits is octal: &17 is 8 + 7.
INSTANTIATE_TEST_SUITE_P(
    Texts, ValTest,
    testing::Values(ValCase{u"", 0}, ValCase{u"abc", 0}, ValCase{u"12", 12}, ValCase{u"  12  ", 12},
                    ValCase{u"1 2 3", 123}, ValCase{u"\t7\n8", 78}, ValCase{u"12abc", 12},
                    ValCase{u"-3.5", -3.5}, ValCase{u"+4", 4}, ValCase{u"--5", 0},
                    ValCase{u".5", 0.5}, ValCase{u"5.", 5}, ValCase{u".", 0},
                    ValCase{u"2.5.6", 2.5},
                    ValCase{u"3,5", 3},  // the decimal sign is always the period
                    ValCase{u"1e3", 1000}, ValCase{u"1D2", 100}, ValCase{u"2E-1x", 0.2},
                    ValCase{u"1e", 1}, ValCase{u"1e+", 1}, ValCase{u"0x1A", 0}, ValCase{u"\r5", 0},
                    ValCase{u"7\u00B2", 7}, ValCase{u"&HFF", 255}, ValCase{u"&hff", 255},
                    ValCase{u"&HFFFF", -1}, ValCase{u"&H8000", -32768}, ValCase{u"&H10000", 65536},
                    ValCase{u"&HFFFFFFFF", -1}, ValCase{u"&HFFG", 255}, ValCase{u"&O17", 15},
                    ValCase{u"&17", 15}, ValCase{u"&", 0}, ValCase{u"&X1", 0},
                    ValCase{u"1e-400", 0}));

TEST(ValTest, NumbersBeyondARealOverflow) {
  // 1e400 is above the range of a double, and the hex value needs 33 bits. A number too close to
  // zero is no error: 1e-400 in the table gives 0.
  for (const char16_t* text : {u"1e400", u"&H100000000"}) {
    try {
      Val(text);
      FAIL() << "no error";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.Number(), kErrOverflow);
    }
  }
}

}  // namespace
}  // namespace framework
