// Cutting a large reply of the translation service and encoding a large text for the speech
// player.
#include <benchmark/benchmark.h>

#include <string>

#include "core/reply_cutter.h"
#include "core/url_encode.h"

namespace {

// A reply of about `bytes` code units: many translated sentences, a romanisation and a
// dictionary, as a long text would bring back.
std::u16string LargeReply(std::size_t bytes) {
  const std::u16string piece =
      u"<span title=\"Some source sentence.\" "
      u"onmouseover=\"this.style.backgroundColor='#ebeff9'\" " +
      std::u16string(core::kTranslationMarker) +
      u"Ein &quot;übersetzter&quot; Satz &amp; mehr?<br></span>";
  std::u16string reply = u"<html><body><div id=gt-res-content><span id=result_box>";
  while (reply.size() < bytes * 3 / 4)
    reply += piece;
  reply += u"</span></div><div>" + std::u16string(core::kRomanisationMarker);
  while (reply.size() < bytes * 7 / 8)
    reply += u"ni hao  shi jie &#39; ";
  reply += u"</div><h3>Dictionary</h3><ol><li>noun<div><div>";
  while (reply.size() < bytes)
    reply += u"house</div><div>";
  reply += u"home</div></div></li></ol></body></html>";
  return reply;
}

void BM_CutReply200KB(benchmark::State& state) {
  const std::u16string reply = LargeReply(200 * 1024);
  for (auto _ : state) {
    core::CutReplyTexts texts = core::CutReply(reply);
    benchmark::DoNotOptimize(texts);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(reply.size() * 2));
}
BENCHMARK(BM_CutReply200KB)->Unit(benchmark::kMillisecond);

// One megabyte of mixed text: ASCII, two- and three-byte characters and surrogate pairs.
void BM_UrlEncodeUtf8_1MB(benchmark::State& state) {
  const std::u16string unit = u"Hello, wörld! 中文字符 \U0001F600 ";
  std::u16string text;
  while (text.size() * 2 < 1024 * 1024)
    text += unit;
  for (auto _ : state) {
    std::u16string encoded = core::UrlEncodeUtf8(text);
    benchmark::DoNotOptimize(encoded);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size() * 2));
}
BENCHMARK(BM_UrlEncodeUtf8_1MB)->Unit(benchmark::kMillisecond);

}  // namespace
