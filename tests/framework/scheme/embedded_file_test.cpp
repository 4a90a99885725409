/*
 * Checks the file tables embedded from fixture folders. Each file must hold the exact bytes of its
 * source file and start at a 16-byte-aligned address. The files come in a fixed path order, and
 * find_embedded_file matches only a path that is exactly equal.
 */
#include "framework/scheme/embedded_file.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "embedded/embed_fixture.hpp"
#include "embedded/icon_fixture.hpp"
#include "support/temp_folder.hpp"

namespace korvash::framework {
namespace {

namespace fs = std::filesystem;

std::string text(std::span<const unsigned char> bytes) {
  return {bytes.begin(), bytes.end()};
}

TEST(EmbeddedFiles, HoldEveryFileOfTheFolderByteForByte) {
  const fs::path folder = KORVASH_EMBED_FIXTURE_DIR;
  std::vector<std::string> paths;
  for (const auto& file : embedded::embed_fixture()) {
    paths.emplace_back(file.path);
    EXPECT_EQ(text(file.bytes), testing::read_file(folder / file.path)) << file.path;
    // Every file's bytes must start on a 16-byte boundary, and that includes the empty file.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(file.bytes.data()) % 16, 0u) << file.path;
  }
  // The paths come in byte order, and names with a space, a subfolder or a double quote must come
  // through unchanged.
  EXPECT_EQ(paths,
            (std::vector<std::string>{"empty.txt", "nested/with space.js", "one.bin", "quote\"d.txt"}));
}

TEST(EmbeddedFiles, BinaryFilesAreStoredWhole) {
  const auto* icon = find_embedded_file(embedded::icon_fixture(), "128x128.png");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(text(icon->bytes), testing::read_file(fs::path(KORVASH_ICON_DIR) / "128x128.png"));
}

TEST(EmbeddedFiles, AreFoundByTheirExactPath) {
  const auto files = embedded::embed_fixture();
  // The order checked above fixes the indices: "one.bin" is third and the nested script is second.
  EXPECT_EQ(find_embedded_file(files, "one.bin"), &files[2]);
  EXPECT_EQ(find_embedded_file(files, "nested/with space.js"), &files[1]);
  // Lookup is case-sensitive, takes no leading slash, and a folder name alone matches no file.
  EXPECT_EQ(find_embedded_file(files, "ONE.BIN"), nullptr);
  EXPECT_EQ(find_embedded_file(files, "/one.bin"), nullptr);
  EXPECT_EQ(find_embedded_file(files, "nested"), nullptr);
}

}  // namespace
}  // namespace korvash::framework
