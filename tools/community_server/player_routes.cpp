/*
 * Serves a player's stats and profile from the account book. The profile takes an optional gold
 * log page and page size from the query string.
 */
#include <limits>

#include "http_io.hpp"
#include "routes.hpp"
#include "whole_number.hpp"

namespace korvash::community {
namespace {

constexpr int default_gold_log_page_size = 15;
constexpr int largest_gold_log_page_size = 100;

// An absent parameter gives the fallback. A present one must be a whole number from 1 to
// `largest`, or the request is refused with 400 INVALID_QUERY.
ApiResult<int> query_number(const httplib::Request& request, const char* name, int fallback, int largest) {
  if (!request.has_param(name)) return fallback;
  const auto value = whole_number(request.get_param_value(name), 1, largest);
  if (!value) {
    return refuse(400, std::string(name) + " is a whole number from 1 to " + std::to_string(largest) + ".",
                  "INVALID_QUERY");
  }
  return *value;
}

}  // namespace

void add_player_routes(Router& router, const AccountBook& accounts) {
  router.get("/api/stats/([^/]+)", [&](const httplib::Request& request, httplib::Response& response) {
    send_result(response, accounts.stats(request.matches[1].str()));
  });

  router.get(
      "/api/players/([^/]+)/profile", [&](const httplib::Request& request, httplib::Response& response) {
        const auto page = query_number(request, "goldLogPage", 1, std::numeric_limits<int>::max());
        const auto size =
            query_number(request, "goldLogPageSize", default_gold_log_page_size, largest_gold_log_page_size);
        // Both numbers are parsed before either is checked. When both are bad, the page's error is
        // the one sent.
        if (!page) return send_error(response, page.error());
        if (!size) return send_error(response, size.error());
        send_result(response, accounts.profile(request.matches[1].str(), *page, *size));
      });
}

}  // namespace korvash::community
