// Cost of repainting one button: the gradient looks compute their colour blocks on every paint,
// the edge looks use system edges; and of drawing a picture through the per-pixel blitter.
#include <benchmark/benchmark.h>

#include "controls/button/button_renderer.h"
#include "controls/button/default_colors.h"
#include "controls/button/picture_drawing.h"
#include "platform/gdi/gdi.h"
#include "platform/testing/testing.h"
#include "platform/text/text.h"

namespace {

// A memory DC with a 32-bit bitmap and a font selected into it, so painting needs no window. The
// objects selected before are kept because the destructor has to put them back.
struct Canvas {
  Canvas(int width, int height) : width(width), height(height) {
    dc = win::CreateCompatibleDC(nullptr);
    bitmap = win::CreateBitmap(width, height, 1, 32, nullptr);
    old = win::SelectObject(dc, bitmap);
    win::LOGFONTW logfont{};
    logfont.lfHeight = -12;
    // Copies exactly 18 code units, so the constant must hold at least that many; the rest of the
    // face name stays zero from the initialiser above.
    std::char_traits<char16_t>::copy(logfont.lfFaceName, win::kTestFontFaceName, 18);
    font = win::CreateFontIndirectW(&logfont);
    old_font = win::SelectObject(dc, font);
  }
  ~Canvas() {
    // GDI does not delete a bitmap or font properly while a DC still holds it, so both old objects
    // go back first and the DC goes last.
    win::SelectObject(dc, old_font);
    win::SelectObject(dc, old);
    win::DeleteObject(font);
    win::DeleteObject(bitmap);
    win::DeleteDC(dc);
  }
  int width, height;
  win::HDC dc;
  win::HBITMAP bitmap;
  win::HFONT font;
  win::HGDIOBJ old, old_font;
};

// Arguments: style, state, width, height.
void BM_RedrawButton(benchmark::State& state) {
  win::testing::ResetLayer();
  Canvas canvas(static_cast<int>(state.range(2)), static_cast<int>(state.range(3)));
  button::ButtonLook look;
  look.button_style = static_cast<int>(state.range(0));
  button::SetDefaultColorScheme(look);
  button::SetDefaultColors(look);
  look.caption = u"Translate";
  for (auto _ : state) {
    look.button_state = static_cast<int>(state.range(1));
    // Built inside the loop, so the system colour lookup is part of the time measured.
    button::ButtonSurface surface{canvas.dc, nullptr, canvas.width, canvas.height,
                                  win::GetSysColor(win::COLOR_BTNFACE)};
    button::RedrawButton(surface, look, true);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
// Values follow the order of the names: {10, 2, 80, 24} is style 10 in state 2 on 1920 pixels,
// while {10, 0, 400, 40} covers 16000.
BENCHMARK(BM_RedrawButton)
    ->ArgNames({"style", "state", "w", "h"})
    ->Args({0, 0, 80, 24})
    ->Args({2, 0, 80, 24})
    ->Args({3, 1, 80, 24})
    ->Args({5, 0, 80, 24})
    ->Args({10, 2, 80, 24})
    ->Args({13, 0, 80, 24})
    ->Args({10, 0, 400, 40});

void BM_DrawPicture(benchmark::State& state) {
  win::testing::ResetLayer();
  Canvas canvas(64, 64);
  const int side = static_cast<int>(state.range(0));
  win::BITMAPINFO info{};
  info.bmiHeader.biWidth = side;
  info.bmiHeader.biHeight = side;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = static_cast<win::WORD>(state.range(1));
  void* bits = nullptr;
  win::HBITMAP bitmap =
      win::CreateDIBSection(nullptr, &info, win::DIB_RGB_COLORS, &bits, nullptr, 0);
  // Pixels to hundredths of a millimetre at 96 dpi, 2540 to the inch; adding 48 rounds to nearest.
  // A side of 32 gives 81328 / 96 = 847, where plain truncation would give 846.
  const int himetric = (side * 2540 + 48) / 96;
  const button::ButtonPicture picture{button::kPictureBitmap, bitmap, himetric, himetric};
  button::ButtonLook look;
  look.picture_opacity = 200;
  for (auto _ : state) {
    button::DrawPicture(canvas.dc, look, picture, win::RECT{4, 4, 4 + side, 4 + side},
                        button::kNoColor);
    benchmark::ClobberMemory();
  }
  // Counts pixels, not pictures: 1024 an iteration for side 32, so different sizes compare per
  // pixel.
  state.SetItemsProcessed(state.iterations() * side * side);
  win::DeleteObject(bitmap);
}
BENCHMARK(BM_DrawPicture)
    ->ArgNames({"side", "bpp"})
    ->Args({16, 24})
    ->Args({32, 24})
    ->Args({32, 32});

}  // namespace
