/*
 * Plays the tray's watcher and its host on a test bus. Items register through OnRegister, and
 * their later signals are counted by OnItemSignal through a match. In the other direction, Click
 * and Fetch call methods on an item without waiting; a Fetch ends in OnProperties, which parses
 * the reply and stores it for `properties()`. Whatever the callbacks store is guarded by `state_`,
 * and Start must have run before items can find the watcher.
 */
#include "tests/support/dbus/status_notifier_watcher_stand_in.h"

namespace lingvaro::testing {

namespace {

constexpr char kName[] = "org.kde.StatusNotifierWatcher";
constexpr char kPath[] = "/StatusNotifierWatcher";

// Declared ahead because Fetch passes it as a callback, while its body stands after Fetch.
int OnProperties(sd_bus_message* m, void* userdata, sd_bus_error*);

// Appends an array of zero elements, so the list reads as empty no matter what has registered.
int GetRegistered(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                  sd_bus_error*) {
  return sd_bus_message_append(reply, "as", 0);
}

int OnRegister(sd_bus_message* m, void* userdata, sd_bus_error*) {
  const char* service = nullptr;
  sd_bus_message_read(m, "s", &service);
  static_cast<StatusNotifierWatcherStandIn*>(userdata)->NoteRegistration(service ? service : "");
  return sd_bus_reply_method_return(m, "");
}

int OnHostRegister(sd_bus_message* m, void*, sd_bus_error*) {
  return sd_bus_reply_method_return(m, "");
}

// Returning 0 leaves the signal open to other handlers on the connection.
int OnItemSignal(sd_bus_message* m, void* userdata, sd_bus_error*) {
  static_cast<StatusNotifierWatcherStandIn*>(userdata)->NoteSignal(sd_bus_message_get_member(m));
  return 0;
}

// Tells items that a host is present, so they have a reason to register.
int GetTrue(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
            sd_bus_error*) {
  return sd_bus_message_append(reply, "b", 1);
}

int GetVersion(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
               sd_bus_error*) {
  return sd_bus_message_append(reply, "i", 0);
}

// Expects the cursor at an "a(iiay)" array. Entering a struct returns 0 once the array is used up
// and a negative value on an error; either ends the loop.
int ReadPixmaps(sd_bus_message* m, std::vector<ItemPixmap>& pixmaps) {
  int r = sd_bus_message_enter_container(m, 'a', "(iiay)");
  while (r > 0 && (r = sd_bus_message_enter_container(m, 'r', "iiay")) > 0) {
    ItemPixmap pixmap;
    const void* bytes = nullptr;
    size_t size = 0;
    sd_bus_message_read(m, "ii", &pixmap.width, &pixmap.height);
    sd_bus_message_read_array(m, 'y', &bytes, &size);
    // The bytes belong to the message, so they are copied. Their number is stored as sent and not
    // compared with width and height; a 22 by 22 ARGB32 icon would have 22 * 22 * 4 = 1936.
    pixmap.bytes.assign(static_cast<const std::uint8_t*>(bytes),
                        static_cast<const std::uint8_t*>(bytes) + size);
    pixmaps.push_back(std::move(pixmap));
    sd_bus_message_exit_container(m);
  }
  return sd_bus_message_exit_container(m);
}

const sd_bus_vtable kWatcherVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("RegisterStatusNotifierItem", "s", "", OnRegister, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("RegisterStatusNotifierHost", "s", "", OnHostRegister,
                  SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("RegisteredStatusNotifierItems", "as", GetRegistered, 0, 0),
    SD_BUS_PROPERTY("IsStatusNotifierHostRegistered", "b", GetTrue, 0, 0),
    SD_BUS_PROPERTY("ProtocolVersion", "i", GetVersion, 0, 0),
    SD_BUS_SIGNAL("StatusNotifierItemRegistered", "s", 0),
    SD_BUS_VTABLE_END};

}  // namespace

StatusNotifierWatcherStandIn::StatusNotifierWatcherStandIn(const std::string& address)
    : BusService(address) {}

// Both registrations point to this object, so both are dropped before the members go; unref
// accepts null if Start never ran.
StatusNotifierWatcherStandIn::~StatusNotifierWatcherStandIn() {
  Run([this](sd_bus*) {
    sd_bus_slot_unref(object_);
    sd_bus_slot_unref(match_);
  });
  Stop();
}

bool StatusNotifierWatcherStandIn::Start() {
  Run([this](sd_bus* bus) {
    // After Quit the object and the match are still in place, so a second Start only claims the
    // name again. Adding them twice would count each signal twice.
    if (object_)
      return;
    sd_bus_add_object_vtable(bus, &object_, kPath, kName, kWatcherVtable, this);
    // The null sender and null member match every signal of the item interface at that path, from
    // any connection.
    sd_bus_match_signal(bus, &match_, nullptr, "/StatusNotifierItem", "org.kde.StatusNotifierItem",
                        nullptr, OnItemSignal, this);
  });
  return OwnName(kName);
}

// Gives up the name alone; the records, the object and the signal match stay.
void StatusNotifierWatcherStandIn::Quit() {
  ReleaseName(kName);
}

void StatusNotifierWatcherStandIn::NoteRegistration(std::string service) {
  std::lock_guard lock(state_);
  registrations_.push_back(std::move(service));
}

void StatusNotifierWatcherStandIn::NoteSignal(std::string member) {
  std::lock_guard lock(state_);
  // The first signal of a name creates its counter at 0 before the increment.
  ++signals_[member];
}

void StatusNotifierWatcherStandIn::NoteProperties(ItemProperties properties) {
  std::lock_guard lock(state_);
  properties_ = std::move(properties);
}

std::vector<std::string> StatusNotifierWatcherStandIn::registrations() {
  std::lock_guard lock(state_);
  return registrations_;
}

// The null callback means that nobody looks at the reply. The captures are references, so Run has
// to finish the function before it returns.
void StatusNotifierWatcherStandIn::Click(const std::string& service, const char* method, int x,
                                         int y) {
  Run([&](sd_bus* bus) {
    sd_bus_call_method_async(bus, nullptr, service.c_str(), "/StatusNotifierItem",
                             "org.kde.StatusNotifierItem", method, nullptr, nullptr, "ii", x, y);
  });
}

void StatusNotifierWatcherStandIn::Fetch(const std::string& service) {
  {
    // Cleared before the call goes out, so a value seen later is the new answer. Clearing
    // afterwards could wipe an answer that came quickly. The lock ends before Run, because
    // NoteProperties needs it.
    std::lock_guard lock(state_);
    properties_.reset();
  }
  Run([&](sd_bus* bus) {
    // No slot is kept, so the pending call belongs to the bus; `this` must stay alive until the
    // answer comes.
    sd_bus_call_method_async(bus, nullptr, service.c_str(), "/StatusNotifierItem",
                             "org.freedesktop.DBus.Properties", "GetAll", OnProperties, this, "s",
                             "org.kde.StatusNotifierItem");
  });
}

namespace {

// Turns the GetAll reply into one ItemProperties and stores it in a single step, so a reader never
// sees it half filled.
int OnProperties(sd_bus_message* m, void* userdata, sd_bus_error*) {
  ItemProperties properties;
  // An error reply stores nothing, and `properties()` stays empty.
  if (sd_bus_message_is_method_error(m, nullptr))
    return 0;
  sd_bus_message_enter_container(m, 'a', "{sv}");
  while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
    const char* key = nullptr;
    sd_bus_message_read(m, "s", &key);
    const std::string name = key;
    const char* text = nullptr;
    if (name == "Id" || name == "Category" || name == "Status" || name == "Title") {
      sd_bus_message_read(m, "v", "s", &text);
      // Picks the field to fill; the last alternative is the title, the only name left after the
      // outer test.
      std::string& field = name == "Id"         ? properties.id
                           : name == "Category" ? properties.category
                           : name == "Status"   ? properties.status
                                                : properties.title;
      field = text ? text : "";
    } else if (name == "IconPixmap") {
      sd_bus_message_enter_container(m, 'v', "a(iiay)");
      ReadPixmaps(m, properties.pixmaps);
      sd_bus_message_exit_container(m);
    } else if (name == "ToolTip") {
      sd_bus_message_enter_container(m, 'v', "(sa(iiay)ss)");
      sd_bus_message_enter_container(m, 'r', "sa(iiay)ss");
      const char* icon_name = nullptr;
      const char* description = nullptr;
      // The struct is icon name, pixmaps, title, description. Only the title is kept, but the
      // description must be read too before the struct can be left.
      sd_bus_message_read(m, "s", &icon_name);
      sd_bus_message_skip(m, "a(iiay)");
      sd_bus_message_read(m, "ss", &text, &description);
      properties.tool_tip_title = text ? text : "";
      sd_bus_message_exit_container(m);
      sd_bus_message_exit_container(m);
    } else {
      sd_bus_message_skip(m, "v");
    }
    sd_bus_message_exit_container(m);
  }
  static_cast<StatusNotifierWatcherStandIn*>(userdata)->NoteProperties(std::move(properties));
  return 0;
}

}  // namespace

std::optional<ItemProperties> StatusNotifierWatcherStandIn::properties() {
  std::lock_guard lock(state_);
  return properties_;
}

// Asks the bus itself with a blocking call. An error counts as no owner; `reply` is then still
// null, which unref accepts.
bool StatusNotifierWatcherStandIn::HasOwner(const std::string& name) {
  bool has = false;
  Run([&](sd_bus* bus) {
    sd_bus_message* reply = nullptr;
    int answer = 0;
    if (sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus", "NameHasOwner", nullptr, &reply, "s",
                           name.c_str()) >= 0 &&
        sd_bus_message_read(reply, "b", &answer) > 0)
      has = answer != 0;
    sd_bus_message_unref(reply);
  });
  return has;
}

int StatusNotifierWatcherStandIn::signals(const std::string& member) {
  std::lock_guard lock(state_);
  // A member never seen is inserted with 0, which is then the answer.
  return signals_[member];
}

}  // namespace lingvaro::testing
