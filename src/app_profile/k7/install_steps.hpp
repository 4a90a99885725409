#pragma once

#include <atomic>
#include <filesystem>
#include <string>

#include "app_profile/k7/profile_services.hpp"
#include "utils/app_handle.hpp"
#include "platform/result.hpp"

namespace korvash::k7 {

// What the steps of one install share.
struct InstallRun {
  AppHandle& app;
  const std::atomic<bool>& cancel;
  const std::filesystem::path& install_path;
  const std::filesystem::path& temp_dir;
  const ProfileServices& services;
};

// Downloads the installer at `url` to `installer`, checks it (against its signature too, when there is a
// signature URL) and runs it with administrator rights: the silent kind hidden into the install folder,
// the legacy kind as it is, shown to the player. The download is deleted after a successful run.
Result<> install_with_installer(const InstallRun& run, const std::string& url,
                                const std::filesystem::path& installer, const std::string* signature_url,
                                bool silent);

// Downloads the archive at `url` to `archive`, checks its signature when there is a signature URL,
// and unpacks it into the emptied install folder. The download is deleted after a successful unpacking.
Result<> install_from_archive(const InstallRun& run, const std::string& url,
                              const std::filesystem::path& archive, const std::string* signature_url);

}  // namespace korvash::k7
