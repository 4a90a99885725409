#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace korvash::community {

// Base64url without padding, as tokens carry their parts.
std::string base64url(std::string_view bytes);
// Reads Base64url with or without the trailing "=" signs; none for anything else.
std::optional<std::string> from_base64url(std::string_view text);

// A JSON Web Token of `claims`, signed with HMAC-SHA-256 under `key`.
std::string sign_token(const nlohmann::json& claims, std::string_view key);

// The claims of a token signed under `key`: its header names HS256, its signature matches and its `exp`
// (seconds since 1970) lies after `now`. The error says which of these failed.
Result<nlohmann::json> check_token(std::string_view token, std::string_view key, std::int64_t now);

}  // namespace korvash::community
