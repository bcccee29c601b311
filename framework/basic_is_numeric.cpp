#include "framework/basic_is_numeric.h"

namespace framework {

namespace {

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

bool IsHexDigit(char16_t c) {
  return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool IsOctalDigit(char16_t c) {
  return c >= u'0' && c <= u'7';
}

std::u16string_view TrimBlanks(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back()))
    text.remove_suffix(1);
  return text;
}

// "&H1F", "&o17": the marker and one digit or more of its base.
bool IsRadixNumber(std::u16string_view text) {
  if (text.size() < 3 || text[0] != u'&')
    return false;
  const char16_t radix = text[1];
  const auto digits = text.substr(2);
  if (radix == u'H' || radix == u'h') {
    for (char16_t c : digits) {
      if (!IsHexDigit(c))
        return false;
    }
    return true;
  }
  if (radix == u'O' || radix == u'o') {
    for (char16_t c : digits) {
      if (!IsOctalDigit(c))
        return false;
    }
    return true;
  }
  return false;
}

// Reads an optional sign and the blanks after it.
void SkipSign(std::u16string_view& text) {
  if (!text.empty() && (text.front() == u'+' || text.front() == u'-')) {
    text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.front()))
      text.remove_prefix(1);
  }
}

// Digits with group commas and one decimal point; true when one digit or more was read.
bool ReadMantissa(std::u16string_view& text) {
  bool digits = false;
  bool point = false;
  while (!text.empty()) {
    const char16_t c = text.front();
    if (IsDigit(c)) {
      digits = true;
    } else if (c == u',' && digits && !point) {
    } else if (c == u'.' && !point) {
      point = true;
    } else {
      break;
    }
    text.remove_prefix(1);
  }
  return digits;
}

// "E+12", "d-3", "e7"; true for an empty text too (no exponent).
bool IsExponentOrNothing(std::u16string_view text) {
  if (text.empty())
    return true;
  const char16_t marker = text.front();
  if (marker != u'E' && marker != u'e' && marker != u'D' && marker != u'd')
    return false;
  text.remove_prefix(1);
  if (!text.empty() && (text.front() == u'+' || text.front() == u'-'))
    text.remove_prefix(1);
  if (text.empty())
    return false;
  for (char16_t c : text) {
    if (!IsDigit(c))
      return false;
  }
  return true;
}

}  // namespace

bool IsNumeric(std::u16string_view text) {
  text = TrimBlanks(text);
  if (IsRadixNumber(text))
    return true;
  SkipSign(text);
  return ReadMantissa(text) && IsExponentOrNothing(text);
}

}  // namespace framework
