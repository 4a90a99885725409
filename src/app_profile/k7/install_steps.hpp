#pragma once

#include <atomic>
#include <filesystem>
#include <string>

#include "app_profile/k7/profile_services.hpp"
#include "base/result.hpp"
#include "utils/app_handle.hpp"

namespace korvash::k7 {

// What the steps of one install share.
struct InstallRun {
  AppHandle& app;
  const std::atomic<bool>& cancel;
  const std::filesystem::path& install_path;
  const std::filesystem::path& temp_dir;
  const ProfileServices& services;
};

// Downloads the installer at `url` to `installer` and checks it, against its signature too when there is
// a signature URL, before anything runs it.
Result<> fetch_installer(const InstallRun& run, const std::string& url,
                         const std::filesystem::path& installer, const std::string* signature_url);

// Runs the fetched installer with administrator rights: the silent kind hidden into the install folder,
// the legacy kind as it is, shown to the player. It is deleted after a successful run.
Result<> run_installer(const InstallRun& run, const std::filesystem::path& installer, bool silent);

// An archive install empties the install folder, so it is refused, before anything is fetched or
// removed, for a folder with entries that is neither the edition's default folder nor holds an
// installation of the edition: whatever the player keeps there would be lost.
Result<> check_folder_may_be_emptied(const std::filesystem::path& install_path,
                                     const std::filesystem::path& default_install_path,
                                     bool holds_installation);

// Downloads the archive at `url` to `archive` and checks its signature when there is a signature URL.
Result<> fetch_archive(const InstallRun& run, const std::string& url, const std::filesystem::path& archive,
                       const std::string* signature_url);

// Unpacks the fetched archive into the emptied install folder. It is deleted after a successful
// unpacking.
Result<> unpack_archive(const InstallRun& run, const std::filesystem::path& archive);

}  // namespace korvash::k7
