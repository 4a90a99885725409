/*
 * Checks the JSON form of ProgressInfo, which holds the state name, total and current in that
 * order. It also checks that emit_progress sends that object as a "progress_info" event.
 */
#include "utils/progress_info.hpp"

#include <gtest/gtest.h>

#include "support/recording_app_handle.hpp"

namespace korvash {
namespace {

TEST(ProgressInfo, WritesItsFieldsInTheirOrder) {
  const ProgressInfo info{ProgressState::downloading, 1048576, 65536};
  // ordered_json keeps members in the order the serializer writes them, so the dump pins that
  // order.
  EXPECT_EQ(nlohmann::ordered_json(info).dump(),
            R"({"state":"downloading","total":1048576,"current":65536})");
}

TEST(ProgressInfo, NamesEveryState) {
  for (const auto& [state, name] :
       {std::pair{ProgressState::downloading, "downloading"},
        std::pair{ProgressState::installing, "installing"}, std::pair{ProgressState::checking, "checking"},
        std::pair{ProgressState::verifying, "verifying"}}) {
    const nlohmann::json payload = ProgressInfo{state, 0, 0};
    EXPECT_EQ(payload.at("state"), name);
    // Reading the payload back gives an equal value, so each name maps back to its own state.
    EXPECT_EQ(payload.get<ProgressInfo>(), (ProgressInfo{state, 0, 0}));
  }
}

TEST(EmitProgress, SendsTheProgressEventWithItsFieldsInTheirOrder) {
  testing::RecordingAppHandle app;
  emit_progress(&app, {ProgressState::verifying, 0, 0});
  // With a null handle nothing is sent, so only the first call's event is recorded.
  emit_progress(nullptr, {ProgressState::verifying, 1, 1});
  const auto events = app.events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "progress_info");
  EXPECT_EQ(events[0].payload.dump(), R"({"state":"verifying","total":0,"current":0})");
}

}  // namespace
}  // namespace korvash
