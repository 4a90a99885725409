// Mod package extraction: any bytes as a downloaded zip package are unpacked flat into the mod's
// staging folder or refused with the staging folder left as it was, and nothing is written elsewhere.
#include "mods/mod_package_extraction.hpp"

#include <cstddef>
#include <cstdint>
#include <set>

#include "core/state.hpp"
#include "extraction_bounds.hpp"
#include "support/launcher_state.hpp"
#include "support/temp_folder.hpp"

using korvash::fuzz::require;
namespace fs = std::filesystem;

// The cap on written file size is set once for the whole process, before the first input runs.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  korvash::fuzz::bound_written_file_size();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const korvash::testing::TempFolder base;
  korvash::State state;
  korvash::testing::set_launcher_folders(state, base.path());
  // These paths assume set_launcher_folders put the launcher folder at base/Korvash/Launcher, as
  // the listings below also do.
  const auto mods = base / "Korvash" / "Launcher" / "mods" / "latest";
  const auto staging = mods / "cool";
  const std::string package(reinterpret_cast<const char*>(data), size);
  korvash::testing::write_file(staging / "pack.zip", package);

  const auto extracted =
      korvash::extract_mod_package(state, korvash::system_file_ops(), "latest", "cool", "pack.zip");

  // Only an empty Temp folder and the mods folder may sit in the launcher folder, so any scratch
  // files the extraction makes must be gone when it returns, whether it succeeded or not.
  require(korvash::fuzz::listing(base.path()) == "Korvash/" &&
              korvash::fuzz::listing(base / "Korvash" / "Launcher") == "Temp/mods/" &&
              korvash::fuzz::listing(base / "Korvash" / "Launcher" / "Temp").empty() &&
              korvash::fuzz::listing(mods) == "cool/",
          "nothing is written beside the staging folder");
  if (!extracted) {
    // On refusal the staging folder holds just the package, byte for byte as it was written.
    require(korvash::fuzz::listing(staging) == "pack.zip/" &&
                korvash::testing::read_file(staging / "pack.zip") == package,
            "a refused package leaves the staging folder as it was");
    return 0;
  }
  std::set<std::string> replied;
  for (const auto& file : *extracted) replied.insert(file.filename);
  std::set<std::string> staged;
  for (const auto& entry : fs::directory_iterator(staging)) {
    // is_regular_file follows links, so the is_symlink test is what rules out a link that points
    // at a regular file.
    require(entry.is_regular_file() && !entry.is_symlink(), "only plain files are staged");
    staged.insert(entry.path().filename());
  }
  // Comparing sets checks both ways: nothing is staged unnamed and nothing named is missing, so
  // pack.zip itself must be removed or be named in the reply.
  require(replied == staged, "the reply names exactly the staged files");
  return 0;
}
