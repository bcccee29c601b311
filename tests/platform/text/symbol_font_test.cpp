// The layer-drawn window symbols.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/text/symbol_font.h"
#include "tests/platform/text/text_fixture.h"

namespace win::testing_text {
namespace {

// Ink width of each row (or column) of a symbol drawn at `em` pixels, skipping empty ones.
std::vector<int> InkRuns(char32_t symbol, int em, bool rows) {
  // The loops below read the image as an em by em square.
  detail::text::GlyphImage image = detail::text::DrawSymbolGlyph(symbol, em);
  std::vector<int> out;
  for (int a = 0; a < em; ++a) {
    // With `rows` set, `a` is y and `b` is x; otherwise they swap, so the result runs top to
    // bottom or left to right.
    int n = 0;
    for (int b = 0; b < em; ++b)
      n += rows ? image.At(b, a) != 0 : image.At(a, b) != 0;
    // Skipping empty lines removes the margins, so front() and back() are the outermost inked
    // lines. A symbol with no ink gives an empty vector.
    if (n)
      out.push_back(n);
  }
  return out;
}

struct TriangleCase {
  char32_t symbol;
  bool rows;       // the triangle's base lies along rows (up/down) or columns (left/right)
  bool shrinking;  // ink narrows from the first line to the last
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing case, such
// as U+36 for '6'.
void PrintTo(const TriangleCase& c, std::ostream* os) {
  *os << "U+" << std::hex << std::uppercase << static_cast<unsigned>(c.symbol);
}

class SymbolTriangles : public ::testing::TestWithParam<TriangleCase> {};

TEST_P(SymbolTriangles, PointTheRightWay) {
  for (int em : {10, 14, 21}) {
    std::vector<int> runs = InkRuns(GetParam().symbol, em, GetParam().rows);
    // Stops the test before front() and back() could touch an empty vector, and guarantees a
    // neighbour to compare with.
    ASSERT_GE(runs.size(), 2u) << em;
    int first = runs.front();
    int last = runs.back();
    // The tip is the last line when the ink narrows and the first when it widens.
    EXPECT_EQ(GetParam().shrinking ? last : first, 1) << "a one-pixel tip at size " << em;
    EXPECT_GT(GetParam().shrinking ? first : last, 1) << em;
    for (std::size_t i = 1; i < runs.size(); ++i) {
      if (GetParam().shrinking) {
        // Strict comparison: two neighbouring lines of equal width fail too.
        EXPECT_LT(runs[i], runs[i - 1]);
      } else {
        EXPECT_GT(runs[i], runs[i - 1]);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Marlett, SymbolTriangles,
                         ::testing::Values(TriangleCase{U'6', true, true},    // down
                                           TriangleCase{U'5', true, false},   // up
                                           TriangleCase{U'3', false, false},  // left
                                           TriangleCase{U'4', false, true},   // right
                                           TriangleCase{U'8', false, true}));

TEST(SymbolGlyphs, EachDrawsInsideItsSquare) {
  for (char32_t symbol : {U'0', U'1', U'2', U'a', U'h', U'r'}) {
    detail::text::GlyphImage image = detail::text::DrawSymbolGlyph(symbol, 14);
    EXPECT_EQ(image.width, 14);
    int ink = 0;
    for (auto c : image.coverage)
      ink += c != 0;
    // With the limit below, 1 to 97 of the 196 pixels may carry ink, so both blank and mostly
    // filled glyphs fail.
    EXPECT_GT(ink, 0) << static_cast<char>(symbol);
    EXPECT_LT(ink, 14 * 14 / 2) << static_cast<char>(symbol);
  }
  EXPECT_TRUE(InkRuns(U'z', 14, true).empty()) << "other characters are empty";
}

TEST(SymbolGlyphs, MinimiseSitsLowAndMaximiseIsAFrame) {
  detail::text::GlyphImage minimise = detail::text::DrawSymbolGlyph(U'0', 14);
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 14; ++x)
      EXPECT_EQ(minimise.At(x, y), 0);
  }
  detail::text::GlyphImage maximise = detail::text::DrawSymbolGlyph(U'1', 14);
  EXPECT_EQ(maximise.At(7, 7), 0) << "hollow inside";
  EXPECT_NE(maximise.At(7, 2), 0) << "title bar";
}

TEST_F(TextDcTest, DropDownSymbolDrawnThroughTheAnsiCallsAtTheFontsSize) {
  LOGFONTA font;
  font.lfHeight = 14;
  font.lfCharSet = SYMBOL_CHARSET;
  // Eight bytes are the seven letters plus the terminating null.
  std::memcpy(font.lfFaceName, "Marlett", 8);
  HFONT symbol = CreateFontIndirectA(&font);
  HGDIOBJ old = SelectObject(dc_, symbol);
  SIZE size{};
  ASSERT_TRUE(GetTextExtentPoint32W(dc_, u"6", 1, &size));
  // A positive lfHeight of 14 yields a square 14 by 14 cell for the symbol.
  EXPECT_EQ(size.cx, 14);
  EXPECT_EQ(size.cy, 14);
  RECT rect{65, 5, 80, 20};
  DrawTextA(dc_, "6", -1, &rect, DT_WORDBREAK);
  RECT ink = InkBox();
  EXPECT_GE(ink.left, 65);
  // InkBox's right and bottom are exclusive, so a 14-pixel square placed at (65, 5) may reach 79
  // and 19.
  EXPECT_LE(ink.right, 79);
  EXPECT_GE(ink.top, 5);
  EXPECT_LE(ink.bottom, 19);
  EXPECT_GT(ink.right - ink.left, ink.bottom - ink.top) << "a down triangle is wider than tall";
  // The font must leave the DC before it is deleted.
  SelectObject(dc_, old);
  DeleteObject(symbol);
}

}  // namespace
}  // namespace win::testing_text
