// Values of stored settings: whole numbers (booleans are stored as -1 / 0), reals, texts and
// byte arrays, with the conversions a typed read applies. A conversion that cannot be made
// raises Type mismatch (13); a number out of range raises Overflow (6).
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace framework {

using Bytes = std::vector<std::uint8_t>;
using PropertyValue = std::variant<std::int32_t, double, std::u16string, Bytes>;

inline constexpr std::int32_t kStoredTrue = -1;
inline constexpr std::int32_t kStoredFalse = 0;

inline PropertyValue StoredBoolean(bool value) {
  return value ? kStoredTrue : kStoredFalse;
}

// Whole numbers from reals round half to even; texts must hold a number (decimal, period as the
// decimal sign, blanks around it allowed).
std::int32_t ToLong(const PropertyValue& value);
double ToDouble(const PropertyValue& value);
// Numbers are true when not 0; texts "True" / "False" (any case) or a number.
bool ToBoolean(const PropertyValue& value);
// Numbers in decimal with a period; byte arrays do not convert.
std::u16string ToText(const PropertyValue& value);
// Only byte arrays convert.
Bytes ToBytes(const PropertyValue& value);

// Whether a written value equals its default: numbers compare by value (the whole number -1
// equals the real -1.0), texts exactly, byte arrays by content; different kinds never match.
bool SameValue(const PropertyValue& a, const PropertyValue& b);

}  // namespace framework
