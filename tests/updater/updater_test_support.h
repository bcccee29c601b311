// Shared pieces of the updater's tests: the loopback server, a private program folder, and
// waiting for the background downloads on the UI thread's message loop.
#pragma once

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "framework/forms/message_loop.h"
#include "framework/utf8.h"
#include "platform/net/net_testing.h"
#include "platform/system/crypt_string.h"
#include "platform/system/signatures.h"
#include "platform/testing/layer_test.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/scoped_temp_dir.h"

namespace updater::testing {

inline std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::u16string Wide(const std::string& text) {
  return framework::FromUtf8(text);
}

// Bytes that differ from place to place, so a truncated or shifted copy is noticed.
inline std::string PatternBytes(std::size_t count) {
  std::string bytes(count, '\0');
  for (std::size_t i = 0; i < count; ++i)
    bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

// A maker's signing key made for one test: its public key as the updater takes it, and
// signatures of the files the loopback server serves.
class TestMaker {
 public:
  TestMaker() { win::CreateSignatureKeyPair(public_key_.data(), secret_key_.data()); }

  std::u16string PublicKeyText() const { return Base64(public_key_.data(), public_key_.size()); }
  // The 64 raw bytes of the signature.
  std::string Sign(const std::string& bytes) const {
    std::array<win::BYTE, win::SIGNATURE_BYTES> signature{};
    win::SignDetached(reinterpret_cast<const win::BYTE*>(bytes.data()), bytes.size(),
                      secret_key_.data(), signature.data());
    return std::string(signature.begin(), signature.end());
  }
  // The same as base64 text with a line break.
  std::string SignAsText(const std::string& bytes) const {
    const std::string raw = Sign(bytes);
    const std::u16string text = Base64(reinterpret_cast<const win::BYTE*>(raw.data()), raw.size());
    return std::string(text.begin(), text.end()) + "\n";
  }

 private:
  static std::u16string Base64(const win::BYTE* bytes, std::size_t size) {
    const auto count = static_cast<win::DWORD>(size);
    const win::DWORD flags = win::CRYPT_STRING_BASE64 | win::CRYPT_STRING_NOCRLF;
    win::DWORD length = 0;
    win::CryptBinaryToStringW(bytes, count, flags, nullptr, &length);
    std::u16string text(length, u'\0');
    win::CryptBinaryToStringW(bytes, count, flags, text.data(), &length);
    text.resize(length);
    return text;
  }

  std::array<win::BYTE, win::SIGNATURE_PUBLIC_KEY_BYTES> public_key_{};
  std::array<win::BYTE, win::SIGNATURE_SECRET_KEY_BYTES> secret_key_{};
};

class UpdaterTestBase : public win::testing::LayerTest {
 protected:
  void TearDown() override {
    server_.Stop();
    LayerTest::TearDown();
    win::testing::WaitForAsyncDownloadWorkers();
  }

  // Runs the UI thread's message loop until `done`; the loop waits for the download workers'
  // notifications instead of giving up while a download runs.
  static void RunUntil(const std::function<bool()>& done) { framework::RunMessageLoop(done); }

  std::u16string Url(const std::string& path) const { return Wide(server_.Url(path)); }
  std::u16string Folder() const { return Wide(folder_.path().string()); }
  std::u16string InFolder(const std::string& name) const { return Wide(folder_.File(name)); }

  test_support::LoopbackHttpServer server_;
  test_support::ScopedTempDir folder_;
};

}  // namespace updater::testing
