#pragma once

#include <filesystem>
#include <vector>

#include "base/result.hpp"
#include "records.hpp"

namespace korvash::community {

// What the service serves, read once at start from a folder of plain files (the layout is in the
// program's --help): news, tags, mods with their packages, accounts, and the folder of files served as
// they are.
struct DataFolder {
  std::vector<NewsItem> news;
  std::vector<Tag> tags;
  std::vector<Mod> mods;
  std::vector<Account> accounts;
  std::filesystem::path public_folder;
};

// Reads and checks the whole folder: every tag, picture and package a record names must be there. The
// error names the file and the record.
Result<DataFolder> load_data_folder(const std::filesystem::path& folder);

}  // namespace korvash::community
