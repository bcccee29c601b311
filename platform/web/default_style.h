// The style every page starts from: how HTML elements look when the page says nothing else.
#pragma once

namespace win::detail::web {

// CSS text. Fonts: 16-pixel serif text, links blue and underlined, margins and list indents
// as browsers give them; heads, scripts and style elements are not shown, and plug-in objects
// show neither their parameters nor their fall-back content (their box stands for them).
extern const char kDefaultStyleSheet[];

// The family and size of text whose style names none.
inline constexpr char kDefaultFontFamily[] = "Times New Roman";
inline constexpr int kDefaultFontSize = 16;

}  // namespace win::detail::web
