/*
 * Decides whether a download may be used by checking its signature file against the configured
 * key. The signature is read into memory with a size bound, decoded from either of its two forms
 * and passed with the download's path to the system's verification. Each step that fails ends the
 * check with its own failure, and an empty result means the signature matched.
 */
#include "updater/update_signature.h"

#include <array>

#include "core/update_key.h"
#include "platform/system/files.h"
#include "platform/system/kernel_objects.h"
#include "platform/system/last_error.h"
#include "platform/system/signatures.h"

namespace updater {

namespace {

using Signature = std::array<win::BYTE, win::SIGNATURE_BYTES>;

std::optional<std::string> ReadSmallFile(const std::u16string& path) {
  const win::OwnedHandle file(win::CreateFileW(path.c_str(), win::GENERIC_READ,
                                               win::FILE_SHARE_READ, nullptr, win::OPEN_EXISTING, 0,
                                               nullptr));
  if (file.get() == win::INVALID_HANDLE_VALUE)
    return std::nullopt;
  // One byte more than allowed: a longer file fills all 257 bytes, which DecodeSignature then
  // refuses by size, so it is not mistaken for its first 256.
  std::string bytes(kLargestSignatureFile + 1, '\0');
  win::DWORD read = 0;
  if (!win::ReadFile(file.get(), bytes.data(), static_cast<win::DWORD>(bytes.size()), &read,
                     nullptr)) {
    return std::nullopt;
  }
  // Cuts the unread zero bytes, since the content's length decides how it is decoded.
  bytes.resize(read);
  return bytes;
}

// 64 raw bytes, or the base64 text of 64 bytes.
std::optional<Signature> DecodeSignature(const std::string& content) {
  Signature signature{};
  // Length alone tells the forms apart: 64 bytes take 88 base64 characters, so base64 text of a
  // signature never has the raw length.
  if (content.size() == signature.size()) {
    std::copy(content.begin(), content.end(), signature.begin());
    return signature;
  }
  if (content.size() > kLargestSignatureFile)
    return std::nullopt;
  const std::u16string text(content.begin(), content.end());
  const auto bytes = core::DecodeBase64Exactly(text, signature.size());
  if (!bytes)
    return std::nullopt;
  std::copy(bytes->begin(), bytes->end(), signature.begin());
  return signature;
}

}  // namespace

std::optional<ReplacementFailure> CheckUpdateSignature(const std::u16string& download,
                                                       const std::u16string& signature_file,
                                                       std::u16string_view key_text) {
  // The key comes first, so a missing key is reported even when the signature is missing too.
  const std::optional<core::UpdateKey> key = core::DecodeUpdateKey(key_text);
  if (!key)
    return InvalidDownload(u"No key to check the update's signature is configured.");
  const std::optional<std::string> content = ReadSmallFile(signature_file);
  if (!content)
    return InvalidDownload(std::u16string(kNoSignatureText));
  const std::optional<Signature> signature = DecodeSignature(*content);
  if (!signature)
    return InvalidDownload(u"The update's signature is not a signature.");
  if (!win::VerifyFileSignatureW(download.c_str(), signature->data(), key->data())) {
    const win::DWORD error = win::GetLastError();
    // Only this code means a mismatch; other errors are reported as failed file operations.
    if (error != win::NTE_BAD_SIGNATURE)
      return FileOperationFailure(error);
    return InvalidDownload(u"The update is not signed by the maker.");
  }
  return std::nullopt;
}

}  // namespace updater
