// File › Open of a file just under 2 GiB (sparse: a UTF-8 mark and a few words, then zeros) in the
// translator started headless, with the loopback translation service as its server: the time of
// one Open (the dialog answered at once, the file read, the source pane filled, its few words
// translated) and the process's peak resident set before the first Open and after the last.
// Open reads only the start of a file, so a long file costs what a short one does. The peak is
// the whole process's: run this benchmark alone for a peak of its own.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/command_bar/command_dispatch.h"
#include "app/main_window/form_mian.h"
#include "app/startup/start_up.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "core/text_panes.h"
#include "framework/app.h"
#include "framework/settings_store.h"
#include "platform/dialogs/common_dialogs_testing.h"
#include "platform/net/net_testing.h"
#include "platform/system/code_pages.h"
#include "platform/system/system_testing.h"
#include "platform/testing/testing.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/process_memory.h"
#include "tests/support/scoped_temp_dir.h"
#include "tools/translation_service/service_routes.h"

namespace {

constexpr std::uintmax_t kJustUnder2GiB = 0x7FFFFFFF;  // the largest file Open reads
constexpr char kWords[] = "a few words to translate";

std::string SparseFile(const test_support::ScopedTempDir& temp) {
  const std::string path = temp.File("huge.txt");
  std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF" << kWords;
  std::filesystem::resize_file(path, kJustUnder2GiB);
  return path;
}

std::shared_ptr<app::FormMian> StartTranslator(const test_support::ScopedTempDir& temp,
                                               const test_support::LoopbackHttpServer& service) {
  win::testing::ResetLayer();
  win::testing::SetTempFolderBase(temp.path().string());
  win::testing::SetOnlineState(true);
  framework::App::SetTitle(u"Lingvaro");
  const std::u16string address = win::MultiByteToWide(service.BaseUrl(), win::CP_UTF8);
  for (std::u16string_view key :
       {core::kWebHostKey, core::kStaticHostKey, core::kPlayerHostKey, core::kMakerServerKey})
    framework::SaveSetting(u"Lingvaro", core::kServicesSection, key, address);
  framework::App::SetCommand(u"");
  std::shared_ptr<app::FormMian> form = app::Main(app::TranslatorServices::Platform());
  win::testing::PumpMessages();
  return form;
}

void BM_OpenFileJustUnder2GiB(benchmark::State& state) {
  test_support::ScopedTempDir temp;
  test_support::LoopbackHttpServer service;
  translation_service::InstallServiceRoutes(service, "0.0.0");
  const std::u16string path = win::MultiByteToWide(SparseFile(temp), win::CP_UTF8);
  std::shared_ptr<app::FormMian> form = StartTranslator(temp, service);
  win::testing::SetFileDialogResponder(
      [path](const win::FileDialogRequest&) { return win::FileDialogAnswer::Choose(path); });
  state.counters["peak_rss_before_mib"] = test_support::PeakResidentMib();

  for (auto _ : state)
    app::DispatchCommand(*form, u"menuF1");

  state.counters["peak_rss_mib"] = test_support::PeakResidentMib();
  if (core::GetTextBoxText(core::Shared().hEditSource) !=
      win::MultiByteToWide(kWords, win::CP_UTF8))
    state.SkipWithError("the file's words are not in the source pane");
  form->ExitApp();
  form.reset();
  win::testing::ResetLayer();
  service.Stop();
}
BENCHMARK(BM_OpenFileJustUnder2GiB)->Unit(benchmark::kMillisecond);

}  // namespace
