/*
 * Reads a zip package twice through libarchive. open() lists every entry's name and kind in a
 * first pass, plans each place with package_entry_places, and keeps the file open. unpack_into()
 * then reads the same file again from its start and writes each entry to its planned place. The
 * second pass compares every header with the planned entry in order, so the plan only holds for an
 * unchanged package. Entries of kind other get no place and are never written.
 */
#include "mods/zip_package.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "mods/package_entry_places.hpp"
#include "platform/os_error.hpp"
#include "utils/archive/archive_reader.hpp"
#include "utils/archive/extraction_target.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;

constexpr mode_t file_mode = 0666;

std::unexpected<std::string> extraction_failure(std::string_view detail) {
  return fail(fmt::format("Failed to extract archive: {}", detail));
}

// Each pass reads the package from its start: the entries come from the central directory, which is
// what counts in a zip.
Result<ArchiveReader> open_reader(std::FILE* file) {
  // Both passes use the one descriptor, so its offset is rewound to 0 before each reading.
  const int fd = ::fileno(file);
  if (::lseek(fd, 0, SEEK_SET) != 0) return fail(platform::last_os_error_text());
  ArchiveReader reader(archive_read_new());
  if (!reader) return fail(platform::os_error_text(ENOMEM));
  archive_read_support_format_zip_seekable(reader.get());
  if (archive_read_open_fd(reader.get(), fd, archive_read_block_size) != ARCHIVE_OK)
    return fail(archive_reader_error(reader.get()));
  return reader;
}

// The next entry's header; none at the end of the package.
Result<archive_entry*> next_header(archive* reader) {
  archive_entry* entry = nullptr;
  const int status = archive_read_next_header(reader, &entry);
  if (status == ARCHIVE_EOF) return nullptr;
  // ARCHIVE_WARN still yields the entry; only worse statuses such as ARCHIVE_FAILED or
  // ARCHIVE_FATAL fail.
  if (status < ARCHIVE_WARN) return fail(archive_reader_error(reader));
  return entry;
}

std::string entry_name(archive_entry* entry) {
  // The UTF-8 name is preferred, the raw name is the fallback, and an entry with neither gets an
  // empty name.
  if (const char* utf8 = archive_entry_pathname_utf8(entry)) return utf8;
  const char* raw = archive_entry_pathname(entry);
  return raw != nullptr ? raw : "";
}

ZipPackage::Entry::Kind entry_kind(archive_entry* entry) {
  using Kind = ZipPackage::Entry::Kind;
  // A hard-link entry counts as other whatever its file type, so it gets no place and is never
  // written.
  if (archive_entry_hardlink(entry) != nullptr || archive_entry_hardlink_utf8(entry) != nullptr)
    return Kind::other;
  switch (archive_entry_filetype(entry)) {
    case AE_IFDIR:
      return Kind::folder;
    case AE_IFREG:
      return Kind::file;
    default:
      return Kind::other;
  }
}

}  // namespace

Result<ZipPackage> ZipPackage::open(const fs::path& archive) {
  auto file = open_file_for_read(archive);
  if (!file) return fail(fmt::format("Failed to open archive: {}", platform::os_error_text(file.error())));
  auto reader = open_reader(file->get());
  if (!reader) return extraction_failure(reader.error());

  std::vector<Entry> entries;
  for (;;) {
    auto header = next_header(reader->get());
    if (!header) return extraction_failure(header.error());
    if (*header == nullptr) break;
    // Every entry is kept until the package is unpacked, so their number is bounded before any is.
    if (auto counted = check_entry_count(entries.size() + 1); !counted)
      return extraction_failure(counted.error());
    entries.push_back({entry_name(*header), entry_kind(*header), std::nullopt});
  }
  std::vector<PackageEntryName> names;
  names.reserve(entries.size());
  // Names are passed in entry order, so places[i] belongs to entries[i].
  for (const auto& entry : entries) names.push_back({entry.name, entry.kind == Entry::Kind::folder});
  auto places = package_entry_places(names);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Entries of kind other keep no place even if one was computed for them, so unpack_into skips
    // them.
    if (entries[i].kind != Entry::Kind::other) entries[i].place = std::move(places[i]);
  }
  return ZipPackage(std::move(*file), std::move(entries));
}

Result<> ZipPackage::unpack_into(const fs::path& folder) {
  struct stat status {};
  // A failed fstat passes 0 as the package size to ExtractionTarget::open.
  const auto package_size =
      ::fstat(::fileno(file_.get()), &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
  auto target = ExtractionTarget::open(folder, package_size);
  if (!target) return extraction_failure(target.error());
  auto reader = open_reader(file_.get());
  if (!reader) return extraction_failure(reader.error());
  for (const Entry& planned : entries_) {
    auto header = next_header(reader->get());
    if (!header) return extraction_failure(header.error());
    // The places were decided on the first reading; a package that changed since is not trusted.
    if (*header == nullptr || entry_name(*header) != planned.name || entry_kind(*header) != planned.kind) {
      return extraction_failure("The archive changed while it was read.");
    }
    // An entry without a place is still stepped over by the next header read, which keeps both
    // passes aligned.
    if (!planned.place) continue;
    const auto written = planned.kind == Entry::Kind::folder
                             ? target->make_folder(*planned.place)
                             : target->write_file(*planned.place, file_mode, reader->get(), *header);
    if (!written) return extraction_failure(written.error());
  }
  return {};
}

}  // namespace korvash
