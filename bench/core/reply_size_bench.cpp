// A translation whose reply is large, in the window's real panes on the headless layer: one piece
// of translation of the given size and the end marker, as a server may send. Up to the
// translation's size limit the reply is taken in (its cost is the panes' and the history's);
// past it the exchange is given up when the reply announces its size, so a larger reply costs
// no more. peak_rss_mib is the process's high-water mark after the run (the sizes run smallest
// first).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/platform_services.h"
#include "core/shared_state.h"
#include "core/text_panes.h"
#include "core/translation_client.h"
#include "platform/controls/edit/system_classes.h"
#include "platform/system/code_pages.h"
#include "platform/testing/testing.h"
#include "platform/window/window.h"
#include "tests/core/core_fakes.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/process_memory.h"

namespace {

// The service's page: one piece of `size` bytes in all, cut as a translation.
std::string PageOfSize(std::size_t size) {
  const std::string head = "<div><span onmouseout=\"this.style.backgroundColor='#fff'\">";
  const std::string tail = "</span></div>";
  std::string page = head;
  page.append(size - head.size() - tail.size(), 'x');
  return page + tail;
}

// Past the limit the reply is refused on the size it announces, so its content does not matter:
// the server streams filler then, which keeps its own memory out of the figures.
test_support::CannedReply ReplyOfSize(std::size_t size) {
  if (size > core::kTranslationLimits.max_reply_bytes) {
    test_support::CannedReply filler;
    filler.generated_body_bytes = size;
    return filler;
  }
  return test_support::CannedReply::Text(200, PageOfSize(size), "text/html; charset=UTF-8");
}

void BM_TranslationReplyOfSize(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  win::testing::ResetLayer();
  win::RegisterSystemControlClasses();
  win::WNDCLASSEXW wc;
  wc.lpfnWndProc = win::DefWindowProcW;
  wc.lpszClassName = u"BenchPaneArea";
  win::RegisterClassExW(&wc);
  const win::HWND area =
      win::CreateWindowExW(0, u"BenchPaneArea", u"", win::WS_POPUP | win::WS_VISIBLE, 0, 0, 740,
                           460, nullptr, nullptr, nullptr, nullptr);
  core::SharedState shared;
  shared.hEditSource = core::CreateTextBox(area, 0, 0, 360, 200);
  shared.hEditResult = core::CreateTextBox(area, 370, 0, 360, 200);
  shared.hEditRoman = core::CreateTextBox(area, 0, 210, 360, 100);
  shared.hEditDict = core::CreateTextBox(area, 370, 210, 360, 100);
  shared.sLangFrom = u"en";
  shared.sLangInto = u"de";
  shared.bCacheOn = true;

  test_support::LoopbackHttpServer server;
  server.SetReply("/translate_t", ReplyOfSize(size));
  core::ServiceAddresses addresses;
  addresses.web_host = win::MultiByteToWide(server.BaseUrl(), win::CP_UTF8);
  core::testing::FakeTranslatorHost host;
  core::EditPaneTexts panes;
  core::XmlHttpClient http;
  core::testing::FakeFileSystem files;
  core::PlatformSystemServices system;
  core::TranslationClient client(shared, host, {panes, http, files, system}, addresses);
  core::SetTextBoxText(shared.hEditSource, u"hello");
  for (auto _ : state)
    client.fanYi(false);
  const bool taken = !core::GetTextBoxText(shared.hEditResult).empty();
  if (taken != (size <= core::kTranslationLimits.max_reply_bytes))
    state.SkipWithError("the size limit did not decide");
  state.counters["taken"] = taken ? 1 : 0;
  state.counters["peak_rss_mib"] = test_support::PeakResidentMib();
  server.Stop();
  win::testing::ResetLayer();
}
BENCHMARK(BM_TranslationReplyOfSize)
    ->Arg(64 << 10)
    ->Arg(1 << 20)
    ->Arg((1 << 20) + 1)
    ->Arg(8 << 20)
    ->Arg(64 << 20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
