#pragma once

#include <nlohmann/json.hpp>
#include <random>

#include "api_error.hpp"
#include "records.hpp"

namespace korvash::community {

// The four parts of an item, by their numbers in the part tables.
struct RuneParts {
  int type = 0;
  int color = 0;
  int passive = 0;
  int active = 0;
};

inline constexpr int rune_budget = 15;
inline constexpr std::int64_t built_item_price = 100;
inline constexpr std::int64_t random_item_price = 50;
inline constexpr std::int64_t salvage_value = 40;
inline constexpr std::size_t active_slots = 5;
inline constexpr Seconds active_lifetime = 30 * 24 * 3600;

// Whether every part is in its table and the parts together stay within the budget.
bool is_valid_item(const RuneParts& parts);
// Parts drawn at random, each valid combination alike likely.
RuneParts random_parts(std::mt19937& random);

// Charges the account and stores the new item under `id`. A built item must be valid.
ApiResult<RuneItem> generate_item(Account& account, const RuneParts& parts, bool is_random, int id,
                                  std::mt19937& random);
// Moves a stored item to the active ones, where it stays for 30 days.
ApiResult<> activate_item(Account& account, int id, Seconds now);
// Takes a stored item away for its salvage value in gold.
ApiResult<> salvage_item(Account& account, int id);
ApiResult<> delete_active_item(Account& account, int id);
// Active items whose time ran out are gone.
void drop_expired_items(Account& account, Seconds now);

nlohmann::json rune_item_json(const RuneItem& item);

}  // namespace korvash::community
