/*
 * Writes JSON answers and errors onto httplib responses and reads a request's JSON body and its
 * typed members, turning each bad input into a 400 ApiError coded INVALID_REQUEST. text_members
 * chains json_object_body and text_member and stops at the first member that fails.
 */
#include "http_io.hpp"

#include <fmt/format.h>

namespace korvash::community {
namespace {

// Shared refusal for a member that is absent or of the wrong kind; kind is the phrase put into the
// message, such as "a whole number".
ApiError bad_member(std::string_view name, std::string_view kind) {
  return {400, fmt::format("The request needs `{}`, {}.", name, kind), "INVALID_REQUEST"};
}

}  // namespace

void send_json(httplib::Response& response, const nlohmann::json& body, int status) {
  response.status = status;
  response.set_content(body.dump(), "application/json");
}

void send_error(httplib::Response& response, const ApiError& error) {
  send_json(response, error.body(), error.status);
}

ApiResult<nlohmann::json> json_object_body(const httplib::Request& request) {
  // Parsing without exceptions gives a discarded value for bad JSON, which is no object, so it
  // gets the same 400 as valid JSON of another shape.
  auto body = nlohmann::json::parse(request.body, nullptr, false);
  if (!body.is_object()) return refuse(400, "The request's body must be a JSON object.", "INVALID_REQUEST");
  return body;
}

ApiResult<std::vector<std::string>> text_members(const httplib::Request& request,
                                                 std::initializer_list<std::string_view> names) {
  const auto body = json_object_body(request);
  if (!body) return std::unexpected(body.error());
  std::vector<std::string> texts;
  // Returns at the first bad name, so the error names only that member.
  for (const auto name : names) {
    auto text = text_member(*body, name);
    if (!text) return std::unexpected(std::move(text.error()));
    texts.push_back(std::move(*text));
  }
  return texts;
}

ApiResult<std::string> text_member(const nlohmann::json& body, std::string_view name) {
  const auto found = body.find(name);
  if (found == body.end() || !found->is_string()) return std::unexpected(bad_member(name, "a text"));
  return found->get<std::string>();
}

ApiResult<int> number_member(const nlohmann::json& body, std::string_view name) {
  const auto found = body.find(name);
  // Only integer JSON numbers pass: 2.5 or "2" is refused.
  if (found == body.end() || !found->is_number_integer())
    return std::unexpected(bad_member(name, "a whole number"));
  return found->get<int>();
}

ApiResult<bool> boolean_member(const nlohmann::json& body, std::string_view name) {
  const auto found = body.find(name);
  if (found == body.end() || !found->is_boolean()) return std::unexpected(bad_member(name, "true or false"));
  return found->get<bool>();
}

}  // namespace korvash::community
