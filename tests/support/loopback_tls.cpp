/*
 * Creates a short-lived self-signed certificate and runs the server side of TLS on sockets that
 * are already connected. The constructor writes the certificate to a PEM file for clients to trust
 * and loads it with its key into one context. Accept() draws a separate session from that context
 * for each connection and hands it to a TlsStream, which frees it. Set-up failures throw, while
 * failures on a connection come back as null or -1.
 */
#include "tests/support/loopback_tls.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <csignal>
#include <stdexcept>

namespace test_support {

namespace {

constexpr char kHost[] = "127.0.0.1";
constexpr long kValidSeconds = 24 * 60 * 60;

// Carries the free function in the type, so the smart pointers below store no deleter pointer.
template <typename T, void (*Free)(T*)>
struct Freer {
  void operator()(T* object) const { Free(object); }
};
using Key = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Freer<X509, X509_free>>;
using Extension = std::unique_ptr<X509_EXTENSION, Freer<X509_EXTENSION, X509_EXTENSION_free>>;
using File = std::unique_ptr<BIO, Freer<BIO, BIO_free_all>>;

void Check(bool ok, const char* what) {
  if (!ok)
    throw std::runtime_error(std::string("loopback TLS: ") + what);
}

void AddExtension(X509* certificate, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // The certificate is passed as both issuer and subject because it signs itself.
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  const Extension extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
  // X509_add_ext stores a copy, so the local extension is still freed here; -1 appends it.
  Check(extension && X509_add_ext(certificate, extension.get(), -1), "extension");
}

// A certificate for 127.0.0.1 that is its own authority.
Certificate MakeCertificate(EVP_PKEY* key) {
  Certificate certificate(X509_new());
  Check(certificate != nullptr, "certificate");
  X509* c = certificate.get();
  // The field counts from zero: 2 means X.509 version 3, the one that allows extensions.
  X509_set_version(c, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(c), 1);
  // Starting a minute in the past keeps a slightly slow clock from finding the certificate not yet
  // valid.
  X509_gmtime_adj(X509_getm_notBefore(c), -60);
  X509_gmtime_adj(X509_getm_notAfter(c), kValidSeconds);
  X509_set_pubkey(c, key);
  X509_NAME* name = X509_get_subject_name(c);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(kHost), -1, -1, 0);
  // Copies the name as it stands, so the CN entry must be added first.
  X509_set_issuer_name(c, name);
  AddExtension(c, NID_basic_constraints, "critical,CA:TRUE");
  // Clients that connect to an IP address look for it in an IP entry like this one.
  AddExtension(c, NID_subject_alt_name, "IP:127.0.0.1");
  // Signing comes last because the signature covers every field and extension set above.
  Check(X509_sign(c, key, EVP_sha256()) > 0, "signature");
  return certificate;
}

}  // namespace

TlsCertificate::TlsCertificate() : certificate_file_(folder_.File("loopback-ca.pem")) {
  // OpenSSL writes to the socket without MSG_NOSIGNAL: a client that hung up must not end the
  // test program with SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  const Key key(EVP_EC_gen("P-256"));
  Check(key != nullptr, "key");
  const Certificate certificate = MakeCertificate(key.get());
  const File file(BIO_new_file(certificate_file_.c_str(), "w"));
  Check(file && PEM_write_bio_X509(file.get(), certificate.get()), "certificate file");
  context_ = SSL_CTX_new(TLS_server_method());
  // The context takes its own references, so the local key and certificate can be released when
  // the constructor ends.
  Check(context_ && SSL_CTX_use_certificate(context_, certificate.get()) == 1 &&
            SSL_CTX_use_PrivateKey(context_, key.get()) == 1,
        "context");
}

TlsCertificate::~TlsCertificate() {
  SSL_CTX_free(context_);
}

std::unique_ptr<TlsStream> TlsCertificate::Accept(int fd) const {
  SSL* ssl = SSL_new(context_);
  if (!ssl)
    return nullptr;
  // The stream owns the session before the handshake, so the failure return below frees it. The
  // descriptor itself is not closed by that and stays with the caller.
  auto stream = std::make_unique<TlsStream>(ssl);
  if (SSL_set_fd(ssl, fd) != 1 || SSL_accept(ssl) != 1) {
    ERR_clear_error();
    return nullptr;
  }
  return stream;
}

TlsStream::~TlsStream() {
  SSL_free(ssl_);
}

long TlsStream::Receive(char* buffer, std::size_t size) {
  std::size_t read = 0;
  if (SSL_read_ex(ssl_, buffer, size, &read) == 1)
    return static_cast<long>(read);
  // SSL_get_error also inspects the thread's error queue, so it must run before the queue is
  // cleared. The 0 is what SSL_read_ex returns on failure.
  const int error = SSL_get_error(ssl_, 0);
  ERR_clear_error();
  // As with recv, 0 means the peer ended the stream properly, here with a TLS close notification.
  return error == SSL_ERROR_ZERO_RETURN ? 0 : -1;
}

long TlsStream::Send(const char* data, std::size_t size) {
  std::size_t written = 0;
  // The context does not enable partial writes, so success means that all size bytes were written.
  if (SSL_write_ex(ssl_, data, size, &written) == 1)
    return static_cast<long>(written);
  ERR_clear_error();
  return -1;
}

}  // namespace test_support
