// DrawTextW of a 60-character line on a 713 x 534 memory bitmap, with the glyph cache warm
// (glyphs rendered once and reused) and cold (every glyph rendered again on each call), of a long
// line cut with an ellipsis, and what the font caches hold after drawing at every height.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/reset.h"
#include "platform/gdi/gdi.h"
#include "platform/text/font_cache.h"
#include "platform/text/text.h"

namespace {

using namespace win;

constexpr int kWidth = 713;
constexpr int kHeight = 534;
constexpr char16_t kLine[] = u"The quick brown fox jumps over the lazy dog, then translates";
static_assert(sizeof(kLine) / sizeof(kLine[0]) - 1 == 60);

class Canvas {
 public:
  explicit Canvas(const char16_t* face, LONG height = -11) {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    old_bitmap_ = SelectObject(dc_, bitmap_);
    LOGFONTW lf;
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    std::u16string name(face);
    std::copy(name.begin(), name.end(), lf.lfFaceName);
    font_ = CreateFontIndirectW(&lf);
    old_font_ = SelectObject(dc_, font_);
    SetBkMode(dc_, TRANSPARENT);
  }
  ~Canvas() {
    SelectObject(dc_, old_font_);
    SelectObject(dc_, old_bitmap_);
    DeleteObject(font_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  int Draw(UINT format, const char16_t* text = kLine) {
    RECT rect{10, 250, kWidth - 10, 280};
    return DrawTextW(dc_, text, -1, &rect, format);
  }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HFONT font_;
  HGDIOBJ old_bitmap_;
  HGDIOBJ old_font_;
};

void BM_DrawTextWarmGlyphCache(benchmark::State& state) {
  win::detail::RunResetHooks();
  Canvas canvas(u"Tahoma");
  canvas.Draw(DT_SINGLELINE);
  for (auto _ : state)
    benchmark::DoNotOptimize(canvas.Draw(DT_SINGLELINE | DT_VCENTER));
  state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_DrawTextWarmGlyphCache);

void BM_DrawTextColdGlyphCache(benchmark::State& state) {
  win::detail::RunResetHooks();
  Canvas canvas(u"Tahoma");
  canvas.Draw(DT_SINGLELINE);
  for (auto _ : state) {
    win::detail::text::ClearGlyphCaches();
    benchmark::DoNotOptimize(canvas.Draw(DT_SINGLELINE | DT_VCENTER));
  }
  state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_DrawTextColdGlyphCache);

// Text not drawn before: each call shapes its line again (glyph images stay cached).
void BM_DrawTextNewText(benchmark::State& state) {
  win::detail::RunResetHooks();
  Canvas canvas(u"Tahoma");
  std::u16string line(kLine);
  canvas.Draw(DT_SINGLELINE);
  int variant = 0;
  for (auto _ : state) {
    variant = (variant + 1) % 2000;
    line[0] = static_cast<char16_t>(u'A' + variant % 26);
    line[1] = static_cast<char16_t>(u'a' + variant / 26 % 26);
    line[2] = static_cast<char16_t>(u'a' + variant / 676);
    benchmark::DoNotOptimize(canvas.Draw(DT_SINGLELINE | DT_VCENTER, line.c_str()));
  }
  state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_DrawTextNewText);

void BM_DrawTextMeasureOnly(benchmark::State& state) {
  win::detail::RunResetHooks();
  Canvas canvas(u"Tahoma");
  canvas.Draw(DT_SINGLELINE);
  for (auto _ : state)
    benchmark::DoNotOptimize(canvas.Draw(DT_SINGLELINE | DT_CALCRECT));
  state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_DrawTextMeasureOnly);

// A line of the argument's number of "W" cut with an ellipsis to the canvas's width, as a
// caption too long for its menu is.
void BM_DrawTextEndEllipsisOfALongLine(benchmark::State& state) {
  win::detail::RunResetHooks();
  Canvas canvas(u"Tahoma");
  const std::u16string line(static_cast<std::size_t>(state.range(0)), u'W');
  for (auto _ : state)
    benchmark::DoNotOptimize(canvas.Draw(DT_SINGLELINE | DT_END_ELLIPSIS, line.c_str()));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawTextEndEllipsisOfALongLine)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(60000)
    ->Unit(benchmark::kMillisecond);

void BM_DrawTextTestFont(benchmark::State& state) {
  win::detail::RunResetHooks();
  Canvas canvas(win::kTestFontFaceName);
  for (auto _ : state)
    benchmark::DoNotOptimize(canvas.Draw(DT_SINGLELINE | DT_VCENTER));
  state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_DrawTextTestFont);

// A warm draw that goes through a dialog's worth of fonts in turn (16 sizes), each found again
// in the realised-font cache.
void BM_DrawTextWarmManyFonts(benchmark::State& state) {
  win::detail::RunResetHooks();
  std::vector<std::unique_ptr<Canvas>> canvases;
  for (LONG height = -9; height > -25; --height) {
    canvases.push_back(std::make_unique<Canvas>(u"Tahoma", height));
    canvases.back()->Draw(DT_SINGLELINE);
  }
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(canvases[next]->Draw(DT_SINGLELINE | DT_VCENTER));
    next = (next + 1) % canvases.size();
  }
  state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_DrawTextWarmManyFonts);

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * 4;
}

// One line of Latin, Thai and Chinese drawn at every height from 6 to 400 pixels, as a zoom
// would, twice: reports the faces left open and how much the resident set grew in each sweep
// (a bounded cache grows in the first sweep only).
void BM_DrawTextEveryHeight(benchmark::State& state) {
  const char16_t* line = u"Translate \u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22 \u4E2D\u6587";
  auto sweep = [line] {
    const long before = ResidentKiB();
    for (LONG height = 6; height <= 400; ++height)
      benchmark::DoNotOptimize(Canvas(u"Tahoma", -height).Draw(DT_SINGLELINE, line));
    return static_cast<double>(ResidentKiB() - before) / 1024.0;
  };
  for (auto _ : state) {
    state.PauseTiming();
    win::detail::RunResetHooks();
    state.ResumeTiming();
    state.counters["rss_growth_MiB"] = sweep();
    state.counters["rss_growth_again_MiB"] = sweep();
    state.counters["open_faces"] = static_cast<double>(win::detail::text::OpenFaceCount());
  }
}
BENCHMARK(BM_DrawTextEveryHeight)->Unit(benchmark::kMillisecond)->Iterations(1);

// The first use of a face: fontconfig's sorted list, opening the files and the first rendering.
void BM_FirstDrawWithNewFont(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    win::detail::RunResetHooks();
    state.ResumeTiming();
    Canvas canvas(u"Tahoma");
    benchmark::DoNotOptimize(canvas.Draw(DT_SINGLELINE));
  }
}
BENCHMARK(BM_FirstDrawWithNewFont)->Unit(benchmark::kMillisecond);

}  // namespace
