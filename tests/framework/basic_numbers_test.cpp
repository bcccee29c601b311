/*
 * Covers the numeric conversions and integer division, which share one rounding rule: a half goes
 * to the even neighbour. CInt, CLng and CByte round first and check the range afterwards, and a
 * value that does not fit raises an overflow error. IntDiv rounds real operands before dividing,
 * then truncates the quotient. The twips helpers convert at 15 twips a pixel and leave rounding to
 * CLng.
 */
#include "framework/basic_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "framework/runtime_error.h"
#include "tests/framework/raised_error.h"

namespace framework {
namespace {

using testing_support::ErrorOf;

struct RoundCase {
  double value;
  double expected;
};

void PrintTo(const RoundCase& c, std::ostream* os) {
  *os << c.value;
}

class RoundHalfEvenTest : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfEvenTest, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(RoundHalfEven(GetParam().value), GetParam().expected);
  // CLng must agree with RoundHalfEven, so the values in this table have to stay within 32 bits;
  // 1e9 + 0.5 still does. For -0.5 the expected 0 also matches a negative zero, since the two
  // compare equal.
  EXPECT_EQ(CLng(GetParam().value), static_cast<std::int32_t>(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Values, RoundHalfEvenTest,
                         testing::Values(RoundCase{0.5, 0}, RoundCase{1.5, 2}, RoundCase{2.5, 2},
                                         RoundCase{3.5, 4}, RoundCase{-0.5, 0}, RoundCase{-1.5, -2},
                                         RoundCase{-2.5, -2}, RoundCase{2.4999999, 2},
                                         RoundCase{2.5000001, 3}, RoundCase{-2.6, -3},
                                         RoundCase{7, 7}, RoundCase{1e9 + 0.5, 1e9}));

struct RangeCase {
  const char* name;
  double value;
  std::optional<std::int32_t> expected;  // none: Overflow
};

void PrintTo(const RangeCase& c, std::ostream* os) {
  *os << c.name;
}

class CIntTest : public testing::TestWithParam<RangeCase> {};
class CByteTest : public testing::TestWithParam<RangeCase> {};
class CLngTest : public testing::TestWithParam<RangeCase> {};

// Takes the conversion as a parameter so that one table type serves the three functions. The
// result is cast to std::int32_t to compare it with the expected value whatever type the
// conversion returns. An empty expected value means the call must raise an overflow.
template <class Convert>
void ExpectConversion(const RangeCase& c, Convert convert) {
  if (c.expected) {
    EXPECT_EQ(static_cast<std::int32_t>(convert(c.value)), *c.expected);
  } else {
    EXPECT_EQ(ErrorOf([&] { convert(c.value); }), kErrOverflow);
  }
}

TEST_P(CIntTest, RoundsAndChecksTheRange) {
  ExpectConversion(GetParam(), CInt);
}
TEST_P(CLngTest, RoundsAndChecksTheRange) {
  ExpectConversion(GetParam(), CLng);
}
TEST_P(CByteTest, RoundsAndChecksTheRange) {
  ExpectConversion(GetParam(), CByte);
}

auto CaseName = [](const testing::TestParamInfo<RangeCase>& info) { return info.param.name; };

INSTANTIATE_TEST_SUITE_P(Values, CIntTest,
                         testing::Values(RangeCase{"Top", 32767.4, 32767},
                                         RangeCase{"TopHalfRoundsUp", 32767.5, std::nullopt},
                                         RangeCase{"BottomHalfRoundsToEven", -32768.5, -32768},
                                         RangeCase{"BelowBottom", -32769, std::nullopt},
                                         RangeCase{"NotANumber", std::nan(""), std::nullopt}),
                         CaseName);

// 2147483647.5 is exact in a double and rounds to the even 2147483648, one above the largest
// 32-bit value.
INSTANTIATE_TEST_SUITE_P(
    Values, CLngTest,
    testing::Values(RangeCase{"Top", 2147483647.0, 2147483647},
                    RangeCase{"TopHalf", 2147483647.5, std::nullopt},
                    RangeCase{"Bottom", -2147483648.0, std::numeric_limits<std::int32_t>::min()},
                    RangeCase{"Infinite", std::numeric_limits<double>::infinity(), std::nullopt}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(Values, CByteTest,
                         testing::Values(RangeCase{"MinusHalf", -0.5, 0},
                                         RangeCase{"Negative", -1, std::nullopt},
                                         RangeCase{"Top", 255.4, 255},
                                         RangeCase{"TopHalf", 255.5, std::nullopt},
                                         RangeCase{"Even", 254.5, 254}),
                         CaseName);

// Rounding down instead of towards zero would give -4 for -7 by 2.
TEST(IntDivTest, TruncatesTowardsZero) {
  EXPECT_EQ(IntDiv(7, 2), 3);
  EXPECT_EQ(IntDiv(-7, 2), -3);
  EXPECT_EQ(IntDiv(7, -2), -3);
  EXPECT_EQ(IntDiv(-7, -2), 3);
  EXPECT_EQ(IntDiv(1, 3), 0);
}

// Dividing first would give other results: 7.5 / 2 is 3.75 and would be cut to 3, and 6.5 / 2.5 is
// 2.6 and would be cut to 2.
TEST(IntDivTest, RealOperandsAreMadeWholeFirst) {
  EXPECT_EQ(IntDiv(7.5, 2.0), 4);  // 8 \ 2
  EXPECT_EQ(IntDiv(6.5, 2.5), 3);  // 6 \ 2
}

// The divisor 0.4 is not zero until it has been rounded, so the zero check must come after
// rounding. The smallest 32-bit value divided by -1 would be 2147483648, which does not fit.
TEST(IntDivTest, Errors) {
  EXPECT_EQ(ErrorOf([] { IntDiv(5, 0); }), kErrDivisionByZero);
  EXPECT_EQ(ErrorOf([] { IntDiv(5.0, 0.4); }), kErrDivisionByZero);
  EXPECT_EQ(ErrorOf([] { IntDiv(std::numeric_limits<std::int32_t>::min(), -1); }), kErrOverflow);
}

TEST(TwipsTest, FifteenTwipsAPixel) {
  EXPECT_EQ(TwipsToPixels(15), 1);
  EXPECT_EQ(TwipsToPixels(6255), 417);
  EXPECT_EQ(PixelsToTwips(313), 4695);
  // TwipsToPixels keeps the fraction: 22.5 / 15 is 1.5.
  EXPECT_EQ(CLng(TwipsToPixels(22.5)), 2);  // 1.5 pixels round to the even neighbour
}

}  // namespace
}  // namespace framework
