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

// The game's own base archive: never a mod's, though its name looks like one.
inline bool is_base_game_archive(std::string_view lowered_name) {
  return lowered_name == "resources0.k7z";
}

// A file of the game folder that looks like a mod archive: "resources…" ending with ".k7z", other than
// the base archive.
inline bool is_mod_archive_candidate(std::string_view lowered_name) {
  return lowered_name.starts_with("resources") && is_archive_name(lowered_name) &&
         !is_base_game_archive(lowered_name);
}

}  // namespace korvash
