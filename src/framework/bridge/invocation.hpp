#pragma once

#include <expected>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "utils/app_handle.hpp"

namespace korvash::framework {

// A reply is the command's JSON value or a rejection carrying a JSON value.
using ReplyValue = std::expected<nlohmann::json, nlohmann::json>;

// One-shot completion of the page's pending call. It may be sent from any thread; a handle dropped
// without a reply rejects the call, so the page never waits forever.
class ReplyHandle {
 public:
  using Sender = std::move_only_function<void(ReplyValue)>;

  explicit ReplyHandle(Sender sender) : sender_(std::move(sender)) {}
  ReplyHandle(ReplyHandle&&) noexcept = default;
  ReplyHandle& operator=(ReplyHandle&& other) noexcept {
    if (this != &other) {
      drop();
      sender_ = std::move(other.sender_);
    }
    return *this;
  }
  ReplyHandle(const ReplyHandle&) = delete;
  ReplyHandle& operator=(const ReplyHandle&) = delete;
  ~ReplyHandle() { drop(); }

  void send(ReplyValue value) {
    if (!sender_) return;
    auto sender = std::exchange(sender_, nullptr);
    sender(std::move(value));
  }
  bool sent() const { return !sender_; }

 private:
  void drop() {
    if (sender_) send(std::unexpected(nlohmann::json("The command ended without a reply.")));
  }

  Sender sender_;
};

// One command message from the page, as the bridge delivers it.
struct Invocation {
  std::string command;
  nlohmann::json args;
  AppHandlePtr app;
  ReplyHandle reply;
};

using InvokeHandler = std::function<void(Invocation)>;

}  // namespace korvash::framework
