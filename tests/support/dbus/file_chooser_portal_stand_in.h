// A stand-in for the desktop portal's file chooser: it records each request and answers it
// with the files (as file:// addresses) or the cancel that the test prepared, at once or when
// the test says.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/dbus/bus_service.h"

namespace lingvaro::testing {

struct ChooserRequest {
  std::string method;  // "OpenFile" or "SaveFile"
  std::string parent_window;
  std::string title;
  std::string handle;  // the request object it answered with
  bool modal = false;
  bool multiple = false;
  std::vector<std::pair<std::string, std::vector<std::string>>> filters;  // name, globs
  std::string current_filter;
  std::string current_name;
  std::string current_folder;
};

class FileChooserPortalStandIn : public BusService {
 public:
  explicit FileChooserPortalStandIn(const std::string& address);
  ~FileChooserPortalStandIn() override;

  bool Start();  // takes the portal's name

  // The answer to the next requests: chosen addresses (with the filter chosen last), or a
  // cancel; `later` keeps a request open until Respond().
  void AnswerWith(std::vector<std::string> uris, std::string filter = {}, bool later = false);
  void AnswerCancel();
  // Answers the request kept open.
  void Respond();
  std::vector<ChooserRequest> requests();

  // From the service's thread.
  std::string NoteRequest(ChooserRequest request, const char* sender, bool* answer_now);
  void SendResponse(sd_bus* bus, const std::string& handle);

 private:
  std::mutex state_;
  std::vector<ChooserRequest> requests_;
  bool cancel_ = false;
  bool later_ = false;
  std::vector<std::string> uris_;
  std::string filter_;
  std::string open_handle_;
  sd_bus_slot* object_ = nullptr;
};

}  // namespace lingvaro::testing
