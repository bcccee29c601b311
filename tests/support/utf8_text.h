// UTF-8 and UTF-16 conversions for tests, through the layer's code pages.
#pragma once

#include <string>
#include <string_view>

#include "platform/system/code_pages.h"

namespace test_support {

inline std::string Utf8(std::u16string_view text) {
  return win::WideToMultiByte(text, win::CP_UTF8);
}

inline std::u16string Utf16(std::string_view text) {
  return win::MultiByteToWide(text, win::CP_UTF8);
}

}  // namespace test_support
