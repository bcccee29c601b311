/*
 * Prices style text by counting marker characters instead of parsing it: ":" for entries, "var("
 * for references, "," for further selectors. The figure for a box builds on the one for an
 * element, and the figure for a sheet adds up over the rules that ForEachRule reports.
 */
#include "platform/web/style_cost.h"

#include <algorithm>

#include "platform/web/style_guard.h"
#include "platform/web/style_variables.h"

namespace win::detail::web {

namespace {

std::size_t Occurrences(std::string_view text, std::string_view piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string_view::npos;
       at = text.find(piece, at + piece.size()))
    ++count;
  return count;
}

}  // namespace

std::size_t AppliedStyleBytes(std::string_view declarations) {
  const std::size_t entries =
      static_cast<std::size_t>(std::count(declarations.begin(), declarations.end(), ':'));
  return declarations.size() + entries * kStyleBytesPerDeclaration;
}

std::size_t AppliedBoxStyleBytes(std::string_view declarations) {
  // The guarded text holds only the references the renderer resolves, each spelled "var(".
  return AppliedStyleBytes(declarations) + Occurrences(declarations, "var(") * kMaxCustomValue;
}

std::size_t ParsedSheetBytes(std::string_view sheet) {
  std::size_t bytes = 0;
  ForEachRule(sheet, [&bytes](std::string_view selectors, std::string_view declarations) {
    // A list with one comma has two selectors: "h1,h2" over a 10-byte block costs 2 * (280 + 10) =
    // 580 bytes.
    const std::size_t copies =
        1 + static_cast<std::size_t>(std::count(selectors.begin(), selectors.end(), ','));
    bytes += copies * (kStyleBytesPerSelector + declarations.size());
  });
  return bytes;
}

}  // namespace win::detail::web
