#pragma once

#include <expected>
#include <nlohmann/json.hpp>
#include <string>

namespace korvash::community {

// An endpoint's refusal: its status and the JSON body {"message", "code" when set, and `details`}.
struct ApiError {
  int status = 400;
  std::string message;
  std::string code;
  nlohmann::json details = nlohmann::json::object();

  nlohmann::json body() const {
    auto json = details;
    json["message"] = message;
    if (!code.empty()) json["code"] = code;
    return json;
  }
};

template <class T = void>
using ApiResult = std::expected<T, ApiError>;

inline std::unexpected<ApiError> refuse(int status, std::string message, std::string code = {}) {
  return std::unexpected(ApiError{status, std::move(message), std::move(code)});
}

}  // namespace korvash::community
