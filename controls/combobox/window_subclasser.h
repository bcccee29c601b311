// Subclassing of windows for one owner: each subclassed window gets a subclass entry
// (SetWindowSubclass) of the owner. For the messages of its *before* table the entry calls the
// owner's callback ahead of the window's previous procedure (the callback may answer the message
// by setting bHandled); for those of its *after* table it calls back with the previous
// procedure's result, which the callback may change. A released record takes no message any
// more, also when it is released by its own callback.
//
// Records are kept per owner under the key "h" and the window handle in decimal. Every error is
// written to the application event log and shown in a warning box titled after the owner's
// class and the routine that failed.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/combobox/message_table.h"
#include "platform/base/win_types.h"

namespace combobox {

namespace detail {
struct SubclassRecord;
}

// Bits of ssc_WatchMessage's `when`.
inline constexpr int MSG_BEFORE = 1;
inline constexpr int MSG_AFTER = 2;

class WindowSubclasser {
 public:
  using Callback = std::function<void(bool bBefore, bool& bHandled, win::LRESULT& lReturn,
                                      win::HWND hWnd, win::UINT uMsg, win::WPARAM wParam,
                                      win::LPARAM lParam, win::LONG_PTR& lParamUser)>;

  // `owner_class_name` names the owner in error reports.
  explicit WindowSubclasser(std::u16string owner_class_name);
  ~WindowSubclasser();
  WindowSubclasser(const WindowSubclasser&) = delete;
  WindowSubclasser& operator=(const WindowSubclasser&) = delete;

  // Subclasses a window of this process; both tables start empty. False (and a report) for a
  // window that does not exist or belongs to another process, an empty callback, a window
  // subclassed already, no memory for the record or a window that refuses the entry (one of
  // another thread).
  bool ssc_Subclass(win::HWND hWnd, win::LONG_PTR lParamUser, Callback callback,
                    bool bUseWideFunctions = true);
  // Adds a message (or ALL_MESSAGES) to the window's before table (bit MSG_BEFORE of `when`)
  // and/or its after table (MSG_AFTER).
  void ssc_WatchMessage(win::HWND hWnd, win::UINT uMsg, int when);
  // Releases every record, the last made first.
  void ssc_ReleaseAll();

  // For inspection: the number of records kept, and a window's table counts (-1 every message).
  int RecordCount() const { return static_cast<int>(order_.size()); }
  std::optional<int> BeforeCount(win::HWND hWnd) const;
  std::optional<int> AfterCount(win::HWND hWnd) const;

 private:
  std::shared_ptr<detail::SubclassRecord> zMap_VFunction(win::HWND hWnd);
  void zAddMsg(MessageTable& table, win::UINT uMsg);
  void zReleaseThunk(const std::shared_ptr<detail::SubclassRecord>& record);
  void zReportError(const char16_t* routine, const std::u16string& text) const;
  static std::u16string KeyOf(win::HWND hWnd);
  const detail::SubclassRecord* Find(win::HWND hWnd) const;

  std::u16string owner_class_name_;
  // Made at the first subclassing; until then lookups report that nothing was initialised.
  std::optional<std::map<std::u16string, std::shared_ptr<detail::SubclassRecord>>> map_;
  std::vector<std::u16string> order_;  // keys, oldest first
};

}  // namespace combobox
