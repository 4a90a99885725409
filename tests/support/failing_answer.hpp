#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "support/loopback_http_server.hpp"

namespace korvash::testing {

// An answer that a transfer must fail on, and the start of the text it must fail with.
struct FailingAnswer {
  const char* name;
  Answer answer;
  std::string message;  // "{url}" stands for the address asked for
};

inline void PrintTo(const FailingAnswer& failing, std::ostream* out) {
  *out << failing.name;
}

// The text with "{url}" replaced by the address.
inline std::string with_url(std::string message, const std::string& url) {
  if (const auto at = message.find("{url}"); at != std::string::npos) message.replace(at, 5, url);
  return message;
}

// The answers a fetch of a text into memory must end on, stalled or too large, with the failure texts that
// begin with `unanswered` (nothing came) or `unread` (the body did not). The stalls need short transfer
// limits.
inline std::vector<FailingAnswer> unending_text_answers(const std::string& unanswered,
                                                        const std::string& unread) {
  const std::string stalled = "\nThe server stopped answering.\nOperation too slow.";
  const std::string too_large = unread + "\nThe response is larger than the 8 MiB allowed for it.";
  return {
      {"silent", Answer{.framing = BodyFraming::silent}, unanswered + stalled},
      {"stalled", Answer{.body = "{1.", .framing = BodyFraming::stalled, .declared_length = 100},
       unread + stalled},
      {"endless", Answer{.framing = BodyFraming::endless}, too_large},
      {"announced_as_600_MiB", Answer{.framing = BodyFraming::endless, .declared_length = 600ull << 20},
       too_large},
  };
}

}  // namespace korvash::testing
