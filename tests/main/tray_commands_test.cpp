/*
 * Checks the tray commands that change menu items. set_tray_play_enabled maps an edition name to
 * its play item, set_tray_notifications_label sets the notifications switch and its check mark
 * without sending an event, and show_notification hands each notification to the app handle. All
 * three return an empty Result even when the handle's call fails, so a tray display problem never
 * becomes an error.
 */
#include "main/tray_commands.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "main/shell_handlers.hpp"
#include "support/recording_app_handle.hpp"

namespace korvash {
namespace {

using nlohmann::json;

class TrayCommandsTest : public ::testing::Test {
 protected:
  Services services;
  // Created shared because the commands are called with the pointer; handle_tray_event is given
  // *app itself.
  std::shared_ptr<testing::RecordingAppHandle> app = std::make_shared<testing::RecordingAppHandle>();
};

struct PlayCase {
  const char* profile;
  const char* item;  // empty: no item is touched

  // Prints the profile in quotes, so the empty-name case still shows in test output.
  friend void PrintTo(const PlayCase& c, std::ostream* out) { *out << '"' << c.profile << '"'; }
};

class TrayPlayTest : public TrayCommandsTest, public ::testing::WithParamInterface<PlayCase> {};

// Each name is set enabled and then disabled, and both calls succeed. Either two item calls or
// none are made, and no events are sent.
TEST_P(TrayPlayTest, EditionNameChoosesThePlayEntry) {
  const auto& c = GetParam();
  EXPECT_EQ(set_tray_play_enabled(app, c.profile, true), Result<>());
  EXPECT_EQ(set_tray_play_enabled(app, c.profile, false), Result<>());

  const std::string item = c.item;
  const auto expected = item.empty() ? std::vector<std::string>{}
                                     : std::vector<std::string>{"set_tray_item_enabled " + item + " true",
                                                                "set_tray_item_enabled " + item + " false"};
  EXPECT_EQ(app->calls(), expected);
  EXPECT_TRUE(app->events().empty());
}

// A profile id and its public name both choose an item: latest or stable gives play_stable, beta
// or nightly gives play_nightly. Matching is case-sensitive, and neither an empty name nor an item
// id counts as a profile.
INSTANTIATE_TEST_SUITE_P(Names, TrayPlayTest,
                         ::testing::Values(PlayCase{"latest", "play_stable"},
                                           PlayCase{"stable", "play_stable"},
                                           PlayCase{"beta", "play_nightly"},
                                           PlayCase{"nightly", "play_nightly"},
                                           PlayCase{"legacy", "play_legacy"}, PlayCase{"Latest", ""},
                                           PlayCase{"", ""}, PlayCase{"play_stable", ""}));

TEST_F(TrayCommandsTest, FailedTrayUpdateIsNoError) {
  // Both kinds of item call fail, yet the switch is still set to false, so the flag changes even
  // when its mark could not be updated.
  app->fail_calls({"set_tray_item_enabled", "set_tray_item_checked"});
  EXPECT_EQ(set_tray_play_enabled(app, "beta", true), Result<>());
  EXPECT_EQ(set_tray_notifications_label(services, app, false), Result<>());
  EXPECT_FALSE(services.notifications_enabled.load());
}

TEST_F(TrayCommandsTest, NotificationsLabelSetsSwitchAndMarkWithoutAnEventAndAClickTurnsItBack) {
  EXPECT_EQ(set_tray_notifications_label(services, app, false), Result<>());
  EXPECT_FALSE(services.notifications_enabled.load());
  EXPECT_EQ(app->calls(), std::vector<std::string>{"set_tray_item_checked notifications false"});
  EXPECT_TRUE(app->events().empty());

  // The tray click flips the switch from its new false back to true, and this time sends the
  // event.
  handle_tray_event(services, *app, std::string_view("notifications"));
  EXPECT_TRUE(services.notifications_enabled.load());
  EXPECT_EQ(app->payloads("notifications-toggled"), std::vector<json>{true});
}

TEST_F(TrayCommandsTest, EachNotificationIsHandedToTheHandleInTurnAndAFailedOneIsNoError) {
  // Every notification call fails, but each is still tried and both return success.
  app->fail_calls({"show_notification"});
  EXPECT_EQ(show_notification(app, "Download finished", "Community Edition"), Result<>());
  EXPECT_EQ(show_notification(app, "Update available", "Legacy Client"), Result<>());

  EXPECT_EQ(app->calls(), (std::vector<std::string>{"show_notification Download finished|Community Edition",
                                                    "show_notification Update available|Legacy Client"}));
}

}  // namespace
}  // namespace korvash
