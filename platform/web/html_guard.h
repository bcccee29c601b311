// Guards the HTML renderer against pages it cannot take: elements nested so deeply that
// building, laying out or drawing them would exhaust the stack, or so many elements that styling
// them takes too long. Such a page is cut short before the first element that lies too deep or
// comes after too many; everything before it is shown. The same pass collects
// the style sheets the page links, so that they can be fetched before the page is built.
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

struct GuardedPage {
  std::string html;                      // the page as it will be rendered
  bool cut = false;                      // true when the page was cut short
  std::vector<std::string> stylesheets;  // href of each <link rel="stylesheet">, as written
};

// `html` must be valid UTF-8 without NUL bytes (see PageTextAsUtf8).
GuardedPage GuardPage(std::string html);

}  // namespace win::detail::web
