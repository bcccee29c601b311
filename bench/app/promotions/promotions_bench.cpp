// The promotions and the popup notifier: one repaint of the advertisement panel showing the
// built-in advertisement (a 1000 x 127 browser seen through the 710 x 60 panel), and one frame of
// the popup notifier's slide (a tick of its timer: the window moves 50 twips up and the screen
// shows it anew).
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/periphery/form_msg.h"
#include "app/periphery/promotions.h"
#include "framework/forms/forms_collection.h"
#include "framework/resources.h"
#include "platform/system/code_pages.h"
#include "platform/testing/testing.h"
#include "platform/web/web_browser.h"
#include "platform/window/window.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/scoped_temp_dir.h"
#include "tools/translation_service/service_routes.h"

namespace {

using namespace win;

// Writes one of the built-in advertisement's files into the folder.
std::string WriteAdFile(test_support::ScopedTempDir& folder, std::u16string_view name) {
  const auto bytes = framework::FindResource(name, app::kAdResourceType);
  const std::string path = folder.File(WideToMultiByte(name, CP_UTF8));
  std::ofstream out(path, std::ios::binary);
  if (bytes)
    out.write(reinterpret_cast<const char*>(bytes->data()),
              static_cast<std::streamsize>(bytes->size()));
  return path;
}

void BM_AdvertisementPanelRepaint(benchmark::State& state) {
  testing::ResetLayer();
  RegisterWebBrowserClass();
  test_support::ScopedTempDir folder;
  WriteAdFile(folder, app::kOfflineAdPicture);
  const std::u16string page = MultiByteToWide(WriteAdFile(folder, app::kOfflineAdPage), CP_UTF8);
  WNDCLASSEXW wc;
  wc.lpfnWndProc = &DefWindowProcW;
  wc.lpszClassName = u"BenchPanel";
  RegisterClassExW(&wc);
  const HWND panel = CreateWindowExW(0, u"BenchPanel", u"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                     0, 0, 710, 60, nullptr, nullptr, nullptr, nullptr);
  const HWND browser = CreateWindowExW(0, WC_WEBBROWSERW, u"", WS_CHILD | WS_VISIBLE, -11, -36,
                                       1000, 127, panel, nullptr, nullptr, nullptr);
  WebBrowser_Navigate(browser, page.c_str());
  testing::PumpMessages();
  for (auto _ : state) {
    InvalidateRect(browser, nullptr, TRUE);
    UpdateWindow(browser);
  }
  testing::ResetLayer();
}
BENCHMARK(BM_AdvertisementPanelRepaint)->Unit(benchmark::kMicrosecond);

void BM_PopupSlideFrame(benchmark::State& state) {
  testing::ResetLayer();
  test_support::LoopbackHttpServer service;
  translation_service::InstallServiceRoutes(service, "0.0.0");
  const std::u16string server = MultiByteToWide(service.BaseUrl(), CP_UTF8);
  std::shared_ptr<app::FormMsg> popup;
  const auto show = [&] {
    if (popup)
      popup->UnloadForm();
    popup = std::make_shared<app::FormMsg>(server);
    popup->LoadForm();
    popup->DisplayMessage(u"Bench", -1, false, false, true, RGB(30, 178, 239), true);
  };
  show();
  for (auto _ : state) {
    if (popup->Arrived()) {
      state.PauseTiming();
      show();
      state.ResumeTiming();
    }
    testing::AdvanceClock(10);
  }
  framework::Forms::UnloadAll();
  service.Stop();
  testing::ResetLayer();
}
BENCHMARK(BM_PopupSlideFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
