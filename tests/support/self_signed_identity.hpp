#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "support/loopback_http_server.hpp"

namespace korvash::testing {

// Writes a new key and a certificate for 127.0.0.1 signed with it into `folder`: the server's identity,
// and, as its own issuer, what a client trusts to reach it.
inline TlsIdentity make_self_signed_identity(const std::filesystem::path& folder) {
  const auto check = [](bool done, const char* step) {
    if (!done) throw std::runtime_error(std::string("making a test certificate failed at ") + step);
  };
  const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  check(key != nullptr, "the key");
  const std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
  X509* cert = certificate.get();
  // OpenSSL counts versions from zero, so 2 asks for an X.509 v3 certificate, which the extensions
  // below need.
  check(X509_set_version(cert, 2) == 1, "the version");
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  // The certificate is valid from one minute ago for one day (24 * 60 * 60 = 86400 seconds).
  X509_gmtime_adj(X509_getm_notBefore(cert), -60);
  X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 60 * 60);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                             -1, -1, 0);
  check(X509_set_issuer_name(cert, name) == 1, "the issuer");
  check(X509_set_pubkey(cert, key.get()) == 1, "the public key");
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
  for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                   std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    check(extension != nullptr && X509_add_ext(cert, extension, -1) == 1, "an extension");
    // X509_add_ext stores its own copy, so the local extension is freed on every pass.
    X509_EXTENSION_free(extension);
  }
  check(X509_sign(cert, key.get(), EVP_sha256()) > 0, "the signature");

  TlsIdentity identity{(folder / "certificate.pem").string(), (folder / "key.pem").string()};
  // Closes the file even when the write fails, and reports false when the file could not be opened
  // at all.
  const auto write = [](const std::string& path, const auto& write_pem) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    const bool written = file != nullptr && write_pem(file) == 1;
    if (file != nullptr) std::fclose(file);
    return written;
  };
  check(write(identity.certificate_file, [&](std::FILE* file) { return PEM_write_X509(file, cert); }),
        "writing the certificate");
  check(write(identity.key_file,
              [&](std::FILE* file) {
                return PEM_write_PrivateKey(file, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
              }),
        "writing the key");
  return identity;
}

}  // namespace korvash::testing
