// Writes the binary seeds of the fuzz targets (zip, tar.gz and PE files) with the tests' own fixture
// builders, so the seeds are made, not kept as opaque files, and stay in step with what the tests build.
//
//   make_seeds <folder>    writes <folder>/<target>/<seed>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "support/archive_builder.hpp"
#include "support/pe_builder.hpp"

namespace {

namespace fs = std::filesystem;
using namespace korvash::testing;

void write_pe(const fs::path& path, const PeOptions& options) {
  std::ofstream(path, std::ios::binary) << build_pe(options).bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_seeds <folder>\n";
    return 2;
  }
  const fs::path out = argv[1];
  const auto archives = out / "archive_extraction";
  const auto packages = out / "mod_package_extraction";
  const auto executables = out / "pe_version";
  for (const auto& folder : {archives, packages, executables}) fs::create_directories(folder);

  const std::vector<ArchiveEntry> game = {
      folder_entry("bin/"),
      file_entry("bin/game.exe", "MZ stored", ZipMethod::stored),
      file_entry("data/base.k7z", std::string(300, 'd'), ZipMethod::deflate),
      file_entry("data/maps/one.map", std::string(200, 'b'), ZipMethod::bzip2),
      file_entry("readme.txt", "zstd text zstd text", ZipMethod::zstd),
      symlink_entry("bin/latest", "game.exe"),
  };
  write_zip(archives / "game.zip", game);
  auto tar_entries = game;
  tar_entries.push_back(hard_link_entry("bin/again.exe", "bin/game.exe"));
  tar_entries.push_back(folder_entry("./"));
  write_tar(archives / "game.tar.gz", tar_entries);

  write_zip(
      packages / "in_one_folder.zip",
      {folder_entry("Mod/"), file_entry("Mod/resourcesHD.k7z", "archive", ZipMethod::stored),
       file_entry("Mod/cfg/settings.xml", "<settings/>"), file_entry("Mod/docs/readme.txt", "read me")});
  write_zip(packages / "flat.zip", {file_entry("a.k7z", std::string(100, 'a'), ZipMethod::zstd),
                                    file_entry("b.xml", "<b/>", ZipMethod::bzip2)});

  write_pe(executables / "pe32_plus.exe", {});
  write_pe(executables / "pe32.exe", {.pe32_plus = false});
  write_pe(executables / "looping_tree.exe", {.version = PeVersionResource{.looping_tree = true}});
  write_pe(executables / "no_version.exe", {.version = std::nullopt});
  return 0;
}
