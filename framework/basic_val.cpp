#include "framework/basic_val.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "framework/runtime_error.h"

namespace framework {

namespace {

bool IsIgnored(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n';
}
bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// The text without the characters Val skips, cut to ASCII (nothing else can be part of a number).
std::string Condense(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (IsIgnored(c))
      continue;
    if (c >= 0x80)
      break;
    out += static_cast<char>(c);
  }
  return out;
}

int DigitValue(char c, int radix) {
  int value = 99;
  if (c >= '0' && c <= '9')
    value = c - '0';
  if (c >= 'a' && c <= 'f')
    value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    value = c - 'A' + 10;
  return value < radix ? value : -1;
}

// Whole numbers after "&H" / "&O": as a 16-bit value when they fit 16 bits, as a 32-bit value
// when they fit 32 bits, otherwise as their unsigned value.
double ReadRadix(std::string_view digits, int radix) {
  std::uint64_t value = 0;
  for (char c : digits) {
    const int digit = DigitValue(c, radix);
    if (digit < 0)
      break;
    value = value * radix + digit;
    if (value > 0xFFFFFFFFull)
      Raise(kErrOverflow);
  }
  if (value <= 0xFFFF)
    return static_cast<std::int16_t>(value);
  return static_cast<std::int32_t>(value);
}

// Length of the decimal number at the start of s: sign, digits, one period, digits, and an
// exponent (E or D, optional sign, at least one digit).
std::size_t DecimalLength(std::string_view s, bool& negativeExponent) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-'))
    ++i;
  const std::size_t mantissaStart = i;
  while (i < s.size() && IsDigit(s[i]))
    ++i;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i]))
      ++i;
  }
  if (i == mantissaStart || (i == mantissaStart + 1 && s[mantissaStart] == '.'))
    return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    std::size_t j = i + 1;
    negativeExponent = j < s.size() && s[j] == '-';
    if (j < s.size() && (s[j] == '+' || s[j] == '-'))
      ++j;
    if (j < s.size() && IsDigit(s[j])) {
      while (j < s.size() && IsDigit(s[j]))
        ++j;
      return j;
    }
    negativeExponent = false;
  }
  return i;
}

double ReadDecimal(std::string s) {
  bool negativeExponent = false;
  const std::size_t length = DecimalLength(s, negativeExponent);
  if (length == 0)
    return 0;
  s.resize(length);
  for (char& c : s) {
    if (c == 'd' || c == 'D')
      c = 'e';
  }
  const char* first = s.data() + (s[0] == '+' ? 1 : 0);
  double value = 0;
  const auto [end, error] = std::from_chars(first, s.data() + s.size(), value);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    if (negativeExponent)
      return 0;
    Raise(kErrOverflow);
  }
  return value;
}

}  // namespace

double Val(std::u16string_view text) {
  const std::string s = Condense(text);
  if (s.size() >= 2 && s[0] == '&') {
    const char kind = s[1];
    if (kind == 'h' || kind == 'H')
      return ReadRadix(std::string_view(s).substr(2), 16);
    if (kind == 'o' || kind == 'O')
      return ReadRadix(std::string_view(s).substr(2), 8);
    if (IsDigit(kind))
      return ReadRadix(std::string_view(s).substr(1), 8);
    return 0;
  }
  return ReadDecimal(s);
}

}  // namespace framework
