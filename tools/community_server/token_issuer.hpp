#pragma once

#include <string>
#include <string_view>

#include "api_error.hpp"
#include "records.hpp"

namespace korvash::community {

// Signs the access tokens of signed-in players and checks the ones that come back as Bearer tokens.
class TokenIssuer {
 public:
  TokenIssuer(std::string key, Seconds lifetime) : key_(std::move(key)), lifetime_(lifetime) {}

  // Claims `accountId`, `username`, `email`, `iat` and `exp`, `lifetime` seconds from now.
  std::string access_token(const Account& account) const;

  // The account id of a request's Authorization header, "Bearer <token>" with a token of ours that has
  // not expired; 401 otherwise.
  ApiResult<int> account_of(std::string_view authorization) const;

 private:
  std::string key_;
  Seconds lifetime_;
};

}  // namespace korvash::community
