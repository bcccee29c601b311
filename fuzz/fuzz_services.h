// Stand-ins for the services the core's readers take their bytes from: an HTTP client that
// answers every request with the fuzzer's bytes, and the ANSI conversions of the layer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/services.h"
#include "platform/system/code_pages.h"

namespace fuzz {

class CannedHttp : public core::HttpClient {
 public:
  explicit CannedHttp(std::string_view body, std::u16string text = {})
      : reply_{200, std::string(body), std::move(text)} {}
  std::optional<core::HttpReply> Get(std::u16string_view, const core::HttpLimits&) override {
    return reply_;
  }
  std::optional<core::HttpReply> Post(std::u16string_view, std::u16string_view, std::u16string_view,
                                      const core::HttpLimits&) override {
    return reply_;
  }

 private:
  core::HttpReply reply_;
};

// The ANSI code page is the layer's (UTF-8 unless a locale says otherwise).
class AnsiSystem : public core::SystemServices {
 public:
  win::DWORD GetSystemDefaultLCID() override { return 0x0409; }
  win::DWORD GetTempPathW(win::DWORD, char16_t*) override { return 0; }
  std::u16string ProgramFolder() override { return u"/opt/lingvaro"; }
  std::u16string AnsiToUnicode(std::string_view bytes) override {
    return win::MultiByteToWide(bytes, win::CP_ACP);
  }
  std::string UnicodeToAnsi(std::u16string_view text) override {
    return win::WideToMultiByte(text, win::CP_ACP);
  }
};

}  // namespace fuzz
