// Clipboard bookkeeping used by window destruction and the test API.
#pragma once

#include <string>

#include "platform/base/win_types.h"

namespace win::detail {

void ForgetClipboardReferences(HWND hwnd);
// Another program copied text: the data is replaced and the viewers are told.
bool SetClipboardTextFromOtherProgram(std::u16string_view text);

}  // namespace win::detail
