#pragma once

#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace korvash::community {

// How a switched endpoint answers in place of its own answer.
struct Failure {
  enum class Kind {
    status,   // that status with a short JSON error body
    html,     // 502 with an HTML error page, as a proxy in front of a broken service sends
    slow,     // its own answer, the body trickling out over `slow_time`
    reply,    // 200 with `reply` as its JSON body, in place of the record the endpoint would send
    endless,  // 200 with a body of no stated length that never ends, as a broken download host sends
  };
  Kind kind = Kind::status;
  int status = 0;
  std::chrono::milliseconds slow_time{};
  std::string reply;

  // The text it was read from: "500", "html", "slow", "slow:<seconds>", "reply:<JSON text>" or "endless".
  std::string text() const;
};

struct FailureRule {
  std::string pattern;  // a request path, each "*" standing for any run of characters
  Failure failure;
};

// Reads "<status 400 to 599>", "html", "slow", "slow:<seconds>", "reply:<JSON text>" or "endless".
Result<Failure> parse_failure(std::string_view text);
// Reads "<path pattern>=<failure>"; the pattern begins with "/" and holds no "=", which a reply may.
Result<FailureRule> parse_failure_rule(std::string_view text);

bool path_matches(std::string_view pattern, std::string_view path);

// The switches in force, changed while the service runs; the rule set last wins where two match.
class FailureSwitches {
 public:
  explicit FailureSwitches(std::vector<FailureRule> rules) : rules_(std::move(rules)) {}

  std::optional<Failure> failure_for(std::string_view path) const;
  // Puts the rule in place of one with the same pattern.
  void set(FailureRule rule);
  void remove(std::string_view pattern);
  void clear();
  // [{"pattern": ..., "answer": ...}, ...] in the order they were set.
  nlohmann::json to_json() const;

 private:
  mutable std::mutex mutex_;
  std::vector<FailureRule> rules_;
};

}  // namespace korvash::community
