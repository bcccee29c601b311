// The headless backend: a memory screen (by default 1280 x 800, one monitor with a task-bar strip
// along the bottom) and a virtual clock that starts at kClockStartMs and moves only when told.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/window/backend.h"

namespace win::detail {

class HeadlessBackend : public Backend {
 public:
  static constexpr std::uint64_t kClockStartMs = 1'000'000;
  static constexpr int kScreenWidth = 1280;
  static constexpr int kScreenHeight = 800;
  static constexpr int kTaskBarHeight = 30;

  HeadlessBackend();

  std::uint64_t NowMs() const override;
  bool HasVirtualClock() const override { return true; }
  void MoveClockTo(std::uint64_t ms) override;
  void Sleep(std::uint32_t ms) override;

  std::vector<MonitorLayout> Monitors() const override;
  void SetWorkArea(std::size_t monitor, const RECT& work) override;
  void SetMonitors(std::vector<MonitorLayout> monitors);

  void WindowChanged(HWND) override {}
  bool ComposesLayeredWindows() const override;
  void SetComposesLayeredWindows(bool composes);
  void Reset() override;

  static std::vector<MonitorLayout> DefaultMonitors();

 private:
  mutable std::mutex mutex_;
  std::uint64_t now_ms_ = kClockStartMs;
  std::vector<MonitorLayout> monitors_;
  bool composes_layered_windows_ = true;
};

}  // namespace win::detail
