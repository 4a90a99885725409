/*
 * Maps a profile id to its paths in the tree and refuses every id except latest, beta and legacy;
 * for example, beta gives wb6/i686/beta/version.txt, lr1/x86_64/beta and
 * lr1/x86_64/change_log.txt.
 */
#include "edition_layout.hpp"

#include <algorithm>
#include <array>

namespace korvash::dist {

std::optional<EditionLayout> edition_layout(std::string_view profile_id) {
  constexpr std::array<std::string_view, 3> profile_ids = {"latest", "beta", "legacy"};
  if (std::find(profile_ids.begin(), profile_ids.end(), profile_id) == profile_ids.end()) return std::nullopt;
  const std::filesystem::path id{std::string(profile_id)};
  return EditionLayout{
      .version_file = std::filesystem::path("wb6/i686") / id / "version.txt",
      .channel_folder = std::filesystem::path("lr1/x86_64") / id,
      .general_change_log = std::filesystem::path("lr1/x86_64") / change_log_name,
  };
}

}  // namespace korvash::dist
