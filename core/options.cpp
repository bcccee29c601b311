#include "core/options.h"

#include <array>
#include <string>

#include "core/text_ops.h"

namespace core {

namespace {

using Field = int Options::*;

constexpr std::array<Field, kOptionsFieldCount> kFields = {
    &Options::SourceIndex,    &Options::TargetIndex,      &Options::ShowRomanization,
    &Options::ShowDictionary, &Options::ServiceLangIndex, &Options::MonitorClipboard,
    &Options::CacheHistory};

}  // namespace

Options ParseOptions(std::u16string_view text) {
  Options options;
  const std::vector<std::u16string> fields = SplitAll(text, u"|");
  for (std::size_t i = 0; i < kFields.size() && i < fields.size(); ++i) {
    if (std::optional<int> value = ParseWholeNumber(fields[i]))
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
