/*
 * Tests BlockReader over an open file handle. next() hands out full blocks of block_size bytes in
 * file order, then a shorter final block, then an empty block at end of file and on every call
 * after. File sizes around block boundaries run as parameters. Other tests drop a reader before
 * the end, and read a folder to see the error reported once.
 */
#include "utils/block_reader.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_folder.hpp"
#include "utils/file_handle.hpp"

namespace korvash {
namespace {

constexpr std::size_t block_size = 4096;

std::string pattern(std::size_t size) {
  std::string text(size, '\0');
  // The i / block_size term shifts each block's letters by one, so a repeated or swapped block
  // would not match. At i = 4096 it gives 't' where the first term alone gives 's'.
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + (i * 31 + i / block_size) % 26);
  return text;
}

class BlockReaderTest : public ::testing::TestWithParam<std::size_t> {
 protected:
  testing::TempFolder folder_;
};

TEST_P(BlockReaderTest, GivesEveryByteInOrderInFullBlocks) {
  const std::string content = pattern(GetParam());
  testing::write_file(folder_ / "file", content);
  auto file = open_file_for_read(folder_ / "file");
  ASSERT_TRUE(file.has_value());
  BlockReader reader(file->get(), block_size);

  std::string read;
  for (;;) {
    const auto block = reader.next();
    ASSERT_TRUE(block.has_value());
    // An empty block marks the end of the file.
    if (block->empty()) break;
    // Checked before appending, so every earlier block was full. For 7 * 4096 + 5 bytes, that
    // means seven full blocks and then 5 bytes.
    EXPECT_EQ(read.size() % block_size, 0u) << "a short block came before the end";
    read.append(reinterpret_cast<const char*>(block->data()), block->size());
  }
  EXPECT_EQ(read, content);
  EXPECT_TRUE(reader.next().value().empty());
}

INSTANTIATE_TEST_SUITE_P(Sizes, BlockReaderTest,
                         ::testing::Values(0, 1, block_size - 1, block_size, block_size + 1, 2 * block_size,
                                           7 * block_size + 5));

TEST(BlockReader, CanBeLeftBeforeTheEnd) {
  testing::TempFolder folder;
  testing::write_file(folder / "file", pattern(50 * block_size));
  auto file = open_file_for_read(folder / "file");
  ASSERT_TRUE(file.has_value());
  // Three readers use one handle in turn, reading one, two and three full blocks. Each is
  // destroyed with data still left in the 50-block file.
  for (int blocks = 1; blocks <= 3; ++blocks) {
    BlockReader reader(file->get(), block_size);
    for (int i = 0; i < blocks; ++i) ASSERT_EQ(reader.next().value().size(), block_size);
  }
}

TEST(BlockReader, EndsWithTheReadError) {
  testing::TempFolder folder;
  // Opening a folder succeeds, but reading it fails with EISDIR.
  auto folder_as_file = open_file_for_read(folder.path());
  ASSERT_TRUE(folder_as_file.has_value());
  BlockReader reader(folder_as_file->get(), block_size);
  const auto block = reader.next();
  ASSERT_FALSE(block.has_value());
  EXPECT_EQ(block.error(), std::error_code(EISDIR, std::system_category()));
  // After the error, the next call reports the end rather than the error again.
  EXPECT_TRUE(reader.next().value().empty());
}

}  // namespace
}  // namespace korvash
