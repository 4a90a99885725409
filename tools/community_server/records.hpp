#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "time_text.hpp"

// The service's records, as its data folder holds them and its endpoints send them.
namespace korvash::community {

struct NewsItem {
  int id = 0;
  std::string title;
  std::string author;
  std::optional<Seconds> created_at;
  std::string content;  // Markdown
};

struct Tag {
  int id = 0;
  std::string name;
  std::string color;  // #rrggbb
  std::string slug;
};

struct ModImage {
  int id = 0;
  std::string url;  // a path under the root, beginning with "/"
  int display_order = 0;
};

struct ModVersion {
  int id = 0;
  std::string version;
  std::optional<std::string> game_version;
  Seconds created_at = 0;
  std::optional<std::string> changelog;
  std::int64_t download_count = 0;
  std::string file_name;
  std::shared_ptr<const std::string> package;  // the bytes served for it
};

struct Mod {
  int id = 0;
  std::string slug;
  std::string name;
  std::string author;
  std::string description;
  bool pinned = false;
  Seconds created_at = 0;
  Seconds updated_at = 0;
  std::vector<int> tag_ids;
  std::vector<ModImage> images;      // in display order
  std::vector<ModVersion> versions;  // newest first: the first is the latest
};

struct GoldTransaction {
  int id = 0;
  std::int64_t total_amount = 0;
  std::int64_t boost_amount = 0;
  int source_type = 0;  // 1 match, 2 achievement, 3 daily quest, 4 weekly reward, 5 referral, 6 admin
  std::optional<std::string> source_name;
  std::optional<std::string> event_name;
  Seconds created_at = 0;
};

struct RuneItem {
  int id = 0;
  int type = 0;
  int color = 0;
  int passive = 0;
  int active = 0;
  std::optional<Seconds> expires_at;  // set while it is active
};

struct Ban {
  std::string reason;
  std::optional<Seconds> until;  // none: for good
};

struct Account {
  int id = 0;
  std::string username;
  std::string email;
  std::string password_hash;
  bool verified = false;
  std::optional<Ban> ban;
  std::int64_t gold = 0;
  std::int64_t exp = 0;
  std::int64_t achievement_points = 0;
  std::vector<GoldTransaction> gold_log;  // oldest first
  std::vector<RuneItem> active_items;
  std::vector<RuneItem> stored_items;
};

}  // namespace korvash::community
