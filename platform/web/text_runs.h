// How the text of a page is cut into the pieces that lines are made of: white space characters
// one by one, and words between them. Lines may also break inside a run of characters where the
// Unicode line-breaking rules allow it (between CJK characters, between Thai words), and very
// long words are cut into pieces of a few dozen characters. A run of
// right-to-left words with the spaces between them stays one piece, so that it is drawn in its
// visual order as a whole.
#pragma once

#include <functional>
#include <string_view>

namespace win::detail::web {

using TextPieceSink = std::function<void(std::string_view)>;

// `text` is UTF-8; the pieces are consecutive slices of it.
void SplitText(std::string_view text, const TextPieceSink& on_word, const TextPieceSink& on_space);

// True when the text's first strong character reads right to left (Hebrew, Arabic and the
// scripts written like them).
bool StartsRightToLeft(std::u16string_view text);

}  // namespace win::detail::web
