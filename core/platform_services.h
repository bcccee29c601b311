// The core's files, system questions, HTTP and connection question over the interface layer.
#pragma once

#include "core/services.h"

namespace core {

class PlatformFileSystem : public FileSystem {
 public:
  bool Exists(std::u16string_view path) override;
  bool Delete(std::u16string_view path) override;
  bool WriteAll(std::u16string_view path, std::string_view bytes) override;
  bool WriteTemporary(std::u16string_view path, std::string_view bytes) override;
  bool Copy(std::u16string_view from, std::u16string_view to) override;
  bool CanChangeFolder(std::u16string_view folder) override;
  bool OnlyUserCanChangeFolder(std::u16string_view folder) override;
};

class PlatformSystemServices : public SystemServices {
 public:
  win::DWORD GetSystemDefaultLCID() override;
  win::DWORD GetTempPathW(win::DWORD buffer_length, char16_t* buffer) override;
  std::u16string ProgramFolder() override;
  std::u16string AnsiToUnicode(std::string_view bytes) override;
  std::string UnicodeToAnsi(std::u16string_view text) override;
};

// Each call makes, uses and releases its own HTTP object, with the layer's settings and the
// call's limits.
class XmlHttpClient : public HttpClient {
 public:
  std::optional<HttpReply> Get(std::u16string_view address, const HttpLimits& limits) override;
  std::optional<HttpReply> Post(std::u16string_view address, std::u16string_view content_type,
                                std::u16string_view body, const HttpLimits& limits) override;
};

class PlatformConnectionState : public ConnectionState {
 public:
  win::BOOL InternetGetConnectedStateExA(win::DWORD* flags, char* connection_name,
                                         win::DWORD name_length, win::DWORD reserved) override;
};

}  // namespace core
