// The path rule for names from outside (manifest members, archive entries): whatever it accepts stays
// below the folder it is joined to.
#include "utils/relative_path.hpp"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz_check.hpp"

using korvash::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path folder = "/games/korvash";
  const auto joined = korvash::join_relative_path(folder, korvash::fuzz::as_text(data, size));
  if (!joined) return 0;

  // Being absolute and equal to its lexical normal form means no ".", ".." or doubled separator is
  // left in the joined path.
  require(joined->is_absolute() && joined->lexically_normal() == *joined, "a joined path is plain");
  const auto below = joined->lexically_relative(folder);
  // An empty relative path, or one that is just ".", means the joined path is the folder itself,
  // which does not count as below it.
  require(!below.empty() && *below.begin() != ".." && *below.begin() != ".", "a joined path stays below");
  for (const auto& component : below) {
    const auto& name = component.native();
    require(name != ".." && name != "." && !name.empty(), "no component climbs or is empty");
    require(name.find_first_of("/\\") == std::string::npos, "no component holds a separator");
    // A name such as "C:" or "c:x" reads as a drive prefix on Windows, though it is an ordinary
    // name on this system.
    const bool drive =
        name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
    require(!drive, "no component carries a drive prefix");
  }
  return 0;
}
