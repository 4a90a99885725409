/*
 * Runs the community server binary end to end, as the launcher uses it. A Service starts the
 * program on loopback with a test signing key and a scratch outbox, and the tests talk to it over
 * HTTP with httplib. Before each test the fixture writes a small data folder whose news, tags,
 * mods, packages, pictures and accounts are all known. This lets expected orders, counts and gold
 * balances be traced by hand. Helpers decode token claims, collect ids, list zip entries and pick
 * links out of mails written to the outbox.
 */
#include <archive.h>
#include <archive_entry.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "account_book.hpp"
#include "jwt.hpp"
#include "password_hash.hpp"
#include "support/child_process.hpp"
#include "support/temp_folder.hpp"
#include "time_text.hpp"
#include "utils/archive/archive_reader.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::read_file;
using testing::run_program;
using ::testing::StartsWith;
using testing::write_file;

// Longer than the 32 bytes the server demands of a key; tests also sign their own tokens with it
// to check what the service accepts.
constexpr std::string_view signing_key = "a signing key of the tests, long enough for HS256";
// Every account in the data folder is hashed from this password, and registrations reuse it.
constexpr std::string_view password = "Sturdy-Pass1";

// The service as the launcher meets it: the program on loopback, read and written over HTTP.
class Service {
 public:
  // Writes the signing key into the scratch folder and starts the server with --outbox and
  // --signing-key-file pointing there. It then reads the first line the program prints as its base
  // URL; the client can only be built once that line is known.
  Service(const fs::path& data, const fs::path& scratch, std::vector<std::string> extra = {})
      : outbox_(scratch / "outbox") {
    write_file(scratch / "key", signing_key);
    std::vector<std::string> arguments = {
        KORVASH_COMMUNITY_SERVER,  "serve", data.string(), "--outbox", outbox_.string(), "--signing-key-file",
        (scratch / "key").string()};
    // Extra options go after the fixed ones, so tests can add repeatable options such as --fail or
    // the launcher options.
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    process_ = std::make_unique<testing::ChildProcess>(arguments);
    base_ = process_->read_line();
    client_ = std::make_unique<httplib::Client>(base_);
    // Password hashing is slow on purpose; under sanitizers and a busy machine it is slower still.
    client_->set_read_timeout(std::chrono::seconds(120));
  }

  const std::string& base() const { return base_; }
  httplib::Client& client() { return *client_; }

  // An empty token sends no Authorization header at all, which is how tests make an anonymous
  // request.
  httplib::Result get(const std::string& path, const std::string& token = {}) {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    return client_->Get(path.c_str(), headers);
  }
  httplib::Result post(const std::string& path, const json& body, const std::string& token = {}) {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    // Bodies always go out as JSON with that content type; tests needing another type or a
    // malformed body call client() directly.
    return client_->Post(path.c_str(), headers, body.dump(), "application/json");
  }

  // The JSON answer of a request that must succeed.
  json get_json(const std::string& path, const std::string& token = {}) {
    // A bad status is a non-fatal expectation, so the test goes on. Parsing without exceptions
    // gives a discarded value for invalid JSON, and the result is null when no answer came.
    const auto response = get(path, token);
    EXPECT_TRUE(response && response->status == 200)
        << path << ": " << (response ? response->body : "no answer");
    return response ? json::parse(response->body, nullptr, false) : json();
  }
  json post_json(const std::string& path, const json& body, const std::string& token = {}) {
    const auto response = post(path, body, token);
    EXPECT_TRUE(response && response->status == 200)
        << path << ": " << (response ? response->body : "no answer");
    return response ? json::parse(response->body, nullptr, false) : json();
  }

  // The path and query of the link in the newest mail to `email` of the kind, empty when there is none.
  std::string mailed_link(const std::string& email, const std::string& kind) const {
    // Scans the outbox for files whose name contains the kind and whose text starts with a To line
    // for exactly this address, keeping the lexically greatest such name as the newest. A missing
    // outbox only sets the error code and yields no entries.
    std::string newest;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(outbox_, error)) {
      const auto name = entry.path().filename().string();
      // Skipping names below the current best leaves the greatest matching name whatever order the
      // directory is read in.
      if (name.find(kind) == std::string::npos || name < newest) continue;
      if (read_file(entry.path()).find("To: " + email + "\n") == 0) newest = name;
    }
    if (newest.empty()) return {};
    const auto text = read_file(outbox_ / newest);
    // Cuts from just after Link: to the end of that line and drops the base-URL prefix, leaving a
    // path with its query such as /verify-email?token=....
    const auto link = text.substr(text.find("Link: ") + 6);
    return link.substr(base_.size(), link.find('\n') - base_.size());
  }

 private:
  // Declared before the other members, so its initializer runs first; the constructor body relies
  // on it.
  fs::path outbox_;
  std::unique_ptr<testing::ChildProcess> process_;
  std::string base_;
  // Declared last, so it is destroyed first, before the child process goes.
  std::unique_ptr<httplib::Client> client_;
};

json claims_of(const std::string& token) {
  // A token is three dot-separated parts, and the claims are the middle one. For a.bc.d, first is
  // 1 and rfind gives 4, so substr(2, 2) takes bc, which is base64url-decoded and parsed as JSON.
  const auto first = token.find('.');
  return json::parse(*community::from_base64url(token.substr(first + 1, token.rfind('.') - first - 1)));
}

std::vector<int> ids_of(const json& items) {
  std::vector<int> ids;
  // at() throws for an element without an id, failing the test at that point.
  for (const auto& item : items) ids.push_back(item.at("id").get<int>());
  return ids;
}

// The names of the entries of a zip package.
std::vector<std::string> zip_entries(const std::string& bytes) {
  ArchiveReader reader(archive_read_new());
  // Only zip is enabled, so any other archive format yields no entries.
  archive_read_support_format_zip(reader.get());
  std::vector<std::string> names;
  // A body that cannot be opened returns an empty list, which a following ElementsAre reports as a
  // mismatch.
  if (archive_read_open_memory(reader.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) return names;
  archive_entry* entry = nullptr;
  // Names come in archive order; the loop ends at the last entry or at the first read error.
  while (archive_read_next_header(reader.get(), &entry) == ARCHIVE_OK)
    names.emplace_back(archive_entry_pathname(entry));
  return names;
}

json mod_record(int id, std::string name, std::vector<int> tags, std::string created, std::int64_t downloads,
                bool pinned = false) {
  // The slug is the name with each space turned into a hyphen, so Marsh Crossing becomes
  // Marsh-Crossing.
  std::string slug = name;
  std::ranges::replace(slug, ' ', '-');
  // Every mod gets author Maker <id>, description About <name>, no pictures and updatedAt equal to
  // createdAt. It also gets one version 1.0 with id 100 + id, whose package is plain.k7z.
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

// A small data folder whose every value the tests know.
void write_data_folder(const fs::path& data) {
  // Both news entries share this markdown file; id 2 is listed first and has no createdAt.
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
  // Downloads by mod: 1 Marsh Crossing 50 across its two versions, 2 amber fields 500, 3 Drums
  // 300, 4 Pinned Tool 1 and pinned, 5 Clear Water 300. Created from oldest to newest: 4, 2, 3, 1,
  // 5.
  auto mods = json::array({
      mod_record(1, "Marsh Crossing", {1}, "2024-03-01T00:00:00Z", 50),
      mod_record(2, "amber fields", {1, 2}, "2024-01-01T00:00:00Z", 500),
      mod_record(3, "Drums", {2}, "2024-02-01T00:00:00Z", 300),
      mod_record(4, "Pinned Tool", {}, "2023-01-01T00:00:00Z", 1, true),
      mod_record(5, "Clear Water", {}, "2024-04-01T00:00:00Z", 300),
  });
  // mods[4] is mod 5; its description holds MARSH in capitals, so a search for marsh finds it by
  // description regardless of case.
  mods[4]["description"] = "Rivers and a quiet MARSH";
  // Mod 1 has two versions, pictures and a zipped package.
  mods[0]["images"] = {
      "/img/first.svg", "/img/second.svg", {{"url", "/img/first.svg"}, {"displayOrder", -1}}};
  // Version 11 is the newer, latest one, and its package names a folder, which the server serves
  // zipped as marsh 2.zip. Version 10 leaves out gameVersion and changelog, so the detail omits
  // them.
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
  // Package names resolve under packages: a plain file is served as written, and a folder is
  // zipped with its inner paths such as settings/marsh.xml.
  write_file(data / "packages/plain.k7z", "a mod archive");
  write_file(data / "packages/marsh 2/marsh.k7z", "map archive");
  write_file(data / "packages/marsh 2/settings/marsh.xml", "<map/>");
  write_file(data / "public/img/first.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
  write_file(data / "public/img/second.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
  write_file(data / "public/img/icons/rune-icons/empty.png", "\x89PNG");
  // A file inside a dot folder under public, which the detail test expects to answer 404.
  write_file(data / "public/.hidden/secret.txt", "hidden");

  auto log = json::array();
  // Five gold log entries: id i is worth i * 10 gold, one per day, id 5 newest. The single-digit
  // day in the format holds only while i stays below 10.
  for (int i = 1; i <= 5; ++i) {
    log.push_back({{"id", i},
                   {"totalAmount", i * 10},
                   {"sourceType", 1},
                   {"sourceName", "Match"},
                   {"createdAt", fmt::format("2024-01-0{}T00:00:00Z", i)}});
  }
  // Veteran starts with 120 gold and stored item 7. Banned's ban ends far in the future and
  // Pardoned's has already ended, which is why only Banned is refused at sign-in.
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

class CommunityServerTest : public ::testing::Test {
 protected:
  // Runs before each test body, so every server a test starts reads the folder written here.
  void SetUp() override { write_data_folder(data_); }

  testing::TempFolder folder_;
  // Declared after folder_, so folder_ is already built when this initializer runs; swapping the
  // two declarations would use an unconstructed folder.
  fs::path data_ = folder_ / "data";
};

TEST_F(CommunityServerTest, RegisteredAccountIsVerifiedThroughTheMailedLinkThenSignsInAndRefreshes) {
  // A 600-second token lifetime, so the claims below can be checked for exp - iat = 600.
  Service service(data_, folder_.path(), {"--token-lifetime", "600"});
  ASSERT_THAT(service.base(), StartsWith("http://127.0.0.1:"));
  const std::string email = "newcomer@example.test";
  const json registration = {
      {"username", "New_comer-1"}, {"email", email}, {"password", password}, {"referralCode", "veteran"}};
  const auto registered = service.post("/api/authentication/register", registration);
  ASSERT_TRUE(registered);
  EXPECT_EQ(registered->status, 200) << registered->body;
  // Name lookups ignore case: new_COMER-1 finds New_comer-1, while an unknown name reports false.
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
  // Against the account just registered, the same name or address in another case is a 409
  // conflict. A weak password, a space in the name, a malformed address, an unknown referral code
  // or a missing password is a 400.
  for (const auto& [body, status] : refused) {
    const auto response = service.post("/api/authentication/register", body);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, status) << body.dump();
  }

  const json credentials = {{"email", email}, {"password", password}};
  const auto unverified = service.post("/api/authentication/login", credentials);
  ASSERT_TRUE(unverified);
  // Signing in before verification is a 400 with EMAIL_NOT_VERIFIED rather than a 401, so the
  // password itself was right.
  EXPECT_EQ(unverified->status, 400);
  EXPECT_EQ(json::parse(unverified->body).at("code"), "EMAIL_NOT_VERIFIED");

  // A second mail carries a second link; either one verifies, once.
  const auto first_link = service.mailed_link(email, "verify-email");
  ASSERT_THAT(first_link, StartsWith("/verify-email?token="));
  // Resending writes a new mail, which mailed_link then picks as the newest, so second_link comes
  // from it.
  service.post_json("/api/authentication/resend-verification", {{"email", email}});
  const auto second_link = service.mailed_link(email, "verify-email");
  EXPECT_NE(second_link, first_link);
  const auto verified = service.get(second_link);
  ASSERT_TRUE(verified);
  EXPECT_EQ(verified->status, 200);
  EXPECT_THAT(verified->body, HasSubstr("New_comer-1"));
  // The page names the account it verified, and a second visit to the same link is a 400.
  EXPECT_EQ(service.get(second_link)->status, 400);
  EXPECT_EQ(service.get(first_link)->status, 400) << "verifying uses up every link of the account";

  const auto session = service.post_json("/api/authentication/login", credentials);
  const auto token = session.at("token").get<std::string>();
  const auto claims = claims_of(token);
  EXPECT_EQ(claims.at("email"), email);
  EXPECT_EQ(claims.at("username"), "New_comer-1");
  EXPECT_TRUE(claims.at("accountId").is_number_integer());
  // exp - iat equals the 600 seconds given on the command line.
  EXPECT_EQ(claims.at("exp").get<std::int64_t>() - claims.at("iat").get<std::int64_t>(), 600);
  // A freshly verified account starts with community::welcome_gold.
  EXPECT_EQ(service.get_json("/api/items/gold", token), community::welcome_gold);

  // The referrer was paid when the new account was verified.
  const auto referrer = service.get_json("/api/players/Veteran/profile?goldLogPage=1&goldLogPageSize=1");
  // A page size of 1 fetches only the newest entry of Veteran's log, the referral payment.
  EXPECT_EQ(referrer.at("goldLog").at("transactions").at(0).at("sourceType"), 5);
  EXPECT_EQ(referrer.at("goldLog").at("transactions").at(0).at("sourceName"), "New_comer-1");

  // Refresh tokens rotate: each is good for one refresh.
  const auto first_refresh = session.at("refreshToken").get<std::string>();
  const auto refreshed =
      service.post_json("/api/authentication/refresh-token", {{"refreshToken", first_refresh}});
  const auto second_refresh = refreshed.at("refreshToken").get<std::string>();
  // A refresh gives a new refresh token and a new access token for the same account.
  EXPECT_NE(second_refresh, first_refresh);
  EXPECT_EQ(claims_of(refreshed.at("token")).at("username"), "New_comer-1");
  const auto reused = service.post("/api/authentication/refresh-token", {{"refreshToken", first_refresh}});
  ASSERT_TRUE(reused);
  // The first refresh token was spent by the refresh above, so reusing it is a 401.
  EXPECT_EQ(reused->status, 401);
  // The rotated token still works once; post_json fails the test if it does not.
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
  const std::vector<Case> cases = {
      {"veteran@example.test", "Wrong-Pass1", 401, "INVALID_CREDENTIALS"},
      {"nobody@example.test", std::string(password), 401, "INVALID_CREDENTIALS"},
      {"banned@example.test", "Wrong-Pass1", 401, "INVALID_CREDENTIALS"},
      {"banned@example.test", std::string(password), 400, "ACCOUNT_BANNED"},
      {"VETERAN@example.test", std::string(password), 200, ""},
      {"pardoned@example.test", std::string(password), 200, "" /* the ban is over */},
  };
  // A wrong password and an unknown address give the same 401 and code. A banned account with a
  // wrong password also gets 401, so the ban only shows once the password is right. Addresses
  // match in any case, and Pardoned's ban has ended.
  for (const auto& [email, attempt, status, code] : cases) {
    const auto response =
        service.post("/api/authentication/login", {{"email", email}, {"password", attempt}});
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, status) << email;
    // Successful cases carry an empty code and skip the body check.
    if (!code.empty()) {
      EXPECT_EQ(json::parse(response->body).at("code"), code) << email;
    }
  }
  const auto banned = json::parse(
      service.post("/api/authentication/login", {{"email", "banned@example.test"}, {"password", password}})
          ->body);
  // The ban answer carries the reason and end of the ban from Banned's account record.
  EXPECT_EQ(banned.at("banReason"), "Cheating");
  EXPECT_EQ(banned.at("bannedUntil"), "2999-01-01T00:00:00Z");
  const auto malformed =
      service.client().Post("/api/authentication/login", "{\"email\":", "application/json");
  ASSERT_TRUE(malformed);
  EXPECT_EQ(malformed->status, 400);
}

TEST_F(CommunityServerTest, ItemsNeedAValidBearerTokenAndChargeTheAccount) {
  Service service(data_, folder_.path());
  const auto session = service.post_json("/api/authentication/login",
                                         {{"email", "veteran@example.test"}, {"password", password}});
  const auto token = session.at("token").get<std::string>();

  // Tokens the service must not take: none, malformed, expired, signed with another key, tampered with.
  const auto now = community::now_seconds();
  // The claims match the service's own shape, so between the tokens below only exp and the signing
  // key differ.
  const json claims = {{"accountId", 1}, {"username", "Veteran"}, {"email", "veteran@example.test"}};
  auto expired = claims;
  expired["exp"] = now - 1;
  auto valid = claims;
  valid["exp"] = now + 60;
  auto tampered = token;
  // Flips the low bit of the third character after the first dot, inside the payload (for example
  // 'e' becomes 'd'), so the signature no longer fits.
  tampered[tampered.find('.') + 3] ^= 1;
  // The empty token makes get send no Authorization header, and not.a-token has dots but no valid
  // parts; every one must be a 401 on both paths.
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
  // A token signed here was never issued by the service, so it is accepted on its key and exp
  // alone; Veteran's written balance is 120.
  EXPECT_EQ(service.get_json("/api/items/gold", community::sign_token(valid, signing_key)), 120)
      << "a token of the service's key is good until its exp";

  EXPECT_EQ(service.get_json("/api/items/gold", token), 120);
  EXPECT_EQ(ids_of(service.get_json("/api/items/stored", token)), std::vector<int>{7});
  EXPECT_EQ(service.get_json("/api/items/active", token), json::array());

  const json built = {{"type", 3}, {"color", 1}, {"passive", 4}, {"active", 1}, {"isRandom", false}};
  // The built item costs 100, taking the balance from 120 to 20, and it joins stored item 7.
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
  // Repeating the build with 20 gold left is short of 100, giving NOT_ENOUGH_GOLD; the other two
  // bodies carry values refused as INVALID_ITEM.
  for (const auto& [body, code] : refused_items) {
    const auto response = service.post("/api/items/generate", body, token);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 400) << body.dump();
    EXPECT_EQ(json::parse(response->body).at("code"), code) << body.dump();
  }

  const auto id = std::to_string(item.at("id").get<int>());
  // Activating moves the item to the active list with an expiry, after which salvaging it answers
  // 404.
  service.post_json("/api/items/activate/" + id, json::object(), token);
  const auto active = service.get_json("/api/items/active", token);
  ASSERT_EQ(ids_of(active), std::vector<int>{std::stoi(id)});
  EXPECT_TRUE(active.at(0).contains("expiresAt"));
  EXPECT_EQ(service.post("/api/items/salvage/" + id, json::object(), token)->status, 404)
      << "it is active now";
  service.post_json("/api/items/delete-active/" + id, json::object(), token);
  EXPECT_EQ(service.get_json("/api/items/active", token), json::array());

  // Salvaging item 7 pays 40 (20 to 60), and the random item then costs 50 (60 to 10). Stored ends
  // with only the random item, since 7 was salvaged and the built one was activated and then
  // deleted.
  service.post_json("/api/items/salvage/7", json::object(), token);
  EXPECT_EQ(service.get_json("/api/items/gold", token), 60);
  const auto random = service.post_json(
      "/api/items/generate", {{"type", 1}, {"color", 1}, {"passive", 1}, {"active", 1}, {"isRandom", true}},
      token);
  EXPECT_EQ(service.get_json("/api/items/gold", token), 10);
  EXPECT_EQ(ids_of(service.get_json("/api/items/stored", token)),
            std::vector<int>{random.at("id").get<int>()});
  EXPECT_EQ(service.post("/api/items/activate/999", json::object(), token)->status, 404);
  // Item 7 is gone, yet the answer is 401 rather than 404, so the missing token is refused first.
  EXPECT_EQ(service.post("/api/items/activate/7", json::object())->status, 401);
}

TEST_F(CommunityServerTest, PasswordResetThroughTheWebPagesEndsEverySession) {
  Service service(data_, folder_.path());
  const std::string email = "veteran@example.test";
  // Signs in first, so the refresh token from before the reset can be shown to stop working
  // afterwards.
  const auto session =
      service.post_json("/api/authentication/login", {{"email", email}, {"password", password}});

  const auto page = service.get("/forgot-password");
  ASSERT_TRUE(page);
  EXPECT_THAT(page->get_header_value("Content-Type"), StartsWith("text/html"));
  EXPECT_THAT(page->body, HasSubstr("<form method=\"post\" action=\"/forgot-password\">"));
  // An unknown address also gets 200, so the form does not reveal whether an account exists; only
  // the real address gets a mail, as the empty link below shows.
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
  // The token is everything after the first =, the value of the link's token parameter.
  const auto token = link.substr(link.find('=') + 1);

  const auto reset = [&](const std::string& chosen, const std::string& confirmed) {
    // Params makes httplib post a form body, as the reset page's form does.
    httplib::Params form = {{"token", token}, {"password", chosen}, {"confirm", confirmed}};
    return service.client().Post("/reset-password", form)->status;
  };
  // A mismatched confirmation and a weak password are 400 and leave the link usable. A matching
  // pair succeeds once, after which both posting the form and opening the link answer 400.
  EXPECT_EQ(reset("New-Secret9", "New-Secret8"), 400);
  EXPECT_EQ(reset("weakpassword", "weakpassword"), 400);
  EXPECT_EQ(reset("New-Secret9", "New-Secret9"), 200);
  EXPECT_EQ(reset("New-Secret9", "New-Secret9"), 400) << "the link is used up";
  EXPECT_EQ(service.get(link)->status, 400);

  // The old password now fails with 401 and the new one signs in, while the refresh token from
  // before the reset is refused.
  EXPECT_EQ(service.post("/api/authentication/login", {{"email", email}, {"password", password}})->status,
            401);
  service.post_json("/api/authentication/login", {{"email", email}, {"password", "New-Secret9"}});
  EXPECT_EQ(service.post("/api/authentication/refresh-token", {{"refreshToken", session.at("refreshToken")}})
                ->status,
            401);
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
  // After pinned mod 4, the default order is downloads, highest first: 2 (500), then 3 and 5 (300,
  // tie by id), then 1 (50). Ascending downloads gives 4, 1, 3, 5, 2. Names ignore case, so amber
  // fields sorts before Clear Water: 4, 2, 5, 3, 1. Newest created first gives 4, 5, 1, 3, 2.
  // Oldest updated first is 4, 2, 3, 1, 5, whose second page of two is 3, 1.
  for (const auto& [query, ids, total] : cases) {
    // Search matches name, description and author in any case. marsh finds 1 by name and 5 by its
    // MARSH description, ordered 5 (300) before 1 (50), and MAKER 4 finds mod 4 by its author.
    const auto page = service.get_json("/api/mods" + query);
    EXPECT_EQ(ids_of(page.at("items")), ids) << query;
    EXPECT_EQ(page.at("totalCount"), total) << query;
  }
  // Each malformed parameter is a 400: an unknown sort key, a sortDesc such as yes, page 0, a page
  // size above the limit, and a tag given by slug instead of id.
  for (const std::string query :
       {"?sortBy=rating", "?sortDesc=yes", "?page=0", "?pageSize=10001", "?tagIds=maps"}) {
    const auto response = service.get("/api/mods" + query);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 400) << query;
  }

  // Only mod 2 has tag 2 and amber in its name. With no pictures its primaryImageUrl is null, and
  // its single version gives latestVersion 1.0 and 500 downloads.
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
  // The written list has two bare URLs and one object. The bare ones take their positions 0 and 1
  // as display order and the object keeps -1, so first.svg, listed again with -1, is primary.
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
  ASSERT_EQ(ids_of(versions), (std::vector<int>{11, 10}));
  EXPECT_TRUE(versions[0].at("isLatest").get<bool>());
  EXPECT_FALSE(versions[1].at("isLatest").get<bool>());
  EXPECT_EQ(versions[0].at("gameVersion"), "1.0.3");
  EXPECT_EQ(versions[0].at("changelog"), "Better.");
  EXPECT_FALSE(versions[1].contains("gameVersion"));
  EXPECT_FALSE(versions[1].contains("changelog"));
  EXPECT_EQ(versions[0].at("fileName"), "marsh 2.zip");
  // Version 11's package is the folder marsh 2, so its file name gains .zip, and the relative URL
  // holds the version id and a percent-encoded space.
  EXPECT_EQ(versions[0].at("downloadUrl"), "packages/11/marsh%202.zip");
  EXPECT_EQ(versions[1].at("fileName"), "plain.k7z");

  const auto zipped = service.get("/" + versions[0].at("downloadUrl").get<std::string>());
  ASSERT_TRUE(zipped);
  EXPECT_EQ(zipped->status, 200);
  // fileSize is the size of the zip as built from the folder, matching the bytes served.
  EXPECT_EQ(zipped->body.size(), versions[0].at("fileSize").get<std::size_t>());
  EXPECT_THAT(zip_entries(zipped->body), ElementsAre("marsh.k7z", "settings/marsh.xml"));
  const auto plain = service.get("/" + versions[1].at("downloadUrl").get<std::string>());
  ASSERT_TRUE(plain);
  // The plain package comes back byte for byte as written.
  EXPECT_EQ(plain->body, "a mod archive");
  EXPECT_EQ(service.client().Head(("/" + versions[1].at("downloadUrl").get<std::string>()).c_str())->status,
            200);

  // The two GETs count; the HEAD does not.
  const auto counted = service.get_json("/api/mods/1");
  // Written counts were 40 and 10; each GET above added one and the HEAD none, giving 41 + 11 = 52
  // in total.
  EXPECT_EQ(counted.at("versions").at(0).at("downloadCount"), 41);
  EXPECT_EQ(counted.at("versions").at(1).at("downloadCount"), 11);
  EXPECT_EQ(counted.at("totalDownloads"), 52);

  // Decoded and followed, the encoded path would climb from public/img to the data folder's
  // mods.json, and the dot folder holds a written file; both must stay 404, like the unknown ids
  // and names.
  for (const std::string path :
       {"/api/mods/99", "/api/mods/first", "/packages/11/other.zip", "/packages/99/plain.k7z",
        "/img/missing.svg", "/.hidden/secret.txt", "/img/%2E%2E/%2E%2E/mods.json"}) {
    const auto response = service.get(path);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 404) << path;
  }
}

TEST_F(CommunityServerTest, NewsStatsAndTheGoldLogByPage) {
  Service service(data_, folder_.path());
  const auto news = service.get_json("/api/news").at("items");
  // Items keep news.json order, so id 2 leads; both entries show the same markdown text.
  EXPECT_EQ(ids_of(news), (std::vector<int>{2, 1}));
  EXPECT_EQ(news[0].at("content"), "# First\n\nHello.");
  EXPECT_FALSE(news[0].contains("createdAt"));
  EXPECT_EQ(news[1].at("createdAt"), "2024-01-01T00:00:00Z");

  // A lowercase name still finds Veteran, so stats lookups ignore case.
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
  const std::vector<Case> cases = {
      {"?goldLogPage=1&goldLogPageSize=2", {5, 4}, 1},
      {"?goldLogPage=3&goldLogPageSize=2", {1}, 3},
      {"?goldLogPage=4&goldLogPageSize=2", {}, 4},
      {"", {5, 4, 3, 2, 1}, 1},
  };
  // Ids are 1 to 5, newest last in the data, so pages run 5, 4 | 3, 2 | 1. Page 4 is past the end
  // yet echoes 4 with no items, and without parameters all five fit on page 1.
  for (const auto& [query, ids, page] : cases) {
    const auto log = service.get_json("/api/players/Veteran/profile" + query).at("goldLog");
    EXPECT_EQ(ids_of(log.at("transactions")), ids) << query;
    EXPECT_EQ(log.at("page"), page) << query;
    EXPECT_EQ(log.at("totalCount"), 5) << query;
  }
  const auto first = service.get_json("/api/players/Veteran/profile?goldLogPage=1&goldLogPageSize=1");
  // Entry 5 is worth 5 * 10 = 50. boostAmount and eventName, absent from the written log, come
  // back as 0 and null.
  EXPECT_EQ(first.at("goldLog").at("transactions").at(0),
            json::parse(R"({"id":5,"totalAmount":50,"boostAmount":0,"sourceType":1,"sourceName":"Match",
                            "eventName":null,"createdAt":"2024-01-05T00:00:00Z"})"));
  // Pages start at 1, so page 0 is a 400, while an unknown player is a 404.
  EXPECT_EQ(service.get("/api/players/Veteran/profile?goldLogPage=0")->status, 400);
  EXPECT_EQ(service.get("/api/players/Nobody/profile")->status, 404);
}

TEST_F(CommunityServerTest, FailureSwitchesFromTheCommandLineAndWhileItRuns) {
  Service service(data_, folder_.path(), {"--fail", "/api/news=500", "--fail", "/api/mods*=html"});
  // Gives -1 when no answer came, so a dropped connection never passes for a status.
  const auto status_of = [&](const std::string& path) {
    const auto response = service.get(path);
    return response ? response->status : -1;
  };
  const auto news = service.get("/api/news");
  ASSERT_TRUE(news);
  EXPECT_EQ(news->status, 500);
  EXPECT_TRUE(json::parse(news->body).contains("message"));
  const auto mods = service.get("/api/mods/1");
  ASSERT_TRUE(mods);
  // The html answer is a 502 with a page, and the trailing * lets /api/mods* cover /api/mods/1;
  // stats, which have no switch, still answer 200.
  EXPECT_EQ(mods->status, 502);
  EXPECT_THAT(mods->body, StartsWith("<!DOCTYPE html>"));
  EXPECT_EQ(status_of("/api/stats/Veteran"), 200);

  const auto set = [&](const std::string& pattern, const std::string& answer) {
    return service.post("/_admin/failures", {{"pattern", pattern}, {"answer", answer}})->status;
  };
  // Setting /api/news again replaces its 500 with 401, and the list below shows it only once.
  EXPECT_EQ(set("/api/news", "401"), 200);
  EXPECT_EQ(status_of("/api/news"), 401);
  EXPECT_EQ(set("/api/stats/*", "503"), 200);
  EXPECT_EQ(status_of("/api/stats/Veteran"), 503);
  EXPECT_EQ(set("/api/stats/*", "off"), 200);
  EXPECT_EQ(status_of("/api/stats/Veteran"), 200);
  // The stats pattern is missing because off removed it.
  EXPECT_EQ(
      service.get_json("/_admin/failures"),
      json::parse(R"([{"pattern":"/api/mods*","answer":"html"},{"pattern":"/api/news","answer":"401"}])"));
  // A switched endpoint does not run: no session is opened.
  EXPECT_EQ(set("/api/authentication/login", "500"), 200);
  EXPECT_EQ(
      service.post("/api/authentication/login", {{"email", "veteran@example.test"}, {"password", password}})
          ->status,
      500);

  // A slow answer is the real one, trickling in.
  EXPECT_EQ(set("/api/news", "slow:1"), 200);
  std::string body;
  int pieces = 0;
  // More than one piece shows the body arrived in parts, and the joined pieces still parse to both
  // news items.
  const auto slow = service.client().Get("/api/news", [&](const char* data, std::size_t length) {
    body.append(data, length);
    ++pieces;
    return true;
  });
  ASSERT_TRUE(slow);
  EXPECT_EQ(slow->status, 200);
  EXPECT_GT(pieces, 1);
  EXPECT_EQ(json::parse(body).at("items").size(), 2u);

  // Refused are an answer that is neither a known word nor a failure status, a pattern without its
  // leading slash, and a JSON body labelled text/plain, which gets 415.
  EXPECT_EQ(set("/api/news", "418x"), 400);
  EXPECT_EQ(set("api/news", "500"), 400);
  EXPECT_EQ(
      service.client().Post("/_admin/failures", R"({"pattern":"/x","answer":"500"})", "text/plain")->status,
      415);
  // DELETE clears all switches, the command-line ones included.
  EXPECT_EQ(service.client().Delete("/_admin/failures")->status, 200);
  EXPECT_EQ(status_of("/api/news"), 200);
  EXPECT_EQ(status_of("/api/mods/1"), 200);
}

TEST_F(CommunityServerTest, DemoDataServesEveryPictureAndPackageItNames) {
  const fs::path demo = KORVASH_COMMUNITY_DEMO;
  Service service(demo, folder_.path());
  const auto catalogue = service.get_json("/api/mods?page=1&pageSize=100");
  ASSERT_GE(catalogue.at("items").size(), 60u) << "enough mods for a few pages of the browser";
  std::set<std::string> slugs;
  std::set<std::string> colours;
  // Keys on each package's bytes and collects the file names that served them, so two versions
  // with identical content share one key.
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
  // Passes if any one body was served for two or more versions.
  EXPECT_TRUE(std::ranges::any_of(packages_by_content, [](const auto& entry) {
    return entry.second.size() > 1;
  })) << "one package duplicates another, for the launcher's duplicate check";
  EXPECT_GT(service.get_json("/api/news").at("items").size(), 4u)
      << "enough news for more than one page of cards";

  // Every item picture the launcher layers, and the builder's row pictures.
  std::vector<std::string> pictures = {"vault_empty.png", "empty.png"};
  // The list reaches 31 names: 2 fixed, 4 item types, 3 backgrounds, then 5 passives and 6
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
    // Requiring the PNG signature, not just a 200, catches a wrong file or an error page served
    // under that path.
    EXPECT_THAT(response->body, StartsWith("\x89PNG")) << picture;
  }

  const auto login = [&](const std::string& email) {
    return service.post("/api/authentication/login", {{"email", email}, {"password", "Ember-Trail-42"}});
  };
  // Both demo accounts share one password; the banned one gets a 400 with the ban code rather than
  // the 401 of bad credentials.
  EXPECT_EQ(login("ashwalker@demo.korvash.test")->status, 200);
  const auto banned = login("grimtusk@demo.korvash.test");
  EXPECT_EQ(banned->status, 400);
  EXPECT_EQ(json::parse(banned->body).at("code"), "ACCOUNT_BANNED");
  EXPECT_FALSE(fs::exists(demo / "outbox")) << "the mails went to --outbox";
}

TEST_F(CommunityServerTest, LauncherUpdateFeedOffersTheGivenReleaseWithItsPackageOrNothing) {
  // The temporary Service has no launcher options and is destroyed at the end of this statement,
  // before the second one is built.
  EXPECT_EQ(Service(data_, folder_ / "none").get("/api/launcherupdates/latest")->status, 204);

  std::string package(3 << 20, '\0');
  // 3 << 20 is 3 MiB, and byte i holds i * 7 % 251; for example byte 40 holds 280 % 251 = 29, so a
  // shifted or truncated copy cannot compare equal.
  for (std::size_t i = 0; i < package.size(); ++i) package[i] = static_cast<char>(i * 7 % 251);
  write_file(folder_ / "korvash-launcher-1.2.0-linux-x86_64.tar.gz", package);
  write_file(folder_ / "package.minisig", "untrusted comment: signature\n...\n");
  Service service(data_, folder_ / "scratch",
                  {"--launcher-version", "1.2.0", "--launcher-package",
                   (folder_ / "korvash-launcher-1.2.0-linux-x86_64.tar.gz").string(), "--launcher-signature",
                   (folder_ / "package.minisig").string()});
  const auto feed = service.get_json("/api/launcherupdates/latest");
  EXPECT_EQ(feed["version"], "1.2.0");
  const auto& entry = feed["platforms"]["linux-x86_64"];
  // The signature file's text reaches the feed unchanged, line breaks included.
  EXPECT_EQ(entry["signature"], "untrusted comment: signature\n...\n");
  const std::string url = entry["url"];
  ASSERT_THAT(url, StartsWith(service.base() + "/launcherupdates/"));
  // The feed URL is absolute; cutting off the base leaves the path to request.
  const auto downloaded = service.get(url.substr(service.base().size()));
  ASSERT_TRUE(downloaded);
  EXPECT_EQ(downloaded->status, 200);
  // EXPECT_TRUE on == keeps gtest from printing megabytes of bytes if the bodies differ.
  EXPECT_TRUE(downloaded->body == package);
  EXPECT_EQ(service.get("/launcherupdates/other.tar.gz")->status, 404);
}

TEST_F(CommunityServerTest, CommandLineAndDataMistakesAreRefused) {
  write_file(folder_ / "short-key", "too short");
  auto unknown_tag = json::parse(read_file(data_ / "mods.json"));
  // Index 2 is the third record, reported as mod 3; 7 is its only tag, and tags.json has no tag 7.
  unknown_tag[2]["tagIds"] = {7};
  write_file(folder_ / "bad/mods.json", unknown_tag.dump());
  for (const auto* name : {"news.json", "tags.json", "accounts.json"})
    fs::copy(data_ / name, folder_ / "bad" / name);
  fs::copy(data_ / "news", folder_ / "bad/news");
  fs::copy(data_ / "packages", folder_ / "bad/packages", fs::copy_options::recursive);
  fs::copy(data_ / "public", folder_ / "bad/public", fs::copy_options::recursive);

  // Each pair is the arguments after the program name and a piece of the message expected,
  // covering a non-loopback bind, bad --fail values, a zero token lifetime, a short key, a missing
  // or faulty data folder, a repeated option, an unknown subcommand and incomplete launcher
  // options.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"serve", data_.string(), "--bind", "0.0.0.0"},
       "Refusing to listen on `0.0.0.0`: this server listens on 127.0.0.1 only."},
      {{"serve", data_.string(), "--fail", "/api/news"}, "is no failure switch"},
      {{"serve", data_.string(), "--fail", "/api/news=200"}, "`200` is no failure"},
      {{"serve", data_.string(), "--token-lifetime", "0"}, "`0` is not a token lifetime"},
      {{"serve", data_.string(), "--signing-key-file", (folder_ / "short-key").string()},
       "is shorter than 32 bytes"},
      {{"serve", (folder_ / "missing").string()}, "is not a folder."},
      {{"serve", (folder_ / "bad").string()}, "mod 3 has the unknown tag 7"},
      {{"serve", data_.string(), "--port", "1", "--port", "2"}, "The option `--port` is given twice."},
      {{"publish"}, "Unknown subcommand `publish`"},
      {{"serve", data_.string(), "--launcher-version", "1.2.0"}, "go together"},
      {{"serve", data_.string(), "--launcher-version", "1.2.0", "--launcher-package", data_.string(),
        "--launcher-signature", (folder_ / "missing.minisig").string()},
       "Failed to read the signature"},
  };
  // Taking each pair by value lets the program path go in front of the arguments without changing
  // the cases.
  for (auto [arguments, message] : cases) {
    arguments.insert(arguments.begin(), KORVASH_COMMUNITY_SERVER);
    const auto run = run_program(arguments);
    // Every refusal must end with a non-zero exit code and print the expected piece of text.
    EXPECT_NE(run.exit_code, 0) << message;
    EXPECT_THAT(run.output, HasSubstr(message));
  }
  // --help is the one run here that must succeed, printing the usage line.
  const auto help = run_program({KORVASH_COMMUNITY_SERVER, "--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_THAT(help.output, HasSubstr("korvash-community-server serve <data-folder>"));
}

}  // namespace
}  // namespace korvash
