// The text a style rule makes a ::before or ::after box show: the renderer cuts the strings of the
// rule's "content" into pieces (words and blanks), an object each, and puts the value of an
// attribute (attr()), of a custom property (var()) or the content of the element itself
// (inherit) in their place.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace win::detail::web {

// At least as many characters as the "content" of the declarations (a rule's text between its
// braces) makes the box show: the length of its values. Nullopt when a value takes its text from
// elsewhere (attr(), var(), inherit), whose length the rule does not bound. Declarations are read
// as the renderer reads them: they end at ";" outside quotes, and a name at its first ":".
std::optional<std::size_t> GeneratedTextBound(std::string_view declarations);

}  // namespace win::detail::web
