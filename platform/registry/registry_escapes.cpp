/*
 * Converts names and data bytes to plain text and back. EscapeName cuts a name into runs that
 * UTF-8 can hold and writes the lone surrogates between them as escapes of their own. UnescapeName
 * reverses this by gathering bytes and decoding them together, so a character spread over several
 * escapes comes back whole.
 */
#include "platform/registry/registry_escapes.h"

#include "platform/system/code_pages.h"
#include "platform/system/code_pages_internal.h"
#include "platform/system/last_error.h"

namespace win::detail {

namespace {

constexpr char kHex[] = "0123456789abcdef";

bool IsHigh(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLow(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The length of the run of units from `start` that UTF-8 can hold (up to a lone surrogate).
std::size_t PairedRun(std::u16string_view name, std::size_t start) {
  std::size_t at = start;
  while (at < name.size()) {
    // A high unit followed by a low one is one character and is stepped over together. For the
    // units 0061 D83D DE00 D800 the run is 3 long and stops at the lone D800.
    if (IsHigh(name[at]) && at + 1 < name.size() && IsLow(name[at + 1]))
      at += 2;
    else if (IsHigh(name[at]) || IsLow(name[at]))
      break;
    else
      ++at;
  }
  return at - start;
}

void AppendHexByte(std::string& out, unsigned char byte) {
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// The number of `digits` hex digits at `at`, or -1.
long HexNumber(std::string_view text, std::size_t at, int digits) {
  // Text that ends too early counts as damage. Otherwise "4f" gives 4 * 16 + 15 = 79.
  if (at + digits > text.size())
    return -1;
  long number = 0;
  for (int i = 0; i < digits; ++i) {
    const int digit = HexDigit(text[at + i]);
    if (digit < 0)
      return -1;
    number = number * 16 + digit;
  }
  return number;
}

// Appends the UTF-8 bytes gathered so far as UTF-16; false when they are not UTF-8.
bool FlushUtf8(std::string& bytes, std::u16string& name) {
  std::u16string decoded;
  if (DecodeBytes(CP_UTF8, bytes, true, decoded) != ERROR_SUCCESS)
    return false;
  name += decoded;
  bytes.clear();
  return true;
}

}  // namespace

std::string EscapeName(std::u16string_view name, bool (*keep)(unsigned char)) {
  std::string out;
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t run = PairedRun(name, at);
    for (unsigned char byte : WideToMultiByte(name.substr(at, run), CP_UTF8)) {
      if (keep(byte)) {
        out += static_cast<char>(byte);
      } else {
        out += '%';
        AppendHexByte(out, byte);
      }
    }
    at += run;
    // PairedRun stops before the end only at a lone surrogate, so this unit is one; D800 becomes
    // "%ud800".
    if (at < name.size()) {  // a lone surrogate
      out += "%u";
      AppendHexByte(out, static_cast<unsigned char>(name[at] >> 8));
      AppendHexByte(out, static_cast<unsigned char>(name[at] & 0xFF));
      ++at;
    }
  }
  return out;
}

std::optional<std::u16string> UnescapeName(std::string_view text) {
  std::u16string name;
  std::string bytes;
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] != '%') {
      bytes += text[at++];
      continue;
    }
    // 'u' is not a hex digit, so this form cannot be confused with %XX.
    if (at + 1 < text.size() && text[at + 1] == 'u') {
      const long unit = HexNumber(text, at + 2, 4);
      // A failed HexNumber gives -1, which the lower bound refuses as well. The gathered bytes
      // must be flushed before the surrogate is added, or the name would come back in the wrong
      // order.
      if (unit < 0xD800 || unit > 0xDFFF || !FlushUtf8(bytes, name))
        return std::nullopt;
      name += static_cast<char16_t>(unit);
      at += 6;
      continue;
    }
    const long byte = HexNumber(text, at + 1, 2);
    if (byte < 0)
      return std::nullopt;
    // Not decoded yet: "%c3%a9" is a single character, and neither byte is valid UTF-8 alone.
    bytes += static_cast<char>(byte);
    at += 3;
  }
  if (!FlushUtf8(bytes, name) || name.find(u'\0') != std::u16string::npos)
    return std::nullopt;
  return name;
}

std::string HexOf(std::string_view data) {
  std::string out;
  out.reserve(data.size() * 2);
  // The bytes must be unsigned, or those from 0x80 up could give a negative index into kHex.
  for (unsigned char byte : data)
    AppendHexByte(out, byte);
  return out;
}

std::optional<std::string> BytesOfHex(std::string_view hex) {
  if (hex.size() % 2)
    return std::nullopt;
  std::string out;
  out.reserve(hex.size() / 2);
  for (std::size_t at = 0; at < hex.size(); at += 2) {
    const long byte = HexNumber(hex, at, 2);
    if (byte < 0)
      return std::nullopt;
    out += static_cast<char>(byte);
  }
  return out;
}

}  // namespace win::detail
