#include "app/pane_font/font_setting.h"

#include <charconv>
#include <cstdio>
#include <iterator>
#include <limits>

#include "core/text_ops.h"
#include "framework/case_fold.h"
#include "framework/utf8.h"

namespace app {

namespace {

constexpr char16_t kSeparator = u'|';

std::u16string Decimal(long long value) {
  return framework::FromUtf8(std::to_string(value));
}

std::u16string FlagText(bool value) {
  return value ? u"True" : u"False";
}

// Four decimals at most, trailing zeros and a bare separator dropped.
std::u16string SizeText(double size, std::u16string_view decimal_separator) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.4f", size);
  std::string text = buffer;
  while (!text.empty() && text.back() == '0')
    text.pop_back();
  if (!text.empty() && text.back() == '.')
    text.pop_back();
  std::u16string out;
  for (char c : text) {
    if (c == '.')
      out += decimal_separator;
    else
      out += static_cast<char16_t>(c);
  }
  return out;
}

// Digits with at most one decimal separator ("." or ","), spaces around; no sign, no exponent.
bool ParseSize(std::u16string_view text, double& out) {
  text = core::TrimSpaces(text);
  std::string ascii;
  bool separator_seen = false;
  for (char16_t c : text) {
    if (c >= u'0' && c <= u'9') {
      ascii += static_cast<char>(c);
    } else if ((c == u'.' || c == u',') && !separator_seen) {
      separator_seen = true;
      ascii += '.';
    } else {
      return false;
    }
  }
  if (ascii.empty() || ascii == ".")
    return false;
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), out);
  return error == std::errc() && end == ascii.data() + ascii.size();
}

}  // namespace

std::u16string FormatFontSetting(const PaneFont& font, std::u16string_view decimal_separator) {
  std::u16string name;
  for (char16_t c : font.name) {
    if (c != kSeparator)
      name += c;
  }
  const std::u16string fields[] = {name,
                                   Decimal(font.weight),
                                   FlagText(font.italic),
                                   SizeText(font.size, decimal_separator),
                                   Decimal(font.charset),
                                   FlagText(font.underline),
                                   FlagText(font.strikethrough),
                                   Decimal(static_cast<std::int32_t>(font.color))};
  // Every field but the first follows a separator, an empty one too.
  std::u16string text = fields[0];
  for (std::size_t i = 1; i < std::size(fields); ++i) {
    text += kSeparator;
    text += fields[i];
  }
  return text;
}

FontSettingReader::FontSettingReader(std::u16string_view setting)
    : fields_(core::SplitAll(setting, u"|")) {}

bool FontSettingReader::Text(std::size_t field, std::u16string& out) const {
  if (field >= fields_.size())
    return false;
  out = fields_[field];
  return true;
}

bool FontSettingReader::WholeNumber(std::size_t field, int& out) const {
  if (field >= fields_.size())
    return false;
  const std::optional<int> number = core::ParseWholeNumber(fields_[field]);
  if (!number)
    return false;
  out = *number;
  return true;
}

// "True" and "False" in any letter case; a number is true unless it is 0.
bool FontSettingReader::Flag(std::size_t field, bool& out) const {
  if (field >= fields_.size())
    return false;
  const std::u16string folded = framework::FoldCase(core::TrimSpaces(fields_[field]));
  if (folded == u"true" || folded == u"false") {
    out = folded == u"true";
    return true;
  }
  int number = 0;
  if (!WholeNumber(field, number))
    return false;
  out = number != 0;
  return true;
}

// A size no dialog could have chosen makes the panes unusable (a glyph of 20000 points takes
// seconds and megabytes to draw), so it counts as damaged.
bool FontSettingReader::Size(std::size_t field, double& out) const {
  double size = 0;
  if (field >= fields_.size() || !ParseSize(fields_[field], size) || size < kSmallestFontSize ||
      size > kLargestFontSize)
    return false;
  out = size;
  return true;
}

// A signed 32-bit number; a system colour is stored negative.
bool FontSettingReader::Color(std::size_t field, std::uint32_t& out) const {
  int number = 0;
  if (!WholeNumber(field, number))
    return false;
  out = static_cast<std::uint32_t>(number);
  return true;
}

}  // namespace app
