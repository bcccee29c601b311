// How long a synchronous exchange with a server that took the request and never answers goes on
// after a termination signal: the time from the signal to the exchange's end, when the signal
// interrupts the waiting thread itself and when another thread of the process takes it (the
// waiting thread then learns of it at libcurl's next look at the exchange's progress).
#include <benchmark/benchmark.h>
#include <pthread.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "platform/net/xml_http.h"
#include "platform/system/last_error.h"
#include "platform/window/termination_signals.h"
#include "tests/support/loopback_http_server.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds kGiveUp{20};

test_support::LoopbackHttpServer& SilentServer() {
  static test_support::LoopbackHttpServer server;
  static const bool configured = [] {
    test_support::CannedReply silent;
    silent.stall_before_reply = true;
    server.SetReply("/silent", silent);
    return true;
  }();
  (void)configured;
  return server;
}

void Run(benchmark::State& state, bool to_waiting_thread) {
  test_support::LoopbackHttpServer& server = SilentServer();
  const std::string url = server.Url("/silent");
  for (auto _ : state) {
    const win::TerminationSignalsEndSession guard;
    server.ClearRequests();
    const pthread_t waiting = pthread_self();
    Clock::time_point signalled;
    std::thread signaller([&] {
      if (!server.WaitForRequests(1, kGiveUp))
        return;
      signalled = Clock::now();
      pthread_kill(to_waiting_thread ? waiting : pthread_self(), SIGTERM);
    });
    win::XmlHttpRequest http;
    win::HttpSettings settings = http.settings();
    settings.total_timeout = kGiveUp;
    http.setSettings(settings);
    http.open(u"GET", std::u16string(url.begin(), url.end()));
    const bool sent = http.send();
    const Clock::time_point ended = Clock::now();
    signaller.join();
    server.ReleaseStalls();
    if (sent || http.lastError() != win::ERROR_INTERNET_OPERATION_CANCELLED) {
      state.SkipWithError("the exchange did not give way to the signal");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(ended - signalled).count());
  }
}

void BM_SignalToTheWaitingThread(benchmark::State& state) {
  Run(state, true);
}
void BM_SignalToAnotherThread(benchmark::State& state) {
  Run(state, false);
}

BENCHMARK(BM_SignalToTheWaitingThread)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SignalToAnotherThread)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace
