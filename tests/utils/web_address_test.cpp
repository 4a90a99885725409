/*
 * Checks parse_web_address, which splits an absolute address into scheme, host and port, with
 * flags for user info, query and fragment. Also checks is_loopback_host on host texts as
 * parse_web_address gives them.
 */
#include "utils/web_address.hpp"

#include <gtest/gtest.h>

namespace korvash {
namespace {

TEST(WebAddress, ReadsTheAddressAsItIsRequested) {
  struct Case {
    const char* text;
    const char* scheme;
    const char* host;
    long port;
  };
  const Case cases[] = {
      {"https://Community.Korvash.NET/api", "https", "community.korvash.net", 443},
      {"HTTP://127.1:8080", "http", "127.0.0.1", 8080},
      {"http://[::1]:9/x", "http", "[::1]", 9},
  };
  for (const auto& [text, scheme, host, port] : cases) {
    auto address = parse_web_address(text);
    ASSERT_TRUE(address) << text << ": " << address.error();
    EXPECT_EQ(address->scheme, scheme) << text;
    EXPECT_EQ(address->host, host) << text;
    EXPECT_EQ(address->port, port) << text;
  }
}

TEST(WebAddress, TellsUserInfoQueryAndFragment) {
  auto plain = parse_web_address("https://a.example/p");
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->has_user_info || plain->has_query || plain->has_fragment);
  // Any user info counts, even an empty user name with only a password.
  for (const char* text :
       {"https://user@a.example/", "https://:secret@a.example/", "https://u:p@a.example/"}) {
    auto address = parse_web_address(text);
    ASSERT_TRUE(address) << text;
    EXPECT_TRUE(address->has_user_info) << text;
  }
  auto rest = parse_web_address("https://a.example/p?q=1#top");
  ASSERT_TRUE(rest);
  EXPECT_TRUE(rest->has_query && rest->has_fragment);
}

TEST(WebAddress, RefusesWhatIsNotAnAbsoluteAddress) {
  using namespace std::string_view_literals;
  // Refused inputs include a missing scheme, a bare path, an empty host, port 99999 (above 65535),
  // a scheme without a host, and an embedded NUL, which the string_view keeps as part of the text.
  for (std::string_view text :
       {""sv, "dist.korvash.net"sv, "/api/news"sv, "https://"sv, "https://a.example:99999/"sv,
        "javascript:alert(1)"sv, "https://a.example\0.evil/"sv}) {
    EXPECT_FALSE(parse_web_address(text)) << text;
  }
}

TEST(WebAddress, LoopbackHostsAreThisMachineOnly) {
  // Any 127.x.y.z address counts, and so does [::1] written in its long form.
  for (const char* host : {"localhost", "127.0.0.1", "127.255.0.9", "[::1]", "[0:0:0:0:0:0:0:1]"})
    EXPECT_TRUE(is_loopback_host(host)) << host;
  for (const char* host : {"localhost.example", "128.0.0.1", "10.0.0.1", "[::2]", "[::ffff:127.0.0.1]",
                           "127.0.0.1.example", "::1", "0.0.0.0"})
    EXPECT_FALSE(is_loopback_host(host)) << host;
}

}  // namespace
}  // namespace korvash
