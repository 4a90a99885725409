/*
 * Parses an address with libcurl's URL API and reads back its parts, each copied out of libcurl's
 * memory and then freed. is_loopback_host tells loopback hosts from others without any name
 * lookup.
 */
#include "utils/web_address.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>

namespace korvash {
namespace {

struct ParsedUrlFree {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct UrlPartFree {
  void operator()(char* text) const { curl_free(text); }
};

// The part, or none when the address has none (or libcurl cannot give it).
std::optional<std::string> part(CURLU* url, CURLUPart which, unsigned int flags = 0) {
  char* text = nullptr;
  // Any code but CURLUE_OK gives none, an absent part included.
  if (curl_url_get(url, which, &text, flags) != CURLUE_OK) return std::nullopt;
  const std::unique_ptr<char, UrlPartFree> owned(text);
  return std::string(text);
}

std::string ascii_lower_case(std::string text) {
  // Taking unsigned char keeps bytes above 0x7F from reaching tolower as negative values.
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

Result<WebAddress> parse_web_address(std::string_view text) {
  const std::unique_ptr<CURLU, ParsedUrlFree> url(curl_url());
  // libcurl reads up to a NUL; an address holding one is not the address it would request.
  if (url == nullptr || text.find('\0') != std::string_view::npos ||
      curl_url_set(url.get(), CURLUPART_URL, std::string(text).c_str(), 0) != CURLUE_OK)
    return fail("it is not an absolute web address");
  auto whole = part(url.get(), CURLUPART_URL);
  auto scheme = part(url.get(), CURLUPART_SCHEME);
  auto host = part(url.get(), CURLUPART_HOST, CURLU_PUNYCODE);
  // With CURLU_DEFAULT_PORT, an address without a port still gives the scheme's default, so
  // std::stol gets digits here.
  auto port = part(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  if (!whole || !scheme || !host || host->empty() || !port) return fail("it is not an absolute web address");
  return WebAddress{
      .url = std::move(*whole),
      .scheme = ascii_lower_case(std::move(*scheme)),
      .host = ascii_lower_case(std::move(*host)),
      .port = std::stol(*port),
      .has_user_info = part(url.get(), CURLUPART_USER).has_value() ||
                       part(url.get(), CURLUPART_PASSWORD).has_value() ||
                       part(url.get(), CURLUPART_OPTIONS).has_value(),
      .has_query = part(url.get(), CURLUPART_QUERY).has_value(),
      .has_fragment = part(url.get(), CURLUPART_FRAGMENT).has_value(),
  };
}

bool is_loopback_host(std::string_view host) {
  // The name is compared as given; parse_web_address lowercases the host it returns.
  if (host == "localhost") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, std::string(host).c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  // An IPv6 literal counts only inside brackets, as it stands in a URL host: "[::1]" is loopback,
  // while "::1" is not.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    in6_addr v6{};
    const std::string inner(host.substr(1, host.size() - 2));
    return inet_pton(AF_INET6, inner.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
  }
  return false;
}

}  // namespace korvash
