/*
 * Converts bytes to UTF-16 by handing them to MultiByteToWide with CP_ACP.
 */
#include "platform/text/ansi_text.h"

#include "platform/system/code_pages.h"

namespace win::detail::text {

std::u16string AnsiToWide(std::string_view bytes) {
  return MultiByteToWide(bytes, CP_ACP);
}

}  // namespace win::detail::text
