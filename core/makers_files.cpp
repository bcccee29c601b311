/*
 * Builds the addresses of the maker's files and turns their downloaded texts into records,
 * versions and address lists. Everything works on text passed in, keeps no state and does no
 * fetching. A malformed update record or version gives nullopt, while a malformed link record is
 * dropped and the rest of its list kept.
 */
#include "core/makers_files.h"

#include <string>

#include "core/text_ops.h"

namespace core {

namespace {

std::u16string Decimal(int value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

// The "2" after the stem is fixed and the language number follows it, so "CDlist" with language 3
// gives "/LVADC2/CDlist23.txt".
std::u16string ListPath(std::u16string_view stem, int ui_language) {
  std::u16string path = u"/LVADC2/";
  path.append(stem);
  path.append(u"2");
  path.append(Decimal(ui_language));
  path.append(u".txt");
  return path;
}

}  // namespace

std::u16string SiteListPath(int ui_language) {
  return ListPath(u"CDlist", ui_language);
}

std::u16string TickerListPath(int ui_language) {
  return ListPath(u"ZTlist", ui_language);
}

std::u16string MakerFileAddress(std::u16string_view server, std::u16string_view path) {
  std::u16string address(server);
  address.append(path);
  return address;
}

std::optional<UpdateInfo> ParseUpdateInfo(std::u16string_view text) {
  if (text.find(u"Updates") == std::u16string_view::npos)
    return std::nullopt;
  const std::vector<std::u16string> fields = SplitAll(text, u"|");
  if (fields.size() < 4)
    return std::nullopt;
  const std::optional<int> number = ParseWholeNumber(fields[1]);
  if (!number)
    return std::nullopt;
  return UpdateInfo{fields[0], *number, fields[2], fields[3]};
}

std::u16string UpdateVersionField(std::u16string_view text) {
  // Without a "|", find returns npos and substr then takes everything.
  return std::u16string(text.substr(0, text.find(u'|')));
}

std::u16string VersionText(int major, int minor, int revision) {
  return Decimal(major) + u"." + Decimal(minor) + u"." + Decimal(revision);
}

std::optional<std::array<unsigned long, 3>> ParseVersion(std::u16string_view text) {
  constexpr unsigned long kLargestField = 999'999'999;
  const std::vector<std::u16string> fields = SplitAll(text, u".");
  if (fields.size() != 3)
    return std::nullopt;
  std::array<unsigned long, 3> version{};
  for (std::size_t i = 0; i < 3; ++i) {
    // Nine digits give at most 999,999,999, so the sum below cannot overflow even a 32-bit
    // unsigned long.
    if (fields[i].empty() || fields[i].size() > 9)
      return std::nullopt;
    for (char16_t c : fields[i]) {
      if (c < u'0' || c > u'9')
        return std::nullopt;
      version[i] = version[i] * 10 + static_cast<unsigned long>(c - u'0');
    }
    if (version[i] > kLargestField)
      return std::nullopt;
  }
  return version;
}

bool IsUpdateOffered(std::u16string_view record_version, std::u16string_view running_version) {
  const auto offered = ParseVersion(record_version);
  const auto running = ParseVersion(running_version);
  // Arrays compare by their first differing field, so 1.9.9 is below 2.0.0; equal versions offer
  // nothing.
  return offered && running && *running < *offered;
}

std::vector<LinkRecord> ParseLinkList(std::u16string_view text) {
  std::vector<LinkRecord> records;
  for (const std::u16string& record : SplitAll(text, u"<")) {
    const std::vector<std::u16string> fields = SplitAll(record, u"|");
    // This also drops the empty piece after a trailing "<"; fields past the second are ignored.
    if (fields.size() < 2)
      continue;
    records.push_back({fields[0], fields[1]});
  }
  return records;
}

std::vector<std::u16string> ParseAdList(std::u16string_view text) {
  return SplitAll(text, u"<|");
}

bool IsWebAddress(std::u16string_view address) {
  const auto starts_with = [address](std::u16string_view scheme) {
    if (address.size() < scheme.size())
      return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
      // Only A to Z are folded, and only on the address side, so the schemes passed in must be
      // lower case.
      char16_t c = address[i];
      if (c >= u'A' && c <= u'Z')
        c = static_cast<char16_t>(c - u'A' + u'a');
      if (c != scheme[i])
        return false;
    }
    return true;
  };
  return starts_with(u"http://") || starts_with(u"https://");
}

}  // namespace core
