// The web browser control: navigating to a local page of about 20 KB (an ordinary page of a
// layout table, menus, paragraphs, a data table, a floated box, a list and an image) until it is
// painted in a 640 x 480 control, one repaint of it, and a speech page in an 18 x 18 speaker,
// the first time in the process (the renderer's start) and then again.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/system/code_pages.h"
#include "platform/testing/testing.h"
#include "platform/web/web_browser.h"
#include "platform/window/window.h"
#include "tests/platform/web/image_files.h"
#include "tests/platform/web/sample_pages.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

using namespace win;

constexpr char kSpeechPage[] =
    "<html><head><base target='_blank' href='http://127.0.0.1:5000'></head><body scroll=no "
    "leftmargin=0   topmargin=0   style=border-width=0;border-style:none><object "
    "classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" codebase=\"http://127.0.0.1:5000/pub/"
    "shockwave/cabs/flash/swflash.cab#version=5,0,0,0\" width=\"18\" height=\"18\" "
    "id=\"input_tts_flash\"><param value=\"http://127.0.0.1:5000/translate/sound_player2.swf\" "
    "name=\"movie\"/><param value=\"sound_name=translate_tts%3Fq%3DHello%26tl%3Den&sound_name_cb="
    "_inputTTSSoundFile\" name=\"flashvars\"/><param value=\"transparent\" name=\"wmode\"/><param "
    "value=\"always\" name=\"allowScriptAccess\"/></object></body></html>\r\n";

class Browsers {
 public:
  Browsers() {
    testing::ResetLayer();
    RegisterWebBrowserClass();
    WNDCLASSEXW wc;
    wc.lpfnWndProc = &DefWindowProcW;
    wc.lpszClassName = u"BenchHost";
    RegisterClassExW(&wc);
    host_ = CreateWindowExW(0, u"BenchHost", u"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                            800, 600, nullptr, nullptr, nullptr, nullptr);
    std::ofstream(folder_.File("logo.png"), std::ios::binary)
        << web_test::EncodePng(120, 30, web_test::Fill(120, 30, {40, 80, 160, 255}));
  }
  ~Browsers() { testing::ResetLayer(); }

  HWND Create(int width, int height) {
    return CreateWindowExW(0, WC_WEBBROWSERW, u"", WS_CHILD | WS_VISIBLE, 0, 0, width, height,
                           host_, nullptr, nullptr, nullptr);
  }
  std::u16string Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_.File(name), std::ios::binary) << bytes;
    return MultiByteToWide(folder_.File(name), CP_UTF8);
  }
  static void NavigateAndPaint(HWND browser, const std::u16string& page) {
    WebBrowser_Navigate(browser, page.c_str());
    UpdateWindow(browser);
  }

 private:
  HWND host_;
  test_support::ScopedTempDir folder_;
};

// Runs first: the first page of the process starts the renderer (its default style, the fonts).
void BM_FirstSpeechPageOfTheProcess(benchmark::State& state) {
  for (auto _ : state) {
    Browsers browsers;
    const std::u16string page = browsers.Write("soun(0).tmp", kSpeechPage);
    const auto start = std::chrono::steady_clock::now();
    const HWND speaker = browsers.Create(18, 18);
    Browsers::NavigateAndPaint(speaker, page);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_FirstSpeechPageOfTheProcess)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_SpeechPageInASpeaker(benchmark::State& state) {
  Browsers browsers;
  const std::u16string page = browsers.Write("soun(0).tmp", kSpeechPage);
  const HWND speaker = browsers.Create(18, 18);
  for (auto _ : state)
    Browsers::NavigateAndPaint(speaker, page);
}
BENCHMARK(BM_SpeechPageInASpeaker)->Unit(benchmark::kMicrosecond);

void BM_NavigateToA20KbLocalPageUntilPainted(benchmark::State& state) {
  Browsers browsers;
  const std::string html = web_test::OrdinaryPage();
  const std::u16string page = browsers.Write("page.html", html);
  const HWND browser = browsers.Create(640, 480);
  for (auto _ : state)
    Browsers::NavigateAndPaint(browser, page);
  state.counters["page_bytes"] = static_cast<double>(html.size());
}
BENCHMARK(BM_NavigateToA20KbLocalPageUntilPainted)->Unit(benchmark::kMillisecond);

void BM_RepaintOfThe20KbPage(benchmark::State& state) {
  Browsers browsers;
  const std::u16string page = browsers.Write("page.html", web_test::OrdinaryPage());
  const HWND browser = browsers.Create(640, 480);
  Browsers::NavigateAndPaint(browser, page);
  for (auto _ : state) {
    InvalidateRect(browser, nullptr, FALSE);
    UpdateWindow(browser);
  }
}
BENCHMARK(BM_RepaintOfThe20KbPage)->Unit(benchmark::kMillisecond);

}  // namespace
