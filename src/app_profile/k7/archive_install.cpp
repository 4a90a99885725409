/*
 * Carries out the archive half of an install. It first guards against emptying a folder the player
 * uses, then fetches the archive with an optional signature check, then unpacks it into a
 * recreated install folder. Every step takes the one shared InstallRun and hands back the first
 * failure it meets.
 */
#include <fmt/format.h>

#include <system_error>

#include "app_profile/k7/download_signature.hpp"
#include "app_profile/k7/install_steps.hpp"
#include "platform/path_text.hpp"
#include "utils/archive/archive_extraction.hpp"
#include "utils/directories.hpp"
#include "utils/download.hpp"
#include "utils/progress_info.hpp"

namespace korvash::k7 {

namespace fs = std::filesystem;

Result<> check_folder_may_be_emptied(const fs::path& install_path, const fs::path& default_install_path,
                                     bool holds_installation) {
  // An installation of the edition may be replaced, so its folder's entries are not looked at.
  if (holds_installation) return {};
  std::error_code error;
  const fs::directory_iterator entries(install_path, error);
  // A missing folder is created, and a file in its place fails that creation, which says so.
  if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory) return {};
  // An iterator equal to the end iterator means the folder holds no entries.
  if (!error && entries == fs::directory_iterator()) return {};
  // When the default folder is missing, equivalent sets the error and gives false, so this ends in
  // the refusal below.
  if (!default_install_path.empty() && fs::equivalent(install_path, default_install_path, error)) return {};
  return fail(fmt::format(
      "The folder {} already holds other files, and installing there would delete them.\nChoose an empty "
      "folder for the game, or move those files out of this one first.",
      platform::path_text_lossy(install_path)));
}

// The scratch folder is not created here: `init` makes it at every start.
Result<> fetch_archive(const InstallRun& run, const std::string& url, const fs::path& archive,
                       const std::string* signature_url) {
  // The download reports progress to the app and stops when the cancel flag is set.
  if (auto downloaded = download_with_progress(url, archive, &run.app, &run.cancel); !downloaded)
    return downloaded;
  if (signature_url == nullptr) return {};
  return verify_download_signature(run.services.public_key, *signature_url, archive, run.cancel);
}

Result<> unpack_archive(const InstallRun& run, const fs::path& archive) {
  emit_progress(&run.app, {ProgressState::installing, 0, 0});
  // This is the emptying that check_folder_may_be_emptied guards against.
  if (auto emptied = recreate_dir(run.install_path); !emptied) return emptied;
  if (auto extracted = extract_archive(archive, run.install_path); !extracted) return extracted;
  std::error_code ignored;
  // A failure to delete the archive does not fail an unpacking that has already succeeded.
  fs::remove(archive, ignored);
  return {};
}

}  // namespace korvash::k7
