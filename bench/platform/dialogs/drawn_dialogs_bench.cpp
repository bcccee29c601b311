// The drawn open and font dialogs, headless: reading a folder of 2000 files, showing the open
// dialog on it and closing it again, showing the font dialog with the installed families, and
// the memory that a hundred dialogs leave behind.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dialogs/common_dialogs_testing.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/folder_listing.h"
#include "platform/system/code_pages.h"
#include "platform/testing/testing.h"
#include "platform/text/font_families.h"
#include "platform/window/window.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

using namespace win;

constexpr int kFiles = 2000;
constexpr int kFolders = 50;

// A folder of text and other files and some folders, made once.
const std::u16string& BigFolder() {
  static test_support::ScopedTempDir dir;
  static const std::u16string path = [] {
    for (int i = 0; i < kFiles; ++i)
      std::ofstream(dir.File("file " + std::to_string(i) + (i % 2 ? ".txt" : ".dat"))) << i;
    for (int i = 0; i < kFolders; ++i)
      std::filesystem::create_directory(dir.path() / ("folder " + std::to_string(i)));
    return MultiByteToWide(dir.path().string(), CP_UTF8);
  }();
  return path;
}

// Closes whichever drawn dialog opens, as soon as its loop waits.
int CloseDialogsWhenIdle() {
  return testing::AddIdleCallback([] {
    HWND dialog = FindWindowW(u"LingvaroDialog", nullptr);
    if (!dialog)
      return false;
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    return true;
  });
}

void ShowOpenDialog() {
  WCHAR buffer[520] = {};
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFile = buffer;
  ofn.nMaxFile = 520;
  ofn.lpstrFilter = u"Text\0*.txt\0All\0*.*\0";
  ofn.lpstrInitialDir = BigFolder().c_str();
  GetOpenFileNameW(&ofn);
}

void ShowFontDialog() {
  LOGFONTW font{};
  font.lfHeight = -16;
  std::u16string(u"DejaVu Sans").copy(font.lfFaceName, 11);
  CHOOSEFONTW cf{};
  cf.lStructSize = sizeof cf;
  cf.lpLogFont = &font;
  cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS | CF_LIMITSIZE;
  cf.nSizeMin = 8;
  cf.nSizeMax = 72;
  ChooseFontW(&cf);
}

void BM_ListFolder2000(benchmark::State& state) {
  const std::u16string& folder = BigFolder();
  for (auto _ : state)
    benchmark::DoNotOptimize(detail::ListFolder(folder, u"*.txt", false));
  state.SetItemsProcessed(state.iterations() * (kFiles + kFolders));
}
BENCHMARK(BM_ListFolder2000)->Unit(benchmark::kMillisecond);

void BM_OpenDialogOnA2000FileFolder(benchmark::State& state) {
  BigFolder();
  testing::ResetLayer();
  testing::UseDrawnCommonDialogs(true);
  const int idle = CloseDialogsWhenIdle();
  for (auto _ : state)
    ShowOpenDialog();
  testing::RemoveIdleCallback(idle);
  testing::ResetLayer();
}
BENCHMARK(BM_OpenDialogOnA2000FileFolder)->Unit(benchmark::kMillisecond);

void BM_FontDialogWithTheInstalledFamilies(benchmark::State& state) {
  testing::ResetLayer();
  testing::UseDrawnCommonDialogs(true);
  const int idle = CloseDialogsWhenIdle();
  for (auto _ : state)
    ShowFontDialog();
  testing::RemoveIdleCallback(idle);
  testing::ResetLayer();
}
BENCHMARK(BM_FontDialogWithTheInstalledFamilies)->Unit(benchmark::kMillisecond);

void BM_EnumerateInstalledFamilies(benchmark::State& state) {
  auto count = [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM n) {
    ++*reinterpret_cast<int*>(n);
    return 1;
  };
  int families = 0;
  for (auto _ : state) {
    families = 0;
    EnumFontFamiliesExW(nullptr, nullptr, count, reinterpret_cast<LPARAM>(&families), 0);
  }
  state.counters["families"] = families;
}
BENCHMARK(BM_EnumerateInstalledFamilies)->Unit(benchmark::kMillisecond);

long MaxResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The peak resident memory after 100 more open and font dialogs, once the first ones warmed the
// caches: what each pair of dialogs fails to give back shows here.
void BM_MemoryAfterAHundredDialogs(benchmark::State& state) {
  testing::ResetLayer();
  testing::UseDrawnCommonDialogs(true);
  const int idle = CloseDialogsWhenIdle();
  for (int i = 0; i < 5; ++i) {
    ShowOpenDialog();
    ShowFontDialog();
  }
  const long before = MaxResidentKb();
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      ShowOpenDialog();
      ShowFontDialog();
    }
  }
  state.counters["peak_rss_kb"] = static_cast<double>(MaxResidentKb());
  state.counters["growth_kb"] = static_cast<double>(MaxResidentKb() - before);
  testing::RemoveIdleCallback(idle);
  testing::ResetLayer();
}
BENCHMARK(BM_MemoryAfterAHundredDialogs)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
