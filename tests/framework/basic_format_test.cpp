/*
 * Pins down how Format turns a number and a pattern into text: rounding, digit places, percent
 * scaling, literal characters and the decimal separator. The table runs under a locale that uses
 * the period. The remaining tests change the separator, through the locale or through
 * SetDecimalSeparatorSource, whose source wins over the locale until it is cleared.
 */
#include "framework/basic_format.h"

#include <gtest/gtest.h>

#include "platform/base/reset.h"
#include "platform/system/system_testing.h"
#include "tests/framework/test_printing.h"

namespace framework {
namespace {

using testing_support::Printable;

struct FormatCase {
  double value;
  const char16_t* pattern;
  const char16_t* expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.value << " " << Printable(c.pattern);
}

class FormatTest : public testing::TestWithParam<FormatCase> {
 protected:
  void SetUp() override { win::testing::SetSystemLocale("en_US.UTF-8"); }
  // The locale and the separator source outlive a single call, so the reset hooks run after each
  // test.
  void TearDown() override { win::detail::RunResetHooks(); }
};

TEST_P(FormatTest, FormatsInALocaleWithThePeriod) {
  EXPECT_EQ(Format(GetParam().value, GetParam().pattern), GetParam().expected);
}

// 1.005 is stored slightly below its decimal value, yet gives 1.01 because rounding starts from
// the decimal digits. A 0 in the pattern forces a digit (3 by 00.0 is 03.0), while # drops a
// leading zero (0.25 by #.0 is .3). A plain % multiplies by 100, but an escaped one is just a
// character, so 7 stays 7%. A negative value that rounds to zero loses its minus sign.
INSTANTIATE_TEST_SUITE_P(
    Patterns, FormatTest,
    testing::Values(FormatCase{0, u"#0.0", u"0.0"}, FormatCase{0.04, u"#0.0", u"0.0"},
                    FormatCase{1.25, u"#0.0", u"1.3"},  // halves away from zero, not to even
                    FormatCase{0.15, u"#0.0",
                               u"0.2"},  // 15 significant digits, not the binary value
                    FormatCase{1023.95, u"#0.0", u"1024.0"},
                    FormatCase{12345.678, u"#0.0", u"12345.7"},
                    FormatCase{9.999, u"#0.00", u"10.00"}, FormatCase{12.345, u"#0.00", u"12.35"},
                    FormatCase{1.005, u"#0.00", u"1.01"}, FormatCase{0.5, u"#0%", u"50%"},
                    FormatCase{0.125, u"#0%", u"13%"}, FormatCase{0.004, u"#0%", u"0%"},
                    FormatCase{1, u"#0%", u"100%"}, FormatCase{-1.25, u"#0.0", u"-1.3"},
                    FormatCase{-0.01, u"#0.0", u"0.0"}, FormatCase{507.5, u"#0.0 KB", u"507.5 KB"},
                    FormatCase{1.5, u"#0.00 MB", u"1.50 MB"}, FormatCase{3, u"00.0", u"03.0"},
                    FormatCase{0.25, u"#.0", u".3"}, FormatCase{2.5, u"#0", u"3"},
                    FormatCase{1.5, u"0.0#", u"1.5"}, FormatCase{1.567, u"0.0#", u"1.57"},
                    FormatCase{7, u"\"#\"0", u"#7"}, FormatCase{7, u"0\\%", u"7%"}));

TEST_F(FormatTest, FollowsTheLocaleOfTheLayer) {
  win::testing::SetSystemLocale("de_DE.UTF-8");
  EXPECT_EQ(DecimalSeparator(), u",");
  EXPECT_EQ(Format(1023.95, u"#0.0 KB"), u"1024,0 KB");
  // The second switch shows that the separator is looked up again and not kept from the first
  // locale.
  win::testing::SetSystemLocale("zh_CN.UTF-8");
  EXPECT_EQ(Format(1023.95, u"#0.0 KB"), u"1024.0 KB");
}

TEST_F(FormatTest, InjectedSeparatorReplacesTheLocale) {
  SetDecimalSeparatorSource([] { return std::u16string(u","); });
  EXPECT_EQ(Format(1.5, u"#0.0"), u"1,5");
  // Scaling by a power of two and back is exact, so the value formatted is 3.25 itself.
  EXPECT_EQ(Format(1048576.0 * 3.25 / 1048576.0, u"#0.00 MB"), u"3,25 MB");
  EXPECT_EQ(Format(0.5, u"#0%"), u"50%");
}

TEST_F(FormatTest, EmptySourceRestoresTheLocale) {
  // If clearing the source had no effect, the result below would be 1#5.
  SetDecimalSeparatorSource([] { return std::u16string(u"#"); });
  SetDecimalSeparatorSource(nullptr);
  EXPECT_EQ(Format(1.5, u"#0.0"), u"1.5");
}

}  // namespace
}  // namespace framework
