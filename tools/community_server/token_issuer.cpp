/*
 * Signs access tokens with the issuer's key and checks incoming Bearer tokens against the same
 * key.
 */
#include "token_issuer.hpp"

#include "jwt.hpp"

namespace korvash::community {

std::string TokenIssuer::access_token(const Account& account) const {
  // A single clock reading feeds both iat and exp, so exp is exactly lifetime_ seconds after iat.
  const auto now = now_seconds();
  return sign_token({{"accountId", account.id},
                     {"username", account.username},
                     {"email", account.email},
                     {"iat", now},
                     {"exp", now + lifetime_}},
                    key_);
}

ApiResult<int> TokenIssuer::account_of(std::string_view authorization) const {
  constexpr std::string_view scheme = "Bearer ";
  // The scheme is matched without regard to case and must be followed by at least one character of
  // token.
  if (authorization.size() <= scheme.size() ||
      !std::equal(scheme.begin(), scheme.end(), authorization.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
      })) {
    return refuse(401, "Sign in first: this needs an access token.", "UNAUTHORIZED");
  }
  const auto claims = check_token(authorization.substr(scheme.size()), key_, now_seconds());
  if (!claims) return refuse(401, claims.error(), "UNAUTHORIZED");
  const auto id = claims->find("accountId");
  // A valid signature is not enough: the accountId claim must also be an integer.
  if (id == claims->end() || !id->is_number_integer()) {
    return refuse(401, "The token names no account.", "UNAUTHORIZED");
  }
  return id->get<int>();
}

}  // namespace korvash::community
