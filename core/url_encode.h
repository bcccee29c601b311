// Percent-encoding of a UTF-16 text as UTF-8 for the parameters of the speech player.
#pragma once

#include <string>
#include <string_view>

namespace core {

// Characters below U+0080 stay as they are; every other character becomes its UTF-8 bytes, each
// written as "%" and two upper-case hex digits. A surrogate pair gives the four bytes of its code
// point; a lone surrogate is encoded as a three-byte unit like any other BMP character.
std::u16string UrlEncodeUtf8(std::u16string_view text);

}  // namespace core
