#include "platform/dbus/name_watch.h"

namespace win::dbus {

NameWatch::NameWatch(std::shared_ptr<Bus> bus, std::string name, std::uint64_t first_answer_ms,
                     std::function<void(const std::string& owner)> changed)
    : bus_(std::move(bus)), name_(std::move(name)), changed_(std::move(changed)) {
  // The match comes first, so that no change between the question and its answer is missed.
  match_ = bus_->MatchSignal(
      "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameOwnerChanged",
      [this](sd_bus_message* m) {
        const char* name = nullptr;
        const char* old_owner = nullptr;
        const char* new_owner = nullptr;
        if (sd::bus_message_read(m, "sss", &name, &old_owner, &new_owner) < 0 || name_ != name)
          return;
        query_.Reset();  // a late answer to the first question would be older than this
        Take(new_owner);
      });
  query_ = bus_->Call(
      "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetNameOwner",
      [this](sd_bus_message* m) { sd::bus_message_append(m, "s", name_.c_str()); }, first_answer_ms,
      [this](sd_bus_message* reply, const sd_bus_error* error) {
        const char* owner = nullptr;
        if (error || sd::bus_message_read(reply, "s", &owner) < 0)
          owner = "";
        Take(owner);
      });
  if (!query_)
    Take("");
}

void NameWatch::Take(const std::string& owner) {
  if (answered_ && owner == owner_)
    return;
  answered_ = true;
  owner_ = owner;
  changed_(owner_);
}

}  // namespace win::dbus
