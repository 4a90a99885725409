#pragma once

#include <sys/mount.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

namespace korvash::testing {

// A file system of `size` bytes of its own (a tmpfs) mounted on the existing, empty `folder` while the
// object lives, so that a test knows how much free space its files meet. Mounting needs root, which
// the test machines have.
class SmallFileSystem {
 public:
  SmallFileSystem(const std::filesystem::path& folder, std::uint64_t size) : folder_(folder) {
    const auto options = "size=" + std::to_string(size) + ",mode=0755";
    if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0) {
      mounted_ = true;
    } else {
      failure_ = std::strerror(errno);
    }
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;
  ~SmallFileSystem() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }

  bool mounted() const { return mounted_; }
  // Why it is not mounted.
  const std::string& failure() const { return failure_; }

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
  std::string failure_;
};

}  // namespace korvash::testing
