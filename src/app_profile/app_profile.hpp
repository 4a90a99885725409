#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app_profile/patch_result.hpp"
#include "base/result.hpp"
#include "utils/app_handle.hpp"

namespace korvash {

// Runs once when a launched game has ended.
using GameExitCallback = std::move_only_function<void()>;

// One edition of a game, through which the core installs, updates, checks and starts it. An object is
// made per command and dropped when the command ends. The long operations block their caller and are
// run on the task runtime's worker threads. The cancel flag is the launcher's shared one, which an
// operation only reads.
class AppProfile {
 public:
  virtual ~AppProfile() = default;

  virtual Result<> download_and_install(AppHandle& app, const std::vector<std::string>& zip_urls,
                                        const std::vector<std::string>& sig_urls,
                                        const std::atomic<bool>& cancel) const = 0;
  virtual Result<PatchResult> patch_update(AppHandle& app, const std::string& manifest_url,
                                           const std::atomic<bool>& cancel) const = 0;
  virtual void install_runtime_dependencies() const = 0;
  virtual Result<> uninstall(const std::string& manifest_url) const = 0;
  virtual bool exists() const = 0;
  virtual bool is_dotnet_installed() const = 0;
  virtual bool is_vcredist_installed() const = 0;
  virtual bool is_directx_installed() const = 0;
  virtual void log(std::string_view message) const = 0;
  virtual Result<> launch(const std::string& profile_id, GameExitCallback on_exit) const = 0;
  virtual Result<> reveal_folder() const = 0;
  virtual Result<std::string> get_install_path() const = 0;
  virtual Result<std::optional<std::string>> detect_installed_version() const = 0;
  // True when files need a repair.
  virtual Result<bool> verify_files(AppHandle& app, const std::string& manifest_url) const = 0;
};

using AppProfilePtr = std::unique_ptr<AppProfile>;

}  // namespace korvash
