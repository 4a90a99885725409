/*
 * Drives the tray, window, second-start and notification-click handlers through one deliver
 * helper. Against a recording app handle, it checks the calls made, the events sent and the shared
 * flags in Services. ShellEventTest runs a table of single inputs, each starting from a chosen
 * updating flag and notifications switch. The other tests cover repeated inputs, failing calls,
 * and a toast clicked after show_toast has returned. Bringing the window back is the three calls
 * in kBroughtBack, in that order.
 */
#include "main/shell_handlers.hpp"

#include <gtest/gtest.h>

#include <variant>

#include "support/recording_app_handle.hpp"

namespace korvash {
namespace {

using framework::TrayClick;
using framework::WindowEvent;
using nlohmann::json;

// Tag types for a second launch and a click on a shown notification, so that every input fits one
// variant.
struct SecondStart {};
struct ToastClick {};
using ShellInput = std::variant<std::string_view, TrayClick, WindowEvent, SecondStart, ToastClick>;

// The calls that bring the window back, in the order the handlers must make them.
const std::vector<std::string> kBroughtBack = {"show_window", "unminimize_window", "focus_window"};

class ShellHandlersTest : public ::testing::Test {
 protected:
  // The handler's answer: true lets the event take its default course.
  bool deliver(const ShellInput& input) {
    // Only a window event gives a real answer; every other input goes to its handler and counts as
    // true. A TrayClick goes to the handle_tray_event overload without services, and a menu item
    // id goes to the one that takes them.
    return std::visit(
        [&](const auto& value) {
          using Kind = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<Kind, WindowEvent>) {
            return handle_window_event(services, app, "main", value);
          } else if constexpr (std::is_same_v<Kind, SecondStart>) {
            on_second_instance(app);
          } else if constexpr (std::is_same_v<Kind, ToastClick>) {
            on_toast_activated(app);
          } else if constexpr (std::is_same_v<Kind, TrayClick>) {
            handle_tray_event(app, value);
          } else {
            handle_tray_event(services, app, value);
          }
          return true;
        },
        input);
  }

  Services services;
  testing::RecordingAppHandle app;
};

struct ShellCase {
  const char* name;
  ShellInput input;
  bool updating = false;           // the updating flag before
  bool notifications = true;       // the notifications switch before
  std::vector<std::string> calls;  // the handle's calls, in order
  // Events sent through the handle, as name and JSON payload, in order.
  std::vector<std::pair<std::string, json>> events;
  // The notifications switch expected afterwards.
  bool notifications_after = true;
  // What deliver must return; false means the event's default course is stopped.
  bool default_course = true;

  friend void PrintTo(const ShellCase& c, std::ostream* out) { *out << c.name; }
};

class ShellEventTest : public ShellHandlersTest, public ::testing::WithParamInterface<ShellCase> {};

TEST_P(ShellEventTest, EventLeadsToItsActions) {
  const auto& c = GetParam();
  // The flags are set before delivery. Afterwards the test checks that no handler changed the
  // updating flag.
  services.updating_launcher = c.updating;
  services.notifications_enabled = c.notifications;

  EXPECT_EQ(deliver(c.input), c.default_course);
  EXPECT_EQ(app.calls(), c.calls);
  std::vector<std::pair<std::string, json>> events;
  for (const auto& event : app.events()) events.emplace_back(event.name, event.payload);
  EXPECT_EQ(events, c.events);
  EXPECT_EQ(services.notifications_enabled.load(), c.notifications_after);
  EXPECT_EQ(services.updating_launcher.load(), c.updating);
}

using namespace std::string_view_literals;

// Only a left click brings the window back. The play items send tray-play with the edition id:
// play_stable gives latest and play_nightly gives beta. A capitalised id or a submenu title does
// nothing. A close request hides the window and stops the close, unless an update is running; then
// nothing is called and the close goes ahead.
INSTANTIATE_TEST_SUITE_P(
    Table, ShellEventTest,
    ::testing::Values(
        ShellCase{.name = "LeftClick", .input = TrayClick::left, .calls = kBroughtBack},
        ShellCase{.name = "RightClick", .input = TrayClick::right},
        ShellCase{.name = "DoubleClick", .input = TrayClick::double_click},
        ShellCase{.name = "Open", .input = "show"sv, .calls = kBroughtBack},
        ShellCase{.name = "OpenWhileUpdating", .input = "show"sv, .updating = true, .calls = kBroughtBack},
        ShellCase{.name = "Quit", .input = "quit"sv, .calls = {"exit 0"}},
        ShellCase{.name = "PlayStable", .input = "play_stable"sv, .events = {{"tray-play", "latest"}}},
        ShellCase{.name = "PlayNightly", .input = "play_nightly"sv, .events = {{"tray-play", "beta"}}},
        ShellCase{.name = "PlayLegacy", .input = "play_legacy"sv, .events = {{"tray-play", "legacy"}}},
        ShellCase{.name = "NotificationsOff",
                  .input = "notifications"sv,
                  .calls = {"set_tray_item_checked notifications false"},
                  .events = {{"notifications-toggled", false}},
                  .notifications_after = false},
        ShellCase{.name = "NotificationsOn",
                  .input = "notifications"sv,
                  .notifications = false,
                  .calls = {"set_tray_item_checked notifications true"},
                  .events = {{"notifications-toggled", true}},
                  .notifications_after = true},
        ShellCase{.name = "UnknownItem", .input = "Show"sv},
        ShellCase{.name = "PlaySubmenuTitle", .input = "latest"sv},
        ShellCase{.name = "CloseRequest",
                  .input = WindowEvent::close_requested,
                  .calls = {"hide_window"},
                  .default_course = false},
        ShellCase{
            .name = "CloseRequestWhileUpdating", .input = WindowEvent::close_requested, .updating = true},
        ShellCase{.name = "SecondStart", .input = SecondStart{}, .calls = kBroughtBack},
        ShellCase{.name = "ToastClick", .input = ToastClick{}, .calls = kBroughtBack}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ShellHandlersTest, WindowComesBackStepByStepEvenWhenStepsFail) {
  // Every window call fails, yet each input still makes all three calls, so a failing step does
  // not stop the steps after it.
  app.fail_calls({"show_window", "unminimize_window", "focus_window"});
  for (const ShellInput& input : {ShellInput(TrayClick::left), ShellInput("show"sv),
                                  ShellInput(SecondStart{}), ShellInput(ToastClick{})}) {
    deliver(input);
  }
  std::vector<std::string> expected;
  // Four inputs, each bringing the window back once, give twelve calls.
  for (int times = 0; times < 4; ++times)
    expected.insert(expected.end(), kBroughtBack.begin(), kBroughtBack.end());
  EXPECT_EQ(app.calls(), expected);
}

TEST_F(ShellHandlersTest, NotificationsSwitchToggledTwiceComesBackOn) {
  // Each delivery flips the switch, so two turn it off and then on again, with one event and one
  // check-mark call per flip.
  deliver("notifications"sv);
  deliver("notifications"sv);
  EXPECT_EQ(app.payloads("notifications-toggled"), (std::vector<json>{false, true}));
  EXPECT_EQ(app.calls(), (std::vector<std::string>{"set_tray_item_checked notifications false",
                                                   "set_tray_item_checked notifications true"}));
  EXPECT_TRUE(services.notifications_enabled.load());
}

TEST_F(ShellHandlersTest, ToastShowsBothTextsAndItsClickBringsTheWindowBack) {
  auto shared = std::make_shared<testing::RecordingAppHandle>();
  // The title and body reach show_notification joined by a bar, with the body's angle brackets and
  // ampersand unchanged.
  show_toast(shared, "Update ready", "Beta Test Client <1.2> & more");
  EXPECT_EQ(shared->calls(),
            std::vector<std::string>{"show_notification Update ready|Beta Test Client <1.2> & more"});

  // Clicked after the call that showed it has returned.
  shared->click_notification(0);
  // The click adds the three window calls after the notification call.
  std::vector<std::string> expected = {"show_notification Update ready|Beta Test Client <1.2> & more"};
  expected.insert(expected.end(), kBroughtBack.begin(), kBroughtBack.end());
  EXPECT_EQ(shared->calls(), expected);
}

}  // namespace
}  // namespace korvash
