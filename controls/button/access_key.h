// The access key a caption marks with "&" ("&&" shows an ampersand and marks nothing).
#pragma once

#include <string_view>

namespace button {

// The lower-case access key, or 0 when the caption marks none. Only the first ampersands are
// examined: a single one gives the character after it; a doubled pair makes the next ampersand
// decide, and a second doubled pair there means none.
char16_t AccessKeyFromCaption(std::u16string_view caption);

}  // namespace button
