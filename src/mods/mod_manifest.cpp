#include "mods/mod_manifest.hpp"

namespace korvash {

Result<std::string> mod_manifest_file_text(const ModManifest& manifest) {
  const nlohmann::ordered_json document = manifest;
  try {
    // The library escapes exactly the quotation mark, the backslash and the control characters, and
    // writes every other character as it stands.
    return document.dump(2);
  } catch (const nlohmann::json::exception& error) {
    return fail(std::string("Failed to serialise mods manifest.\n") + error.what());
  }
}

}  // namespace korvash
