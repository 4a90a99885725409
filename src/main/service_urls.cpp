/*
 * Checks and supplies the launcher's two service addresses. service_urls_from_environment takes
 * each address from its environment variable or, when that is unset, from the build option.
 * service_url runs check_service_url on it, and the first address that fails ends the call.
 * check_service_url tests the raw text first, then the parsed scheme, user info and host.
 */
#include "main/service_urls.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "utils/web_address.hpp"

// The build options of the same names, set on this file alone.
#if !defined(KORVASH_BUILT_DISTRIBUTION_URL) || !defined(KORVASH_BUILT_COMMUNITY_URL)
#error \
    "The build names the services' addresses in KORVASH_BUILT_DISTRIBUTION_URL and KORVASH_BUILT_COMMUNITY_URL"
#endif

namespace korvash {
namespace {

// Only `text` is lowered and `prefix` is compared as given, so the prefix must already be lower
// case; the schemes built from it have just been checked to be "http" or "https".
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::ranges::equal(text.substr(0, prefix.size()), prefix, {}, [](char c) {
           return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
         });
}

Result<std::string> service_url(const char* variable, std::string_view built_in) {
  const char* given = std::getenv(variable);
  // A variable that is set wins over the build value. When it is empty, the address is refused
  // rather than replaced.
  const std::string_view value = given != nullptr ? std::string_view(given) : built_in;
  auto checked = check_service_url(value);
  if (!checked) {
    return fail(fmt::format("{} {} is not a usable service address (\"{}\"): {}.",
                            given ? "The variable" : "The build setting", variable, value, checked.error()));
  }
  return std::string(value);
}

}  // namespace

Result<> check_service_url(std::string_view text) {
  if (text.empty()) return fail("it is empty");
  // Bytes 0x00 through 0x20 and DEL are refused here; bytes from 0x80 up pass this test.
  if (std::ranges::any_of(text, [](unsigned char c) { return c <= 0x20 || c == 0x7f; }))
    return fail("it holds a space or a control character");
  if (text.contains('?')) return fail("it holds a query (\"?\")");
  if (text.contains('#')) return fail("it holds a fragment (\"#\")");
  auto address = parse_web_address(text);
  if (!address) return fail(address.error());
  if (address->scheme != "http" && address->scheme != "https")
    return fail("its scheme must be http or https");
  if (!starts_with_ignoring_case(text, address->scheme + "://"))
    return fail("it must start with " + address->scheme + "://");
  if (address->has_user_info) return fail("it holds a user name or password");
  if (text.ends_with('/')) return fail("it ends with \"/\"");
  // Any host is allowed with https; only http is tied to loopback.
  if (address->scheme == "http" && !is_loopback_host(address->host))
    return fail("plain http is only for a loopback host (localhost, 127.0.0.0/8 or [::1])");
  return {};
}

Result<ServiceUrls> service_urls_from_environment() {
  auto distribution = service_url("KORVASH_DISTRIBUTION_URL", KORVASH_BUILT_DISTRIBUTION_URL);
  if (!distribution) return fail(distribution.error());
  auto community = service_url("KORVASH_COMMUNITY_URL", KORVASH_BUILT_COMMUNITY_URL);
  if (!community) return fail(community.error());
  return ServiceUrls{.distribution = std::move(*distribution), .community = std::move(*community)};
}

}  // namespace korvash
