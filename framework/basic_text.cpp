/*
 * Trims, capitalises, splits and searches UTF-16 text. Each function reads a view and returns new
 * strings or a 1-based position, so the input is never changed. Only capitalising looks at letter
 * case, through case_fold.h; splitting and searching compare units exactly.
 */
#include "framework/basic_text.h"

#include "framework/case_fold.h"
#include "framework/runtime_error.h"

namespace framework {

std::u16string LTrim(std::u16string_view text) {
  const std::size_t first = text.find_first_not_of(u' ');
  return first == std::u16string_view::npos ? std::u16string() : std::u16string(text.substr(first));
}

std::u16string RTrim(std::u16string_view text) {
  const std::size_t last = text.find_last_not_of(u' ');
  return last == std::u16string_view::npos ? std::u16string()
                                           : std::u16string(text.substr(0, last + 1));
}

std::u16string Trim(std::u16string_view text) {
  return LTrim(RTrim(text));
}

std::u16string ProperCase(std::u16string_view text) {
  std::u16string result(text);
  bool word_start = true;
  for (char16_t& c : result) {
    // Tested before c is converted, but applied only to the next character. An apostrophe is no
    // blank, so "o'NEIL" becomes "O'neil".
    const bool blank = c == u' ' || (c >= u'\t' && c <= u'\r') || c == 0;
    c = word_start ? UpperCase(c) : FoldCase(c);
    word_start = blank;
  }
  return result;
}

std::vector<std::u16string> Split(std::u16string_view text, std::u16string_view delimiter) {
  if (delimiter.empty())
    return {std::u16string(text)};
  std::vector<std::u16string> pieces;
  std::size_t from = 0;
  for (std::size_t at = text.find(delimiter); at != std::u16string_view::npos;
       at = text.find(delimiter, from)) {
    // Adjacent delimiters give an empty piece: "a,,b" split at "," gives "a", "" and "b".
    pieces.emplace_back(text.substr(from, at - from));
    from = at + delimiter.size();
  }
  pieces.emplace_back(text.substr(from));
  return pieces;
}

int InStr(int start, std::u16string_view text, std::u16string_view find) {
  if (start < 1)
    Raise(kErrInvalidProcedureCall);
  const auto from = static_cast<std::size_t>(start);
  if (text.empty())
    return 0;
  // In "abc" an empty find at start 4 gives 4, at start 5 gives 0.
  if (find.empty())
    return from <= text.size() + 1 ? start : 0;
  if (from > text.size())
    return 0;
  const std::size_t at = text.find(find, static_cast<std::size_t>(start - 1));
  return at == std::u16string_view::npos ? 0 : static_cast<int>(at + 1);
}

}  // namespace framework
