/*
 * Exports one D-Bus object for all icons of the program and works out, per call, which icon a host
 * means from the bus name the message was sent to. Set creates an icon, asks for a name of its own
 * and registers it with the watcher once that name is granted. Later calls to Set store the new
 * content first and then send change signals, upon which hosts read the properties again through
 * the getters below. Getters and click handlers get the StatusNotifierItems object as userdata and
 * find their icon through ItemOfCurrentMessage, which gives null when there are no icons.
 */
#include "platform/shell/status_notifier_item.h"

#include <unistd.h>

#include <atomic>

#include "platform/system/code_pages.h"

namespace win::detail {

namespace {

namespace sd = dbus::sd;

constexpr char kItemPath[] = "/StatusNotifierItem";
constexpr char kItemInterface[] = "org.kde.StatusNotifierItem";
constexpr char kWatcherName[] = "org.kde.StatusNotifierWatcher";
constexpr char kWatcherPath[] = "/StatusNotifierWatcher";
constexpr std::uint64_t kRegisterTimeoutMs = 2000;

std::string Utf8(std::u16string_view text) {
  return WideToMultiByte(text, CP_UTF8);
}

// a(iiay): each picture with its pixels as ARGB32 in network byte order.
int AppendPixmaps(sd_bus_message* m, const std::vector<IconPixmap>& pixmaps) {
  // r holds the first negative result, and each later step runs only while it is not negative, so
  // a failed append is what the caller gets back. An empty list still opens and closes the array,
  // which makes a valid value with no pictures.
  int r = sd::bus_message_open_container(m, 'a', "(iiay)");
  for (const IconPixmap& pixmap : pixmaps) {
    if (r < 0)
      break;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(pixmap.argb.size() * 4);
    for (std::uint32_t pixel : pixmap.argb) {
      // Shifting from the top byte down gives network order on a machine of either byte order:
      // 0xFF102030 becomes FF 10 20 30.
      for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(pixel >> shift));
    }
    r = sd::bus_message_open_container(m, 'r', "iiay");
    if (r >= 0)
      r = sd::bus_message_append(m, "ii", pixmap.width, pixmap.height);
    if (r >= 0)
      r = sd::bus_message_append_array(m, 'y', bytes.data(), bytes.size());
    if (r >= 0)
      r = sd::bus_message_close_container(m);
  }
  return r < 0 ? r : sd::bus_message_close_container(m);
}

// The counter is shared by the whole process and is never set back, so an icon that is removed and
// added again gets a new name. In process 4321 the first name is
// "org.kde.StatusNotifierItem-4321-1".
std::string NextItemName() {
  static std::atomic<unsigned> counter{0};
  return "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
}

}  // namespace

// One icon. It lives behind a unique_ptr in items_, so its address stays the same while other
// icons come and go; the callbacks that hold a pointer or reference to it depend on that. The two
// slots belong to the item and are destroyed with it.
struct StatusNotifierItems::Item {
  std::uint64_t key = 0;
  std::string name;
  // Set by the answer to the name request. While it is false, Set sends no signals and RegisterAll
  // passes the icon over.
  bool owns_name = false;
  StatusNotifierContent content;
  dbus::Slot name_request;
  dbus::Slot registration;
};

namespace {

StatusNotifierItems::Item* ItemOf(void* userdata) {
  return static_cast<StatusNotifierItems*>(userdata)->ItemOfCurrentMessage();
}

// One getter for the properties whose text does not depend on the icon, told apart by the property
// name. A property added to the table with this getter needs a branch here, or it falls through to
// the last line.
int GetConstantText(sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply,
                    void* userdata, sd_bus_error*) {
  const std::string name = property;
  if (name == "Category")
    return sd::bus_message_append(reply, "s", "ApplicationStatus");
  if (name == "Status")
    return sd::bus_message_append(reply, "s", "Active");
  if (name == "Id")
    return sd::bus_message_append(reply, "s",
                                  static_cast<StatusNotifierItems*>(userdata)->app_id().c_str());
  return sd::bus_message_append(reply, "s", "");  // icon names: the pictures are given instead
}

int GetTitle(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata,
             sd_bus_error*) {
  StatusNotifierItems::Item* item = ItemOf(userdata);
  // The temporary string from Utf8 lives until the end of the whole statement, so the pointer from
  // c_str() holds while the message copies the text.
  return sd::bus_message_append(reply, "s", item ? Utf8(item->content.tip).c_str() : "");
}

int GetIcon(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata,
            sd_bus_error*) {
  StatusNotifierItems::Item* item = ItemOf(userdata);
  return AppendPixmaps(reply, item ? item->content.pixmaps : std::vector<IconPixmap>());
}

// An array without elements still has the type a(iiay) that the table declares, so the reply
// matches the property's signature.
int GetNoPixmaps(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                 sd_bus_error*) {
  return AppendPixmaps(reply, {});
}

// (sa(iiay)ss): icon name, pictures, title, description; the tip is the title.
int GetToolTip(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
               void* userdata, sd_bus_error*) {
  StatusNotifierItems::Item* item = ItemOf(userdata);
  // The members have to be appended in the order of the signature: s, a(iiay), s, s. The struct is
  // closed only when all of them went in.
  int r = sd::bus_message_open_container(reply, 'r', "sa(iiay)ss");
  if (r >= 0)
    r = sd::bus_message_append(reply, "s", "");
  if (r >= 0)
    r = AppendPixmaps(reply, {});
  if (r >= 0)
    r = sd::bus_message_append(reply, "ss", item ? Utf8(item->content.tip).c_str() : "", "");
  return r < 0 ? r : sd::bus_message_close_container(reply);
}

int GetWindowId(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                sd_bus_error*) {
  return sd::bus_message_append(reply, "i", 0);
}

// False tells the hosts that the item takes Activate too and is more than a menu.
int GetItemIsMenu(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                  sd_bus_error*) {
  return sd::bus_message_append(reply, "b", 0);
}

// The table takes plain function pointers, so the kind of click is a template argument, with one
// function made for each kind. The click handler runs before the reply is sent, so the host's call
// stays open until it returns. The item is not used after that.
template <StatusNotifierItems::Click kClick>
int OnClick(sd_bus_message* m, void* userdata, sd_bus_error*) {
  int x = 0;
  int y = 0;
  sd::bus_message_read(m, "ii", &x, &y);
  auto* items = static_cast<StatusNotifierItems*>(userdata);
  if (StatusNotifierItems::Item* item = items->ItemOfCurrentMessage())
    items->Clicked(*item, kClick, x, y);
  return sd::bus_reply_method_return(m, "");
}

// Scrolling has no effect here, but the method is answered so that a host's call does not end in
// an error.
int OnScroll(sd_bus_message* m, void*, sd_bus_error*) {
  return sd::bus_reply_method_return(m, "");
}

// Not const: the library fills in its first entry when the object is exported.
sd_bus_vtable item_vtable[] = {
    LINGVARO_SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Category", "s", GetConstantText, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Id", "s", GetConstantText, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Status", "s", GetConstantText, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("IconName", "s", GetConstantText, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("IconThemePath", "s", GetConstantText, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("OverlayIconName", "s", GetConstantText, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("AttentionIconName", "s", GetConstantText, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("AttentionMovieName", "s", GetConstantText, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Title", "s", GetTitle, 0, SD_BUS_VTABLE_PROPERTY_EMITS_INVALIDATION),
    SD_BUS_PROPERTY("WindowId", "i", GetWindowId, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("IconPixmap", "a(iiay)", GetIcon, 0, SD_BUS_VTABLE_PROPERTY_EMITS_INVALIDATION),
    SD_BUS_PROPERTY("OverlayIconPixmap", "a(iiay)", GetNoPixmaps, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("AttentionIconPixmap", "a(iiay)", GetNoPixmaps, 0,
                    SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("ToolTip", "(sa(iiay)ss)", GetToolTip, 0,
                    SD_BUS_VTABLE_PROPERTY_EMITS_INVALIDATION),
    SD_BUS_PROPERTY("ItemIsMenu", "b", GetItemIsMenu, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_METHOD("Activate", "ii", "", OnClick<StatusNotifierItems::Click::kActivate>,
                  SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SecondaryActivate", "ii", "",
                  OnClick<StatusNotifierItems::Click::kSecondaryActivate>,
                  SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("ContextMenu", "ii", "", OnClick<StatusNotifierItems::Click::kContextMenu>,
                  SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Scroll", "is", "", OnScroll, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_SIGNAL("NewTitle", "", 0),
    SD_BUS_SIGNAL("NewIcon", "", 0),
    SD_BUS_SIGNAL("NewAttentionIcon", "", 0),
    SD_BUS_SIGNAL("NewOverlayIcon", "", 0),
    SD_BUS_SIGNAL("NewToolTip", "", 0),
    SD_BUS_SIGNAL("NewStatus", "s", 0),
    SD_BUS_VTABLE_END};

// Order counts: the same pictures in another order are a change. Width and height are compared as
// well as the pixels, because 2x8 and 4x4 pictures both have 16 of them.
bool SamePixmaps(const std::vector<IconPixmap>& a, const std::vector<IconPixmap>& b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].width != b[i].width || a[i].height != b[i].height || a[i].argb != b[i].argb)
      return false;
  }
  return true;
}

}  // namespace

StatusNotifierItems::StatusNotifierItems(std::shared_ptr<dbus::Bus> bus, std::string app_id,
                                         ClickHandler on_click)
    : bus_(std::move(bus)), app_id_(std::move(app_id)), on_click_(std::move(on_click)) {
  // Exported before there are icons. The callbacks get this object's address, so it must stay
  // where it is for as long as object_ lives.
  object_ = bus_->AddObject(kItemPath, kItemInterface, item_vtable, this);
}

// Gives back the names while the items that hold them still exist. The members then go in reverse
// order of declaration: the items with their slots, the exported object, and this object's hold on
// the bus last.
StatusNotifierItems::~StatusNotifierItems() {
  for (auto& [key, item] : items_)
    bus_->ReleaseName(item->name);
}

// Hosts address an icon by its name; a call to the program's unique name reaches the first.
StatusNotifierItems::Item* StatusNotifierItems::ItemOfCurrentMessage() {
  // There is a current message only while sd-bus is handling one. Without it, or when the
  // destination matches no icon, the icon with the lowest key is taken: with keys 5 and 9, a call
  // sent to the unique name reaches 5.
  sd_bus_message* m = sd::bus_get_current_message(bus_->get());
  const char* destination = m ? sd::bus_message_get_destination(m) : nullptr;
  for (auto& [key, item] : items_) {
    if (destination && item->name == destination)
      return item.get();
  }
  return items_.empty() ? nullptr : items_.begin()->second.get();
}

void StatusNotifierItems::Clicked(const Item& item, Click click, int x, int y) {
  on_click_(item.key, click, x, y);
}

void StatusNotifierItems::Set(std::uint64_t key, const StatusNotifierContent& content) {
  auto it = items_.find(key);
  if (it == items_.end()) {
    auto item = std::make_unique<Item>();
    item->key = key;
    item->name = NextItemName();
    item->content = content;
    // Taken before the move into the map, since the lambda below needs the item later. The item is
    // in the map before its name is asked for, so it can be found there whenever the answer comes.
    Item* raw = item.get();
    items_.emplace(key, std::move(item));
    raw->name_request = bus_->RequestName(raw->name, [this, raw](bool owned) {
      // When the name is refused the icon stays in items_, and Has still answers true, but it is
      // not registered.
      raw->owns_name = owned;
      if (owned)
        Register(*raw);
    });
    return;
  }
  Item& item = *it->second;
  // Both comparisons need the old content, so they come before the assignment.
  const bool new_tip = item.content.tip != content.tip;
  const bool new_icon = !SamePixmaps(item.content.pixmaps, content.pixmaps);
  item.content = content;
  if (!item.owns_name)
    return;  // the hosts read everything once it is registered
  // The signals carry no content and do not say which icon changed, since all icons share the
  // path. Hosts read the values back, so the new content has to be stored by now.
  if (new_icon)
    bus_->EmitSignal(kItemPath, kItemInterface, "NewIcon", nullptr);
  // The tip serves as both the Title and the ToolTip property, so both have to be announced.
  if (new_tip) {
    bus_->EmitSignal(kItemPath, kItemInterface, "NewTitle", nullptr);
    bus_->EmitSignal(kItemPath, kItemInterface, "NewToolTip", nullptr);
  }
}

void StatusNotifierItems::Remove(std::uint64_t key) {
  auto it = items_.find(key);
  if (it == items_.end())
    return;
  // The name is read from the item, so this has to come before the erase.
  bus_->ReleaseName(it->second->name);  // also a name still being asked for
  items_.erase(it);
}

void StatusNotifierItems::RegisterAll() {
  for (auto& [key, item] : items_) {
    // An icon still waiting for its name is left out; the callback in Set registers it once the
    // name is granted.
    if (item->owns_name)
      Register(*item);
  }
}

// The answer is ignored: if no watcher runs or the call fails, the icon keeps its name, and
// RegisterAll can announce it again later. A new call replaces the slot of the one before.
void StatusNotifierItems::Register(Item& item) {
  item.registration = bus_->Call(
      kWatcherName, kWatcherPath, kWatcherName, "RegisterStatusNotifierItem",
      [&item](sd_bus_message* m) { sd::bus_message_append(m, "s", item.name.c_str()); },
      kRegisterTimeoutMs, [](sd_bus_message*, const sd_bus_error*) {});
}

}  // namespace win::detail
