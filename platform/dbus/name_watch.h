// Follows whether a well-known name on a bus has an owner (a desktop service is running): asks
// once, then listens to the bus's owner changes.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/dbus/bus.h"

namespace win::dbus {

class NameWatch {
 public:
  // `changed` runs with the owner's unique name (empty: none) when the first answer arrives
  // (within `first_answer_ms`; no answer counts as no owner) and on every change after it.
  NameWatch(std::shared_ptr<Bus> bus, std::string name, std::uint64_t first_answer_ms,
            std::function<void(const std::string& owner)> changed);

  bool answered() const { return answered_; }
  const std::string& owner() const { return owner_; }

 private:
  void Take(const std::string& owner);

  std::shared_ptr<Bus> bus_;
  std::string name_;
  std::function<void(const std::string&)> changed_;
  bool answered_ = false;
  std::string owner_;
  Slot match_;
  Slot query_;
};

}  // namespace win::dbus
