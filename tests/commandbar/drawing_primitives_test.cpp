/*
 * Checks the drawing helpers by painting into small in-memory canvases and reading the pixels
 * back. A canvas starts white unless another fill is given, so a pixel that is not white was drawn
 * by the call under test. The helpers depend on shared colour and version settings, which the
 * fixture prepares before each of its tests; a test that needs an older system sets them again
 * before it draws. The owner-gradient tests add windows, because there a pixel's colour depends on
 * where the bar lies in its owner. The choice of theme part and state is tested as plain mappings,
 * apart from the drawing.
 */
#include "commandbar/drawing_primitives.h"

#include <gtest/gtest.h>

#include "commandbar/command_bar_colours.h"
#include "commandbar/command_bar_image_list.h"
#include "commandbar/os_flags.h"
#include "icon_strip.h"
#include "memory_canvas.h"
#include "platform/testing/layer_test.h"
#include "platform/theme/theme.h"
#include "platform/theme/theme_testing.h"
#include "tests/support/colours.h"

namespace commandbar {
namespace {

using Points = std::set<std::pair<int, int>>;
using test_support::kBlack;
using test_support::kWhite;
using testing::MemoryCanvas;

class DrawingPrimitivesTest : public win::testing::LayerTest {
 protected:
  // The base class goes first because the two calls after it work on the layer it prepares.
  // CheckOSVersion takes the version from the layer; UseVersion replaces that result with a chosen
  // one.
  void SetUp() override {
    LayerTest::SetUp();
    InitialiseColors();
    CheckOSVersion();
  }
  // Replays the set-up with a chosen NT version: the layer is reset, the colours are initialised
  // again, and ApplyOSVersion sets the flags from the structure instead of asking the layer. Call
  // it before creating a canvas, as the tests here do, so that nothing made earlier has to outlive
  // the reset.
  static void UseVersion(int major, int minor) {
    win::OSVERSIONINFOA version{};
    version.dwMajorVersion = static_cast<win::DWORD>(major);
    version.dwMinorVersion = static_cast<win::DWORD>(minor);
    version.dwPlatformId = win::VER_PLATFORM_WIN32_NT;
    win::testing::ResetLayer();
    InitialiseColors();
    ApplyOSVersion(version);
  }
};

// One system version and the answers expected for it; the four flags stand in the order IsNT,
// GradientSupported, IsWin2000OrLater, IsXPOrLater.
struct VersionCase {
  win::DWORD platform;
  int major;
  int minor;
  bool nt, gradient, win2000, xp;
};

// The rows sit on both sides of each threshold. Gradients come with 4.10 on platform 1 but not
// with 4.0 on platform 2, so the version number alone does not decide; 5.0 against 5.1 separates
// the last flag.
TEST_F(DrawingPrimitivesTest, VersionFlags) {
  const std::vector<VersionCase> cases = {
      {1, 4, 0, false, false, false, false},  // 95
      {1, 4, 10, false, true, false, false},  // 98
      {2, 4, 0, true, false, false, false},   // NT 4
      {2, 5, 0, true, true, true, false},     // 2000
      {2, 5, 1, true, true, true, true},      // XP
      {2, 6, 0, true, true, true, true},
  };
  for (const auto& c : cases) {
    // Each row starts from a reset layer, so flags set by the row before cannot make this one
    // pass.
    win::testing::ResetLayer();
    win::OSVERSIONINFOA version{};
    version.dwPlatformId = c.platform;
    version.dwMajorVersion = static_cast<win::DWORD>(c.major);
    version.dwMinorVersion = static_cast<win::DWORD>(c.minor);
    ApplyOSVersion(version);
    EXPECT_EQ(IsNT(), c.nt) << c.major << "." << c.minor;
    EXPECT_EQ(GradientSupported(), c.gradient) << c.major << "." << c.minor;
    EXPECT_EQ(IsWin2000OrLater(), c.win2000) << c.major << "." << c.minor;
    EXPECT_EQ(IsXPOrLater(), c.xp) << c.major << "." << c.minor;
  }
}

// Other tests of this fixture build on these defaults: the gradient tests expect a blend and the
// theme test expects a drawn part, and both need the matching flag to be on.
TEST_F(DrawingPrimitivesTest, TheLayerReportsAnNtSystemWithEveryFeature) {
  EXPECT_TRUE(IsNT());
  EXPECT_TRUE(GradientSupported());
  EXPECT_TRUE(IsWin2000OrLater());
  EXPECT_TRUE(IsXPOrLater());
}

// The expected points are the complete set of pixels that differ from white, so a stray pixel
// fails the test just as a missing one does.
struct GlyphCase {
  std::string name;
  int orientation;
  Points expected;
};

// The rectangle of 11 by 20 has its centre at (5, 10) in whole numbers. Orientations 0 and 3 give
// rows of 5, 3 and 1 pixels from y = 9 down; 1 and 2 give columns of 5, 3 and 1 from x = 6
// leftwards.
TEST_F(DrawingPrimitivesTest, DropGlyphSetsNinePixelsAroundTheCentre) {
  const std::vector<GlyphCase> cases = {
      {"down", 0, {{3, 9}, {4, 9}, {5, 9}, {6, 9}, {7, 9}, {4, 10}, {5, 10}, {6, 10}, {5, 11}}},
      {"left", 1, {{6, 8}, {6, 9}, {6, 10}, {6, 11}, {6, 12}, {5, 9}, {5, 10}, {5, 11}, {4, 10}}},
      {"left on a right bar",
       2,
       {{6, 8}, {6, 9}, {6, 10}, {6, 11}, {6, 12}, {5, 9}, {5, 10}, {5, 11}, {4, 10}}},
      {"down on a bottom bar",
       3,
       {{3, 9}, {4, 9}, {5, 9}, {6, 9}, {7, 9}, {4, 10}, {5, 10}, {6, 10}, {5, 11}}},
  };
  for (const auto& c : cases) {
    MemoryCanvas canvas(16, 24);
    DrawDropGlyph(canvas.dc(), 0, 0, 11, 20, win::RGB(255, 0, 0), c.orientation);
    EXPECT_EQ(canvas.PointsNot(kWhite), c.expected) << c.name;
    // The set comparison only proves that a pixel is not white; this one proves that the colour
    // passed in was used.
    EXPECT_EQ(canvas.At(5, 10), win::RGB(255, 0, 0));
  }
}

TEST_F(DrawingPrimitivesTest, SubMenuGlyphIsABlackTrianglePointingRight) {
  MemoryCanvas canvas(20, 20);
  DrawSubMenuGlyph(canvas.dc(), 2, 2, 10, 10);  // centre (7, 7)
  // Four columns, each two pixels shorter than the one before: 7 at x = 5, then 5, 3 and a single
  // tip at (8, 7).
  Points expected;
  for (int y = 4; y < 11; ++y)
    expected.insert({5, y});
  for (int y = 5; y < 10; ++y)
    expected.insert({6, y});
  for (int y = 6; y < 9; ++y)
    expected.insert({7, y});
  expected.insert({8, 7});
  EXPECT_EQ(canvas.PointsNot(kWhite), expected);
  EXPECT_EQ(canvas.At(5, 4), kBlack);
}

// One tick runs from (7, 10) down to (9, 12) and up to (14, 7), which is 8 pixels. The same line
// one row lower gives the second 8, hence 16 in all.
TEST_F(DrawingPrimitivesTest, CheckGlyphIsATwoPixelTick) {
  MemoryCanvas canvas(20, 20);
  DrawCheckGlyph(canvas.dc(), 0, 0, 20, 20);  // centre (10, 10)
  const Points drawn = canvas.PointsNot(kWhite);
  EXPECT_EQ(drawn.size(), 16u);
  for (auto p : {std::pair{7, 10}, {8, 11}, {7, 11}, {8, 12}, {9, 13}, {14, 8}, {9, 12}, {14, 7}}) {
    EXPECT_TRUE(drawn.count(p)) << p.first << "," << p.second;
  }
  EXPECT_FALSE(drawn.count({15, 7}));  // line ends are left out
  EXPECT_EQ(canvas.At(7, 10), kBlack);
}

// A device context keeps whatever pen was selected last, so a helper that left its own pen behind
// would change what its caller draws next.
TEST_F(DrawingPrimitivesTest, GlyphsLeaveTheSelectedPenInPlace) {
  MemoryCanvas canvas(20, 20);
  win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, win::RGB(0, 0, 255));
  win::HGDIOBJ old = win::SelectObject(canvas.dc(), pen);
  DrawCheckGlyph(canvas.dc(), 0, 0, 20, 20);
  DrawSubMenuGlyph(canvas.dc(), 0, 0, 20, 20);
  DrawRectOutline(canvas.dc(), win::RGB(0, 255, 0), 1, 1, 5, 5);
  EXPECT_EQ(win::GetCurrentObject(canvas.dc(), win::OBJ_PEN), pen);
  // The old pen goes back first, because GDI does not delete a pen that is still selected into a
  // device context.
  win::SelectObject(canvas.dc(), old);
  win::DeleteObject(pen);
}

// The last two numbers are width and height, not a far corner: 4 by 3 from (2, 3) covers x 2 to 5
// and y 3 to 5. The middle row has only its two ends set, so the inside must stay unpainted.
TEST_F(DrawingPrimitivesTest, RectOutlineFramesTheOutermostPixels) {
  MemoryCanvas canvas(10, 10);
  DrawRectOutline(canvas.dc(), win::RGB(0, 128, 0), 2, 3, 4, 3);
  Points expected;
  for (int x = 2; x < 6; ++x)
    expected.insert({x, 3}), expected.insert({x, 5});
  expected.insert({2, 4});
  expected.insert({5, 4});
  EXPECT_EQ(canvas.PointsNot(kWhite), expected);
  EXPECT_EQ(canvas.At(5, 5), win::RGB(0, 128, 0));
}

// An index of -1 selects the colour box. Placed at (2, 2) it is 15 pixels square: the border lies
// on 2 and 16, the fill covers 3 to 15, and 17 is already outside.
TEST_F(DrawingPrimitivesTest, ColourBoxIsFilledAndOutlinedInTheMenuBorderColour) {
  MemoryCanvas canvas(20, 20);
  DrawIconOrColorBox(canvas.dc(), nullptr, -1, MakeColour(255, 0, 0), 2, 2, 0);
  const auto border = static_cast<win::COLORREF>(MenuBorderColor());
  EXPECT_EQ(canvas.At(2, 2), border);
  EXPECT_EQ(canvas.At(16, 16), border);
  EXPECT_EQ(canvas.At(3, 3), win::RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(15, 15), win::RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(17, 17), kWhite);
}

// A colour with the top bit set carries a system colour index in its low bits, so it must be
// looked up before it can be painted.
TEST_F(DrawingPrimitivesTest, ColourBoxTranslatesSystemColours) {
  MemoryCanvas canvas(20, 20);
  DrawIconOrColorBox(canvas.dc(), nullptr, -1,
                     static_cast<Colour>(0x80000000u | win::COLOR_HIGHLIGHT), 0, 0, 0);
  EXPECT_EQ(canvas.At(5, 5), win::GetSysColor(win::COLOR_HIGHLIGHT));
}

TEST_F(DrawingPrimitivesTest, AnIconIndexDrawsTheIconInsteadOfTheColourBox) {
  // Only icon 1 has visible pixels, and only in its upper 8 rows; the rest is the mask colour. A
  // wrong index or a painted background therefore shows up at once.
  win::HIMAGELIST source = testing::MakeImageList(2, 16, [](int icon, int, int y) {
    return icon == 1 && y < 8 ? win::RGB(0, 0, 0) : testing::kMagenta;
  });
  cCommandBarImageList images;
  images.InitialiseFromVariant(static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(source)));
  images.SetDisabledColor(MakeColour(0, 128, 0));
  MemoryCanvas canvas(40, 20);
  DrawIconOrColorBox(canvas.dc(), &images, 1, MakeColour(255, 0, 0), 2, 2, eImageNormal);
  DrawIconOrColorBox(canvas.dc(), &images, 1, MakeColour(255, 0, 0), 20, 2, eImageDisabled);
  EXPECT_EQ(canvas.At(3, 3), kBlack);
  // Drawn at y = 2, this is row 10 of the icon, in its transparent half; red here would mean that
  // the box was painted as well.
  EXPECT_EQ(canvas.At(3, 12), kWhite);  // no colour box around or under the icon
  EXPECT_EQ(canvas.At(2, 16), kWhite);
  EXPECT_EQ(canvas.At(21, 3), win::RGB(0, 128, 0));
  // The test made the source list and destroys it, but only after both draws, so the images object
  // never draws from a destroyed list.
  win::ImageList_Destroy(source);
}

TEST_F(DrawingPrimitivesTest, NoIconAndNoColourDrawNothing) {
  MemoryCanvas canvas(20, 20);
  DrawIconOrColorBox(canvas.dc(), nullptr, -1, kNoColour, 0, 0, 0);
  EXPECT_TRUE(canvas.PointsNot(kWhite).empty());
}

TEST_F(DrawingPrimitivesTest, GradientRunsFromStartToEnd) {
  const Colour red = MakeColour(255, 0, 0);
  const Colour blue = MakeColour(0, 0, 255);
  MemoryCanvas horizontal(20, 4);
  FillGradientRect(horizontal.dc(), red, blue, 0, 0, 20, 4, true);
  EXPECT_EQ(horizontal.At(0, 2), win::RGB(255, 0, 0));
  // The end colour belongs to the far edge, not to the last pixel: at 19 of 20 steps blue is about
  // 242, so the test asks for more than 230 instead of 255.
  EXPECT_GT(win::GetBValue(horizontal.At(19, 2)), 230);
  EXPECT_EQ(horizontal.At(0, 0), horizontal.At(0, 3));
  MemoryCanvas vertical(4, 20);
  FillGradientRect(vertical.dc(), red, blue, 0, 0, 4, 20, false);
  EXPECT_EQ(vertical.At(2, 0), win::RGB(255, 0, 0));
  EXPECT_GT(win::GetBValue(vertical.At(2, 19)), 230);
  EXPECT_EQ(vertical.At(0, 10), vertical.At(3, 10));
}

// A rectangle of 3 by 3 at (1, 1) ends at pixel 3, so 4 stays white. The absent colour cancels the
// fill at either end of the gradient, even though the other end is a valid black.
TEST_F(DrawingPrimitivesTest, EqualColoursFillSolidAndNoColourFillsNothing) {
  MemoryCanvas canvas(10, 10);
  FillGradientRect(canvas.dc(), MakeColour(9, 8, 7), MakeColour(9, 8, 7), 1, 1, 3, 3, true);
  EXPECT_EQ(canvas.At(1, 1), win::RGB(9, 8, 7));
  EXPECT_EQ(canvas.At(3, 3), win::RGB(9, 8, 7));
  EXPECT_EQ(canvas.At(4, 4), kWhite);
  MemoryCanvas untouched(10, 10);
  FillGradientRect(untouched.dc(), kNoColour, 0, 0, 0, 10, 10, true);
  FillGradientRect(untouched.dc(), 0, kNoColour, 0, 0, 10, 10, true);
  EXPECT_TRUE(untouched.PointsNot(kWhite).empty());
}

// The two functions fall back to different ends of the gradient: FillGradientRect fills with the
// start colour, red here, while GradientFillRect fills with the end colour, blue.
TEST_F(DrawingPrimitivesTest, WithoutGradientsFillsAreSolid) {
  UseVersion(4, 0);
  MemoryCanvas canvas(10, 10);
  FillGradientRect(canvas.dc(), MakeColour(255, 0, 0), MakeColour(0, 0, 255), 0, 0, 10, 5, true);
  EXPECT_EQ(canvas.At(9, 4), win::RGB(255, 0, 0));
  const win::RECT rect{0, 5, 10, 10};
  GradientFillRect(canvas.dc(), rect, MakeColour(255, 0, 0), MakeColour(0, 0, 255), 0);
  EXPECT_EQ(canvas.At(0, 5), win::RGB(0, 0, 255));
}

// Adds an owner window 200 pixels wide and child bars of 100, so a bar at x = 0 covers the left
// half of the gradient and one at x = 100 the right half.
class OwnerGradientTest : public DrawingPrimitivesTest {
 protected:
  void SetUp() override {
    DrawingPrimitivesTest::SetUp();
    win::WNDCLASSW wc{};
    wc.lpfnWndProc = win::DefWindowProcW;
    wc.lpszClassName = u"GradientOwner";
    win::RegisterClassW(&wc);
    owner_ = win::CreateWindowExW(0, u"GradientOwner", u"", win::WS_POPUP | win::WS_VISIBLE, 100,
                                  100, 200, 50, nullptr, nullptr, nullptr, nullptr);
  }
  win::HWND Bar(int x) {
    return win::CreateWindowExW(0, u"GradientOwner", u"", win::WS_CHILD | win::WS_VISIBLE, x, 0,
                                100, 50, owner_, nullptr, nullptr, nullptr);
  }
  win::HWND owner_ = nullptr;
};

TEST_F(OwnerGradientTest, TheGradientSpansTheOwnerWindow) {
  const Colour black = 0;
  const Colour white = MakeColour(255, 255, 255);
  MemoryCanvas canvas(100, 50, win::RGB(0, 255, 0));
  // Halfway along 200 pixels from black to white gives 255 * 100 / 200, about 128. Measured over
  // the bar alone, the first pixel would be black. The green background cannot be mistaken for any
  // grey of the gradient.
  FillOwnerGradient(Bar(100), owner_, canvas.dc(), black, white, 0, 0, 50, 50, true, false);
  // The bar starts half-way along the owner, so its first pixel is about mid grey.
  EXPECT_NEAR(win::GetRValue(canvas.At(0, 10)), 128, 3);
  EXPECT_EQ(canvas.At(50, 10), win::RGB(0, 255, 0));  // clipped to the given rectangle
  // The clipping is removed afterwards.
  FillGradientRect(canvas.dc(), black, black, 0, 0, 100, 50, true);
  // This pixel lies beyond the 50 columns of the first fill, so black here shows that the second
  // fill was no longer clipped to them.
  EXPECT_EQ(canvas.At(80, 10), kBlack);
}

TEST_F(OwnerGradientTest, TheCallersClippingStaysAndBoundsTheFill) {
  const Colour black = 0;
  const Colour white = MakeColour(255, 255, 255);
  MemoryCanvas canvas(100, 50, win::RGB(0, 255, 0));
  win::HRGN callers_clip = win::CreateRectRgn(0, 0, 30, 50);
  win::SelectClipRgn(canvas.dc(), callers_clip);
  // SelectClipRgn works with a copy of the region, so the handle can be deleted while the clipping
  // stays in force.
  win::DeleteObject(callers_clip);
  FillOwnerGradient(Bar(0), owner_, canvas.dc(), black, white, 0, 0, 50, 50, true, false);
  FillGradientRect(canvas.dc(), black, black, 0, 0, 100, 50, true);
  // The caller's clip region is still selected...
  win::HRGN after = win::CreateRectRgn(0, 0, 0, 0);
  // GetClipRgn copies into an existing region, which is why an empty one is created first. It
  // returns 1 when a clip region is set and 0 when there is none.
  ASSERT_EQ(win::GetClipRgn(canvas.dc(), after), 1);
  win::RECT box{};
  win::GetRgnBox(after, &box);
  win::DeleteObject(after);
  EXPECT_EQ(box.right, 30);
  // ...and neither fill went outside it.
  win::SelectClipRgn(canvas.dc(), nullptr);
  EXPECT_EQ(canvas.At(29, 10), kBlack);
  EXPECT_EQ(canvas.At(30, 10), win::RGB(0, 255, 0));
  EXPECT_EQ(canvas.At(80, 10), win::RGB(0, 255, 0));
}

// The two equal reds would normally give a solid red fill, so a face colour at the first pixel
// shows that the system style is decided before the colours are compared. The bar lies at the
// owner's left edge, where the gradient has its pure start colour.
TEST_F(OwnerGradientTest, TheSystemStyleUsesTheFaceColoursWhateverIsPassed) {
  MemoryCanvas canvas(100, 10);
  const Colour red = MakeColour(255, 0, 0);
  FillOwnerGradient(Bar(0), owner_, canvas.dc(), red, red, 0, 0, 100, 10, true, true);
  const Colour face = static_cast<Colour>(0x80000000u | win::COLOR_BTNFACE);
  const Colour light = static_cast<Colour>(0x80000000u | win::COLOR_3DHIGHLIGHT);
  EXPECT_EQ(canvas.At(0, 5), static_cast<win::COLORREF>(BlendColor(light, face, 192)));
  // On a display of 256 colours the system style is a plain fill with the colours passed.
  detail::SetHighColorDisplay(false);
  FillOwnerGradient(Bar(0), owner_, canvas.dc(), red, red, 0, 0, 100, 10, true, true);
  EXPECT_EQ(canvas.At(0, 5), win::RGB(255, 0, 0));
}

// With equal colours the position in the owner makes no difference, so the call must work without
// either window.
TEST_F(DrawingPrimitivesTest, OwnerGradientWithEqualColoursIsASolidFill) {
  MemoryCanvas canvas(10, 10);
  FillOwnerGradient(nullptr, nullptr, canvas.dc(), MakeColour(1, 2, 3), MakeColour(1, 2, 3), 0, 0,
                    10, 10, true, false);
  EXPECT_EQ(canvas.At(9, 9), win::RGB(1, 2, 3));
}

TEST_F(DrawingPrimitivesTest, TileBitmapRepeatsTheSourceFromItsOffset) {
  MemoryCanvas source(3, 2);
  // Red encodes the column and green the row, so every source pixel has its own colour and a
  // shifted tile cannot pass unnoticed. None of them is white.
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x)
      win::SetPixel(source.dc(), x, y, win::RGB(x * 50, y * 50, 7));
  }
  MemoryCanvas dest(12, 9);
  TileBitmap(dest.dc(), 1, 2, 10, 6, source.dc(), 3, 2, 1);
  for (int y = 2; y < 8; ++y) {
    for (int x = 1; x < 11; ++x) {
      // The first target pixel (1, 2) shows source pixel (1, 1), which is RGB(50, 50, 7). The
      // width of 10 is no multiple of 3, so the last tile has to be cut at the rectangle's edge.
      EXPECT_EQ(dest.At(x, y), win::RGB((x % 3) * 50, ((y + 1) % 2) * 50, 7)) << x << "," << y;
    }
  }
  EXPECT_EQ(dest.At(0, 2), kWhite);
  EXPECT_EQ(dest.At(11, 2), kWhite);
  EXPECT_EQ(dest.At(5, 8), kWhite);
}

struct ThemeStateCase {
  bool enabled, hot, checked, pressed;
  int state;
};

// These functions only map values to theme constants, so the test runs without the fixture. For a
// separator the last argument picks the direction; for a split button the flag picks the drop-down
// half.
TEST(ToolbarThemePartTest, PartsAndStates) {
  EXPECT_EQ(ToolbarThemePart(eThemePartSeparator, false, 0), win::TP_SEPARATOR);
  EXPECT_EQ(ToolbarThemePart(eThemePartSeparator, false, 1), win::TP_SEPARATORVERT);
  EXPECT_EQ(ToolbarThemePart(eThemePartSeparator, false, 2), win::TP_SEPARATORVERT);
  EXPECT_EQ(ToolbarThemePart(eThemePartSplit, true, 0), win::TP_SPLITBUTTONDROPDOWN);
  EXPECT_EQ(ToolbarThemePart(eThemePartSplit, false, 0), win::TP_SPLITBUTTON);
  EXPECT_EQ(ToolbarThemePart(eThemePartPlain, true, 1), win::TP_BUTTON);
  // The rows fix the precedence: disabled beats everything, pressed beats hot and checked, and hot
  // with checked has a state of its own.
  const std::vector<ThemeStateCase> cases = {
      {false, true, true, true, win::TS_DISABLED},   {true, true, true, true, win::TS_PRESSED},
      {true, true, true, false, win::TS_HOTCHECKED}, {true, true, false, false, win::TS_HOT},
      {true, false, true, false, win::TS_CHECKED},   {true, false, false, false, win::TS_NORMAL},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToolbarThemeState(c.enabled, c.hot, c.checked, c.pressed), c.state);
  }
}

TEST_F(DrawingPrimitivesTest, ThemePartDrawsOnlyWithAThemeAndInsideItsRectangle) {
  MemoryCanvas themed(30, 30);
  DrawToolbarThemePart(nullptr, themed.dc(), 5, 5, 20, 20, true, true, eThemePartPlain, false, 0,
                       false, false);
  const Points drawn = themed.PointsNot(kWhite);
  EXPECT_FALSE(drawn.empty());
  for (const auto& p : drawn) {
    EXPECT_TRUE(p.first >= 5 && p.first < 25 && p.second >= 5 && p.second < 25);
  }
  // The same call is repeated with theming off and must leave its canvas blank, so the caller has
  // to draw the plain look itself.
  win::detail::SetThemingEnabled(false);
  MemoryCanvas plain(30, 30);
  DrawToolbarThemePart(nullptr, plain.dc(), 5, 5, 20, 20, true, true, eThemePartPlain, false, 0,
                       false, false);
  EXPECT_TRUE(plain.PointsNot(kWhite).empty());
}

TEST_F(DrawingPrimitivesTest, ThemePartNeedsVisualStyleSupport) {
  // Version 5.0 is just below the 5.1 at which IsXPOrLater turns true, so the part must not be
  // drawn.
  UseVersion(5, 0);
  MemoryCanvas canvas(30, 30);
  DrawToolbarThemePart(nullptr, canvas.dc(), 0, 0, 30, 30, true, true, eThemePartPlain, false, 0,
                       false, false);
  EXPECT_TRUE(canvas.PointsNot(kWhite).empty());
}

}  // namespace
}  // namespace commandbar
