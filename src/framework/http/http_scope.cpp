/*
 * Decides which URLs the page's HTTP requests may reach. The constructor parses each configured
 * origin and keeps its scheme, host, port and sub-domain flag. Entries that are not https or
 * loopback http, or that carry user info, are skipped with a warning. admit parses a URL the same
 * way and returns its parsed text only when an origin matches its host, scheme and port; otherwise
 * it returns a message naming what did not match.
 */
#include "framework/http/http_scope.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "utils/web_address.hpp"

namespace korvash::framework {
namespace {

// A sub-domain match needs a dot just before the suffix and at least one character before that
// dot. With "example.com", "api.example.com" passes because its index 3 is '.'; "badexample.com"
// and ".example.com" do not.
bool host_matches(std::string_view host, std::string_view allowed, bool sub_domains) {
  if (host == allowed) return true;
  return sub_domains && host.size() > allowed.size() + 1 && host.ends_with(allowed) &&
         host[host.size() - allowed.size() - 1] == '.';
}

}  // namespace

HttpScope::HttpScope(std::span<const HttpScopeEntry> entries) {
  for (const auto& entry : entries) {
    auto address = parse_web_address(entry.origin);
    const bool usable =
        address && !address->has_user_info &&
        (address->scheme == "https" || (address->scheme == "http" && is_loopback_host(address->host)));
    // An unusable entry is logged and dropped, not fatal, so the remaining entries still apply.
    if (!usable) {
      spdlog::warn("{} is not an address the page may reach: only https, or http on a loopback host",
                   entry.origin);
      continue;
    }
    // An IP address or "localhost" has no sub-domains that could be one of ours.
    const bool sub_domains = entry.sub_domains && address->scheme == "https";
    origins_.push_back({std::move(address->scheme), std::move(address->host), address->port, sub_domains});
  }
}

HttpScope HttpScope::any_secure_host() {
  HttpScope scope;
  scope.any_secure_host_ = true;
  return scope;
}

Result<std::string> HttpScope::admit(std::string_view url) const {
  auto refuse = [&](std::string_view why) {
    return fail(fmt::format("The address {} is refused: {}.", url, why));
  };
  auto address = parse_web_address(url);
  if (!address) return refuse(address.error());
  if (address->has_user_info) return refuse("it holds a user name or password");
  if (any_secure_host_) {
    if (address->scheme == "https" || is_loopback_host(address->host)) return std::move(address->url);
    return refuse(fmt::format("the host {} is reached only over https", address->host));
  }
  auto same_host = [&](const Origin& origin) {
    return host_matches(address->host, origin.host, origin.sub_domains);
  };
  auto found = std::ranges::find_if(origins_, same_host);
  // The host is checked alone first, so the refusal can say whether the host, the scheme or the
  // port was wrong.
  if (found == origins_.end())
    return refuse(fmt::format("its host {} is not one of the servers the page may reach", address->host));
  auto admitted = std::ranges::find_if(origins_, [&](const Origin& origin) {
    return same_host(origin) && origin.scheme == address->scheme && origin.port == address->port;
  });
  if (admitted == origins_.end()) {
    // The reason comes from the first origin with that host, even when several share it.
    if (found->scheme != address->scheme)
      return refuse(fmt::format("the host {} is reached only over {}", address->host, found->scheme));
    return refuse(fmt::format("port {} is not the port of the host {}", address->port, address->host));
  }
  // The parsed URL is returned, not the input, so the text that is requested is the text that was
  // checked.
  return std::move(address->url);
}

}  // namespace korvash::framework
