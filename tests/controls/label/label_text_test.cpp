// The label's caption views, margin shorthand, access keys, opacity and unit conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "controls/label/access_key.h"
#include "controls/label/box_sides.h"
#include "controls/label/caption_views.h"
#include "controls/label/label_units.h"
#include "framework/runtime_error.h"

namespace label {
namespace {

// Runs the label's conversions over tables of inputs and expected results, with no window or
// drawing involved. A caption is one byte array, and its text, code point and hexadecimal forms
// are all read from those bytes, so a test sets them through one form and checks the others. The
// code point list and the side shorthand are written into an existing object step by step; when a
// number overflows, the steps before it stay, and the tests fix exactly what is left. The
// remaining tables cover access keys, opacity and scale units.
struct HexCase {
  std::u16string hex;
  CaptionBytes bytes;
  std::u16string text;
  std::u16string codePoints;
  std::u16string hexBack;
};

TEST(CaptionViews, HexSetsBytesAndEveryViewReadsThem) {
  // The three views treat incomplete data differently: text takes whole byte pairs, code points
  // need an even length, and hexadecimal shows all bytes once there are at least two. A character
  // that is no hexadecimal digit counts as 0, so "4G" becomes 0x40.
  const HexCase cases[] = {
      {u"4100", {0x41, 0x00}, u"A", u"65", u"4100"},
      {u"41004200", {0x41, 0, 0x42, 0}, u"AB", u"65,66", u"41004200"},
      // One byte: no text, no code points, and too short for the hexadecimal view.
      {u"41", {0x41}, u"", u"", u""},
      {u"4G00", {0x40, 0x00}, std::u16string(1, u'\x40'), u"64", u"4000"},
      {u"4100a", {0x41, 0x00}, u"A", u"65", u"4100"},       // a trailing odd digit is ignored
      {u"ff00", {0xFF, 0x00}, u"\u00FF", u"255", u"FF00"},  // lower-case digits are upper-cased
      {u"410042", {0x41, 0, 0x42}, u"A", u"", u"410042"},   // odd length: the last byte is no text
      {u"4", {}, u"", u"", u""},
      {u"", {}, u"", u"", u""},
      // Judged by the low byte after upper-casing: U+0141 has the low byte 'A'; the small
      // U+0142 upper-cases to it; U+0161 upper-cases to U+0160 (low byte 0x60, not a digit).
      {u"\u0141\u0142", {0xAA}, u"", u"", u""},
      {u"\u01611", {0x01}, u"", u"", u""},
  };
  for (const HexCase& c : cases) {
    // Narrowing unit by unit garbles characters beyond one byte, which is acceptable for a label
    // in a failure message.
    SCOPED_TRACE(std::string(c.hex.begin(), c.hex.end()));
    const CaptionBytes bytes = CaptionFromHex(c.hex);
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_EQ(CaptionText(bytes), c.text);
    EXPECT_EQ(CodePoints(bytes), c.codePoints);
    EXPECT_EQ(CaptionHex(bytes), c.hexBack);
  }
}

TEST(CaptionViews, TextIsKeptAsLittleEndianUnitsUnchanged) {
  const std::u16string text = u"\u05D0\U0001F600x";  // Hebrew, a surrogate pair, ASCII
  const CaptionBytes bytes = CaptionFromText(text);
  EXPECT_EQ(bytes, (CaptionBytes{0xD0, 0x05, 0x3D, 0xD8, 0x00, 0xDE, 0x78, 0x00}));
  EXPECT_EQ(CaptionText(bytes), text);
  // The list holds UTF-16 units, not whole characters: U+1F600 appears as its surrogates 55357 and
  // 56832.
  EXPECT_EQ(CodePoints(bytes), u"1488,55357,56832,120");
  EXPECT_EQ(CaptionHex(CaptionFromText(u"AB")), u"41004200");
}

struct CodePointsCase {
  std::u16string list;
  std::u16string text;
};

TEST(CaptionViews, CodePointsSetUnitsLeniently) {
  // Each comma-separated entry becomes one unit, and an entry without a number becomes 0. That is
  // why "65,,66" gives three units, and why the expected text needs an explicit length to carry
  // the NUL. An empty list gives no units at all.
  const CodePointsCase cases[] = {
      {u"1488,1500", u"\u05D0\u05DC"},
      {u"65,,66", std::u16string(u"A\0B", 3)},
      {u"-1", u"\uFFFF"},
      {u"65601", u"A"},       // 0x10041: only the low 16 bits count
      {u" 6 5x", u"A"},       // blanks inside the number are ignored, the rest is not read
      {u"65.5,66.5", u"BB"},  // halves to the even neighbour
      {u"abc", std::u16string(1, u'\0')},
      {u"", u""},
  };
  for (const CodePointsCase& c : cases) {
    SCOPED_TRACE(std::string(c.list.begin(), c.list.end()));
    // Starting from other text shows that the list replaces the caption completely, including its
    // length.
    CaptionBytes bytes = CaptionFromText(u"old");
    SetCodePoints(c.list, bytes);
    EXPECT_EQ(CaptionText(bytes), c.text);
  }
}

TEST(CaptionViews, CodePointOutsideThirtyTwoBitsFailsLeavingTheUnitsBeforeIt) {
  CaptionBytes bytes = CaptionFromText(u"old text");
  try {
    SetCodePoints(u"65,3000000000,67", bytes);
    FAIL() << "no error";
  } catch (const framework::RuntimeError& e) {
    EXPECT_EQ(e.Number(), framework::kErrOverflow);
  }
  // The caption is first sized to three zero units, then filled from the left. 65 is stored,
  // 3000000000 exceeds the signed 32-bit maximum of 2147483647, and 67 is never reached, so the
  // old text is gone as well.
  EXPECT_EQ(CaptionText(bytes), std::u16string(u"A\0\0", 3));
}

struct ShorthandCase {
  std::u16string text;
  BoxSides sides;
  std::u16string readBack;
};

TEST(BoxShorthand, PartsAreRepeatedFromTheFront) {
  // The text is cut at each "px" in either case, and blanks inside a part are ignored. "5px 10px"
  // gives the parts 5, 10 and an empty one that counts as 0; the fourth side starts over with 5.
  // "5" has a single part, which fills all sides, while "8PX" has 8 and an empty part, giving 8,
  // 0, 8, 0. Parts after the fourth are dropped, and halves round to the even neighbour.
  const ShorthandCase cases[] = {
      {u"5px 10px", {5, 10, 0, 5}, u"5px 10px 0px 5px"},
      {u"8PX", {8, 0, 8, 0}, u"8px 0px 8px 0px"},
      {u"5", {5, 5, 5, 5}, u"5px 5px 5px 5px"},
      {u"1px 2px 3px", {1, 2, 3, 0}, u"1px 2px 3px 0px"},
      {u"1px 2px 3px 4px", {1, 2, 3, 4}, u"1px 2px 3px 4px"},
      {u"1px 2px 3px 4px 9px", {1, 2, 3, 4}, u"1px 2px 3px 4px"},
      {u"  ", {0, 0, 0, 0}, u"0px 0px 0px 0px"},
      {u"", {0, 0, 0, 0}, u"0px 0px 0px 0px"},
      {u"2.5px 3.5px 1 2px 0", {2, 4, 12, 0}, u"2px 4px 12px 0px"},
      {u"255", {255, 255, 255, 255}, u"255px 255px 255px 255px"},
  };
  for (const ShorthandCase& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    // Nines appear in no expected result, so a side that was not assigned would be noticed.
    BoxSides sides{9, 9, 9, 9};
    ApplyShorthand(c.text, sides);
    EXPECT_EQ(sides, c.sides);
    EXPECT_EQ(FormatShorthand(sides), c.readBack);
  }
}

struct ShorthandFailure {
  std::u16string text;
  BoxSides after;
};

TEST(BoxShorthand, OverflowFailsAfterTheSidesReadBeforeIt) {
  // A side holds 0 to 255 and is assigned as soon as its part is read, with no rollback. 255.5
  // rounds to the even 256 and so overflows too.
  const ShorthandFailure cases[] = {
      {u"300px", {9, 9, 9, 9}},
      {u"1px 2px 300px", {1, 2, 9, 9}},
      {u"1px -1px", {1, 9, 9, 9}},
      {u"1px 2px 3px 255.5px", {1, 2, 3, 9}},
  };
  for (const ShorthandFailure& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    BoxSides sides{9, 9, 9, 9};
    try {
      ApplyShorthand(c.text, sides);
      ADD_FAILURE() << "no error";
    } catch (const framework::RuntimeError& e) {
      EXPECT_EQ(e.Number(), framework::kErrOverflow);
    }
    EXPECT_EQ(sides, c.after);
  }
}

TEST(AccessKey, FirstSingleAmpersandMarksTheKey) {
  // A doubled ampersand is a literal one and is skipped as a pair: in "a&&&b" the third ampersand
  // is the single one and marks B. The key comes back in upper case, and 0 means there is none,
  // also when nothing follows the ampersand.
  const std::pair<std::u16string, char16_t> cases[] = {
      {u"Save && &Exit", u'E'},
      {u"A&", 0},
      {u"&&", 0},
      {u"No key", 0},
      {u"&file", u'F'},
      {u"a&&&b", u'B'},
      {u"&\u00e9t\u00e9", u'\u00C9'},
      {u"&1", u'1'},
      {u"x&&", 0},
      {u"", 0},
  };
  for (const auto& [caption, key] : cases)
    EXPECT_EQ(AccessKeyOfCaption(caption), key) << std::string(caption.begin(), caption.end());
}

TEST(LabelUnits, OpacityIsClampedToZeroToOne) {
  // NaN fails every ordered comparison, so its result depends on how the clamp is written; it has
  // to end up as 0.
  const std::pair<float, float> cases[] = {
      {-0.5f, 0.0f},
      {7.0f, 1.0f},
      {0.25f, 0.25f},
      {0.0f, 0.0f},
      {1.0f, 1.0f},
      {std::numeric_limits<float>::quiet_NaN(), 0.0f},
      {-std::numeric_limits<float>::infinity(), 0.0f},
      {std::numeric_limits<float>::infinity(), 1.0f},
  };
  for (const auto& [given, kept] : cases)
    EXPECT_EQ(ClampOpacity(given), kept) << given;
}

TEST(LabelUnits, ScaleUnitsTextsGiveTheirCodes) {
  EXPECT_EQ(ScaleCodeOfUnits(u"Twip"), kScaleTwip);
  EXPECT_EQ(ScaleCodeOfUnits(u"Point"), kScalePoint);
  EXPECT_EQ(ScaleCodeOfUnits(u"Pixel"), kScalePixel);
  EXPECT_EQ(ScaleCodeOfUnits(u"Character"), kScaleCharacter);
  EXPECT_EQ(ScaleCodeOfUnits(u"Inch"), kScaleInch);
  EXPECT_EQ(ScaleCodeOfUnits(u"Millimeter"), kScaleMillimeter);
  EXPECT_EQ(ScaleCodeOfUnits(u"Centimeter"), kScaleCentimeter);
  EXPECT_EQ(ScaleCodeOfUnits(u"User"), kScaleUser);
  // Names match exactly, including case; an unknown one gives no code instead of a default.
  EXPECT_EQ(ScaleCodeOfUnits(u"twip"), std::nullopt);
  EXPECT_EQ(ScaleCodeOfUnits(u""), std::nullopt);
}

struct UnitCase {
  int code;
  double pixels;
  double x;
  double y;
};

TEST(LabelUnits, PixelsConvertIntoTheContainersUnit) {
  // At 96 dots per inch a pixel is 1440 / 96 = 15 twips or 0.75 points. A character unit is 8
  // pixels wide but 16 high, so 96 pixels are 12 across and 6 down; the other units are equal on
  // both axes. User units pass through unchanged.
  const UnitCase cases[] = {
      {kScaleTwip, 1, 15, 15},
      {kScalePoint, 4, 3, 3},
      {kScalePixel, 7, 7, 7},
      {kScaleCharacter, 96, 12, 6},
      {kScaleInch, 48, 0.5, 0.5},
      {kScaleMillimeter, 96, 25.4, 25.4},
      {kScaleCentimeter, 96, 2.54, 2.54},
      {kScaleUser, 5, 5, 5},
  };
  for (const UnitCase& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_DOUBLE_EQ(PixelsToScale(c.code, c.pixels, true), c.x);
    EXPECT_DOUBLE_EQ(PixelsToScale(c.code, c.pixels, false), c.y);
  }
  // The last argument replaces the resolution: 1440 / 120 = 12 twips to the pixel.
  EXPECT_DOUBLE_EQ(PixelsToScale(kScaleTwip, 1, true, 120), 12);
}

}  // namespace
}  // namespace label
