// The settings store's file: reading it as a new run does (the store found, checked and read
// whole), and saving one changed value (the whole store replaced), with a store of a few hundred
// values, so the cost of the checks on the way to the file shows beside the work itself. Then a
// start with a 1 GiB store (a sparse file), which is set aside unread: its time and the process's
// peak memory (run it alone, --benchmark_filter=SparseGiB, for a peak of its own).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/reset.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_testing.h"
#include "tests/support/process_memory.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

constexpr int kValues = 300;

void SetNumber(const char16_t* name, win::DWORD value) {
  win::HKEY key = nullptr;
  win::RegCreateKeyW(win::HKEY_CURRENT_USER, u"Software\\Lingvaro", &key);
  win::RegSetValueExW(key, name, 0, win::REG_DWORD, reinterpret_cast<const win::BYTE*>(&value),
                      sizeof value);
  win::RegCloseKey(key);
}

win::DWORD GetNumber(const char16_t* name) {
  win::HKEY key = nullptr;
  win::DWORD value = 0, size = sizeof value;
  win::RegOpenKeyExW(win::HKEY_CURRENT_USER, u"Software\\Lingvaro", 0, win::KEY_READ, &key);
  win::RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<win::BYTE*>(&value), &size);
  win::RegCloseKey(key);
  return value;
}

// A store of kValues numbers in a fresh configuration folder.
void FillStore(const test_support::ScopedTempDir& dir) {
  win::testing::SetConfigHome(dir.path().string());
  for (int i = 0; i < kValues; ++i)
    SetNumber((u"Value" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
               std::u16string(static_cast<std::size_t>(i / 26 + 1), u'x'))
                  .c_str(),
              static_cast<win::DWORD>(i));
}

void BM_ReadStoreAtStart(benchmark::State& state) {
  const test_support::ScopedTempDir dir;
  FillStore(dir);
  for (auto _ : state) {
    win::detail::RunResetHooks();  // forget the store, as a new run would
    win::testing::SetConfigHome(dir.path().string());
    benchmark::DoNotOptimize(GetNumber(u"ValueAx"));
  }
  win::detail::RunResetHooks();
}

void BM_SaveOneValue(benchmark::State& state) {
  const test_support::ScopedTempDir dir;
  FillStore(dir);
  win::DWORD n = 0;
  for (auto _ : state)
    SetNumber(u"ValueAx", ++n);
  win::detail::RunResetHooks();
}

void BM_StartWithASparseGiBStore(benchmark::State& state) {
  const test_support::ScopedTempDir dir;
  const std::filesystem::path folder = dir.path() / "lingvaro";
  std::filesystem::create_directory(folder);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    std::ofstream(folder / "user.registry") << "lingvaro-registry 1\n";
    std::filesystem::resize_file(folder / "user.registry", std::uintmax_t{1} << 30);
    win::detail::RunResetHooks();
    win::testing::SetConfigHome(dir.path().string());
    state.ResumeTiming();
    benchmark::DoNotOptimize(GetNumber(u"ValueAx"));
  }
  state.counters["peak_MiB"] = test_support::PeakResidentMib();
  win::detail::RunResetHooks();
}

BENCHMARK(BM_ReadStoreAtStart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveOneValue)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartWithASparseGiBStore)->Unit(benchmark::kMicrosecond);

}  // namespace
