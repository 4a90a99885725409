/*
 * Makes and checks HS256 JSON Web Tokens: base64url turns bytes into unpadded URL-safe text,
 * from_base64url reverses it, and hmac_sha256 computes the MAC through OpenSSL. sign_token joins
 * the fixed header, the encoded claims and the encoded MAC of those two with dots. check_token
 * splits a token into exactly three parts, requires HS256, compares the MAC in constant time and
 * then demands an integer exp later than now.
 */
#include "jwt.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>

namespace korvash::community {
namespace {

// The 64 Base64url characters; a character's index is its six-bit value.
constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// -1 marks any character outside the alphabet, "=" among them, which makes the decoder refuse the
// text.
int sextet_of(char c) {
  const auto position = alphabet.find(c);
  return position == std::string_view::npos ? -1 : static_cast<int>(position);
}

std::string hmac_sha256(std::string_view key, std::string_view data) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
       reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest.data(), &length);
  return std::string(reinterpret_cast<const char*>(digest.data()), length);
}

const std::string& hs256_header() {
  // Built once on first use; every token carries these same header bytes.
  static const std::string header = base64url(nlohmann::json{{"alg", "HS256"}, {"typ", "JWT"}}.dump());
  return header;
}

}  // namespace

std::string base64url(std::string_view bytes) {
  std::string text;
  // Each 3 bytes become at most 4 characters, fewer without padding, so this bounds the length.
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::uint32_t bits = 0;
  int pending = 0;
  for (const char c : bytes) {
    // At most 12 bits are pending after this, so older bits shifted out of the 32-bit word are
    // never needed again; the mask takes the next six.
    bits = (bits << 8) | static_cast<unsigned char>(c);
    pending += 8;
    while (pending >= 6) {
      pending -= 6;
      text.push_back(alphabet[(bits >> pending) & 0x3f]);
    }
  }
  // Leftover 2 or 4 bits are filled with zeros into one last character: one byte gives one whole
  // sextet plus 2 bits, so two characters.
  if (pending > 0) text.push_back(alphabet[(bits << (6 - pending)) & 0x3f]);
  return text;
}

std::optional<std::string> from_base64url(std::string_view text) {
  while (text.ends_with('=')) text.remove_suffix(1);
  // One sextet alone holds no whole byte.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string bytes;
  std::uint32_t bits = 0;
  int pending = 0;
  for (const char c : text) {
    const int sextet = sextet_of(c);
    if (sextet < 0) return std::nullopt;
    bits = (bits << 6) | static_cast<std::uint32_t>(sextet);
    pending += 6;
    // Every 8 bits gathered give one byte; 2 or 4 bits left at the end are dropped, so "QQ" gives
    // 12 bits, one byte.
    if (pending >= 8) {
      pending -= 8;
      bytes.push_back(static_cast<char>((bits >> pending) & 0xff));
    }
  }
  return bytes;
}

std::string sign_token(const nlohmann::json& claims, std::string_view key) {
  const std::string signed_part = hs256_header() + "." + base64url(claims.dump());
  return signed_part + "." + base64url(hmac_sha256(key, signed_part));
}

Result<nlohmann::json> check_token(std::string_view token, std::string_view key, std::int64_t now) {
  const auto first_dot = token.find('.');
  const auto last_dot = token.rfind('.');
  // Exactly two dots are required: the first and last differ and none lies between them.
  if (first_dot == std::string_view::npos || first_dot == last_dot ||
      token.substr(first_dot + 1, last_dot - first_dot - 1).find('.') != std::string_view::npos) {
    return fail("The token is not a JSON Web Token.");
  }
  const auto header = from_base64url(token.substr(0, first_dot));
  const auto payload = from_base64url(token.substr(first_dot + 1, last_dot - first_dot - 1));
  const auto signature = from_base64url(token.substr(last_dot + 1));
  if (!header || !payload || !signature) return fail("The token is not a JSON Web Token.");
  const auto header_json = nlohmann::json::parse(*header, nullptr, false);
  // The algorithm is ours to choose, never the token's: "none" or another one is refused.
  if (!header_json.is_object() || header_json.value("alg", "") != "HS256") {
    return fail("The token is not signed with HS256.");
  }
  // The MAC covers the header and payload text as the token carries it, which is what sign_token
  // signed.
  const auto expected = hmac_sha256(key, token.substr(0, last_dot));
  // The sizes are checked first because CRYPTO_memcmp compares a given length; its time does not
  // depend on where the bytes differ.
  if (signature->size() != expected.size() ||
      CRYPTO_memcmp(signature->data(), expected.data(), expected.size()) != 0) {
    return fail("The token's signature does not match.");
  }
  auto claims = nlohmann::json::parse(*payload, nullptr, false);
  if (!claims.is_object()) return fail("The token's claims are not a JSON object.");
  const auto expiry = claims.find("exp");
  if (expiry == claims.end() || !expiry->is_number_integer()) return fail("The token has no expiry.");
  // An exp equal to now already counts as expired.
  if (expiry->get<std::int64_t>() <= now) return fail("The token has expired.");
  return claims;
}

}  // namespace korvash::community
