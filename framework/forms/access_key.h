// Access keys of captions: the character after the first single "&" ("&&" shows one "&").
#pragma once

#include <string_view>

namespace framework {

// The access key of a caption in upper case, or 0 when it has none.
char16_t AccessKeyOf(std::u16string_view caption);

}  // namespace framework
