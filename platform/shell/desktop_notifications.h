// Balloons of the notification-area icons shown as the desktop's own notifications
// (org.freedesktop.Notifications on the session bus). A click on one (its default action) is
// reported as clicked; one that expired or that the user closed as timed out; one that the
// program replaced or took away reports nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/win_types.h"
#include "platform/dbus/bus.h"
#include "platform/shell/status_notifier_item.h"

namespace win::detail {

struct DesktopNotification {
  std::u16string title;
  std::u16string text;
  DWORD info_flags = 0;             // NIIF_ kind: the icon that goes with it
  std::optional<IconPixmap> image;  // the icon's own picture, for NIIF_USER
  UINT timeout_ms = 0;
};

class DesktopNotifications {
 public:
  enum class Outcome {
    kClicked,
    kTimedOut,
    // The service did not take the notification (none runs, or it failed): the caller shows
    // the balloon another way. From then on `available()` is false.
    kNotShown,
  };
  using OutcomeHandler = std::function<void(std::uint64_t key, Outcome outcome)>;

  DesktopNotifications(std::shared_ptr<dbus::Bus> bus, std::string app_name,
                       OutcomeHandler on_outcome);
  ~DesktopNotifications();
  DesktopNotifications(const DesktopNotifications&) = delete;
  DesktopNotifications& operator=(const DesktopNotifications&) = delete;

  // Shows the notification of the icon `key`, replacing the one it showed before.
  void Show(std::uint64_t key, const DesktopNotification& notification);
  // Takes the icon's notification away (nothing is reported).
  void Close(std::uint64_t key);
  bool available() const { return available_; }

 private:
  struct Shown {
    std::uint32_t id = 0;  // the service's number; 0 until it answered
    bool close_when_known = false;
    std::optional<DesktopNotification> next;  // shown once the service said which it replaces
    dbus::Slot call;
  };
  void Forget(std::uint64_t key);
  std::optional<std::uint64_t> KeyOf(std::uint32_t id) const;

  std::shared_ptr<dbus::Bus> bus_;
  std::string app_name_;
  OutcomeHandler on_outcome_;
  bool available_ = true;
  std::map<std::uint64_t, Shown> shown_;
  dbus::Slot action_match_;
  dbus::Slot closed_match_;
};

}  // namespace win::detail
