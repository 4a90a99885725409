/*
 * Checks Updater against a loopback HTTP server that serves the update feed. check reads a JSON
 * feed with a version, notes, and a per-platform package URL and signature, and reports an update
 * only if it is strictly newer than the running 1.1.0. install downloads that package, verifies
 * its signature and signed comment with the build's public key, installs it beside the running
 * version and switches to it. The fixture publishes the feed and package, builds Updaters over one
 * shared HttpClient, and turns their callbacks into blocking results.
 */
#include "framework/updater/updater.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <nlohmann/json.hpp>

#include "support/launcher_packages.hpp"
#include "support/loopback_http_server.hpp"

namespace korvash::framework {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::Answer;
using testing::LauncherPackages;
using testing::LoopbackHttpServer;

constexpr const char* feed_path = "/api/launcherupdates/latest";
constexpr const char* package_path = "/launcherupdates/korvash-launcher-1.2.0-linux-x86_64.tar.gz";
// The trusted comment a valid signature must carry; a signature whose comment names another
// release is refused below.
constexpr const char* signed_as = "korvash-launcher 1.2.0 linux-x86_64";

template <class T>
T wait(std::future<T> answer) {
  // The wait is capped at 30 seconds, so a callback that never fires fails the test instead of
  // hanging it.
  if (answer.wait_for(30s) != std::future_status::ready) throw std::runtime_error("no answer");
  return answer.get();
}

// An installed launcher 1.1.0 and a community service on loopback that offers a package of 1.2.0.
class UpdaterTest : public ::testing::Test {
 protected:
  // Publishes `version` with the package's bytes and signature as given.
  void publish(const std::string& version, const std::string& package, const std::string& signature,
               LoopbackHttpServer* package_host = nullptr) {
    // The feed itself is always served by server_; only the package may come from another host.
    auto& host = package_host != nullptr ? *package_host : server_;
    server_.set_answer(
        feed_path,
        {.body =
             nlohmann::json{{"version", version},
                            {"notes", "Faster patching."},
                            {"platforms",
                             {{"linux-x86_64", {{"url", host.url(package_path)}, {"signature", signature}}}}}}
                 .dump(),
         .content_type = "application/json"});
    host.set_answer(package_path, {.body = package, .content_type = "application/gzip"});
  }

  // By default the real 1.2.0 package is signed with the trusted key and the release's expected
  // comment.
  void publish_signed(const std::string& key = "trusted", const std::string& comment = signed_as) {
    const auto file = packages_.package("1.2.0");
    publish("1.2.0", testing::read_file(file), packages_.sign(file, key, comment));
  }

  Updater updater(const std::string& key = "trusted") {
    // An empty key name gives an empty public_key. running_version and running_program make the
    // Updater act as 1.1.0 inside the temporary installation.
    return Updater(
        {.feed_url = server_.url(feed_path), .public_key = key.empty() ? "" : packages_.public_key(key)},
        LauncherPackages::running_version, packages_.running_program(), client_);
  }

  static Result<std::optional<UpdateSummary>> check(Updater& updater) {
    // The promise lives on this frame; wait returns only after the callback has set it.
    std::promise<Result<std::optional<UpdateSummary>>> answer;
    updater.check([&](auto result) { answer.set_value(std::move(result)); });
    return wait(answer.get_future());
  }

  static Result<> install(Updater& updater) {
    std::promise<Result<>> answer;
    updater.install([&](auto result) { answer.set_value(std::move(result)); });
    return wait(answer.get_future());
  }

  LauncherPackages packages_;
  LoopbackHttpServer server_;
  // The client's scope admits only server_'s origin; a later test shows the package download still
  // reaches a host outside it.
  HttpClient client_{HttpScope(std::vector<HttpScopeEntry>{{.origin = server_.url("")}})};
};

TEST_F(UpdaterTest, OffersOnlyAVersionNewerThanItsOwn) {
  struct Case {
    const char* offered;
    bool newer;
  };
  // "1.10.0" must count as newer than "1.2.0": the parts are compared as numbers, not as text.
  for (const auto [offered, newer] : {Case{"1.2.0", true}, Case{"1.10.0", true}, Case{"2.0.0", true},
                                      Case{"1.1.0", false}, Case{"1.0.9", false}, Case{"0.9.0", false}}) {
    SCOPED_TRACE(offered);
    publish(offered, "package", "signature");
    auto updater = this->updater();
    const auto update = check(updater);
    ASSERT_TRUE(update) << update.error();
    ASSERT_EQ(update->has_value(), newer);
    if (newer) {
      EXPECT_EQ((*update)->version, offered);
      EXPECT_EQ((*update)->notes, "Faster patching.");
    }
  }
}

TEST_F(UpdaterTest, RefusesAVersionItCannotCompareAndAFeedThatIsNotOne) {
  // Two parts, a pre-release tag, a "v" prefix, a leading zero and an empty string are all errors,
  // not older versions.
  for (const char* offered : {"1.2", "1.2.0-beta", "v1.2.0", "01.2.0", ""}) {
    SCOPED_TRACE(offered);
    publish(offered, "package", "signature");
    auto updater = this->updater();
    const auto update = check(updater);
    ASSERT_FALSE(update);
    EXPECT_NE(update.error().find("cannot be compared with this launcher's 1.1.0"), std::string::npos)
        << update.error();
  }
  // A feed answer that is not JSON fails the check.
  server_.set_answer(feed_path, {.body = "<html>", .content_type = "text/html"});
  auto updater = this->updater();
  EXPECT_FALSE(check(updater));
  // A 204 with no body means there is no update: the check succeeds with an empty optional.
  server_.set_answer(feed_path, {.status = 204, .body = ""});
  const auto none = check(updater);
  ASSERT_TRUE(none) << none.error();
  EXPECT_FALSE(*none);
}

TEST_F(UpdaterTest, InstallsTheVerifiedPackageBesideTheRunningVersionAndSwitchesToIt) {
  publish_signed();
  auto updater = this->updater();
  ASSERT_TRUE(check(updater));
  // An up-to-date answer afterwards keeps the update found.
  server_.set_answer(feed_path, {.status = 204, .body = ""});
  ASSERT_TRUE(check(updater));

  const auto installed = install(updater);
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_EQ(packages_.started_version(), "1.2.0");
  // installed_program points through the current link, not at the 1.2.0 folder.
  EXPECT_EQ(updater.installed_program(), packages_.root() / "current/bin/korvash-launcher");
  const auto tree = packages_.tree();
  // The old version's program stays beside the new one, with its original content.
  EXPECT_TRUE(tree.contains("versions/1.1.0/bin/korvash-launcher: #!/bin/sh\necho 1.1.0\n"));
  EXPECT_TRUE(
      tree.contains("versions/1.2.0/share/applications/net.korvash.launcher.desktop: [Desktop Entry]\n"));
  EXPECT_TRUE(tree.contains("current -> versions/1.2.0"));
  EXPECT_EQ(std::ranges::count_if(tree, [](const auto& entry) { return entry.starts_with(".update-"); }), 0);
}

TEST_F(UpdaterTest, RefusesAPackageWhoseSignatureDoesNotVerifyAndWritesNothing) {
  const auto file = packages_.package("1.2.0");
  const auto bytes = testing::read_file(file);
  auto changed = bytes;
  // Flipping the lowest bit of the middle byte changes the served package after the trusted
  // signature was made over the original.
  changed[changed.size() / 2] ^= 0x01;
  struct Case {
    const char* name;
    std::string package;
    std::string signature;
  };
  // The cases fail for different reasons: the wrong key, changed content, an empty signature, and
  // a valid signature whose signed comment names 1.0.0.
  const Case cases[] = {
      {"signed with another key", bytes, packages_.sign(file, "other", signed_as)},
      {"a changed byte", changed, packages_.sign(file, "trusted", signed_as)},
      {"no signature", bytes, ""},
      {"signed as another release", bytes,
       packages_.sign(file, "trusted", "korvash-launcher 1.0.0 linux-x86_64")},
  };
  // The tree snapshot lets every case show that a refused package leaves no file behind.
  const auto before = packages_.tree();
  for (const auto& [name, package, signature] : cases) {
    SCOPED_TRACE(name);
    publish("1.2.0", package, signature);
    auto updater = this->updater();
    ASSERT_TRUE(check(updater));
    const auto installed = install(updater);
    ASSERT_FALSE(installed);
    EXPECT_TRUE(installed.error().starts_with("The update 1.2.0 was refused.")) << installed.error();
    EXPECT_EQ(packages_.tree(), before);
    EXPECT_FALSE(updater.installed_program());
  }
  EXPECT_EQ(packages_.started_version(), "1.1.0");
}

TEST_F(UpdaterTest, ThePackageMayComeFromAHostOutsideThePagesScope) {
  LoopbackHttpServer download_network;
  const auto file = packages_.package("1.2.0");
  // The package is served from a second loopback server whose origin the client's scope does not
  // include, and install must still succeed.
  publish("1.2.0", testing::read_file(file), packages_.sign(file, "trusted", signed_as), &download_network);
  auto updater = this->updater();
  ASSERT_TRUE(check(updater));
  const auto installed = install(updater);
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_TRUE(packages_.tree().contains("current -> versions/1.2.0"));
}

TEST_F(UpdaterTest, AnEndlessPackageIsRefusedAtItsCapAndLeavesTheRunningVersionWhole) {
  const auto file = packages_.package("1.2.0");
  publish("1.2.0", "", packages_.sign(file, "trusted", signed_as));
  // This replaces the empty package body with an answer that never ends. The download must stop at
  // the 256 MiB cap and name the package URL.
  server_.set_answer(package_path,
                     {.body = std::string(1 << 20, 'k'), .framing = testing::BodyFraming::endless});
  const auto before = packages_.tree();
  auto updater = this->updater();
  ASSERT_TRUE(check(updater));
  const auto installed = install(updater);
  ASSERT_FALSE(installed);
  EXPECT_EQ(installed.error(),
            fmt::format("The update cannot be downloaded. The answer from {} is larger than 256 MiB.",
                        server_.url(package_path)));
  EXPECT_EQ(packages_.tree(), before) << "the partial download is left behind";
  EXPECT_FALSE(updater.installed_program());
}

TEST_F(UpdaterTest, ABuildWithoutAKeyRefusesEveryUpdate) {
  publish_signed();
  // The empty key name builds the Updater with no public key at all.
  auto updater = this->updater("");
  // check and install both fail with the same text, even though a signed update is published.
  for (const auto& failure : {check(updater).error(), install(updater).error()}) {
    EXPECT_EQ(
        failure,
        "This build of the launcher carries no public key for its updates, so it refuses every update.");
  }
}

TEST_F(UpdaterTest, RefusesAnInstallWithoutAnUpdateFoundOrOutsideAnInstallation) {
  publish_signed();
  auto updater = this->updater();
  // An install before any check has nothing to install.
  EXPECT_EQ(install(updater).error(), "No update of the launcher has been found to install.");

  // loose runs from a program directly at the root, outside any version folder, so its check
  // succeeds but its install refuses.
  Updater loose({.feed_url = server_.url(feed_path), .public_key = packages_.public_key("trusted")},
                LauncherPackages::running_version, packages_.root() / "korvash-launcher", client_);
  ASSERT_TRUE(check(loose));
  EXPECT_EQ(install(loose).error(),
            "The launcher does not run from an installed package, so it cannot update itself.");
  EXPECT_EQ(packages_.started_version(), "1.1.0");
}

}  // namespace
}  // namespace korvash::framework
