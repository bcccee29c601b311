// Whole-file reading, writing and appending of a large mixed-script text in each encoding.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/text_files/text_file.h"
#include "bench/app/large_text.h"

namespace {

using bench_text::LargeText;

std::u16string BenchPath() {
  const std::string path =
      (std::filesystem::temp_directory_path() / "lingvaro_text_file_bench.txt").string();
  return {path.begin(), path.end()};  // ASCII
}

void BM_WriteTextFile(benchmark::State& state) {
  const std::u16string text = LargeText(static_cast<std::size_t>(state.range(1)));
  const std::u16string path = BenchPath();
  for (auto _ : state) {
    int encoding = static_cast<int>(state.range(0));
    benchmark::DoNotOptimize(app::WriteTextFile(path, text, false, &encoding, app::kAnsi));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
  std::filesystem::remove(std::filesystem::path(std::string(path.begin(), path.end())));
}

void BM_ReadTextFile(benchmark::State& state) {
  const std::u16string text = LargeText(static_cast<std::size_t>(state.range(1)));
  const std::u16string path = BenchPath();
  int written = static_cast<int>(state.range(0));
  app::WriteTextFile(path, text, false, &written, app::kAnsi);
  for (auto _ : state) {
    int encoding = app::kDetectEncoding;
    benchmark::DoNotOptimize(app::ReadTextFile(path, &encoding));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
  std::filesystem::remove(std::filesystem::path(std::string(path.begin(), path.end())));
}

// Appending a line to a file of the given size: the old content and the line are written to a
// new file that replaces the old one, flushed to disk.
void BM_AppendTextFile(benchmark::State& state) {
  const std::u16string text = LargeText(static_cast<std::size_t>(state.range(1)));
  const std::u16string path = BenchPath();
  int written = static_cast<int>(state.range(0));
  app::WriteTextFile(path, text, false, &written, app::kAnsi);
  for (auto _ : state) {
    state.PauseTiming();
    app::WriteTextFile(path, text, false, &written, app::kAnsi);  // the same size each time
    state.ResumeTiming();
    int encoding = app::kDetectEncoding;
    benchmark::DoNotOptimize(
        app::WriteTextFile(path, u"one more line\r\n", true, &encoding, app::kAnsi));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
  std::filesystem::remove(std::filesystem::path(std::string(path.begin(), path.end())));
}

// Encodings UTF-8, UTF-16 little- and big-endian; 64 Ki and 4 Mi code units.
void Encodings(benchmark::internal::Benchmark* bench) {
  for (int encoding : {app::kUtf8, app::kUtf16Le, app::kUtf16Be})
    for (int units : {1 << 16, 1 << 22})
      bench->Args({encoding, units});
}

BENCHMARK(BM_WriteTextFile)->Apply(Encodings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTextFile)->Apply(Encodings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendTextFile)->Apply(Encodings)->Unit(benchmark::kMillisecond);

}  // namespace
