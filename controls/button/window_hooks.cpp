#include "controls/button/window_hooks.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "platform/base/reset.h"
#include "platform/window/window.h"

namespace button {
namespace detail {

struct HookRecord {
  win::HWND window = nullptr;
  win::WNDPROC previous = nullptr;
  std::size_t slot = 0;
  std::vector<win::UINT> after;
  std::vector<win::UINT> before;
  bool after_all = false;
  bool before_all = false;
  WindowHooks* owner = nullptr;  // null once the hook is stopped
  int active_frames = 0;

  static bool Lists(const std::vector<win::UINT>& list, bool all, win::UINT message) {
    return all || std::find(list.begin(), list.end(), message) != list.end();
  }
  void CallOwner(bool before_phase, bool& handled, win::LRESULT& result, win::HWND hwnd,
                 win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    if (owner && owner->callback_)
      owner->callback_(before_phase, handled, result, hwnd, message, wparam, lparam);
  }
};

}  // namespace detail

namespace {

using detail::HookRecord;

// Each hook needs a procedure address of its own, so that the chain can tell the hooks on one
// window apart; a fixed pool of procedures, each bound to one slot, serves as those addresses.
constexpr std::size_t kSlotCount = 512;

struct SlotTable {
  std::array<std::shared_ptr<HookRecord>, kSlotCount> records;

  SlotTable() {
    win::detail::RegisterResetHook([this] {
      for (auto& record : records) {
        if (record)
          record->owner = nullptr;
        record.reset();
      }
    });
  }
};

SlotTable& Slots() {
  static SlotTable table;
  return table;
}

void ReleaseIfDone(const std::shared_ptr<HookRecord>& record) {
  auto& slot = Slots().records[record->slot];
  if (!record->owner && record->active_frames == 0 && slot == record)
    slot.reset();
}

win::LRESULT Dispatch(std::size_t slot, win::HWND hwnd, win::UINT message, win::WPARAM wparam,
                      win::LPARAM lparam) {
  std::shared_ptr<HookRecord> record = Slots().records[slot];  // alive for this frame
  if (!record)
    return win::DefWindowProcW(hwnd, message, wparam, lparam);
  ++record->active_frames;
  bool handled = false;
  win::LRESULT result = 0;
  if (HookRecord::Lists(record->before, record->before_all, message))
    record->CallOwner(true, handled, result, hwnd, message, wparam, lparam);
  if (!handled)
    result = win::CallWindowProcW(record->previous, hwnd, message, wparam, lparam);
  if (HookRecord::Lists(record->after, record->after_all, message))
    record->CallOwner(false, handled, result, hwnd, message, wparam, lparam);
  --record->active_frames;
  ReleaseIfDone(record);
  return result;
}

template <std::size_t N>
win::LRESULT SlotProc(win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
  return Dispatch(N, hwnd, message, wparam, lparam);
}

template <std::size_t... N>
constexpr std::array<win::WNDPROC, sizeof...(N)> MakeSlotProcs(std::index_sequence<N...>) {
  return {&SlotProc<N>...};
}

constexpr std::array<win::WNDPROC, kSlotCount> kSlotProcs =
    MakeSlotProcs(std::make_index_sequence<kSlotCount>());

std::optional<std::size_t> FreeSlot() {
  auto& records = Slots().records;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (!records[i])
      return i;
  }
  return std::nullopt;
}

void AddTo(std::vector<win::UINT>& list, bool& all, win::UINT message) {
  if (message == kAllMessages) {
    all = true;
    return;
  }
  if (std::find(list.begin(), list.end(), message) == list.end())
    list.push_back(message);
}

}  // namespace

WindowHooks::WindowHooks(Callback callback) : callback_(std::move(callback)) {}

WindowHooks::~WindowHooks() {
  StopAll();
}

bool WindowHooks::Start(win::HWND window) {
  if (!win::IsWindow(window))
    return false;
  const std::optional<std::size_t> slot = FreeSlot();
  if (!slot)
    return false;
  auto record = std::make_shared<HookRecord>();
  record->window = window;
  record->slot = *slot;
  record->owner = this;
  Slots().records[*slot] = record;
  record->previous = reinterpret_cast<win::WNDPROC>(win::SetWindowLongPtrW(
      window, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(kSlotProcs[*slot])));
  records_.push_back(record);
  return true;
}

void WindowHooks::AddMessage(win::HWND window, win::UINT message, HookWhen when) {
  for (const auto& record : records_) {
    if (record->window != window)
      continue;
    if (when == HookWhen::kAfter || when == HookWhen::kBoth)
      AddTo(record->after, record->after_all, message);
    if (when == HookWhen::kBefore || when == HookWhen::kBoth)
      AddTo(record->before, record->before_all, message);
    return;
  }
}

void WindowHooks::Stop(win::HWND window) {
  auto it = std::find_if(records_.begin(), records_.end(),
                         [window](const auto& record) { return record->window == window; });
  if (it == records_.end())
    return;
  std::shared_ptr<HookRecord> record = *it;
  records_.erase(it);
  if (win::IsWindow(window) && record->previous) {
    // Putting back the procedure the hook replaced takes the hook out of the chain wherever it
    // stands; hooks installed after it keep working.
    win::SetWindowLongPtrW(window, win::GWLP_WNDPROC,
                           reinterpret_cast<win::LONG_PTR>(record->previous));
  }
  record->owner = nullptr;
  record->after.clear();
  record->before.clear();
  record->after_all = record->before_all = false;
  ReleaseIfDone(record);
}

void WindowHooks::StopAll() {
  while (!records_.empty())
    Stop(records_.back()->window);
}

}  // namespace button
