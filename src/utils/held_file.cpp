#include "utils/held_file.hpp"

#include <system_error>
#include <thread>
#include <utility>

#include "platform/held_path.hpp"

namespace korvash {

HeldFile::HeldFile(const std::filesystem::path& path) : file_(platform::hold_path(path)) {}

void HeldFile::release_in_background() {
  if (!file_) return;
  auto closer = [file = std::move(file_)]() mutable { file.reset(); };
  try {
    std::thread(std::move(closer)).detach();
  } catch (const std::system_error&) {
    // No thread: the file is closed here, by this closer or by the copy the thread would have run.
    closer();
  }
}

}  // namespace korvash
