// Downloads one address to a file with progress events counted, then reports the events and the
// process's peak memory on the standard error stream.
#include <sys/resource.h>

#include <atomic>
#include <cstdio>

#include "counting_app_handle.hpp"
#include "utils/download.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s URL DESTINATION\n", argv[0]);
    return 2;
  }
  korvash::bench::CountingAppHandle app;
  std::atomic<bool> cancel{false};
  const auto result = korvash::download_with_progress(argv[1], argv[2], &app, &cancel);
  if (!result) {
    std::fprintf(stderr, "%s\n", result.error().c_str());
    return 1;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::fprintf(stderr, "events %lu bytes %llu peak_rss_kib %ld\n", app.events(),
               static_cast<unsigned long long>(app.last_current()), usage.ru_maxrss);
  return 0;
}
