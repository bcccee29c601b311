#include "platform/system/crypt_string.h"

#include <sodium.h>

#include <string>

#include "platform/system/last_error.h"
#include "platform/system/sodium_init.h"

namespace win {

namespace {

constexpr std::size_t kLineLength = 64;
constexpr char kSkipped[] = " \t\r\n";

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Base64 uses ASCII only: any other character makes the text invalid.
bool ToAscii(LPCWSTR text, DWORD length, std::string& ascii) {
  ascii.reserve(length);
  for (DWORD i = 0; i < length; ++i) {
    if (text[i] > 0x7F)
      return false;
    ascii.push_back(static_cast<char>(text[i]));
  }
  return true;
}

std::u16string EncodeLines(const BYTE* bytes, DWORD size, bool line_breaks) {
  std::string encoded(sodium_base64_encoded_len(size, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(encoded.data(), encoded.size(), bytes, size, sodium_base64_VARIANT_ORIGINAL);
  encoded.resize(encoded.find('\0'));
  std::u16string text;
  for (std::size_t at = 0; at < encoded.size(); at += kLineLength) {
    const std::string line = encoded.substr(at, kLineLength);
    text.append(line.begin(), line.end());
    if (line_breaks)
      text += u"\r\n";
  }
  return text;
}

}  // namespace

BOOL CryptStringToBinaryW(LPCWSTR pszString, DWORD cchString, DWORD dwFlags, BYTE* pbBinary,
                          DWORD* pcbBinary, DWORD* pdwSkip, DWORD* pdwFlags) {
  if (!pszString || !pcbBinary || dwFlags != CRYPT_STRING_BASE64)
    return Fail(ERROR_INVALID_PARAMETER);
  if (!detail::InitialiseSodium())
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  DWORD length = cchString;
  if (length == 0)
    while (pszString[length])
      ++length;
  std::string ascii;
  if (!ToAscii(pszString, length, ascii))
    return Fail(ERROR_INVALID_DATA);
  std::string bytes(ascii.size() / 4 * 3 + 3, '\0');
  std::size_t decoded = 0;
  const char* end = nullptr;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), ascii.data(),
                        ascii.size(), kSkipped, &decoded, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != ascii.data() + ascii.size()) {
    return Fail(ERROR_INVALID_DATA);
  }
  if (pdwSkip)
    *pdwSkip = 0;
  if (pdwFlags)
    *pdwFlags = CRYPT_STRING_BASE64;
  const DWORD available = *pcbBinary;
  *pcbBinary = static_cast<DWORD>(decoded);
  if (!pbBinary) {
    SetLastError(ERROR_SUCCESS);
    return TRUE;
  }
  if (available < decoded)
    return Fail(ERROR_MORE_DATA);
  std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(decoded), pbBinary);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL CryptBinaryToStringW(const BYTE* pbBinary, DWORD cbBinary, DWORD dwFlags, LPWSTR pszString,
                          DWORD* pcchString) {
  const DWORD format = dwFlags & ~CRYPT_STRING_NOCRLF;
  if ((!pbBinary && cbBinary) || !pcchString || format != CRYPT_STRING_BASE64)
    return Fail(ERROR_INVALID_PARAMETER);
  if (!detail::InitialiseSodium())
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  const std::u16string text = EncodeLines(pbBinary, cbBinary, !(dwFlags & CRYPT_STRING_NOCRLF));
  const DWORD needed = static_cast<DWORD>(text.size() + 1);
  if (!pszString) {
    *pcchString = needed;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
  }
  if (*pcchString < needed) {
    *pcchString = needed;
    return Fail(ERROR_MORE_DATA);
  }
  std::copy(text.begin(), text.end(), pszString);
  pszString[text.size()] = u'\0';
  *pcchString = static_cast<DWORD>(text.size());
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

}  // namespace win
