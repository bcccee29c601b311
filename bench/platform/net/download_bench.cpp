// A download from loopback into memory and into a file (written as it arrives, flushed and
// renamed over its target), by size: the file's cost over memory, and the resident memory each
// leaves (peak_rss_mib, the process's high-water mark after the run).
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>

#include "platform/net/async_download.h"
#include "platform/net/http_settings.h"
#include "platform/system/path_text.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/process_memory.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

struct Completion {
  std::mutex mutex;
  std::condition_variable arrived;
  std::optional<win::DWORD> status;
};

Completion& TheCompletion() {
  static Completion completion;
  return completion;
}

win::BOOL TakeEvent(win::HWND, win::UINT, win::WPARAM, win::LPARAM number) {
  auto event = win::TakeAsyncDownloadEvent(number);
  if (event && event->kind == win::AsyncDownloadEvent::Kind::kComplete) {
    std::lock_guard lock(TheCompletion().mutex);
    TheCompletion().status = event->status_code;
    TheCompletion().arrived.notify_all();
  }
  return win::TRUE;
}

win::DWORD WaitForCompletion() {
  Completion& completion = TheCompletion();
  std::unique_lock lock(completion.mutex);
  completion.arrived.wait(lock, [&] { return completion.status.has_value(); });
  const win::DWORD status = *completion.status;
  completion.status.reset();
  return status;
}

test_support::LoopbackHttpServer& Server(std::size_t size) {
  static test_support::LoopbackHttpServer server;
  test_support::CannedReply reply;
  reply.generated_body_bytes = size;
  server.SetReply("/file", reply);
  return server;
}

void Run(benchmark::State& state, bool to_file) {
  const auto size = static_cast<std::size_t>(state.range(0));
  const std::string url_bytes = Server(size).Url("/file");
  const std::u16string url(url_bytes.begin(), url_bytes.end());
  win::detail::SetAsyncDownloadPoster(&TakeEvent);
  win::HttpSettings settings;
  settings.max_reply_bytes = size + 1;
  win::SetHttpSettings(settings);
  test_support::ScopedTempDir folder;
  const std::u16string target = win::detail::WideFromPath(folder.File("tmp.tmp"));
  for (auto _ : state) {
    const bool started = to_file ? win::BeginAsyncDownloadToFile(nullptr, 1, url, target, size)
                                 : win::BeginAsyncDownload(nullptr, 1, url, u"memory");
    if (!started || WaitForCompletion() != win::BINDSTATUS_ENDDOWNLOADDATA)
      state.SkipWithError("download failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.counters["peak_rss_mib"] = test_support::PeakResidentMib();
  win::detail::SetAsyncDownloadPoster(nullptr);
}

// Each size runs in its own order: the file runs first so the memory runs' high-water marks do
// not hide its own.
void BM_DownloadIntoFile(benchmark::State& state) {
  Run(state, true);
}
BENCHMARK(BM_DownloadIntoFile)->Arg(1 << 20)->Arg(64 << 20)->UseRealTime();

void BM_DownloadIntoMemory(benchmark::State& state) {
  Run(state, false);
}
BENCHMARK(BM_DownloadIntoMemory)->Arg(1 << 20)->Arg(64 << 20)->UseRealTime();

}  // namespace
