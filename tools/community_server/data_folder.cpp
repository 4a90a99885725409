/*
 * Reads the data folder into a DataFolder at start: news.json with its Markdown files, then
 * tags.json, mods.json with its packages and pictures, and accounts.json. The readers throw a
 * DataError, or a JSON exception for a missing or mistyped member, at the first fault. read_list
 * adds the file name and entry number to the message, and load_data_folder catches everything and
 * returns one error. Only after every file has read does check_references enforce unique ids and
 * slugs and known tags, and only then are the picture ids numbered.
 */
#include "data_folder.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>

#include "mod_packages.hpp"
#include "password_hash.hpp"
#include "rune_items.hpp"
#include "utils/plain_component.hpp"
#include "utils/relative_path.hpp"
#include "utils/strict_json.hpp"
#include "utils/whole_file.hpp"

namespace korvash::community {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// A fault in the data, thrown while one file is read and turned into its error at the top.
struct DataError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Every check in this file ends in a DataError carrying `what` as its message.
void require(bool condition, std::string_view what) {
  if (!condition) throw DataError(std::string(what));
}

// A missing member and a null member both read as absent. A present value of the wrong type throws
// from get, which read_list reports against its entry.
template <class T>
std::optional<T> optional_field(const Json& record, const char* name) {
  const auto found = record.find(name);
  if (found == record.end() || found->is_null()) return std::nullopt;
  return found->get<T>();
}

Seconds time_of(const std::string& text) {
  const auto time = parse_iso_time(text);
  require(time.has_value(), fmt::format("`{}` is not a date-time such as 2024-05-01T18:30:00Z", text));
  return *time;
}

// A required time member: it must be present and a string, and it must parse as an ISO time.
Seconds time_field(const Json& record, const char* name) {
  return time_of(record.at(name).get<std::string>());
}

std::optional<Seconds> optional_time_field(const Json& record, const char* name) {
  const auto text = optional_field<std::string>(record, name);
  return text ? std::optional(time_of(*text)) : std::nullopt;
}

// An entry that must be a file below `folder`.
fs::path file_below(const fs::path& folder, std::string_view relative) {
  const auto path = join_relative_path(folder, relative);
  std::error_code error;
  require(path && fs::is_regular_file(*path, error),
          fmt::format("there is no file `{}` in `{}`", relative, folder.string()));
  return *path;
}

std::string read_file(const fs::path& path) {
  const auto content = read_whole_file(path);
  require(content.has_value(), fmt::format("`{}` cannot be read", path.string()));
  return *content;
}

// set::insert reports a duplicate as false, which turns into a "given twice" fault naming the
// value.
template <class Id>
void require_unique(std::set<Id>& seen, const Id& id, std::string_view what) {
  require(seen.insert(id).second, fmt::format("the {} `{}` is given twice", what, id));
}

// Used for usernames and emails, so "Alice" and "alice" count as the same.
std::string lower_case(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Reads a list file record by record; the reader of one record gets it and the folder.
template <class Record, class Reader>
std::vector<Record> read_list(const fs::path& folder, const char* name, Reader read) {
  const auto file = folder / name;
  std::error_code error;
  require(fs::is_regular_file(file, error), fmt::format("{} is missing", name));
  const auto parsed = parse_strict_json(read_file(file));
  if (!parsed) throw DataError(fmt::format("{}: {}", name, parsed.error()));
  require(parsed->is_array(), fmt::format("{} holds no list", name));
  std::vector<Record> records;
  for (std::size_t i = 0; i < parsed->size(); ++i) {
    try {
      records.push_back(read((*parsed)[i]));
    } catch (const std::exception& fault) {
      throw DataError(fmt::format("{}, entry {}: {}", name, i + 1, fault.what()));
    }
  }
  return records;
}

NewsItem read_news_item(const Json& record, const fs::path& folder) {
  return {.id = record.at("id").get<int>(),
          .title = record.at("title").get<std::string>(),
          .author = record.at("author").get<std::string>(),
          .created_at = optional_time_field(record, "createdAt"),
          .content = read_file(file_below(folder, record.at("contentFile").get<std::string>()))};
}

Tag read_tag(const Json& record) {
  Tag tag{.id = record.at("id").get<int>(),
          .name = record.at("name").get<std::string>(),
          .color = record.at("color").get<std::string>(),
          .slug = record.at("slug").get<std::string>()};
  // "#1a2B3c" passes, while "#abc" fails on length and "#12345g" fails on the last digit.
  require(tag.color.size() == 7 && tag.color[0] == '#' &&
              std::all_of(tag.color.begin() + 1, tag.color.end(),
                          [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }),
          "color is a #rrggbb text");
  return tag;
}

ModVersion read_version(const Json& record, const fs::path& packages) {
  ModVersion version{.id = record.at("id").get<int>(),
                     .version = record.at("version").get<std::string>(),
                     .game_version = optional_field<std::string>(record, "gameVersion"),
                     .created_at = time_field(record, "createdAt"),
                     .changelog = optional_field<std::string>(record, "changelog"),
                     .download_count = optional_field<std::int64_t>(record, "downloadCount").value_or(0)};
  // The package name must be a single plain name inside packages/. A folder is zipped into memory
  // at load and served as name.zip, and anything else must be a regular file, served under its own
  // name.
  const auto name = record.at("package").get<std::string>();
  require(check_plain_component(name, "package").has_value(),
          fmt::format("`{}` is not a name in packages/", name));
  const auto path = packages / name;
  std::error_code error;
  if (fs::is_directory(path, error)) {
    auto zipped = zip_folder(path);
    if (!zipped) throw DataError(zipped.error());
    version.package = std::make_shared<const std::string>(std::move(*zipped));
    version.file_name = name + ".zip";
  } else {
    version.package = std::make_shared<const std::string>(read_file(file_below(packages, name)));
    version.file_name = name;
  }
  return version;
}

Mod read_mod(const Json& record, const fs::path& folder, const fs::path& public_folder) {
  Mod mod{.id = record.at("id").get<int>(),
          .slug = record.at("slug").get<std::string>(),
          .name = record.at("name").get<std::string>(),
          .author = record.at("author").get<std::string>(),
          .description = record.at("description").get<std::string>(),
          .pinned = optional_field<bool>(record, "isPinned").value_or(false),
          .created_at = time_field(record, "createdAt"),
          .updated_at = time_field(record, "updatedAt"),
          .tag_ids = record.at("tagIds").get<std::vector<int>>()};
  // The launcher names the mod's staging folder after its slug.
  require(check_plain_component(mod.slug, "slug").has_value(), fmt::format("`{}` is no slug", mod.slug));
  // A picture is its address, shown in the listed order, or {"url", "displayOrder"}.
  for (const auto& image : record.at("images")) {
    // A picture is either an address string or an object with url and displayOrder. The address
    // must begin with "/", and the file it names, without that slash, must exist in public/.
    const auto path = (image.is_object() ? image.at("url") : image).get<std::string>();
    require(path.starts_with('/'), fmt::format("the picture `{}` does not begin with /", path));
    file_below(public_folder, std::string_view(path).substr(1));
    // A string picture's order is its position in the list. Mixed forms can collide: ["/a.png",
    // {"url": "/b.png", "displayOrder": 0}] gives both pictures order 0.
    const auto order =
        image.is_object() ? image.at("displayOrder").get<int>() : static_cast<int>(mod.images.size());
    mod.images.push_back({.url = path, .display_order = order});
  }
  for (const auto& version : record.at("versions"))
    mod.versions.push_back(read_version(version, folder / "packages"));
  return mod;
}

RuneItem read_item(const Json& record) {
  RuneItem item{.id = record.at("id").get<int>(),
                .type = record.at("type").get<int>(),
                .color = record.at("color").get<int>(),
                .passive = record.at("passive").get<int>(),
                .active = record.at("active").get<int>(),
                .expires_at = optional_time_field(record, "expiresAt")};
  // is_valid_item decides whether the combination of type, colour, passive and active is accepted.
  // Its message speaks of known parts and a budget.
  require(is_valid_item({item.type, item.color, item.passive, item.active}),
          fmt::format("item {} is not made of known parts within the budget", item.id));
  return item;
}

GoldTransaction read_transaction(const Json& record) {
  GoldTransaction transaction{.id = record.at("id").get<int>(),
                              .total_amount = record.at("totalAmount").get<std::int64_t>(),
                              .boost_amount = optional_field<std::int64_t>(record, "boostAmount").value_or(0),
                              .source_type = record.at("sourceType").get<int>(),
                              .source_name = optional_field<std::string>(record, "sourceName"),
                              .event_name = optional_field<std::string>(record, "eventName"),
                              .created_at = time_field(record, "createdAt")};
  // A source type outside 1 to 6 refuses the transaction and so its whole account.
  require(transaction.source_type >= 1 && transaction.source_type <= 6, "sourceType is 1 to 6");
  return transaction;
}

// A missing member gives an empty list, and every entry goes through the given reader.
template <class Record, class Reader>
std::vector<Record> read_each(const Json& record, const char* name, Reader read) {
  std::vector<Record> list;
  if (const auto found = record.find(name); found != record.end()) {
    for (const auto& entry : *found) list.push_back(read(entry));
  }
  return list;
}

Account read_account(const Json& record) {
  Account account{.id = record.at("accountId").get<int>(),
                  .username = record.at("username").get<std::string>(),
                  .email = record.at("email").get<std::string>(),
                  .password_hash = record.at("passwordHash").get<std::string>(),
                  .verified = record.at("verified").get<bool>(),
                  .gold = optional_field<std::int64_t>(record, "gold").value_or(0),
                  .exp = optional_field<std::int64_t>(record, "exp").value_or(0),
                  .achievement_points = optional_field<std::int64_t>(record, "achievementPoints").value_or(0),
                  .gold_log = read_each<GoldTransaction>(record, "goldLog", read_transaction),
                  .active_items = read_each<RuneItem>(record, "activeItems", read_item),
                  .stored_items = read_each<RuneItem>(record, "storedItems", read_item)};
  require(is_password_hash(account.password_hash),
          "passwordHash is not a hash of `korvash-community-server hash-password`");
  // An account is banned only when banReason is present. Without bannedUntil the ban has no end.
  if (const auto reason = optional_field<std::string>(record, "banReason")) {
    account.ban = Ban{*reason, optional_time_field(record, "bannedUntil")};
  }
  // The stable sort puts the gold log in time order while keeping the file order of equal times.
  std::ranges::stable_sort(account.gold_log, {}, &GoldTransaction::created_at);
  // An active item without an end stays for the usual time from now.
  for (auto& item : account.active_items)
    if (!item.expires_at) item.expires_at = now_seconds() + active_lifetime;
  // Stored items must not carry expiresAt, and one that does refuses the account.
  for (const auto& item : account.stored_items) require(!item.expires_at, "a stored item has no expiresAt");
  return account;
}

// ids is reused: it first checks the news ids, is cleared, and then holds the tag ids that the
// mods' tag references are checked against. names holds the tag slugs, then the mod slugs. Version
// ids must be unique across all mods, and item ids across every account's active and stored lists
// together.
void check_references(const DataFolder& data) {
  std::set<int> ids, version_ids, item_ids;
  std::set<std::string> names;
  for (const auto& item : data.news) require_unique(ids, item.id, "news id");
  ids.clear();
  for (const auto& tag : data.tags) {
    require_unique(ids, tag.id, "tag id");
    require_unique(names, tag.slug, "tag slug");
  }
  std::set<int> mod_ids;
  names.clear();
  for (const auto& mod : data.mods) {
    require_unique(mod_ids, mod.id, "mod id");
    require_unique(names, mod.slug, "mod slug");
    for (const int tag : mod.tag_ids)
      require(ids.contains(tag), fmt::format("mod {} has the unknown tag {}", mod.id, tag));
    for (const auto& version : mod.versions) require_unique(version_ids, version.id, "version id");
  }
  std::set<int> account_ids;
  std::set<std::string> usernames, emails;
  for (const auto& account : data.accounts) {
    require_unique(account_ids, account.id, "accountId");
    require_unique(usernames, lower_case(account.username), "username");
    require_unique(emails, lower_case(account.email), "email");
    for (const auto* items : {&account.active_items, &account.stored_items})
      for (const auto& item : *items) require_unique(item_ids, item.id, "item id");
  }
}

}  // namespace

Result<DataFolder> load_data_folder(const fs::path& folder) {
  std::error_code error;
  // A data path that is not a folder fails before any file is read, with its own message.
  if (!fs::is_directory(folder, error)) return fail(fmt::format("`{}` is not a folder.", folder.string()));
  DataFolder data{.public_folder = folder / "public"};
  try {
    require(fs::is_directory(data.public_folder, error), "the folder public/ is missing");
    data.news =
        read_list<NewsItem>(folder, "news.json", [&](const Json& r) { return read_news_item(r, folder); });
    data.tags = read_list<Tag>(folder, "tags.json", read_tag);
    data.mods = read_list<Mod>(folder, "mods.json",
                               [&](const Json& r) { return read_mod(r, folder, data.public_folder); });
    data.accounts = read_list<Account>(folder, "accounts.json", read_account);
    // check_references runs after all four lists are read, so it sees the complete data.
    check_references(data);
  } catch (const std::exception& fault) {
    return fail(fmt::format("The data folder `{}` does not read: {}.", folder.string(), fault.what()));
  }
  // Picture ids are numbered from 1 across all mods in file order, so the first mod's first
  // picture is 1. This happens only after the load has succeeded.
  int image_id = 0;
  for (auto& mod : data.mods)
    for (auto& image : mod.images) image.id = ++image_id;
  return data;
}

}  // namespace korvash::community
