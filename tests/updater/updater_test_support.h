// Shared pieces of the updater's tests: the loopback server, a private program folder, and
// waiting for the background downloads on the UI thread's message loop.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "framework/forms/message_loop.h"
#include "framework/utf8.h"
#include "platform/net/net_testing.h"
#include "platform/testing/layer_test.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/scoped_temp_dir.h"
#include "tools/translation_service/update_signing.h"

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
// signatures of the files the loopback server serves (64 raw bytes, or base64 text).
class TestMaker {
 public:
  std::u16string PublicKeyText() const { return Wide(key_.PublicKeyText()); }
  std::string Sign(const std::string& bytes) const { return key_.Sign(bytes); }
  std::string SignAsText(const std::string& bytes) const {
    return translation_service::Base64Text(key_.Sign(bytes)) + "\n";
  }

 private:
  translation_service::SigningKey key_ = translation_service::SigningKey::Create();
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
