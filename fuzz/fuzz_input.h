// Turning a fuzzer's bytes into the kinds of input the program's readers take, and checking the
// properties a reader promises.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "platform/system/code_pages.h"

namespace fuzz {

inline std::string_view BytesOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The bytes as text. The first byte chooses how the rest is read: as UTF-16 little-endian units
// (so that every unit, lone surrogates too, can appear), or decoded through one of the code
// pages the program meets (its texts arrive in the system's ANSI code page or as UTF-8).
inline std::u16string TextOf(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return {};
  const std::string_view rest = BytesOf(data + 1, size - 1);
  static constexpr win::UINT kCodePages[] = {65001, 1252, 936, 950, 874};
  const std::uint8_t choice = data[0];
  if (choice % 2 == 0) {
    std::u16string text(rest.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
      text[i] = static_cast<char16_t>(static_cast<unsigned char>(rest[2 * i]) |
                                      (static_cast<unsigned char>(rest[2 * i + 1]) << 8));
    return text;
  }
  return win::MultiByteToWide(rest, kCodePages[(choice / 2) % std::size(kCodePages)]);
}

// Stops the run with a message when a promised property does not hold, so that the fuzzer keeps
// the input and the replay test fails.
inline void Check(bool holds, const char* property) {
  if (!holds) {
    std::fprintf(stderr, "property does not hold: %s\n", property);
    std::abort();
  }
}

}  // namespace fuzz
