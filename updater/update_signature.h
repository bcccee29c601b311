// Whether a downloaded translator is the one the maker signed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "updater/update_failure.h"

namespace updater {

// A signature file is 64 bytes, or their base64 text with perhaps a line break: anything longer
// is not one.
inline constexpr std::uint64_t kLargestSignatureFile = 256;

// Why an update without a signature file is refused.
inline constexpr std::u16string_view kNoSignatureText = u"The update has no signature.";

// Checks that `signature_file` holds an Ed25519 signature of the whole of `download` (64 bytes,
// raw or as base64 text) made with the secret key of `key_text`, the maker's public key in base64.
// The failure says which of these is missing or wrong.
std::optional<ReplacementFailure> CheckUpdateSignature(const std::u16string& download,
                                                       const std::u16string& signature_file,
                                                       std::u16string_view key_text);

}  // namespace updater
