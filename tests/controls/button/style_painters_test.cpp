// Pixel checks of every style through RedrawButton on a 40 x 20 memory surface without a
// caption: a few chosen pixels per row (body, frame, corner, lines, focus cues).
#include <functional>

#include <gtest/gtest.h>

#include "controls/button/button_renderer.h"
#include "controls/button/color_math.h"
#include "controls/button/default_colors.h"
#include "memory_canvas.h"
#include "platform/testing/layer_test.h"
#include "platform/theme/theme_testing.h"

namespace button {
namespace {

using testing::MemoryCanvas;
using win::RGB;

constexpr int kW = 40;
constexpr int kH = 20;
constexpr win::COLORREF kWhite = RGB(255, 255, 255);
constexpr win::COLORREF kBlack = RGB(0, 0, 0);

win::COLORREF S(win::COLORREF c, float f) {
  return ShiftColor(c, f);
}
win::COLORREF M(win::COLORREF a, win::COLORREF b) {
  return MixColors(a, b);
}
win::COLORREF Ramp(win::COLORREF from, win::COLORREF to, int n, int i) {
  return GradientRamp(from, to, n)[static_cast<std::size_t>(i)];
}
win::COLORREF Sys(int index) {
  return win::GetSysColor(index);
}

enum Flag : unsigned {
  kNone = 0,
  kDisabled = 1,
  kChecked = 2,
  kOver = 4,
  kFocus = 8,
  kDefault = 16,
  kParentActive = 32,
  kMouseDown = 64,
};

struct Probe {
  int x, y;
  win::COLORREF color;
};

struct Row {
  const char* name;
  int style;
  int scheme;
  int state;
  unsigned flags;
  // Expected pixels for the back colour B the style's defaults gave.
  std::function<std::vector<Probe>(win::COLORREF)> probes;
};

class StylePaintersTest : public win::testing::LayerTest {
 protected:
  void Check(const Row& row) {
    SCOPED_TRACE(row.name);
    MemoryCanvas canvas(kW, kH);
    ButtonSurface surface = canvas.Surface();
    ButtonLook look;
    look.button_style = row.style;
    look.color_scheme = row.scheme;
    SetDefaultColors(look);
    look.show_focus_rect = true;
    look.button_state = row.state;
    look.enabled = !(row.flags & kDisabled);
    if (row.flags & kChecked) {
      look.mode = kModeToggle;
      look.value = true;
    }
    look.is_over = row.flags & kOver;
    look.has_focus = row.flags & kFocus;
    look.is_default = row.flags & kDefault;
    look.is_parent_active = row.flags & kParentActive;
    look.is_mouse_down = row.flags & kMouseDown;
    const win::COLORREF b = TranslateColor(look.back_color);
    RedrawButton(surface, look, /*themed=*/true);
    for (const Probe& p : row.probes(b)) {
      EXPECT_EQ(canvas.Pixel(p.x, p.y), p.color)
          << "pixel " << p.x << "," << p.y << std::hex << " B " << b;
    }
  }
};

TEST_F(StylePaintersTest, EdgeStyles) {
  const Row rows[] = {
      {"0 normal", 0, 0, kStateNormal, kNone,
       [](win::COLORREF b) {
         return std::vector<Probe>{{20, 10, b},
                                   {0, 0, Sys(win::COLOR_3DLIGHT)},
                                   {39, 19, Sys(win::COLOR_3DDKSHADOW)},
                                   {1, 1, Sys(win::COLOR_3DHIGHLIGHT)}};
       }},
      {"1 normal", 1, 0, kStateNormal, kNone,
       [](win::COLORREF b) {
         return std::vector<Probe>{
             {0, 0, Sys(win::COLOR_3DHIGHLIGHT)}, {39, 19, Sys(win::COLOR_3DSHADOW)}, {1, 1, b}};
       }},
      {"11 normal is flat", 11, 0, kStateNormal, kNone,
       [](win::COLORREF b) {
         return std::vector<Probe>{{0, 0, b}, {39, 19, b}};
       }},
      {"11 hot is raised", 11, 0, kStateHot, kNone,
       [](win::COLORREF) {
         return std::vector<Probe>{{39, 19, Sys(win::COLOR_3DDKSHADOW)}};
       }},
      {"12 hot is thin raised", 12, 0, kStateHot, kNone,
       [](win::COLORREF) {
         return std::vector<Probe>{{39, 19, Sys(win::COLOR_3DSHADOW)}};
       }},
      {"0 pressed", 0, 0, kStatePressed, kNone,
       [](win::COLORREF) {
         return std::vector<Probe>{
             {0, 0, kBlack}, {1, 1, RGB(172, 168, 153)}, {38, 18, RGB(172, 168, 153)}};
       }},
      {"1 pressed", 1, 0, kStatePressed, kNone,
       [](win::COLORREF) {
         return std::vector<Probe>{{0, 0, Sys(win::COLOR_GRAYTEXT)},
                                   {0, 19, Sys(win::COLOR_GRAYTEXT)},
                                   {39, 19, kWhite},
                                   {39, 0, Sys(win::COLOR_GRAYTEXT)}};
       }},
      {"11 pressed is sunken", 11, 0, kStatePressed, kNone,
       [](win::COLORREF) {
         return std::vector<Probe>{{0, 0, Sys(win::COLOR_3DSHADOW)}};
       }},
      {"0 default ring", 0, 0, kStateNormal, kDefault,
       [](win::COLORREF) {
         return std::vector<Probe>{
             {39, 19, kBlack}, {0, 0, kBlack}, {38, 18, Sys(win::COLOR_APPWORKSPACE)}};
       }},
      {"0 default but pressed shows only the pressed frames", 0, 0, kStatePressed, kDefault,
       [](win::COLORREF) {
         return std::vector<Probe>{{38, 18, RGB(172, 168, 153)}};
       }},
      {"0 checked, any state", 0, 0, kStateHot, kChecked,
       [](win::COLORREF b) {
         return std::vector<Probe>{{20, 10, S(b, 0.02f)}, {0, 0, Sys(win::COLOR_3DSHADOW)}};
       }},
      {"0 checked with focus", 0, 0, kStateNormal, kChecked | kFocus,
       [](win::COLORREF) {
         return std::vector<Probe>{{4, 10, Sys(win::COLOR_APPWORKSPACE)},
                                   {36, 15, Sys(win::COLOR_APPWORKSPACE)}};
       }},
      {"12 checked has no edge", 12, 0, kStatePressed, kChecked,
       [](win::COLORREF b) {
         return std::vector<Probe>{{0, 0, S(b, 0.02f)}};
       }},
      {"0 disabled is not filled with BackColor", 0, 0, kStateNormal, kDisabled,
       [](win::COLORREF) {
         return std::vector<Probe>{{20, 10, Sys(win::COLOR_BTNFACE)},
                                   {39, 19, Sys(win::COLOR_3DDKSHADOW)}};
       }},
  };
  for (const Row& row : rows)
    Check(row);
}

TEST_F(StylePaintersTest, Style2BodiesFramesAndFocus) {
  const Row rows[] = {
      {"normal", 2, 0, kStateNormal, kNone,
       [](win::COLORREF b) {
         return std::vector<Probe>{{20, 10, Ramp(S(b, 0.07f), b, kH, 10)},
                                   {20, 2, Ramp(S(b, 0.1f), S(b, 0.08f), 4, 2)},
                                   {0, 0, RGB(0, 60, 116)},
                                   {1, 1, S(RGB(0, 60, 116), 0.3f)},
                                   {5, 18, S(b, -0.09f)},
                                   {5, 17, S(b, -0.05f)},
                                   {38, 10, S(b, -0.08f)},
                                   {1, 10, M(kWhite, b)}};
       }},
      {"hot frame", 2, 1, kStateHot, kNone,
       [](win::COLORREF) {
         return std::vector<Probe>{{10, 2, RGB(253, 216, 137)},
                                   {10, 1, RGB(255, 240, 207)},
                                   {2, 10, RGB(252, 210, 122)},
                                   {10, 18, RGB(229, 151, 0)},
                                   {0, 5, RGB(55, 98, 6)}};
       }},
      {"pressed", 2, 0, kStatePressed, kNone,
       [](win::COLORREF b) {
         return std::vector<Probe>{{20, 10, S(b, -0.05f)},
                                   {10, 1, S(b, -0.16f)},
                                   {2, 10, S(b, -0.1f)},
                                   {38, 10, S(b, 0.04f)}};
       }},
      {"scheme 2 pressed shows the start of a long ramp", 2, 2, kStatePressed, kNone,
       [](win::COLORREF b) {
         return std::vector<Probe>{{20, 16, Ramp(S(b, 0.08f), kWhite, kH - 1, 2)},
                                   {20, 17, Ramp(S(b, 0.08f), kWhite, kH - 1, 3)},
                                   {20, 18, kWhite},
                                   {20, 5, Ramp(S(b, -0.2f), S(b, 0.05f), kH - 6, 5)}};
       }},
      {"scheme 2 normal", 2, 2, kStateNormal, kNone,
       [](win::COLORREF b) {
         return std::vector<Probe>{{20, 3, Ramp(S(b, 0.22f), b, 10, 3)},
                                   {20, 12, Ramp(S(b, -0.01f), S(b, -0.15f), 10, 2)},
                                   {1, 10, kWhite},
                                   {38, 10, kWhite}};
       }},
      {"focus frame needs the parent active", 2, 0, kStateNormal, kFocus,
       [](win::COLORREF b) {
         return std::vector<Probe>{{5, 18, S(b, -0.09f)}};
       }},
      {"focus frame scheme 0", 2, 0, kStateNormal, kFocus | kParentActive,
       [](win::COLORREF) {
         return std::vector<Probe>{{5, 18, RGB(105, 130, 238)}, {10, 1, RGB(206, 231, 255)}};
       }},
      {"focus frame scheme 1", 2, 1, kStateNormal, kDefault | kParentActive,
       [](win::COLORREF) {
         return std::vector<Probe>{{5, 18, RGB(168, 167, 102)}};
       }},
      {"disabled", 2, 0, kStateHot, kDisabled,
       [](win::COLORREF b) {
         return std::vector<Probe>{{20, 10, M(Sys(win::COLOR_BTNFACE), S(b, 0.1f))},
                                   {0, 5, S(b, -0.1f)},
                                   {1, 1, S(b, -0.1f)}};
       }},
  };
  for (const Row& row : rows)
    Check(row);
}

TEST_F(StylePaintersTest, Styles3To5) {
  const Row rows[] = {
      {"3 normal", 3, 2, kStateNormal, kNone,
       [](win::COLORREF) {
         return std::vector<Probe>{
             {0, 5, RGB(112, 112, 112)}, {1, 5, kWhite}, {1, 1, RGB(95, 150, 190)}};
       }},
      {"3 hot", 3, 2, kStateHot, kNone,
       [](win::COLORREF) {
         return std::vector<Probe>{{0, 5, RGB(50, 117, 167)},
                                   {20, 2, Ramp(RGB(228, 247, 255), RGB(218, 243, 255), 10, 1)},
                                   {2, 3, Ramp(RGB(205, 238, 255), RGB(228, 247, 255), 5, 1)}};
       }},
      {"3 pressed", 3, 2, kStatePressed, kNone,
       [](win::COLORREF) {
         return std::vector<Probe>{{0, 5, RGB(29, 65, 92)},     {10, 1, RGB(113, 156, 179)},
                                   {10, 2, RGB(169, 198, 214)}, {10, 3, RGB(185, 217, 236)},
                                   {20, 6, RGB(194, 228, 246)}, {20, 12, RGB(154, 210, 240)}};
       }},
      {"3 focused", 3, 2, kStateNormal, kFocus | kParentActive,
       [](win::COLORREF) {
         return std::vector<Probe>{{0, 5, RGB(50, 117, 167)}, {1, 5, RGB(72, 216, 251)}};
       }},
      {"3 disabled", 3, 2, kStateNormal, kDisabled,
       [](win::COLORREF b) {
         return std::vector<Probe>{{0, 5, S(b, -0.25f)},
                                   {1, 5, S(b, 0.25f)},
                                   {1, 1, S(b, -0.03f)},
                                   {20, 10, S(b, 0.03f)}};
       }},
      {"4 normal", 4, 0, kStateNormal, kNone,
       [](win::COLORREF b) {
         return std::vector<Probe>{{20, 10, b}, {0, 0, b}};
       }},
      {"4 hot", 4, 0, kStateHot, kNone,
       [](win::COLORREF) {
         return std::vector<Probe>{{20, 10, S(RGB(193, 210, 238), 0.03f)},
                                   {0, 0, RGB(49, 106, 197)}};
       }},
      {"4 pressed scheme 1", 4, 1, kStatePressed, kNone,
       [](win::COLORREF) {
         return std::vector<Probe>{{20, 10, S(RGB(212, 214, 186), -0.08f)},
                                   {0, 0, RGB(147, 160, 112)}};
       }},
      {"4 checked", 4, 2, kStateNormal, kChecked,
       [](win::COLORREF) {
         return std::vector<Probe>{{20, 10, S(RGB(224, 223, 227), -0.05f)},
                                   {0, 0, RGB(178, 180, 191)}};
       }},
      {"4 checked under the pointer", 4, 2, kStateNormal, kChecked | kOver,
       [](win::COLORREF) {
         return std::vector<Probe>{{20, 10, S(RGB(224, 223, 227), -0.01f)}};
       }},
      {"5 normal", 5, 0, kStateNormal, kNone,
       [](win::COLORREF b) {
         return std::vector<Probe>{
             {20, 0, M(kWhite, S(b, 0.08f))}, {20, 10, b}, {20, 19, Ramp(b, S(b, -0.15f), 11, 9)}};
       }},
      {"5 hot", 5, 0, kStateHot, kNone,
       [](win::COLORREF) {
         return std::vector<Probe>{{0, 5, RGB(0, 0, 128)},
                                   {20, 1, Ramp(RGB(255, 244, 204), RGB(255, 208, 145), kH, 1)}};
       }},
      {"5 checked", 5, 0, kStateNormal, kChecked,
       [](win::COLORREF) {
         return std::vector<Probe>{{20, 1, Ramp(RGB(255, 213, 140), RGB(255, 173, 85), kH, 1)},
                                   {0, 5, RGB(0, 0, 128)}};
       }},
  };
  for (const Row& row : rows)
    Check(row);
}

TEST_F(StylePaintersTest, Styles6To10) {
  const Row rows[] = {
      {"6 normal", 6, 0, kStateNormal, kNone,
       [](win::COLORREF b) {
         return std::vector<Probe>{{20, 10, b}, {0, 5, b}};
       }},
      {"6 hot", 6, 0, kStateHot, kNone,
       [](win::COLORREF) {
         return std::vector<Probe>{{0, 5, RGB(206, 206, 195)},
                                   {20, 18, RGB(215, 210, 198)},
                                   {1, 1, S(RGB(212, 212, 201), -0.05f)}};
       }},
      {"6 pressed", 6, 0, kStatePressed, kNone,
       [](win::COLORREF) {
         return std::vector<Probe>{{20, 10, RGB(229, 228, 221)}, {0, 5, RGB(157, 157, 146)}};
       }},
      {"6 checked", 6, 0, kStateNormal, kChecked,
       [](win::COLORREF) {
         return std::vector<Probe>{{20, 10, RGB(254, 254, 254)}, {0, 5, RGB(122, 152, 175)}};
       }},
      {"6 checked and held down is pressed", 6, 0, kStateNormal, kChecked | kMouseDown,
       [](win::COLORREF) {
         return std::vector<Probe>{{20, 10, RGB(229, 228, 221)}};
       }},
      {"7 normal", 7, 0, kStateNormal, kNone,
       [](win::COLORREF b) {
         return std::vector<Probe>{{20, 10, b}, {0, 5, b}};
       }},
      {"7 hot", 7, 0, kStateHot, kNone,
       [](win::COLORREF) {
         return std::vector<Probe>{{0, 5, RGB(97, 158, 202)},
                                   {1, 5, kWhite},
                                   {1, 1, S(RGB(97, 158, 202), 0.3f)},
                                   {20, 15, RGB(208, 236, 248)}};
       }},
      {"7 disabled", 7, 0, kStateHot, kDisabled,
       [](win::COLORREF b) {
         return std::vector<Probe>{{1, 1, b}, {0, 5, b}};
       }},
      {"8 normal", 8, 0, kStateNormal, kNone,
       [](win::COLORREF b) {
         return std::vector<Probe>{{0, 5, S(b, -0.34f)},
                                   {20, 7, b},
                                   {20, 1, Ramp(M(S(b, 0.09f), kWhite), M(S(b, 0.07f), b), 7, 1)}};
       }},
      {"8 hot", 8, 0, kStateHot, kNone,
       [](win::COLORREF) {
         return std::vector<Probe>{{20, 7, RGB(255, 215, 103)},
                                   {20, 1, Ramp(RGB(255, 255, 225), RGB(255, 234, 172), 7, 1)}};
       }},
      {"8 checked", 8, 0, kStateNormal, kChecked,
       [](win::COLORREF b) {
         return std::vector<Probe>{{20, 7, RGB(255, 171, 63)}, {0, 5, S(b, -0.34f)}};
       }},
      {"8 checked under the pointer shows the pressed bands", 8, 0, kStateNormal, kChecked | kOver,
       [](win::COLORREF) {
         return std::vector<Probe>{{20, 7, RGB(255, 143, 70)}};
       }},
      {"9 normal", 9, 2, kStateNormal, kNone,
       [](win::COLORREF b) {
         return std::vector<Probe>{{0, 5, S(b, -0.2f)},
                                   {1, 5, kWhite},
                                   {20, 12, b},
                                   {20, 19, S(b, -0.25f)},
                                   {1, 1, S(b, 0.05f)}};
       }},
      {"9 hot looks like normal", 9, 2, kStateHot, kNone,
       [](win::COLORREF b) {
         return std::vector<Probe>{{0, 5, S(b, -0.2f)}, {20, 12, b}};
       }},
      {"9 pressed", 9, 2, kStatePressed, kNone,
       [](win::COLORREF b) {
         return std::vector<Probe>{
             {0, 5, S(b, -0.23f)}, {20, 19, S(b, -0.4f)}, {20, 10, S(b, -0.1f)}};
       }},
      {"10 normal keeps the fill on row 5", 10, 0, kStateNormal, kNone,
       [](win::COLORREF b) {
         return std::vector<Probe>{{20, 5, S(b, -0.03f)},
                                   {20, 6, S(b, -0.05f)},
                                   {20, 1, Ramp(S(M(b, kWhite), 0.1f), b, 5, 1)},
                                   {0, 10, S(b, -0.33f)},
                                   {1, 1, S(b, -0.36f)}};
       }},
      {"10 hot", 10, 0, kStateHot, kNone,
       [](win::COLORREF b) {
         return std::vector<Probe>{{0, 10, S(b, -0.28f)},
                                   {20, 1, Ramp(S(M(b, kWhite), 0.15f), b, 5, 1)}};
       }},
      {"10 disabled", 10, 0, kStateNormal, kDisabled,
       [](win::COLORREF b) {
         return std::vector<Probe>{{20, 5, b}, {0, 10, S(b, -0.2f)}, {1, 1, S(b, -0.23f)}};
       }},
  };
  for (const Row& row : rows)
    Check(row);
}

}  // namespace
}  // namespace button
