/*
 * Runs the server on the demo data folder named by KORVASH_COMMUNITY_DEMO and checks that the
 * folder is complete for the launcher. It needs enough mods and news to page through, and every
 * picture and package each mod detail names served at its stated size. It also checks the tag slug
 * and colour the launcher relies on, the rune icon pictures, and one good and one banned demo
 * login. Mails go to the scratch outbox, so the demo folder itself must stay free of one.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "support/community_server_harness.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::CommunityServerTest;
using ::testing::StartsWith;

TEST_F(CommunityServerTest, DemoDataServesEveryPictureAndPackageItNames) {
  const fs::path demo = KORVASH_COMMUNITY_DEMO;
  Service service(demo, folder_.path());
  // A page size of 100 fetches the catalogue in a single request, and the loop below walks that
  // page only.
  const auto catalogue = service.get_json("/api/mods?page=1&pageSize=100");
  ASSERT_GE(catalogue.at("items").size(), 60u) << "enough mods for a few pages of the browser";
  std::set<std::string> slugs;
  std::set<std::string> colours;
  // Keys on each package's bytes and collects the file names that served them, so two versions
  // with identical content land under one key.
  std::map<std::string, std::vector<std::string>> packages_by_content;
  for (const auto& mod : catalogue.at("items")) {
    for (const auto& tag : mod.at("tags")) {
      slugs.insert(tag.at("slug"));
      colours.insert(tag.at("color"));
    }
    const auto detail = service.get_json("/api/mods/" + std::to_string(mod.at("id").get<int>()));
    for (const auto& image : detail.at("images")) {
      EXPECT_EQ(service.get(image.at("imageUrl"))->status, 200) << image.at("imageUrl");
    }
    for (const auto& version : detail.at("versions")) {
      const auto package = service.get("/" + version.at("downloadUrl").get<std::string>());
      ASSERT_TRUE(package);
      EXPECT_EQ(package->status, 200) << version.at("downloadUrl");
      EXPECT_EQ(package->body.size(), version.at("fileSize").get<std::size_t>());
      packages_by_content[package->body].push_back(version.at("fileName"));
    }
  }
  EXPECT_TRUE(slugs.contains("maps"));
  EXPECT_TRUE(colours.contains("#ffffff"));
  // Passes as soon as any one body was served for two or more versions.
  EXPECT_TRUE(std::ranges::any_of(packages_by_content, [](const auto& entry) {
    return entry.second.size() > 1;
  })) << "one package duplicates another, for the launcher's duplicate check";
  EXPECT_GT(service.get_json("/api/news").at("items").size(), 4u)
      << "enough news for more than one page of cards";

  // Every item picture the launcher layers, and the builder's row pictures.
  std::vector<std::string> pictures = {"vault_empty.png", "empty.png"};
  // The list grows to 31 names: 2 fixed, 4 item types, 3 backgrounds, then 5 passives and 6
  // actives, each under its folder and again as a bare file name.
  for (const auto* name : {"ring", "amulet", "jewel", "rune"})
    pictures.push_back(fmt::format("types/object_{}.png", name));
  for (const auto* name : {"red", "blue", "white"}) pictures.push_back(fmt::format("regen/bg_{}.png", name));
  for (const auto* name : {"dolphin", "beaver", "armadillo", "bear", "rabbit"}) {
    pictures.push_back(fmt::format("passives/animal_{}.png", name));
    pictures.push_back(fmt::format("{}.png", name));
  }
  for (const auto* name : {"lungs", "heart", "shield", "feet", "brain", "dagger"}) {
    pictures.push_back(fmt::format("actives/effected_{}.png", name));
    pictures.push_back(fmt::format("{}.png", name));
  }
  for (const auto& picture : pictures) {
    const auto response = service.get("/img/icons/rune-icons/" + picture);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200) << picture;
    // Requiring the PNG signature at the start, not just a 200, catches a wrong file or an error
    // page served under that path.
    EXPECT_THAT(response->body, StartsWith("\x89PNG")) << picture;
  }

  const auto login = [&](const std::string& email) {
    return service.post("/api/authentication/login", {{"email", email}, {"password", "Ember-Trail-42"}});
  };
  // Both demo accounts share one password. The banned one gets a 400 with the ban code rather than
  // the 401 of bad credentials.
  EXPECT_EQ(login("ashwalker@demo.korvash.test")->status, 200);
  const auto banned = login("grimtusk@demo.korvash.test");
  EXPECT_EQ(banned->status, 400);
  EXPECT_EQ(json::parse(banned->body).at("code"), "ACCOUNT_BANNED");
  EXPECT_FALSE(fs::exists(demo / "outbox")) << "the mails went to --outbox";
}

}  // namespace
}  // namespace korvash
