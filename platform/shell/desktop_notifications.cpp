/*
 * Shows balloons through the desktop's notification service and turns its signals into outcomes
 * for the caller. Shown entries are kept by the icon's key, while the service knows only its own
 * numbers, which arrive with the reply to Notify. Until that reply, a newer Show or a Close is
 * noted in the entry and carried out when the number is known. Signals are matched back to a key
 * through KeyOf, and an entry is dropped before its outcome is reported.
 */
#include "platform/shell/desktop_notifications.h"

#include <vector>

#include "platform/shell/notify_icon.h"
#include "platform/system/code_pages.h"

namespace win::detail {

namespace {

namespace sd = dbus::sd;

constexpr char kName[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
// A service started on demand by the bus needs a moment before it answers.
constexpr std::uint64_t kNotifyTimeoutMs = 1500;
constexpr std::uint64_t kCloseTimeoutMs = 1000;
// The reason NotificationClosed gives when a CloseNotification call took the notification away.
constexpr std::uint32_t kClosedByCall = 3;

std::string Utf8(std::u16string_view text) {
  return WideToMultiByte(text, CP_UTF8);
}

const char* IconNameOf(DWORD info_flags) {
  // The low four bits hold the kind; options such as NIIF_NOSOUND lie above them and must not
  // affect the choice.
  switch (info_flags & 0x0F) {
    case NIIF_INFO:
      return "dialog-information";
    case NIIF_WARNING:
      return "dialog-warning";
    case NIIF_ERROR:
      return "dialog-error";
    default:
      return "";
  }
}

// image-data (iiibiiay): width, height, row stride, alpha, bits a sample, channels, RGBA bytes.
int AppendImage(sd_bus_message* m, const IconPixmap& image) {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(image.argb.size() * 4);
  // Each pixel is a number with alpha on top, while the service wants bytes in the order red,
  // green, blue, alpha: 0x80112233 becomes 11 22 33 80.
  for (std::uint32_t pixel : image.argb) {
    rgba.push_back(static_cast<std::uint8_t>(pixel >> 16));
    rgba.push_back(static_cast<std::uint8_t>(pixel >> 8));
    rgba.push_back(static_cast<std::uint8_t>(pixel));
    rgba.push_back(static_cast<std::uint8_t>(pixel >> 24));
  }
  int r = sd::bus_message_open_container(m, 'e', "sv");
  if (r >= 0)
    r = sd::bus_message_append(m, "s", "image-data");
  if (r >= 0)
    r = sd::bus_message_open_container(m, 'v', "(iiibiiay)");
  if (r >= 0)
    r = sd::bus_message_open_container(m, 'r', "iiibiiay");
  if (r >= 0)
    r = sd::bus_message_append(m, "iiibii", image.width, image.height, image.width * 4, 1, 8, 4);
  if (r >= 0)
    r = sd::bus_message_append_array(m, 'y', rgba.data(), rgba.size());
  // Closes the struct, the variant and the dictionary entry, innermost first; after a failed step
  // nothing more is appended or closed.
  for (int i = 0; i < 3 && r >= 0; ++i)
    r = sd::bus_message_close_container(m);
  return r;
}

void AppendNotify(sd_bus_message* m, const std::string& app_name, std::uint32_t replaces,
                  const DesktopNotification& n) {
  const char* icon = (n.info_flags & 0x0F) == NIIF_USER ? "" : IconNameOf(n.info_flags);
  sd::bus_message_append(m, "susss", app_name.c_str(), replaces, icon, Utf8(n.title).c_str(),
                         Utf8(n.text).c_str());
  sd::bus_message_append(m, "as", 2, "default", "");  // a click on the notification itself
  sd::bus_message_open_container(m, 'a', "{sv}");
  // Urgency 1 is normal, and the service expects it as a byte.
  sd::bus_message_append(m, "{sv}", "urgency", "y", 1);
  if (n.info_flags & NIIF_NOSOUND)
    sd::bus_message_append(m, "{sv}", "suppress-sound", "b", 1);
  if ((n.info_flags & 0x0F) == NIIF_USER && n.image && !n.image->argb.empty())
    AppendImage(m, *n.image);
  sd::bus_message_close_container(m);
  // A request of 0 becomes 10000 ms, and one of 45000 is cut to 30000.
  sd::bus_message_append(m, "i", static_cast<std::int32_t>(BalloonTimeoutMs(n.timeout_ms)));
}

}  // namespace

DesktopNotifications::DesktopNotifications(std::shared_ptr<dbus::Bus> bus, std::string app_name,
                                           OutcomeHandler on_outcome)
    : bus_(std::move(bus)), app_name_(std::move(app_name)), on_outcome_(std::move(on_outcome)) {
  action_match_ =
      bus_->MatchSignal(kName, kPath, kName, "ActionInvoked", [this](sd_bus_message* m) {
        std::uint32_t id = 0;
        const char* action = nullptr;
        if (sd::bus_message_read(m, "us", &id, &action) < 0)
          return;
        // The signal also comes for other programs' notifications; a number that is not among the
        // shown ones is ignored.
        if (auto key = KeyOf(id)) {
          // Forgotten first, so that the NotificationClosed that may follow a click finds no key
          // and reports no time-out as well, and so that the handler may show a new balloon under
          // the same key.
          Forget(*key);
          on_outcome_(*key, Outcome::kClicked);
        }
      });
  closed_match_ =
      bus_->MatchSignal(kName, kPath, kName, "NotificationClosed", [this](sd_bus_message* m) {
        std::uint32_t id = 0;
        std::uint32_t reason = 0;
        if (sd::bus_message_read(m, "uu", &id, &reason) < 0)
          return;
        if (auto key = KeyOf(id)) {
          Forget(*key);
          if (reason != kClosedByCall)
            on_outcome_(*key, Outcome::kTimedOut);
        }
      });
}

DesktopNotifications::~DesktopNotifications() {
  // Close erases from shown_, so the keys are copied before the loop that calls it.
  std::vector<std::uint64_t> keys;
  for (const auto& [key, shown] : shown_)
    keys.push_back(key);
  for (std::uint64_t key : keys)
    Close(key);
}

void DesktopNotifications::Show(std::uint64_t key, const DesktopNotification& notification) {
  // A Notify call is still unanswered, so there is no number to replace yet. Only the latest
  // notification is kept: of three shown in quick succession, the second is never sent. It also
  // overrides a Close that was waiting.
  if (auto it = shown_.find(key); it != shown_.end() && !it->second.id && it->second.call) {
    it->second.next = notification;  // the one on its way is replaced as soon as it is known
    it->second.close_when_known = false;
    return;
  }
  // 0 asks the service for a new notification. An earlier number is passed on here, while the
  // entry itself starts again at 0 until the reply.
  const std::uint32_t replaces = shown_.count(key) ? shown_[key].id : 0;
  Shown& shown = shown_[key];
  shown = Shown{};
  shown.call = bus_->Call(
      kName, kPath, kName, "Notify",
      [&](sd_bus_message* m) { AppendNotify(m, app_name_, replaces, notification); },
      kNotifyTimeoutMs,
      [this, key](sd_bus_message* reply, const sd_bus_error* error) {
        std::uint32_t id = 0;
        // An error, an unreadable reply and number 0 count alike as not shown.
        if (error || sd::bus_message_read(reply, "u", &id) < 0 || id == 0) {
          available_ = false;
          Forget(key);
          on_outcome_(key, Outcome::kNotShown);
          return;
        }
        Shown& shown = shown_[key];
        shown.id = id;
        shown.call.Reset();
        // At most one of the two is pending, since Close drops next and Show clears
        // close_when_known.
        if (shown.close_when_known) {
          Close(key);
        } else if (shown.next) {
          // Taken out of the entry first, because Show overwrites the whole entry. The number is
          // set by now, so this Show sends its call at once, replacing the one just shown.
          const DesktopNotification next = std::move(*shown.next);
          shown.next.reset();
          Show(key, next);
        }
      });
  // The call could not be started, so no reply will come; the handler then runs before Show
  // returns.
  if (!shown.call) {
    available_ = false;
    Forget(key);
    on_outcome_(key, Outcome::kNotShown);
  }
}

void DesktopNotifications::Close(std::uint64_t key) {
  auto it = shown_.find(key);
  if (it == shown_.end())
    return;
  if (!it->second.id) {
    it->second.close_when_known = true;  // closed as soon as the service says which it is
    it->second.next.reset();
    return;
  }
  // Copied before the erase that destroys the entry. With the entry gone, the service's closing
  // signal finds no key.
  const std::uint32_t id = it->second.id;
  shown_.erase(it);
  // The reply does not matter: the slot goes at once, the call is sent all the same.
  bus_->Call(
      kName, kPath, kName, "CloseNotification",
      [id](sd_bus_message* m) { sd::bus_message_append(m, "u", id); }, kCloseTimeoutMs,
      [](sd_bus_message*, const sd_bus_error*) {});
}

void DesktopNotifications::Forget(std::uint64_t key) {
  shown_.erase(key);
}

std::optional<std::uint64_t> DesktopNotifications::KeyOf(std::uint32_t id) const {
  for (const auto& [key, shown] : shown_) {
    if (shown.id == id)
      return key;
  }
  return std::nullopt;
}

}  // namespace win::detail
