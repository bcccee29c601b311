// The fixture of the browser control's tests: a reset layer, a host window with browsers in
// it, a private folder for pages, a loopback server for pages from the network, and a message
// loop that runs while a browser is busy.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/net/net_testing.h"
#include "platform/system/code_pages.h"
#include "platform/testing/layer_test.h"
#include "platform/web/web_browser.h"
#include "platform/web/web_testing.h"
#include "platform/window/window.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/scoped_temp_dir.h"

namespace win::testing {

class WebTest : public LayerTest {
 protected:
  static constexpr const char16_t* kHostClass = u"WebTestHost";

  void SetUp() override {
    LayerTest::SetUp();
    RegisterWebBrowserClass();
    WNDCLASSEXW wc;
    wc.lpfnWndProc = &DefWindowProcW;
    wc.lpszClassName = kHostClass;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    RegisterClassExW(&wc);
    host_ = CreateWindowExW(0, kHostClass, u"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 640,
                            480, nullptr, nullptr, nullptr, nullptr);
  }

  void TearDown() override {
    server_.Stop();
    LayerTest::TearDown();
    WaitForAsyncDownloadWorkers();
  }

  HWND CreateBrowser(RECT bounds, HWND parent = nullptr) {
    return CreateWindowExW(0, WC_WEBBROWSERW, u"", WS_CHILD | WS_VISIBLE, bounds.left, bounds.top,
                           bounds.right - bounds.left, bounds.bottom - bounds.top,
                           parent ? parent : host_, nullptr, nullptr, nullptr);
  }

  // Writes a file into the test's folder and returns its path.
  std::u16string WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_.File(name), std::ios::binary | std::ios::trunc) << bytes;
    return Path(name);
  }
  std::u16string Path(const std::string& name) const {
    return MultiByteToWide(folder_.File(name), CP_UTF8);
  }
  std::u16string Url(const std::string& path) const {
    return MultiByteToWide(server_.Url(path), CP_UTF8);
  }

  // Navigates and runs the message loop until the browser has finished, then paints.
  BOOL Show(HWND browser, const std::u16string& address) {
    const BOOL taken = WebBrowser_Navigate(browser, address.c_str());
    RunWhileBusy(browser);
    return taken;
  }

  // Runs the UI thread's messages while the browser fetches or plays; the loop waits for the
  // background fetches without a clock of its own.
  static void RunWhileBusy(HWND browser) {
    while (BrowserBusy(browser)) {
      MSG msg{};
      if (GetMessageW(&msg, nullptr, 0, 0) <= 0)
        break;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    PumpMessages();
  }

  static POINT ScreenPoint(HWND window, int x, int y) {
    POINT point{x, y};
    ClientToScreen(window, &point);
    return point;
  }

  static std::u16string Wide(const std::string& text) { return MultiByteToWide(text, CP_UTF8); }

  HWND host_ = nullptr;
  test_support::ScopedTempDir folder_;
  test_support::LoopbackHttpServer server_;
};

}  // namespace win::testing
