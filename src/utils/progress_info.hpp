#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "utils/app_handle.hpp"
#include "utils/core_events.hpp"

namespace korvash {

enum class ProgressState { downloading, installing, checking, verifying };

NLOHMANN_JSON_SERIALIZE_ENUM(ProgressState, {
                                                {ProgressState::downloading, "downloading"},
                                                {ProgressState::installing, "installing"},
                                                {ProgressState::checking, "checking"},
                                                {ProgressState::verifying, "verifying"},
                                            })

// The payload of the `progress_info` event: the phase of a long operation and how far it has come.
// `total` is 0 when the amount of work is not known or does not apply.
struct ProgressInfo {
  ProgressState state = ProgressState::downloading;
  std::uint64_t total = 0;
  std::uint64_t current = 0;

  bool operator==(const ProgressInfo&) const = default;
};

// Written field by field in the order state, total, current, which an ordered_json keeps.
template <class Json>
void to_json(Json& json, const ProgressInfo& info) {
  json = Json::object();
  json["state"] = info.state;
  json["total"] = info.total;
  json["current"] = info.current;
}

template <class Json>
void from_json(const Json& json, ProgressInfo& info) {
  json.at("state").get_to(info.state);
  json.at("total").get_to(info.total);
  json.at("current").get_to(info.current);
}

// Sends `progress_info` to the page; without an application handle there is no one to tell.
inline void emit_progress(AppHandle* app, const ProgressInfo& info) {
  if (app != nullptr) app->emit(kProgressInfoEvent.name, nlohmann::ordered_json(info));
}

}  // namespace korvash
