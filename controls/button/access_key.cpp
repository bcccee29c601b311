/*
 * Finds the character a caption marks by examining the first ampersand and, when that one is
 * doubled, the next one after the pair, then folds the result's case.
 */
#include "controls/button/access_key.h"

#include "framework/case_fold.h"

namespace button {

char16_t AccessKeyFromCaption(std::u16string_view caption) {
  if (caption.size() < 2)
    return 0;
  std::size_t first = caption.find(u'&');
  if (first == std::u16string_view::npos || first + 1 >= caption.size())
    return 0;
  if (caption[first + 1] != u'&')
    return framework::FoldCase(caption[first + 1]);
  // In "A&&B&C" the pair stands at 1 and 2, the search resumes at 3, finds the ampersand at 4 and
  // returns "c".
  const std::size_t next = caption.find(u'&', first + 2);
  if (next == std::u16string_view::npos || next + 1 >= caption.size() ||
      caption[next + 1] == u'&') {
    return 0;
  }
  return framework::FoldCase(caption[next + 1]);
}

}  // namespace button
