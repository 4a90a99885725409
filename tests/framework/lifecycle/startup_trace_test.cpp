#include "framework/lifecycle/startup_trace.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/scoped_env.hpp"

namespace korvash::framework {
namespace {

using testing::ScopedEnv;

// Collects the records of the default logger while it lives.
class CapturedLog {
 public:
  CapturedLog() : previous_(spdlog::default_logger()) {
    auto logger =
        std::make_shared<spdlog::logger>("captured", std::make_shared<spdlog::sinks::ostream_sink_mt>(text_));
    logger->set_level(spdlog::level::trace);
    logger->set_pattern("%v");
    spdlog::set_default_logger(std::move(logger));
  }
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;
  ~CapturedLog() { spdlog::set_default_logger(previous_); }

  std::string text() const { return text_.str(); }

 private:
  std::shared_ptr<spdlog::logger> previous_;
  std::ostringstream text_;
};

void run_pending() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

TEST(StartupTrace, IsRequestedByANonEmptyVariable) {
  for (const auto& [value, requested] : std::vector<std::pair<std::optional<std::string>, bool>>{
           {std::nullopt, false}, {"", false}, {"1", true}}) {
    ScopedEnv trace("KORVASH_TRACE_STARTUP", value);
    EXPECT_EQ(startup_trace_requested(), requested) << value.value_or("(unset)");
  }
}

TEST(StartupTrace, ATracedReplyReachesThePageUnchangedAndIsLoggedRightAfterItsDelivery) {
  CapturedLog log;
  auto main_thread = std::make_shared<MainThread>();
  std::optional<ReplyValue> delivered;
  std::string log_at_delivery;
  // Like the bridge: the reply is handed to the page in a job on the user-interface thread.
  ReplyHandle page([&](ReplyValue value) {
    main_thread->post([&, value = std::move(value)] {
      delivered = value;
      log_at_delivery = log.text();
    });
  });
  auto traced = traced_reply("init", std::move(page), main_thread);
  traced.send(nlohmann::json{{"ok", 1}});
  run_pending();

  ASSERT_TRUE(delivered.has_value());
  EXPECT_EQ(*delivered, ReplyValue(nlohmann::json{{"ok", 1}}));
  EXPECT_EQ(log_at_delivery, "");
  EXPECT_THAT(log.text(), ::testing::MatchesRegex(
                              "Start-up trace: reply to init sent at [0-9]+\\.[0-9] ms since the epoch\n"));
}

TEST(StartupTrace, ATracedReplyDroppedWithoutAValueStillRejectsTheCall) {
  CapturedLog log;
  auto main_thread = std::make_shared<MainThread>();
  std::optional<ReplyValue> received;
  {
    auto traced = traced_reply(
        "hash_file", ReplyHandle([&](ReplyValue value) { received = std::move(value); }), main_thread);
  }
  run_pending();
  ASSERT_TRUE(received.has_value());
  ASSERT_FALSE(received->has_value());
  EXPECT_EQ(received->error(), "The command ended without a reply.");
  EXPECT_NE(log.text().find("reply to hash_file sent"), std::string::npos);
}

}  // namespace
}  // namespace korvash::framework
