/*
 * Registers the item endpoints on the Router; each handler first gets the caller's account from
 * the Authorization header through TokenIssuer and answers that refusal if there is one. Reads go
 * to AccountBook's gold and items; generation reads four integer parts and isRandom from the JSON
 * body. The three per-item actions share one handler that calls an AccountBook member through a
 * pointer and answers an empty object on success. The lambdas hold accounts and tokens by
 * reference, so both must outlive the router's use of them.
 */
#include "http_io.hpp"
#include "routes.hpp"
#include "whole_number.hpp"

namespace korvash::community {
namespace {

// Each part is filled through a pointer to its field from the integer member of the same name; the
// first missing or non-integer member ends it with that 400.
ApiResult<RuneParts> read_parts(const nlohmann::json& body) {
  RuneParts parts;
  for (const auto& [name, part] :
       {std::pair{"type", &parts.type}, std::pair{"color", &parts.color},
        std::pair{"passive", &parts.passive}, std::pair{"active", &parts.active}}) {
    const auto number = number_member(body, name);
    if (!number) return std::unexpected(number.error());
    *part = *number;
  }
  return parts;
}

ApiResult<int> item_id(const httplib::Request& request) {
  // Capture group 1 is the digits from the path; if whole_number rejects them the answer is 404,
  // as for an unknown item.
  const auto id = whole_number(request.matches[1].str());
  if (!id) return refuse(404, "There is no such item.", "ITEM_NOT_FOUND");
  return *id;
}

}  // namespace

void add_item_routes(Router& router, AccountBook& accounts, const TokenIssuer& tokens) {
  // Copied by value into each handler; it reaches tokens by reference.
  const auto signed_in = [&tokens](const httplib::Request& request) {
    return tokens.account_of(request.get_header_value("Authorization"));
  };

  router.get("/api/items/gold", [&, signed_in](const httplib::Request& request, httplib::Response& response) {
    const auto account = signed_in(request);
    if (!account) return send_error(response, account.error());
    send_result(response, accounts.gold(*account));
  });
  // One loop registers both lists: true gives /api/items/active, false /api/items/stored, and each
  // handler captures its own flag for items.
  for (const bool active : {true, false}) {
    router.get(active ? "/api/items/active" : "/api/items/stored",
               [&, signed_in, active](const httplib::Request& request, httplib::Response& response) {
                 const auto account = signed_in(request);
                 if (!account) return send_error(response, account.error());
                 send_result(response, accounts.items(*account, active));
               });
  }

  router.post("/api/items/generate",
              [&, signed_in](const httplib::Request& request, httplib::Response& response) {
                const auto account = signed_in(request);
                if (!account) return send_error(response, account.error());
                const auto body = json_object_body(request);
                if (!body) return send_error(response, body.error());
                const auto parts = read_parts(*body);
                // Both reads run before any error is sent, and parts is checked first, so a body
                // wrong in both reports the parts.
                const auto is_random = boolean_member(*body, "isRandom");
                if (!parts) return send_error(response, parts.error());
                if (!is_random) return send_error(response, is_random.error());
                send_result(response, accounts.generate_item(*account, *parts, *is_random));
              });

  using ItemAction = ApiResult<> (AccountBook::*)(int, int);
  // Each path's capture group is the id item_id reads; each action has AccountBook's (int, int)
  // shape and is called with the account, then the item.
  for (const auto& [path, action] :
       {std::pair<const char*, ItemAction>{"/api/items/activate/(\\d+)", &AccountBook::activate_item},
        {"/api/items/salvage/(\\d+)", &AccountBook::salvage_item},
        {"/api/items/delete-active/(\\d+)", &AccountBook::delete_active_item}}) {
    router.post(path, [&, signed_in, action](const httplib::Request& request, httplib::Response& response) {
      const auto account = signed_in(request);
      if (!account) return send_error(response, account.error());
      const auto item = item_id(request);
      if (!item) return send_error(response, item.error());
      const auto done = (accounts.*action)(*account, *item);
      if (!done) return send_error(response, done.error());
      // The actions give no value, so success is an empty JSON object with 200.
      send_json(response, nlohmann::json::object());
    });
  }
}

}  // namespace korvash::community
