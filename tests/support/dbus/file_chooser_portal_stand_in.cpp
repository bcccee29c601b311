/*
 * Serves the file chooser object on a test bus and answers each call in two steps: a method return
 * with a request path, then a Response signal sent from that path. OnChoose parses the call,
 * NoteRequest records it and decides whether SendResponse follows at once or waits for Respond.
 * The prepared answer and the record are shared by the test and the bus callbacks under `state_`.
 * The answer is read when the signal is built, so one set while a request is open still applies to
 * it.
 */
#include "tests/support/dbus/file_chooser_portal_stand_in.h"

#include <algorithm>

namespace lingvaro::testing {

namespace {

constexpr char kName[] = "org.freedesktop.portal.Desktop";
constexpr char kPath[] = "/org/freedesktop/portal/desktop";
constexpr char kInterface[] = "org.freedesktop.portal.FileChooser";

// Takes one filter struct off the message and leaves the cursor behind it. The number beside each
// glob is read but dropped: ("Text", [(0, "*.txt"), (0, "*.md")]) becomes {"Text", {"*.txt",
// "*.md"}}.
void ReadFilter(sd_bus_message* m, std::pair<std::string, std::vector<std::string>>& filter) {
  sd_bus_message_enter_container(m, 'r', "sa(us)");
  const char* name = nullptr;
  sd_bus_message_read(m, "s", &name);
  filter.first = name;
  sd_bus_message_enter_container(m, 'a', "(us)");
  std::uint32_t kind = 0;
  const char* glob = nullptr;
  // The read returns 0 at the end of the array, which ends the loop. The string pointers belong to
  // the message, so they are copied.
  while (sd_bus_message_read(m, "(us)", &kind, &glob) > 0)
    filter.second.emplace_back(glob);
  sd_bus_message_exit_container(m);
  sd_bus_message_exit_container(m);
}

// Walks the options dictionary, whose entries may come in any order or be absent. Every branch
// must consume its whole variant, because sd-bus refuses to leave a container that has unread
// content.
void ReadOptions(sd_bus_message* m, ChooserRequest& request, std::string& token) {
  sd_bus_message_enter_container(m, 'a', "{sv}");
  while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
    const char* key = nullptr;
    sd_bus_message_read(m, "s", &key);
    const std::string name = key;
    const char* text = nullptr;
    int flag = 0;
    if (name == "handle_token" || name == "current_name") {
      sd_bus_message_read(m, "v", "s", &text);
      (name == "handle_token" ? token : request.current_name) = text;
    } else if (name == "modal" || name == "multiple") {
      // sd-bus writes a boolean as an int, so `flag` cannot be a bool.
      sd_bus_message_read(m, "v", "b", &flag);
      (name == "modal" ? request.modal : request.multiple) = flag != 0;
    } else if (name == "filters") {
      sd_bus_message_enter_container(m, 'v', "a(sa(us))");
      sd_bus_message_enter_container(m, 'a', "(sa(us))");
      // ReadFilter returns nothing, so the loop asks whether this array has more instead of
      // testing a read.
      while (sd_bus_message_at_end(m, false) == 0) {
        request.filters.emplace_back();
        ReadFilter(m, request.filters.back());
      }
      sd_bus_message_exit_container(m);
      sd_bus_message_exit_container(m);
    } else if (name == "current_filter") {
      sd_bus_message_enter_container(m, 'v', "(sa(us))");
      std::pair<std::string, std::vector<std::string>> filter;
      ReadFilter(m, filter);
      request.current_filter = filter.first;
      sd_bus_message_exit_container(m);
    } else if (name == "current_folder") {
      sd_bus_message_enter_container(m, 'v', "ay");
      const void* bytes = nullptr;
      size_t size = 0;
      // Gives a pointer into the message, without a copy; `assign` makes the copy that outlives
      // it.
      sd_bus_message_read_array(m, 'y', &bytes, &size);
      request.current_folder.assign(static_cast<const char*>(bytes), size);
      // The folder comes as bytes that may end in a NUL: the five bytes of "/tmp\0" become the
      // four characters "/tmp".
      if (!request.current_folder.empty() && request.current_folder.back() == '\0')
        request.current_folder.pop_back();
      sd_bus_message_exit_container(m);
    } else {
      sd_bus_message_skip(m, "v");
    }
    sd_bus_message_exit_container(m);
  }
  sd_bus_message_exit_container(m);
}

// Handles both methods of the vtable; the member name tells them apart.
int OnChoose(sd_bus_message* m, void* userdata, sd_bus_error*) {
  auto* self = static_cast<FileChooserPortalStandIn*>(userdata);
  ChooserRequest request;
  request.method = sd_bus_message_get_member(m);
  const char* parent = nullptr;
  const char* title = nullptr;
  sd_bus_message_read(m, "ss", &parent, &title);
  request.parent_window = parent;
  request.title = title;
  std::string token;
  ReadOptions(m, request, token);
  request.handle = token;  // turned into the request's path below
  bool answer_now = false;
  // The token travels in the `handle` field, and NoteRequest returns the full path made from it.
  const std::string handle = self->NoteRequest(request, sd_bus_message_get_sender(m), &answer_now);
  // The return is queued before the signal, so the caller has the path by the time the Response
  // arrives on it.
  const int r = sd_bus_reply_method_return(m, "o", handle.c_str());
  if (answer_now)
    self->SendResponse(sd_bus_message_get_bus(m), handle);
  return r;
}

// sd-bus keeps a pointer to this table, so it must outlive the registration.
const sd_bus_vtable kVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("OpenFile", "ssa{sv}", "o", OnChoose, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SaveFile", "ssa{sv}", "o", OnChoose, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END};

}  // namespace

FileChooserPortalStandIn::FileChooserPortalStandIn(const std::string& address)
    : BusService(address) {}

// The slot holds `this` as userdata, so it is dropped before the members go. Unref accepts null,
// which covers an object that was never started.
FileChooserPortalStandIn::~FileChooserPortalStandIn() {
  Run([this](sd_bus*) { sd_bus_slot_unref(object_); });
  Stop();
}

// The object is added before the name is claimed, so whoever sees the name finds the object behind
// it.
bool FileChooserPortalStandIn::Start() {
  Run([this](sd_bus* bus) {
    sd_bus_add_object_vtable(bus, &object_, kPath, kInterface, kVtable, this);
  });
  return OwnName(kName);
}

// The answer stays for later requests too, until it is replaced.
void FileChooserPortalStandIn::AnswerWith(std::vector<std::string> uris, std::string filter,
                                          bool later) {
  std::lock_guard lock(state_);
  cancel_ = false;
  uris_ = std::move(uris);
  filter_ = std::move(filter);
  later_ = later;
}

// Leaves the old addresses in place; SendResponse does not send them while `cancel_` is set.
void FileChooserPortalStandIn::AnswerCancel() {
  std::lock_guard lock(state_);
  cancel_ = true;
  later_ = false;
}

void FileChooserPortalStandIn::Respond() {
  Run([this](sd_bus* bus) {
    std::string handle;
    {
      std::lock_guard lock(state_);
      // Taking the handle out makes a second call send nothing. The lock must end before
      // SendResponse, which takes the same non-recursive mutex.
      handle.swap(open_handle_);
    }
    if (!handle.empty())
      SendResponse(bus, handle);
  });
}

std::vector<ChooserRequest> FileChooserPortalStandIn::requests() {
  std::lock_guard lock(state_);
  return requests_;
}

// The request's path is made of the caller's name and its token, as portals make it.
std::string FileChooserPortalStandIn::NoteRequest(ChooserRequest request, const char* sender,
                                                  bool* answer_now) {
  // Sender ":1.42" with token "t7" gives ".../request/1_42/t7"; dots are not allowed in an object
  // path.
  std::string caller = sender ? sender + 1 : "";  // without the ':'
  std::replace(caller.begin(), caller.end(), '.', '_');
  request.handle = "/org/freedesktop/portal/desktop/request/" + caller + "/" + request.handle;
  std::lock_guard lock(state_);
  requests_.push_back(request);
  *answer_now = !later_;
  if (later_)
    open_handle_ = request.handle;
  return request.handle;
}

// Copies the answer first, so the lock is not held during the bus calls.
void FileChooserPortalStandIn::SendResponse(sd_bus* bus, const std::string& handle) {
  std::vector<std::string> uris;
  std::string filter;
  bool cancel = false;
  {
    std::lock_guard lock(state_);
    uris = uris_;
    filter = filter_;
    cancel = cancel_;
  }
  sd_bus_message* signal = nullptr;
  sd_bus_message_new_signal(bus, &signal, handle.c_str(), "org.freedesktop.portal.Request",
                            "Response");
  // 0 means files were chosen, 1 a cancel. The dictionary follows in both cases, empty for a
  // cancel, so the body keeps its type.
  sd_bus_message_append(signal, "u", cancel ? 1u : 0u);
  sd_bus_message_open_container(signal, 'a', "{sv}");
  if (!cancel) {
    sd_bus_message_open_container(signal, 'e', "sv");
    sd_bus_message_append(signal, "s", "uris");
    sd_bus_message_open_container(signal, 'v', "as");
    sd_bus_message_open_container(signal, 'a', "s");
    for (const std::string& uri : uris)
      sd_bus_message_append(signal, "s", uri.c_str());
    sd_bus_message_close_container(signal);
    sd_bus_message_close_container(signal);
    sd_bus_message_close_container(signal);
    if (!filter.empty()) {
      sd_bus_message_open_container(signal, 'e', "sv");
      sd_bus_message_append(signal, "s", "current_filter");
      sd_bus_message_open_container(signal, 'v', "(sa(us))");
      // Arrays are appended as a count and then the elements: here one pair, 0 and "*", whatever
      // globs the request listed under that name.
      sd_bus_message_append(signal, "(sa(us))", filter.c_str(), 1, 0u, "*");
      sd_bus_message_close_container(signal);
      sd_bus_message_close_container(signal);
    }
  }
  sd_bus_message_close_container(signal);
  sd_bus_send(bus, signal, nullptr);
  // The send takes a reference of its own; this drops the one from the creation.
  sd_bus_message_unref(signal);
}

}  // namespace lingvaro::testing
