#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace korvash {

// What the launcher deployed under a name: the staged file's bytes or, with the staging folder gone, the
// size and digest that the manifest recorded for it.
struct DeployedFrom {
  std::filesystem::path staged;  // empty when only the record is left
  std::uint64_t size = 0;
  std::string hash;
};

// Whether `file` is still the launcher's copy: it holds the staged bytes, or the recorded size and
// digest (the size first, so that a player's file of the same name is rarely read). A file that only
// shares a name with the mod's, such as the player's own original put back, is not; neither is a record
// without a digest.
bool is_deployed_copy(const std::filesystem::path& file, const DeployedFrom& from);

}  // namespace korvash
