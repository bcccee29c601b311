// Drawing on a 713 x 534 surface, each beside a memset or memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/base/reset.h"
#include "platform/gdi/blend_spans.h"
#include "platform/gdi/gdi.h"

namespace {

using namespace win;

// Times GDI drawing calls against raw memory writes covering the same number of bytes. The GDI
// benchmarks draw through memory DCs that are built before the timed loop and torn down after it,
// so only the call itself is measured. The span benchmarks go below the DCs: RunBlendLoop hands
// plain pixel vectors to one blend implementation, chosen by the benchmark's argument. All of them
// report through SetBytesProcessed with the same kBytes, which makes their rates directly
// comparable.
constexpr int kWidth = 713;
constexpr int kHeight = 534;
// Four bytes per pixel: 713 * 534 = 380742 pixels, or 1522968 bytes. The cast comes first so that
// the product is computed in size_t.
constexpr std::size_t kBytes = static_cast<std::size_t>(kWidth) * kHeight * 4;

// A memory DC holding a 32-bpp bitmap of the benchmark size.
struct MemoryDc {
  // Members are initialised in declaration order, and SelectObject needs both the DC and the
  // bitmap, so old has to stay last.
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  ~MemoryDc() {
    // GDI does not delete a bitmap that is still selected into a DC, so the former one goes back
    // in first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

void SetBytesProcessed(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(kBytes));
}

void BM_Memset(benchmark::State& state) {
  std::vector<std::uint8_t> buffer(kBytes);
  int value = 0;
  for (auto _ : state) {
    // The changing value gives each pass different bytes to write; memset uses only its low byte,
    // so it wraps after 256 passes.
    std::memset(buffer.data(), ++value, kBytes);
    benchmark::ClobberMemory();
  }
  SetBytesProcessed(state);
}
BENCHMARK(BM_Memset);

void BM_Memcpy(benchmark::State& state) {
  std::vector<std::uint8_t> source(kBytes, 1);
  std::vector<std::uint8_t> dest(kBytes);
  for (auto _ : state) {
    std::memcpy(dest.data(), source.data(), kBytes);
    benchmark::ClobberMemory();
  }
  SetBytesProcessed(state);
}
BENCHMARK(BM_Memcpy);

void BM_FillRect(benchmark::State& state) {
  MemoryDc target;
  HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
  RECT all{0, 0, kWidth, kHeight};
  for (auto _ : state) {
    FillRect(target.dc, &all, brush);
    benchmark::ClobberMemory();
  }
  DeleteObject(brush);
  SetBytesProcessed(state);
}
BENCHMARK(BM_FillRect);

void BM_BitBlt(benchmark::State& state) {
  MemoryDc source;
  MemoryDc target;
  for (auto _ : state) {
    BitBlt(target.dc, 0, 0, kWidth, kHeight, source.dc, 0, 0, SRCCOPY);
    benchmark::ClobberMemory();
  }
  SetBytesProcessed(state);
}
BENCHMARK(BM_BitBlt);

// Per-pixel alpha with a mix of opaque, transparent and partly transparent pixels.
void BM_AlphaBlendPerPixel(benchmark::State& state) {
  BITMAPINFO info{};
  info.bmiHeader.biWidth = kWidth;
  // A negative height makes the DIB top-down, with row 0 first in memory.
  info.bmiHeader.biHeight = -kHeight;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* pixels = static_cast<std::uint32_t*>(bits);
  for (int i = 0; i < kWidth * kHeight; ++i) {
    std::uint32_t alpha = (i % 3 == 0) ? 255 : (i % 3 == 1) ? 0 : 128;
    // AC_SRC_ALPHA expects premultiplied colour, so no channel may exceed its alpha. Blue is half
    // the alpha here: the three cases give 0xFF00007F, 0x00000000 and 0x80000040, a third of the
    // pixels each.
    pixels[i] = (alpha << 24) | (alpha / 2);
  }
  HDC source = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(source, dib);
  MemoryDc target;
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  for (auto _ : state) {
    AlphaBlend(target.dc, 0, 0, kWidth, kHeight, source, 0, 0, kWidth, kHeight, blend);
    benchmark::ClobberMemory();
  }
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(dib);
  SetBytesProcessed(state);
}
BENCHMARK(BM_AlphaBlendPerPixel);

void BM_AlphaBlendConstant(benchmark::State& state) {
  MemoryDc source;
  MemoryDc target;
  // With no AC_SRC_ALPHA flag the source's own alpha is ignored, and 128 of 255 weighs the whole
  // source at about one half.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 128, 0};
  for (auto _ : state) {
    AlphaBlend(target.dc, 0, 0, kWidth, kHeight, source.dc, 0, 0, kWidth, kHeight, blend);
    benchmark::ClobberMemory();
  }
  SetBytesProcessed(state);
}
BENCHMARK(BM_AlphaBlendConstant);

// The blending loops alone on the benchmark's pixels, by implementation (0 plain, 1 SSE2,
// 2 AVX2): per-pixel alpha over the destination, then a constant-alpha mix.
template <class Loop>
void RunBlendLoop(benchmark::State& state, const std::vector<std::uint32_t>& source, Loop loop) {
  // The argument becomes the kernel unchecked, so the Arg values registered below must match the
  // BlendKernel values.
  const auto kernel = static_cast<detail::BlendKernel>(state.range(0));
  std::vector<std::uint32_t> dest(kBytes / 4, 0x00808080);
  for (auto _ : state) {
    // The loop returns false when it cannot run the requested kernel. The run is then reported as
    // an error and left at once, instead of timing calls that do no blending.
    if (!loop(kernel, dest.data(), source.data(), dest.size())) {
      state.SkipWithError("the processor lacks this implementation");
      break;
    }
    benchmark::ClobberMemory();
  }
  SetBytesProcessed(state);
}

void BM_BlendOverSpan(benchmark::State& state) {
  std::vector<std::uint32_t> source(kBytes / 4);
  for (std::size_t i = 0; i < source.size(); ++i) {
    const std::uint32_t alpha = (i % 3 == 0) ? 255 : (i % 3 == 1) ? 0 : 128;
    // The same pixel pattern as in BM_AlphaBlendPerPixel, so the gap between the two results
    // reflects what AlphaBlend does around the loop.
    source[i] = (alpha << 24) | (alpha / 2);
  }
  RunBlendLoop(state, source, [](auto kernel, auto* dst, const auto* src, std::size_t n) {
    return detail::BlendOverSpanWith(kernel, dst, src, n, 255);
  });
}
BENCHMARK(BM_BlendOverSpan)->Arg(0)->Arg(1)->Arg(2);

void BM_BlendMixSpan(benchmark::State& state) {
  const std::vector<std::uint32_t> source(kBytes / 4, 0x00204060);
  RunBlendLoop(state, source, [](auto kernel, auto* dst, const auto* src, std::size_t n) {
    return detail::BlendMixSpanWith(kernel, dst, src, n, 128);
  });
}
BENCHMARK(BM_BlendMixSpan)->Arg(0)->Arg(1)->Arg(2);

void BM_GradientFill(benchmark::State& state) {
  MemoryDc target;
  ULONG mode = static_cast<ULONG>(state.range(0));
  // TRIVERTEX colours are 16 bits wide with the intensity in the high byte: red runs from 0xFF00
  // (255) to 0, green from 0x8000 (128) to 0x4000 (64), and blue from 0 to 0xFF00.
  TRIVERTEX v[2] = {{0, 0, 0xFF00, 0x8000, 0, 0}, {kWidth, kHeight, 0, 0x4000, 0xFF00, 0}};
  // The rectangle names its two corners by their index in v, not by coordinates.
  GRADIENT_RECT mesh{0, 1};
  for (auto _ : state) {
    GradientFill(target.dc, v, 2, &mesh, 1, mode);
    benchmark::ClobberMemory();
  }
  SetBytesProcessed(state);
}
BENCHMARK(BM_GradientFill)->Arg(GRADIENT_FILL_RECT_H)->Arg(GRADIENT_FILL_RECT_V);

}  // namespace
