#include "app_profile/k7/korvash_profile.hpp"
#include "app_profile/k7/version_detection.hpp"
#include "platform/known_folders.hpp"

namespace korvash::k7 {

Result<std::optional<std::string>> KorvashProfile::detect_installed_version() const {
  // An edition that is not on disk has no version, and nothing is tried or written.
  if (!exists()) return std::nullopt;
  return detect_version(game_exe_path(), platform::documents_dir());
}

}  // namespace korvash::k7
