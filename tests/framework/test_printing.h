// Readable names for table cases: parameterised tests are listed (and named in CTest) by how
// their parameter prints, so each case struct prints its inputs in plain ASCII.
#pragma once

#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

namespace framework::testing_support {

// ASCII letters, digits and punctuation as they are; anything else as \uXXXX.
inline std::string Printable(std::u16string_view text) {
  std::string out = "\"";
  for (char16_t c : text) {
    if (c > 0x20 && c < 0x7F && c != u'\\' && c != u'"') {
      out += static_cast<char>(c);
    } else if (c == u' ') {
      out += "_";
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
      out += buffer;
    }
  }
  return out + "\"";
}

inline std::string Printable(std::string_view bytes) {
  std::u16string wide;
  for (char c : bytes)
    wide += static_cast<char16_t>(static_cast<unsigned char>(c));
  return Printable(wide);
}

}  // namespace framework::testing_support
