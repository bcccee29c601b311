// Checking an update's signature: in memory and over a file (mapped), by size, so the time an
// update spends on its check before the replacement shows.
#include <benchmark/benchmark.h>

#include <array>
#include <fstream>
#include <string>

#include "platform/system/path_text.h"
#include "platform/system/signatures.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

// Holds a message of the requested size with a signature and the public key that verifies it, then
// times that verification from memory and from a file. The constructor fills the bytes, makes a
// fresh key pair and signs, in that order, since signing needs both the message and the secret
// key. This happens before the timed loop, so only the check is measured.
struct Signed {
  std::string bytes;
  std::array<win::BYTE, win::SIGNATURE_PUBLIC_KEY_BYTES> public_key{};
  std::array<win::BYTE, win::SIGNATURE_BYTES> signature{};

  explicit Signed(std::size_t size) : bytes(size, '\x5A') {
    std::array<win::BYTE, win::SIGNATURE_SECRET_KEY_BYTES> secret{};
    win::CreateSignatureKeyPair(public_key.data(), secret.data());
    win::SignDetached(reinterpret_cast<const win::BYTE*>(bytes.data()), bytes.size(), secret.data(),
                      signature.data());
  }
};

void BM_VerifyInMemory(benchmark::State& state) {
  const Signed data(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    // Checking the result keeps a refused signature from being reported as a valid timing.
    if (!win::VerifyDetachedSignature(reinterpret_cast<const win::BYTE*>(data.bytes.data()),
                                      data.bytes.size(), data.signature.data(),
                                      data.public_key.data())) {
      state.SkipWithError("signature refused");
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_VerifyInMemory)->Arg(64 << 10)->Arg(4 << 20)->Arg(64 << 20);

void BM_VerifyFile(benchmark::State& state) {
  const Signed data(static_cast<std::size_t>(state.range(0)));
  test_support::ScopedTempDir folder;
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is verified.
  std::ofstream(folder.File("translator"), std::ios::binary) << data.bytes;
  const std::u16string path = win::detail::WideFromPath(folder.File("translator"));
  for (auto _ : state) {
    if (!win::VerifyFileSignatureW(path.c_str(), data.signature.data(), data.public_key.data()))
      state.SkipWithError("signature refused");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
// The sizes are 64 KiB, 4 MiB and 64 MiB, the same as for the in-memory check, so the two compare
// size by size.
BENCHMARK(BM_VerifyFile)->Arg(64 << 10)->Arg(4 << 20)->Arg(64 << 20);

}  // namespace
