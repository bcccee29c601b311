#include "platform/system/layer_sleep.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace win::detail {

namespace {

void RealSleep(DWORD ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Constant-initialised, so that the window layer may set it from its own static initialisers.
constinit std::atomic<SleepFunction> g_sleep{&RealSleep};

}  // namespace

SleepFunction SetLayerSleep(SleepFunction sleep) {
  return g_sleep.exchange(sleep ? sleep : &RealSleep);
}

void LayerSleep(DWORD ms) {
  g_sleep.load()(ms);
}

}  // namespace win::detail
