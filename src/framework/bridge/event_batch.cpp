/*
 * Builds the page's event scripts and holds them in a batch, where adjacent progress events that
 * share a key collapse into the newest. take_script then joins the waiting scripts into one
 * script.
 */
#include "framework/bridge/event_batch.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "framework/bridge/bridge_codec.hpp"
#include "utils/progress_info.hpp"

namespace korvash::framework {

PageEvent page_event(std::string_view event, const nlohmann::ordered_json& payload) {
  PageEvent page{.script = event_dispatch_script(event, payload), .merge_key = {}};
  // Only a progress event with both fields gets a key: the name, the state's JSON and the total's
  // JSON on three lines. For example, state "copy" and total 10 give the name, "copy" and 10.
  if (event == kProgressInfoEvent.name && payload.is_object() && payload.contains("state") &&
      payload.contains("total"))
    page.merge_key = fmt::format("{}\n{}\n{}", event, payload["state"].dump(), payload["total"].dump());
  return page;
}

void EventBatch::add(PageEvent event) {
  // Only the last waiting event is compared, so a progress event, another event and the same
  // progress again all stay.
  if (!event.merge_key.empty() && !events_.empty() && events_.back().merge_key == event.merge_key)
    events_.back() = std::move(event);
  else
    events_.push_back(std::move(event));
}

bool EventBatch::progress_only() const {
  return std::ranges::all_of(events_, [](const PageEvent& event) { return !event.merge_key.empty(); });
}

std::string EventBatch::take_script() {
  std::string script;
  for (const PageEvent& event : events_) script += event.script;
  events_.clear();
  return script;
}

}  // namespace korvash::framework
