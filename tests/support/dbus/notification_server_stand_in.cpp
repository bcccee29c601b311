/*
 * Plays the notification service on a test bus: Notify and CloseNotification calls are decoded by
 * callbacks and stored, and the test reads copies of the records. Click and Expire go the other
 * way and emit the signals a client expects after a user's action or a timeout. The records and
 * the id counter are shared between the test and the callbacks under `state_`. Start has to
 * succeed before clients can reach the object by its name.
 */
#include "tests/support/dbus/notification_server_stand_in.h"

namespace lingvaro::testing {

namespace {

// Serves as both the bus name and the interface name.
constexpr char kName[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
// The reasons that NotificationClosed carries as its second argument.
constexpr std::uint32_t kExpired = 1;
constexpr std::uint32_t kDismissed = 2;
constexpr std::uint32_t kClosedByCall = 3;

// Reads the arguments strictly in the order of the vtable's "susssasa{sv}i", since the message is
// a forward cursor. The strings are borrowed from the message and copied into the record.
int OnNotify(sd_bus_message* m, void* userdata, sd_bus_error*) {
  Notified n;
  const char* app_name = nullptr;
  const char* app_icon = nullptr;
  const char* summary = nullptr;
  const char* body = nullptr;
  sd_bus_message_read(m, "susss", &app_name, &n.replaces_id, &app_icon, &summary, &body);
  n.app_name = app_name;
  n.app_icon = app_icon;
  n.summary = summary;
  n.body = body;
  n.actions = ReadStrings(m);
  sd_bus_message_enter_container(m, 'a', "{sv}");
  while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
    const char* key = nullptr;
    sd_bus_message_read(m, "s", &key);
    if (std::string(key) == "image-data") {
      sd_bus_message_enter_container(m, 'v', "(iiibiiay)");
      sd_bus_message_enter_container(m, 'r', "iiibiiay");
      // The width is the first field of the image struct. The remaining fields are skipped by
      // type, because the struct can only be left at its end.
      sd_bus_message_read(m, "i", &n.image_width);
      sd_bus_message_skip(m, "iibiiay");
      sd_bus_message_exit_container(m);
      sd_bus_message_exit_container(m);
    } else {
      sd_bus_message_skip(m, "v");
    }
    sd_bus_message_exit_container(m);
  }
  sd_bus_message_exit_container(m);
  // The timeout lies behind the hints, so it can be read only after their array has been left.
  sd_bus_message_read(m, "i", &n.expire_timeout);
  const std::uint32_t id = static_cast<NotificationServerStandIn*>(userdata)->NoteNotify(n);
  return sd_bus_reply_method_return(m, "u", id);
}

// Emits the signal with the close-by-call reason for any id, without checking that it was ever
// shown, and then replies.
int OnClose(sd_bus_message* m, void* userdata, sd_bus_error*) {
  std::uint32_t id = 0;
  sd_bus_message_read(m, "u", &id);
  static_cast<NotificationServerStandIn*>(userdata)->NoteClose(id);
  sd_bus_emit_signal(sd_bus_message_get_bus(m), kPath, kName, "NotificationClosed", "uu", id,
                     kClosedByCall);
  return sd_bus_reply_method_return(m, "");
}

int OnCapabilities(sd_bus_message* m, void*, sd_bus_error*) {
  return sd_bus_reply_method_return(m, "as", 2, "body", "actions");
}

int OnInformation(sd_bus_message* m, void*, sd_bus_error*) {
  return sd_bus_reply_method_return(m, "ssss", "stand-in", "tests", "1", "1.2");
}

const sd_bus_vtable kVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", OnNotify, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("CloseNotification", "u", "", OnClose, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetCapabilities", "", "as", OnCapabilities, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetServerInformation", "", "ssss", OnInformation, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_SIGNAL("NotificationClosed", "uu", 0),
    SD_BUS_SIGNAL("ActionInvoked", "us", 0),
    SD_BUS_VTABLE_END};

}  // namespace

NotificationServerStandIn::NotificationServerStandIn(const std::string& address)
    : BusService(address) {}

// The slot carries `this`, so it is released before the object's members are destroyed.
NotificationServerStandIn::~NotificationServerStandIn() {
  Run([this](sd_bus*) { sd_bus_slot_unref(object_); });
  Stop();
}

// Registers the object first, so that no client can find the name without it.
bool NotificationServerStandIn::Start() {
  Run([this](sd_bus* bus) {
    sd_bus_add_object_vtable(bus, &object_, kPath, kName, kVtable, this);
  });
  return OwnName(kName);
}

// Ids start at 1, and a replacement keeps the id it names without using up a number: two new
// notifications get 1 and 2, one that replaces 1 gets 1, and the next new one gets 3. A
// replacement is appended as a further record; the earlier one stays.
std::uint32_t NotificationServerStandIn::NoteNotify(Notified notified) {
  std::lock_guard lock(state_);
  notified.id = notified.replaces_id ? notified.replaces_id : ++last_id_;
  notified_.push_back(notified);
  return notified.id;
}

void NotificationServerStandIn::NoteClose(std::uint32_t id) {
  std::lock_guard lock(state_);
  closed_.push_back(id);
}

std::vector<Notified> NotificationServerStandIn::notified() {
  std::lock_guard lock(state_);
  return notified_;
}

// Holds the ids from CloseNotification calls alone; Click and Expire add nothing here.
std::vector<std::uint32_t> NotificationServerStandIn::closed_by_program() {
  std::lock_guard lock(state_);
  return closed_;
}

// The action goes out before the close, so a client that forgets a notification on closing still
// knows the id when the action arrives.
void NotificationServerStandIn::Click(std::uint32_t id) {
  Run([id](sd_bus* bus) {
    sd_bus_emit_signal(bus, kPath, kName, "ActionInvoked", "us", id, "default");
    sd_bus_emit_signal(bus, kPath, kName, "NotificationClosed", "uu", id, kDismissed);
  });
}

void NotificationServerStandIn::Expire(std::uint32_t id) {
  Run([id](sd_bus* bus) {
    sd_bus_emit_signal(bus, kPath, kName, "NotificationClosed", "uu", id, kExpired);
  });
}

}  // namespace lingvaro::testing
