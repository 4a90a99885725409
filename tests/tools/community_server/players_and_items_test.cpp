/*
 * Covers the player endpoints and the item shop. The first test reads stats and the profile's gold
 * log page by page. The second signs in and shows that only a valid bearer token signed with the
 * service's key opens the item endpoints. It then spends and earns gold by generating, activating,
 * salvaging and deleting items, checking the balance after each step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "jwt.hpp"
#include "support/community_server_harness.hpp"
#include "time_text.hpp"

namespace korvash {
namespace {

using nlohmann::json;
using testing::CommunityServerTest;
using testing::ids_of;

TEST_F(CommunityServerTest, StatsAndTheGoldLogByPage) {
  Service service(data_, folder_.path());
  // The lowercase name still finds the player, so the lookup ignores case, while an unknown name
  // is a 404.
  const auto stats = service.get_json("/api/stats/veteran");
  EXPECT_EQ(stats.at("exp"), 2000);
  EXPECT_EQ(stats.at("achievementPoints"), 7);
  EXPECT_EQ(service.get("/api/stats/Nobody")->status, 404);

  // Newest first, page by page.
  struct Case {
    std::string query;
    std::vector<int> ids;
    int page;
  };
  // Five transactions, newest first: page 1 of size 2 holds 5 and 4, and page 3 holds only 1. Page
  // 4 is past the end yet echoes page 4 with no items, and with no parameters all five fit on page
  // 1. totalCount stays 5 throughout.
  const std::vector<Case> cases = {
      {"?goldLogPage=1&goldLogPageSize=2", {5, 4}, 1},
      {"?goldLogPage=3&goldLogPageSize=2", {1}, 3},
      {"?goldLogPage=4&goldLogPageSize=2", {}, 4},
      {"", {5, 4, 3, 2, 1}, 1},
  };
  for (const auto& [query, ids, page] : cases) {
    const auto log = service.get_json("/api/players/Veteran/profile" + query).at("goldLog");
    EXPECT_EQ(ids_of(log.at("transactions")), ids) << query;
    EXPECT_EQ(log.at("page"), page) << query;
    EXPECT_EQ(log.at("totalCount"), 5) << query;
  }
  const auto first = service.get_json("/api/players/Veteran/profile?goldLogPage=1&goldLogPageSize=1");
  // Fields missing from the stored entry come back filled in, boostAmount as 0 and eventName as
  // null.
  EXPECT_EQ(first.at("goldLog").at("transactions").at(0),
            json::parse(R"({"id":5,"totalAmount":50,"boostAmount":0,"sourceType":1,"sourceName":"Match",
                            "eventName":null,"createdAt":"2024-01-05T00:00:00Z"})"));
  // Pages start at 1, so page 0 is a 400, while an unknown player is a 404.
  EXPECT_EQ(service.get("/api/players/Veteran/profile?goldLogPage=0")->status, 400);
  EXPECT_EQ(service.get("/api/players/Nobody/profile")->status, 404);
}

TEST_F(CommunityServerTest, ItemsNeedAValidBearerTokenAndChargeTheAccount) {
  Service service(data_, folder_.path());
  const auto session = service.post_json("/api/authentication/login",
                                         {{"email", "veteran@example.test"}, {"password", password}});
  const auto token = session.at("token").get<std::string>();

  // Tokens the service must not take: none, malformed, expired, signed with another key, tampered with.
  const auto now = community::now_seconds();
  // The claims have the same shape as the service's own, so between accepted and refused tokens
  // only exp and the key differ.
  const json claims = {{"accountId", 1}, {"username", "Veteran"}, {"email", "veteran@example.test"}};
  auto expired = claims;
  expired["exp"] = now - 1;
  auto valid = claims;
  valid["exp"] = now + 60;
  auto tampered = token;
  // Flips the low bit of the third character after the first dot, inside the payload (for example
  // 'e' becomes 'd'), so the signature no longer matches.
  tampered[tampered.find('.') + 3] ^= 1;
  // The empty string stands for no token, and not.a-token has dots but no valid parts; each entry
  // must be a 401 on both paths.
  const std::vector<std::string> refused_tokens = {
      "",
      "not.a-token",
      community::sign_token(expired, signing_key),
      community::sign_token(valid, "another key of the same length as the real one"),
      tampered,
  };
  for (const auto& refused : refused_tokens) {
    for (const std::string path : {"/api/items/gold", "/api/items/stored"}) {
      const auto response = service.get(path, refused);
      ASSERT_TRUE(response);
      EXPECT_EQ(response->status, 401) << path << " with " << refused;
    }
  }
  // This token was signed here and never issued by the service, so acceptance rests on the key and
  // exp alone.
  EXPECT_EQ(service.get_json("/api/items/gold", community::sign_token(valid, signing_key)), 120)
      << "a token of the service's key is good until its exp";

  EXPECT_EQ(service.get_json("/api/items/gold", token), 120);
  EXPECT_EQ(ids_of(service.get_json("/api/items/stored", token)), std::vector<int>{7});
  EXPECT_EQ(service.get_json("/api/items/active", token), json::array());

  const json built = {{"type", 3}, {"color", 1}, {"passive", 4}, {"active", 1}, {"isRandom", false}};
  // A built item costs 100 gold, taking the balance from 120 to 20, and the new item joins stored
  // item 7.
  const auto item = service.post_json("/api/items/generate", built, token);
  EXPECT_EQ(item.at("type"), 3);
  EXPECT_EQ(item.at("passive"), 4);
  EXPECT_EQ(service.get_json("/api/items/gold", token), 20);
  EXPECT_EQ(ids_of(service.get_json("/api/items/stored", token)),
            (std::vector<int>{7, item.at("id").get<int>()}));

  const std::vector<std::pair<json, std::string>> refused_items = {
      {{{"type", 4}, {"color", 4}, {"passive", 5}, {"active", 6}, {"isRandom", false}}, "INVALID_ITEM"},
      {{{"type", 9}, {"color", 1}, {"passive", 1}, {"active", 1}, {"isRandom", false}}, "INVALID_ITEM"},
      {built, "NOT_ENOUGH_GOLD"},
  };
  // The same build repeated with 20 gold left is short of 100, giving NOT_ENOUGH_GOLD, while the
  // first two bodies carry values the shop refuses as INVALID_ITEM.
  for (const auto& [body, code] : refused_items) {
    const auto response = service.post("/api/items/generate", body, token);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 400) << body.dump();
    EXPECT_EQ(json::parse(response->body).at("code"), code) << body.dump();
  }

  const auto id = std::to_string(item.at("id").get<int>());
  // Activating moves the item into the active list with an expiry, and salvaging it while active
  // answers 404.
  service.post_json("/api/items/activate/" + id, json::object(), token);
  const auto active = service.get_json("/api/items/active", token);
  ASSERT_EQ(ids_of(active), std::vector<int>{std::stoi(id)});
  EXPECT_TRUE(active.at(0).contains("expiresAt"));
  EXPECT_EQ(service.post("/api/items/salvage/" + id, json::object(), token)->status, 404)
      << "it is active now";
  service.post_json("/api/items/delete-active/" + id, json::object(), token);
  EXPECT_EQ(service.get_json("/api/items/active", token), json::array());

  // Salvaging item 7 pays 40 (20 to 60), and a random item then costs 50 (60 to 10). Stored now
  // holds only the random item: 7 was salvaged, and the built item left stored when activated and
  // was then deleted.
  service.post_json("/api/items/salvage/7", json::object(), token);
  EXPECT_EQ(service.get_json("/api/items/gold", token), 60);
  const auto random = service.post_json(
      "/api/items/generate", {{"type", 1}, {"color", 1}, {"passive", 1}, {"active", 1}, {"isRandom", true}},
      token);
  EXPECT_EQ(service.get_json("/api/items/gold", token), 10);
  EXPECT_EQ(ids_of(service.get_json("/api/items/stored", token)),
            std::vector<int>{random.at("id").get<int>()});
  EXPECT_EQ(service.post("/api/items/activate/999", json::object(), token)->status, 404);
  // Item 7 no longer exists, yet the answer is 401 rather than 404, so the missing token is
  // refused before the id is looked up.
  EXPECT_EQ(service.post("/api/items/activate/7", json::object())->status, 401);
}

}  // namespace
}  // namespace korvash
