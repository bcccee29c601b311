/*
 * Formats a number in stages. ParsePattern splits the pattern into literal text and digit counts,
 * RoundDigits rounds the value as decimal text, and Format trims, pads, signs and joins the
 * pieces. Working on decimal digits keeps binary fractions from tipping a half the wrong way. The
 * decimal separator comes from a replaceable source that is shared by all callers and guarded by a
 * mutex.
 */
#include "framework/basic_format.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <mutex>
#include <string>

#include "platform/base/reset.h"
#include "platform/system/locale.h"

namespace framework {

namespace {

struct SeparatorState {
  // Guards `source`, which may be replaced while another thread is formatting.
  std::mutex mutex;
  std::function<std::u16string()> source;
};

SeparatorState& Separator() {
  static SeparatorState state;
  static const bool hooked = [] {
    win::detail::RegisterResetHook([] { SetDecimalSeparatorSource(nullptr); });
    return true;
  }();
  (void)hooked;
  return state;
}

// The pattern cut into literal text before and after the number part, and the number part's
// shape.
struct Pattern {
  std::u16string prefix;
  std::u16string suffix;
  int minIntegerDigits = 0;
  // Decimals that stay even when they are zero; those counted in `optionalDecimals` are dropped
  // from the end when zero.
  int requiredDecimals = 0;
  int optionalDecimals = 0;
  bool hasDecimalPoint = false;
  bool percent = false;
};

bool IsNumberChar(char16_t c) {
  return c == u'#' || c == u'0' || c == u'.';
}

// Copies one literal element at pattern[i] to out, advancing i.
void TakeLiteral(std::u16string_view pattern, std::size_t& i, std::u16string& out, bool& percent) {
  // A quoted run counts as one element, and its quotes are not copied. A percent sign sets
  // `percent` only when it is bare: quoted or after a backslash it is plain text. A backslash that
  // ends the pattern is copied as itself.
  const char16_t c = pattern[i++];
  if (c == u'\\' && i < pattern.size()) {
    out += pattern[i++];
  } else if (c == u'"') {
    while (i < pattern.size() && pattern[i] != u'"')
      out += pattern[i++];
    if (i < pattern.size())
      ++i;
  } else {
    if (c == u'%')
      percent = true;
    out += c;
  }
}

Pattern ParsePattern(std::u16string_view text) {
  Pattern p;
  std::size_t i = 0;
  while (i < text.size() && !IsNumberChar(text[i]))
    TakeLiteral(text, i, p.prefix, p.percent);
  bool afterPoint = false;
  for (; i < text.size() && IsNumberChar(text[i]); ++i) {
    const char16_t c = text[i];
    if (c == u'.') {
      // A second point ends the number part and becomes the start of the suffix.
      if (afterPoint)
        break;
      afterPoint = p.hasDecimalPoint = true;
    } else if (afterPoint) {
      (c == u'0' && p.optionalDecimals == 0) ? ++p.requiredDecimals : ++p.optionalDecimals;
    } else if (c == u'0') {
      // A '#' before the point adds nothing to the counts, since significant whole digits are
      // shown anyway.
      ++p.minIntegerDigits;
    }
  }
  while (i < text.size())
    TakeLiteral(text, i, p.suffix, p.percent);
  return p;
}

// The magnitude's 15 significant decimal digits and the power of ten of the first one.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal ToDecimal(double magnitude) {
  char buffer[32];
  // One digit before the point and 14 after it make the 15 significant digits. 0.15 becomes
  // "1.50000000000000e-01", so the digits start with 15 and the exponent is -1.
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 14);
  const std::string text(buffer, result.ptr);
  const std::size_t e = text.find('e');
  Decimal d;
  for (std::size_t i = 0; i < e; ++i) {
    if (text[i] != '.')
      d.digits += text[i];
  }
  d.exponent = std::stoi(text.substr(e + 1));
  return d;
}

// The whole and fraction digits of the magnitude rounded, halves up, to `decimals` places.
void RoundDigits(double magnitude, int decimals, std::string& whole, std::string& fraction) {
  // Example: 0.15 to one decimal gives the digits "015..." with `point` 1 and `keep` 2. The digit
  // at index 2 is 5, so "01" becomes "02", which leaves an empty whole part and the fraction "2".
  const Decimal d = ToDecimal(magnitude);
  // Fixed-point digits: units digit at index `point - 1`.
  std::string fixed;
  int point = d.exponent + 1;
  if (point <= 0) {
    // Leading zeros bring the units digit to index 0: 0.015 has exponent -2 and gets two zeros,
    // "0015...".
    fixed = std::string(static_cast<std::size_t>(1 - point), '0') + d.digits;
    point = 1;
  } else {
    fixed = d.digits;
    // Values of 1e15 and above have more whole digits than the 15 kept, so zeros fill the rest.
    if (static_cast<int>(fixed.size()) < point)
      fixed.append(point - fixed.size(), '0');
  }
  const std::size_t keep = static_cast<std::size_t>(point + decimals);
  if (fixed.size() < keep)
    fixed.append(keep - fixed.size(), '0');
  const bool roundUp = fixed.size() > keep && fixed[keep] >= '5';
  fixed.resize(keep);
  if (roundUp) {
    // Carries through trailing nines. 9.96 to one decimal keeps "99", which turns into "00"; the
    // inserted 1 gives "100" and `point` moves to 2, so the result is 10 and 0.
    int i = static_cast<int>(keep) - 1;
    for (; i >= 0 && fixed[i] == '9'; --i)
      fixed[i] = '0';
    if (i >= 0) {
      ++fixed[i];
    } else {
      fixed.insert(fixed.begin(), '1');
      ++point;
    }
  }
  whole = fixed.substr(0, point);
  fraction = fixed.substr(point);
  const std::size_t firstSignificant = whole.find_first_not_of('0');
  // A whole part of zero becomes empty; Format puts back as many zeros as the pattern demands, so
  // 0.5 is ".5" with "#.0" and "0.5" with "0.0".
  whole = firstSignificant == std::string::npos ? std::string() : whole.substr(firstSignificant);
}

// The user's locale as the layer reports it; the period when it reports none.
std::u16string LocaleDecimalSeparator() {
  char16_t buffer[8] = {};
  const int length = win::GetLocaleInfoW(win::LOCALE_USER_DEFAULT, win::LOCALE_SDECIMAL, buffer,
                                         static_cast<int>(std::size(buffer)));
  // The returned length counts the terminating null, so 0 is a failure and 1 an empty separator;
  // both fall back to the period.
  return length > 1 ? std::u16string(buffer, length - 1) : u".";
}

std::u16string Widen(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

}  // namespace

void SetDecimalSeparatorSource(std::function<std::u16string()> source) {
  SeparatorState& state = Separator();
  std::lock_guard lock(state.mutex);
  state.source = std::move(source);
}

std::u16string DecimalSeparator() {
  std::function<std::u16string()> source;
  {
    SeparatorState& state = Separator();
    std::lock_guard lock(state.mutex);
    // Copied under the lock but called after it is released, so a source may itself call
    // SetDecimalSeparatorSource without a deadlock.
    source = state.source;
  }
  return source ? source() : LocaleDecimalSeparator();
}

std::u16string Format(double value, std::u16string_view patternText) {
  const Pattern p = ParsePattern(patternText);
  // Scaled before rounding, so 0.256 with "#0%" rounds 25.6 and shows "26%".
  double magnitude = std::fabs(value) * (p.percent ? 100.0 : 1.0);
  // Infinity and NaN have no digits or exponent for ToDecimal to parse, so they are formatted as
  // zero. This also covers a value that overflows when multiplied by 100.
  if (!std::isfinite(magnitude))
    magnitude = 0;
  std::string whole;
  std::string fraction;
  RoundDigits(magnitude, p.requiredDecimals + p.optionalDecimals, whole, fraction);
  // With "0.0#", 1.5 is rounded to "50" and trimmed to "5", while 2 keeps its one required zero.
  while (static_cast<int>(fraction.size()) > p.requiredDecimals && fraction.back() == '0') {
    fraction.pop_back();
  }
  if (static_cast<int>(whole.size()) < p.minIntegerDigits) {
    whole.insert(0, p.minIntegerDigits - whole.size(), '0');
  }
  // Judged on the rounded digits, so -0.04 with "0.0" shows "0.0" without a minus sign.
  const bool isZero = whole.find_first_not_of('0') == std::string::npos &&
                      fraction.find_first_not_of('0') == std::string::npos;
  std::u16string out = (value < 0 && !isZero) ? u"-" : u"";
  // The sign is already in `out`, so it stands before the literal prefix and not next to the
  // digits.
  out += p.prefix + Widen(whole);
  // The separator follows the pattern, not the digits: 5 with "0.#" shows "5." with nothing after
  // it.
  if (p.hasDecimalPoint)
    out += DecimalSeparator() + Widen(fraction);
  return out + p.suffix;
}

}  // namespace framework
