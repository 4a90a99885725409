#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <expected>
#include <semaphore>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

namespace korvash {

// Reads a file front to back in blocks of one size. Once the first block is full, a helper thread reads
// one block ahead, so the next read overlaps the caller's work on the current block; a file of one
// block is read on the caller's thread alone.
class BlockReader {
 public:
  BlockReader(std::FILE* file, std::size_t block_size);
  BlockReader(const BlockReader&) = delete;
  BlockReader& operator=(const BlockReader&) = delete;
  ~BlockReader();

  // The next block, valid until the next call: shorter than the block size only at the end, empty after
  // it. A read failure is the last thing returned.
  std::expected<std::span<const unsigned char>, std::error_code> next();

 private:
  struct Slot {
    std::vector<unsigned char> bytes;
    std::size_t size = 0;
    int error = 0;
  };

  void fill(Slot& slot);
  bool ends_the_file(const Slot& slot) const { return slot.error != 0 || slot.size < slot.bytes.size(); }
  void read_ahead();

  std::FILE* file_;
  std::array<Slot, 2> slots_;
  // A slot is filled by the helper and emptied by the caller, who holds slot 0 first.
  std::array<std::counting_semaphore<2>, 2> filled_{std::counting_semaphore<2>(0),
                                                    std::counting_semaphore<2>(0)};
  std::array<std::counting_semaphore<2>, 2> emptied_{std::counting_semaphore<2>(0),
                                                     std::counting_semaphore<2>(1)};
  std::atomic<bool> stopping_ = false;
  int current_ = -1;
  bool finished_ = false;
  // Last, so the helper is joined before anything it uses goes away.
  std::jthread helper_;
};

}  // namespace korvash
