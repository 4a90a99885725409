#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/result.hpp"

// Signatures in the minisign format: Ed25519 keys, with a signed trusted comment in every signature.
namespace korvash::minisign {

// Eight random bytes that name a key pair; every signature carries the id of the key that made it.
using KeyId = std::array<unsigned char, 8>;

struct PublicKey {
  KeyId key_id{};
  std::array<unsigned char, 32> key{};
};

enum class SignatureKind {
  legacy,  // "Ed": made over the file's raw bytes
  hashed,  // "ED": made over the BLAKE2b-512 digest of the file's bytes
};

struct Signature {
  SignatureKind kind = SignatureKind::hashed;
  KeyId key_id{};
  std::array<unsigned char, 64> signature{};
  std::string trusted_comment;
  // Made over `signature` followed by `trusted_comment`, so the comment cannot be changed unnoticed.
  std::array<unsigned char, 64> global_signature{};
};

// Reads a public key from the text of a public-key file (a comment line, then the Base64 line) or from
// the Base64 line alone. Surrounding whitespace and a final line break are allowed.
Result<PublicKey> parse_public_key(std::string_view text);

// Reads a public key from the Base64 text of a whole public-key file (both lines), the form in which a
// build carries its key.
Result<PublicKey> parse_encoded_public_key_file(std::string_view base64);

// Reads the four lines of a signature file: the untrusted comment, the Base64 signature, the trusted
// comment and the Base64 signature over the trusted comment.
Result<Signature> parse_signature(std::string_view text);

// Checks that `signature` was made by `key` over the bytes read from `file` to its end. Only the hashed
// kind is accepted; the trusted comment's signature is checked before the file is read.
Result<> verify_file(const PublicKey& key, const Signature& signature, std::FILE* file);

}  // namespace korvash::minisign
