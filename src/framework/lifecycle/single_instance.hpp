#pragma once

#include <glib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string_view>

#include "base/result.hpp"
#include "platform/unique_fd.hpp"

namespace korvash::framework {

// One running instance per runtime folder. The first start holds the lock "<app id>.lock" and listens
// on the socket "<app id>.sock" beside it; a later start connects, asks the first to come forward and
// ends. Peers of another user are refused on both sides.
class SingleInstance {
 public:
  // The guard of the first instance, or null when a running instance took the request. `patience`
  // bounds the wait for a first instance that holds the lock but does not listen or answer yet.
  static Result<std::unique_ptr<SingleInstance>> claim(
      const std::filesystem::path& folder, std::string_view app_id,
      std::chrono::milliseconds patience = std::chrono::seconds(10));

  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;
  ~SingleInstance();

  // From now on runs `on_activation` on the default main context whenever a later start asks. A
  // connection that has not asked within `patience` is dropped, so that silent clients cannot pile up.
  void watch(std::function<void()> on_activation,
             std::chrono::milliseconds patience = std::chrono::seconds(5));

 private:
  struct Request;

  SingleInstance(platform::UniqueFd lock, platform::UniqueFd listener, std::filesystem::path socket_path);
  static gboolean on_listener_ready(int fd, GIOCondition condition, gpointer self);
  static gboolean on_request_ready(int fd, GIOCondition condition, gpointer request);
  static gboolean on_request_silent(gpointer request);
  void accept_requests();

  platform::UniqueFd lock_;
  platform::UniqueFd listener_;
  std::filesystem::path socket_path_;
  std::function<void()> on_activation_;
  std::chrono::milliseconds patience_{};
  guint listener_source_ = 0;
  std::set<guint> request_sources_;
};

}  // namespace korvash::framework
