#include "platform/held_path.hpp"

#include <fcntl.h>

namespace korvash::platform {

// O_PATH reads nothing and needs no permission on the file, yet keeps it alive like any descriptor.
UniqueFd hold_path(const std::filesystem::path& path) {
  return UniqueFd(::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
}

}  // namespace korvash::platform
