/*
 * Reads list queries, then filters, sorts and pages the mod catalogue and shapes the JSON the
 * content routes send. read_catalogue_query turns request values into a CatalogueQuery.
 * Catalogue::list keeps the mods that pass matches, orders them with compare_by and cuts one page,
 * and summary_json and tags_json build each entry. detail extends a summary into the full record,
 * and package hands out a version's bytes and counts the download. One mutex guards mods_, because
 * package changes download counts while list and detail read them from other requests.
 */
#include "catalogue.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <numeric>

#include "whole_number.hpp"

namespace korvash::community {
namespace {

// "Load More..." asks for page 1 with ever larger pages, so a long catalogue needs large ones.
constexpr int largest_page_size = 10000;

// Maps each accepted sortBy text to its key. read_catalogue_query searches it linearly, and an
// exact, case-sensitive match is needed.
constexpr std::array<std::pair<std::string_view, SortKey>, 4> sort_keys = {{
    {"downloads", SortKey::downloads},
    {"createdAt", SortKey::created_at},
    {"updatedAt", SortKey::updated_at},
    {"name", SortKey::name},
}};

std::string lower_case(std::string_view text) {
  std::string lower(text);
  for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// A mod's downloads are the sum over all its versions, taken in 64 bits. A mod without versions
// counts 0.
std::int64_t total_downloads(const Mod& mod) {
  return std::accumulate(
      mod.versions.begin(), mod.versions.end(), std::int64_t{0},
      [](std::int64_t sum, const ModVersion& version) { return sum + version.download_count; });
}

// How `a` and `b` compare by the key: below, at or above 0.
int compare_by(const Mod& a, const Mod& b, SortKey key) {
  // Uses only operator<, giving -1, 0 or 1. For example, order(3, 5) is -1 and order(5, 5) is 0.
  const auto order = [](const auto& x, const auto& y) { return x < y ? -1 : y < x ? 1 : 0; };
  switch (key) {
    case SortKey::downloads:
      return order(total_downloads(a), total_downloads(b));
    case SortKey::created_at:
      return order(a.created_at, b.created_at);
    case SortKey::updated_at:
      return order(a.updated_at, b.updated_at);
    case SortKey::name:
      // Names compare without case, so "alpha" sorts before "Beta".
      return order(lower_case(a.name), lower_case(b.name));
  }
  // Reached only by a value outside the four enumerators.
  return 0;
}

// Every requested tag must be on the mod, and an empty tag list passes every mod. The search text
// arrives already lower-cased from list, and an empty one matches everything.
bool matches(const Mod& mod, const CatalogueQuery& query, const std::string& search) {
  for (const int tag : query.tag_ids) {
    if (std::ranges::find(mod.tag_ids, tag) == mod.tag_ids.end()) return false;
  }
  if (search.empty()) return true;
  return std::ranges::any_of(std::array{&mod.name, &mod.author, &mod.description},
                             [&](const std::string* text) { return lower_case(*text).contains(search); });
}

}  // namespace

// Values arrive from the multimap in key order. Unknown keys are ignored, a repeated scalar key
// keeps its last value, and every tagIds value is appended, so ?tagIds=2&tagIds=5 asks for both
// tags. The first value that does not read refuses the request with 400 INVALID_QUERY.
ApiResult<CatalogueQuery> read_catalogue_query(const std::multimap<std::string, std::string>& values) {
  CatalogueQuery query;
  for (const auto& [key, value] : values) {
    if (key == "page") {
      const auto page = whole_number(value, 1);
      if (!page) return refuse(400, "page is a whole number from 1.", "INVALID_QUERY");
      query.page = *page;
    } else if (key == "pageSize") {
      const auto size = whole_number(value, 1, largest_page_size);
      if (!size) return refuse(400, "pageSize is a whole number from 1 to 10000.", "INVALID_QUERY");
      query.page_size = *size;
    } else if (key == "sortBy") {
      const auto found = std::ranges::find(sort_keys, value, &std::pair<std::string_view, SortKey>::first);
      if (found == sort_keys.end()) {
        return refuse(400, "sortBy is downloads, createdAt, updatedAt or name.", "INVALID_QUERY");
      }
      query.sort_by = found->second;
    } else if (key == "sortDesc") {
      // Only the exact texts "true" and "false" are accepted, so "True" or "1" is refused.
      if (value != "true" && value != "false")
        return refuse(400, "sortDesc is true or false.", "INVALID_QUERY");
      query.descending = value == "true";
    } else if (key == "tagIds") {
      // Tag ids are read from 0 upwards, and an id that no tag has simply matches no mod.
      const auto tag = whole_number(value, 0);
      if (!tag) return refuse(400, "tagIds are tag ids.", "INVALID_QUERY");
      query.tag_ids.push_back(*tag);
    } else if (key == "search") {
      query.search = value;
    }
  }
  return query;
}

// Letters, digits and "-._~" are kept, and every other byte becomes %XX. For example, version 7
// with the file "My Mod.zip" gives "packages/7/My%20Mod.zip".
std::string package_path(const ModVersion& version) {
  std::string path = "packages/" + std::to_string(version.id) + "/";
  // Percent-encoded, so that a file name with spaces or other signs still makes an address.
  for (const char c : version.file_name) {
    if (std::isalnum(static_cast<unsigned char>(c)) || std::string_view("-._~").contains(c)) {
      path.push_back(c);
    } else {
      path += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    }
  }
  return path;
}

Catalogue::Catalogue(std::vector<Tag> tags, std::vector<Mod> mods)
    : tags_(std::move(tags)), mods_(std::move(mods)) {}

// Each tag id is looked up in tags_. load_data_folder refuses a mod that names an unknown tag, so
// each lookup finds its tag.
nlohmann::json Catalogue::tags_json(const Mod& mod) const {
  auto list = nlohmann::json::array();
  for (const int id : mod.tag_ids) {
    const auto tag = std::ranges::find(tags_, id, &Tag::id);
    list.push_back({{"id", tag->id}, {"name", tag->name}, {"color", tag->color}, {"slug", tag->slug}});
  }
  return list;
}

// The primary image is the one with the lowest display_order, and on a tie it is the first in the
// list. latestVersion is the first version, since versions are kept newest first.
nlohmann::json Catalogue::summary_json(const Mod& mod) const {
  return {{"id", mod.id},
          {"slug", mod.slug},
          {"name", mod.name},
          {"author", mod.author},
          {"primaryImageUrl",
           mod.images.empty()
               ? nlohmann::json(nullptr)
               : nlohmann::json(std::ranges::min_element(mod.images, {}, &ModImage::display_order)->url)},
          {"isPinned", mod.pinned},
          {"totalDownloads", total_downloads(mod)},
          {"latestVersion",
           mod.versions.empty() ? nlohmann::json(nullptr) : nlohmann::json(mod.versions.front().version)},
          {"tags", tags_json(mod)}};
}

nlohmann::json Catalogue::list(const CatalogueQuery& query) const {
  // Lower-casing the search once, before taking the lock, keeps that work outside the critical
  // section.
  const auto search = lower_case(query.search);
  std::lock_guard lock(mutex_);
  std::vector<const Mod*> found;
  for (const auto& mod : mods_)
    if (matches(mod, query, search)) found.push_back(&mod);
  // Pinned mods come before unpinned ones in both directions. Inside each group, descending
  // reverses the key's order, but ties still fall back to the ascending id, so the order is total
  // and stable across requests.
  std::ranges::sort(found, [&](const Mod* a, const Mod* b) {
    if (a->pinned != b->pinned) return a->pinned;
    const int order = compare_by(*a, *b, query.sort_by);
    // Ties go by id, whichever the direction, so that pages do not overlap.
    if (order == 0) return a->id < b->id;
    return query.descending ? order > 0 : order < 0;
  });
  auto items = nlohmann::json::array();
  // Page 3 of size 24 starts at index 48 and ends before 72. Multiplying in size_t keeps a large
  // page number from overflowing int. A page past the end yields empty items, while totalCount
  // still counts every match.
  const auto first = static_cast<std::size_t>(query.page - 1) * static_cast<std::size_t>(query.page_size);
  for (std::size_t i = first; i < found.size() && i < first + static_cast<std::size_t>(query.page_size); ++i)
    items.push_back(summary_json(*found[i]));
  return {{"items", std::move(items)}, {"totalCount", found.size()}};
}

// Returns nullopt for an unknown id. Images keep their stored order, and isLatest is true only for
// the first version.
std::optional<nlohmann::json> Catalogue::detail(int mod_id) const {
  std::lock_guard lock(mutex_);
  const auto mod = std::ranges::find(mods_, mod_id, &Mod::id);
  if (mod == mods_.end()) return std::nullopt;
  auto json = summary_json(*mod);
  json["description"] = mod->description;
  json["createdAt"] = iso_time(mod->created_at);
  json["updatedAt"] = iso_time(mod->updated_at);
  auto images = nlohmann::json::array();
  for (const auto& image : mod->images)
    images.push_back({{"id", image.id}, {"imageUrl", image.url}, {"displayOrder", image.display_order}});
  json["images"] = std::move(images);
  auto versions = nlohmann::json::array();
  for (const auto& version : mod->versions) {
    nlohmann::json entry = {{"id", version.id},
                            {"version", version.version},
                            {"isLatest", &version == &mod->versions.front()},
                            {"fileSize", version.package->size()},
                            {"downloadCount", version.download_count},
                            {"createdAt", iso_time(version.created_at)},
                            {"downloadUrl", package_path(version)},
                            {"fileName", version.file_name}};
    // The optional fields are left out of a version that has none, rather than sent as null.
    if (version.game_version) entry["gameVersion"] = *version.game_version;
    if (version.changelog) entry["changelog"] = *version.changelog;
    versions.push_back(std::move(entry));
  }
  json["versions"] = std::move(versions);
  return json;
}

// Both the version id and the file name must match, so a correct id with a different name finds
// nothing. The count is raised under the same lock that list and detail read with.
std::optional<PackageDownload> Catalogue::package(int version_id, std::string_view file_name, bool counted) {
  std::lock_guard lock(mutex_);
  for (auto& mod : mods_) {
    for (auto& version : mod.versions) {
      if (version.id != version_id || version.file_name != file_name) continue;
      if (counted) ++version.download_count;
      return PackageDownload{version.package, version.file_name};
    }
  }
  return std::nullopt;
}

}  // namespace korvash::community
