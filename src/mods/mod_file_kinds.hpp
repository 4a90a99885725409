#pragma once

#include <string_view>

namespace korvash {

// The endings that decide how a mod file is deployed, tested on the lower-cased whole name: a name that
// is exactly ".k7z" ends with ".k7z" too.
inline bool is_archive_name(std::string_view lowered_name) {
  return lowered_name.ends_with(".k7z");
}
inline bool is_xml_name(std::string_view lowered_name) {
  return lowered_name.ends_with(".xml");
}

}  // namespace korvash
