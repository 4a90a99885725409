#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"

namespace korvash {

// An absolute web address as libcurl's URL parser reads it, which is how it is then requested.
struct WebAddress {
  std::string url;     // the whole address, normalised
  std::string scheme;  // lower case
  std::string host;    // lower case, international names in their ASCII form; IPv6 in brackets
  long port = 0;       // the scheme's default when none is written
  bool has_user_info = false;
  bool has_query = false;
  bool has_fragment = false;
};

// The error says why `text` is not an absolute address of a scheme libcurl knows.
Result<WebAddress> parse_web_address(std::string_view text);

// Whether `host` (as WebAddress holds it) names this machine: "localhost", 127.0.0.0/8 or [::1].
bool is_loopback_host(std::string_view host);

}  // namespace korvash
