// The fixture of the looks' tests: the model's fixture with a form for the looks controls, which
// are ended before the model is dropped, and the pixel checks the tests share.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "commandbar/colour_functions.h"
#include "commandbar/command_bar_colours.h"
#include "tests/commandbar/icon_strip.h"
#include "tests/commandbar/looks/looks_host.h"
#include "tests/commandbar/model/model_test.h"

namespace commandbar::testing {

// The number an image-list handle travels as (what the host passes to MenuImageList).
inline std::int32_t ImageListNumber(win::HIMAGELIST list) {
  return static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(list));
}

// Whether two colours differ by at most `tolerance` in every channel.
inline bool Near(win::COLORREF a, win::COLORREF b, int tolerance) {
  return std::abs(win::GetRValue(a) - win::GetRValue(b)) <= tolerance &&
         std::abs(win::GetGValue(a) - win::GetGValue(b)) <= tolerance &&
         std::abs(win::GetBValue(a) - win::GetBValue(b)) <= tolerance;
}

// The largest channel difference of two colours.
inline int ChannelSpread(win::COLORREF a, win::COLORREF b) {
  return std::max({std::abs(win::GetRValue(a) - win::GetRValue(b)),
                   std::abs(win::GetGValue(a) - win::GetGValue(b)),
                   std::abs(win::GetBValue(a) - win::GetBValue(b))});
}

inline win::COLORREF Ref(Colour colour) {
  return static_cast<win::COLORREF>(TranslateColor(colour));
}

// A gradient of `steps` rows (or columns) from start to end: its first step shows the start
// colour, its last the end colour, each give or take one step of the gradient.
inline void ExpectGradientEnds(win::COLORREF first, win::COLORREF last, Colour start, Colour end,
                               int steps) {
  const int step = ChannelSpread(Ref(start), Ref(end)) / std::max(steps - 1, 1) + 1;
  EXPECT_TRUE(Near(first, Ref(start), step)) << std::hex << first << " for " << Ref(start);
  EXPECT_TRUE(Near(last, Ref(end), step)) << std::hex << last << " for " << Ref(end);
}

// The style names, for test names.
inline const char* StyleName(int style) {
  static const char* const kNames[] = {"OfficeXP", "Office2003", "Money", "System"};
  return kNames[style];
}

class LooksTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    form_ = CreateOwnerForm();
    StartControl(form_);  // sets the model up, so that bars can be made before any looks control
  }
  void TearDown() override {
    for (auto& control : looks_)
      control->End();
    looks_.clear();
    ModelTest::TearDown();
  }

  std::shared_ptr<LooksControl> StartBar(const win::RECT& bounds) {
    looks_.push_back(LooksControl::StartBar(form_, bounds));
    return looks_.back();
  }
  std::shared_ptr<LooksControl> StartPopup(win::POINT at = {300, 200}) {
    looks_.push_back(LooksControl::StartPopup(form_, at));
    return looks_.back();
  }

  // Sixteen-pixel icons of one colour each (blue, green, red, ...), for pixel checks.
  static win::HIMAGELIST SolidIcons() {
    static const win::COLORREF kColours[] = {win::RGB(0, 0, 255), win::RGB(0, 160, 0),
                                             win::RGB(200, 0, 0), win::RGB(0, 0, 0)};
    return MakeImageList(4, 16, [](int icon, int, int) { return kColours[icon]; });
  }

  win::HWND form_ = nullptr;
  std::vector<std::shared_ptr<LooksControl>> looks_;
};

}  // namespace commandbar::testing
