/*
 * Packs the regular files below a folder into an in-memory zip with libarchive. The files are
 * gathered and sorted first, so the same files always come out in the same entry order. Each file
 * is then read whole and written as an entry under its path relative to the folder. libarchive's
 * output goes through a write callback that appends to a string, which is returned once the
 * archive is closed. Any read or archive error ends the call with a message.
 */
#include "mod_packages.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "utils/whole_file.hpp"

namespace korvash::community {
namespace {

namespace fs = std::filesystem;

// These deleters let unique_ptr free the libarchive objects on every return path, the early
// failures included.
struct ArchiveWriterFree {
  void operator()(archive* writer) const { archive_write_free(writer); }
};
struct EntryFree {
  void operator()(archive_entry* entry) const { archive_entry_free(entry); }
};

// Write callback: `bytes` is the std::string passed to archive_write_open. Returning the full
// length tells libarchive that all of it was taken.
la_ssize_t append_to_string(archive*, void* bytes, const void* buffer, size_t length) {
  static_cast<std::string*>(bytes)->append(static_cast<const char*>(buffer), length);
  return static_cast<la_ssize_t>(length);
}

}  // namespace

Result<std::string> zip_folder(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  // Iteration stops at the first error, which then fails the whole call instead of producing a
  // partial package.
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file()) files.push_back(it->path());
  }
  if (error) return fail(fmt::format("Failed to read `{}`: {}", folder.string(), error.message()));
  std::ranges::sort(files);

  std::string bytes;
  const std::unique_ptr<archive, ArchiveWriterFree> writer(archive_write_new());
  const auto failed = [&] {
    return fail(fmt::format("Failed to zip `{}`: {}", folder.string(), archive_error_string(writer.get())));
  };
  // One byte per last block keeps libarchive from padding the end of the output to a full block
  // size.
  if (archive_write_set_format_zip(writer.get()) != ARCHIVE_OK ||
      archive_write_set_bytes_in_last_block(writer.get(), 1) != ARCHIVE_OK ||
      archive_write_open(writer.get(), &bytes, nullptr, append_to_string, nullptr) != ARCHIVE_OK) {
    return failed();
  }
  for (const auto& file : files) {
    const auto content = read_whole_file(file);
    if (!content)
      return fail(fmt::format("Failed to read `{}`: {}", file.string(), content.error().message()));
    const std::unique_ptr<archive_entry, EntryFree> entry(archive_entry_new());
    archive_entry_set_pathname_utf8(entry.get(), file.lexically_relative(folder).generic_string().c_str());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    archive_entry_set_size(entry.get(), static_cast<la_int64_t>(content->size()));
    if (archive_write_header(writer.get(), entry.get()) != ARCHIVE_OK ||
        archive_write_data(writer.get(), content->data(), content->size()) !=
            static_cast<la_ssize_t>(content->size())) {
      return failed();
    }
  }
  if (archive_write_close(writer.get()) != ARCHIVE_OK) return failed();
  return bytes;
}

}  // namespace korvash::community
