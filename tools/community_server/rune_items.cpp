/*
 * Runs the rune item economy on an account. Each part number is looked up in its cost table, and
 * the four costs are summed against rune_budget. generate_item charges gold and stores the new
 * item. activate_item moves a stored item into a limited set of active slots with an expiry time.
 * Salvaging and deleting remove items, and drop_expired_items prunes active items whose time has
 * passed.
 */
#include "rune_items.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <vector>

namespace korvash::community {
namespace {

struct RunePart {
  int number;
  int cost;
};

// Each pair is a part number and its cost. For example, type 3 (7) + color 3 (1) + passive 4 (3) +
// active 4 (5) makes 16, over the budget of 15. Choosing active 5 (cost 1) instead makes 12, which
// is valid.
constexpr std::array<RunePart, 4> types = {{{1, 0}, {2, 2}, {3, 7}, {4, 11}}};
constexpr std::array<RunePart, 3> colors = {{{1, 0}, {3, 1}, {4, 5}}};
constexpr std::array<RunePart, 5> passives = {{{1, 1}, {2, 0}, {4, 3}, {5, 5}, {7, 0}}};
constexpr std::array<RunePart, 6> actives = {{{1, 0}, {2, 2}, {3, 2}, {4, 5}, {5, 1}, {6, 5}}};

std::optional<int> cost_in(std::span<const RunePart> table, int number) {
  const auto found =
      std::find_if(table.begin(), table.end(), [&](const RunePart& p) { return p.number == number; });
  if (found == table.end()) return std::nullopt;
  return found->cost;
}

// Tries all 4×3×5×6 = 360 combinations. The cheapest one costs 0, so the result is never empty.
std::vector<RuneParts> valid_combinations() {
  std::vector<RuneParts> all;
  for (const auto& type : types)
    for (const auto& color : colors)
      for (const auto& passive : passives)
        for (const auto& active : actives)
          if (type.cost + color.cost + passive.cost + active.cost <= rune_budget)
            all.push_back({type.number, color.number, passive.number, active.number});
  return all;
}

ApiError no_such_item(int id) {
  return {404, "There is no item " + std::to_string(id) + " among yours.", "ITEM_NOT_FOUND"};
}

// The item `id` of `items`, taken out of the list.
std::optional<RuneItem> take(std::vector<RuneItem>& items, int id) {
  const auto found =
      std::find_if(items.begin(), items.end(), [&](const RuneItem& item) { return item.id == id; });
  if (found == items.end()) return std::nullopt;
  RuneItem item = *found;
  items.erase(found);
  return item;
}

}  // namespace

bool is_valid_item(const RuneParts& parts) {
  const auto type = cost_in(types, parts.type);
  const auto color = cost_in(colors, parts.color);
  const auto passive = cost_in(passives, parts.passive);
  const auto active = cost_in(actives, parts.active);
  return type && color && passive && active && *type + *color + *passive + *active <= rune_budget;
}

RuneParts random_parts(std::mt19937& random) {
  // The list is built once on first use and shared by every later call.
  static const auto all = valid_combinations();
  return all[std::uniform_int_distribution<std::size_t>(0, all.size() - 1)(random)];
}

ApiResult<RuneItem> generate_item(Account& account, const RuneParts& parts, bool is_random, int id,
                                  std::mt19937& random) {
  // Random items skip this check because their parts come from the valid list. The `parts`
  // argument is then ignored.
  if (!is_random && !is_valid_item(parts)) {
    return refuse(400, "These parts do not make an item within the budget of 15 points.", "INVALID_ITEM");
  }
  const auto price = is_random ? random_item_price : built_item_price;
  // Gold is checked before anything changes, so a refused request leaves the account as it was.
  if (account.gold < price) return refuse(400, "Not enough gold.", "NOT_ENOUGH_GOLD");
  const auto chosen = is_random ? random_parts(random) : parts;
  account.gold -= price;
  RuneItem item{.id = id,
                .type = chosen.type,
                .color = chosen.color,
                .passive = chosen.passive,
                .active = chosen.active};
  account.stored_items.push_back(item);
  return item;
}

ApiResult<> activate_item(Account& account, int id, Seconds now) {
  // Expired items are dropped first so their slots count as free. An unknown id is reported before
  // a full-slots error.
  drop_expired_items(account, now);
  if (std::none_of(account.stored_items.begin(), account.stored_items.end(),
                   [&](const RuneItem& item) { return item.id == id; })) {
    return std::unexpected(no_such_item(id));
  }
  if (account.active_items.size() >= active_slots) {
    return refuse(400, "All active slots are taken.", "ACTIVE_SLOTS_FULL");
  }
  // This cannot be empty, because the id was found in stored_items just above.
  auto item = *take(account.stored_items, id);
  item.expires_at = now + active_lifetime;
  account.active_items.push_back(item);
  return {};
}

ApiResult<> salvage_item(Account& account, int id) {
  if (!take(account.stored_items, id)) return std::unexpected(no_such_item(id));
  account.gold += salvage_value;
  return {};
}

ApiResult<> delete_active_item(Account& account, int id) {
  if (!take(account.active_items, id)) return std::unexpected(no_such_item(id));
  return {};
}

void drop_expired_items(Account& account, Seconds now) {
  std::erase_if(account.active_items,
                [&](const RuneItem& item) { return item.expires_at && *item.expires_at <= now; });
}

nlohmann::json rune_item_json(const RuneItem& item) {
  nlohmann::json json = {{"id", item.id},
                         {"type", item.type},
                         {"color", item.color},
                         {"passive", item.passive},
                         {"active", item.active}};
  if (item.expires_at) json["expiresAt"] = iso_time(*item.expires_at);
  return json;
}

}  // namespace korvash::community
