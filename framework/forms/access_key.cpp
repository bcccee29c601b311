/*
 * Scans a caption for its access key, treating a trailing "&" as plain text.
 */
#include "framework/forms/access_key.h"

namespace framework {

char16_t AccessKeyOf(std::u16string_view caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&')
      continue;
    // Skips both characters of the pair, so "A&&B&c" gives C, not B.
    if (caption[i + 1] == u'&') {
      ++i;
      continue;
    }
    const char16_t key = caption[i + 1];
    return key >= u'a' && key <= u'z' ? static_cast<char16_t>(key - u'a' + u'A') : key;
  }
  return 0;
}

}  // namespace framework
