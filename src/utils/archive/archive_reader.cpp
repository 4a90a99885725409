/*
 * Gives a reader's last failure as text, falling back when libarchive has none.
 */
#include "utils/archive/archive_reader.hpp"

namespace korvash {

std::string archive_reader_error(archive* reader) {
  const char* text = archive_error_string(reader);
  return text != nullptr ? text : "The archive is damaged.";
}

}  // namespace korvash
