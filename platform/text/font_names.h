// Reserved face names of the layer's own fonts (documented in text.h).
#pragma once

namespace win {

inline constexpr char16_t kTestFontFaceName[] = u"Lingvaro Test Font";
inline constexpr char16_t kSymbolFontFaceName[] = u"Marlett";

}  // namespace win
