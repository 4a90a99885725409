#include <system_error>

#include "app_profile/k7/korvash_profile.hpp"
#include "platform/file_manager.hpp"

namespace korvash::k7 {

Result<> KorvashProfile::reveal_folder() const {
  auto folder = game_dir();
  std::error_code error;
  if (!std::filesystem::exists(folder, error)) return fail("The install folder no longer exists on disk.");

  if (platform::reveal_in_file_manager(folder)) return {};
  // Without a file manager that can select an item, opening the folder itself is the next best thing.
  auto opened = platform::open_with_default_handler(folder);
  if (!opened) return fail("Failed to open folder.\n" + opened.error());
  return {};
}

}  // namespace korvash::k7
