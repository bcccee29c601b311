// What the HTML renderer keeps of style text, in bytes, which the style budget is charged with
// (see page_elements.h). The renderer parses the declarations of a rule again for each element
// and each ::before or ::after box the rule applies to, and keeps them there, an entry for each
// property, beside a record of the match; and it keeps a copy of a rule's declarations for each
// selector of the rule's list. One long value, or one long list of selectors, thus costs as often
// as the renderer copies it.
#pragma once

#include <cstddef>
#include <string_view>

namespace win::detail::web {

// The record the renderer keeps of a rule matched to an element.
inline constexpr std::size_t kStyleBytesPerMatch = 40;
// The entry of a property applied to an element, besides the bytes of its name and value.
inline constexpr std::size_t kStyleBytesPerDeclaration = 112;
// A selector of a parsed sheet, besides its copy of its rule's declarations.
inline constexpr std::size_t kStyleBytesPerSelector = 280;

// What applying a rule's declarations to an element keeps: their text and an entry for each of
// them (counted as the ":" in the text, which are at least as many). The values their var()
// references bring are counted where the element reads them (see page_elements.h).
std::size_t AppliedStyleBytes(std::string_view declarations);

// The same for a ::before or ::after box, whose own reads nothing here sees: each var()
// reference the renderer resolves in the text counts as the longest value it may bring.
std::size_t AppliedBoxStyleBytes(std::string_view declarations);

// What the renderer keeps of a guarded sheet (see style_guard.h) once it has parsed it: each
// selector of each rule's list, split at every "," as the renderer splits it, with its copy of
// the rule's declarations. Leaves out what its at-rules keep.
std::size_t ParsedSheetBytes(std::string_view sheet);

}  // namespace win::detail::web
