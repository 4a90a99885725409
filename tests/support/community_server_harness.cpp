/*
 * Runs the community server program as a child process that serves a data folder, takes its base
 * address from the first line it prints, and talks to it over HTTP through an httplib client. Mail
 * the server drops into the outbox folder is searched for the newest link of a kind. The fixture's
 * SetUp writes a data folder of fixed news, tags, mods, packages, public files and three accounts
 * before each test, and the tests build the service themselves. Small helpers decode a token's
 * claims and list record ids.
 */
#include "support/community_server_harness.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "jwt.hpp"
#include "password_hash.hpp"

namespace korvash::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// An empty token adds no Authorization header, so the request goes out anonymous.
httplib::Headers bearer(const std::string& token) {
  httplib::Headers headers;
  if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
  return headers;
}

// A missing answer or a status other than 200 is a non-fatal test failure, yet the call still
// returns. Parsing runs with exceptions off, so a malformed body gives a discarded value rather
// than throwing, and no answer gives null.
json json_of_success(const std::string& path, const httplib::Result& response) {
  EXPECT_TRUE(response && response->status == 200)
      << path << ": " << (response ? response->body : "no answer");
  return response ? json::parse(response->body, nullptr, false) : json();
}

// The slug is the name with spaces turned into hyphens, so "amber fields" becomes "amber-fields".
// The single version's id is 100 plus the mod's id, so mod 3 gets version 103.
json mod_record(int id, std::string name, std::vector<int> tags, std::string created, std::int64_t downloads,
                bool pinned = false) {
  std::string slug = name;
  std::ranges::replace(slug, ' ', '-');
  return {{"id", id},
          {"slug", slug},
          {"name", name},
          {"author", "Maker " + std::to_string(id)},
          {"description", "About " + name},
          {"isPinned", pinned},
          {"createdAt", created},
          {"updatedAt", created},
          {"tagIds", tags},
          {"images", json::array()},
          {"versions",
           {{{"id", 100 + id},
             {"version", "1.0"},
             {"createdAt", created},
             {"downloadCount", downloads},
             {"package", "plain.k7z"}}}}};
}

// The first news item has no createdAt, and both items read the same Markdown file.
void write_data_folder(const fs::path& data, std::string_view password) {
  write_file(data / "news/first.md", "# First\n\nHello.");
  write_file(
      data / "news.json",
      json::array({{{"id", 2}, {"title", "Second"}, {"author", "Team"}, {"contentFile", "news/first.md"}},
                   {{"id", 1},
                    {"title", "First"},
                    {"author", "Team"},
                    {"createdAt", "2024-01-01T00:00:00Z"},
                    {"contentFile", "news/first.md"}}})
          .dump());
  write_file(data / "tags.json",
             json::array({{{"id", 1}, {"name", "Maps"}, {"color", "#4caf50"}, {"slug", "maps"}},
                          {{"id", 2}, {"name", "Sound"}, {"color", "#ffffff"}, {"slug", "sound"}}})
                 .dump());
  // The mods differ in creation order, download count, tag list, name case and pinning, and mods 3
  // and 5 tie at 300 downloads.
  auto mods = json::array({
      mod_record(1, "Marsh Crossing", {1}, "2024-03-01T00:00:00Z", 50),
      mod_record(2, "amber fields", {1, 2}, "2024-01-01T00:00:00Z", 500),
      mod_record(3, "Drums", {2}, "2024-02-01T00:00:00Z", 300),
      mod_record(4, "Pinned Tool", {}, "2023-01-01T00:00:00Z", 1, true),
      mod_record(5, "Clear Water", {}, "2024-04-01T00:00:00Z", 300),
  });
  // mods[4] is mod 5, whose description holds "MARSH" in capitals while mod 1 has "Marsh" in its
  // name.
  mods[4]["description"] = "Rivers and a quiet MARSH";
  // Mod 1 has two versions, pictures and a zipped package.
  mods[0]["images"] = {
      "/img/first.svg", "/img/second.svg", {{"url", "/img/first.svg"}, {"displayOrder", -1}}};
  // Mod 1's two versions are listed newest first. The newer one names "marsh 2", which is a folder
  // under packages holding two files, not a single file.
  mods[0]["versions"] = {{{"id", 11},
                          {"version", "2.0"},
                          {"gameVersion", "1.0.3"},
                          {"createdAt", "2024-05-01T00:00:00Z"},
                          {"changelog", "Better."},
                          {"downloadCount", 40},
                          {"package", "marsh 2"}},
                         {{"id", 10},
                          {"version", "1.0"},
                          {"createdAt", "2024-03-01T00:00:00Z"},
                          {"downloadCount", 10},
                          {"package", "plain.k7z"}}};
  write_file(data / "mods.json", mods.dump());
  write_file(data / "packages/plain.k7z", "a mod archive");
  write_file(data / "packages/marsh 2/marsh.k7z", "map archive");
  write_file(data / "packages/marsh 2/settings/marsh.xml", "<map/>");
  write_file(data / "public/img/first.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
  write_file(data / "public/img/second.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
  write_file(data / "public/img/icons/rune-icons/empty.png", "\x89PNG");
  write_file(data / "public/.hidden/secret.txt", "hidden");

  // Five gold log entries: entry i has amount i × 10 and day i after the fixed leading zero, so
  // entry 3 has 30 and day "03". The format stays valid only while i is a single digit.
  auto log = json::array();
  for (int i = 1; i <= 5; ++i) {
    log.push_back({{"id", i},
                   {"totalAmount", i * 10},
                   {"sourceType", 1},
                   {"sourceName", "Match"},
                   {"createdAt", fmt::format("2024-01-0{}T00:00:00Z", i)}});
  }
  // All three accounts take their hash from the fixture's password. Account 2's ban ends far in
  // the future, and account 3's ended long ago.
  write_file(
      data / "accounts.json",
      json::array({{{"accountId", 1},
                    {"username", "Veteran"},
                    {"email", "veteran@example.test"},
                    {"passwordHash", community::hash_password(password)},
                    {"verified", true},
                    {"gold", 120},
                    {"exp", 2000},
                    {"achievementPoints", 7},
                    {"goldLog", log},
                    {"storedItems", {{{"id", 7}, {"type", 1}, {"color", 1}, {"passive", 2}, {"active", 1}}}}},
                   {{"accountId", 2},
                    {"username", "Banned"},
                    {"email", "banned@example.test"},
                    {"passwordHash", community::hash_password(password)},
                    {"verified", true},
                    {"banReason", "Cheating"},
                    {"bannedUntil", "2999-01-01T00:00:00Z"}},
                   {{"accountId", 3},
                    {"username", "Pardoned"},
                    {"email", "pardoned@example.test"},
                    {"passwordHash", community::hash_password(password)},
                    {"verified", true},
                    {"banReason", "Spam"},
                    {"bannedUntil", "2001-01-01T00:00:00Z"}}})
          .dump());
}

}  // namespace

// The key file is written before the child starts, because the command line points at it.
// read_line blocks until the server prints its first line. A server that fails to start ends its
// output, which leaves base_ empty.
CommunityService::CommunityService(const fs::path& data, const fs::path& scratch,
                                   std::vector<std::string> extra)
    : outbox_(scratch / "outbox") {
  write_file(scratch / "key", signing_key);
  std::vector<std::string> arguments = {
      KORVASH_COMMUNITY_SERVER,  "serve", data.string(), "--outbox", outbox_.string(), "--signing-key-file",
      (scratch / "key").string()};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  process_ = std::make_unique<ChildProcess>(arguments);
  base_ = process_->read_line();
  client_ = std::make_unique<httplib::Client>(base_);
  // Password hashing is slow on purpose; under sanitizers and a busy machine it is slower still.
  client_->set_read_timeout(std::chrono::seconds(120));
}

httplib::Result CommunityService::get(const std::string& path, const std::string& token) {
  return client_->Get(path.c_str(), bearer(token));
}

httplib::Result CommunityService::post(const std::string& path, const json& body, const std::string& token) {
  return client_->Post(path.c_str(), bearer(token), body.dump(), "application/json");
}

json CommunityService::get_json(const std::string& path, const std::string& token) {
  return json_of_success(path, get(path, token));
}

json CommunityService::post_json(const std::string& path, const json& body, const std::string& token) {
  return json_of_success(path, post(path, body, token));
}

// A file counts when its name contains `kind` and its text starts with the "To:" line for `email`.
// Among those, the greatest name wins. An outbox that cannot be read yields no entries, and so an
// empty result.
std::string CommunityService::mailed_link(const std::string& email, const std::string& kind) const {
  std::string newest;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(outbox_, error)) {
    const auto name = entry.path().filename().string();
    if (name.find(kind) == std::string::npos || name < newest) continue;
    if (read_file(entry.path()).find("To: " + email + "\n") == 0) newest = name;
  }
  if (newest.empty()) return {};
  const auto text = read_file(outbox_ / newest);
  // The line after "Link: " loses base_.size() characters from the front and ends at its line
  // break, leaving only the path and query.
  const auto link = text.substr(text.find("Link: ") + 6);
  return link.substr(base_.size(), link.find('\n') - base_.size());
}

// The middle segment between the first and last dots is base64url-decoded and parsed as JSON, so
// "h.p.s" yields the JSON in "p".
json claims_of(const std::string& token) {
  const auto first = token.find('.');
  return json::parse(*community::from_base64url(token.substr(first + 1, token.rfind('.') - first - 1)));
}

// at() throws when an item has no "id".
std::vector<int> ids_of(const json& items) {
  std::vector<int> ids;
  for (const auto& item : items) ids.push_back(item.at("id").get<int>());
  return ids;
}

// Each test gets a fresh data folder inside its own temporary folder.
void CommunityServerTest::SetUp() {
  write_data_folder(data_, password);
}

}  // namespace korvash::testing
