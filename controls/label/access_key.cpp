#include "controls/label/access_key.h"

namespace label {

namespace {

// Capitals of ASCII and Latin-1 small letters; other characters stay as they are.
char16_t ToUpper(char16_t c) {
  if (c >= u'a' && c <= u'z')
    return static_cast<char16_t>(c - 32);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
    return static_cast<char16_t>(c - 32);
  return c;
}

}  // namespace

char16_t AccessKeyOfCaption(std::u16string_view caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&')
      continue;
    if (caption[i + 1] == u'&') {
      ++i;
      continue;
    }
    return ToUpper(caption[i + 1]);
  }
  return 0;
}

}  // namespace label
