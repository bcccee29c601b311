// The key the maker signs updates with. The updater accepts only a download signed with it, so
// the translator offers an update only when there is one.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/services.h"
#include "platform/system/signatures.h"

namespace core {

// The setting, in section "Services", that replaces the key built into the programs (for a test,
// or a person who serves updates of their own).
inline constexpr std::u16string_view kUpdateKeySetting = u"UpdateKey";

using UpdateKey = std::array<win::BYTE, win::SIGNATURE_PUBLIC_KEY_BYTES>;

// The key as base64 text: the setting when it is stored, else the key the programs were built
// with; empty when there is neither.
std::u16string ReadUpdateKey(SettingsStore& store);

// The key's bytes; nullopt for an empty text or one that is not the base64 text of a key.
std::optional<UpdateKey> DecodeUpdateKey(std::u16string_view key_text);

// Base64 text (line breaks allowed) decoded to exactly `size` bytes; nullopt for an empty text,
// text that is not base64, or base64 of another length.
std::optional<std::vector<win::BYTE>> DecodeBase64Exactly(std::u16string_view text,
                                                          std::size_t size);

}  // namespace core
