/*
 * Tests open_file_for_read, create_file_for_write and close_file, whose handles expose a
 * std::FILE* through get(). Reading must neither create nor truncate, and a missing file gives
 * ENOENT in the system category. The read handle must refuse writes, be close-on-exec and keep
 * reading after its path is removed. Opening for write must empty an existing file.
 */
#include "utils/file_handle.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <string>

#include "support/temp_folder.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;

// A single fread of at most 64 bytes, enough for the short contents here; the string is as long as
// what was read.
std::string read_all(std::FILE* file) {
  std::array<char, 64> buffer{};
  const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), file);
  return std::string(buffer.data(), count);
}

TEST(OpenFileForRead, ReadsWithoutCreatingOrTruncating) {
  testing::TempFolder folder;
  testing::write_file(folder / "archive.zip", "contents");
  auto file = open_file_for_read(folder / "archive.zip");
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(read_all(file->get()), "contents");
  EXPECT_EQ(testing::read_file(folder / "archive.zip"), "contents");

  const auto missing = open_file_for_read(folder / "missing.zip");
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error(), std::error_code(ENOENT, std::system_category()));
  // A failed read-open must not leave a file behind.
  EXPECT_FALSE(fs::exists(folder / "missing.zip"));
}

TEST(OpenFileForRead, IsReadOnlyAndLetsOthersDeleteTheFile) {
  testing::TempFolder folder;
  testing::write_file(folder / "a.bin", "abc");
  auto file = open_file_for_read(folder / "a.bin");
  ASSERT_TRUE(file.has_value());
  // On a stream opened only for reading, fwrite writes zero items.
  EXPECT_EQ(std::fwrite("x", 1, 1, file->get()), 0u);
  // FD_CLOEXEC keeps the descriptor from leaking into programs the process starts.
  EXPECT_NE(::fcntl(::fileno(file->get()), F_GETFD) & FD_CLOEXEC, 0);
  // On POSIX, removing the path drops only the name; the open descriptor can still read the data.
  fs::remove(folder / "a.bin");
  EXPECT_EQ(read_all(file->get()), "abc");
}

TEST(CreateFileForWrite, EmptiesAnExistingFile) {
  testing::TempFolder folder;
  testing::write_file(folder / "out.bin", "old and long");
  auto file = create_file_for_write(folder / "out.bin");
  ASSERT_TRUE(file.has_value());
  ASSERT_EQ(std::fwrite("new", 1, 3, file->get()), 3u);
  // close_file takes the handle by move and returns an empty error_code on success, so the data is
  // on disk before the read below.
  EXPECT_EQ(close_file(std::move(*file)), std::error_code());
  // The older, longer content is gone with no tail left over.
  EXPECT_EQ(testing::read_file(folder / "out.bin"), "new");
}

}  // namespace
}  // namespace korvash
