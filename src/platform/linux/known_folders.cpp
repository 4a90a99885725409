#include "platform/known_folders.hpp"

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace korvash::platform {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> env_path(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return fs::path(value);
}

// A base folder named by its XDG variable, else its default below the home folder. The base-directory
// rules ignore a relative value.
std::optional<fs::path> xdg_base_dir(const char* variable, const char* default_below_home) {
  if (auto set = env_path(variable); set && set->is_absolute()) return set;
  auto home = home_dir();
  if (!home) return std::nullopt;
  return *home / default_below_home;
}

bool skip_prefix(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

void skip_blanks(std::string_view& text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
}

// The value of one quoted shell word, up to its closing quote; a backslash keeps the next character.
std::string unquote(std::string_view text) {
  std::string value;
  for (std::size_t i = 0; i < text.size() && text[i] != '"'; ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) ++i;
    value += text[i];
  }
  return value;
}

// One line of user-dirs.dirs of the form XDG_DOCUMENTS_DIR="$HOME/..." or XDG_DOCUMENTS_DIR="/...";
// the file allows no other forms.
std::optional<fs::path> documents_assignment(std::string_view line, const fs::path& home) {
  skip_blanks(line);
  if (!skip_prefix(line, "XDG_DOCUMENTS_DIR")) return std::nullopt;
  skip_blanks(line);
  if (!skip_prefix(line, "=")) return std::nullopt;
  skip_blanks(line);
  if (!skip_prefix(line, "\"")) return std::nullopt;
  if (skip_prefix(line, "$HOME")) {
    if (line.starts_with('"')) return home;
    if (!skip_prefix(line, "/")) return std::nullopt;
    auto below_home = unquote(line);
    return below_home.empty() ? home : home / below_home;
  }
  if (!line.starts_with('/')) return std::nullopt;
  return fs::path(unquote(line));
}

}  // namespace

std::optional<fs::path> home_dir() {
  return env_path("HOME");
}

std::optional<fs::path> local_app_data_dir() {
  return xdg_base_dir("XDG_DATA_HOME", ".local/share");
}

std::optional<fs::path> roaming_app_data_dir() {
  return xdg_base_dir("XDG_CONFIG_HOME", ".config");
}

std::optional<fs::path> documents_dir() {
  auto home = home_dir();
  auto config = roaming_app_data_dir();
  if (!home || !config) return std::nullopt;

  // The file is shell code that is sourced, so a later assignment replaces an earlier one.
  std::optional<fs::path> documents;
  std::ifstream user_dirs(*config / "user-dirs.dirs");
  for (std::string line; std::getline(user_dirs, line);) {
    if (auto assigned = documents_assignment(line, *home)) documents = std::move(assigned);
  }
  return documents ? documents : *home / "Documents";
}

}  // namespace korvash::platform
