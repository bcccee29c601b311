// A stand-in for the panel's StatusNotifierWatcher (and the host behind it): it records the
// items that register, reads their properties and clicks them as a panel would.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/dbus/bus_service.h"

namespace lingvaro::testing {

struct ItemPixmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bytes;  // ARGB32, network byte order
};

// What a host reads of an item.
struct ItemProperties {
  std::string id;
  std::string category;
  std::string status;
  std::string title;
  std::string tool_tip_title;
  std::vector<ItemPixmap> pixmaps;
};

class StatusNotifierWatcherStandIn : public BusService {
 public:
  explicit StatusNotifierWatcherStandIn(const std::string& address);
  ~StatusNotifierWatcherStandIn() override;

  // Takes the watcher's name and serves its object; false when the name is taken.
  bool Start();
  // Gives the name up, as a panel that ends.
  void Quit();

  // Services (bus names) as they registered, in order.
  std::vector<std::string> registrations();
  // Calls Activate, SecondaryActivate or ContextMenu of a registered item without waiting.
  void Click(const std::string& service, const char* method, int x, int y);
  // Asks the item for all its properties; the answer shows in `properties()`.
  void Fetch(const std::string& service);
  std::optional<ItemProperties> properties();
  // Whether a bus name has an owner (the bus answers, not the program).
  bool HasOwner(const std::string& name);
  // How often items sent the signal (NewIcon, NewToolTip...).
  int signals(const std::string& member);

  // From the service's thread.
  void NoteRegistration(std::string service);
  void NoteSignal(std::string member);
  void NoteProperties(ItemProperties properties);

 private:
  std::mutex state_;
  std::vector<std::string> registrations_;
  std::optional<ItemProperties> properties_;
  std::map<std::string, int> signals_;
  sd_bus_slot* object_ = nullptr;
  sd_bus_slot* match_ = nullptr;
};

}  // namespace lingvaro::testing
