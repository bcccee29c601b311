// The costs the painters pay on every paint: reading colour elements, drawing glyphs and
// gradients, drawing cached derived icons, and finding the control's font in its cache.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "commandbar/command_bar_colours.h"
#include "commandbar/command_bar_image_list.h"
#include "commandbar/drawing_primitives.h"
#include "commandbar/font_cache.h"
#include "commandbar/os_flags.h"
#include "platform/testing/testing.h"

namespace {

using namespace commandbar;

// Puts the shared colour state in a known condition, so a benchmark doesn't depend on the one run
// before it. The layer is reset first, and the style and scheme are set last, on top of the
// initialised colours.
void SetUpColours(int style) {
  win::testing::ResetLayer();
  InitialiseColors();
  CheckOSVersion();
  SetColorStyle(style);
  detail::SetColourScheme(eSchemeNone);
}

// A memory device context with a 32-bit section selected.
struct Canvas {
  Canvas(int width, int height) {
    dc = win::CreateCompatibleDC(nullptr);
    win::BITMAPINFO info{};
    info.bmiHeader.biWidth = width;
    // A negative height makes the section top-down: for a height of 24, row 0 is the top row.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap = win::CreateDIBSection(dc, &info, win::DIB_RGB_COLORS, &bits, nullptr, 0);
    // The bitmap selected before is kept because the destructor must put it back: GDI does not
    // delete a bitmap that is still selected into a device context.
    old = win::SelectObject(dc, bitmap);
  }
  ~Canvas() {
    win::SelectObject(dc, old);
    win::DeleteObject(bitmap);
    win::DeleteDC(dc);
  }
  win::HDC dc;
  win::HBITMAP bitmap;
  win::HGDIOBJ old;
};

void BM_AllThirtyElements(benchmark::State& state) {
  SetUpColours(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Element numbers run from 1 to 30 inclusive, so the reported time is for thirty lookups, not
    // one.
    for (int element = 1; element <= 30; ++element)
      benchmark::DoNotOptimize(ElementColor(element));
  }
}
BENCHMARK(BM_AllThirtyElements)->Arg(eStyleOfficeXP)->Arg(eStyleOffice2003)->Arg(eStyleSystem);

void BM_ButtonBackgroundGradient(benchmark::State& state) {
  SetUpColours(eStyleOffice2003);
  Canvas canvas(24, 24);
  for (auto _ : state) {
    FillGradientRect(canvas.dc, ButtonHotStartColor(), ButtonHotEndColor(), 0, 0, 24, 22, false);
    DrawRectOutline(canvas.dc, HotBorderColor(), 0, 0, 24, 22);
    DrawDropGlyph(canvas.dc, 0, 0, 24, 22, ToolbarTextColor(), 0);
  }
}
BENCHMARK(BM_ButtonBackgroundGradient);

void BM_DrawCachedDisabledIcon(benchmark::State& state) {
  SetUpColours(eStyleOffice2003);
  win::HIMAGELIST source = win::ImageList_Create(16, 16, win::ILC_COLOR32 | win::ILC_MASK, 4, 4);
  // The strip is 192 by 16 pixels, which the image list cuts into twelve 16-pixel icons, numbered
  // 0 to 11.
  Canvas strip(16 * 12, 16);
  win::HBITMAP icons = static_cast<win::HBITMAP>(win::GetCurrentObject(strip.dc, win::OBJ_BITMAP));
  // The strip's bitmap is taken out of its device context while the image list reads it, then
  // selected again.
  win::SelectObject(strip.dc, strip.old);
  win::ImageList_AddMasked(source, icons, win::RGB(255, 0, 255));
  win::SelectObject(strip.dc, icons);
  cCommandBarImageList images;
  images.InitialiseFromVariant(static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(source)));
  Canvas canvas(32, 32);
  int icon = 0;
  for (auto _ : state) {
    images.Draw(canvas.dc, icon, eImageDisabled, 4, 4, -1, -1);
    // Wraps from 11 to 0, so from the thirteenth draw on every icon has been drawn before.
    icon = (icon + 1) % 12;
  }
  images.Destroy();
  win::ImageList_Destroy(source);
}
BENCHMARK(BM_DrawCachedDisabledIcon);

// The lookup a control makes on each paint: its font, horizontal or turned, among a few others.
void BM_FontCacheLookup(benchmark::State& state) {
  SetUpColours(eStyleOffice2003);
  Canvas canvas(4, 4);
  cFontCache cache;
  std::vector<std::shared_ptr<framework::StdFont>> fonts;
  // Regular, bold, italic and bold italic for i = 0 to 3, each requested at both angles: eight
  // requests before timing starts.
  for (int i = 0; i < 4; ++i) {
    fonts.push_back(framework::StdFont::Create(u"Tahoma", 8.25));
    fonts.back()->SetBold(i % 2 == 1);
    fonts.back()->SetItalic(i >= 2);
    cache.hFont(*fonts.back(), 0, canvas.dc);
    cache.hFont(*fonts.back(), 2700, canvas.dc);
  }
  // Repeats the last request of the set-up, so the font has already been asked for when timing
  // begins.
  for (auto _ : state)
    benchmark::DoNotOptimize(cache.hFont(*fonts.back(), 2700, canvas.dc));
}
BENCHMARK(BM_FontCacheLookup);

}  // namespace
