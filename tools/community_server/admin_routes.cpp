#include "http_io.hpp"
#include "routes.hpp"

namespace korvash::community {

void add_admin_routes(httplib::Server& server, FailureSwitches& switches) {
  constexpr auto path = "/_admin/failures";
  server.Get(path, [&](const httplib::Request&, httplib::Response& response) {
    send_json(response, switches.to_json());
  });

  // {"pattern": "/api/news", "answer": "500"} sets a switch, {"pattern": ..., "answer": "off"} takes it away.
  server.Post(path, [&](const httplib::Request& request, httplib::Response& response) {
    // A JSON body is what a page elsewhere cannot send here without asking first.
    if (!request.get_header_value("Content-Type").starts_with("application/json")) {
      return send_error(response, ApiError{415, "Send the switch as application/json.", "INVALID_REQUEST"});
    }
    const auto texts = text_members(request, {"pattern", "answer"});
    if (!texts) return send_error(response, texts.error());
    const auto& [pattern, answer] = std::pair((*texts)[0], (*texts)[1]);
    if (answer == "off") {
      switches.remove(pattern);
      return send_json(response, switches.to_json());
    }
    auto rule = parse_failure_rule(pattern + "=" + answer);
    if (!rule) return send_error(response, ApiError{400, rule.error(), "INVALID_REQUEST"});
    switches.set(std::move(*rule));
    send_json(response, switches.to_json());
  });

  server.Delete(path, [&](const httplib::Request&, httplib::Response& response) {
    switches.clear();
    send_json(response, switches.to_json());
  });
}

}  // namespace korvash::community
