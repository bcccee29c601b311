/*
 * Formats a byte count and a time stamp with the C library into a fixed char buffer, then widens
 * the result to UTF-16.
 */
#include "platform/dialogs/file_entry_text.h"

#include <cstdio>
#include <ctime>

namespace win::detail {

namespace {

// Widens one char at a time, which is right only for ASCII text.
std::u16string Ascii(const char* text) {
  std::u16string out;
  for (const char* c = text; *c; ++c)
    out += static_cast<char16_t>(*c);
  return out;
}

}  // namespace

std::u16string SizeText(std::uint64_t bytes) {
  constexpr std::uint64_t kKilo = 1024;
  constexpr std::uint64_t kMega = kKilo * kKilo;
  char text[32];
  if (bytes < kMega) {
    // Rounds up: 1 byte gives (1 + 1023) / 1024 = 1, while 0 stays 0. The last bytes below a
    // megabyte read "1024 KB".
    std::snprintf(text, sizeof text, "%llu KB",
                  static_cast<unsigned long long>((bytes + kKilo - 1) / kKilo));
  } else if (bytes < kMega * kKilo) {
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / kMega);
  } else {
    std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / (kMega * kKilo));
  }
  return Ascii(text);
}

std::u16string TimeText(std::int64_t seconds_since_1970) {
  if (seconds_since_1970 == 0)
    return {};
  const std::time_t time = static_cast<std::time_t>(seconds_since_1970);
  std::tm local{};
  // A time whose year does not fit in tm gives null, hence empty text.
  if (!localtime_r(&time, &local))
    return {};
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return Ascii(text);
}

}  // namespace win::detail
