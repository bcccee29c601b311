// Conversions between UTF-16 and code pages (the ANSI code page, UTF-8, Windows and East Asian
// code pages). Each call has a measuring form (output size 0: returns the units needed) and a
// converting form, and fails with the Windows error numbers.
//
// The ANSI code page (CP_ACP) follows the character set of the locale (LC_ALL, LC_CTYPE, LANG):
// UTF-8 gives 65001, GBK/GB2312 936, ISO-8859-1 1252...; a locale without a character set (C,
// POSIX) gives 65001. The test API can set another one (code_pages_testing.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/win_types.h"

namespace win {

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_OEMCP = 1;
inline constexpr UINT CP_THREAD_ACP = 3;
inline constexpr UINT CP_UTF8 = 65001;

inline constexpr DWORD MB_PRECOMPOSED = 0x00000001;
inline constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;
inline constexpr DWORD WC_ERR_INVALID_CHARS = 0x00000080;
inline constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x00000400;

// The ANSI and OEM code pages of the system (the OEM one is the ANSI one here).
UINT GetACP();
UINT GetOEMCP();
BOOL IsValidCodePage(UINT code_page);

// cbMultiByte -1: the input is NUL-terminated and the NUL is converted (and counted) too.
// cchWideChar 0: measure only. Invalid input becomes U+FFFD unless MB_ERR_INVALID_CHARS is given,
// in which case the call fails with ERROR_NO_UNICODE_TRANSLATION.
int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar);

// cchWideChar -1: NUL-terminated input, the NUL converted too. cbMultiByte 0: measure only.
// A character the code page lacks becomes lpDefaultChar's first byte, or "?" when none is given,
// and sets *lpUsedDefaultChar (no best-fit look-alikes are substituted). For UTF-8 both default
// arguments must be null; a lone surrogate becomes U+FFFD unless WC_ERR_INVALID_CHARS is given.
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                        BOOL* lpUsedDefaultChar);

// Whole-string conversions with the same rules (no flags, no default character) for code inside
// the layer and above it that converts complete texts.
std::u16string MultiByteToWide(std::string_view bytes, UINT code_page = CP_ACP);
std::string WideToMultiByte(std::u16string_view text, UINT code_page = CP_ACP);
// The longest start of the text, cut after a whole character (a surrogate pair stays whole),
// whose bytes in the code page number at most max_bytes; for fixed-size fields such as face
// names.
std::string WideToMultiByteFitting(std::u16string_view text, std::size_t max_bytes,
                                   UINT code_page = CP_ACP);

// The code page of a character-set name as used in MIME and locales ("utf-8", "GBK",
// "windows-1252", "ISO-8859-1", "Big5"...), compared without letter case; nullopt when unknown.
std::optional<UINT> CodePageFromCharsetName(std::string_view charset);

}  // namespace win
