#pragma once

#include <archive.h>

#include <cstddef>
#include <memory>
#include <string>

namespace korvash {

// Reads of this size keep the system calls few on large archives.
inline constexpr std::size_t archive_read_block_size = 1 << 20;

struct ArchiveReaderFree {
  void operator()(archive* reader) const { archive_read_free(reader); }
};
// A libarchive reader, freed when dropped.
using ArchiveReader = std::unique_ptr<archive, ArchiveReaderFree>;

// What the reader says of its last failure; libarchive does not always say something.
std::string archive_reader_error(archive* reader);

}  // namespace korvash
