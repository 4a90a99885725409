// Turns one downloaded package in a mod's staging folder into the mod's staged files with the launcher's
// extraction, as the front end does after a catalogue download, and reports how many files it gave.
#include <fmt/format.h>

#include "core/state.hpp"
#include "mods/mod_package_extraction.hpp"

int main(int argc, char** argv) {
  if (argc != 4) {
    fmt::print(stderr, "usage: {} <launcher folder> <mod id> <package file name>\n", argv[0]);
    return 2;
  }
  korvash::State state;
  {
    auto fields = state.write();
    fields->launcher_dir = argv[1];
    fields->base_dir = fields->launcher_dir.parent_path();
  }
  const auto extracted =
      korvash::extract_mod_package(state, korvash::system_file_ops(), "latest", argv[2], argv[3]);
  if (!extracted) {
    fmt::print(stderr, "{}\n", extracted.error());
    return 1;
  }
  fmt::print(stderr, "extracted {} files\n", extracted->size());
  return 0;
}
