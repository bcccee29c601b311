/*
 * Asks the desktop portal for a file chooser over D-Bus and waits for the user's choice in a modal
 * loop. RunPortalFileChooser subscribes to the Response signal, sends the request written by
 * AppendOptions, and keeps what the bus handlers learn in one Pending on its stack. The call's
 * reply names the request object, and the response signal for that object ends the wait.
 * ReadResponse and AnswerOf then turn the message into paths and a filter index, and
 * WithReplacingConfirmed may still turn the answer into a cancel.
 */
#include "platform/dialogs/file_chooser_portal.h"

#include <atomic>
#include <memory>
#include <vector>

#include "platform/dbus/session_bus.h"
#include "platform/dialogs/file_choice.h"
#include "platform/dialogs/modal_loop.h"
#include "platform/dialogs/modal_owner.h"
#include "platform/system/code_pages.h"
#include "platform/window/window.h"

namespace win::detail {

namespace {

namespace sd = dbus::sd;

constexpr char kPortalName[] = "org.freedesktop.portal.Desktop";
constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
constexpr char kChooserInterface[] = "org.freedesktop.portal.FileChooser";
constexpr char kRequestInterface[] = "org.freedesktop.portal.Request";
// A portal started on demand by the bus needs a moment before it answers the request (the
// chooser itself may then stay open as long as the user likes).
constexpr std::uint64_t kRequestTimeoutMs = 5000;
constexpr std::uint32_t kResponseSuccess = 0;

std::string Utf8(std::u16string_view text) {
  return WideToMultiByte(text, CP_UTF8);
}

// Windows patterns match without letter case; the portal's globs with it, so each letter
// becomes a class of both cases ("*.txt" -> "*.[tT][xX][tT]").
std::string CaseFreeGlob(std::string_view pattern) {
  // "*.*" means every name on Windows, but as a glob it would leave out names without a dot.
  if (pattern == "*.*")
    return "*";
  std::string glob;
  for (char c : pattern) {
    // Bytes outside the ASCII letters have equal lower and upper forms and are copied as they are,
    // so the bytes of a longer UTF-8 character stay together.
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (lower != upper)
      glob += std::string("[") + lower + upper + "]";
    else
      glob += c;
  }
  return glob;
}

std::vector<std::string> SplitPatterns(const std::u16string& patterns) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // "<=" lets an empty last part run through the loop once; start then becomes size + 1 and the
  // loop ends. "*.txt; *.C;" gives "*.[tT][xX][tT]" and "*.[cC]", and the empty part after the
  // last ';' is dropped.
  while (start <= patterns.size()) {
    std::size_t end = patterns.find(u';', start);
    if (end == std::u16string::npos)
      end = patterns.size();
    std::u16string part = patterns.substr(start, end - start);
    while (!part.empty() && part.front() == u' ')
      part.erase(part.begin());
    while (!part.empty() && part.back() == u' ')
      part.pop_back();
    if (!part.empty())
      parts.push_back(CaseFreeGlob(Utf8(part)));
    start = end + 1;
  }
  return parts;
}

// (sa(us)): a filter's name and its globs.
void AppendFilter(sd_bus_message* m, const FileFilter& filter) {
  sd::bus_message_open_container(m, 'r', "sa(us)");
  sd::bus_message_append(m, "s", Utf8(filter.description).c_str());
  sd::bus_message_open_container(m, 'a', "(us)");
  // The 0 marks the string as a glob pattern; the portal also knows a kind for MIME types.
  for (const std::string& glob : SplitPatterns(filter.pattern))
    sd::bus_message_append(m, "(us)", 0u, glob.c_str());
  sd::bus_message_close_container(m);
  sd::bus_message_close_container(m);
}

// Writes one {sv} entry whose value is a byte array. The portal takes folders this way, with a
// closing NUL, because a path need not be valid UTF-8 as a D-Bus string must. The text's c_str()
// guarantees the one byte past size() that is sent.
void AppendBytesOption(sd_bus_message* m, const char* key, const std::string& text) {
  sd::bus_message_open_container(m, 'e', "sv");
  sd::bus_message_append(m, "s", key);
  sd::bus_message_open_container(m, 'v', "ay");
  sd::bus_message_append_array(m, 'y', text.c_str(), text.size() + 1);  // with its NUL
  sd::bus_message_close_container(m);
  sd::bus_message_close_container(m);
}

std::u16string FolderOf(const std::u16string& path) {
  const std::size_t slash = path.rfind(u'/');
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash == 0 ? 1 : slash);
}

std::u16string NameOf(const std::u16string& path) {
  const std::size_t slash = path.rfind(u'/');
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

// Writes the a{sv} dictionary that ends the request. Containers must be closed in the reverse
// order of opening, and each signature must match what is appended inside, or the message is not
// well formed. Options without a value are left out rather than sent empty.
void AppendOptions(sd_bus_message* m, const FileDialogRequest& request, const std::string& token) {
  const bool save = request.kind == FileDialogRequest::Kind::kSave;
  sd::bus_message_open_container(m, 'a', "{sv}");
  sd::bus_message_append(m, "{sv}", "handle_token", "s", token.c_str());
  sd::bus_message_append(m, "{sv}", "modal", "b", 1);
  if (!save)
    sd::bus_message_append(m, "{sv}", "multiple", "b",
                           (request.flags & 0x00000200) ? 1 : 0);  // OFN_ALLOWMULTISELECT
  if (!request.filters.empty()) {
    sd::bus_message_open_container(m, 'e', "sv");
    sd::bus_message_append(m, "s", "filters");
    sd::bus_message_open_container(m, 'v', "a(sa(us))");
    sd::bus_message_open_container(m, 'a', "(sa(us))");
    for (const FileFilter& filter : request.filters)
      AppendFilter(m, filter);
    sd::bus_message_close_container(m);
    sd::bus_message_close_container(m);
    sd::bus_message_close_container(m);
    // filter_index counts from 1, so 2 selects filters[1], and 0 sends no current filter. The same
    // AppendFilter writes it, which makes it equal to its entry in the list above, as the portal
    // expects.
    if (request.filter_index >= 1 && request.filter_index <= request.filters.size()) {
      sd::bus_message_open_container(m, 'e', "sv");
      sd::bus_message_append(m, "s", "current_filter");
      sd::bus_message_open_container(m, 'v', "(sa(us))");
      AppendFilter(m, request.filters[request.filter_index - 1]);
      sd::bus_message_close_container(m);
      sd::bus_message_close_container(m);
    }
  }
  // An explicit starting folder wins over the one in the initial file's path. With neither, the
  // option is left out and the choice is the portal's.
  std::u16string folder = request.initial_dir;
  if (folder.empty())
    folder = FolderOf(request.initial_file);
  if (!folder.empty())
    AppendBytesOption(m, "current_folder", WideToMultiByte(folder, CP_UTF8));
  const std::u16string name = NameOf(request.initial_file);
  // The suggested name goes out for a save dialog; when opening, the initial file contributes at
  // most its folder.
  if (save && !name.empty())
    sd::bus_message_append(m, "{sv}", "current_name", "s", Utf8(name).c_str());
  sd::bus_message_close_container(m);
}

struct PortalResponse {
  // Starts as something other than success, so that a response whose code cannot be read ends up
  // as a cancel.
  std::uint32_t code = 2;
  std::vector<std::string> uris;
  std::string filter_name;
};

// a{sv} of the response: the chosen addresses and the filter chosen last.
PortalResponse ReadResponse(sd_bus_message* m) {
  PortalResponse response;
  if (sd::bus_message_read(m, "u", &response.code) < 0 ||
      sd::bus_message_enter_container(m, 'a', "{sv}") <= 0)
    return response;
  // Each pass reads one dictionary entry completely, because sd-bus refuses to leave a container
  // with unread content. This is why values of no interest are skipped instead of ignored.
  while (sd::bus_message_enter_container(m, 'e', "sv") > 0) {
    const char* key = nullptr;
    sd::bus_message_read(m, "s", &key);
    const std::string name = key ? key : "";
    if (name == "uris" && sd::bus_message_enter_container(m, 'v', "as") > 0) {
      char** uris = nullptr;
      // sd-bus allocates the array and its strings for the caller, hence a free for each string
      // once it is copied and one for the array.
      if (sd::bus_message_read_strv(m, &uris) >= 0 && uris) {
        for (char** uri = uris; *uri; ++uri) {
          response.uris.emplace_back(*uri);
          free(*uri);
        }
        free(uris);
      }
      sd::bus_message_exit_container(m);
    } else if (name == "current_filter" &&
               sd::bus_message_enter_container(m, 'v', "(sa(us))") > 0) {
      const char* filter = nullptr;
      if (sd::bus_message_enter_container(m, 'r', "sa(us)") > 0) {
        if (sd::bus_message_read(m, "s", &filter) > 0 && filter)
          response.filter_name = filter;
        // The name is enough to find the filter again; the globs are stepped over so that the
        // struct can be left.
        sd::bus_message_skip(m, "a(us)");
        sd::bus_message_exit_container(m);
      }
      sd::bus_message_exit_container(m);
    } else {
      // Also reached when a known key holds a value of another type, as entering its container
      // then fails.
      sd::bus_message_skip(m, "v");
    }
    sd::bus_message_exit_container(m);
  }
  return response;
}

// Turns a successful response into paths and a filter index counted from 1. An address that
// PathFromFileUri rejects is dropped, so the answer may come out with no files, which
// ShowFileDialog takes like a cancel.
FileDialogAnswer AnswerOf(const FileDialogRequest& request, const PortalResponse& response) {
  if (response.code != kResponseSuccess)
    return FileDialogAnswer::Cancel();
  FileDialogAnswer answer;
  for (const std::string& uri : response.uris) {
    if (std::optional<std::u16string> path = PathFromFileUri(uri))
      answer.files.push_back(std::move(*path));
  }
  // The portal gives back the filter's name and not its place, so it is looked up by description.
  // Where two filters share one, the later index stays, as the loop runs on.
  for (std::size_t i = 0; i < request.filters.size(); ++i) {
    if (!response.filter_name.empty() &&
        Utf8(request.filters[i].description) == response.filter_name)
      answer.filter_index = static_cast<DWORD>(i + 1);
  }
  return answer;
}

// The chooser asks before replacing the file the user named. When the default extension turns
// that name into another one, the file of the new name may exist too, and the user has not been
// asked about it: ask now, and take No as a cancel (the chooser is gone and cannot stay open).
FileDialogAnswer WithReplacingConfirmed(const FileDialogRequest& request, FileDialogAnswer answer) {
  // The size is tested first because front() needs a file. "notes" with the default extension
  // "txt" becomes "notes.txt" and goes on to the question; "notes.txt" is unchanged and returns
  // here.
  if (answer.files.size() != 1 || ChosenFiles(request, answer).front() == answer.files.front())
    return answer;
  return ConfirmReplacing(request.owner, request, answer) ? answer : FileDialogAnswer::Cancel();
}

std::string NextToken() {
  // Atomic, so that dialogs on different threads get different tokens.
  static std::atomic<unsigned> counter{0};
  return "lingvaro" + std::to_string(++counter);
}

// What the modal loop waits for; bus handlers fill it in and wake the loop with a message.
struct Pending {
  bool failed = false;  // the portal did not take the request
  std::string handle;   // the request object, once the portal answered
  std::optional<PortalResponse> response;
  std::vector<std::pair<std::string, PortalResponse>> early;  // responses before the handle
  DWORD thread = 0;

  // WM_NULL asks for nothing; its arrival makes the waiting thread look at the loop's condition
  // again.
  void Wake() const { PostThreadMessageW(thread, WM_NULL, 0, 0); }
};

}  // namespace

std::optional<std::u16string> PathFromFileUri(std::string_view uri) {
  constexpr std::string_view kScheme = "file://";
  if (uri.substr(0, kScheme.size()) != kScheme)
    return std::nullopt;
  uri.remove_prefix(kScheme.size());
  if (uri.substr(0, 9) == "localhost")
    uri.remove_prefix(9);
  if (uri.empty() || uri.front() != '/')
    return std::nullopt;  // another host's file
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9')
      return c - '0';
    if (c >= 'a' && c <= 'f')
      return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
      return c - 'A' + 10;
    return -1;
  };
  std::string bytes;
  for (std::size_t i = 0; i < uri.size(); ++i) {
    if (uri[i] != '%') {
      bytes += uri[i];
      continue;
    }
    // Both digits must lie within the text and be hexadecimal. "%20" gives 2 * 16 + 0 = 32, a
    // space.
    if (i + 2 >= uri.size() || hex(uri[i + 1]) < 0 || hex(uri[i + 2]) < 0)
      return std::nullopt;
    const char byte = static_cast<char>(hex(uri[i + 1]) * 16 + hex(uri[i + 2]));
    // A NUL inside the path would end it early wherever it is used as a C string.
    if (byte == '\0')
      return std::nullopt;
    bytes += byte;
    i += 2;
  }
  // Decoding waits until the bytes are complete, since one character may span several escapes:
  // "%C3%A9" is a single letter.
  return MultiByteToWide(bytes, CP_UTF8);
}

std::optional<FileDialogAnswer> RunPortalFileChooser(const FileDialogRequest& request,
                                                     const std::string& parent_window) {
  std::shared_ptr<dbus::Bus> bus = dbus::SessionBus();
  if (!bus)
    return std::nullopt;
  // The handlers below refer to this object, so it is declared before their slots and is destroyed
  // after them.
  Pending pending;
  pending.thread = GetCurrentThreadId();
  // Listening starts before the request, so that its response cannot pass unseen.
  dbus::Slot responses = bus->MatchSignal(
      kPortalName, nullptr, kRequestInterface, "Response", [&pending](sd_bus_message* m) {
        const char* path = sd::bus_message_get_path(m);
        PortalResponse response = ReadResponse(m);
        // The match names no object path, so responses to other requests arrive here as well.
        // Until the reply tells the handle they cannot be told apart and are kept with their
        // paths; afterwards those for another path are dropped.
        if (pending.handle.empty())
          pending.early.emplace_back(path ? path : "", std::move(response));
        else if (path && pending.handle == path)
          pending.response = std::move(response);
        pending.Wake();
      });
  // Needs no flag of its own: the wake makes the loop test bus->IsOpen(), which ends the wait.
  dbus::Slot disconnected =
      bus->MatchSignal(nullptr, "/org/freedesktop/DBus/Local", "org.freedesktop.DBus.Local",
                       "Disconnected", [&pending](sd_bus_message*) { pending.Wake(); });
  const std::string token = NextToken();
  const bool save = request.kind == FileDialogRequest::Kind::kSave;
  dbus::Slot call = bus->Call(
      kPortalName, kPortalPath, kChooserInterface, save ? "SaveFile" : "OpenFile",
      [&](sd_bus_message* m) {
        sd::bus_message_append(m, "ss", parent_window.c_str(), Utf8(request.title).c_str());
        AppendOptions(m, request, token);
      },
      kRequestTimeoutMs,
      [&pending](sd_bus_message* reply, const sd_bus_error* error) {
        const char* handle = nullptr;
        if (error || sd::bus_message_read(reply, "o", &handle) < 0 || !handle) {
          pending.failed = true;
        } else {
          pending.handle = handle;
          // A response that overtook the reply is picked out now; without this step the loop would
          // wait for a signal that has already come.
          for (auto& [path, response] : pending.early) {
            if (path == pending.handle)
              pending.response = std::move(response);
          }
        }
        pending.Wake();
      });
  // Leaves before the owner is disabled, so the caller can go straight on to its own dialog.
  if (!responses || !call)
    return std::nullopt;

  const HWND owner = request.owner;
  ModalOwner modal_owner(owner);
  RunModalLoop([&] { return pending.failed || pending.response || !bus->IsOpen(); });
  // The owner is enabled before it may be activated, since a disabled window cannot take input.
  // The loop may have run code that destroyed the owner, hence IsWindow, and a window of this
  // thread that is already active keeps its place.
  modal_owner.EnableAgain();
  if (modal_owner.disabled_owner() && IsWindow(owner) && !GetActiveWindow())
    SetActiveWindow(owner);

  // Tested before the missing response: a refused request has no response either, and would
  // otherwise count as a cancel and keep the caller from showing its own dialog.
  if (pending.failed)
    return std::nullopt;
  if (!pending.response) {
    // The program quits or the bus went away: the chooser is closed, the dialog cancelled.
    if (!pending.handle.empty() && bus->IsOpen()) {
      bus->Call(kPortalName, pending.handle.c_str(), kRequestInterface, "Close", nullptr, 1000,
                [](sd_bus_message*, const sd_bus_error*) {});
    }
    return FileDialogAnswer::Cancel();
  }
  return WithReplacingConfirmed(request, AnswerOf(request, *pending.response));
}

}  // namespace win::detail
