/*
 * Runs the community server's mod catalogue end to end over HTTP, on the fixture's data folder,
 * and reads its answers as JSON. The listing test drives /api/mods through paging, sorting, tag
 * filters and search, then checks that bad parameters are refused. The detail test follows each
 * picture and package link a mod detail names, and opens the zipped package with libarchive. It
 * then reads the detail again to see which downloads were counted.
 */
#include <archive.h>
#include <archive_entry.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/community_server_harness.hpp"
#include "utils/archive/archive_reader.hpp"

namespace korvash {
namespace {

using nlohmann::json;
using testing::CommunityServerTest;
using ::testing::ElementsAre;
using testing::ids_of;

// The names of the entries of a zip package.
std::vector<std::string> zip_entries(const std::string& bytes) {
  // Only the zip format is enabled, so a body in any other archive format yields no entries.
  ArchiveReader reader(archive_read_new());
  archive_read_support_format_zip(reader.get());
  std::vector<std::string> names;
  // A body that cannot be opened as a zip gives an empty list, which the ElementsAre check then
  // reports as a mismatch.
  if (archive_read_open_memory(reader.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) return names;
  archive_entry* entry = nullptr;
  // Names come back in archive order, and reading stops at the last entry or at the first header
  // error.
  while (archive_read_next_header(reader.get(), &entry) == ARCHIVE_OK)
    names.emplace_back(archive_entry_pathname(entry));
  return names;
}

TEST_F(CommunityServerTest, CatalogueListsPagesSortsFiltersAndSearches) {
  Service service(data_, folder_.path());
  struct Case {
    std::string query;
    std::vector<int> ids;
    int total;
  };
  // Pinned mods come first in every order; ties go by id.
  const std::vector<Case> cases = {
      {"", {4, 2, 3, 5, 1}, 5},
      {"?page=1&pageSize=24&sortBy=downloads&sortDesc=false", {4, 1, 3, 5, 2}, 5},
      {"?sortBy=name&sortDesc=false", {4, 2, 5, 3, 1}, 5},
      {"?sortBy=createdAt&sortDesc=true", {4, 5, 1, 3, 2}, 5},
      {"?sortBy=updatedAt&sortDesc=false&page=2&pageSize=2", {3, 1}, 5},
      {"?page=3&pageSize=2", {1}, 5},
      {"?page=9&pageSize=2", {}, 5},
      {"?tagIds=1", {2, 1}, 2},
      {"?tagIds=1&tagIds=2", {2}, 1},
      {"?tagIds=2&tagIds=1", {2}, 1},
      {"?search=marsh", {5, 1}, 2},
      {"?search=MAKER%204", {4}, 1},
      {"?search=marsh&tagIds=1", {1}, 1},
      {"?search=nothing%20like%20it", {}, 0},
  };
  // Each case checks the ids of one page in order and the count of all matches. That count stays 5
  // for pages past the end (page 9 of size 2 is empty) and drops under filters. The two tagIds
  // cases give the same single mod whatever the order, so a mod must carry every tag asked for.
  // The %20 decodes to a space, so MAKER 4 is searched as two words.
  for (const auto& [query, ids, total] : cases) {
    const auto page = service.get_json("/api/mods" + query);
    EXPECT_EQ(ids_of(page.at("items")), ids) << query;
    EXPECT_EQ(page.at("totalCount"), total) << query;
  }
  // Each malformed parameter is a 400 rather than a fallback: an unknown sort key, a sortDesc such
  // as yes, page 0 since pages start at 1, a page size above the limit, and a tag given by slug
  // instead of id.
  for (const std::string query :
       {"?sortBy=rating", "?sortDesc=yes", "?page=0", "?pageSize=10001", "?tagIds=maps"}) {
    const auto response = service.get("/api/mods" + query);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 400) << query;
  }

  // The tag filter and the search together leave one mod, so at(0) is its summary. The summary
  // carries derived fields and tags expanded from ids into full records, and primaryImageUrl is
  // JSON null rather than absent.
  const auto item = service.get_json("/api/mods?tagIds=2&search=amber").at("items").at(0);
  EXPECT_EQ(item.at("latestVersion"), "1.0");
  EXPECT_EQ(item.at("totalDownloads"), 500);
  EXPECT_EQ(item.at("primaryImageUrl"), nullptr);
  EXPECT_FALSE(item.at("isPinned").get<bool>());
  EXPECT_EQ(item.at("tags"), json::parse(R"([{"id":1,"name":"Maps","color":"#4caf50","slug":"maps"},
                                             {"id":2,"name":"Sound","color":"#ffffff","slug":"sound"}])"));
}

TEST_F(CommunityServerTest, ModDetailNamesItsPicturesAndPackagesWhichAreServedAndCounted) {
  Service service(data_, folder_.path());
  const auto detail = service.get_json("/api/mods/1");
  EXPECT_EQ(detail.at("slug"), "Marsh-Crossing");
  EXPECT_EQ(detail.at("description"), "About Marsh Crossing");
  EXPECT_EQ(detail.at("createdAt"), "2024-03-01T00:00:00Z");
  // The picture with the lowest display order is the primary one, wherever it is listed.
  EXPECT_EQ(detail.at("primaryImageUrl"), "/img/first.svg");
  // The second entry's display order equals its index, 1, while the third keeps -1, the lowest,
  // which is why its URL is the primary one.
  ASSERT_EQ(detail.at("images").size(), 3u);
  EXPECT_EQ(detail.at("images").at(1).at("imageUrl"), "/img/second.svg");
  EXPECT_EQ(detail.at("images").at(1).at("displayOrder"), 1);
  EXPECT_EQ(detail.at("images").at(2).at("displayOrder"), -1);
  for (const auto& image : detail.at("images")) {
    const auto picture = service.get(image.at("imageUrl"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/svg+xml");
  }

  const auto& versions = detail.at("versions");
  // Versions come newest first and only the first is marked latest. The older one omits
  // gameVersion and changelog instead of sending them empty.
  ASSERT_EQ(ids_of(versions), (std::vector<int>{11, 10}));
  EXPECT_TRUE(versions[0].at("isLatest").get<bool>());
  EXPECT_FALSE(versions[1].at("isLatest").get<bool>());
  EXPECT_EQ(versions[0].at("gameVersion"), "1.0.3");
  EXPECT_EQ(versions[0].at("changelog"), "Better.");
  EXPECT_FALSE(versions[1].contains("gameVersion"));
  EXPECT_FALSE(versions[1].contains("changelog"));
  // The zipped package gets a .zip name. Its download URL is relative with no leading slash, holds
  // the version id and percent-encodes the space, so the test prepends the slash itself.
  EXPECT_EQ(versions[0].at("fileName"), "marsh 2.zip");
  EXPECT_EQ(versions[0].at("downloadUrl"), "packages/11/marsh%202.zip");
  EXPECT_EQ(versions[1].at("fileName"), "plain.k7z");

  const auto zipped = service.get("/" + versions[0].at("downloadUrl").get<std::string>());
  ASSERT_TRUE(zipped);
  EXPECT_EQ(zipped->status, 200);
  EXPECT_EQ(zipped->body.size(), versions[0].at("fileSize").get<std::size_t>());
  EXPECT_THAT(zip_entries(zipped->body), ElementsAre("marsh.k7z", "settings/marsh.xml"));
  const auto plain = service.get("/" + versions[1].at("downloadUrl").get<std::string>());
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->body, "a mod archive");
  EXPECT_EQ(service.client().Head(("/" + versions[1].at("downloadUrl").get<std::string>()).c_str())->status,
            200);

  // The two GETs count; the HEAD does not.
  const auto counted = service.get_json("/api/mods/1");
  // Each version rose by exactly one from its GET, to 41 and 11, and totalDownloads is their sum:
  // 41 + 11 = 52.
  EXPECT_EQ(counted.at("versions").at(0).at("downloadCount"), 41);
  EXPECT_EQ(counted.at("versions").at(1).at("downloadCount"), 11);
  EXPECT_EQ(counted.at("totalDownloads"), 52);

  // Each path must be a plain 404: an unknown or non-numeric mod id, a wrong file name or unknown
  // version under packages, a missing picture, a dot folder, and a path whose percent-encoded dots
  // would climb out of the picture folder toward mods.json.
  for (const std::string path :
       {"/api/mods/99", "/api/mods/first", "/packages/11/other.zip", "/packages/99/plain.k7z",
        "/img/missing.svg", "/.hidden/secret.txt", "/img/%2E%2E/%2E%2E/mods.json"}) {
    const auto response = service.get(path);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 404) << path;
  }
}

}  // namespace
}  // namespace korvash
