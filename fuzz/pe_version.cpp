// The PE version reader: any bytes as an executable are read or refused without harm.
#include "utils/pe_version.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.hpp"

namespace {

// One file in memory for every input: the reader takes a path, and the file system is slow.
struct MemoryFile {
  MemoryFile() : fd(memfd_create("pe", 0)), path("/proc/self/fd/" + std::to_string(fd)) {
    korvash::fuzz::require(fd >= 0, "a memory file opens");
  }
  void fill(const std::uint8_t* data, std::size_t size) const {
    korvash::fuzz::require(ftruncate(fd, 0) == 0 && pwrite(fd, data, size, 0) == static_cast<ssize_t>(size),
                           "the memory file takes the input");
  }
  int fd;
  std::string path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const MemoryFile file;
  file.fill(data, size);
  korvash::read_pe_file_version(file.path);
  return 0;
}
