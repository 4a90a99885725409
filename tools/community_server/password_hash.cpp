/*
 * Hashes passwords with OpenSSL's PBKDF2-HMAC-SHA256 and checks them against the stored text.
 * hash_password draws a fresh salt and joins the scheme, iteration count, salt and digest with
 * '$'. read_stored parses that text back, and both is_password_hash and password_matches rely on
 * it. A text it rejects is therefore neither a hash nor a match for any password.
 */
#include "password_hash.hpp"

#include <fmt/format.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <charconv>
#include <optional>
#include <ranges>
#include <vector>

#include "jwt.hpp"
#include "secure_random.hpp"

namespace korvash::community {
namespace {

constexpr std::string_view hash_scheme = "pbkdf2-sha256";
constexpr int iterations = 210'000;
constexpr std::size_t salt_size = 16;
constexpr std::size_t digest_size = 32;

std::string pbkdf2(std::string_view password, std::string_view salt, int rounds) {
  std::string digest(digest_size, '\0');
  PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                    reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                    rounds, EVP_sha256(), static_cast<int>(digest.size()),
                    reinterpret_cast<unsigned char*>(digest.data()));
  return digest;
}

struct StoredHash {
  int rounds = 0;
  std::string salt;
  std::string digest;
};

// The text needs exactly four '$'-separated parts: the scheme name first, then a fully numeric
// rounds count of at least 1, a non-empty salt and a 32-byte digest. Anything else gives nullopt.
std::optional<StoredHash> read_stored(std::string_view stored) {
  std::vector<std::string_view> parts;
  for (const auto part : std::views::split(stored, '$')) parts.emplace_back(part.begin(), part.end());
  if (parts.size() != 4 || parts[0] != hash_scheme) return std::nullopt;
  StoredHash hash;
  const auto [end, error] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), hash.rounds);
  if (error != std::errc() || end != parts[1].data() + parts[1].size() || hash.rounds < 1)
    return std::nullopt;
  auto salt = from_base64url(parts[2]);
  auto digest = from_base64url(parts[3]);
  if (!salt || salt->empty() || !digest || digest->size() != digest_size) return std::nullopt;
  hash.salt = std::move(*salt);
  hash.digest = std::move(*digest);
  return hash;
}

}  // namespace

std::string hash_password(std::string_view password) {
  const auto salt = random_bytes(salt_size);
  return fmt::format("{}${}${}${}", hash_scheme, iterations, base64url(salt),
                     base64url(pbkdf2(password, salt, iterations)));
}

bool is_password_hash(std::string_view stored) {
  return read_stored(stored).has_value();
}

bool password_matches(std::string_view password, std::string_view stored) {
  const auto hash = read_stored(stored);
  if (!hash) return false;
  // This uses the rounds and salt from the stored text, not the current constants, so a hash made
  // with another iteration count still verifies.
  const auto digest = pbkdf2(password, hash->salt, hash->rounds);
  return CRYPTO_memcmp(digest.data(), hash->digest.data(), digest_size) == 0;
}

}  // namespace korvash::community
