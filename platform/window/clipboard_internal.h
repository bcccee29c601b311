// Clipboard bookkeeping used by window destruction and the test API.
#pragma once

#include <string>

#include "platform/base/win_types.h"

namespace win::detail {

void ForgetClipboardReferences(HWND hwnd);
// Another program copied: the clipboard's data is replaced by `text` (a CF_UNICODETEXT block,
// which the clipboard takes; null for a copy without a text the layer could take) and the viewers
// are told. `secret` puts the registered format kExcludeClipboardContentFromMonitorProcessing
// beside the text. False while the program has the clipboard open: the block is freed and the
// clipboard stays as it was.
bool SetClipboardFromOtherProgram(HGLOBAL text, bool secret);
// The same with a text, which is copied into a block; false also when memory is short.
bool SetClipboardTextFromOtherProgram(std::u16string_view text, bool secret = false);

}  // namespace win::detail
