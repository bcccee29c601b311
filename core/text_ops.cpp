/*
 * Searching, cutting, splitting and number parsing on UTF-16 views, with no state between calls.
 * Missing markers and malformed numbers are reported through empty results or nullopt rather than
 * exceptions.
 */
#include "core/text_ops.h"

#include <cstdint>
#include <limits>

namespace core {

std::u16string ReplaceAll(std::u16string_view text, std::u16string_view find,
                          std::u16string_view replacement) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t from = 0;
  // An empty search text would match forever without advancing, so it ends the loop at once and
  // the text is returned unchanged. Replacing "aa" by "b" in "aaa" matches at 0, moves on to 2,
  // finds no more and appends the rest, giving "ba".
  for (std::size_t at = text.find(find); !find.empty() && at != std::u16string_view::npos;
       at = text.find(find, from)) {
    out.append(text.substr(from, at - from));
    out.append(replacement);
    from = at + find.size();
  }
  out.append(text.substr(from));
  return out;
}

std::vector<std::u16string> SplitAll(std::u16string_view text, std::u16string_view separator) {
  std::vector<std::u16string> pieces;
  if (text.empty())
    return pieces;
  std::size_t from = 0;
  for (std::size_t at = text.find(separator); !separator.empty() && at != std::u16string_view::npos;
       at = text.find(separator, from)) {
    pieces.emplace_back(text.substr(from, at - from));
    from = at + separator.size();
  }
  // The remainder is added even when empty: "a,,b" split at "," gives "a", "" and "b", and "a,"
  // gives "a" and "".
  pieces.emplace_back(text.substr(from));
  return pieces;
}

std::u16string_view TrimSpaces(std::u16string_view text) {
  const std::size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string_view::npos)
    return {};
  const std::size_t last = text.find_last_not_of(u' ');
  // The result is a view into the caller's text and must not outlive it.
  return text.substr(first, last - first + 1);
}

std::u16string TextAfterMarker(std::u16string_view text, std::u16string_view marker) {
  const std::size_t at = text.find(marker);
  if (at == std::u16string_view::npos)
    return {};
  return std::u16string(text.substr(at + marker.size()));
}

std::u16string TextBetween(std::u16string_view text, std::u16string_view start,
                           std::u16string_view end) {
  const std::size_t at = text.find(start);
  if (at == std::u16string_view::npos)
    return {};
  const std::size_t from = at + start.size();
  // Searching from just past the start marker lets both markers be the same text, such as a pair
  // of quotes.
  const std::size_t stop = text.find(end, from);
  if (stop == std::u16string_view::npos)
    return {};
  return std::u16string(text.substr(from, stop - from));
}

std::optional<int> ParseWholeNumber(std::u16string_view text) {
  text = TrimSpaces(text);
  bool negative = false;
  // At most one sign is taken, after trimming, so "+-5" and "- 5" both fail at the digit test
  // below.
  if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
    negative = text.front() == u'-';
    text.remove_prefix(1);
  }
  if (text.empty())
    return std::nullopt;
  std::int64_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9')
      return std::nullopt;
    value = value * 10 + (c - u'0');
    // Stopping here keeps the 64-bit value from overflowing on long digit runs. The limit is one
    // above the largest int so that "-2147483648" gets through; without the minus, the same digits
    // are rejected by the range test after the loop.
    if (value > std::int64_t{std::numeric_limits<int>::max()} + 1)
      return std::nullopt;
  }
  if (negative)
    value = -value;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

}  // namespace core
