#include "platform/shell/notify_icon.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/base/reset.h"
#include "platform/shell/shell_testing.h"
#include "platform/system/last_error.h"
#include "platform/window/backend.h"
#include "platform/window/message_api.h"
#include "platform/window/styles.h"

namespace win {

namespace {

// What the layer keeps of an icon besides what the program gave.
struct IconBookkeeping {
  // A new number each time a balloon text is given, 0 when there is none.
  std::uint64_t balloon = 0;
  // The notification area started since the icon was added: it waits for its program to add it
  // again.
  bool awaiting_add = false;
};

struct TrayState {
  std::mutex mutex;
  std::vector<testing::TrayIcon> icons;
  // The bookkeeping of each icon, by the icon's place in `icons`.
  std::vector<IconBookkeeping> kept;
  std::uint64_t last_balloon = 0;
  std::vector<testing::TrayChange> changes;

  TrayState() {
    detail::RegisterResetHook([this] {
      std::lock_guard lock(mutex);
      icons.clear();
      kept.clear();
      changes.clear();
    });
  }
};

TrayState& State() {
  static TrayState state;
  return state;
}

template <std::size_t N>
std::u16string TextOf(const WCHAR (&field)[N]) {
  const WCHAR* end = std::find(field, field + N, u'\0');
  return std::u16string(field, end);
}

void Apply(const NOTIFYICONDATAW& data, testing::TrayIcon& icon) {
  icon.flags |= data.uFlags;
  if (data.uFlags & NIF_MESSAGE)
    icon.callback_message = data.uCallbackMessage;
  if (data.uFlags & NIF_ICON)
    icon.icon = data.hIcon;
  if (data.uFlags & NIF_TIP)
    icon.tip = TextOf(data.szTip);
  if (data.uFlags & NIF_STATE) {
    icon.state = (icon.state & ~data.dwStateMask) | (data.dwState & data.dwStateMask);
  }
  if (data.uFlags & NIF_INFO) {
    icon.info = TextOf(data.szInfo);
    icon.info_title = TextOf(data.szInfoTitle);
    icon.info_flags = data.dwInfoFlags;
    icon.timeout = data.uTimeout;
  }
}

// A balloon text starts a new balloon; an empty one takes the balloon away.
void NoteBalloon(TrayState& state, const NOTIFYICONDATAW& data, std::size_t index) {
  if (!(data.uFlags & NIF_INFO))
    return;
  state.kept[index].balloon = data.szInfo[0] ? ++state.last_balloon : 0;
}

// The icon as a first NIM_ADD makes it: only what the data gives.
testing::TrayIcon NewIcon(const NOTIFYICONDATAW& data) {
  testing::TrayIcon icon;
  icon.window = data.hWnd;
  icon.id = data.uID;
  Apply(data, icon);
  return icon;
}

// NIM_ADD: a new icon, or one kept while the notification area started anew, which its program
// adds again as the area had none of it; any other icon that exists refuses it.
bool AddIcon(TrayState& state, const NOTIFYICONDATAW& data,
             std::vector<testing::TrayIcon>::iterator it) {
  if (it == state.icons.end()) {
    state.icons.push_back(NewIcon(data));
    state.kept.emplace_back();
    NoteBalloon(state, data, state.icons.size() - 1);
    return true;
  }
  const auto index = static_cast<std::size_t>(it - state.icons.begin());
  if (!state.kept[index].awaiting_add)
    return false;
  *it = NewIcon(data);
  state.kept[index] = {};
  NoteBalloon(state, data, index);
  return true;
}

BOOL ChangeIcons(DWORD dwMessage, const NOTIFYICONDATAW* lpData) {
  TrayState& state = State();
  std::lock_guard lock(state.mutex);
  auto it = std::find_if(state.icons.begin(), state.icons.end(), [&](const testing::TrayIcon& i) {
    return i.window == lpData->hWnd && i.id == lpData->uID;
  });
  testing::TrayIcon after;
  switch (dwMessage) {
    case NIM_ADD: {
      const auto index = static_cast<std::size_t>(it - state.icons.begin());
      if (!AddIcon(state, *lpData, it))
        return FALSE;
      after = state.icons[index];
      break;
    }
    case NIM_MODIFY:
      if (it == state.icons.end())
        return FALSE;
      Apply(*lpData, *it);
      NoteBalloon(state, *lpData, static_cast<std::size_t>(it - state.icons.begin()));
      after = *it;
      break;
    case NIM_DELETE:
      if (it == state.icons.end())
        return FALSE;
      after = *it;
      state.kept.erase(state.kept.begin() + (it - state.icons.begin()));
      state.icons.erase(it);
      break;
    case NIM_SETFOCUS:
    case NIM_SETVERSION:
      if (it == state.icons.end())
        return FALSE;
      after = *it;
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  state.changes.push_back({dwMessage, after});
  return TRUE;
}

}  // namespace

BOOL Shell_NotifyIconW(DWORD dwMessage, const NOTIFYICONDATAW* lpData) {
  if (!lpData || lpData->cbSize != sizeof(NOTIFYICONDATAW)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!ChangeIcons(dwMessage, lpData))
    return FALSE;
  if (dwMessage != NIM_SETFOCUS && dwMessage != NIM_SETVERSION)
    detail::CurrentBackend().TrayIconsChanged();
  return TRUE;
}

namespace detail {

void AnnounceTrayHost() {
  {
    std::lock_guard lock(State().mutex);
    for (IconBookkeeping& kept : State().kept)
      kept.awaiting_add = true;
  }
  PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(u"TaskbarCreated"), 0, 0);
}

UINT BalloonTimeoutMs(UINT requested) {
  constexpr UINT kDefaultMs = 10000;
  constexpr UINT kLongestMs = 30000;
  return requested == 0 ? kDefaultMs : std::min(requested, kLongestMs);
}

std::vector<NotifyIcon> CurrentNotifyIcons() {
  std::lock_guard lock(State().mutex);
  std::vector<NotifyIcon> icons;
  for (std::size_t i = 0; i < State().icons.size(); ++i) {
    const testing::TrayIcon& icon = State().icons[i];
    if (icon.state & NIS_HIDDEN)
      continue;
    icons.push_back({icon.window, icon.id, icon.callback_message, icon.icon, icon.tip,
                     State().kept[i].balloon, icon.info_title, icon.info, icon.info_flags,
                     icon.timeout});
  }
  return icons;
}

}  // namespace detail

namespace testing {

std::vector<TrayIcon> TrayIcons() {
  std::lock_guard lock(State().mutex);
  return State().icons;
}

std::vector<TrayChange> TrayChanges() {
  std::lock_guard lock(State().mutex);
  return State().changes;
}

bool ClickTrayIcon(HWND window, UINT id, UINT mouse_message) {
  UINT callback = 0;
  {
    std::lock_guard lock(State().mutex);
    for (const auto& icon : State().icons) {
      if (icon.window == window && icon.id == id && (icon.flags & NIF_MESSAGE)) {
        callback = icon.callback_message;
      }
    }
  }
  if (!callback)
    return false;
  SendMessageW(window, callback, id, static_cast<LPARAM>(mouse_message));
  return true;
}

void RestartTrayHost() {
  detail::AnnounceTrayHost();
}

}  // namespace testing

}  // namespace win
