/*
 * Reads the update key as text from the settings, with the built-in key as the default, and turns
 * such text into bytes. Decoding is strict about length, so a text of the wrong size gives no key
 * rather than a padded or cut one.
 */
#include "core/update_key.h"

#include <algorithm>

#include "core/build_update_key.h"
#include "core/settings.h"
#include "platform/system/crypt_string.h"

namespace core {

std::u16string ReadUpdateKey(SettingsStore& store) {
  return store.GetSetting(kServicesSection, kUpdateKeySetting, kBuildUpdateKey);
}

std::optional<UpdateKey> DecodeUpdateKey(std::u16string_view key_text) {
  const auto bytes = DecodeBase64Exactly(key_text, win::SIGNATURE_PUBLIC_KEY_BYTES);
  if (!bytes)
    return std::nullopt;
  UpdateKey key{};
  std::copy(bytes->begin(), bytes->end(), key.begin());
  return key;
}

std::optional<std::vector<win::BYTE>> DecodeBase64Exactly(std::u16string_view text,
                                                          std::size_t size) {
  // CryptStringToBinaryW takes a length of zero to mean null-terminated text, which a view need
  // not be.
  if (text.empty())
    return std::nullopt;
  std::vector<win::BYTE> bytes(size);
  // Goes in as the buffer's capacity and comes back as the number of bytes decoded, hence the
  // comparison with `size` afterwards.
  win::DWORD length = static_cast<win::DWORD>(bytes.size());
  if (!win::CryptStringToBinaryW(text.data(), static_cast<win::DWORD>(text.size()),
                                 win::CRYPT_STRING_BASE64, bytes.data(), &length, nullptr,
                                 nullptr) ||
      length != size) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace core
