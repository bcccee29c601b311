// Shows browsers for looking at them (not a test): a window with two speakers beside labels
// (speech pages of a loopback translation service on this machine, which answer a click with a
// short tone), a 710 x 60 panel and a 340 x 200 page with a scroll bar.
//   platform_web_demo [seconds]   (default 30; under X11 when $DISPLAY is set)
//   platform_web_demo --png FILE  (headless: writes the window as drawn, then ends)
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/backend/x11/display_backend.h"
#include "platform/gdi/gdi.h"
#include "platform/system/code_pages.h"
#include "platform/testing/testing.h"
#include "platform/text/text.h"
#include "platform/web/web_browser.h"
#include "platform/window/window.h"
#include "tests/platform/web/image_files.h"
#include "tests/platform/web/sample_pages.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/scoped_temp_dir.h"
#include "tools/translation_service/service_routes.h"

namespace {

using namespace win;

// The sound's address travels as one value inside flashvars, so its own "?", "=" and "&" are
// percent-escaped; a bare "&" would end the value early. For "Bonjour" and "fr" the value decodes
// to translate_tts?q=Bonjour&tl=fr, a reference relative to the service's address. Text and
// language are inserted as they stand, so they must already suit both the markup and the escaped
// value.
std::string SpeechPage(const std::string& base, const std::string& text, const std::string& lang) {
  return "<html><head><base target='_blank' href='" + base +
         "'></head><body scroll=no leftmargin=0   topmargin=0   "
         "style=border-width=0;border-style:none><object "
         "classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" width=\"18\" height=\"18\" "
         "id=\"input_tts_flash\"><param value=\"" +
         base +
         "/translate/sound_player2.swf\" name=\"movie\"/><param value=\"sound_name="
         "translate_tts%3Fq%3D" +
         text + "%26tl%3D" + lang +
         "&sound_name_cb=_inputTTSSoundFile\" name=\"flashvars\"/></object></body></html>\r\n";
}

// The image is named without a folder, so logo.png must lie beside the file this page is written
// to. The bytes at the end are UTF-8 for a Chinese and a Hebrew word, which puts both scripts on
// one line.
constexpr char kPanel[] =
    "<html><body scroll=no style='margin:0;background:#dfe8f6;font:13px Tahoma'>"
    "<table width=100% height=60 cellspacing=0><tr><td width=70 align=center>"
    "<img src='logo.png' width=48 height=48></td><td><b style='font-size:16px;color:#235'>"
    "Lingvaro</b><br>Translate what you type, paste, open or copy. "
    "<a href='http://lingvaro.invalid/lingvaro-pc.html'>Product page</a></td>"
    "<td align=right style='color:#777;padding-right:8px'>\xE6\xAC\xA2\xE8\xBF\x8E "
    "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D</td></tr></table></body></html>";

LRESULT DemoProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint also marks the window as painted; without it and its EndPaint, WM_PAINT would
      // keep coming.
      const HDC dc = BeginPaint(hwnd, &paint);
      RECT client;
      GetClientRect(hwnd, &client);
      FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
      SetBkMode(dc, TRANSPARENT);
      // The last argument counts characters, so it must change with the text. The labels' heights,
      // 96 and 126, match the speakers placed at 94 and 124 in main.
      TextOutW(dc, 40, 96, u"Translation (speaker 0):", 24);
      TextOutW(dc, 40, 126, u"Source (speaker 1):", 19);
      EndPaint(hwnd, &paint);
      return 0;
    }
    // The timer and the close button end the program the same way, by making GetMessageW return 0
    // in main. The window is not destroyed here.
    case WM_TIMER:
    case WM_CLOSE:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
}

// Places a browser in the parent's client area and sends it to a page given as a UTF-8 path. The
// browser's class must have been registered before.
HWND Browser(HWND parent, int x, int y, int width, int height, const std::string& page) {
  const HWND browser = CreateWindowExW(0, WC_WEBBROWSERW, u"", WS_CHILD | WS_VISIBLE, x, y, width,
                                       height, parent, nullptr, nullptr, nullptr);
  // Set before navigating, so that it already holds while the first page loads.
  WebBrowser_SetSilent(browser, TRUE);
  WebBrowser_Navigate(browser, MultiByteToWide(page, CP_UTF8).c_str());
  return browser;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  // Asks for the file name too, since argv[2] is read later without another check.
  const bool png = first == "--png" && argc > 2;
  const int seconds = !png && argc > 1 ? std::atoi(argv[1]) : 30;
  // Drawing to a file needs no display, so the --png run also works where there is none.
  if (!png)
    InstallDisplayBackend();
  // Service and folder are locals of main because the pages use them for as long as the window is
  // shown: a click on a speaker asks the service for its sound.
  test_support::LoopbackHttpServer service;
  translation_service::InstallServiceRoutes(service, "0.0.0");
  test_support::ScopedTempDir folder;
  // The stream is a temporary that closes at the end of its statement, so the bytes are on file
  // before the path is handed to a browser.
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(folder.File(name), std::ios::binary) << bytes;
    return folder.File(name);
  };
  std::vector<web_test::Rgba> logo = web_test::Fill(48, 48, {40, 90, 170, 255});
  // Draws both diagonals in white: row 0 sets pixels 0 and 47, row 1 sets 49 and 94.
  for (int i = 0; i < 48; ++i)
    logo[i * 48 + i] = logo[i * 48 + 47 - i] = {255, 255, 255, 255};
  // Written before the panel is opened, as that page loads it.
  write("logo.png", web_test::EncodePng(48, 48, logo));

  RegisterWebBrowserClass();
  WNDCLASSEXW wc;
  wc.lpfnWndProc = &DemoProc;
  wc.lpszClassName = u"WebDemo";
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(IDC_ARROW));
  RegisterClassExW(&wc);
  const HWND window = CreateWindowExW(0, u"WebDemo", u"Browser control", WS_OVERLAPPEDWINDOW, 20,
                                      20, 760, 420, nullptr, nullptr, nullptr, nullptr);
  Browser(window, 20, 10, 710, 60, write("panel.html", kPanel));
  Browser(window, 220, 94, 18, 18,
          write("soun(0).tmp", SpeechPage(service.BaseUrl(), "Bonjour", "fr")));
  Browser(window, 220, 124, 18, 18,
          write("soun(1).tmp", SpeechPage(service.BaseUrl(), "Hello", "en")));
  Browser(window, 380, 90, 340, 200, write("page.html", web_test::OrdinaryPage()));
  ShowWindow(window, SW_SHOWNORMAL);
  // Messages already waiting are handled first, so that the picture shows the window after they
  // have taken effect. A picture that cannot be saved gives exit code 1.
  if (png) {
    testing::PumpMessages();
    return testing::SaveWindowPng(window, argv[2]) ? 0 : 1;
  }
  SetTimer(window, 1, static_cast<UINT>(seconds) * 1000, nullptr);
  MSG msg;
  // Comparing with 0 ends the loop on WM_QUIT and also on -1, which GetMessageW returns on
  // failure.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
