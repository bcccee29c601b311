// The "Font" setting's writer and reader.
#include "app/pane_font/font_setting.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// The decimal separator is passed in and touches only the size: 10.5 becomes "10,5" or "10.5"
// while the whole-number fields stay as they are. The colour is written as a decimal number, so
// 0x00FF8000 gives 16744448.
TEST(FontSettingTest, WritesEightFieldsWithTheUsersDecimalSeparator) {
  const PaneFont arial{u"Arial", 700, true, 10.5, 0, false, true, 0x00FF8000};
  EXPECT_EQ(FormatFontSetting(arial, u","), u"Arial|700|True|10,5|0|False|True|16744448");
  EXPECT_EQ(FormatFontSetting(arial, u"."), u"Arial|700|True|10.5|0|False|True|16744448");
  EXPECT_EQ(FormatFontSetting(PaneFont{u"Tahoma"}, u"."), kDefaultFontSetting);
  const PaneFont fine{u"Noto Sans", 400, false, 9.1275, 134, true, false, 0x80000008};
  // The colour is printed as a signed 32-bit number. With the top bit set, 0x80000008 is
  // 2147483656 unsigned, and 2147483656 - 4294967296 = -2147483640.
  EXPECT_EQ(FormatFontSetting(fine, u","),
            u"Noto Sans|400|False|9,1275|134|True|False|-2147483640");
}

// A "|" in a face name would shift every field after it when read back.
TEST(FontSettingTest, AFaceNameCannotShiftTheOtherFields) {
  // Both bars are dropped from the name, not escaped, so the name itself does not come back as it
  // was given. The members not named here keep their defaults, which is where weight 400 and size
  // 12 come from.
  const std::u16string text = FormatFontSetting(PaneFont{u"Odd|Face|"}, u".");
  EXPECT_EQ(text, u"OddFace|400|False|12|0|False|False|0");
  const FontSettingReader reader(text);
  int weight = 0;
  ASSERT_TRUE(reader.WholeNumber(1, weight));
  EXPECT_EQ(weight, 400);
}

// A face name that is empty, or nothing but separators, still takes the first field: every later
// field is read back from its own place.
TEST(FontSettingTest, AnEmptyFaceNameKeepsItsField) {
  for (const char16_t* name : {u"", u"|", u"||"}) {
    SCOPED_TRACE(::testing::Message() << "name of " << std::u16string_view(name).size() << " bars");
    const PaneFont font{name, 700, true, 10.5, 134, true, true, 255};
    const std::u16string text = FormatFontSetting(font, u".");
    EXPECT_EQ(text, u"|700|True|10.5|134|True|True|255");
    const FontSettingReader reader(text);
    // Starting from a text that is not empty shows that Text() really stores the empty name and
    // does not merely return true.
    std::u16string read_name = u"unread";
    int weight = 0;
    double size = 0;
    std::uint32_t color = 0;
    ASSERT_TRUE(reader.Text(0, read_name));
    EXPECT_EQ(read_name, u"");
    ASSERT_TRUE(reader.WholeNumber(1, weight));
    EXPECT_EQ(weight, 700);
    ASSERT_TRUE(reader.Size(3, size));
    EXPECT_DOUBLE_EQ(size, 10.5);
    ASSERT_TRUE(reader.Color(7, color));
    EXPECT_EQ(color, 255u);
  }
}

// PrintTo makes a failing case show its name instead of the raw bytes of the struct. `size` is
// compared only when `ok` is true, so the zeros in the refused cases are fillers.
struct SizeCase {
  const char* name;
  std::u16string_view field;
  bool ok;
  double size;
  friend void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }
};

class FontSizeFieldTest : public ::testing::TestWithParam<SizeCase> {};

// Sizes written under a locale with a decimal comma read back under any locale; a size the font
// dialog cannot give (8 to 72 points) is a damaged field.
TEST_P(FontSizeFieldTest, ReadsDotOrCommaWithinTheDialogsSizes) {
  const SizeCase& c = GetParam();
  // The field under test sits at index 3 with another field behind it, so the empty case is an
  // empty field between two bars and not a missing one.
  const FontSettingReader reader(u"Tahoma|400|False|" + std::u16string(c.field) + u"|0");
  double size = 0;
  EXPECT_EQ(reader.Size(3, size), c.ok);
  if (c.ok) {
    EXPECT_DOUBLE_EQ(size, c.size);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FontSizeFieldTest,
    ::testing::Values(
        SizeCase{"Whole", u"12", true, 12}, SizeCase{"Dot", u"10.5", true, 10.5},
        SizeCase{"Comma", u"10,5", true, 10.5}, SizeCase{"Spaces", u" 9,25 ", true, 9.25},
        SizeCase{"TwoSeparators", u"1.0.5", false, 0}, SizeCase{"Zero", u"0", false, 0},
        SizeCase{"Negative", u"-3", false, 0}, SizeCase{"Word", u"big", false, 0},
        SizeCase{"Empty", u"", false, 0}, SizeCase{"Smallest", u"8", true, 8},
        SizeCase{"Largest", u"72", true, 72}, SizeCase{"BelowSmallest", u"7,5", false, 0},
        SizeCase{"AboveLargest", u"72.5", false, 0}, SizeCase{"Huge", u"20000", false, 0},
        SizeCase{"BeyondWholeNumbers", u"10000000000", false, 0}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST(FontSettingTest, FieldsConvertOrRefuse) {
  // Flags are read without regard to case and also as 0 or 1. Index 7 holds a negative colour:
  // -2147483633 + 4294967296 = 2147483663, which is 0x8000000F. Eight fields end at index 7, so
  // asking for index 8 must fail.
  const FontSettingReader reader(u"Arial|bold|TRUE|12|0|0|1|-2147483633");
  std::u16string name;
  int number = 0;
  bool flag = false;
  std::uint32_t color = 0;
  EXPECT_TRUE(reader.Text(0, name));
  EXPECT_EQ(name, u"Arial");
  EXPECT_FALSE(reader.WholeNumber(1, number));
  EXPECT_TRUE(reader.Flag(2, flag));
  EXPECT_TRUE(flag);
  EXPECT_TRUE(reader.Flag(5, flag));
  EXPECT_FALSE(flag);
  EXPECT_TRUE(reader.Flag(6, flag));
  EXPECT_TRUE(flag);
  EXPECT_TRUE(reader.Color(7, color));
  EXPECT_EQ(color, 0x8000000Fu);
  EXPECT_FALSE(reader.Text(8, name));
}

}  // namespace
}  // namespace app
