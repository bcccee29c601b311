// Taking in the keyboard as the system reports it when a window gets the focus: a whole report
// (every key), with nothing to change and with a held modifier and ten keys to let go, each
// taken off the queue again as a message retrieval does.
#include <benchmark/benchmark.h>

#include "platform/testing/testing.h"
#include "platform/window/input_internal.h"
#include "platform/window/window.h"

namespace {

void BM_WholeKeyboardReport(benchmark::State& state) {
  win::testing::ResetLayer();
  const bool changes = state.range(0) != 0;
  win::detail::HeldKeys nothing_held;
  nothing_held.others.emplace();
  for (auto _ : state) {
    if (changes) {
      state.PauseTiming();
      win::testing::InjectKeyDown(win::VK_MENU);
      for (int vk = 'A'; vk < 'A' + 10; ++vk)
        win::testing::InjectKeyDown(vk);
      win::testing::PumpMessages();
      state.ResumeTiming();
    }
    win::detail::FollowHeldKeys(nothing_held);
    win::testing::PumpMessages();
  }
  state.SetItemsProcessed(state.iterations());
  win::testing::ResetLayer();
}
BENCHMARK(BM_WholeKeyboardReport)->ArgName("changes")->Arg(0)->Arg(1);

}  // namespace
