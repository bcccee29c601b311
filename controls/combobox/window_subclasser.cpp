#include "controls/combobox/window_subclasser.h"

#include <array>
#include <utility>

#include "framework/app.h"
#include "framework/msgbox.h"
#include "platform/base/reset.h"
#include "platform/dialogs/message_box.h"
#include "platform/system/last_error.h"
#include "platform/window/window.h"

namespace combobox {
namespace detail {

struct SubclassRecord {
  bool shut_down = false;  // set by the release; the next message puts the old procedure back
  win::HWND window = nullptr;
  win::WNDPROC previous = nullptr;
  WindowSubclasser::Callback callback;
  MessageTable before;
  MessageTable after;
  win::LONG_PTR user_value = 0;
  std::size_t slot = 0;
};

}  // namespace detail

namespace {

using detail::SubclassRecord;

// Each record needs a procedure address of its own, so that the window's procedure chain can
// tell records on one window apart; a fixed pool of procedures, one per slot, gives them.
constexpr std::size_t kSlotCount = 256;

struct SlotTable {
  std::array<std::shared_ptr<SubclassRecord>, kSlotCount> records;
  SlotTable() {
    win::detail::RegisterResetHook([this] {
      for (auto& record : records)
        record.reset();
    });
  }
};

SlotTable& Slots() {
  static SlotTable table;
  return table;
}

void FreeSlot(const std::shared_ptr<SubclassRecord>& record) {
  auto& slot = Slots().records[record->slot];
  if (slot == record)
    slot.reset();
}

win::WNDPROC SlotProcedure(std::size_t slot);

// A released record takes itself out of the chain only while it is the window's current
// procedure; below another subclasser it passes messages on until it is on top or the window
// is gone.
void RestoreIfOnTop(const std::shared_ptr<SubclassRecord>& record, win::HWND hwnd) {
  const auto current =
      reinterpret_cast<win::WNDPROC>(win::GetWindowLongPtrW(hwnd, win::GWLP_WNDPROC));
  if (current != SlotProcedure(record->slot))
    return;
  win::SetWindowLongPtrW(hwnd, win::GWLP_WNDPROC,
                         reinterpret_cast<win::LONG_PTR>(record->previous));
  FreeSlot(record);
}

win::LRESULT Dispatch(std::size_t slot, win::HWND hwnd, win::UINT message, win::WPARAM wparam,
                      win::LPARAM lparam) {
  const std::shared_ptr<SubclassRecord> record = Slots().records[slot];  // alive for this frame
  if (!record)
    return win::DefWindowProcW(hwnd, message, wparam, lparam);
  if (record->shut_down) {
    const win::WNDPROC previous = record->previous;
    RestoreIfOnTop(record, hwnd);
    const win::LRESULT result = win::CallWindowProcW(previous, hwnd, message, wparam, lparam);
    if (message == win::WM_NCDESTROY)
      FreeSlot(record);
    return result;
  }
  bool handled = false;
  win::LRESULT result = 0;
  if (record->before.Takes(message) && record->callback)
    record->callback(true, handled, result, hwnd, message, wparam, lparam, record->user_value);
  if (!handled)
    result = win::CallWindowProcW(record->previous, hwnd, message, wparam, lparam);
  if (record->after.Takes(message) && record->callback && !record->shut_down)
    record->callback(false, handled, result, hwnd, message, wparam, lparam, record->user_value);
  if (message == win::WM_NCDESTROY)
    FreeSlot(record);  // the window is gone; its owner forgets the record at its release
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

win::WNDPROC SlotProcedure(std::size_t slot) {
  return kSlotProcs[slot];
}

// A free slot; slots of released records whose windows are gone are free again.
std::optional<std::size_t> ReserveSlot() {
  auto& records = Slots().records;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i] && records[i]->shut_down && !win::IsWindow(records[i]->window))
      records[i].reset();
    if (!records[i])
      return i;
  }
  return std::nullopt;
}

std::u16string Decimal(unsigned long long value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

WindowSubclasser::WindowSubclasser(std::u16string owner_class_name)
    : owner_class_name_(std::move(owner_class_name)) {}

WindowSubclasser::~WindowSubclasser() {
  if (map_)
    ssc_ReleaseAll();
}

std::u16string WindowSubclasser::KeyOf(win::HWND hWnd) {
  return u"h" + Decimal(reinterpret_cast<std::uintptr_t>(hWnd));
}

bool WindowSubclasser::ssc_Subclass(win::HWND hWnd, win::LONG_PTR lParamUser, Callback callback,
                                    bool /*bUseWideFunctions: every window is a Unicode one*/) {
  constexpr const char16_t* kRoutine = u"ssc_Subclass";
  if (!win::IsWindow(hWnd)) {
    zReportError(kRoutine, u"Invalid window handle");
    return false;
  }
  win::DWORD process = 0;
  win::GetWindowThreadProcessId(hWnd, &process);
  if (process != win::GetCurrentProcessId()) {
    zReportError(kRoutine, u"Window handle belongs to another process");
    return false;
  }
  if (!callback) {
    zReportError(kRoutine, u"Callback method not found");
    return false;
  }
  const std::optional<std::size_t> slot = ReserveSlot();
  if (!slot) {
    win::SetLastError(win::ERROR_NOT_ENOUGH_MEMORY);
    zReportError(kRoutine, u"VirtualAlloc failed, error: " + Decimal(win::GetLastError()));
    return false;
  }
  if (!map_)
    map_.emplace();
  const std::u16string key = KeyOf(hWnd);
  if (map_->contains(key)) {
    zReportError(kRoutine, u"Window handle is already subclassed");
    return false;
  }
  auto record = std::make_shared<SubclassRecord>();
  record->window = hWnd;
  record->callback = std::move(callback);
  record->user_value = lParamUser;
  record->slot = *slot;
  Slots().records[*slot] = record;
  (*map_)[key] = record;
  order_.push_back(key);

  win::SetLastError(0);
  const win::LONG_PTR previous = win::SetWindowLongPtrW(
      hWnd, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(kSlotProcs[*slot]));
  if (previous == 0) {
    FreeSlot(record);
    map_->erase(key);
    order_.pop_back();
    zReportError(kRoutine, u"SetWindowLong failed, error #" + Decimal(win::GetLastError()));
    return false;
  }
  record->previous = reinterpret_cast<win::WNDPROC>(previous);
  return true;
}

void WindowSubclasser::ssc_WatchMessage(win::HWND hWnd, win::UINT uMsg, int when) {
  const std::shared_ptr<SubclassRecord> record = zMap_VFunction(hWnd);
  if (!record)
    return;
  if (when & MSG_BEFORE)
    zAddMsg(record->before, uMsg);
  if (when & MSG_AFTER)
    zAddMsg(record->after, uMsg);
}

void WindowSubclasser::ssc_ReleaseAll() {
  if (!map_)
    return;
  while (!order_.empty()) {
    const std::u16string key = order_.back();
    order_.pop_back();
    const auto it = map_->find(key);
    if (it == map_->end())
      continue;
    const std::shared_ptr<SubclassRecord> record = it->second;
    map_->erase(it);
    zReleaseThunk(record);
  }
}

std::shared_ptr<SubclassRecord> WindowSubclasser::zMap_VFunction(win::HWND hWnd) {
  constexpr const char16_t* kRoutine = u"zMap_VFunction";
  if (!map_) {
    zReportError(kRoutine, u"Thunk hasn't been initialized");
    return nullptr;
  }
  const auto it = map_->find(KeyOf(hWnd));
  if (it == map_->end()) {
    zReportError(kRoutine, u"Thunk type for ID of " +
                               Decimal(reinterpret_cast<std::uintptr_t>(hWnd)) +
                               u" does not exist");
    return nullptr;
  }
  return it->second;
}

void WindowSubclasser::zAddMsg(MessageTable& table, win::UINT uMsg) {
  if (table.Add(uMsg) == MessageTable::AddResult::kOverflow)
    zReportError(u"zAddMsg",
                 u"Message table overflow. Either increase the value of Const MSG_ENTRIES or use "
                 u"ALL_MESSAGES instead of specific message values");
}

void WindowSubclasser::zReleaseThunk(const std::shared_ptr<SubclassRecord>& record) {
  record->shut_down = true;
  record->before.Clear();
  record->after.Clear();
  if (!win::IsWindow(record->window)) {
    FreeSlot(record);  // the window is gone already
    return;
  }
  // The record's procedure puts the previous one back when it next runs.
  win::SendMessageW(record->window, win::WM_NULL, 0, 0);
}

void WindowSubclasser::zReportError(const char16_t* routine, const std::u16string& text) const {
  framework::App::LogEvent(owner_class_name_ + u"." + routine + u": " + text,
                           framework::LogEventType::kError);
  framework::MsgBox(text + u".", win::MB_ICONEXCLAMATION,
                    u"Error in " + owner_class_name_ + u"." + routine);
}

const SubclassRecord* WindowSubclasser::Find(win::HWND hWnd) const {
  if (!map_)
    return nullptr;
  const auto it = map_->find(KeyOf(hWnd));
  return it == map_->end() ? nullptr : it->second.get();
}

std::optional<int> WindowSubclasser::BeforeCount(win::HWND hWnd) const {
  const SubclassRecord* record = Find(hWnd);
  return record ? std::optional<int>(record->before.Count()) : std::nullopt;
}

std::optional<int> WindowSubclasser::AfterCount(win::HWND hWnd) const {
  const SubclassRecord* record = Find(hWnd);
  return record ? std::optional<int>(record->after.Count()) : std::nullopt;
}

}  // namespace combobox
