/*
 * Checks the launcher update feed. Without launcher options it answers 204; with a version, a
 * package and a signature it describes that release and serves the package at the URL it gives.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "support/community_server_harness.hpp"

namespace korvash {
namespace {

using testing::CommunityServerTest;
using ::testing::StartsWith;
using testing::write_file;

TEST_F(CommunityServerTest, LauncherUpdateFeedOffersTheGivenReleaseWithItsPackageOrNothing) {
  // The temporary Service is destroyed at the end of this statement, before the second one is
  // built.
  EXPECT_EQ(Service(data_, folder_ / "none").get("/api/launcherupdates/latest")->status, 204);

  // 3 << 20 bytes is 3 MiB, and byte i holds i * 7 % 251; for example byte 40 holds 280 % 251 =
  // 29, so a shifted or truncated copy cannot compare equal.
  std::string package(3 << 20, '\0');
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
  // The feed URL is absolute, so cutting off the base leaves the path the client requests.
  const auto downloaded = service.get(url.substr(service.base().size()));
  ASSERT_TRUE(downloaded);
  EXPECT_EQ(downloaded->status, 200);
  // EXPECT_TRUE on == keeps gtest from printing 3 MiB of bytes when the bodies differ.
  EXPECT_TRUE(downloaded->body == package);
  EXPECT_EQ(service.get("/launcherupdates/other.tar.gz")->status, 404);
}

}  // namespace
}  // namespace korvash
