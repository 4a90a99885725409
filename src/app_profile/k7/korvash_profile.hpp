#pragma once

#include <filesystem>
#include <utility>

#include "app_profile/app_profile.hpp"
#include "app_profile/k7/profile_services.hpp"

namespace korvash::k7 {

// The profile of an edition of Korvash: its install folder and the launcher's scratch folder, both
// fixed when it is made, and the edition's default install folder, which holds nothing of the player's
// (none when it is not known).
class KorvashProfile final : public AppProfile {
 public:
  KorvashProfile(std::filesystem::path install_path, std::filesystem::path temp_dir,
                 ProfileServices services = {}, std::filesystem::path default_install_path = {})
      : install_path_(std::move(install_path)),
        temp_dir_(std::move(temp_dir)),
        default_install_path_(std::move(default_install_path)),
        services_(services) {}

  // The game executable: the first candidate that exists, else the one directly in the install folder.
  std::filesystem::path game_exe_path() const;
  // The folder the installed game is handled in: the executable's folder when it exists, else the
  // install folder.
  std::filesystem::path game_dir() const;

  Result<> download_and_install(AppHandle& app, const std::vector<std::string>& zip_urls,
                                const std::vector<std::string>& sig_urls,
                                const std::atomic<bool>& cancel) const override;
  Result<PatchResult> patch_update(AppHandle& app, const std::string& manifest_url,
                                   const std::atomic<bool>& cancel) const override;
  void install_runtime_dependencies() const override;
  Result<> uninstall(const std::string& manifest_url) const override;
  bool exists() const override;
  bool is_dotnet_installed() const override;
  bool is_vcredist_installed() const override;
  bool is_directx_installed() const override;
  void log(std::string_view message) const override;
  Result<> launch(const std::string& profile_id, GameExitCallback on_exit) const override;
  Result<> reveal_folder() const override;
  Result<std::string> get_install_path() const override;
  Result<std::optional<std::string>> detect_installed_version() const override;
  Result<bool> verify_files(AppHandle& app, const std::string& manifest_url) const override;

 private:
  std::filesystem::path install_path_;
  std::filesystem::path temp_dir_;
  std::filesystem::path default_install_path_;
  ProfileServices services_;
};

}  // namespace korvash::k7
