// The web browser control: navigating to a local page of about 20 KB (an ordinary page of a
// layout table, menus, paragraphs, a data table, a floated box, a list and an image) until it is
// painted in a 640 x 480 control, one repaint of it, and a speech page in an 18 x 18 speaker,
// the first time in the process (the renderer's start) and then again; a page that tiles a
// small image with a huge background size, by that size; and hostile pages (sheets that import
// themselves, @media nested 14000 deep, a border of huge dashes, tables of millions of columns,
// a selector of 20000 parts, a wide row over many rows): the time to lay them out and paint them
// and the resident memory they take.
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
#include "tests/support/process_memory.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

using namespace win;

std::string SpeechPage() {
  return web_test::SpeechPage("http://127.0.0.1:5000", "Hello", "en");
}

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
    const std::u16string page = browsers.Write("soun(0).tmp", SpeechPage());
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
  const std::u16string page = browsers.Write("soun(0).tmp", SpeechPage());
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

// A 2 x 2 image repeated over a 640 x 480 box with each tile the benchmark's argument in pixels.
// Run it alone (--benchmark_filter) for a peak resident set of its own.
void BM_HugeTiledBackgroundUntilPainted(benchmark::State& state) {
  Browsers browsers;
  browsers.Write("tile.png", web_test::EncodePng(2, 2, web_test::Fill(2, 2, {200, 40, 40, 255})));
  const std::string size = std::to_string(state.range(0)) + "px";
  const std::u16string page = browsers.Write("tiled.html",
                                             "<body style='margin:0'><div style='height:480px;"
                                             "background:url(tile.png) repeat;background-size:" +
                                                 size + " " + size + "'></div>");
  const HWND browser = browsers.Create(640, 480);
  const double resident_before = test_support::ResidentMib();
  for (auto _ : state)
    Browsers::NavigateAndPaint(browser, page);
  state.counters["resident_growth_mib"] = test_support::ResidentMib() - resident_before;
  state.counters["peak_resident_mib"] = test_support::PeakResidentMib();
}
BENCHMARK(BM_HugeTiledBackgroundUntilPainted)
    ->Arg(16)
    ->Arg(2000)
    ->Arg(20000)
    ->Arg(50000)
    ->Arg(65536)
    ->Unit(benchmark::kMillisecond);

struct HostilePage {
  const char* name;
  std::string html;
  std::string sheet;  // s.css beside the page, when not empty
};

const HostilePage& HostilePageAt(std::size_t index) {
  static const HostilePage pages[] = {
      {"self_importing_sheet", "<link rel=stylesheet href=s.css><p>x", "@import url(s.css);"},
      {"media_nested_14000_deep", "<style>" + web_test::Repeat("@media{", 14000) + "</style><p>x",
       ""},
      {"border_of_huge_dashes", "<div style='border:700000000px dashed red'>x</div>", ""},
      {"four_tables_of_5000000_columns",
       web_test::Repeat("<table><tr><td colspan=5000000>x</td></tr></table>", 4), ""},
      {"selector_of_20000_parts",
       "<style>" + web_test::Repeat("div ", 20000) + "{color:red}</style>x", ""},
      {"wide_row_over_199_rows",
       "<table><tr><td colspan=1000>w" + web_test::Repeat("<tr><td>x", 199) + "</table>", ""},
  };
  return pages[index];
}

// Run each page alone (--benchmark_filter=.../<index>) for a peak resident set of its own.
void BM_HostilePageUntilPainted(benchmark::State& state) {
  Browsers browsers;
  const HostilePage& hostile = HostilePageAt(static_cast<std::size_t>(state.range(0)));
  if (!hostile.sheet.empty())
    browsers.Write("s.css", hostile.sheet);
  const std::u16string page = browsers.Write("hostile.html", hostile.html);
  const HWND browser = browsers.Create(640, 480);
  const double resident_before = test_support::ResidentMib();
  for (auto _ : state)
    Browsers::NavigateAndPaint(browser, page);
  state.SetLabel(hostile.name);
  state.counters["resident_growth_mib"] = test_support::ResidentMib() - resident_before;
  state.counters["peak_resident_mib"] = test_support::PeakResidentMib();
}
BENCHMARK(BM_HostilePageUntilPainted)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
