// Guards the HTML renderer against pages it cannot take: elements nested so deeply that
// building, laying out or drawing them would exhaust the stack, so many elements that styling
// them takes too long, or so much text that the renderer's objects for it take hundreds of times
// the page's size. Such a page is cut short before the first element that lies too deep or comes
// after too many, or before the first piece of text past the limit; everything before it is
// shown. The same pass collects the style sheets the page links, so that they can be fetched
// before the page is built.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace win::detail::web {

// How deep the nodes of a page may nest: the root element is at depth 1, and the text in an
// element lies one level deeper than the element.
inline constexpr int kMaxElementDepth = 160;
// How many elements a page may have.
inline constexpr std::size_t kMaxElements = 20000;
// How many pieces of text a page may have. The renderer makes an object of some hundreds of bytes
// for each piece: each word or piece of a long word (see text_runs.h), each white space
// character, each comment, and the whole text of each script or style element.
inline constexpr std::size_t kMaxTextRuns = 50000;

struct GuardedPage {
  std::string html;                      // the page as it will be rendered
  bool cut = false;                      // true when the page was cut short
  std::vector<std::string> stylesheets;  // href of each <link rel="stylesheet">, as written
};

// `html` must be valid UTF-8 without NUL bytes (see PageTextAsUtf8).
GuardedPage GuardPage(std::string html);

}  // namespace win::detail::web
