// The rules the font dialog applies to a chosen font, shared by the answers of the test
// responder and by the layer's own drawn dialog.
#pragma once

#include <string>

#include "platform/dialogs/common_dialog_request.h"

namespace win::detail {

inline constexpr char16_t kNoSuchFontText[] =
    u"There is no font with that name.\nChoose a font from the list of fonts.";

// The character height in pixels at 96 dpi of a size in tenths of a point, negative as LOGFONT
// wants it for a character height.
LONG HeightFromTenths(INT tenths);

// Why the dialog would not close on this answer, as its message says it; empty when it closes:
// a font without a face name, a size that is not a positive number, a size outside the limits of
// CF_LIMITSIZE.
std::u16string FontChoiceProblem(const FontDialogRequest& request, const FontDialogAnswer& answer);

}  // namespace win::detail
