/*
 * Drives the community server's account endpoints end to end over HTTP through the shared fixture:
 * registration and its refusals, verification by mailed link, sign-in, token refresh, and password
 * reset through the web form pages. Each test starts its own Service on the fixture's data and
 * folder and reads mailed links back from it. Expectations check the HTTP status and, where the
 * service sends one, the error code in the JSON body.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "account_book.hpp"
#include "support/community_server_harness.hpp"

namespace korvash {
namespace {

using nlohmann::json;
using testing::claims_of;
using testing::CommunityServerTest;
using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST_F(CommunityServerTest, RegisteredAccountIsVerifiedThroughTheMailedLinkThenSignsInAndRefreshes) {
  // The 600-second token lifetime given here is what the exp minus iat check on the signed-in
  // token expects.
  Service service(data_, folder_.path(), {"--token-lifetime", "600"});
  ASSERT_THAT(service.base(), StartsWith("http://127.0.0.1:"));
  const std::string email = "newcomer@example.test";
  const json registration = {
      {"username", "New_comer-1"}, {"email", email}, {"password", password}, {"referralCode", "veteran"}};
  const auto registered = service.post("/api/authentication/register", registration);
  ASSERT_TRUE(registered);
  EXPECT_EQ(registered->status, 200) << registered->body;
  // Name lookup ignores case: "new_COMER-1" finds the account registered as "New_comer-1".
  EXPECT_EQ(service.post_json("/api/authentication/check-exists", {{"username", "new_COMER-1"}}),
            json({{"usernameExists", true}}));
  EXPECT_EQ(service.post_json("/api/authentication/check-exists", {{"username", "Nobody"}}),
            json({{"usernameExists", false}}));

  // Taken names and addresses, whatever their case, and what the service refuses to register.
  const std::vector<std::pair<json, int>> refused = {
      {{{"username", "NEW_COMER-1"}, {"email", "other@example.test"}, {"password", password}}, 409},
      {{{"username", "Other"}, {"email", "NewComer@Example.test"}, {"password", password}}, 409},
      {{{"username", "Other"}, {"email", "other@example.test"}, {"password", "Lowercase1"}}, 400},
      {{{"username", "with space"}, {"email", "other@example.test"}, {"password", password}}, 400},
      {{{"username", "Other"}, {"email", "not-an-address"}, {"password", password}}, 400},
      {{{"username", "Other"},
        {"email", "other@example.test"},
        {"password", password},
        {"referralCode", "Nobody"}},
       400},
      {{{"username", "Other"}, {"email", "other@example.test"}}, 400},
  };
  // Duplicates answer 409 even when only the case differs. Malformed or missing fields, a password
  // the service rejects and an unknown referral code answer 400. The body is printed on failure to
  // identify the case.
  for (const auto& [body, status] : refused) {
    const auto response = service.post("/api/authentication/register", body);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, status) << body.dump();
  }

  const json credentials = {{"email", email}, {"password", password}};
  // Signing in before the address is verified is refused with 400 and EMAIL_NOT_VERIFIED, not with
  // a credentials error.
  const auto unverified = service.post("/api/authentication/login", credentials);
  ASSERT_TRUE(unverified);
  EXPECT_EQ(unverified->status, 400);
  EXPECT_EQ(json::parse(unverified->body).at("code"), "EMAIL_NOT_VERIFIED");

  // A second mail carries a second link; either one verifies, once.
  const auto first_link = service.mailed_link(email, "verify-email");
  ASSERT_THAT(first_link, StartsWith("/verify-email?token="));
  service.post_json("/api/authentication/resend-verification", {{"email", email}});
  const auto second_link = service.mailed_link(email, "verify-email");
  EXPECT_NE(second_link, first_link);
  const auto verified = service.get(second_link);
  ASSERT_TRUE(verified);
  EXPECT_EQ(verified->status, 200);
  EXPECT_THAT(verified->body, HasSubstr("New_comer-1"));
  // A link works once: using the link that verified a second time answers 400.
  EXPECT_EQ(service.get(second_link)->status, 400);
  EXPECT_EQ(service.get(first_link)->status, 400) << "verifying uses up every link of the account";

  // Once verified, the same credentials sign in. The token's claims carry the email, the username
  // in its registered case and a numeric account id.
  const auto session = service.post_json("/api/authentication/login", credentials);
  const auto token = session.at("token").get<std::string>();
  const auto claims = claims_of(token);
  EXPECT_EQ(claims.at("email"), email);
  EXPECT_EQ(claims.at("username"), "New_comer-1");
  EXPECT_TRUE(claims.at("accountId").is_number_integer());
  EXPECT_EQ(claims.at("exp").get<std::int64_t>() - claims.at("iat").get<std::int64_t>(), 600);
  // A new account's gold balance starts at community::welcome_gold.
  EXPECT_EQ(service.get_json("/api/items/gold", token), community::welcome_gold);

  // The referrer was paid when the new account was verified.
  const auto referrer = service.get_json("/api/players/Veteran/profile?goldLogPage=1&goldLogPageSize=1");
  // With a page size of one, entry 0 is the single gold log entry on the first page, and it names
  // the new account as its source.
  EXPECT_EQ(referrer.at("goldLog").at("transactions").at(0).at("sourceType"), 5);
  EXPECT_EQ(referrer.at("goldLog").at("transactions").at(0).at("sourceName"), "New_comer-1");

  // Refresh tokens rotate: each is good for one refresh.
  const auto first_refresh = session.at("refreshToken").get<std::string>();
  const auto refreshed =
      service.post_json("/api/authentication/refresh-token", {{"refreshToken", first_refresh}});
  const auto second_refresh = refreshed.at("refreshToken").get<std::string>();
  EXPECT_NE(second_refresh, first_refresh);
  EXPECT_EQ(claims_of(refreshed.at("token")).at("username"), "New_comer-1");
  // Presenting the spent first token again is refused with 401.
  const auto reused = service.post("/api/authentication/refresh-token", {{"refreshToken", first_refresh}});
  ASSERT_TRUE(reused);
  EXPECT_EQ(reused->status, 401);
  // The second token is still unspent, so it can still be presented for a refresh of its own.
  service.post_json("/api/authentication/refresh-token", {{"refreshToken", second_refresh}});
}

TEST_F(CommunityServerTest, SignInRefusalsCarryTheirStatusAndCode) {
  Service service(data_, folder_.path());
  struct Case {
    std::string email;
    std::string password;
    int status;
    std::string code;
  };
  // Wrong passwords answer 401 INVALID_CREDENTIALS even for the banned account, so the ban is
  // reported only with the right password. Addresses match regardless of case, and an account
  // whose ban has ended signs in.
  const std::vector<Case> cases = {
      {"veteran@example.test", "Wrong-Pass1", 401, "INVALID_CREDENTIALS"},
      {"nobody@example.test", std::string(password), 401, "INVALID_CREDENTIALS"},
      {"banned@example.test", "Wrong-Pass1", 401, "INVALID_CREDENTIALS"},
      {"banned@example.test", std::string(password), 400, "ACCOUNT_BANNED"},
      {"VETERAN@example.test", std::string(password), 200, ""},
      {"pardoned@example.test", std::string(password), 200, "" /* the ban is over */},
  };
  for (const auto& [email, attempt, status, code] : cases) {
    const auto response =
        service.post("/api/authentication/login", {{"email", email}, {"password", attempt}});
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, status) << email;
    // An empty code marks a success case, where only the status is checked.
    if (!code.empty()) {
      EXPECT_EQ(json::parse(response->body).at("code"), code) << email;
    }
  }
  // The ban refusal also carries the reason and the end of the ban from the fixture's data.
  const auto banned = json::parse(
      service.post("/api/authentication/login", {{"email", "banned@example.test"}, {"password", password}})
          ->body);
  EXPECT_EQ(banned.at("banReason"), "Cheating");
  EXPECT_EQ(banned.at("bannedUntil"), "2999-01-01T00:00:00Z");
  // The body is sent as raw text so that it is truncated JSON, and it is answered 400.
  const auto malformed =
      service.client().Post("/api/authentication/login", "{\"email\":", "application/json");
  ASSERT_TRUE(malformed);
  EXPECT_EQ(malformed->status, 400);
}

TEST_F(CommunityServerTest, PasswordResetThroughTheWebPagesEndsEverySession) {
  Service service(data_, folder_.path());
  const std::string email = "veteran@example.test";
  const auto session =
      service.post_json("/api/authentication/login", {{"email", email}, {"password", password}});

  const auto page = service.get("/forgot-password");
  ASSERT_TRUE(page);
  EXPECT_THAT(page->get_header_value("Content-Type"), StartsWith("text/html"));
  EXPECT_THAT(page->body, HasSubstr("<form method=\"post\" action=\"/forgot-password\">"));
  // An unknown address gets the same 200 as a known one, but no reset mail is sent for it, as
  // checked below.
  ASSERT_EQ(service.client()
                .Post("/forgot-password", "email=nobody%40example.test", "application/x-www-form-urlencoded")
                ->status,
            200);
  ASSERT_EQ(service.client()
                .Post("/forgot-password", "email=veteran%40example.test", "application/x-www-form-urlencoded")
                ->status,
            200);
  EXPECT_EQ(service.mailed_link("nobody@example.test", "reset-password"), "");
  const auto link = service.mailed_link(email, "reset-password");
  ASSERT_THAT(link, StartsWith("/reset-password?token="));
  EXPECT_EQ(service.get(link)->status, 200);
  // The reset token is everything after the first '=', e.g. "abc" from
  // "/reset-password?token=abc".
  const auto token = link.substr(link.find('=') + 1);

  const auto reset = [&](const std::string& chosen, const std::string& confirmed) {
    httplib::Params form = {{"token", token}, {"password", chosen}, {"confirm", confirmed}};
    return service.client().Post("/reset-password", form)->status;
  };
  // A mismatched confirmation and a weak password are refused without using up the link, since the
  // matching reset after them still succeeds.
  EXPECT_EQ(reset("New-Secret9", "New-Secret8"), 400);
  EXPECT_EQ(reset("weakpassword", "weakpassword"), 400);
  EXPECT_EQ(reset("New-Secret9", "New-Secret9"), 200);
  EXPECT_EQ(reset("New-Secret9", "New-Secret9"), 400) << "the link is used up";
  // Viewing the reset page with the used link is refused too.
  EXPECT_EQ(service.get(link)->status, 400);

  // After the reset, the old password fails with 401 and the new one signs in.
  EXPECT_EQ(service.post("/api/authentication/login", {{"email", email}, {"password", password}})->status,
            401);
  service.post_json("/api/authentication/login", {{"email", email}, {"password", "New-Secret9"}});
  // The refresh token from the session opened before the reset is refused, so the reset ended that
  // session.
  EXPECT_EQ(service.post("/api/authentication/refresh-token", {{"refreshToken", session.at("refreshToken")}})
                ->status,
            401);
}

}  // namespace
}  // namespace korvash
