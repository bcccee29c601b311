// The loopback service's signing key for the updates it offers: kept in a file (the secret key as
// base64, readable by its owner only) so that the key the updater was told about stays valid
// from one run to the next.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace translation_service {

// Bytes as one line of base64 text, as keys and signatures are written.
std::string Base64Text(const std::string& bytes);

class SigningKey {
 public:
  // The key kept in `file`; a new key is made and written there when the file does not exist.
  // Nothing when the file holds no key or cannot be written.
  static std::optional<SigningKey> LoadOrCreate(const std::filesystem::path& file);
  // A key that lives only in memory (for tests).
  static SigningKey Create();

  // The public key as base64 text: the value of the updater's "UpdateKey" setting.
  std::string PublicKeyText() const;
  // The 64-byte signature of `bytes`.
  std::string Sign(const std::string& bytes) const;

 private:
  SigningKey() = default;

  std::array<std::uint8_t, 64> secret_{};
};

}  // namespace translation_service
