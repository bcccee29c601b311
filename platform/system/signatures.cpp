#include "platform/system/signatures.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/system/file_mapping.h"
#include "platform/system/last_error.h"
#include "platform/system/path_text.h"
#include "platform/system/sodium_init.h"

namespace win {

namespace {

static_assert(SIGNATURE_PUBLIC_KEY_BYTES == crypto_sign_PUBLICKEYBYTES);
static_assert(SIGNATURE_SECRET_KEY_BYTES == crypto_sign_SECRETKEYBYTES);
static_assert(SIGNATURE_BYTES == crypto_sign_BYTES);

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

}  // namespace

BOOL VerifyDetachedSignature(const BYTE* data, std::size_t size, const BYTE* signature,
                             const BYTE* public_key) {
  if ((!data && size) || !signature || !public_key)
    return Fail(ERROR_INVALID_PARAMETER);
  if (!detail::InitialiseSodium())
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  static const BYTE kNothing = 0;
  if (crypto_sign_verify_detached(signature, data ? data : &kNothing, size, public_key) != 0)
    return Fail(static_cast<DWORD>(NTE_BAD_SIGNATURE));
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL VerifyFileSignatureW(LPCWSTR lpFileName, const BYTE* signature, const BYTE* public_key) {
  if (!lpFileName)
    return Fail(ERROR_INVALID_PARAMETER);
  const detail::FileDescriptor file(
      ::open(detail::PathFromWide(lpFileName).c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st;
  if (file.get() < 0 || ::fstat(file.get(), &st) != 0) {
    const DWORD error = errno == ENOENT ? ERROR_FILE_NOT_FOUND : detail::ErrorFromErrno(errno);
    return Fail(error);
  }
  if (!S_ISREG(st.st_mode))
    return Fail(ERROR_ACCESS_DENIED);
  const auto size = static_cast<std::size_t>(st.st_size);
  const detail::FileMapping mapping(file.get(), size);
  if (!mapping.ok())
    return Fail(detail::ErrorFromErrno(errno));
  return VerifyDetachedSignature(mapping.data(), size, signature, public_key);
}

BOOL CreateSignatureKeyPair(BYTE* public_key, BYTE* secret_key) {
  if (!public_key || !secret_key)
    return Fail(ERROR_INVALID_PARAMETER);
  if (!detail::InitialiseSodium())
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  crypto_sign_keypair(public_key, secret_key);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL SignDetached(const BYTE* data, std::size_t size, const BYTE* secret_key, BYTE* signature) {
  if ((!data && size) || !secret_key || !signature)
    return Fail(ERROR_INVALID_PARAMETER);
  if (!detail::InitialiseSodium())
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  static const BYTE kNothing = 0;
  crypto_sign_detached(signature, nullptr, data ? data : &kNothing, size, secret_key);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL PublicKeyOfSecretKey(const BYTE* secret_key, BYTE* public_key) {
  if (!secret_key || !public_key)
    return Fail(ERROR_INVALID_PARAMETER);
  if (!detail::InitialiseSodium())
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  crypto_sign_ed25519_sk_to_pk(public_key, secret_key);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

}  // namespace win
