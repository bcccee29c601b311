// Conversion of ANSI text for the ...A text calls, through the ANSI code page.
#pragma once

#include <string>
#include <string_view>

namespace win::detail::text {

std::u16string AnsiToWide(std::string_view bytes);

}  // namespace win::detail::text
