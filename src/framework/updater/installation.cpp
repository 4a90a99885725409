/*
 * Carries out an update install as steps on a versioned folder tree: begin clears leftovers and
 * makes a temporary folder, unpack extracts the downloaded package there and checks the program,
 * place moves the version under versions, and switch_current repoints current. The steps are meant
 * to run in that order. The temporary folder lies in the root beside versions and current, so the
 * renames move entries within the root. A PackageInstall owns its temporary folder, and its
 * destructor deletes whatever is still in it, including a version folder that place moved aside.
 */
#include "framework/updater/installation.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <utility>

#include "platform/os_error.hpp"
#include "utils/archive/archive_extraction.hpp"

namespace korvash::framework {
namespace {

namespace fs = std::filesystem;

// Entries of the root starting with this prefix are taken for temporary folders of earlier
// installs, and begin removes them.
constexpr std::string_view temporary_prefix = ".update-";

std::string failure(std::string_view what, const fs::path& path, const std::error_code& error) {
  return fmt::format("{} {}: {}", what, path.string(), platform::os_error_text(error));
}

// Makes what was written to the file system of `folder` durable, so that a switch that survives a
// power cut never points at files still on their way to the disk.
std::error_code sync_file_system(const fs::path& folder) {
  // syncfs needs a descriptor on the file system, and the folder opened read-only gives one.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return {errno, std::system_category()};
  const int synced = ::syncfs(fd);
  // errno is read before close, which could overwrite it.
  const std::error_code error =
      synced == 0 ? std::error_code() : std::error_code(errno, std::system_category());
  ::close(fd);
  return error;
}

bool is_executable_file(const fs::path& path) {
  std::error_code error;
  // symlink_status keeps a link from passing, even one to an executable file.
  return fs::is_regular_file(fs::symlink_status(path, error)) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

// For /opt/k/versions/1.2.0/bin/prog: bin is /opt/k/versions/1.2.0/bin, versions is
// /opt/k/versions, so root is /opt/k and program is bin/prog, provided /opt/k/current is a link.
std::optional<Installation> Installation::of_program(const fs::path& program_file) {
  const auto bin = program_file.parent_path();
  const auto versions = bin.parent_path().parent_path();
  std::error_code error;
  if (bin.filename() != "bin" || versions.filename() != "versions" ||
      !fs::is_symlink(versions.parent_path() / "current", error)) {
    return std::nullopt;
  }
  return Installation{.root = versions.parent_path(), .program = fs::path("bin") / program_file.filename()};
}

std::string package_folder_name(std::string_view version) {
  return fmt::format("korvash-launcher-{}", version);
}

Result<PackageInstall> PackageInstall::begin(const Installation& installation, std::string version) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(installation.root, error)) {
    if (entry.path().filename().string().starts_with(temporary_prefix)) fs::remove_all(entry.path(), error);
  }
  if (error) return fail(failure("Cannot clear the installation folder", installation.root, error));
  // mkdtemp fills in the six Xs in place, so pattern holds the new folder's path afterwards.
  std::string pattern = (installation.root / temporary_prefix).string() + "XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    return fail(failure("Cannot make a temporary folder in", installation.root,
                        std::error_code(errno, std::system_category())));
  }
  return PackageInstall(installation, std::move(version), pattern);
}

PackageInstall::PackageInstall(PackageInstall&& other) noexcept
    : installation_(std::move(other.installation_)),
      version_(std::move(other.version_)),
      temporary_(std::exchange(other.temporary_, {})) {}

PackageInstall::~PackageInstall() {
  if (temporary_.empty()) return;
  std::error_code ignored;
  fs::remove_all(temporary_, ignored);
}

Result<> PackageInstall::unpack() {
  // folder is <temporary>/unpacked; the package is expected to hold one top-level folder named
  // package_folder_name(version_).
  const auto folder = unpacked().parent_path();
  std::error_code error;
  // create_directory reports false when the folder already exists, so unpack can succeed only once
  // per install.
  if (!fs::create_directory(folder, error)) return fail(failure("Cannot make the folder", folder, error));
  if (auto extracted = extract_archive(package_file(), folder); !extracted)
    return fail(fmt::format("The update package cannot be unpacked: {}", extracted.error()));
  if (!is_executable_file(unpacked() / installation_.program)) {
    return fail(fmt::format("The update package holds no program {}.",
                            (fs::path(package_folder_name(version_)) / installation_.program).string()));
  }
  return {};
}

Result<> PackageInstall::place() {
  std::error_code error;
  const auto target = version_folder();
  fs::create_directories(target.parent_path(), error);
  // A folder of this version is never the running one (only a newer version installs) and not the
  // current one either once `current` points elsewhere: it is what an interrupted install left.
  if (fs::exists(fs::symlink_status(target, error))) {
    const auto current = fs::canonical(installation_.root / "current", error);
    // When current already resolves to this very folder, it stays, and the freshly unpacked copy
    // goes with the temporary folder.
    if (!error && current == fs::canonical(target, error)) return {};
    // Moved into the temporary folder rather than deleted, so the destructor removes it.
    fs::rename(target, temporary_ / "replaced", error);
    if (error) return fail(failure("Cannot move aside the unfinished version", target, error));
  }
  fs::rename(unpacked(), target, error);
  if (error) return fail(failure("Cannot move the new version to", target, error));
  return {};
}

Result<> PackageInstall::switch_current() {
  // The new files must be on the disk before any link points at them.
  if (auto error = sync_file_system(installation_.root))
    return fail(failure("Cannot write the new version to the disk at", installation_.root, error));
  std::error_code error;
  const auto link = temporary_ / "current";
  // The link is relative and resolves against the root, so it holds however the root is reached.
  fs::create_symlink(fs::path("versions") / version_, link, error);
  if (error) return fail(failure("Cannot make the link", link, error));
  const auto current = installation_.root / "current";
  // rename replaces current in one step, so current names one version or the other at every
  // moment.
  fs::rename(link, current, error);
  if (error) return fail(failure("Cannot switch", current, error));
  return {};
}

}  // namespace korvash::framework
