#include "app_profile/k7/archive_extraction.hpp"
#include "app_profile/k7/download_signature.hpp"
#include "app_profile/k7/install_steps.hpp"
#include "utils/directories.hpp"
#include "utils/download.hpp"
#include "utils/progress_info.hpp"

namespace korvash::k7 {

namespace fs = std::filesystem;

// The scratch folder is not created here: `init` makes it at every start.
Result<> install_from_archive(const InstallRun& run, const std::string& url, const fs::path& archive,
                              const std::string* signature_url) {
  if (auto downloaded = download_with_progress(url, archive, &run.app, &run.cancel); !downloaded)
    return downloaded;
  if (signature_url != nullptr) {
    if (auto verified =
            verify_download_signature(run.services.public_key, *signature_url, archive, run.cancel);
        !verified)
      return verified;
  }
  emit_progress(&run.app, {ProgressState::installing, 0, 0});

  if (auto emptied = recreate_dir(run.install_path); !emptied) return emptied;
  if (auto extracted = extract_archive(archive, run.install_path); !extracted) return extracted;
  std::error_code ignored;
  fs::remove(archive, ignored);
  return {};
}

}  // namespace korvash::k7
