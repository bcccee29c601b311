// The translator started headless as the program starts it (app::Main with the loopback
// translation service as its server), until its message loop first has nothing to do: the
// layer's and the program's own share of the start, without the X server, the dynamic loader
// and the process start.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/main_window/form_mian.h"
#include "app/startup/start_up.h"
#include "core/settings.h"
#include "framework/app.h"
#include "framework/settings_store.h"
#include "platform/net/net_testing.h"
#include "platform/system/code_pages.h"
#include "platform/system/system_testing.h"
#include "platform/testing/testing.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/scoped_temp_dir.h"
#include "tools/translation_service/service_routes.h"

namespace {

void BM_TranslatorStartHeadlessToIdle(benchmark::State& state) {
  test_support::ScopedTempDir temp;
  test_support::LoopbackHttpServer service;
  translation_service::InstallServiceRoutes(service, "0.0.0");
  const std::u16string address = win::MultiByteToWide(service.BaseUrl(), win::CP_UTF8);
  for (auto _ : state) {
    state.PauseTiming();
    win::testing::ResetLayer();
    win::testing::SetTempFolderBase(temp.path().string());
    win::testing::SetOnlineState(true);
    framework::App::SetTitle(u"Lingvaro");
    for (std::u16string_view key :
         {core::kWebHostKey, core::kStaticHostKey, core::kPlayerHostKey, core::kMakerServerKey})
      framework::SaveSetting(u"Lingvaro", core::kServicesSection, key, address);
    framework::App::SetCommand(u"");
    state.ResumeTiming();

    std::shared_ptr<app::FormMian> form = app::Main(app::TranslatorServices::Platform());
    win::testing::PumpMessages();

    state.PauseTiming();
    form->ExitApp();
    form.reset();
    win::testing::ResetLayer();
    state.ResumeTiming();
  }
  service.Stop();
}
BENCHMARK(BM_TranslatorStartHeadlessToIdle)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
