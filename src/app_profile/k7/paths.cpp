#include <system_error>

#include "app_profile/k7/korvash_profile.hpp"
#include "platform/path_text.hpp"

namespace korvash::k7 {
namespace {

namespace fs = std::filesystem;

constexpr const char* kGameExe = "korvash.exe";
// Some installers put the game one folder down.
constexpr const char* kNestedGameFolder = "Korvash - A Withered Vow";

// A path exists when the file system reports metadata for it; any error counts as missing.
bool path_exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

}  // namespace

fs::path KorvashProfile::game_exe_path() const {
  auto direct = install_path_ / kGameExe;
  if (path_exists(direct)) return direct;
  auto nested = install_path_ / kNestedGameFolder / kGameExe;
  if (path_exists(nested)) return nested;
  return direct;
}

fs::path KorvashProfile::game_dir() const {
  auto exe = game_exe_path();
  return path_exists(exe) ? exe.parent_path() : install_path_;
}

bool KorvashProfile::exists() const {
  return path_exists(game_exe_path()) || path_exists(game_dir() / "manifest.json");
}

Result<std::string> KorvashProfile::get_install_path() const {
  auto text = platform::path_text(game_dir());
  if (!text) return fail("Failed to convert install path to string.");
  return std::move(*text);
}

}  // namespace korvash::k7
