/*
 * Pins down how PropertyBag stores and looks up values and how the conversion functions treat each
 * kind. A write compares the value with its write default and keeps only a difference; a read
 * converts what is stored or falls back to its own read default. Conversions are tested through a
 * table of calls, where ErrorOf turns a raised RuntimeError into a number that can be compared.
 */
#include "framework/property_bag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "framework/runtime_error.h"
#include "tests/framework/raised_error.h"

namespace framework {
namespace {

using testing_support::ErrorOf;

TEST(PropertyBagTest, AbsentKeysGiveTheReadDefault) {
  const PropertyBag bag;
  EXPECT_EQ(bag.ReadLong(u"BackColor", 0x8000000F), static_cast<std::int32_t>(0x8000000F));
  EXPECT_EQ(bag.ReadDouble(u"Size", 8.25), 8.25);
  EXPECT_TRUE(bag.ReadBoolean(u"Enabled", true));
  EXPECT_EQ(bag.ReadText(u"Caption", u"zelbutton1"), u"zelbutton1");
  EXPECT_EQ(bag.ReadBytes(u"Picture", {1, 2}), (Bytes{1, 2}));
  EXPECT_EQ(bag.ReadProperty(u"X", std::u16string(u"d")), PropertyValue(std::u16string(u"d")));
}

TEST(PropertyBagTest, ValuesEqualToTheWriteDefaultAreNotStored) {
  PropertyBag bag;
  bag.WriteLong(u"Style", 0, 0);
  bag.WriteText(u"Caption", u"", u"");
  bag.WriteBoolean(u"Enabled", true, true);
  bag.WriteBytes(u"Data", {}, {});
  // The comparison goes by numeric value across kinds, as SameValue does, so a real -1.0 counts as
  // the Long default -1.
  bag.WriteProperty(u"Mixed", -1.0, std::int32_t{-1});  // same number, other kind
  EXPECT_EQ(bag.Count(), 0);

  bag.WriteLong(u"Style", 2, 0);
  bag.WriteText(u"Caption", u"OK", u"");
  EXPECT_EQ(bag.Count(), 2);
  EXPECT_EQ(bag.ReadLong(u"Style", 0), 2);
}

// The second write equals its default and so erases the entry, found under another letter case.
// Reading with 5, which is neither 2 nor 0, proves that the entry is gone and not merely set to 0.
TEST(PropertyBagTest, WritingTheDefaultAgainDropsTheStoredValue) {
  PropertyBag bag;
  bag.WriteLong(u"Style", 2, 0);
  bag.WriteLong(u"style", 0, 0);
  EXPECT_FALSE(bag.Contains(u"Style"));
  EXPECT_EQ(bag.ReadLong(u"Style", 5), 5);  // the read default, not a stale 2
}

TEST(PropertyBagTest, KeysMatchWithoutLetterCaseAndKeepTheirFirstSpelling) {
  PropertyBag bag;
  bag.WriteText(u"ToolTipText", u"a", u"");
  // An overwrite replaces the value but not the name, so the entry still shows the spelling of the
  // first write.
  bag.WriteText(u"TOOLTIPTEXT", u"b", u"");
  EXPECT_EQ(bag.Count(), 1);
  EXPECT_EQ(bag.ReadText(u"tooltiptext", u""), u"b");
  EXPECT_EQ(bag.Entries()[0].name, u"ToolTipText");
}

TEST(PropertyBagTest, BooleansAreStoredAsMinusOneAndZero) {
  PropertyBag bag;
  bag.WriteBoolean(u"On", true, false);
  bag.WriteBoolean(u"Off", false, true);
  EXPECT_EQ(bag.ReadProperty(u"On", {}), PropertyValue(std::int32_t{-1}));
  // False is stored as Long 0 here because the write default is true; with a default of false it
  // would not be stored at all.
  EXPECT_EQ(bag.ReadProperty(u"Off", {}), PropertyValue(std::int32_t{0}));
  EXPECT_TRUE(bag.ReadBoolean(u"On", false));
  EXPECT_FALSE(bag.ReadBoolean(u"Off", true));
  EXPECT_EQ(bag.ReadLong(u"On", 0), -1);
}

TEST(PropertyBagTest, EntriesKeepTheOrderOfFirstWriteAfterADrop) {
  PropertyBag bag;
  bag.WriteLong(u"A", 1, 0);
  bag.WriteLong(u"B", 2, 0);
  bag.WriteLong(u"C", 3, 0);
  // Drops "A", which moves "B" to index 0. The later write to "b" updates that entry in place, so
  // the count stays 2 and "B" stays ahead of "C".
  bag.WriteLong(u"A", 0, 0);
  bag.WriteLong(u"b", 20, 0);
  ASSERT_EQ(bag.Count(), 2);
  EXPECT_EQ(bag.Entries()[0].name, u"B");
  EXPECT_EQ(bag.ReadLong(u"B", 0), 20);
  EXPECT_EQ(bag.ReadLong(u"c", 0), 3);
}

struct ConversionCase {
  const char* name;
  std::function<void()> call;
  // Empty when the call must return normally; the expected value is then checked inside the call
  // itself.
  std::optional<std::int32_t> error;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would print as raw
// bytes.
void PrintTo(const ConversionCase& c, std::ostream* os) {
  *os << c.name;
}

class PropertyConversionTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(PropertyConversionTest, ConvertsOrRaises) {
  EXPECT_EQ(ErrorOf(GetParam().call), GetParam().error);
}

// Wraps the check in a lambda so that the conversion runs inside ErrorOf during the test, not
// while the table is built.
#define EXPECT_VALUE(expr, value) [] { EXPECT_EQ(expr, value); }

// Halves round to the even neighbour, so 2.5 gives 2. The real 1e10 is a number but exceeds
// 2147483647, hence overflow and not a type mismatch. The real 0.25 is true because it is not
// zero; rounding it to a Long first would give false. The names become test name suffixes, so they
// must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Values, PropertyConversionTest,
    testing::Values(
        ConversionCase{"RealToLongRoundsToEven", EXPECT_VALUE(ToLong(2.5), 2), std::nullopt},
        ConversionCase{"TextToLong", EXPECT_VALUE(ToLong(std::u16string(u" 12 ")), 12),
                       std::nullopt},
        ConversionCase{"TextToReal", EXPECT_VALUE(ToDouble(std::u16string(u"-1.5e1")), -15),
                       std::nullopt},
        ConversionCase{"WordsToLong", [] { ToLong(std::u16string(u"12abc")); }, kErrTypeMismatch},
        ConversionCase{"EmptyTextToLong", [] { ToLong(std::u16string()); }, kErrTypeMismatch},
        ConversionCase{"BytesToLong", [] { ToLong(Bytes{1}); }, kErrTypeMismatch},
        ConversionCase{"HugeRealToLong", [] { ToLong(1e10); }, kErrOverflow},
        ConversionCase{"TrueText", EXPECT_VALUE(ToBoolean(std::u16string(u"true")), true),
                       std::nullopt},
        ConversionCase{"FalseText", EXPECT_VALUE(ToBoolean(std::u16string(u"False")), false),
                       std::nullopt},
        ConversionCase{"NumberTextToBoolean", EXPECT_VALUE(ToBoolean(std::u16string(u"0")), false),
                       std::nullopt},
        ConversionCase{"RealToBoolean", EXPECT_VALUE(ToBoolean(0.25), true), std::nullopt},
        ConversionCase{"YesToBoolean", [] { ToBoolean(std::u16string(u"yes")); }, kErrTypeMismatch},
        ConversionCase{"LongToText", EXPECT_VALUE(ToText(std::int32_t{-7}), u"-7"), std::nullopt},
        ConversionCase{"RealToText", EXPECT_VALUE(ToText(8.25), u"8.25"), std::nullopt},
        ConversionCase{"BytesToText", [] { ToText(Bytes{}); }, kErrTypeMismatch},
        ConversionCase{"TextToBytes", [] { ToBytes(std::u16string(u"ab")); }, kErrTypeMismatch}),
    [](const testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

// A stored value that cannot be converted raises an error; the read default stands in only for an
// absent key.
TEST(PropertyBagTest, TypedReadOfAnIncompatibleValueRaisesTypeMismatch) {
  PropertyBag bag;
  bag.WriteText(u"Caption", u"Hello", u"");
  EXPECT_EQ(ErrorOf([&] { bag.ReadLong(u"Caption", 0); }), kErrTypeMismatch);
  EXPECT_EQ(ErrorOf([&] { bag.ReadBytes(u"Caption"); }), kErrTypeMismatch);
}

// Unlike keys, text values compare with letter case. Empty bytes and empty text differ because
// their kinds differ, and NaN is not even equal to itself, so a NaN value never matches a NaN
// default.
TEST(SameValueTest, ComparesNumbersByValueAndOtherKindsExactly) {
  EXPECT_TRUE(SameValue(std::int32_t{-1}, -1.0));
  EXPECT_FALSE(SameValue(std::int32_t{1}, std::u16string(u"1")));
  EXPECT_FALSE(SameValue(std::u16string(u"a"), std::u16string(u"A")));
  EXPECT_TRUE(SameValue(Bytes{1, 2}, Bytes{1, 2}));
  EXPECT_FALSE(SameValue(Bytes{}, std::u16string()));
  EXPECT_FALSE(SameValue(std::nan(""), std::nan("")));
}

}  // namespace
}  // namespace framework
