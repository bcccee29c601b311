/*
 * Signs byte strings and files with freshly made key pairs, then checks which combinations of
 * content, signature and public key are accepted. Sign uses the secret half of a KeyPair and
 * Verify the public half, so a test picks who signs and who is checked by the pair it hands over.
 * The file checks sign the expected content in memory and compare it with what is on disk.
 */
#include "platform/system/signatures.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>

#include "platform/system/last_error.h"
#include "platform/system/path_text.h"
#include "tests/support/scoped_temp_dir.h"

namespace win {
namespace {

struct KeyPair {
  std::array<BYTE, SIGNATURE_PUBLIC_KEY_BYTES> public_key{};
  std::array<BYTE, SIGNATURE_SECRET_KEY_BYTES> secret_key{};
  KeyPair() { EXPECT_TRUE(CreateSignatureKeyPair(public_key.data(), secret_key.data())); }
};

// A failed signing is recorded without stopping, because the fatal assertions need a function
// returning void; the zero-filled array is then returned.
std::array<BYTE, SIGNATURE_BYTES> Sign(const std::string& bytes, const KeyPair& key) {
  std::array<BYTE, SIGNATURE_BYTES> signature{};
  EXPECT_TRUE(SignDetached(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(),
                           key.secret_key.data(), signature.data()));
  return signature;
}

bool Verify(const std::string& bytes, const std::array<BYTE, SIGNATURE_BYTES>& signature,
            const KeyPair& key) {
  return VerifyDetachedSignature(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(),
                                 signature.data(), key.public_key.data()) != FALSE;
}

TEST(SignaturesTest, OnlyTheSignedBytesWithTheSignersKeyPass) {
  const KeyPair maker, other;
  // The explicit length keeps the zero byte inside the text: 13 letters and spaces plus 3 raw
  // bytes make 16.
  const std::string program("program bytes\x00\x01\xFF", 16);
  const auto signature = Sign(program, maker);

  EXPECT_TRUE(Verify(program, signature, maker));
  EXPECT_FALSE(Verify(program, signature, other));
  // Read directly after the refusal, before another call can replace the error.
  EXPECT_EQ(GetLastError(), NTE_BAD_SIGNATURE);
  std::string changed = program;
  // Flips one bit, turning the g of "program" into f, with the length unchanged.
  changed[3] ^= 1;
  EXPECT_FALSE(Verify(changed, signature, maker));
  EXPECT_FALSE(Verify(program + "x", signature, maker));
  EXPECT_FALSE(Verify(program.substr(1), signature, maker));
  auto flipped = signature;
  flipped[10] ^= 0x80;
  EXPECT_FALSE(Verify(program, flipped, maker));
  // Empty content can be signed and verified too.
  EXPECT_TRUE(Verify("", Sign("", maker), maker));

  std::array<BYTE, SIGNATURE_PUBLIC_KEY_BYTES> derived{};
  ASSERT_TRUE(PublicKeyOfSecretKey(maker.secret_key.data(), derived.data()));
  EXPECT_EQ(derived, maker.public_key);
}

TEST(SignaturesTest, FileSignaturesCoverTheWholeFile) {
  test_support::ScopedTempDir dir;
  const KeyPair maker;
  const std::string content(3 << 20, '\x42');
  std::ofstream(dir.File("program"), std::ios::binary) << content;
  std::ofstream(dir.File("empty"), std::ios::binary);
  const std::u16string program = detail::WideFromPath(dir.File("program"));
  const std::u16string empty = detail::WideFromPath(dir.File("empty"));

  EXPECT_TRUE(
      VerifyFileSignatureW(program.c_str(), Sign(content, maker).data(), maker.public_key.data()));
  // All bytes of the file are equal, so this signature differs only in covering 3145727 bytes
  // instead of 3145728.
  EXPECT_FALSE(VerifyFileSignatureW(program.c_str(), Sign(content.substr(1), maker).data(),
                                    maker.public_key.data()));
  EXPECT_EQ(GetLastError(), NTE_BAD_SIGNATURE);
  EXPECT_TRUE(VerifyFileSignatureW(empty.c_str(), Sign("", maker).data(), maker.public_key.data()));

  const std::u16string missing = detail::WideFromPath(dir.File("missing"));
  EXPECT_FALSE(
      VerifyFileSignatureW(missing.c_str(), Sign("", maker).data(), maker.public_key.data()));
  // A file that cannot be found is told apart from a bad signature by its error.
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  const std::u16string folder = detail::WideFromPath(dir.path().string());
  EXPECT_FALSE(
      VerifyFileSignatureW(folder.c_str(), Sign("", maker).data(), maker.public_key.data()));
}

}  // namespace
}  // namespace win
