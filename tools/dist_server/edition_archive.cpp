/*
 * Writes one edition archive with libarchive, either as gzip-compressed restricted pax tar or as
 * deflate zip. write_edition_archive opens the writer and streams each PublishedFile into it
 * through add_file, in the order given. It then appends the manifest text as the last entry and
 * closes the archive. WriterFree and EntryFree free the writer and the headers on every return
 * path, and writer_failure turns libarchive's last error message into the Result error.
 */
#include "edition_archive.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <fmt/format.h>
#include <sys/stat.h>

#include <ctime>
#include <memory>

#include "edition_layout.hpp"
#include "platform/os_error.hpp"
#include "utils/block_reader.hpp"
#include "utils/file_handle.hpp"

namespace korvash::dist {
namespace {

namespace fs = std::filesystem;

// Source files are read in 1 MiB blocks, so memory use does not grow with file size.
constexpr std::size_t read_block_size = 1 << 20;

struct WriterFree {
  void operator()(archive* writer) const { archive_write_free(writer); }
};
struct EntryFree {
  void operator()(archive_entry* entry) const { archive_entry_free(entry); }
};
using Writer = std::unique_ptr<archive, WriterFree>;
using Entry = std::unique_ptr<archive_entry, EntryFree>;

Result<> writer_failure(archive* writer, const fs::path& archive_path) {
  const char* text = archive_error_string(writer);
  return fail(fmt::format("Failed to write `{}`.\n{}", archive_path.string(),
                          text != nullptr ? text : "unknown error"));
}

// Builds the header of a regular file; the size given here must equal the number of bytes written
// for the entry afterwards.
Entry file_header(std::string_view name, std::uint64_t size, mode_t permissions, std::time_t modified) {
  Entry entry(archive_entry_new());
  archive_entry_set_pathname_utf8(entry.get(), std::string(name).c_str());
  archive_entry_set_filetype(entry.get(), AE_IFREG);
  archive_entry_set_perm(entry.get(), permissions);
  archive_entry_set_size(entry.get(), static_cast<la_int64_t>(size));
  archive_entry_set_mtime(entry.get(), modified, 0);
  return entry;
}

Result<> add_file(archive* writer, const fs::path& archive_path, const PublishedFile& file) {
  auto source = open_file_for_read(file.source);
  struct stat status {};
  // A failed open carries its own error code, while a failed fstat leaves it in errno, hence the
  // two error texts.
  if (!source || ::fstat(::fileno(source->get()), &status) != 0) {
    return fail(
        fmt::format("Failed to read `{}`.\n{}", file.source.string(),
                    source ? platform::last_os_error_text() : platform::os_error_text(source.error())));
  }
  const auto header = file_header(file.name, static_cast<std::uint64_t>(status.st_size),
                                  status.st_mode & 0777, status.st_mtime);
  if (archive_write_header(writer, header.get()) != ARCHIVE_OK) return writer_failure(writer, archive_path);
  BlockReader reader(source->get(), read_block_size);
  for (;;) {
    const auto block = reader.next();
    if (!block) {
      return fail(fmt::format("Failed to read `{}`.\n{}", file.source.string(),
                              platform::os_error_text(block.error())));
    }
    // The first empty block ends the entry successfully.
    if (block->empty()) return {};
    if (archive_write_data(writer, block->data(), block->size()) < 0)
      return writer_failure(writer, archive_path);
  }
}

}  // namespace

Result<> write_edition_archive(const fs::path& archive_path, ArchiveFormat format,
                               const std::vector<PublishedFile>& files, std::string_view manifest_text) {
  Writer writer(archive_write_new());
  if (format == ArchiveFormat::tar_gz) {
    archive_write_set_format_pax_restricted(writer.get());
    archive_write_add_filter_gzip(writer.get());
  } else {
    archive_write_set_format_zip(writer.get());
    archive_write_zip_set_compression_deflate(writer.get());
  }
  // Uses 64 KiB blocks, and a last block of one byte so the output is not padded beyond its data.
  archive_write_set_bytes_per_block(writer.get(), 1 << 16);
  archive_write_set_bytes_in_last_block(writer.get(), 1);
  if (archive_write_open_filename(writer.get(), archive_path.c_str()) != ARCHIVE_OK) {
    return writer_failure(writer.get(), archive_path);
  }
  for (const auto& file : files) {
    if (auto added = add_file(writer.get(), archive_path, file); !added) return added;
  }
  // The manifest goes last, under manifest.json at the top, with mode 0644 and the current time.
  const auto manifest = file_header(manifest_name, manifest_text.size(), 0644, std::time(nullptr));
  if (archive_write_header(writer.get(), manifest.get()) != ARCHIVE_OK ||
      archive_write_data(writer.get(), manifest_text.data(), manifest_text.size()) < 0 ||
      archive_write_close(writer.get()) != ARCHIVE_OK) {
    return writer_failure(writer.get(), archive_path);
  }
  return {};
}

}  // namespace korvash::dist
