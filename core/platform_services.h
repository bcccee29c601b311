// The core's file and system services over the interface layer.
#pragma once

#include "core/services.h"

namespace core {

class PlatformFileSystem : public FileSystem {
 public:
  bool Exists(std::u16string_view path) override;
  bool Delete(std::u16string_view path) override;
  bool WriteAll(std::u16string_view path, std::string_view bytes) override;
  bool Copy(std::u16string_view from, std::u16string_view to) override;
};

class PlatformSystemServices : public SystemServices {
 public:
  win::DWORD GetSystemDefaultLCID() override;
  win::DWORD GetTempPathA(win::DWORD buffer_length, char* buffer) override;
  std::u16string ProgramFolder() override;
  std::u16string AnsiToUnicode(std::string_view bytes) override;
  std::string UnicodeToAnsi(std::u16string_view text) override;
};

}  // namespace core
