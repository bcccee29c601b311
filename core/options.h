// The `Options` setting: seven whole numbers joined by "|" that hold the user's default
// languages and switches.
#pragma once

#include <string>
#include <string_view>

namespace core {

struct Options {
  int SourceIndex = 11;      // source list index (0 detect, 1 dash line, 2+ language)
  int TargetIndex = 15;      // target list index = `LangCodes` index
  int ShowRomanization = 1;  // switches: any value other than 0 is on
  int ShowDictionary = 1;
  int ServiceLangIndex = 9;  // `LangCodes` index of the service's interface language
  int MonitorClipboard = 1;
  int CacheHistory = 1;

  friend bool operator==(const Options&, const Options&) = default;
};

inline constexpr std::u16string_view kDefaultOptionsText = u"11|15|1|1|9|1|1";
inline constexpr int kOptionsFieldCount = 7;

// Reads the seven fields in order. A field that is missing, is not a whole number, or is a list
// index that names no entry of its list (negative, past the source list's 61 entries, past the
// 59 languages of the target and service-language lists) takes its default value alone, so one
// damaged field does not cost the user the others; fields after the seventh are ignored.
Options ParseOptions(std::u16string_view text);

// The fields in decimal (a minus sign where negative, no leading zeros or spaces) joined by "|".
std::u16string FormatOptions(const Options& options);

}  // namespace core
