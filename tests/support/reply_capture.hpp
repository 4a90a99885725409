#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <ostream>

#include "framework/bridge/invocation.hpp"

namespace korvash::testing {

// The far end of a ReplyHandle: what the page would receive.
class ReplyCapture {
 public:
  framework::ReplyHandle handle() {
    return framework::ReplyHandle([promise = promise_](framework::ReplyValue value) mutable {
      promise->set_value(std::move(value));
    });
  }

  // The reply, or nothing when none came within the time.
  std::optional<framework::ReplyValue> wait(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    if (future_.wait_for(limit) != std::future_status::ready) return std::nullopt;
    return future_.get();
  }
  bool ready() const { return future_.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

 private:
  std::shared_ptr<std::promise<framework::ReplyValue>> promise_ = std::make_shared<std::promise<framework::ReplyValue>>();
  std::shared_future<framework::ReplyValue> future_ = promise_->get_future().share();
};

}  // namespace korvash::testing

// Lets test failures show a reply as the page would see it.
namespace nlohmann {
inline void PrintTo(const korvash::framework::ReplyValue& reply, std::ostream* out) {
  *out << (reply ? "reply " + reply->dump() : "rejection " + reply.error().dump());
}
}  // namespace nlohmann
