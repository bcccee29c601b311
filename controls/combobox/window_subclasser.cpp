/*
 * Attaches a callback to windows and feeds it the messages chosen for each of them. ssc_Subclass
 * checks the window, makes a record and registers RecordProc with the record's address;
 * ssc_WatchMessage comes afterwards, since a record starts with empty tables and lets messages
 * through until then. map_ finds records by window and owns them, while order_ remembers their age
 * so that releasing can run backwards. The window's entry holds just a raw pointer, so a record is
 * detached before map_'s reference is let go for good.
 */
#include "controls/combobox/window_subclasser.h"

#include <utility>

#include "framework/app.h"
#include "framework/msgbox.h"
#include "platform/dialogs/message_box.h"
#include "platform/system/last_error.h"
#include "platform/window/window.h"

namespace combobox {
namespace detail {

// Has to be owned by a shared_ptr: RecordProc gets only the address and uses shared_from_this to
// turn it into a reference of its own.
struct SubclassRecord : std::enable_shared_from_this<SubclassRecord> {
  bool shut_down = false;  // released: the callback is not called any more
  win::HWND window = nullptr;
  WindowSubclasser::Callback callback;
  MessageTable before;
  MessageTable after;
  // Goes to the callback by reference, so what it writes here is there again at the next message.
  win::LONG_PTR user_value = 0;

  // A subclass entry is identified by procedure and id together, so the record's address lets
  // several owners subclass one window through the same RecordProc.
  win::UINT_PTR Id() const { return reinterpret_cast<win::UINT_PTR>(this); }
};

}  // namespace detail

namespace {

using detail::SubclassRecord;

// Every record is a subclass entry of this procedure; its id and reference data are the record.
win::LRESULT RecordProc(win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam,
                        win::UINT_PTR, win::DWORD_PTR ref_data) {
  SubclassRecord* const entered = reinterpret_cast<SubclassRecord*>(ref_data);
  const bool before = entered->before.Takes(message);
  if (!before && !entered->after.Takes(message))
    return win::DefSubclassProc(hwnd, message, wparam, lparam);
  // Alive for this call even when the owner releases it during the call.
  const std::shared_ptr<SubclassRecord> record = entered->shared_from_this();
  bool handled = false;
  win::LRESULT result = 0;
  if (before && record->callback)
    record->callback(true, handled, result, hwnd, message, wparam, lparam, record->user_value);
  // A handled message does not reach the earlier procedure; result is then what the callback left
  // in it, 0 if nothing.
  if (!handled)
    result = win::DefSubclassProc(hwnd, message, wparam, lparam);
  // The table is read at this point because the first callback may have added messages or released
  // the record. A handled message still gets this second call, with handled true.
  if (record->after.Takes(message) && record->callback && !record->shut_down)
    record->callback(false, handled, result, hwnd, message, wparam, lparam, record->user_value);
  return result;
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

// Handle value 500 gives the key "h500".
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
  // Stays even if the steps below fail; zMap_VFunction then reports a missing record instead of a
  // missing map.
  if (!map_)
    map_.emplace();
  const std::u16string key = KeyOf(hWnd);
  // One record per window and owner: the first one and its callback stay in force.
  if (map_->contains(key)) {
    zReportError(kRoutine, u"Window handle is already subclassed");
    return false;
  }
  auto record = std::make_shared<SubclassRecord>();
  record->window = hWnd;
  record->callback = std::move(callback);
  record->user_value = lParamUser;

  // Keeps an older error code from being reported as the reason for a failure here.
  win::SetLastError(0);
  if (!win::SetWindowSubclass(hWnd, &RecordProc, record->Id(),
                              reinterpret_cast<win::DWORD_PTR>(record.get()))) {
    const win::DWORD error = win::GetLastError();
    zReportError(kRoutine, error == win::ERROR_NOT_ENOUGH_MEMORY
                               ? u"VirtualAlloc failed, error: " + Decimal(error)
                               : u"SetWindowLong failed, error #" + Decimal(error));
    return false;
  }
  (*map_)[key] = record;
  order_.push_back(key);
  return true;
}

void WindowSubclasser::ssc_WatchMessage(win::HWND hWnd, win::UINT uMsg, int when) {
  const std::shared_ptr<SubclassRecord> record = zMap_VFunction(hWnd);
  if (!record)
    return;
  // The bits are tested separately: 3 fills both tables, 0 neither.
  if (when & MSG_BEFORE)
    zAddMsg(record->before, uMsg);
  if (when & MSG_AFTER)
    zAddMsg(record->after, uMsg);
}

void WindowSubclasser::ssc_ReleaseAll() {
  if (!map_)
    return;
  // order_ is read afresh each round and the key copied, because pop_back destroys the stored one.
  while (!order_.empty()) {
    const std::u16string key = order_.back();
    order_.pop_back();
    const auto it = map_->find(key);
    if (it == map_->end())
      continue;
    // Holds the record past the erase, as zReleaseThunk still needs its window and address.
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
  // A RecordProc call in progress for this record sees the flag and the emptied tables too, and
  // skips its second callback.
  record->shut_down = true;
  record->before.Clear();
  record->after.Clear();
  // A window that is gone took its entries with it.
  win::RemoveWindowSubclass(record->window, &RecordProc, record->Id());
}

void WindowSubclasser::zReportError(const char16_t* routine, const std::u16string& text) const {
  framework::App::LogEvent(owner_class_name_ + u"." + routine + u": " + text,
                           framework::LogEventType::kError);
  framework::MsgBox(text + u".", win::MB_ICONEXCLAMATION,
                    u"Error in " + owner_class_name_ + u"." + routine);
}

// Quiet counterpart of zMap_VFunction: a missing record gives null without a report. The pointer
// is borrowed from map_, so it must not be kept past the record's release.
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
