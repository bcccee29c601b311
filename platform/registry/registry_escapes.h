// Text forms of names and data in the registry's files (the store and the autostart entries).
// Names are UTF-8 with the bytes a file's syntax cannot hold written as %XX; a lone surrogate,
// which UTF-8 cannot hold at all, is written as %uXXXX, so that every name a program can pass
// comes back exactly. Reading is strict: anything the writer cannot have written is damage.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win::detail {

// `keep` tells which bytes of the UTF-8 form stand as they are; every other byte is %XX.
std::string EscapeName(std::u16string_view name, bool (*keep)(unsigned char));

// The name an escaped text stands for; nullopt for damage: a bad escape, bytes that are not
// UTF-8, a %u escape of anything but a surrogate, or a NUL (no program can pass a name with one).
std::optional<std::u16string> UnescapeName(std::string_view text);

// Data bytes as lower-case hex digits, two a byte; and back (nullopt for anything else).
std::string HexOf(std::string_view data);
std::optional<std::string> BytesOfHex(std::string_view hex);

}  // namespace win::detail
