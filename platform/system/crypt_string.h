// Bytes as base64 text and back, in the shape of the system's CryptBinaryToString and
// CryptStringToBinary (base64 only).
#pragma once

#include "platform/base/win_types.h"

namespace win {

inline constexpr DWORD CRYPT_STRING_BASE64 = 0x00000001;
inline constexpr DWORD CRYPT_STRING_NOCRLF = 0x40000000;

// Decodes base64 text (the standard alphabet with "=" padding; blanks, tabs and line breaks are
// skipped). cchString 0 reads up to the NUL. With pbBinary null, *pcbBinary receives the size
// needed. FALSE with ERROR_INVALID_DATA for text that is not base64, ERROR_MORE_DATA when the
// buffer is too small (*pcbBinary then holds the size needed), ERROR_INVALID_PARAMETER for other
// formats. pdwSkip and pdwFlags, when given, receive 0 and CRYPT_STRING_BASE64.
BOOL CryptStringToBinaryW(LPCWSTR pszString, DWORD cchString, DWORD dwFlags, BYTE* pbBinary,
                          DWORD* pcbBinary, DWORD* pdwSkip, DWORD* pdwFlags);

// Encodes bytes as base64 text, NUL-terminated, with a line break ("\r\n") after every 64
// characters and at the end unless CRYPT_STRING_NOCRLF is given. With pszString null,
// *pcchString receives the size needed including the NUL; otherwise it receives the length
// written without the NUL. FALSE with ERROR_MORE_DATA when the buffer is too small.
BOOL CryptBinaryToStringW(const BYTE* pbBinary, DWORD cbBinary, DWORD dwFlags, LPWSTR pszString,
                          DWORD* pcchString);

}  // namespace win
