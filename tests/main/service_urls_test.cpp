/*
 * Checks check_service_url and service_urls_from_environment. check_service_url accepts an http or
 * https origin with an optional path and otherwise returns a reason for refusing it.
 * service_urls_from_environment takes each address from its variable when that variable is set,
 * and from the build value when it is unset. A wrong variable value is reported with the
 * variable's name, the value in quotes, and the reason check_service_url gives.
 */
#include "main/service_urls.hpp"

#include <gtest/gtest.h>

#include "support/scoped_env.hpp"

namespace korvash {
namespace {

using testing::ScopedEnv;

TEST(ServiceUrls, AcceptsOriginsWithAnOptionalPath) {
  // Scheme and host case do not matter, ports and a path are allowed, and plain http is accepted
  // for loopback hosts, including a bracketed IPv6 one.
  for (const char* text :
       {"https://dist.korvash.net", "https://community.korvash.net/root", "https://a.example:8443",
        "http://127.0.0.1:8080", "http://localhost:1/k", "http://[::1]:9000", "HTTPS://Dist.Example"})
    EXPECT_TRUE(check_service_url(text)) << text << ": " << check_service_url(text).error();
}

TEST(ServiceUrls, SaysWhatIsWrongWithAnAddress) {
  struct Case {
    const char* text;
    const char* why;
  };
  // A single slash after the scheme gets its own message, distinct from a missing scheme. Plain
  // http to an ordinary or private host is refused, since only loopback hosts may use it.
  const Case cases[] = {
      {"", "it is empty"},
      {"https://dist.korvash.net/", "it ends with \"/\""},
      {"https://dist.korvash.net/files/", "it ends with \"/\""},
      {"https://dist.korvash.net?x=1", "it holds a query (\"?\")"},
      {"https://dist.korvash.net#top", "it holds a fragment (\"#\")"},
      {"https://user:pw@dist.korvash.net", "it holds a user name or password"},
      {"ftp://dist.korvash.net", "its scheme must be http or https"},
      {"https:/dist.korvash.net", "it must start with https://"},
      {"dist.korvash.net", "it is not an absolute web address"},
      {"https://dist.korvash.net /x", "it holds a space or a control character"},
      {"http://dist.korvash.net", "plain http is only for a loopback host (localhost, 127.0.0.0/8 or [::1])"},
      {"http://10.0.0.1:8080", "plain http is only for a loopback host (localhost, 127.0.0.0/8 or [::1])"},
  };
  for (const auto& [text, why] : cases) {
    auto checked = check_service_url(text);
    ASSERT_FALSE(checked) << text;
    EXPECT_EQ(checked.error(), why) << text;
  }
}

TEST(ServiceUrls, TheEnvironmentOverridesTheBuildAndAWrongValueNamesItsVariable) {
  {
    // nullopt leaves the variable unset for this scope, so distribution falls back to
    // KORVASH_BUILT_DISTRIBUTION_URL while community takes the loopback address.
    const ScopedEnv distribution("KORVASH_DISTRIBUTION_URL", std::nullopt);
    const ScopedEnv community("KORVASH_COMMUNITY_URL", "http://127.0.0.1:4000/c");
    auto urls = service_urls_from_environment();
    ASSERT_TRUE(urls) << urls.error();
    EXPECT_EQ(urls->distribution, KORVASH_BUILT_DISTRIBUTION_URL);
    EXPECT_EQ(urls->community, "http://127.0.0.1:4000/c");
  }
  // A variable that is set but empty is not the same as unset: the empty value is checked and
  // refused.
  const ScopedEnv distribution("KORVASH_DISTRIBUTION_URL", "");
  auto urls = service_urls_from_environment();
  ASSERT_FALSE(urls);
  EXPECT_EQ(urls.error(),
            "The variable KORVASH_DISTRIBUTION_URL is not a usable service address (\"\"): it is empty.");
}

}  // namespace
}  // namespace korvash
