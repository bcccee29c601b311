// The session bus side of the notification area. The first icon asks whether a
// StatusNotifierWatcher runs; until the answer (bounded) no icon is shown, so that a desktop
// with both kinds of tray never shows an icon twice. With a watcher the icons are
// StatusNotifierItems, without one XEmbed windows; a watcher that comes, goes or is replaced
// moves them, and "TaskbarCreated" is broadcast as when a tray manager starts. Without a
// session bus the icons go the XEmbed way at once.
#include <errno.h>

#include "platform/backend/x11/x11_backend.h"
#include "platform/backend/x11/x11_server_time.h"
#include "platform/dbus/name_watch.h"
#include "platform/dbus/session_bus.h"
#include "platform/shell/desktop_notifications.h"
#include "platform/shell/notify_icon.h"
#include "platform/shell/status_notifier_item.h"
#include "platform/window/input.h"
#include "platform/window/message_api.h"
#include "platform/window/styles.h"

namespace win::detail {

namespace {

constexpr char kWatcherName[] = "org.kde.StatusNotifierWatcher";
// How long the icons wait for the bus to say whether a watcher runs.
constexpr std::uint64_t kWatcherAnswerMs = 300;

std::string ProgramName() {
  return program_invocation_short_name ? program_invocation_short_name : "lingvaro";
}

}  // namespace

void X11Backend::ChooseTrayRoute() {
  if (tray_bus_ && !tray_bus_->IsOpen())
    DropTrayBus();  // the bus went away: the icons move to the XEmbed tray
  if (tray_route_ != TrayRoute::kUndecided)
    return;
  std::shared_ptr<dbus::Bus> bus = dbus::SessionBus();
  if (!bus) {
    tray_route_ = TrayRoute::kXEmbed;
    return;
  }
  tray_bus_ = bus;
  watcher_watch_ = std::make_unique<dbus::NameWatch>(
      bus, kWatcherName, kWatcherAnswerMs,
      [this](const std::string& owner) { OnWatcherChanged(owner); });
}

void X11Backend::OnWatcherChanged(const std::string& owner) {
  const bool first_answer = tray_route_ == TrayRoute::kUndecided;
  const TrayRoute route = owner.empty() ? TrayRoute::kXEmbed : TrayRoute::kStatusNotifier;
  if (route == TrayRoute::kStatusNotifier && !status_items_) {
    status_items_ = std::make_unique<StatusNotifierItems>(
        tray_bus_, ProgramName(),
        [this](std::uint64_t key, StatusNotifierItems::Click click, int x, int y) {
          OnStatusNotifierClick(key, static_cast<int>(click), x, y);
        });
  }
  if (route != tray_route_) {
    for (TrayEntry& entry : tray_)
      WithdrawTrayIcon(entry);
    tray_route_ = route;
  } else if (status_items_) {
    status_items_->RegisterAll();  // another watcher took over
  }
  if (!first_answer)
    AnnounceTrayHost();
  TrayIconsChanged();
}

// A click on the panel's item: the program sees the mouse messages of a click on its icon, and
// the cursor where the panel says it was (or where the pointer is, when the panel says 0, 0).
void X11Backend::OnStatusNotifierClick(std::uint64_t key, int click, int x, int y) {
  TrayEntry* entry = TrayEntryOfKey(key);
  if (!entry)
    return;
  if (x == 0 && y == 0) {
    ::Window root = 0, child = 0;
    int win_x = 0, win_y = 0;
    unsigned mask = 0;
    XQueryPointer(display_, root_, &root, &child, &x, &y, &win_x, &win_y, &mask);
  }
  SetCursorPos(x, y);
  // The panel's click is the user's input, though it brings no time of its own.
  NoteUserInput(ServerTimeNow(display_, leader_, atoms_.probe), 0);
  switch (static_cast<StatusNotifierItems::Click>(click)) {
    case StatusNotifierItems::Click::kActivate:
      PostTrayMouse(*entry, {WM_LBUTTONDOWN, WM_LBUTTONUP});
      break;
    case StatusNotifierItems::Click::kSecondaryActivate:
      PostTrayMouse(*entry, {WM_MBUTTONDOWN, WM_MBUTTONUP});
      break;
    case StatusNotifierItems::Click::kContextMenu:
      PostTrayMouse(*entry, {WM_RBUTTONDOWN, WM_RBUTTONUP});
      break;
  }
}

void X11Backend::DropTrayBus() {
  for (TrayEntry& entry : tray_) {
    if (entry.notified) {
      entry.notified = false;
      entry.balloon_number = 0;  // shown again the other way at the next look
    }
  }
  if (tray_route_ == TrayRoute::kStatusNotifier) {
    for (TrayEntry& entry : tray_)
      WithdrawTrayIcon(entry);
  }
  watcher_watch_.reset();
  status_items_.reset();
  notifications_.reset();
  tray_bus_.reset();
  notifications_failed_ = false;
  tray_route_ = TrayRoute::kUndecided;
}

DesktopNotifications* X11Backend::Notifications() {
  if (tray_bus_ && !tray_bus_->IsOpen())
    DropTrayBus();
  if (notifications_failed_)
    return nullptr;
  if (!notifications_) {
    std::shared_ptr<dbus::Bus> bus = tray_bus_ ? tray_bus_ : dbus::SessionBus();
    if (!bus) {
      notifications_failed_ = true;
      return nullptr;
    }
    tray_bus_ = bus;
    notifications_ = std::make_unique<DesktopNotifications>(
        bus, ProgramName(), [this](std::uint64_t key, DesktopNotifications::Outcome outcome) {
          OnNotificationOutcome(key, static_cast<int>(outcome));
        });
  }
  return notifications_->available() ? notifications_.get() : nullptr;
}

void X11Backend::OnNotificationOutcome(std::uint64_t key, int outcome) {
  TrayEntry* entry = TrayEntryOfKey(key);
  if (!entry || !entry->notified)
    return;
  entry->notified = false;
  switch (static_cast<DesktopNotifications::Outcome>(outcome)) {
    case DesktopNotifications::Outcome::kClicked:
      PostTrayMouse(*entry, {NIN_BALLOONUSERCLICK});
      break;
    case DesktopNotifications::Outcome::kTimedOut:
      PostTrayMouse(*entry, {NIN_BALLOONTIMEOUT});
      break;
    case DesktopNotifications::Outcome::kNotShown:
      // No notification service: the balloon is drawn instead, at the next look.
      notifications_failed_ = true;
      entry->balloon_number = 0;
      TrayIconsChanged();
      break;
  }
}

}  // namespace win::detail
