/*
 * Turns failure switch texts into Failure values and back, and keeps the live list of rules that
 * FailureSwitches consults for each request path. parse_failure_rule splits "<pattern>=<failure>"
 * at the first "=" and hands the right side to parse_failure. set, remove and clear edit the rule
 * list under the same mutex that failure_for and to_json take, so rules can change while requests
 * are being answered. failure_for scans from the newest rule back, so the rule set last wins where
 * several patterns match, and text() writes each parsed Failure in a form parse_failure reads
 * back.
 */
#include "failure_switches.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "whole_number.hpp"

namespace korvash::community {
namespace {

// The time a bare "slow" gets; text() writes plain "slow" only for exactly this time, so a switch
// read as "slow:3" is shown back as "slow".
constexpr auto default_slow_time = std::chrono::seconds(3);
// Upper bound on "slow:<seconds>", checked in parse_failure together with a lower bound of 1.
constexpr int longest_slow_seconds = 600;

}  // namespace

std::string Failure::text() const {
  switch (kind) {
    case Kind::status:
      return std::to_string(status);
    case Kind::html:
      return "html";
    case Kind::reply:
      return "reply:" + reply;
    case Kind::endless:
      return "endless";
    case Kind::slow:
      break;
  }
  // Only the slow kind gets here; its time is cut to whole seconds for the text.
  return slow_time == default_slow_time
             ? "slow"
             : fmt::format("slow:{}", std::chrono::duration_cast<std::chrono::seconds>(slow_time).count());
}

Result<Failure> parse_failure(std::string_view text) {
  if (text == "html") return Failure{.kind = Failure::Kind::html, .status = 502};
  if (text == "endless") return Failure{.kind = Failure::Kind::endless, .status = 200};
  if (text.starts_with("reply:")) {
    // 6 is the length of "reply:"; accept checks that the rest is one complete JSON text without
    // building it.
    const auto reply = text.substr(6);
    if (!nlohmann::json::accept(reply)) return fail(fmt::format("`{}`: a reply is one JSON text.", text));
    return Failure{.kind = Failure::Kind::reply, .status = 200, .reply = std::string(reply)};
  }
  // Slow leaves status at 0, since the endpoint's own answer is sent, only slowly.
  if (text == "slow") return Failure{.kind = Failure::Kind::slow, .slow_time = default_slow_time};
  if (text.starts_with("slow:")) {
    // 5 is the length of "slow:"; "slow:10" gives 10 seconds, while "slow:0" or "slow:601" are
    // refused.
    const auto seconds = whole_number(text.substr(5));
    if (!seconds || *seconds < 1 || *seconds > longest_slow_seconds) {
      return fail(fmt::format("`{}`: a slow answer takes 1 to {} seconds.", text, longest_slow_seconds));
    }
    return Failure{.kind = Failure::Kind::slow, .slow_time = std::chrono::seconds(*seconds)};
  }
  // Any text that is not a keyword must be a status: "404" passes, while "200" or "abc" get the
  // error listing every accepted form.
  const auto status = whole_number(text);
  if (!status || *status < 400 || *status > 599) {
    return fail(fmt::format(
        "`{}` is no failure: use a status from 400 to 599, html, slow, slow:<seconds>, reply:<JSON> or "
        "endless.",
        text));
  }
  return Failure{.kind = Failure::Kind::status, .status = *status};
}

Result<FailureRule> parse_failure_rule(std::string_view text) {
  const auto equals = text.find('=');
  if (equals == std::string_view::npos || !text.starts_with('/')) {
    return fail(fmt::format(
        "`{}` is no failure switch: write <path pattern>=<failure>, the pattern beginning with /.", text));
  }
  auto failure = parse_failure(text.substr(equals + 1));
  if (!failure) return fail(std::move(failure.error()));
  return FailureRule{std::string(text.substr(0, equals)), *failure};
}

// Glob matching with "*" alone, by the classic backtracking over the last star.
bool path_matches(std::string_view pattern, std::string_view path) {
  // star holds the last "*" seen and resume the path position where it began; on a mismatch the
  // star takes one more character and matching restarts after it. For "/a*c" against "/abxc", the
  // star takes "b", then "x", until "c" lines up.
  std::size_t p = 0, s = 0, star = std::string_view::npos, resume = 0;
  while (s < path.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = s;
    } else if (p < pattern.size() && pattern[p] == path[s]) {
      ++p;
      ++s;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      s = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::optional<Failure> FailureSwitches::failure_for(std::string_view path) const {
  std::lock_guard lock(mutex_);
  // Searching from the back makes the newest matching rule win.
  const auto found = std::find_if(rules_.rbegin(), rules_.rend(),
                                  [&](const FailureRule& rule) { return path_matches(rule.pattern, path); });
  if (found == rules_.rend()) return std::nullopt;
  return found->failure;
}

void FailureSwitches::set(FailureRule rule) {
  std::lock_guard lock(mutex_);
  // Erasing first makes the new rule replace any with the same pattern and puts it last, where it
  // wins over older overlapping rules.
  std::erase_if(rules_, [&](const FailureRule& kept) { return kept.pattern == rule.pattern; });
  rules_.push_back(std::move(rule));
}

void FailureSwitches::remove(std::string_view pattern) {
  std::lock_guard lock(mutex_);
  std::erase_if(rules_, [&](const FailureRule& kept) { return kept.pattern == pattern; });
}

void FailureSwitches::clear() {
  std::lock_guard lock(mutex_);
  rules_.clear();
}

nlohmann::json FailureSwitches::to_json() const {
  std::lock_guard lock(mutex_);
  auto list = nlohmann::json::array();
  // The list follows rules_, which set keeps in the order rules were set.
  for (const auto& rule : rules_)
    list.push_back({{"pattern", rule.pattern}, {"answer", rule.failure.text()}});
  return list;
}

}  // namespace korvash::community
