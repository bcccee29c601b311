// One translation through the core against the loopback translation service, beside a bare
// POST of the same body through the HTTP object: the difference is what the core adds (cutting
// the page, writing speech pages and history copies).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/platform_services.h"
#include "core/reply_cutter.h"
#include "core/request_body.h"
#include "core/shared_state.h"
#include "core/translation_client.h"
#include "platform/net/xml_http.h"
#include "platform/system/code_pages.h"
#include "tests/core/core_fakes.h"
#include "tests/support/loopback_http_server.h"
#include "tools/translation_service/service_routes.h"

namespace {

constexpr std::u16string_view kSource =
    u"The quick brown fox jumps over the lazy dog. Again & again!";

test_support::LoopbackHttpServer& Service() {
  static test_support::LoopbackHttpServer server;
  static const bool installed = [] {
    translation_service::InstallServiceRoutes(server, "0.0.0");
    return true;
  }();
  (void)installed;
  return server;
}

std::u16string ServiceUrl() {
  return win::MultiByteToWide(Service().BaseUrl(), win::CP_UTF8);
}

void BM_FanYiLoopback(benchmark::State& state) {
  core::SharedState shared;
  shared.hEditSource = reinterpret_cast<win::HWND>(std::uintptr_t{1});
  shared.hEditResult = reinterpret_cast<win::HWND>(std::uintptr_t{2});
  shared.hEditRoman = reinterpret_cast<win::HWND>(std::uintptr_t{3});
  shared.hEditDict = reinterpret_cast<win::HWND>(std::uintptr_t{4});
  shared.sLangFrom = u"en";
  shared.sLangInto = u"de";
  shared.bCacheOn = true;
  core::testing::FakeTranslatorHost host;
  core::testing::FakePaneTexts panes;
  core::XmlHttpClient http;
  core::PlatformFileSystem files;
  core::PlatformSystemServices system;
  core::ServiceAddresses addresses;
  addresses.web_host = ServiceUrl();
  core::TranslationClient client(shared, host, {panes, http, files, system}, addresses);
  panes.texts[shared.hEditSource] = std::u16string(kSource);
  for (auto _ : state)
    client.fanYi(false);
  if (panes.texts[shared.hEditResult].empty())
    state.SkipWithError("no translation");
}
BENCHMARK(BM_FanYiLoopback)->Unit(benchmark::kMicrosecond);

void BM_BarePostLoopback(benchmark::State& state) {
  const std::u16string address = core::TranslateAddress(ServiceUrl());
  const std::u16string body =
      core::BuildRequestBody(u"", kSource, u"en", u"de");
  for (auto _ : state) {
    win::XmlHttpRequest http;
    http.open(u"POST", address, false);
    http.setRequestHeader(u"Content-Type", core::kFormContentType);
    if (!http.send(body))
      state.SkipWithError("send failed");
    benchmark::DoNotOptimize(http.responseText());
  }
}
BENCHMARK(BM_BarePostLoopback)->Unit(benchmark::kMicrosecond);

}  // namespace
