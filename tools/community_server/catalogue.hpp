#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api_error.hpp"
#include "records.hpp"

namespace korvash::community {

enum class SortKey { downloads, created_at, updated_at, name };

struct CatalogueQuery {
  int page = 1;
  int page_size = 24;
  SortKey sort_by = SortKey::downloads;
  bool descending = true;
  std::vector<int> tag_ids;  // a mod must carry every one of them
  std::string search;        // in the name, author or description, ignoring case
};

// Reads the query values of a list request; a value that does not read is refused with 400.
ApiResult<CatalogueQuery> read_catalogue_query(const std::multimap<std::string, std::string>& values);

struct PackageDownload {
  std::shared_ptr<const std::string> bytes;
  std::string file_name;
};

// The mod catalogue: lists, details and the packages of the versions, whose downloads it counts.
class Catalogue {
 public:
  Catalogue(std::vector<Tag> tags, std::vector<Mod> mods);

  // {"items": [...], "totalCount": n}, pinned mods first in any order.
  nlohmann::json list(const CatalogueQuery& query) const;
  std::optional<nlohmann::json> detail(int mod_id) const;
  // The package of a version, with `counted` as one download of it.
  std::optional<PackageDownload> package(int version_id, std::string_view file_name, bool counted);

 private:
  nlohmann::json tags_json(const Mod& mod) const;
  nlohmann::json summary_json(const Mod& mod) const;

  mutable std::mutex mutex_;
  std::vector<Tag> tags_;
  std::vector<Mod> mods_;
};

// The path of a version's package under the service's root; it has no "/" in front.
std::string package_path(const ModVersion& version);

}  // namespace korvash::community
