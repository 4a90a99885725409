/*
 * Checks the update feed and installs what it offers. The state both steps touch sits in one
 * Shared object, and each asynchronous callback holds it by shared pointer, so a late answer still
 * finds it. check reads the feed and stores a newer release in `found`. install copies `found`,
 * marks an install running, downloads the package into the folder PackageInstall begins, then
 * verifies, unpacks, places and switches it. Every exit from a started install goes through
 * finish_install.
 */
#include "framework/updater/updater.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <mutex>
#include <utility>

#include "framework/updater/installation.hpp"
#include "framework/updater/package_signature.hpp"

namespace korvash::framework {

// State shared by the Updater and its pending callbacks. `mutex` guards found, installing and
// installed_program; config, running_version and installation are set once in the constructor and
// only read after that.
struct Updater::Shared {
  UpdaterConfig config;
  std::string running_version;
  std::optional<Installation> installation;

  std::mutex mutex;
  std::optional<AvailableUpdate> found;  // by the last check that answered
  bool installing = false;
  std::optional<std::filesystem::path> installed_program;

  // Ends an install begun by install(), whether it succeeded or not. The running mark is cleared
  // under the lock before `done` runs, so `done` may start another install.
  void finish_install(InstallDone& done, Result<> result) {
    {
      std::lock_guard lock(mutex);
      installing = false;
      // Only a successful result reaches this dereference, and success needs an installation,
      // because install() fails before any download without one.
      if (result) installed_program = installation->current_program();
    }
    if (result) {
      spdlog::info("Launcher update installed: {} starts from now on",
                   installation->current_program().string());
    } else {
      spdlog::warn("Launcher update failed: {}", result.error());
    }
    done(std::move(result));
  }
};

namespace {

// The most a package may hold: an endless answer must not fill the disk before its signature is read.
constexpr std::size_t max_package_bytes = std::size_t{256} << 20;

// Logged as a warning at construction, and returned as the error of every check and install while
// config.public_key is empty.
constexpr std::string_view no_key =
    "This build of the launcher carries no public key for its updates, so it refuses every update.";

// The steps after the download, each of which leaves the running version as it is when it fails.
Result<> verify_and_switch(PackageInstall& install, const UpdaterConfig& config,
                           const AvailableUpdate& update) {
  // The expected comment is built from the feed's version and this build's platform. It is checked
  // together with the signature text and the downloaded file, and nothing is unpacked until that
  // check passes.
  const auto comment = package_signature_comment(update.summary.version, update_platform());
  if (auto verified =
          check_package_signature(config.public_key, update.signature, comment, install.package_file());
      !verified) {
    return fail(fmt::format("The update {} was refused. {}", update.summary.version, verified.error()));
  }
  // Each step's own failure is returned unchanged, so the error comes from the step that stopped,
  // and no later step runs.
  if (auto unpacked = install.unpack(); !unpacked) return unpacked;
  if (auto placed = install.place(); !placed) return placed;
  return install.switch_current();
}

}  // namespace

Updater::Updater(UpdaterConfig config, std::string running_version, std::filesystem::path program_file,
                 HttpClient& http)
    : shared_(std::make_shared<Shared>()), http_(http) {
  shared_->config = std::move(config);
  shared_->running_version = std::move(running_version);
  // of_program gives no installation when the program does not run from an installed package;
  // install() then fails, while check() still works.
  shared_->installation = Installation::of_program(program_file);
  if (shared_->config.public_key.empty()) spdlog::warn("{}", no_key);
}

void Updater::check(CheckDone done) {
  if (shared_->config.public_key.empty()) {
    spdlog::error("{}", no_key);
    return done(fail(std::string(no_key)));
  }
  const auto url = shared_->config.feed_url;
  http_.fetch({.method = "GET", .url = url, .headers = {{"Accept", "application/json"}}},
              [shared = shared_, url, done = std::move(done)](Result<HttpResponse> response) mutable {
                if (!response)
                  return done(fail(fmt::format("The update feed cannot be read. {}", response.error())));
                // No release published yet.
                if (response->status == 204) return done(std::nullopt);
                if (response->status != 200)
                  return done(fail(fmt::format("The update feed at {} answered {}.", url, response->status)));
                auto update = read_update_feed(response->body, shared->running_version, update_platform());
                if (!update) return done(fail(std::move(update.error())));
                std::optional<UpdateSummary> summary;
                if (*update) summary = (*update)->summary;
                {
                  std::lock_guard lock(shared->mutex);
                  // An up-to-date answer keeps an update found before: it is still newer than this run.
                  if (*update) shared->found = std::move(*update);
                }
                done(std::move(summary));
              });
}

void Updater::install(InstallDone done) {
  if (shared_->config.public_key.empty()) {
    spdlog::error("{}", no_key);
    return done(fail(std::string(no_key)));
  }
  std::optional<AvailableUpdate> update;
  {
    std::lock_guard lock(shared_->mutex);
    // Only one install runs at a time; a second call while `installing` is set fails and leaves
    // the first one alone.
    if (shared_->installing) return done(fail("An update of the launcher is being installed already."));
    if (!shared_->found) return done(fail("No update of the launcher has been found to install."));
    // Copied, so a check that answers during the download cannot change the release being
    // installed.
    update = shared_->found;
    shared_->installing = true;
  }
  // From here on every failure goes through finish_install, because `installing` is already set.
  if (!shared_->installation) {
    return shared_->finish_install(
        done, fail("The launcher does not run from an installed package, so it cannot update itself."));
  }
  auto install = PackageInstall::begin(*shared_->installation, update->summary.version);
  if (!install) return shared_->finish_install(done, fail(std::move(install.error())));
  // The body streams into the install folder's package file, capped at max_package_bytes: 256 <<
  // 20, that is 268,435,456 bytes.
  HttpRequest download{.method = "GET",
                       .url = update->package_url,
                       .body_file = install->package_file(),
                       .max_body_bytes = max_package_bytes,
                       .deadline = download_deadline};
  spdlog::info("Downloading the launcher update {} from {}", update->summary.version, update->package_url);
  // PackageInstall is held in an optional so the callback can destroy it with reset before it
  // answers.
  packages_.fetch(std::move(download), [shared = shared_, update = std::move(*update),
                                        install = std::optional(std::move(*install)),
                                        done = std::move(done)](Result<HttpResponse> response) mutable {
    Result<> result;
    if (!response) {
      result = fail(fmt::format("The update cannot be downloaded. {}", response.error()));
    } else if (response->status != 200) {
      result =
          fail(fmt::format("The update package at {} answered {}.", update.package_url, response->status));
    } else {
      result = verify_and_switch(*install, shared->config, update);
    }
    // The temporary folder goes before the answer.
    install.reset();
    shared->finish_install(done, std::move(result));
  });
}

// Empty until an install succeeds; read under the lock because finish_install sets it from a
// callback.
std::optional<std::filesystem::path> Updater::installed_program() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->installed_program;
}

}  // namespace korvash::framework
