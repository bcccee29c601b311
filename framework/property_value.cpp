#include "framework/property_value.h"

#include <charconv>
#include <string>

#include "framework/basic_numbers.h"
#include "framework/basic_text.h"
#include "framework/case_fold.h"
#include "framework/runtime_error.h"
#include "framework/utf8.h"

namespace framework {

namespace {

// Gives null when the value is not a number. The result points either into value or at storage, so
// both must outlive it. Widening is exact, as a double holds every 32-bit whole number.
const double* AsNumber(const PropertyValue& value, double& storage) {
  if (const auto* whole = std::get_if<std::int32_t>(&value)) {
    storage = *whole;
    return &storage;
  }
  return std::get_if<double>(&value);
}

// The whole text as a decimal number, or Type mismatch.
double ParseNumberText(const std::u16string& text) {
  const std::string ascii = ToUtf8(Trim(text));
  // from_chars accepts a leading minus but not a plus, so one plus is stepped over.
  const char* first = ascii.data() + (!ascii.empty() && ascii[0] == '+' ? 1 : 0);
  const char* last = ascii.data() + ascii.size();
  double number = 0;
  const auto [end, error] = std::from_chars(first, last, number);
  // Parsing must reach the end of the text: "12px" stops at the "p" and is refused.
  if (ascii.empty() || error != std::errc() || end != last)
    Raise(kErrTypeMismatch);
  return number;
}

}  // namespace

double ToDouble(const PropertyValue& value) {
  double storage = 0;
  if (const double* number = AsNumber(value, storage))
    return *number;
  if (const auto* text = std::get_if<std::u16string>(&value))
    return ParseNumberText(*text);
  Raise(kErrTypeMismatch);
}

std::int32_t ToLong(const PropertyValue& value) {
  if (const auto* whole = std::get_if<std::int32_t>(&value))
    return *whole;
  return CLng(ToDouble(value));
}

bool ToBoolean(const PropertyValue& value) {
  if (const auto* text = std::get_if<std::u16string>(&value)) {
    const std::u16string trimmed = Trim(*text);
    if (EqualsNoCase(trimmed, u"True"))
      return true;
    if (EqualsNoCase(trimmed, u"False"))
      return false;
  }
  // Other texts must be numbers, so "-1" is true, "0" is false and "yes" raises Type mismatch.
  return ToDouble(value) != 0;
}

std::u16string ToText(const PropertyValue& value) {
  if (const auto* text = std::get_if<std::u16string>(&value))
    return *text;
  if (const auto* whole = std::get_if<std::int32_t>(&value)) {
    const std::string digits = std::to_string(*whole);
    return std::u16string(digits.begin(), digits.end());
  }
  if (const auto* real = std::get_if<double>(&value)) {
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // 24 characters at most, so the buffer is always large enough.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, *real);
    return std::u16string(buffer, result.ptr);
  }
  Raise(kErrTypeMismatch);
}

Bytes ToBytes(const PropertyValue& value) {
  if (const auto* bytes = std::get_if<Bytes>(&value))
    return *bytes;
  Raise(kErrTypeMismatch);
}

bool SameValue(const PropertyValue& a, const PropertyValue& b) {
  double storageA = 0;
  double storageB = 0;
  const double* numberA = AsNumber(a, storageA);
  const double* numberB = AsNumber(b, storageB);
  // A number beside a text or bytes ends here as unequal, so 5 does not match the text "5".
  if (numberA || numberB)
    return numberA && numberB && *numberA == *numberB;
  return a == b;
}

}  // namespace framework
