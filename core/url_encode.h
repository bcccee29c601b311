// Percent-encoding of a UTF-16 text as UTF-8: for the parameters of the speech player, and for
// the fields of a form.
#pragma once

#include <string>
#include <string_view>

namespace core {

// Characters below U+0080 stay as they are; every other character becomes its UTF-8 bytes, each
// written as "%" and two upper-case hex digits. A surrogate pair gives the four bytes of its code
// point; a lone surrogate is encoded as a three-byte unit like any other BMP character.
std::u16string UrlEncodeUtf8(std::u16string_view text);

// A form field's value as a form reader decodes it (application/x-www-form-urlencoded over
// UTF-8): ASCII letters, digits and "*-._" stay, a space becomes "+", every other byte of the
// text's UTF-8 form is written as "%" and two upper-case hex digits. A lone surrogate stands for
// U+FFFD, so the field is always valid UTF-8 once decoded.
std::u16string FormEncodeUtf8(std::u16string_view text);

}  // namespace core
