// The text of a page: its bytes decoded to UTF-8 for the HTML parser.
#pragma once

#include <string>
#include <string_view>

namespace win::detail::web {

// Decodes a page's bytes. The character set comes from a byte-order mark (UTF-8, UTF-16 in
// either order), else from a <meta> declaration within the first 1024 bytes (a charset
// attribute or a content type with "charset="), else it is UTF-8 when the bytes are valid
// UTF-8 and windows-1252 when they are not. Bytes the character set cannot decode and NUL
// characters become U+FFFD; the result is always valid UTF-8 without NUL bytes.
std::string PageTextAsUtf8(std::string_view bytes);

// The character set a <meta> declaration names within the first 1024 bytes, lower case, or
// the empty text.
std::string DeclaredCharset(std::string_view bytes);

}  // namespace win::detail::web
