// Archive installs: any bytes as a zip (or, when they start like gzip, as a tar.gz) are unpacked or
// refused, and nothing is ever written outside the install folder.
#include "utils/archive/archive_extraction.hpp"

#include <cstddef>
#include <cstdint>
#include <fstream>

#include "extraction_bounds.hpp"
#include "support/temp_folder.hpp"

using korvash::fuzz::require;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  korvash::fuzz::bound_written_file_size();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const korvash::testing::TempFolder base;
  const bool gzip = size >= 2 && data[0] == 0x1F && data[1] == 0x8B;
  const auto archive = base / (gzip ? "game.tar.gz" : "game.zip");
  std::ofstream(archive, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // Two levels of folders around the install folder, where an entry that climbs out would land.
  const auto folder = base / "outer" / "game";
  std::filesystem::create_directories(folder);

  korvash::extract_archive(archive, folder);

  require(korvash::fuzz::listing(base.path()) == archive.filename().string() + "/outer/",
          "nothing is written beside the install folder's parent");
  require(korvash::fuzz::listing(base / "outer") == "game/", "nothing is written beside the install folder");
  korvash::fuzz::require_links_stay_below(folder);
  return 0;
}
