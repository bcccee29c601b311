#include "core/options.h"

#include <array>
#include <string>

#include "core/lang_codes.h"
#include "core/text_ops.h"

namespace core {

namespace {

using Field = int Options::*;

constexpr std::array<Field, kOptionsFieldCount> kFields = {
    &Options::SourceIndex,    &Options::TargetIndex,      &Options::ShowRomanization,
    &Options::ShowDictionary, &Options::ServiceLangIndex, &Options::MonitorClipboard,
    &Options::CacheHistory};

// Whether a field's value can be applied: list indexes must name an entry of their list (the
// source list has two entries before the languages); the switches take any number.
bool InRange(std::size_t field, int value) {
  const Field member = kFields[field];
  if (member == &Options::SourceIndex)
    return value >= 0 && value < kLangCodeCount + kSourceListLeadingEntries;
  if (member == &Options::TargetIndex || member == &Options::ServiceLangIndex)
    return value >= 0 && value < kLangCodeCount;
  return true;
}

}  // namespace

Options ParseOptions(std::u16string_view text) {
  Options options;
  const std::vector<std::u16string> fields = SplitAll(text, u"|");
  for (std::size_t i = 0; i < kFields.size() && i < fields.size(); ++i) {
    const std::optional<int> value = ParseWholeNumber(fields[i]);
    if (value && InRange(i, *value))
      options.*kFields[i] = *value;
  }
  return options;
}

std::u16string FormatOptions(const Options& options) {
  std::u16string text;
  for (std::size_t i = 0; i < kFields.size(); ++i) {
    if (i > 0)
      text.push_back(u'|');
    const std::string digits = std::to_string(options.*kFields[i]);
    text.append(digits.begin(), digits.end());
  }
  return text;
}

}  // namespace core
