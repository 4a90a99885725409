/*
 * Parses minisign public keys and signature files and checks a file against them with OpenSSL's
 * Ed25519 and BLAKE2b-512. Base64 is decoded strictly, and the bytes are cut at fixed offsets into
 * the algorithm tag, key id and key or signature. verify_file checks the kind, the key id, the
 * trusted comment's signature and then the file's digest, so the file is read only when all else
 * holds.
 */
#include "utils/minisign.hpp"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/os_error.hpp"
#include "utils/block_reader.hpp"

namespace korvash::minisign {
namespace {

constexpr std::string_view untrusted_comment_prefix = "untrusted comment:";
constexpr std::string_view trusted_comment_prefix = "trusted comment: ";
constexpr std::string_view key_algorithm = "Ed";
constexpr std::string_view legacy_algorithm = "Ed";
constexpr std::string_view hashed_algorithm = "ED";
constexpr std::size_t algorithm_size = 2;
// Layout after decoding: a two-byte tag, the eight-byte key id, then a 32-byte key (42 bytes) or a
// 64-byte signature (74 bytes).
constexpr std::size_t public_key_size = algorithm_size + sizeof(KeyId) + sizeof(PublicKey::key);
constexpr std::size_t signature_size = algorithm_size + sizeof(KeyId) + sizeof(Signature::signature);
constexpr std::size_t read_block_size = 1 << 20;

using Bytes = std::vector<unsigned char>;

struct PkeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct DigestContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using DigestContext = std::unique_ptr<EVP_MD_CTX, DigestContextFree>;

// Index in the standard Base64 alphabet, or -1 for any other character, including '=' and the
// URL-safe '-' and '_'.
int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Standard Base64 with padding, nothing else: a key or signature that decodes loosely is not trusted.
std::optional<Bytes> decode_base64(std::string_view text) {
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  // Only one or two '=' at the very end count as padding; an '=' elsewhere gets -1 from
  // base64_value and rejects the text.
  const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
  Bytes bytes;
  bytes.reserve(text.size() / 4 * 3);
  std::uint32_t group = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Padding adds zero bits, so each group of four still yields three bytes, and the padding's
    // share is cut off at the end. For example, eight characters ending in one '=' give 6 - 1 = 5
    // bytes.
    const bool is_padding = i >= text.size() - padding;
    const int value = is_padding ? 0 : base64_value(text[i]);
    if (value < 0) return std::nullopt;
    group = group << 6 | static_cast<std::uint32_t>(value);
    if (i % 4 == 3) {
      bytes.push_back(static_cast<unsigned char>(group >> 16));
      bytes.push_back(static_cast<unsigned char>(group >> 8));
      bytes.push_back(static_cast<unsigned char>(group));
      group = 0;
    }
  }
  bytes.resize(bytes.size() - padding);
  return bytes;
}

std::string_view trim(std::string_view text) {
  constexpr std::string_view whitespace = " \t\r\n";
  const auto first = text.find_first_not_of(whitespace);
  // Text of whitespace only trims to empty, which leaves parse_public_key with no line to read.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(whitespace) - first + 1);
}

// The lines of a text without their line breaks (LF or CRLF) and without a final empty line.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    // When no '\n' follows, find gives npos and the rest is the last line. For "a\r\nb\n" the
    // lines are "a" and "b"; a blank line between two others stays as an empty line.
    const auto end = std::min(text.find('\n'), text.size());
    auto line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

template <std::size_t N>
void copy_bytes(const Bytes& from, std::size_t offset, std::array<unsigned char, N>& to) {
  std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(offset), N, to.begin());
}

// Compares only the tag's leading bytes; callers check the decoded size first, so the bytes are
// long enough.
bool has_algorithm(const Bytes& bytes, std::string_view algorithm) {
  return std::equal(algorithm.begin(), algorithm.end(), bytes.begin(),
                    [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; });
}

// A key id as the signing tool shows it: the little-endian number in upper-case hexadecimal.
std::string key_id_text(const KeyId& id) {
  std::string text;
  // Bytes are written last first, so the id 01 02 … 08 shows as "0807060504030201".
  for (auto byte = id.rbegin(); byte != id.rend(); ++byte) text += fmt::format("{:02X}", *byte);
  return text;
}

bool ed25519_verify(const PublicKey& key, const std::array<unsigned char, 64>& signature,
                    const unsigned char* message, std::size_t length) {
  // Ed25519 is verified one-shot with a null digest over the whole message. A key or context that
  // cannot be built counts as a bad signature.
  std::unique_ptr<EVP_PKEY, PkeyFree> pkey(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.key.data(), key.key.size()));
  DigestContext context(EVP_MD_CTX_new());
  if (!pkey || !context) return false;
  if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) return false;
  return EVP_DigestVerify(context.get(), signature.data(), signature.size(), message, length) == 1;
}

// Feeds the file to the digest block by block; a read error ends it with the system's text for
// that error.
Result<std::array<unsigned char, 64>> blake2b512_of(std::FILE* file) {
  DigestContext context(EVP_MD_CTX_new());
  if (!context || EVP_DigestInit_ex(context.get(), EVP_blake2b512(), nullptr) != 1) {
    return fail("The BLAKE2b-512 digest is not available.");
  }
  BlockReader reader(file, read_block_size);
  for (;;) {
    const auto block = reader.next();
    if (!block) {
      return fail(fmt::format("Failed to read the file to check its signature.\n{}",
                              platform::os_error_text(block.error())));
    }
    if (block->empty()) break;
    EVP_DigestUpdate(context.get(), block->data(), block->size());
  }
  std::array<unsigned char, 64> digest{};
  unsigned int length = 0;
  EVP_DigestFinal_ex(context.get(), digest.data(), &length);
  return digest;
}

}  // namespace

Result<PublicKey> parse_public_key(std::string_view text) {
  // Trimming first lets a final line break or trailing blank lines pass. The Base64 is always the
  // last line, with or without the comment line above it.
  const auto lines = split_lines(trim(text));
  if (lines.empty() || lines.size() > 2 ||
      (lines.size() == 2 && !lines[0].starts_with(untrusted_comment_prefix))) {
    return fail("A public key is one line of Base64 text, or a comment line followed by that line.");
  }
  const auto bytes = decode_base64(trim(lines.back()));
  if (!bytes) return fail("The public key is not valid Base64 text.");
  if (bytes->size() != public_key_size) {
    return fail(fmt::format("The public key has {} bytes instead of {}.", bytes->size(), public_key_size));
  }
  // The sizes already match, so tag, id and key sit at offsets 0, 2 and 10.
  if (!has_algorithm(*bytes, key_algorithm)) return fail("The public key is not an Ed25519 key.");
  PublicKey key;
  copy_bytes(*bytes, algorithm_size, key.key_id);
  copy_bytes(*bytes, algorithm_size + sizeof(KeyId), key.key);
  return key;
}

Result<PublicKey> parse_encoded_public_key_file(std::string_view base64) {
  // The outer Base64 holds both lines of a public-key file; the decoded bytes are then read as
  // text.
  const auto file = decode_base64(trim(base64));
  if (!file) return fail("The public-key file is not valid Base64 text.");
  return parse_public_key(std::string_view(reinterpret_cast<const char*>(file->data()), file->size()));
}

Result<Signature> parse_signature(std::string_view text) {
  // Not trimmed, so a final line break is allowed, but a blank line before the first line or after
  // the last makes a fifth line and fails.
  const auto lines = split_lines(text);
  if (lines.size() != 4 || !lines[0].starts_with(untrusted_comment_prefix) ||
      !lines[2].starts_with(trusted_comment_prefix)) {
    return fail(
        "A signature file has four lines: an untrusted comment, the signature, a trusted comment and the "
        "signature of the trusted comment.");
  }
  const auto bytes = decode_base64(lines[1]);
  if (!bytes) return fail("The signature is not valid Base64 text.");
  if (bytes->size() != signature_size) {
    return fail(fmt::format("The signature has {} bytes instead of {}.", bytes->size(), signature_size));
  }
  Signature signature;
  // The two tags differ only in the second letter's case, so a signature matches at most one; any
  // other tag is rejected.
  if (has_algorithm(*bytes, hashed_algorithm)) {
    signature.kind = SignatureKind::hashed;
  } else if (has_algorithm(*bytes, legacy_algorithm)) {
    signature.kind = SignatureKind::legacy;
  } else {
    return fail("The signature is not an Ed25519 signature.");
  }
  copy_bytes(*bytes, algorithm_size, signature.key_id);
  copy_bytes(*bytes, algorithm_size + sizeof(KeyId), signature.signature);
  // The prefix, including its space, is dropped, so the stored comment is exactly what follows it.
  signature.trusted_comment = lines[2].substr(trusted_comment_prefix.size());

  const auto global = decode_base64(lines[3]);
  if (!global) return fail("The signature of the trusted comment is not valid Base64 text.");
  if (global->size() != sizeof(Signature::global_signature)) {
    return fail(fmt::format("The signature of the trusted comment has {} bytes instead of {}.",
                            global->size(), sizeof(Signature::global_signature)));
  }
  copy_bytes(*global, 0, signature.global_signature);
  return signature;
}

Result<> verify_file(const PublicKey& key, const Signature& signature, std::FILE* file) {
  // A legacy signature would make the signer's key sign whatever raw bytes are handed to it.
  if (signature.kind != SignatureKind::hashed) {
    return fail(
        "The signature is of the legacy kind, made over the raw bytes; only signatures over the "
        "BLAKE2b-512 digest are accepted.");
  }
  // Comparing ids first gives a message naming both keys when the file was signed with another
  // key.
  if (signature.key_id != key.key_id) {
    return fail(fmt::format("The signature was made with the key {}, not with the trusted key {}.",
                            key_id_text(signature.key_id), key_id_text(key.key_id)));
  }
  // The global signature covers the 64 signature bytes followed by the comment's bytes, so a
  // changed comment or a swapped file signature fails here.
  Bytes commented(signature.signature.begin(), signature.signature.end());
  commented.insert(commented.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
  if (!ed25519_verify(key, signature.global_signature, commented.data(), commented.size())) {
    return fail("The signature of the trusted comment is not valid.");
  }
  // The hashed kind was signed over the file's digest, not its bytes, so the digest is what gets
  // verified.
  auto digest = blake2b512_of(file);
  if (!digest) return fail(std::move(digest.error()));
  if (!ed25519_verify(key, signature.signature, digest->data(), digest->size())) {
    return fail("The signature does not match the file.");
  }
  return {};
}

}  // namespace korvash::minisign
