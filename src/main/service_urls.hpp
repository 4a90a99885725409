#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"

namespace korvash {

// Where the launcher's two remote services are. Each is an http or https origin with an optional path
// and no trailing "/", so the front end appends its paths to it as they are.
struct ServiceUrls {
  std::string distribution;  // the game's distribution server
  std::string community;     // the community web service's root
};

// The build's addresses, each replaced by the environment variable of the same name
// (KORVASH_DISTRIBUTION_URL, KORVASH_COMMUNITY_URL) when that is set. A value that cannot be used is an
// error naming the variable and what is wrong, never a reason to fall back to another address.
Result<ServiceUrls> service_urls_from_environment();

// Why `text` cannot be a service address; plain http only for a loopback host, which is where the
// stand-ins of the services run.
Result<> check_service_url(std::string_view text);

}  // namespace korvash
