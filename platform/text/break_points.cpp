#include "platform/text/break_points.h"

#include <unicode/ubrk.h>

#include <memory>

#include "platform/text/utf16.h"

namespace win::detail::text {

namespace {

struct IteratorCloser {
  void operator()(UBreakIterator* it) const { ubrk_close(it); }
};
using Iterator = std::unique_ptr<UBreakIterator, IteratorCloser>;

// Opened once and reused; callers hold the text engine's lock.
UBreakIterator* SharedIterator(UBreakIteratorType type) {
  static Iterator line;
  static Iterator character;
  Iterator& slot = type == UBRK_LINE ? line : character;
  if (!slot) {
    UErrorCode status = U_ZERO_ERROR;
    slot.reset(ubrk_open(type, "", nullptr, 0, &status));
    if (U_FAILURE(status))
      slot.reset();
  }
  return slot.get();
}

bool Mark(UBreakIteratorType type, std::u16string_view text, std::vector<bool>& out) {
  UBreakIterator* it = SharedIterator(type);
  if (!it)
    return false;
  UErrorCode status = U_ZERO_ERROR;
  ubrk_setText(it, text.data(), static_cast<int32_t>(text.size()), &status);
  if (U_FAILURE(status))
    return false;
  for (int32_t pos = ubrk_first(it); pos != UBRK_DONE; pos = ubrk_next(it)) {
    out[static_cast<std::size_t>(pos)] = true;
  }
  return true;
}

// Without the break iterators: breaks after spaces, every code point its own cluster.
void MarkSimply(std::u16string_view text, BreakPoints& points) {
  for (const CodePoint& cp : DecodeUtf16(text)) {
    points.cluster[cp.offset] = true;
    if (cp.offset > 0 && text[cp.offset - 1] == u' ' && text[cp.offset] != u' ') {
      points.line[cp.offset] = true;
    }
  }
  points.cluster[text.size()] = true;
}

}  // namespace

BreakPoints FindBreakPoints(std::u16string_view text) {
  BreakPoints points;
  points.line.assign(text.size() + 1, false);
  points.cluster.assign(text.size() + 1, false);
  if (text.empty())
    return points;
  if (!Mark(UBRK_LINE, text, points.line) || !Mark(UBRK_CHARACTER, text, points.cluster)) {
    points.line.assign(text.size() + 1, false);
    points.cluster.assign(text.size() + 1, false);
    MarkSimply(text, points);
  }
  return points;
}

}  // namespace win::detail::text
