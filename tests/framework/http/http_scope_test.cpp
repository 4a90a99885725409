#include "framework/http/http_scope.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvash::framework {
namespace {

struct ScopeCase {
  const char* url;
  const char* refusal;  // null when admitted
};

void check(const HttpScope& scope, const std::vector<ScopeCase>& cases) {
  for (const auto& [url, refusal] : cases) {
    auto admitted = scope.admit(url);
    if (refusal == nullptr) {
      EXPECT_TRUE(admitted) << url << ": " << admitted.error();
    } else {
      ASSERT_FALSE(admitted) << url;
      EXPECT_EQ(admitted.error(), fmt::format("The address {} is refused: {}.", url, refusal));
    }
  }
}

TEST(HttpScope, HttpsOnTheServicesHostsAndTheCommunitysSubDomains) {
  const std::vector<HttpScopeEntry> entries{{.origin = "https://community.korvash.net", .sub_domains = true},
                                            {.origin = "https://dist.korvash.net/files"}};
  check(HttpScope(entries),
        {
            {"https://community.korvash.net/api/news", nullptr},
            {"https://COMMUNITY.korvash.net/img/a.png", nullptr},
            {"https://cdn.community.korvash.net/x", nullptr},
            {"https://a.b.community.korvash.net", nullptr},
            {"https://community.korvash.net:443/x", nullptr},
            {"https://dist.korvash.net/lr1/x86_64/manifest.json", nullptr},
            {"https://dist.korvash.net/anywhere", nullptr},
            {"https://evilcommunity.korvash.net/",
             "its host evilcommunity.korvash.net is not one of the servers the page may reach"},
            {"https://community.korvash.net.evil.com/",
             "its host community.korvash.net.evil.com is not one of the servers the page may reach"},
            {"https://korvash.net/", "its host korvash.net is not one of the servers the page may reach"},
            {"https://cdn.dist.korvash.net/",
             "its host cdn.dist.korvash.net is not one of the servers the page may reach"},
            {"https://community.korvash.net@evil.com/", "it holds a user name or password"},
            {"https://user:pw@community.korvash.net/", "it holds a user name or password"},
            {"https://community.korvash.net:8443/",
             "port 8443 is not the port of the host community.korvash.net"},
            {"http://community.korvash.net/", "the host community.korvash.net is reached only over https"},
            {"http://dist.korvash.net:443/", "the host dist.korvash.net is reached only over https"},
            {"ftp://dist.korvash.net/", "the host dist.korvash.net is reached only over https"},
            {"https://127.0.0.1/", "its host 127.0.0.1 is not one of the servers the page may reach"},
            {"/api/news", "it is not an absolute web address"},
            {"javascript:alert(1)", "it is not an absolute web address"},
        });
}

TEST(HttpScope, PlainHttpOnlyOnAConfiguredLoopbackHostAndPort) {
  const std::vector<HttpScopeEntry> entries{{.origin = "http://127.0.0.1:4100", .sub_domains = true},
                                            {.origin = "http://[::1]:4200/dist"},
                                            {.origin = "http://dist.korvash.net"}};
  check(HttpScope(entries),
        {
            {"http://127.0.0.1:4100/api/news", nullptr},
            {"http://127.1:4100/", nullptr},
            {"http://[::1]:4200/dist/version.txt", nullptr},
            {"http://[0:0:0:0:0:0:0:1]:4200/", nullptr},
            {"http://127.0.0.1:4101/", "port 4101 is not the port of the host 127.0.0.1"},
            {"http://127.0.0.2:4100/", "its host 127.0.0.2 is not one of the servers the page may reach"},
            {"http://localhost:4100/", "its host localhost is not one of the servers the page may reach"},
            {"http://x.127.0.0.1:4100/", "its host x.127.0.0.1 is not one of the servers the page may reach"},
            {"https://127.0.0.1:4100/", "the host 127.0.0.1 is reached only over http"},
            {"http://[::1]:4100/", "port 4100 is not the port of the host [::1]"},
            // An http entry for a host elsewhere admits nothing: plain http leaves this machine only refused.
            {"http://dist.korvash.net/",
             "its host dist.korvash.net is not one of the servers the page may reach"},
        });
}

TEST(HttpScope, AnySecureHostAdmitsHttpsEverywhereAndHttpOnlyOnLoopback) {
  check(HttpScope::any_secure_host(),
        {
            {"https://downloads.example.org/korvash-launcher-1.2.0.tar.gz", nullptr},
            {"https://203.0.113.7:8443/package", nullptr},
            {"http://127.0.0.1:4100/package", nullptr},
            {"http://[::1]:4200/package", nullptr},
            {"http://downloads.example.org/package",
             "the host downloads.example.org is reached only over https"},
            {"https://user:secret@downloads.example.org/", "it holds a user name or password"},
        });
}

}  // namespace
}  // namespace korvash::framework
