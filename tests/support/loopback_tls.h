// TLS for the loopback HTTP server: a certificate for 127.0.0.1 made at run time (self-signed, so
// a client trusts it only when told to, through the PEM file it is written to), and the encrypted
// stream of one accepted connection.
#pragma once

#include <memory>
#include <string>

#include "tests/support/scoped_temp_dir.h"

typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_st SSL;

namespace test_support {

class TlsStream;

class TlsCertificate {
 public:
  // Throws std::runtime_error when the key or certificate cannot be made.
  TlsCertificate();
  ~TlsCertificate();
  TlsCertificate(const TlsCertificate&) = delete;
  TlsCertificate& operator=(const TlsCertificate&) = delete;

  // The certificate as a PEM file, for a client's list of trusted authorities.
  const std::string& CertificateFile() const { return certificate_file_; }

  // Runs the server's side of the handshake on an accepted socket; null when it fails. The socket
  // stays owned by the caller.
  std::unique_ptr<TlsStream> Accept(int fd) const;

 private:
  SSL_CTX* context_ = nullptr;
  ScopedTempDir folder_;
  std::string certificate_file_;
};

class TlsStream {
 public:
  explicit TlsStream(SSL* ssl) : ssl_(ssl) {}
  ~TlsStream();
  TlsStream(const TlsStream&) = delete;
  TlsStream& operator=(const TlsStream&) = delete;

  // As recv and send: bytes moved, 0 at the end of the stream, -1 on an error.
  long Receive(char* buffer, std::size_t size);
  long Send(const char* data, std::size_t size);

 private:
  SSL* ssl_;
};

}  // namespace test_support
