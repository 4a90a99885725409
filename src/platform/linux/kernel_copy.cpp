#include "platform/kernel_copy.hpp"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <expected>
#include <string_view>
#include <utility>

#include "platform/file_writing.hpp"
#include "platform/os_error.hpp"

namespace korvash::platform {
namespace {

// What copy_file_range answers when the two files cannot be copied that way at all.
bool copy_range_unsupported(int code) {
  return code == ENOSYS || code == EXDEV || code == EOPNOTSUPP || code == EINVAL;
}

enum class RangeCopy { done, unsupported };

// Copies until the end of the source with copy_file_range. Some special file systems answer 0 bytes for
// a file that has content: that counts as unsupported as long as nothing was copied.
std::expected<RangeCopy, std::error_code> copy_with_range(int in, int out, off_t size) {
  // The largest amount the kernel copies in one call anyway.
  constexpr std::size_t kMaxChunk = 0x7ffff000;
  off_t copied = 0;
  for (;;) {
    const ssize_t count = ::copy_file_range(in, nullptr, out, nullptr, kMaxChunk, 0);
    if (count < 0) {
      if (errno == EINTR) continue;
      if (copied == 0 && copy_range_unsupported(errno)) return RangeCopy::unsupported;
      return std::unexpected(last_os_error());
    }
    if (count == 0) {
      if (copied == 0 && size > 0) return RangeCopy::unsupported;
      return RangeCopy::done;
    }
    copied += count;
  }
}

std::error_code copy_with_loop(const UniqueFd& in, const UniqueFd& out) {
  std::array<char, 1 << 20> buffer;
  for (;;) {
    const ssize_t count = ::read(in.get(), buffer.data(), buffer.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      return last_os_error();
    }
    if (count == 0) return {};
    if (auto error = write_all(out, std::string_view(buffer.data(), static_cast<std::size_t>(count)))) {
      return error;
    }
  }
}

std::error_code copy_contents(const UniqueFd& in, const UniqueFd& out, off_t size) {
  // A reflink shares the blocks, so the copy costs nothing; where the file system cannot, nothing has
  // been written and the next way is tried.
  if (::ioctl(out.get(), FICLONE, in.get()) == 0) return {};
  auto ranged = copy_with_range(in.get(), out.get(), size);
  if (!ranged) return ranged.error();
  if (*ranged == RangeCopy::done) return {};
  return copy_with_loop(in, out);
}

}  // namespace

std::error_code kernel_copy_file(const std::filesystem::path& from, const std::filesystem::path& to) {
  // Non-blocking, so a named pipe in the source's place is refused below rather than waited on.
  UniqueFd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!in) return last_os_error();
  struct stat source {};
  if (::fstat(in.get(), &source) != 0) return last_os_error();
  if (S_ISDIR(source.st_mode)) return std::make_error_code(std::errc::is_a_directory);
  if (!S_ISREG(source.st_mode)) return std::make_error_code(std::errc::invalid_argument);

  UniqueFd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, source.st_mode & 0777));
  if (!out) return last_os_error();
  if (auto error = copy_contents(in, out, source.st_size)) return error;
  return close_reporting(std::move(out));
}

}  // namespace korvash::platform
