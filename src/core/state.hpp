#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <shared_mutex>

#include "base/result.hpp"
#include "core/settings.hpp"

namespace korvash {

using CancelFlag = std::shared_ptr<std::atomic<bool>>;

// The fields of the launcher state; every path stays empty until `init` has run.
struct LauncherState {
  std::filesystem::path base_dir;
  std::filesystem::path root_dir;
  std::filesystem::path launcher_dir;
  std::filesystem::path temp_dir;
  std::filesystem::path download_dir;
  Settings settings;
  CancelFlag cancel_flag = std::make_shared<std::atomic<bool>>(false);
};

// The launcher's one shared state behind one read-write lock. Access goes through a guard, so a lock
// is released however the code that holds it ends.
class State {
 public:
  template <class Lock, class Data>
  class Guard {
   public:
    Guard(std::shared_mutex& mutex, Data& data) : lock_(mutex), data_(&data) {}
    Data* operator->() const { return data_; }
    Data& operator*() const { return *data_; }

   private:
    Lock lock_;
    Data* data_;
  };
  using ReadGuard = Guard<std::shared_lock<std::shared_mutex>, const LauncherState>;
  using WriteGuard = Guard<std::unique_lock<std::shared_mutex>, LauncherState>;

  ReadGuard read() const { return ReadGuard(mutex_, data_); }
  WriteGuard write() { return WriteGuard(mutex_, data_); }

 private:
  mutable std::shared_mutex mutex_;
  LauncherState data_;
};

using StatePtr = std::shared_ptr<State>;

// The launcher's folders are known only once `init` has run; before that every folder of the state is
// empty and anything built from it would land in the working folder. Every command that needs them
// refuses with this check first.
Result<> require_launcher_folders(const LauncherState& state);

// Clears the shared cancel flag for a run that starts now, so that a cancel of an earlier run cannot
// stop it, and hands back the run's own reference to the flag. Called with the state's lock held.
CancelFlag start_cancellable_run(const LauncherState& state);

}  // namespace korvash
