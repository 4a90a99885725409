/*
 * Starts the community server binary with command lines and data folders it must reject, and
 * checks that each one fails with a message naming the mistake. The bad folder copies every file
 * of the fixture's data folder except mods.json. In that mods.json the third record gets tag id 7,
 * so this unknown tag is the folder's only fault.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/command_line_answers.hpp"
#include "support/community_server_harness.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::CommunityServerTest;
using testing::read_file;
using testing::RefusedCommandLine;
using testing::write_file;

TEST_F(CommunityServerTest, CommandLineAndDataMistakesAreRefused) {
  write_file(folder_ / "short-key", "too short");
  auto unknown_tag = json::parse(read_file(data_ / "mods.json"));
  // Index 2 is the third record, which the expected message calls mod 3; tagIds is replaced whole,
  // so 7 is its only tag.
  unknown_tag[2]["tagIds"] = {7};
  write_file(folder_ / "bad/mods.json", unknown_tag.dump());
  for (const auto* name : {"news.json", "tags.json", "accounts.json"})
    fs::copy(data_ / name, folder_ / "bad" / name);
  fs::copy(data_ / "news", folder_ / "bad/news");
  fs::copy(data_ / "packages", folder_ / "bad/packages", fs::copy_options::recursive);
  fs::copy(data_ / "public", folder_ / "bad/public", fs::copy_options::recursive);

  // Each case pairs the arguments after the program name with a piece of the error text expected.
  // The refusals include a non-loopback bind, --fail without an answer or with a success status, a
  // zero token lifetime, a key under 32 bytes, a repeated option, and launcher options given only
  // in part.
  const std::vector<RefusedCommandLine> cases = {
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
  // The cases and the usage line expected from the program both go to the shared helper from
  // support.
  testing::expect_command_line_answers(KORVASH_COMMUNITY_SERVER, cases,
                                       "korvash-community-server serve <data-folder>");
}

}  // namespace
}  // namespace korvash
