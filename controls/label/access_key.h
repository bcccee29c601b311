// The access key marked in a caption by "&".
#pragma once

#include <string_view>

namespace label {

// The character after the first single "&", upper-cased; "&&" is skipped as a literal "&", and
// an "&" at the end marks nothing. 0 when the caption marks no key.
char16_t AccessKeyOfCaption(std::u16string_view caption);

}  // namespace label
