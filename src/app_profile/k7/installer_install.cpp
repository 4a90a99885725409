#include <fmt/format.h>

#include <system_error>

#include "app_profile/elevated_install.hpp"
#include "app_profile/k7/download_signature.hpp"
#include "app_profile/k7/install_steps.hpp"
#include "app_profile/k7/installer_check.hpp"
#include "platform/os_error.hpp"
#include "platform/path_text.hpp"
#include "utils/download.hpp"
#include "utils/progress_info.hpp"

namespace korvash::k7 {
namespace {

namespace fs = std::filesystem;

// Runs as it is, shown, with nothing on its command line. The player may quit it, which it reports with
// a non-zero exit code, or pick another folder, which only the missing game executable shows; an older
// executable still in the folder says nothing about this run.
Result<> run_legacy_installer(const InstallRun& run, const fs::path& installer) {
  const auto installer_text = platform::path_text(installer);
  if (!installer_text) return fail("Invalid installer path");
  emit_progress(&run.app, {ProgressState::installing, 0, 0});

  const auto ran = run.services.launcher->run_elevated(installer, "", platform::WindowMode::shown);
  if (!ran) {
    if (ran.error() == platform::kElevationDeclined)
      return fail("Installation was cancelled — administrator permission is required.");
    return fail(
        fmt::format("Failed to launch the legacy installer with elevation (Windows error {}).\nPath: {}",
                    ran.error(), *installer_text));
  }
  if (ran->has_value() && **ran != 0) {
    return fail(fmt::format(
        "The installer exited with error code {}, so the game was not installed.\nThe install may have been "
        "cancelled.\nPath: {}",
        **ran, *installer_text));
  }
  std::error_code error;
  if (!fs::exists(run.install_path / "korvash.exe", error)) {
    return fail(
        "The installer finished but the game executable was not found.\nThe install may have been cancelled "
        "or installed to a different location.");
  }
  return {};
}

Result<> run_silent_installer(const InstallRun& run, const fs::path& installer) {
  std::error_code error;
  fs::create_directories(run.install_path, error);
  if (error)
    return fail(fmt::format("Failed to create install directory.\n{}", platform::os_error_text(error)));
  const auto installer_text = platform::path_text(installer);
  if (!installer_text) return fail("Invalid installer path");
  const auto install_text = platform::path_text(run.install_path);
  if (!install_text) return fail("Invalid install directory path");
  emit_progress(&run.app, {ProgressState::installing, 0, 0});

  // Silent mode into the install folder, which goes last and unquoted.
  return run_elevated_installer_task(*run.services.launcher, *run.services.blocking_pool, installer,
                                     fmt::format("/S /D={}", *install_text));
}

}  // namespace

Result<> fetch_installer(const InstallRun& run, const std::string& url, const fs::path& installer,
                         const std::string* signature_url) {
  std::error_code error;
  fs::create_directories(run.temp_dir, error);
  if (error) return fail(fmt::format("Failed to create temp directory.\n{}", platform::os_error_text(error)));
  if (auto downloaded = download_with_progress(url, installer, &run.app, &run.cancel); !downloaded)
    return downloaded;
  if (auto checked = check_downloaded_installer(installer, url); !checked) return checked;
  // It runs with administrator rights: a signature, when there is one, is checked as an archive's is.
  if (signature_url == nullptr) return {};
  return verify_download_signature(run.services.public_key, *signature_url, installer, run.cancel);
}

Result<> run_installer(const InstallRun& run, const fs::path& installer, bool silent) {
  if (auto ran = silent ? run_silent_installer(run, installer) : run_legacy_installer(run, installer); !ran)
    return ran;
  std::error_code ignored;
  fs::remove(installer, ignored);
  return {};
}

}  // namespace korvash::k7
