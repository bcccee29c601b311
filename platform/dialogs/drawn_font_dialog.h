// The font dialog that the layer draws itself.
//
// Three fields with a list under each: the face (the installed families, EnumFontFamiliesExW;
// only fixed-pitch ones with CF_FIXEDPITCHONLY), the style (Regular, Italic, Bold, Bold Italic)
// and the size in points (8 to 72, within nSizeMin..nSizeMax with CF_LIMITSIZE; a size may be
// typed with one decimal, with a point or a comma). Typing in a field selects the first matching
// row of its list, Up and Down in a field move through the list, choosing a row fills the field.
// With CF_EFFECTS: Strikeout and Underline boxes and a colour list (sixteen colours, and the
// starting colour when it is none of them). A sample text is drawn in the font being chosen.
//
// OK checks the choice (font_choice.h; with CF_FORCEFONTEXIST the face must be one of the list)
// and shows a problem in a message box, the dialog staying open. A weight is kept as given when
// the boldness is not changed, else it becomes FW_NORMAL or FW_BOLD; the character set is kept.
//
// Left undone: the script list, CF_NOFACESEL / CF_NOSTYLESEL / CF_NOSIZESEL, the Apply button,
// hook procedures and templates, and styles other than the four.
#pragma once

#include <optional>

#include "platform/dialogs/common_dialog_request.h"

namespace win::detail {

// The control ids, for tests that play the user.
inline constexpr int kFontFaceEditId = 301;
inline constexpr int kFontFaceListId = 302;
inline constexpr int kFontStyleEditId = 303;
inline constexpr int kFontStyleListId = 304;
inline constexpr int kFontSizeEditId = 305;
inline constexpr int kFontSizeListId = 306;
inline constexpr int kFontStrikeOutId = 307;
inline constexpr int kFontUnderlineId = 308;
inline constexpr int kFontColourComboId = 309;
inline constexpr int kFontSampleId = 310;

// Shows the dialog modally over request.owner (disabled meanwhile) and returns the user's
// choice or a cancel; a failure with CFERR_NOFONTS when no font qualifies; nullopt when the
// dialog cannot be created.
std::optional<FontDialogAnswer> RunDrawnFontDialog(const FontDialogRequest& request);

}  // namespace win::detail
