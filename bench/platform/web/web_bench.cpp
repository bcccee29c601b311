// The web browser control: navigating to a local page of about 20 KB (an ordinary page of a
// layout table, menus, paragraphs, a data table, a floated box, a list and an image) until it is
// painted in a 640 x 480 control, one repaint of it, and a speech page in an 18 x 18 speaker,
// the first time in the process (the renderer's start) and then again; a page that tiles a
// small image with a huge background size, by that size; and hostile pages (sheets that import
// themselves, @media nested 14000 deep, a border of huge dashes, tables of millions of columns,
// a selector of 20000 parts, a wide row over many rows): the time to lay them out and paint them
// and the resident memory they take. Crowded pages (thousands of floats, of positioned boxes on
// their own levels, of list items, tables nested around long text, table parts without their
// table): the CPU time to build and lay one out, to lay it out again (as each arriving picture
// does) and to paint it again. Pages of plain text near the page size limit, a small one whose
// style puts many words before each paragraph, and one whose 20 paragraphs each show a title of
// 52 KB; small pages whose style the renderer would copy into each of thousands of elements (a
// value of 200 KB, or many references to a variable, applied to each; a value of 200 KB that each
// inherits; thousands of rules each), or into its sheet for each of thousands of selectors: the
// time to show them and the memory they hold while shown.
// Hostile pictures (image data far past what their rows need, JPEGs of many scans, GIFs that
// clear their code table again and again) and a page of 70 large pictures: the CPU time to decode
// them and the memory the page holds. Pages of hostile pictures from a loopback server (pictures
// without end, pictures past the page's pixels, progressive JPEGs of 4 MB): the time until the
// page settles and the memory it takes at its peak and after it has gone.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/net/net_testing.h"
#include "platform/system/code_pages.h"
#include "platform/testing/testing.h"
#include "platform/web/html_guard.h"
#include "platform/web/image_decode.h"
#include "platform/web/page.h"
#include "platform/web/web_browser.h"
#include "platform/web/web_testing.h"
#include "platform/window/window.h"
#include "tests/platform/web/image_files.h"
#include "tests/platform/web/page_canvas.h"
#include "tests/platform/web/sample_pages.h"
#include "tests/support/loopback_http_server.h"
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

struct HostilePicture {
  const char* name;
  std::string bytes;
};

// Bytes of a fixed pseudo-random sequence: a picture of them compresses badly.
std::vector<std::uint8_t> Noise(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  std::uint32_t state = 12345;
  for (std::uint8_t& byte : bytes) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<std::uint8_t>(state >> 16);
  }
  return bytes;
}

std::vector<web_test::Rgba> NoisePixels(int width, int height) {
  const std::vector<std::uint8_t> bytes = Noise(static_cast<std::size_t>(width) * height * 3);
  std::vector<web_test::Rgba> pixels(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = {bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2], 255};
  return pixels;
}

std::vector<web_test::Rgba> GreyPalette() {
  std::vector<web_test::Rgba> palette(256);
  for (int i = 0; i < 256; ++i)
    palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                  static_cast<std::uint8_t>(i), 255};
  return palette;
}

// Pictures within the byte limit of a page's picture whose decoding could cost far more than
// their size needs, and ordinary pictures of the largest size for comparison.
const HostilePicture& HostilePictureAt(std::size_t index) {
  static const HostilePicture pictures[] = {
      {"ordinary_png_2896x2896_of_noise", web_test::EncodePng(2896, 2896, NoisePixels(2896, 2896))},
      {"ordinary_jpeg_2896x2896_of_noise",
       web_test::EncodeJpeg(2896, 2896, NoisePixels(2896, 2896))},
      {"ordinary_gif_2896x2896_of_noise",
       web_test::EncodeGif(2896, 2896, Noise(2896u * 2896u), GreyPalette())},
      {"png_16x16_of_8000_mib_of_zeros", web_test::PngOfSurplusZeros(16, 16, 8000)},
      {"png_16x16_interlaced_of_8000_mib_of_zeros",
       web_test::PngOfSurplusZeros(16, 16, 8000, true)},
      {"png_2896x2896_of_zeros",
       web_test::EncodePng(2896, 2896, web_test::Fill(2896, 2896, {0, 0, 0, 0}))},
      {"jpeg_8192x1024_of_500_empty_scans", web_test::ProgressiveJpegOfEmptyScans(8192, 1024, 499)},
      {"jpeg_8192x1024_of_500_scans_restarting_every_block",
       web_test::ProgressiveJpegOfEmptyScans(8192, 1024, 499, 1)},
      {"jpeg_16x16_of_20000_empty_scans", web_test::ProgressiveJpegOfEmptyScans(16, 16, 19999)},
      {"jpeg_2896x2896_of_150_interleaved_scans",
       web_test::ProgressiveJpegOfDcRefinements(2896, 2896, 149)},
      {"gif_16x16_of_22_million_clear_codes", web_test::GifOfClearCodes(16, 16, 22000000)},
      {"gif_8192x1024_of_22_million_clear_codes", web_test::GifOfClearCodes(8192, 1024, 22000000)},
  };
  return pictures[index];
}

// The window thread's time to decode one picture, as a page's picture is decoded when it arrives.
void BM_HostilePictureDecode(benchmark::State& state) {
  const HostilePicture& picture = HostilePictureAt(static_cast<std::size_t>(state.range(0)));
  const std::span<const std::uint8_t> bytes(
      reinterpret_cast<const std::uint8_t*>(picture.bytes.data()), picture.bytes.size());
  bool decoded = false;
  for (auto _ : state)
    decoded = win::detail::web::DecodeImage(bytes).has_value();
  state.SetLabel(std::string(picture.name) + (decoded ? "" : " (refused)"));
  state.counters["file_kib"] = static_cast<double>(picture.bytes.size()) / 1024.0;
}
BENCHMARK(BM_HostilePictureDecode)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

// A page of 70 pictures of 2896 x 2896 transparent pixels (a file of 32 KB each): 70 files, or
// one file 70 times. Run each alone (--benchmark_filter=.../<0 or 1>) for a peak resident set of
// its own.
void BM_PageOf70LargePicturesUntilPainted(benchmark::State& state) {
  Browsers browsers;
  const bool one_file = state.range(0) != 0;
  const std::string picture =
      web_test::EncodePng(2896, 2896, web_test::Fill(2896, 2896, {0, 0, 0, 0}));
  std::string html = "<body style='margin:0'>";
  for (int i = 0; i < 70; ++i) {
    const std::string name = one_file ? "p.png" : "p" + std::to_string(i) + ".png";
    if (!one_file || i == 0)
      browsers.Write(name, picture);
    html += "<img src='" + name + "' width=8 height=8>";
  }
  const std::u16string page = browsers.Write("pictures.html", html);
  const HWND browser = browsers.Create(640, 480);
  // Resident sets without the freed memory that the allocator keeps: what the page holds.
  malloc_trim(0);
  const double resident_before = test_support::ResidentMib();
  for (auto _ : state)
    Browsers::NavigateAndPaint(browser, page);
  malloc_trim(0);
  state.SetLabel(one_file ? "one_file_70_times" : "70_files");
  state.counters["resident_growth_mib"] = test_support::ResidentMib() - resident_before;
  state.counters["peak_resident_mib"] = test_support::PeakResidentMib();
}
BENCHMARK(BM_PageOf70LargePicturesUntilPainted)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Pages of pictures as a hostile server sends them over loopback to the advertisement panel or
// the popup: 64 pictures without end (a PNG header, then bytes as long as they are taken), 64 of
// 8 MiB whose header says 4096 x 4096, and 60 progressive JPEGs of 4 MB. The server runs in a
// process of its own, as a real one would, so that the bytes it serves are not counted here. The
// wall time until the page has settled, this process's CPU time for it, the most bytes the page's
// downloads held at once, the process's peak resident set and what it still holds once the
// browser has gone. Run each alone (--benchmark_filter=.../<index>) for a peak of its own.
test_support::CannedReply HostilePictureReply(std::size_t kind) {
  if (kind == 2)
    return test_support::CannedReply::Text(
        200, web_test::ProgressiveJpegOfDcRefinements(2896, 2896, 81), "image/jpeg");
  const int side = kind == 0 ? 16 : 4096;
  auto reply = test_support::CannedReply::Text(
      200, web_test::PngOfOneColour(side, side, {0, 0, 0, 255}).substr(0, 33), "image/png");
  reply.generated_body_bytes = kind == 0 ? std::numeric_limits<std::size_t>::max() : 8u << 20;
  reply.unannounced_length = kind == 0;
  return reply;
}

// A loopback server serving a page of `pictures` pictures from a process of its own.
class PictureServerProcess {
 public:
  PictureServerProcess(std::size_t kind, int pictures) {
    int pipe_fds[2] = {-1, -1};
    if (::pipe(pipe_fds) != 0)
      return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(pipe_fds[0]);
      Serve(kind, pictures, pipe_fds[1]);
    }
    ::close(pipe_fds[1]);
    char buffer[128];
    long length = 0;
    while ((length = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0)
      base_.append(buffer, static_cast<std::size_t>(length));
    ::close(pipe_fds[0]);
  }
  ~PictureServerProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  PictureServerProcess(const PictureServerProcess&) = delete;
  PictureServerProcess& operator=(const PictureServerProcess&) = delete;

  std::u16string PageAddress() const { return MultiByteToWide(base_ + "/page.html", CP_UTF8); }

 private:
  [[noreturn]] static void Serve(std::size_t kind, int pictures, int address_fd) {
    test_support::LoopbackHttpServer server;
    std::string html = "<body style='margin:0'>";
    const test_support::CannedReply picture = HostilePictureReply(kind);
    for (int i = 0; i < pictures; ++i) {
      const std::string path = "/p" + std::to_string(i);
      server.SetReply(path, picture);
      html += "<img src='" + path + "' width=8 height=8>";
    }
    server.SetReply("/page.html", test_support::CannedReply::Text(200, html, "text/html"));
    const std::string base = server.BaseUrl();
    if (::write(address_fd, base.data(), base.size()) < 0)
      ::_exit(1);
    ::close(address_fd);
    for (;;)
      ::pause();
  }

  pid_t pid_ = -1;
  std::string base_;
};

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_PageOfHostilePicturesOverLoopback(benchmark::State& state) {
  const std::size_t kind = static_cast<std::size_t>(state.range(0));
  const char* const names[] = {"64_pictures_without_end", "64_pictures_of_8_mib_4096x4096",
                               "60_progressive_jpegs_of_4_mb"};
  const PictureServerProcess server(kind, kind == 2 ? 60 : 64);
  const std::u16string page = server.PageAddress();
  Browsers browsers;
  const HWND browser = browsers.Create(640, 480);
  const double resident_before = test_support::ResidentMib();
  double cpu = 0;
  for (auto _ : state) {
    const double cpu_start = ProcessCpuSeconds();
    WebBrowser_Navigate(browser, page.c_str());
    while (testing::BrowserBusy(browser)) {
      MSG msg{};
      if (GetMessageW(&msg, nullptr, 0, 0) <= 0)
        break;
      DispatchMessageW(&msg);
    }
    UpdateWindow(browser);
    cpu += ProcessCpuSeconds() - cpu_start;
  }
  state.SetLabel(names[kind]);
  state.counters["cpu_seconds"] = cpu / static_cast<double>(state.iterations());
  state.counters["most_download_mib"] =
      static_cast<double>(testing::MostAsyncDownloadBytesHeld()) / (1024.0 * 1024.0);
  state.counters["peak_resident_mib"] = test_support::PeakResidentMib();
  DestroyWindow(browser);
  testing::WaitForAsyncDownloadWorkers();
  state.counters["resident_after_mib"] = test_support::ResidentMib() - resident_before;
}
BENCHMARK(BM_PageOfHostilePicturesOverLoopback)
    ->DenseRange(0, 2)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

using web_test::Repeat;

std::string FloatsOfAStaircase(int count) {
  std::string page = "<body style='margin:0'><div style='width:700px'>";
  for (int i = 0; i < count; ++i)
    page += "<div style='float:" + std::string(i % 2 ? "left" : "right") +
            ";width:" + std::to_string(300 + i % 50) + "px;height:" + std::to_string(1 + i % 97) +
            "px'></div>";
  return page + "</div>";
}

std::string FloatsAfter(const std::string& before, int floats) {
  return "<body><div style='width:700px'>" + before +
         Repeat("<span style='float:left;width:1px;height:1px'></span>", floats);
}

std::string PositionedLevelsOverWords(int levels, int words) {
  std::string page = "<body>" + Repeat("w ", words);
  for (int i = 0; i < levels; ++i)
    page += "<div style='position:absolute;z-index:" + std::to_string(i) +
            ";width:5px;height:5px'></div>";
  return page;
}

struct CrowdedPage {
  const char* name;
  std::string html;
};

const CrowdedPage& CrowdedPageAt(std::size_t index) {
  static const CrowdedPage pages[] = {
      {"floated_boxes_19000", web_test::FloatedBoxesPage(19000)},
      {"floated_boxes_2000", web_test::FloatedBoxesPage(2000)},
      {"floats_of_a_staircase_1000", FloatsOfAStaircase(1000)},
      {"300_floats_after_a_line_of_8000_runs",
       FloatsAfter("<div style='white-space:nowrap'>" + Repeat("w ", 4000) + "</div>", 300)},
      {"100_floats_after_a_block_of_40000_runs",
       FloatsAfter("<div>" + Repeat("w ", 20000) + "</div>", 100)},
      {"tables_8_deep_around_40000_runs",
       "<body>" + Repeat("<table><tr><td>", 8) + Repeat("w ", 20000)},
      {"rows_without_cells_6_deep_around_40000_runs",
       "<body>" + Repeat("<div style='display:table-row'>", 6) + Repeat("w ", 20000)},
      {"numbered_list_of_19000_items", "<body><ol>" + Repeat("<li>x", 19000)},
      {"row_without_cells_of_40000_runs",
       "<body><div style='display:table-row'>" + Repeat("w ", 20000)},
      {"20000_cells_without_rows_between_words",
       "<body><div>" + Repeat("<span style='display:table-cell'>c</span>x", 20000)},
      {"1000_levels_of_positioned_boxes_over_40000_runs", PositionedLevelsOverWords(1000, 20000)},
      {"1_mib_of_words", "<html><body><p>" + Repeat("a ", 512000) + "</p>"},
  };
  return pages[index];
}
constexpr int kCrowdedPages = 12;

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A crowded page built from its guarded text, as the browser builds it.
class CrowdedPageFixture {
 public:
  explicit CrowdedPageFixture(const CrowdedPage& crowded)
      : html_(detail::web::GuardPage(crowded.html).html), page_bytes_(crowded.html.size()) {
    testing::ResetLayer();
  }
  ~CrowdedPageFixture() { testing::ResetLayer(); }

  std::unique_ptr<detail::web::Page> Build() {
    return std::make_unique<detail::web::Page>(
        detail::web::PageSource{html_, "http://pages.test/crowded.html", {}}, host_);
  }
  void Label(benchmark::State& state, const CrowdedPage& crowded,
             const detail::web::Page& page) const {
    state.SetLabel(crowded.name);
    state.counters["page_bytes"] = static_cast<double>(page_bytes_);
    state.counters["simplified"] = page.Simplified() ? 1 : 0;
  }

 private:
  std::string html_;
  std::size_t page_bytes_;
  detail::web::QuietHost host_;
};

// The CPU time of building the page and laying it out at 640 x 480 for the first time.
void BM_CrowdedPageBuiltAndLaidOut(benchmark::State& state) {
  const CrowdedPage& crowded = CrowdedPageAt(static_cast<std::size_t>(state.range(0)));
  CrowdedPageFixture fixture(crowded);
  std::unique_ptr<detail::web::Page> page;
  for (auto _ : state) {
    const double start = ThreadCpuSeconds();
    page = fixture.Build();
    page->Layout(640, 480);
    state.SetIterationTime(ThreadCpuSeconds() - start);
    state.PauseTiming();
    page.reset();
    state.ResumeTiming();
  }
  fixture.Label(state, crowded, *fixture.Build());
}
BENCHMARK(BM_CrowdedPageBuiltAndLaidOut)
    ->DenseRange(0, kCrowdedPages - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The CPU time of laying the page out again, at another width each time.
void BM_CrowdedPageLaidOutAgain(benchmark::State& state) {
  const CrowdedPage& crowded = CrowdedPageAt(static_cast<std::size_t>(state.range(0)));
  CrowdedPageFixture fixture(crowded);
  const std::unique_ptr<detail::web::Page> page = fixture.Build();
  page->Layout(640, 480);
  int width = 640;
  for (auto _ : state) {
    width = width == 640 ? 641 : 640;
    page->Layout(width, 480);
  }
  fixture.Label(state, crowded, *page);
}
BENCHMARK(BM_CrowdedPageLaidOutAgain)
    ->DenseRange(0, kCrowdedPages - 1)
    ->Unit(benchmark::kMillisecond);

// The CPU time of painting the laid-out page's first 640 x 480 pixels again.
void BM_CrowdedPagePaintedAgain(benchmark::State& state) {
  const CrowdedPage& crowded = CrowdedPageAt(static_cast<std::size_t>(state.range(0)));
  CrowdedPageFixture fixture(crowded);
  const std::unique_ptr<detail::web::Page> page = fixture.Build();
  detail::web::PageCanvas canvas(640, 480);
  canvas.Show(*page);
  for (auto _ : state)
    page->Draw(canvas.dc(), {0, 0, 640, 480}, {0, 0});
  fixture.Label(state, crowded, *page);
}
BENCHMARK(BM_CrowdedPagePaintedAgain)
    ->DenseRange(0, kCrowdedPages - 1)
    ->Unit(benchmark::kMillisecond);

const HostilePage& TextPageAt(std::size_t index) {
  static const HostilePage pages[] = {
      {"1_mib_of_words_in_a_paragraph", "<html><body><p>" + Repeat("a ", 512000) + "</p>", ""},
      {"1_mib_of_spaces_in_pre", "<html><body><pre>" + std::string(1 << 20, ' ') + "</pre>", ""},
      {"1_mib_of_chinese", "<html><body><p>" + Repeat("\xE4\xB8\xAD", 349000) + "</p>", ""},
      {"1_mib_of_comments", "<html><body>" + Repeat("<!---->", 149000), ""},
      {"500_words_before_each_of_1000_paragraphs",
       "<style>p::before{content:\"" + Repeat("a ", 500) + "\"}</style>" + Repeat("<p>x", 1000),
       ""},
      {"20_paragraphs_each_showing_its_title_of_52_kb",
       "<style>p::after{content:attr (title)}</style>" +
           Repeat("<p title='" + Repeat("a ", 26000) + "'>x</p>", 20),
       ""},
  };
  return pages[index];
}

// Shows the page in a browser and gives the memory it holds while shown. Run each page alone
// (--benchmark_filter=.../<index>) for a peak resident set of its own.
void ShowAndMeasure(benchmark::State& state, const HostilePage& shown) {
  Browsers browsers;
  const std::u16string page = browsers.Write("text.html", shown.html);
  const double resident_before = test_support::ResidentMib();
  const HWND browser = browsers.Create(640, 480);
  for (auto _ : state)
    Browsers::NavigateAndPaint(browser, page);
  state.SetLabel(shown.name);
  state.counters["page_bytes"] = static_cast<double>(shown.html.size());
  state.counters["resident_growth_mib"] = test_support::ResidentMib() - resident_before;
  state.counters["peak_resident_mib"] = test_support::PeakResidentMib();
}

// The memory a page of plain text holds while a browser shows it.
void BM_TextPageHeldWhileShown(benchmark::State& state) {
  ShowAndMeasure(state, TextPageAt(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_TextPageHeldWhileShown)
    ->DenseRange(0, 5)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

std::string Quoted200Kb() {
  return "\"" + std::string(200000, 'a') + "\"";
}

// `count` rules for paragraphs, each setting a property of its own.
std::string RulesOfTheirOwn(int count) {
  std::string rules;
  for (int i = 0; i < count; ++i)
    rules += "p{x-" + std::to_string(i) + ":1}";
  return rules;
}

// Small pages whose style the renderer would copy into each of their elements, or into its
// sheet once for each selector of a list.
const HostilePage& StyledPageAt(std::size_t index) {
  static const HostilePage pages[] = {
      {"200_kb_font_family_over_2000_paragraphs",
       "<style>p{font-family:" + Quoted200Kb() + "}</style>" + Repeat("<p>x", 2000), ""},
      {"16_references_to_a_4_kb_variable_over_2000_paragraphs",
       "<style>:root{--t:\"" + std::string(4000, 'a') +
           "\"} p{font-family:" + Repeat("var(--t) ", 16) + "}</style>" + Repeat("<p>x", 2000),
       ""},
      {"200_kb_background_taken_over_by_2000_paragraphs",
       "<style>body{background-image:url(" + Quoted200Kb() +
           ")} p{background-image:inherit}</style>" + Repeat("<p>x", 2000),
       ""},
      {"200_kb_list_image_inherited_by_2000_items",
       "<style>ul{list-style-image:url(" + Quoted200Kb() + ")}</style><ul>" + Repeat("<li>x", 2000),
       ""},
      {"200_kb_declarations_for_each_of_5000_selectors",
       "<style>" + Repeat("p,", 5000) + "p{font-family:" + Quoted200Kb() + "}</style><p>x", ""},
      {"2000_rules_of_their_own_over_2000_paragraphs",
       "<style>" + RulesOfTheirOwn(2000) + "</style>" + Repeat("<p>x", 2000), ""},
  };
  return pages[index];
}

// The memory a page of such a style holds while a browser shows it, and the time to show it.
void BM_StyledPageHeldWhileShown(benchmark::State& state) {
  ShowAndMeasure(state, StyledPageAt(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_StyledPageHeldWhileShown)
    ->DenseRange(0, 5)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
