// References to properties (var()) that the HTML renderer would resolve without end, or into
// values without bound. It resolves a "var(name)" in a value by looking the name up among the
// element's properties and its ancestors' and putting the value found in its place, and starts
// again for as long as the value holds a "var(": a property whose value holds a reference that
// finds that value again ("--a: var(--a)", or "color: var(color)" under a parent whose colour is
// "var(color)") keeps the window thread busy for good, and a value of many references to a long
// custom property ("content: var(--t) var(--t) ...") is as long as all of them together, made
// again for each element (and each ::before or ::after box) it applies to.
//
// A reference it could loop on is broken here ("var(" becomes "var (", which the renderer does
// not take for one): every reference in the value of a custom property ("--name"), and every
// reference to a name that is not a custom property's. Custom properties then hold no
// reference, and references that remain find only them. A value keeps its first
// kMaxReferencesPerValue references, the others are broken, and the value of a custom property
// longer than kMaxCustomValue is left out (the renderer takes the property for none): a value
// then grows by at most kMaxReferencesPerValue * kMaxCustomValue bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace win::detail::web {

enum class StyleTextKind {
  kSheet,         // a style sheet: rules whose declarations stand between "{" and "}"
  kDeclarations,  // the declarations of a style attribute
};

// How many references a value keeps, and the longest value of a custom property.
inline constexpr std::size_t kMaxReferencesPerValue = 16;
inline constexpr std::size_t kMaxCustomValue = 4096;

// The text with those references broken and those values left out; nothing else changes.
// Declarations are read as the renderer reads them: a sheet's block runs from a "{" to the next
// "}", quotes or not; its declarations end at ";" outside quotes, and a declaration's name at its
// first ":".
std::string GuardReferences(std::string_view text, StyleTextKind kind);

}  // namespace win::detail::web
