// Percent-encoding of addresses that go to servers and to other programs (the browser control's
// requests, the desktop's opener). Addresses are UTF-8 text.
#pragma once

#include <string>
#include <string_view>

namespace win::detail {

// Appends the byte as "%XX" with upper-case hexadecimal digits.
void AppendPercentEscape(std::string& out, unsigned char byte);

// Percent-encodes the bytes that may not stand in a request's address as they are: controls,
// space, bytes from 0x80 up, and '"', '<', '>', '\', '^', '`', '{', '|', '}'. Everything else
// (the delimiters '/', '?', '&', '=', '#' and existing "%XX" escapes included) is kept, so an
// encoded address comes back unchanged.
std::string EncodeForRequest(std::string_view address);

}  // namespace win::detail
