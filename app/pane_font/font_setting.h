// The stored pane font: eight fields joined by "|" (face name, weight, italic, size, character
// set, underline, strikethrough, colour), true and false written "True" and "False", the size
// in the user's number format without trailing zeros, the colour as a signed 32-bit number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace app {

inline constexpr std::u16string_view kDefaultFontSetting = u"Tahoma|400|False|12|0|False|False|0";

struct PaneFont {
  std::u16string name;
  int weight = 400;
  bool italic = false;
  double size = 12;
  int charset = 0;
  bool underline = false;
  bool strikethrough = false;
  std::uint32_t color = 0;
};

// The setting's text. A "|" in the face name is left out, so the name cannot shift the fields
// after it; `decimal_separator` is the user's.
std::u16string FormatFontSetting(const PaneFont& font, std::u16string_view decimal_separator);

// The sizes the font dialog offers, in points; a stored size outside them is a damaged field.
inline constexpr int kSmallestFontSize = 8;
inline constexpr int kLargestFontSize = 72;

// The fields of a stored setting read one by one, in their order; each reader returns false
// when the field is missing or does not convert, and the caller stops there. A size is read with
// "." or "," as its decimal separator, whichever locale wrote it, and must be one the font
// dialog offers.
class FontSettingReader {
 public:
  explicit FontSettingReader(std::u16string_view setting);

  bool Text(std::size_t field, std::u16string& out) const;
  bool WholeNumber(std::size_t field, int& out) const;
  bool Flag(std::size_t field, bool& out) const;
  bool Size(std::size_t field, double& out) const;
  bool Color(std::size_t field, std::uint32_t& out) const;

 private:
  std::vector<std::u16string> fields_;
};

}  // namespace app
