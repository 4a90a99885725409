/*
 * Keeps the originals that a folder's copies replaced in a store subfolder and gives them back.
 * Each original is found by a letter-case-blind match against the store's listing. keep and
 * put_back both consult find first, so keep stores nothing for a name already held, and put_back
 * acts only on what is there.
 */
#include "mods/kept_originals.hpp"

#include <spdlog/spdlog.h>

#include "mods/folder_listing.hpp"
#include "mods/name_case.hpp"
#include "platform/path_text.hpp"
#include "utils/file_ops.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kStoreName = ".korvash-originals";

}  // namespace

KeptOriginals::KeptOriginals(FileOps& ops, fs::path folder)
    : ops_(ops), folder_(std::move(folder)), store_(folder_ / kStoreName) {}

fs::path KeptOriginals::find(std::string_view name) const {
  auto kept = list_file_names(store_);
  // A store that cannot be listed, a missing one included, counts as holding nothing.
  if (!kept) return {};
  const auto wanted = lower_case(name);
  for (const auto& stored : *kept) {
    if (lower_case(stored) == wanted) return store_ / stored;
  }
  return {};
}

std::error_code KeptOriginals::keep(const fs::path& replaced, const std::string& name) {
  // Success here leaves `replaced` where it is; the first original of a name is the one kept.
  if (!find(name).empty()) return {};
  if (auto error = ops_.create_directories(store_)) return error;
  return ops_.rename_no_replace(replaced, store_ / name);
}

void KeptOriginals::put_back(std::string_view name) {
  const auto kept = find(name);
  if (kept.empty()) return;
  // The stored file name is used rather than `name`, so the original returns with its own letter
  // case.
  if (auto error = ops_.rename_no_replace(kept, folder_ / kept.filename())) {
    spdlog::error("Could not put the original {} back from {}: {}",
                  platform::path_text_lossy(folder_ / kept.filename()), platform::path_text_lossy(kept),
                  error.message());
    return;
  }
  // The store goes once it is empty; removing a folder that still holds files fails and is ignored.
  ops_.remove(store_);
}

}  // namespace korvash
