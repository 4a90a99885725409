#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace korvash::framework {

// An event on its way to the page: its dispatch script and, for progress, the key under which a newer
// event replaces it while both wait. Empty: the event is never replaced.
struct PageEvent {
  std::string script;
  std::string merge_key;
};

// Progress events of one phase with one total differ only in how far they have come, so the newest
// says all the page needs; any other event, and a progress event that changes the phase or the total,
// is kept.
PageEvent page_event(std::string_view event, const nlohmann::ordered_json& payload);

// Events waiting to be delivered together, in the order they were added.
class EventBatch {
 public:
  // Replaces the last waiting event when both have the same key; what came before stays as it was.
  void add(PageEvent event);
  bool empty() const { return events_.empty(); }
  // Whether every waiting event is progress that a newer record may replace, so none is in a hurry.
  bool progress_only() const;
  // The waiting events' scripts in order, as one script; the batch is then empty.
  std::string take_script();

 private:
  std::vector<PageEvent> events_;
};

}  // namespace korvash::framework
