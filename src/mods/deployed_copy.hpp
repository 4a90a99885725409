#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace korvash {

// What the launcher deployed under a name: the staged file's bytes or, with the staging folder gone, the
// size and digest that the manifest recorded for it.
struct DeployedFrom {
  std::string name;              // the mod's own name of the file
  std::filesystem::path staged;  // empty when only the manifest's entry is left
  std::uint64_t size = 0;
  std::string hash;
};

// Whether `file` holds what was deployed: the staged bytes, or the recorded size and digest (the size
// first, so that a player's file of the same name is rarely read). A record without a digest never
// matches.
bool is_deployed_copy(const std::filesystem::path& file, const DeployedFrom& from);

}  // namespace korvash
