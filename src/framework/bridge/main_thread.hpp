#pragma once

#include <glib.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace korvash::framework {

// Hands work from any thread to the user-interface thread (GLib's default main context), which runs it
// in the order it was posted.
class MainThread : public std::enable_shared_from_this<MainThread> {
 public:
  using Job = std::move_only_function<void()>;

  void post(Job job);
  // On the user-interface thread, when the application ends: pending and later jobs are dropped, so
  // none touches what the application has already taken down.
  void close();

 private:
  static gboolean run_pending(gpointer self);

  std::mutex mutex_;
  std::deque<Job> jobs_;
  bool scheduled_ = false;
  bool closed_ = false;
};

}  // namespace korvash::framework
