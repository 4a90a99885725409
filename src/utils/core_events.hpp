#pragma once

#include <array>
#include <string_view>

namespace korvash {

// An event the core sends to the page: its name, and the shape of its payload as the page's own event
// table writes it, in JSON: a JSON type name, or an object naming the type of each field.
struct CoreEvent {
  std::string_view name;
  std::string_view payload;
};

inline constexpr CoreEvent kGameExitedEvent{"game-exited", R"("string")"};
inline constexpr CoreEvent kNotificationsToggledEvent{"notifications-toggled", R"("boolean")"};
inline constexpr CoreEvent kProgressInfoEvent{
    "progress_info", R"({"current": "number", "state": "string", "total": "number"})"};
inline constexpr CoreEvent kTrayPlayEvent{"tray-play", R"("string")"};

// Every event of the core, by name.
inline constexpr std::array<CoreEvent, 4> kCoreEvents = {kGameExitedEvent, kNotificationsToggledEvent,
                                                         kProgressInfoEvent, kTrayPlayEvent};

}  // namespace korvash
