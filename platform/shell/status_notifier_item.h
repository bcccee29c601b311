// The program's notification-area icons as StatusNotifierItems on the session bus, for desktops
// whose panel hosts such items (a StatusNotifierWatcher runs). Each icon owns the name
// "org.kde.StatusNotifierItem-<pid>-<n>", whose object "/StatusNotifierItem" the hosts read, and
// is registered with the watcher under it. Removing an icon gives its name back, which takes it
// off every host. Clicks arrive as Activate (primary), SecondaryActivate (middle) and
// ContextMenu calls with the screen point of the click.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dbus/bus.h"

namespace win::detail {

// One picture of an icon: 0xAARRGGBB pixels, row by row.
struct IconPixmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
};

struct StatusNotifierContent {
  std::u16string tip;
  std::vector<IconPixmap> pixmaps;  // several sizes; hosts pick the nearest
};

class StatusNotifierItems {
 public:
  enum class Click { kActivate, kSecondaryActivate, kContextMenu };
  using ClickHandler = std::function<void(std::uint64_t key, Click click, int x, int y)>;

  // `app_id` names the program to the hosts ("Id"). Clicks go to `on_click` with the icon's key.
  StatusNotifierItems(std::shared_ptr<dbus::Bus> bus, std::string app_id, ClickHandler on_click);
  ~StatusNotifierItems();
  StatusNotifierItems(const StatusNotifierItems&) = delete;
  StatusNotifierItems& operator=(const StatusNotifierItems&) = delete;

  // Publishes a new icon or tells the hosts what changed in one.
  void Set(std::uint64_t key, const StatusNotifierContent& content);
  void Remove(std::uint64_t key);
  bool Has(std::uint64_t key) const { return items_.count(key) != 0; }
  // Registers every icon with the watcher (one that started after them).
  void RegisterAll();

  // The object's methods and properties (sd-bus calls these with the object as userdata).
  struct Item;
  Item* ItemOfCurrentMessage();
  const std::string& app_id() const { return app_id_; }
  void Clicked(const Item& item, Click click, int x, int y);

 private:
  void Register(Item& item);

  std::shared_ptr<dbus::Bus> bus_;
  std::string app_id_;
  ClickHandler on_click_;
  dbus::Slot object_;
  std::map<std::uint64_t, std::unique_ptr<Item>> items_;
};

}  // namespace win::detail
