#include "platform/large_blocks.hpp"

#include <malloc.h>

namespace korvash::platform {

void return_large_blocks_when_freed() {
  // A fixed threshold switches off glibc's sliding one: blocks from 256 KiB up are mapped on their own
  // and unmapped when freed, and a heap's free top is trimmed past the same size.
  constexpr int threshold = 256 * 1024;
  mallopt(M_MMAP_THRESHOLD, threshold);
  mallopt(M_TRIM_THRESHOLD, threshold);
}

}  // namespace korvash::platform
