/*
 * Holds the state of a screen that exists only in memory: the clock, the monitors and the layering
 * flag. One mutex guards all three, and monitors are handed out as copies, so a caller's list does
 * not change under it. Sleep advances the clock at once instead of waiting.
 */
#include "platform/backend/headless/headless_backend.h"

namespace win::detail {

HeadlessBackend::HeadlessBackend() : monitors_(DefaultMonitors()) {}

// Takes no lock, because SetMonitors and Reset call it while holding the non-recursive mutex.
std::vector<MonitorLayout> HeadlessBackend::DefaultMonitors() {
  MonitorLayout primary;
  primary.area = {0, 0, kScreenWidth, kScreenHeight};
  primary.work = {0, 0, kScreenWidth, kScreenHeight - kTaskBarHeight};
  return {primary};
}

std::uint64_t HeadlessBackend::NowMs() const {
  std::lock_guard lock(mutex_);
  return now_ms_;
}

void HeadlessBackend::MoveClockTo(std::uint64_t ms) {
  std::lock_guard lock(mutex_);
  // An earlier time is ignored, so only Reset can turn the clock back.
  if (ms > now_ms_)
    now_ms_ = ms;
}

void HeadlessBackend::Sleep(std::uint32_t ms) {
  std::lock_guard lock(mutex_);
  now_ms_ += ms;
}

std::vector<MonitorLayout> HeadlessBackend::Monitors() const {
  std::lock_guard lock(mutex_);
  return monitors_;
}

void HeadlessBackend::SetWorkArea(std::size_t monitor, const RECT& work) {
  std::lock_guard lock(mutex_);
  if (monitor < monitors_.size())
    monitors_[monitor].work = work;
}

void HeadlessBackend::SetMonitors(std::vector<MonitorLayout> monitors) {
  std::lock_guard lock(mutex_);
  // An empty list brings back the default monitor, so there is always at least one.
  monitors_ = monitors.empty() ? DefaultMonitors() : std::move(monitors);
}

bool HeadlessBackend::ComposesLayeredWindows() const {
  std::lock_guard lock(mutex_);
  return composes_layered_windows_;
}

void HeadlessBackend::SetComposesLayeredWindows(bool composes) {
  std::lock_guard lock(mutex_);
  composes_layered_windows_ = composes;
}

void HeadlessBackend::Reset() {
  std::lock_guard lock(mutex_);
  now_ms_ = kClockStartMs;
  monitors_ = DefaultMonitors();
  composes_layered_windows_ = true;
}

}  // namespace win::detail
