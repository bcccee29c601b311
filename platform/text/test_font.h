// The built-in test font: fixed, documented metrics that do not depend on installed fonts.
// Its metrics are described with kTestFontFaceName in text.h.
#pragma once

#include <memory>

#include "platform/text/text_font.h"

namespace win::detail::text {

std::unique_ptr<TextFont> CreateTestFont(const FontRequest& request);

}  // namespace win::detail::text
