#pragma once

#include <expected>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/unique_fd.hpp"

namespace korvash::platform {

// Files written so that they are whole on the disk before anyone relies on them.

// rw-r--r--: the owner writes, everyone reads.
inline constexpr std::filesystem::perms owner_writes_all_read =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
    std::filesystem::perms::group_read | std::filesystem::perms::others_read;

// Creates the file, or empties an existing one, for writing; a new file gets `permissions` as far as
// the user's file-creation mask allows.
std::expected<UniqueFd, std::error_code> create_for_writing(const std::filesystem::path& path,
                                                            std::filesystem::perms permissions);

struct UniqueFile {
  UniqueFd file;
  std::filesystem::path path;
};

// Creates a new file in `folder` whose name is `prefix` followed by six characters nobody has taken,
// with exactly `permissions`. A failure leaves no file behind.
std::expected<UniqueFile, std::error_code> create_unique_file(const std::filesystem::path& folder,
                                                              std::string_view prefix,
                                                              std::filesystem::perms permissions);

// Writes all of `bytes`, however many calls that takes.
std::error_code write_all(const UniqueFd& file, std::string_view bytes);

// Closes now, so that a late write error of the file system is reported.
std::error_code close_reporting(UniqueFd file);

// Writes all of `bytes`, waits until they are on the disk and closes the file, which is closed whatever
// fails; the first failure is the answer.
std::error_code write_to_disk(UniqueFd file, std::string_view bytes);

}  // namespace korvash::platform
