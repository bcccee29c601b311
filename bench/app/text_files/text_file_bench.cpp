// Whole-file reading, writing and appending of a large mixed-script text in each encoding, and the
// start of a file of nearly 2 GiB read as Open reads it. peak_rss_mib is the whole process's: run a
// benchmark alone for a peak of its own.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/text_files/text_file.h"
#include "bench/app/large_text.h"
#include "tests/support/process_memory.h"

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
    benchmark::DoNotOptimize(app::ReadTextFile(path, &encoding, text.size()));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
  std::filesystem::remove(std::filesystem::path(std::string(path.begin(), path.end())));
}

// The start of a file just under 2 GiB (sparse: a UTF-8 mark and a few words, then zeros), as
// much as the source pane takes: what Open reads of a long file.
void BM_ReadStartOfFileJustUnder2GiB(benchmark::State& state) {
  const std::u16string path = BenchPath();
  const std::filesystem::path file(std::string(path.begin(), path.end()));
  std::ofstream(file, std::ios::binary) << "\xEF\xBB\xBF"
                                        << "a few words";
  std::filesystem::resize_file(file, 0x7FFFFFFF);
  for (auto _ : state) {
    int encoding = app::kDetectEncoding;
    benchmark::DoNotOptimize(app::ReadTextFile(path, &encoding, 32767));
  }
  state.counters["peak_rss_mib"] = test_support::PeakResidentMib();
  std::filesystem::remove(file);
}
BENCHMARK(BM_ReadStartOfFileJustUnder2GiB)->Unit(benchmark::kMicrosecond);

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
