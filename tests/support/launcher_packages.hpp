#pragma once

#include <glib.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/child_process.hpp"
#include "support/temp_folder.hpp"

namespace korvash::testing {

// A per-user installation of the launcher whose program is a shell script that prints its version, and
// packages of further versions made with tar and signed with minisign, as the package script does.
class LauncherPackages {
 public:
  static constexpr const char* running_version = "1.1.0";

  LauncherPackages() {
    for (const char* name : {"trusted", "other"}) {
      const auto run =
          run_program({"minisign", "-G", "-W", "-p", key_file(name, ".pub"), "-s", key_file(name, ".key")});
      if (run.exit_code != 0) throw std::runtime_error(run.output);
    }
    stage(root() / "versions" / running_version, running_version);
    std::filesystem::create_directory_symlink(std::filesystem::path("versions") / running_version,
                                              root() / "current");
  }

  std::filesystem::path root() const { return folder_ / "install"; }
  std::filesystem::path running_program() const { return root() / "versions" / running_version / program; }

  // The package of `version`, holding its folder korvash-launcher-<version>, or `top_folder` instead.
  std::filesystem::path package(const std::string& version, const std::string& top_folder = "") {
    const auto staging = folder_ / ("staging-" + version);
    const auto name = top_folder.empty() ? "korvash-launcher-" + version : top_folder;
    stage(staging / name, version);
    const auto file = folder_ / ("korvash-launcher-" + version + "-linux-x86_64.tar.gz");
    const auto run = run_program({"tar", "-czf", file.string(), "-C", staging.string(), name});
    if (run.exit_code != 0) throw std::runtime_error(run.output);
    return file;
  }

  // The signature file's text of `file` by the key `key`, with the trusted comment `comment`.
  std::string sign(const std::filesystem::path& file, const std::string& key,
                   const std::string& comment) const {
    const auto signature = file.string() + "." + key + ".minisig";
    const auto run = run_program(
        {"minisign", "-S", "-s", key_file(key, ".key"), "-m", file.string(), "-x", signature, "-t", comment});
    if (run.exit_code != 0) throw std::runtime_error(run.output);
    return read_file(signature);
  }

  // The Base64 text of the public-key file of `key`, as a build carries it.
  std::string public_key(const std::string& key) const {
    const auto text = read_file(key_file(key, ".pub"));
    gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(text.data()), text.size());
    std::string base64(encoded);
    g_free(encoded);
    return base64;
  }

  // What the program of the current version prints when started through the `current` link.
  std::string started_version() const { return started_version(root()); }
  static std::string started_version(const std::filesystem::path& root) {
    auto run = run_program({(root / "current" / program).string()});
    while (!run.output.empty() && run.output.back() == '\n') run.output.pop_back();
    return run.exit_code == 0 ? run.output : "(does not start: " + run.output + ")";
  }

  // Every entry below the installation's root with its kind, link target or contents.
  std::set<std::string> tree() const { return tree(root()); }
  static std::set<std::string> tree(const std::filesystem::path& root) {
    std::set<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      const auto name = entry.path().lexically_relative(root).string();
      if (entry.is_symlink()) {
        entries.insert(name + " -> " + std::filesystem::read_symlink(entry.path()).string());
      } else if (entry.is_regular_file()) {
        entries.insert(name + ": " + read_file(entry.path()));
      } else {
        entries.insert(name + "/");
      }
    }
    return entries;
  }

  static constexpr const char* program = "bin/korvash-launcher";

 private:
  std::string key_file(const std::string& name, const char* extension) const {
    return (folder_ / (name + extension)).string();
  }

  static void stage(const std::filesystem::path& version_folder, const std::string& version) {
    write_file(version_folder / program, "#!/bin/sh\necho " + version + "\n");
    std::filesystem::permissions(version_folder / program, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    write_file(version_folder / "share/applications/net.korvash.launcher.desktop", "[Desktop Entry]\n");
  }

  TempFolder folder_;
};

}  // namespace korvash::testing
