// Key symbols and the layer's virtual keys, both ways.
#pragma once

#include <X11/X.h>

namespace win::detail {

// 0 for a key symbol without a virtual key. Letters map to their capital's virtual key whatever
// their case.
int VirtualKeyFromKeySym(KeySym sym);
// NoSymbol for a virtual key without a key symbol.
KeySym KeySymFromVirtualKey(int vk);

}  // namespace win::detail
