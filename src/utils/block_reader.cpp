/*
 * Double-buffers reads: the caller holds one slot while a helper thread fills the other, and each
 * slot hands over through its own filled and emptied semaphores. next fills slot 0 itself and
 * starts the helper only if more data may follow. On each later call it releases the slot it held
 * and waits for the other slot to be filled.
 */
#include "utils/block_reader.hpp"

#include <cerrno>

namespace korvash {

BlockReader::BlockReader(std::FILE* file, std::size_t block_size)
    : file_(file),
      slots_{Slot{std::vector<unsigned char>(block_size)}, Slot{std::vector<unsigned char>(block_size)}} {}

BlockReader::~BlockReader() {
  stopping_ = true;
  // Wakes a helper waiting for a slot; it sees the stop and ends.
  emptied_[0].release();
  emptied_[1].release();
}

void BlockReader::fill(Slot& slot) {
  slot.size = std::fread(slot.bytes.data(), 1, slot.bytes.size(), file_);
  slot.error = std::ferror(file_) != 0 ? errno : 0;
}

void BlockReader::read_ahead() {
  for (int slot = 1;; slot ^= 1) {
    emptied_[slot].acquire();
    if (stopping_) return;
    fill(slots_[slot]);
    filled_[slot].release();
    // The helper returns after the slot that ends the file, and next sets finished_ on that same
    // slot, so neither side waits again.
    if (ends_the_file(slots_[slot])) return;
  }
}

std::expected<std::span<const unsigned char>, std::error_code> BlockReader::next() {
  if (finished_) return std::span<const unsigned char>();
  if (current_ < 0) {
    current_ = 0;
    fill(slots_[0]);
    if (!ends_the_file(slots_[0])) helper_ = std::jthread([this] { read_ahead(); });
  } else {
    emptied_[current_].release();
    current_ ^= 1;
    filled_[current_].acquire();
  }
  const Slot& slot = slots_[current_];
  finished_ = ends_the_file(slot);
  if (slot.error != 0) return std::unexpected(std::error_code(slot.error, std::system_category()));
  return std::span<const unsigned char>(slot.bytes.data(), slot.size);
}

}  // namespace korvash
