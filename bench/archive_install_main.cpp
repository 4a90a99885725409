// Extracts one archive into an existing folder with the launcher's extraction, as an archive install
// does after emptying the install folder.
#include <fmt/format.h>

#include "utils/archive/archive_extraction.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    fmt::print(stderr, "usage: {} <archive> <folder>\n", argv[0]);
    return 2;
  }
  const auto extracted = korvash::extract_archive(argv[1], argv[2]);
  if (!extracted) {
    fmt::print(stderr, "{}\n", extracted.error());
    return 1;
  }
  return 0;
}
