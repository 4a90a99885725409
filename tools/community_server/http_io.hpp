#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "api_error.hpp"

namespace korvash::community {

void send_json(httplib::Response& response, const nlohmann::json& body, int status = 200);
void send_error(httplib::Response& response, const ApiError& error);

// Sends the value with 200, or the refusal.
template <class T>
void send_result(httplib::Response& response, const ApiResult<T>& result) {
  if (result) {
    send_json(response, *result);
  } else {
    send_error(response, result.error());
  }
}

// The request's body as a JSON object; 400 for anything else.
ApiResult<nlohmann::json> json_object_body(const httplib::Request& request);

// The text members `names` of the request's JSON object body, in that order; 400 when the body is not
// an object or a member is missing or not a text.
ApiResult<std::vector<std::string>> text_members(const httplib::Request& request,
                                                 std::initializer_list<std::string_view> names);

// A member of a request's JSON object of the given kind; 400 when it is missing or of another kind.
ApiResult<std::string> text_member(const nlohmann::json& body, std::string_view name);
ApiResult<int> number_member(const nlohmann::json& body, std::string_view name);
ApiResult<bool> boolean_member(const nlohmann::json& body, std::string_view name);

}  // namespace korvash::community
