/*
 * Unpacks a zip or gzip-compressed tar archive into a folder, choosing the format by the file name
 * alone. extract_archive opens the file, sets up a libarchive reader for that one format and hands
 * it to extract_entries, which opens an ExtractionTarget and walks the headers in order.
 * extract_entry checks each entry: join_relative_path must accept its name, a hard link must point
 * to an accepted name too, and only files, folders and symbolic links are written. The first
 * failure ends the walk and comes back under a heading naming the format.
 */
#include "utils/archive/archive_extraction.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>

#include "platform/os_error.hpp"
#include "utils/archive/archive_reader.hpp"
#include "utils/archive/extraction_target.hpp"
#include "utils/file_handle.hpp"
#include "utils/relative_path.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;
using platform::UniqueFd;

bool is_tar_gz_name(const fs::path& archive_path) {
  std::string name = archive_path.filename().string();
  // Only ASCII letters are lowered and the locale plays no part, so "Game.TGZ" matches while other
  // bytes stay as they are.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return name.ends_with(".tar.gz") || name.ends_with(".tgz");
}

// Names as the archive gives them in UTF-8, or its own bytes when it cannot convert them.
std::string_view utf8_or_raw(const char* utf8, const char* raw) {
  if (utf8 != nullptr) return utf8;
  return raw != nullptr ? raw : "";
}

// "." and "./" name the folder being filled: tar archives made from a folder's contents begin with one.
bool names_the_folder_itself(std::string_view name) {
  // Components are split at either slash. For "./" they are "." and "", both allowed, so the
  // result is true; for "./a" the component "a" makes it false. An empty name also gives true.
  for (std::size_t start = 0; start <= name.size();) {
    const auto end = std::min(name.find_first_of("/\\", start), name.size());
    const auto component = name.substr(start, end - start);
    if (!component.empty() && component != ".") return false;
    start = end + 1;
  }
  return true;
}

Result<> extract_entry(archive* reader, archive_entry* entry, ExtractionTarget& target) {
  const auto name = utf8_or_raw(archive_entry_pathname_utf8(entry), archive_entry_pathname(entry));
  const auto type = archive_entry_filetype(entry);
  const auto relative = join_relative_path({}, name);
  if (!relative) {
    // A rejected folder name is passed over only when it holds nothing but dots and separators, so
    // the leading "./" entry of a tar is skipped instead of failing the whole extraction.
    if (type == AE_IFDIR && names_the_folder_itself(name)) return {};
    return fail(fmt::format("The entry `{}` leads outside the folder.", name));
  }
  // This check comes before the type switch, so an entry that names a hard link is never written
  // as a file, whatever type it carries.
  if (archive_entry_hardlink(entry) != nullptr || archive_entry_hardlink_utf8(entry) != nullptr) {
    const auto existing_name = utf8_or_raw(archive_entry_hardlink_utf8(entry), archive_entry_hardlink(entry));
    const auto existing = join_relative_path({}, existing_name);
    if (!existing) {
      return fail(fmt::format("The hard link `{}` points to `{}`, outside the folder.", name, existing_name));
    }
    return target.make_hard_link(*relative, *existing);
  }
  switch (type) {
    case AE_IFREG:
      // Only the permission bits are kept, and owner read and write are always added: a stored
      // 0444 becomes 0644, while 0755 stays 0755.
      return target.write_file(*relative, static_cast<mode_t>((archive_entry_perm(entry) & 0777) | 0600),
                               reader, entry);
    case AE_IFDIR:
      return target.make_folder(*relative);
    case AE_IFLNK:
      return target.make_symlink(
          *relative, utf8_or_raw(archive_entry_symlink_utf8(entry), archive_entry_symlink(entry)));
    default:
      return fail(fmt::format("The entry `{}` is neither a file, a folder nor a link.", name));
  }
}

Result<> extract_entries(archive* reader, bool is_tar_gz, const fs::path& folder,
                         std::uint64_t archive_size) {
  // The check is made on the outermost filter that the reader detected, so a plain tar under a
  // .tar.gz name opens with no filter and is refused here.
  if (is_tar_gz && archive_filter_code(reader, 0) != ARCHIVE_FILTER_GZIP) {
    return fail("The file is not gzip-compressed.");
  }
  auto target = ExtractionTarget::open(folder, archive_size);
  if (!target) return fail(std::move(target.error()));
  for (;;) {
    archive_entry* entry = nullptr;
    const int status = archive_read_next_header(reader, &entry);
    if (status == ARCHIVE_EOF) return {};
    // A warning still lets the walk go on to the entry; only codes below ARCHIVE_WARN end it with
    // the reader's error text.
    if (status < ARCHIVE_WARN) return fail(archive_reader_error(reader));
    // The first entry that fails ends the walk, and its error is returned as it stands.
    if (auto extracted = extract_entry(reader, entry, *target); !extracted) return extracted;
  }
}

}  // namespace

Result<> extract_archive(const fs::path& archive_path, const fs::path& folder) {
  const bool is_tar_gz = is_tar_gz_name(archive_path);
  const auto extraction_failure = [&](const std::string& detail) {
    return fail(fmt::format(
        "{}\n{}", is_tar_gz ? "Error while extracting tar.gz." : "Error while extracting zip.", detail));
  };

  // O_CLOEXEC keeps the descriptor from being inherited by programs spawned while the extraction
  // runs.
  UniqueFd file(::open(archive_path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file) return fail(fmt::format("Error while opening file.\n{}", platform::last_os_error_text()));

  ArchiveReader reader(archive_read_new());
  if (is_tar_gz) {
    archive_read_support_filter_gzip(reader.get());
    archive_read_support_format_tar(reader.get());
  } else {
    // The seekable reader takes the entries from the central directory, which is what counts in a zip.
    archive_read_support_format_zip_seekable(reader.get());
  }
  if (archive_read_open_fd(reader.get(), file.get(), archive_read_block_size) != ARCHIVE_OK) {
    return extraction_failure(archive_reader_error(reader.get()));
  }
  struct stat status {};
  // The size is read from the open descriptor and handed to the target; when fstat fails, 0 is
  // passed instead.
  const auto archive_size =
      ::fstat(file.get(), &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
  if (auto extracted = extract_entries(reader.get(), is_tar_gz, folder, archive_size); !extracted) {
    return extraction_failure(extracted.error());
  }
  return {};
}

}  // namespace korvash
