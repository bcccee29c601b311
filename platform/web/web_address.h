// Addresses as the browser control handles them: http and https addresses, local files (as
// paths or file: addresses), relative references resolved against a page's base address, and
// the percent-encoding of the pieces in between. Addresses are UTF-8 text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/system/address_encoding.h"

namespace win::detail::web {

// An absolute http:// or https:// address (the scheme in any letter case, a host after it).
bool IsHttpAddress(std::string_view address);

// "file://" followed by the absolute path, with '%', '#', '?', spaces and control bytes
// percent-encoded so that the path survives resolution.
std::string FileAddressFromPath(std::string_view path);
// The path of an absolute file: address (percent-decoded), or nullopt for anything else,
// including a file: address that names another host.
std::optional<std::string> PathFromFileAddress(std::string_view address);

// Resolves `reference` against the absolute address `base` as RFC 3986 section 5.2 says, with
// dot segments removed. A reference that has a scheme of its own comes back with its dot
// segments removed; so does the base for an empty reference (without its fragment).
std::string ResolveAddress(std::string_view base, std::string_view reference);

// Replaces every "%XX" with the byte it stands for; other bytes (and a "%" without two
// hexadecimal digits after it) stay as they are. "+" stays a plus.
std::string PercentDecode(std::string_view text);

// Percent-encodes what may not stand in a request's address (platform/system/address_encoding.h).
using detail::EncodeForRequest;

// The text without the white space (space, tab, line breaks, form feed) at its ends, as
// addresses in pages are taken.
std::string_view TrimSpaces(std::string_view text);

// The address without its "#fragment".
std::string_view WithoutFragment(std::string_view address);

}  // namespace win::detail::web
