// One translation through the core against the loopback translation service, beside a bare
// POST of the same body through the HTTP object: the difference is what the core adds (cutting
// the page, writing speech pages and history copies). The local-work cases answer at once
// without a network, which measures that difference alone.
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
#include "tools/translation_service/translate_form.h"
#include "tools/translation_service/translate_page.h"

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

// The service's page for the request, answered at once without a network: what is left of a
// translation is the core's own work.
class InstantService : public core::HttpClient {
 public:
  std::optional<core::HttpReply> Get(std::u16string_view, const core::HttpLimits&) override {
    return std::nullopt;
  }
  std::optional<core::HttpReply> Post(std::u16string_view, std::u16string_view,
                                      std::u16string_view body, const core::HttpLimits&) override {
    if (page_.text.empty()) {
      const std::string utf8 = win::WideToMultiByte(body, win::CP_UTF8);
      page_.body =
          translation_service::BuildTranslatePage(translation_service::ParseTranslateForm(utf8));
      page_.status = 200;
      page_.text = win::MultiByteToWide(page_.body, win::CP_UTF8);
    }
    return page_;
  }

 private:
  core::HttpReply page_;
};

template <class Files, class Http = core::XmlHttpClient>
void FanYi(benchmark::State& state) {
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
  Http http;
  Files files;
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
// Speech pages and history copies in the private temporary folder, as the program writes them.
void BM_FanYiLoopback(benchmark::State& state) {
  FanYi<core::PlatformFileSystem>(state);
}
BENCHMARK(BM_FanYiLoopback)->Unit(benchmark::kMicrosecond);

// The same with the files kept in memory: what the exchange and the cutting cost alone.
void BM_FanYiLoopbackFilesInMemory(benchmark::State& state) {
  FanYi<core::testing::FakeFileSystem>(state);
}
BENCHMARK(BM_FanYiLoopbackFilesInMemory)->Unit(benchmark::kMicrosecond);

// The translation's local time beyond the exchange: cutting the page, filling the panes, the
// speech pages and the history copies in the temporary folder.
void BM_FanYiLocalWork(benchmark::State& state) {
  FanYi<core::PlatformFileSystem, InstantService>(state);
}
BENCHMARK(BM_FanYiLocalWork)->Unit(benchmark::kMicrosecond);

void BM_FanYiLocalWorkFilesInMemory(benchmark::State& state) {
  FanYi<core::testing::FakeFileSystem, InstantService>(state);
}
BENCHMARK(BM_FanYiLocalWorkFilesInMemory)->Unit(benchmark::kMicrosecond);

void BM_BarePostLoopback(benchmark::State& state) {
  const std::u16string address = core::TranslateAddress(ServiceUrl());
  const std::u16string body = core::BuildRequestBody(u"", kSource, u"en", u"de");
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
