// Converting a 1 MB text between UTF-16 and UTF-8, code page 936 and code page 1252, each with
// its measuring call and its converting call.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/system/code_pages.h"

namespace {

// Builds a text of at least 2^19 UTF-16 units and times its conversion in both directions. Whole
// pieces are appended, so the length slightly overshoots: 11651 pieces of 45 units give 524295.
// Code page 1252 has no Chinese characters and gets the ASCII sentence; the others get the mixed
// piece, whose 11 units become 19 bytes in UTF-8 and 15 in code page 936. Both directions report
// the bytes of their input.
std::u16string SampleText(bool ascii_only) {
  const std::u16string piece = ascii_only ? u"The quick brown fox jumps over the lazy dog. "
                                          : u"\u7ffb\u8bd1 text \u4e2d\u6587 ";
  std::u16string text;
  while (text.size() < (1u << 19))
    text += piece;
  return text;
}

void BM_WideToMultiByte(benchmark::State& state) {
  const auto code_page = static_cast<win::UINT>(state.range(0));
  const std::u16string text = SampleText(code_page == 1252);
  std::string out;
  for (auto _ : state) {
    // A null destination of size 0 only asks for the length needed. Since the text's length is
    // passed explicitly, no terminator is counted.
    const int size = win::WideCharToMultiByte(
        code_page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    // The string keeps its capacity between passes, so later passes do not allocate again.
    out.resize(static_cast<std::size_t>(size));
    win::WideCharToMultiByte(code_page, 0, text.data(), static_cast<int>(text.size()), out.data(),
                             size, nullptr, nullptr);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size() * 2));
}
BENCHMARK(BM_WideToMultiByte)->Arg(65001)->Arg(936)->Arg(1252);

void BM_MultiByteToWide(benchmark::State& state) {
  const auto code_page = static_cast<win::UINT>(state.range(0));
  // The input is made by the opposite conversion, outside the timed loop.
  const std::string bytes = win::WideToMultiByte(SampleText(code_page == 1252), code_page);
  std::u16string out;
  for (auto _ : state) {
    const int size = win::MultiByteToWideChar(code_page, 0, bytes.data(),
                                              static_cast<int>(bytes.size()), nullptr, 0);
    out.resize(static_cast<std::size_t>(size));
    win::MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(),
                             size);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_MultiByteToWide)->Arg(65001)->Arg(936)->Arg(1252);

}  // namespace
