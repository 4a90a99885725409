// Runs one patch of an installed edition against its manifest address, with progress events counted,
// then reports what it did on the standard error stream.
#include <atomic>
#include <cstdio>

#include "app_profile/k7/korvash_profile.hpp"
#include "counting_app_handle.hpp"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s MANIFEST_URL GAME_FOLDER TEMP_FOLDER\n", argv[0]);
    return 2;
  }
  korvash::bench::CountingAppHandle app;
  std::atomic<bool> cancel{false};
  const korvash::k7::KorvashProfile profile(argv[2], argv[3]);
  const auto result = profile.patch_update(app, argv[1], cancel);
  if (!result) {
    std::fprintf(stderr, "%s\n", result.error().c_str());
    return 1;
  }
  std::fprintf(stderr, "repaired %zu skipped %zu events %lu\n", result->repaired.size(),
               result->skipped.size(), app.events());
  return 0;
}
