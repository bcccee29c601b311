// Face-name substitution: the face names programs ask for, mapped to what fontconfig can find
// here, and the reserved names of the layer's own fonts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace win::detail::text {

enum class FaceKind {
  kInstalled,  // look up through fontconfig
  kTest,       // the built-in test font
  kSymbol,     // the layer-drawn window symbols
};

struct FaceChoice {
  FaceKind kind = FaceKind::kInstalled;
  std::vector<std::string> families;  // fontconfig families, most wanted first
  std::string language;               // fontconfig language tag ("zh-cn", "th"), may be empty
};

FaceChoice ChooseFace(std::u16string_view face_name, std::uint8_t charset);

// UTF-8 form of a face name, for fontconfig.
std::string FaceNameToUtf8(std::u16string_view face_name);

}  // namespace win::detail::text
