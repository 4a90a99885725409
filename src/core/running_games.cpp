/*
 * Keeps the registry of running games and ends their processes. Each registry method holds the one
 * mutex for its whole body, so a lookup, a record and a stop never interleave.
 */
#include "core/running_games.hpp"

namespace korvash {

void end_game_process(const GameProcess& process) {
  if (const auto* pid = std::get_if<Pid>(&process)) {
    platform::end_process_tree(pid->id);
  } else {
    platform::terminate_process(std::get<Handle>(process).value);
  }
}

std::optional<GameProcess> RunningGames::find(std::string_view profile) const {
  std::lock_guard lock(mutex_);
  auto found = games_.find(profile);
  if (found == games_.end()) return std::nullopt;
  return found->second;
}

void RunningGames::record(const std::string& profile, GameProcess process) {
  std::lock_guard lock(mutex_);
  games_.insert_or_assign(profile, process);
}

void RunningGames::forget(std::string_view profile) {
  std::lock_guard lock(mutex_);
  if (auto found = games_.find(profile); found != games_.end()) games_.erase(found);
}

bool RunningGames::stop(std::string_view profile) {
  std::lock_guard lock(mutex_);
  auto found = games_.find(profile);
  if (found == games_.end()) return false;
  // The entry is copied and erased before the process is ended, all under the lock, so a later
  // `forget` for the same profile finds nothing left to remove.
  const GameProcess process = found->second;
  games_.erase(found);
  end_game_process(process);
  return true;
}

bool RunningGames::begin_start(std::string_view profile) {
  std::lock_guard lock(mutex_);
  if (games_.contains(profile)) return false;
  // `emplace` reports false when the profile already has a start mark, and that refuses a second
  // concurrent start.
  return starting_.emplace(profile).second;
}

void RunningGames::end_start(std::string_view profile) {
  std::lock_guard lock(mutex_);
  if (auto found = starting_.find(profile); found != starting_.end()) starting_.erase(found);
}

}  // namespace korvash
