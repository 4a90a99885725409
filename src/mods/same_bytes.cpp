/*
 * Compares two files by size first, then reads both side by side in 64 KiB blocks. The files
 * differ on the first block whose read count or bytes disagree.
 */
#include "mods/same_bytes.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <system_error>

namespace korvash {

bool same_bytes(const std::filesystem::path& one, const std::filesystem::path& other) {
  std::error_code error;
  const auto size = std::filesystem::file_size(one, error);
  if (error || std::filesystem::file_size(other, error) != size || error) return false;
  std::ifstream first(one, std::ios::binary);
  std::ifstream second(other, std::ios::binary);
  std::array<char, 65536> a{};
  std::array<char, 65536> b{};
  while (first && second) {
    first.read(a.data(), a.size());
    second.read(b.data(), b.size());
    if (first.gcount() != second.gcount() || !std::equal(a.begin(), a.begin() + first.gcount(), b.begin()))
      return false;
  }
  // A read that failed before the end leaves eof unset, so a read error counts as different bytes.
  return first.eof() && second.eof();
}

}  // namespace korvash
