// Detached Ed25519 signatures: checking that bytes (or a file) were signed with the secret key
// that belongs to a public key, and, for signing tools and tests, making keys and signatures.
#pragma once

#include <cstddef>

#include "platform/base/win_types.h"

namespace win {

inline constexpr DWORD SIGNATURE_PUBLIC_KEY_BYTES = 32;
inline constexpr DWORD SIGNATURE_SECRET_KEY_BYTES = 64;
inline constexpr DWORD SIGNATURE_BYTES = 64;

// The last error of a signature that does not belong to the bytes and the key.
inline constexpr DWORD NTE_BAD_SIGNATURE = 0x80090006;

// TRUE when `signature` (SIGNATURE_BYTES) signs exactly the `size` bytes at `data` with the
// secret key of `public_key` (SIGNATURE_PUBLIC_KEY_BYTES). FALSE with NTE_BAD_SIGNATURE otherwise.
BOOL VerifyDetachedSignature(const BYTE* data, std::size_t size, const BYTE* signature,
                             const BYTE* public_key);

// The same for the whole content of a file, which is mapped rather than read into memory. FALSE
// with the file's error (ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED...) when it cannot be read.
BOOL VerifyFileSignatureW(LPCWSTR lpFileName, const BYTE* signature, const BYTE* public_key);

// A new key pair from the system's random source.
BOOL CreateSignatureKeyPair(BYTE* public_key, BYTE* secret_key);

// The signature (SIGNATURE_BYTES) of `size` bytes at `data` with `secret_key`.
BOOL SignDetached(const BYTE* data, std::size_t size, const BYTE* secret_key, BYTE* signature);

// The public key that belongs to a secret key.
BOOL PublicKeyOfSecretKey(const BYTE* secret_key, BYTE* public_key);

}  // namespace win
