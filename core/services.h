// The services that the translation core takes from the layers below it: the per-user settings
// store, the HTTP object, files, a few system questions and the program's own resources. Each
// is a narrow interface so that the core's rules stay testable on their own; the program wires
// them to the interface layer and the framework.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/win_types.h"

namespace core {

// The translator's per-user settings, addressed by section and key.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // The stored text, or `default_value` when the key is absent.
  virtual std::u16string GetSetting(std::u16string_view section, std::u16string_view key,
                                    std::u16string_view default_value) = 0;
  virtual void SaveSetting(std::u16string_view section, std::u16string_view key,
                           std::u16string_view value) = 0;
};

struct HttpReply {
  int status = 0;
  std::string body;     // the reply body as bytes
  std::u16string text;  // the body decoded by the character set that the reply declares
};

// The bounds of one synchronous exchange, chosen by its caller for what it fetches: the window
// waits at most `total_time` for the whole reply, and a reply whose body holds more than
// `max_reply_bytes` bytes counts as no reply.
struct HttpLimits {
  std::chrono::milliseconds total_time;
  std::size_t max_reply_bytes;
};

// One synchronous exchange per call, each with a fresh HTTP object.
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // GET without extra headers; nullopt when no exchange could be made within the limits.
  virtual std::optional<HttpReply> Get(std::u16string_view address, const HttpLimits& limits) = 0;
  // POST of `body`, sent as UTF-8, with the given Content-Type and no other header.
  virtual std::optional<HttpReply> Post(std::u16string_view address,
                                        std::u16string_view content_type, std::u16string_view body,
                                        const HttpLimits& limits) = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual bool Exists(std::u16string_view path) = 0;
  virtual bool Delete(std::u16string_view path) = 0;
  // Creates the file or replaces its whole content; on failure the file keeps its old content
  // whole (it never holds a part of the new one). A file with several hard links is written in
  // place and keeps its links; there a crash during the write can still leave a part.
  virtual bool WriteAll(std::u16string_view path, std::string_view bytes) = 0;
  // A file of the translator's private temporary folder that only this run reads back: written
  // without waiting for the disk, and without making the old content go to the disk first.
  virtual bool WriteTemporary(std::u16string_view path, std::string_view bytes) = 0;
  virtual bool Copy(std::u16string_view from, std::u16string_view to) = 0;
  // Whether this user may create, rename and delete files in the folder.
  virtual bool CanChangeFolder(std::u16string_view folder) = 0;
  // Whether no other user may: the folder is this user's, and neither its group nor everyone
  // may write it. False too when there is no such folder.
  virtual bool OnlyUserCanChangeFolder(std::u16string_view folder) = 0;
};

// System questions, in the shape the interface layer answers them.
class SystemServices {
 public:
  virtual ~SystemServices() = default;
  virtual win::DWORD GetSystemDefaultLCID() = 0;
  // Writes the temporary folder (UTF-16, NUL-terminated) into `buffer` when it fits and returns
  // its length; returns the length needed when it does not fit, and 0 when there is none.
  virtual win::DWORD GetTempPathW(win::DWORD buffer_length, char16_t* buffer) = 0;
  // The program's own folder, without a trailing separator unless it is the root.
  virtual std::u16string ProgramFolder() = 0;
  // Conversions through the system's ANSI code page.
  virtual std::u16string AnsiToUnicode(std::string_view bytes) = 0;
  virtual std::string UnicodeToAnsi(std::u16string_view text) = 0;
};

// The system's answer to whether the computer is connected.
class ConnectionState {
 public:
  virtual ~ConnectionState() = default;
  // 1 when connected; fills the flags and a NUL-terminated connection name.
  virtual win::BOOL InternetGetConnectedStateExA(win::DWORD* flags, char* connection_name,
                                                 win::DWORD name_length, win::DWORD reserved) = 0;
};

// The custom resources linked into the program.
class ResourceSource {
 public:
  virtual ~ResourceSource() = default;
  // The bytes of the resource of that name and type (both without letter case), or nullopt.
  virtual std::optional<std::string> LoadResourceBytes(std::u16string_view name,
                                                       std::u16string_view type) = 0;
};

}  // namespace core
