#include <system_error>

#include "app_profile/k7/download_kind.hpp"
#include "app_profile/k7/install_steps.hpp"
#include "app_profile/k7/korvash_profile.hpp"
#include "app_profile/k7/previous_install.hpp"
#include "utils/io_error.hpp"

namespace korvash::k7 {

namespace fs = std::filesystem;

// Steps run in order and the first failure ends the install without undoing the steps before it.
Result<> KorvashProfile::download_and_install(AppHandle& app, const std::vector<std::string>& zip_urls,
                                              const std::vector<std::string>& sig_urls,
                                              const std::atomic<bool>& cancel) const {
  if (zip_urls.empty()) return fail("Did not get any download URLs.");
  const std::string& url = zip_urls.front();
  const std::string* signature_url = sig_urls.empty() ? nullptr : &sig_urls.front();
  // A signed download is installed only once its signature holds; without the key nothing can hold.
  if (signature_url != nullptr && services_.public_key.empty()) {
    return fail(
        "This download comes with a signature, but this launcher was built without the public key that "
        "checks it, so nothing was installed.\nUse a launcher build that carries the key.");
  }

  remove_previous_install(install_path_);
  std::error_code error;
  fs::create_directories(install_path_, error);
  if (error) return fail(io_error_message("Failed to create game directory.", error));

  const InstallRun run{app, cancel, install_path_, temp_dir_, services_};
  const DownloadKind kind = classify_download(url);
  const fs::path download = temp_dir_ / download_file_name(url, kind);
  const Result<> installed =
      is_installer(kind)
          ? install_with_installer(run, url, download, signature_url, kind == DownloadKind::silent_installer)
          : install_from_archive(run, url, download, signature_url);
  if (!installed) return installed;

  (void)install_runtime_dependencies();
  return {};
}

}  // namespace korvash::k7
