#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace korvash {

// What a patch run did, by manifest path, in processing order.
struct PatchResult {
  std::vector<std::string> repaired;
  std::vector<std::string> skipped;

  bool operator==(const PatchResult&) const = default;
};

inline void to_json(nlohmann::json& json, const PatchResult& result) {
  json = {{"repaired", result.repaired}, {"skipped", result.skipped}};
}

}  // namespace korvash
