/*
 * Decides whether a file is a launcher copy by comparing its bytes with the staged file when there
 * is one, and otherwise by the manifest's size and then its SHA-256 digest.
 */
#include "mods/deployed_copy.hpp"

#include <system_error>

#include "mods/mod_hash.hpp"
#include "mods/same_bytes.hpp"

namespace korvash {

bool is_deployed_copy(const std::filesystem::path& file, const DeployedFrom& from) {
  if (!from.staged.empty()) return same_bytes(file, from.staged);
  if (from.hash.empty()) return false;
  std::error_code error;
  if (std::filesystem::file_size(file, error) != from.size || error) return false;
  auto hash = sha256_file_hex(file);
  return hash && *hash == from.hash;
}

}  // namespace korvash
