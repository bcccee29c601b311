/*
 * Holds the secret key that signs offered updates and writes keys as base64 text. LoadOrCreate
 * reads the key from its file, or makes one through Create and stores it, so later runs get the
 * same key. PublicKeyText and Sign then work from those secret bytes alone; the public half is
 * derived whenever it is asked for.
 */
#include "tools/translation_service/update_signing.h"

#include <fstream>
#include <iterator>

#include "platform/system/crypt_string.h"
#include "platform/system/signatures.h"

namespace translation_service {

namespace {

std::string Base64(const std::uint8_t* bytes, std::size_t size) {
  return Base64Text(std::string(bytes, bytes + size));
}

bool DecodeBase64(const std::string& text, std::array<std::uint8_t, 64>& bytes) {
  const std::u16string wide(text.begin(), text.end());
  // The size goes in as the buffer's capacity and comes back as the number of bytes written; text
  // that decodes to fewer than 64 bytes is refused.
  win::DWORD size = static_cast<win::DWORD>(bytes.size());
  return win::CryptStringToBinaryW(wide.c_str(), static_cast<win::DWORD>(wide.size()),
                                   win::CRYPT_STRING_BASE64, bytes.data(), &size, nullptr,
                                   nullptr) &&
         size == bytes.size();
}

}  // namespace

std::string Base64Text(const std::string& bytes) {
  const auto* data = reinterpret_cast<const win::BYTE*>(bytes.data());
  const auto count = static_cast<win::DWORD>(bytes.size());
  const win::DWORD flags = win::CRYPT_STRING_BASE64 | win::CRYPT_STRING_NOCRLF;
  // The first call, without a buffer, reports the length including the terminating null; the
  // second writes the text and sets the length without it, so the returned string drops the
  // terminator.
  win::DWORD length = 0;
  win::CryptBinaryToStringW(data, count, flags, nullptr, &length);
  std::u16string text(length, u'\0');
  win::CryptBinaryToStringW(data, count, flags, text.data(), &length);
  return std::string(text.begin(), text.begin() + length);
}

std::optional<SigningKey> SigningKey::LoadOrCreate(const std::filesystem::path& file) {
  if (std::filesystem::exists(file)) {
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SigningKey key;
    // An existing file that does not decode is left as it is: the caller gets nothing and no new
    // key takes its place.
    if (!DecodeBase64(text, key.secret_))
      return std::nullopt;
    return key;
  }
  SigningKey key = Create();
  {
    // Created empty and closed to its owner before the secret goes in.
    std::ofstream(file).close();
    std::error_code error;
    std::filesystem::permissions(
        file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, error);
    if (error)
      return std::nullopt;
    // Truncating reopens the same file, so the permissions just set still apply while the secret
    // is written.
    std::ofstream out(file, std::ios::trunc);
    out << Base64(key.secret_.data(), key.secret_.size()) << "\n";
    if (!out)
      return std::nullopt;
  }
  return key;
}

SigningKey SigningKey::Create() {
  SigningKey key;
  std::array<std::uint8_t, win::SIGNATURE_PUBLIC_KEY_BYTES> ignored{};
  win::CreateSignatureKeyPair(ignored.data(), key.secret_.data());
  return key;
}

std::string SigningKey::PublicKeyText() const {
  std::array<std::uint8_t, win::SIGNATURE_PUBLIC_KEY_BYTES> public_key{};
  win::PublicKeyOfSecretKey(secret_.data(), public_key.data());
  return Base64(public_key.data(), public_key.size());
}

// The result is raw binary that may contain zero bytes; Base64Text makes it printable.
std::string SigningKey::Sign(const std::string& bytes) const {
  std::array<std::uint8_t, win::SIGNATURE_BYTES> signature{};
  win::SignDetached(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                    secret_.data(), signature.data());
  return std::string(signature.begin(), signature.end());
}

}  // namespace translation_service
