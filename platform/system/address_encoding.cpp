/*
 * Copies an address byte by byte and escapes what may not stand as it is, so "é" (C3 A9) becomes
 * "%C3%A9".
 */
#include "platform/system/address_encoding.h"

namespace win::detail {

void AppendPercentEscape(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out.push_back('%');
  // High four bits first: 0x20 gives '2', then '0'.
  out.push_back(kHex[byte >> 4]);
  out.push_back(kHex[byte & 0x0F]);
}

std::string EncodeForRequest(std::string_view address) {
  static constexpr std::string_view kUnsafe = "\"<>\\^`{|}";
  std::string out;
  out.reserve(address.size());
  for (char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7F || kUnsafe.find(c) != std::string_view::npos)
      AppendPercentEscape(out, byte);
    else
      out.push_back(c);
  }
  return out;
}

}  // namespace win::detail
