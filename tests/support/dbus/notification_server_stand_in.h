// A stand-in for the desktop's notification service: it records what is shown and closed, and
// reports clicks and expiries as the service would.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/dbus/bus_service.h"

namespace lingvaro::testing {

struct Notified {
  std::uint32_t id = 0;  // the number the service gave it
  std::string app_name;
  std::uint32_t replaces_id = 0;
  std::string app_icon;
  std::string summary;
  std::string body;
  std::vector<std::string> actions;
  std::int32_t expire_timeout = 0;
  int image_width = 0;  // of the image-data hint, 0 without one
};

class NotificationServerStandIn : public BusService {
 public:
  explicit NotificationServerStandIn(const std::string& address);
  ~NotificationServerStandIn() override;

  bool Start();  // takes the service's name
  std::vector<Notified> notified();
  std::vector<std::uint32_t> closed_by_program();
  // The user clicks the notification (its default action), or it expires.
  void Click(std::uint32_t id);
  void Expire(std::uint32_t id);

  // From the service's thread.
  std::uint32_t NoteNotify(Notified notified);
  void NoteClose(std::uint32_t id);

 private:
  std::mutex state_;
  std::vector<Notified> notified_;
  std::vector<std::uint32_t> closed_;
  std::uint32_t last_id_ = 0;
  sd_bus_slot* object_ = nullptr;
};

}  // namespace lingvaro::testing
