#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "base/result.hpp"

namespace korvash::dist {

struct PublishOptions {
  std::filesystem::path game_folder;
  std::filesystem::path tree;
  std::string profile_id;
  std::string version;
  std::optional<std::filesystem::path> change_log;          // the edition's; a one-line text when absent
  std::optional<std::filesystem::path> general_change_log;  // shared by the editions; left alone when absent
  std::optional<std::filesystem::path> sign_key;            // a minisign secret key for the archives
  bool archives = true;
};

// Publishes the game folder into the tree as the edition of the profile id, replacing an earlier edition
// of it. The edition's folder is built aside and moved into place whole, and the version text is written
// last, so a launcher that reads the tree meanwhile sees either the old edition or the new one.
// Gives the lines of a summary for the publisher.
Result<std::string> publish(const PublishOptions& options);

}  // namespace korvash::dist
