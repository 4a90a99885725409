#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "platform/game_process.hpp"

namespace korvash {

// A game started directly: its process id.
struct Pid {
  std::uint32_t id;
  bool operator==(const Pid&) const = default;
};

// A game started elevated through the shell: a copy of its process handle, which the game's watcher owns
// and keeps open until the entry is gone.
struct Handle {
  platform::ProcessHandle value;
  bool operator==(const Handle&) const = default;
};

using GameProcess = std::variant<Pid, Handle>;

// Ends the process an entry names: a `Pid` with every process it started, a `Handle` alone. A process
// that has already ended is no error.
void end_game_process(const GameProcess& process);

// The games the launcher started that are still running, one per profile id, behind one mutex. The
// mutex is never taken while the launcher state's lock is held, and the state's lock never while it is.
class RunningGames {
 public:
  std::optional<GameProcess> find(std::string_view profile) const;
  // Replaces an entry already there.
  void record(const std::string& profile, GameProcess process);
  // Removes the entry, if there is one.
  void forget(std::string_view profile);
  // Removes the entry and ends its process with the registry still locked, so that its watcher cannot
  // release the process in between. False when there was no entry.
  bool stop(std::string_view profile);

  // Marks a start of `profile` as under way, so that an overlapping start is refused; false, and no
  // mark, when the profile runs or is being started already. The mark is not an entry.
  bool begin_start(std::string_view profile);
  void end_start(std::string_view profile);

 private:
  mutable std::mutex mutex_;
  std::map<std::string, GameProcess, std::less<>> games_;
  std::set<std::string, std::less<>> starting_;
};

}  // namespace korvash
