// Prints the digest of each file as `sha256sum` does, so the two can be timed and compared.
#include <cstdio>

#include "utils/file_sha256.hpp"

int main(int argc, char** argv) {
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    const auto digest = korvash::file_sha256(argv[i]);
    if (digest) {
      std::printf("%s  %s\n", digest->c_str(), argv[i]);
    } else {
      std::fprintf(stderr, "%s\n", digest.error().c_str());
      status = 1;
    }
  }
  return status;
}
