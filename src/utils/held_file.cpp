#include "utils/held_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>
#include <thread>
#include <utility>

namespace korvash {

// O_PATH reads nothing and needs no permission on the file, yet keeps it alive like any descriptor.
HeldFile::HeldFile(const std::filesystem::path& path)
    : fd_(::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)) {}

HeldFile::~HeldFile() {
  if (fd_ >= 0) ::close(fd_);
}

void HeldFile::release_in_background() {
  if (fd_ < 0) return;
  const int fd = std::exchange(fd_, -1);
  try {
    std::thread([fd] { ::close(fd); }).detach();
  } catch (const std::system_error&) {
    ::close(fd);
  }
}

}  // namespace korvash
