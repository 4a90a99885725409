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

  const DownloadKind kind = classify_download(url);
  const bool installer = is_installer(kind);
  if (!installer) {
    if (auto may_empty = check_folder_may_be_emptied(install_path_, default_install_path_, exists());
        !may_empty)
      return may_empty;
  }
  std::error_code error;
  fs::create_directories(install_path_, error);
  if (error) return fail(io_error_message("Failed to create game directory.", error));

  const InstallRun run{app, cancel, install_path_, temp_dir_, services_};
  const fs::path download = temp_dir_ / download_file_name(url, kind);
  if (auto fetched = installer ? fetch_installer(run, url, download, signature_url)
                               : fetch_archive(run, url, download, signature_url);
      !fetched)
    return fetched;
  // The earlier installation goes only once its replacement is here whole and checked: a failed or
  // cancelled download leaves the player the game they had.
  remove_previous_install(install_path_);
  if (auto installed = installer ? run_installer(run, download, kind == DownloadKind::silent_installer)
                                 : unpack_archive(run, download);
      !installed)
    return installed;

  install_runtime_dependencies();
  return {};
}

}  // namespace korvash::k7
