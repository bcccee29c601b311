// Whole-buffer conversions behind MultiByteToWideChar and WideCharToMultiByte, for the layer's
// own modules. They return a Windows error number (ERROR_SUCCESS on success).
#pragma once

#include <string>
#include <string_view>

#include "platform/base/win_types.h"

namespace win::detail {

// strict: fail with ERROR_NO_UNICODE_TRANSLATION on invalid input instead of using U+FFFD.
DWORD DecodeBytes(UINT code_page, std::string_view bytes, bool strict, std::u16string& out);

// Characters the code page lacks become default_char and set used_default. For UTF-8, strict
// fails on a lone surrogate instead of writing U+FFFD.
DWORD EncodeText(UINT code_page, std::u16string_view text, bool strict, char default_char,
                 bool& used_default, std::string& out);

// The ANSI code page a locale name implies ("zh_CN.GBK" -> 936, "en_US.UTF-8" -> 65001,
// "C" -> 65001).
UINT AnsiCodePageForLocale(std::string_view locale_name);

}  // namespace win::detail
