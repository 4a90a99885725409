/*
 * On Linux, finds the running program by reading the /proc/self/exe link, and returns the system's
 * error text if that fails.
 */
#include "platform/executable_path.hpp"

#include <system_error>

#include "platform/os_error.hpp"

namespace korvash::platform {

Result<std::filesystem::path> current_executable_path() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return fail(os_error_text(error));
  return path;
}

}  // namespace korvash::platform
