/*
 * Checks how an event batch merges queued page events into one dispatch script. Every expectation
 * compares against the single-event scripts joined together, so a batch must give exactly the
 * scripts of the events it keeps, in order. Progress records that follow each other with the same
 * state and total collapse to the newest one. Any other event ends such a run.
 */
#include "framework/bridge/event_batch.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/bridge/bridge_codec.hpp"

namespace korvash::framework {
namespace {

using nlohmann::ordered_json;

struct Event {
  std::string name;
  ordered_json payload;
};

// A progress record carries these three fields; payloads lacking them are never merged.
ordered_json progress(const char* state, int total, int current) {
  return {{"state", state}, {"total", total}, {"current", current}};
}

std::string batched(const std::vector<Event>& events) {
  EventBatch batch;
  for (const Event& event : events) batch.add(page_event(event.name, event.payload));
  return batch.take_script();
}

std::string scripts_of(const std::vector<Event>& events) {
  std::string script;
  // The expected text is each event's own dispatch script, concatenated.
  for (const Event& event : events) script += event_dispatch_script(event.name, event.payload);
  return script;
}

TEST(EventBatch, AFloodOfProgressKeepsTheNewestOfEachRunAndEverythingElseInOrder) {
  std::vector<Event> flood;
  for (int current = 1; current <= 5000; ++current) {
    flood.push_back({"progress_info", progress("downloading", 10000, current)});
    // The tray-play event splits the downloading run in two, so the newest of each half survives:
    // 2500 and 10000.
    if (current == 2500) flood.push_back({"tray-play", "beta"});
  }
  for (int current = 5001; current <= 10000; ++current)
    flood.push_back({"progress_info", progress("downloading", 10000, current)});
  flood.push_back({"progress_info", progress("installing", 0, 0)});
  // installing and checking differ in state, so each stays. The checking record with total 0 and
  // the run with total 3 differ in total, so only 3 of 3 replaces that run's 0..3.
  flood.push_back({"progress_info", progress("checking", 0, 0)});
  for (int current = 0; current <= 3; ++current)
    flood.push_back({"progress_info", progress("checking", 3, current)});
  flood.push_back({"game-exited", "beta"});
  // Identical events that are not progress are both kept.
  flood.push_back({"game-exited", "beta"});

  EXPECT_EQ(batched(flood), scripts_of({
                                {"progress_info", progress("downloading", 10000, 2500)},
                                {"tray-play", "beta"},
                                {"progress_info", progress("downloading", 10000, 10000)},
                                {"progress_info", progress("installing", 0, 0)},
                                {"progress_info", progress("checking", 0, 0)},
                                {"progress_info", progress("checking", 3, 3)},
                                {"game-exited", "beta"},
                                {"game-exited", "beta"},
                            }));
}

TEST(EventBatch, OnlyConsecutiveProgressOfOnePhaseAndTotalIsMerged) {
  // Each neighbour differs in total, state, payload shape or event name, so nothing merges and the
  // batch equals the plain scripts.
  const std::vector<Event> kept = {
      {"progress_info", progress("downloading", 10, 1)},
      {"progress_info", progress("downloading", 20, 1)},
      {"progress_info", progress("downloading", 10, 2)},
      {"progress_info", progress("verifying", 10, 2)},
      // Not a progress record, so nothing says what a newer one would replace.
      {"progress_info", ordered_json{{"current", 1}}},
      {"progress_info", ordered_json{{"current", 2}}},
      {"other", progress("downloading", 10, 3)},
      {"other", progress("downloading", 10, 4)},
  };
  EXPECT_EQ(batched(kept), scripts_of(kept));
}

TEST(EventBatch, TakingTheScriptEmptiesTheBatch) {
  EventBatch batch;
  batch.add(page_event("progress_info", progress("downloading", 10, 1)));
  EXPECT_FALSE(batch.empty());
  batch.take_script();
  EXPECT_TRUE(batch.empty());
  // An emptied batch yields an empty script.
  EXPECT_EQ(batch.take_script(), "");
  // A later event is not merged into one already taken.
  batch.add(page_event("progress_info", progress("downloading", 10, 2)));
  EXPECT_EQ(batch.take_script(), event_dispatch_script("progress_info", progress("downloading", 10, 2)));
}

TEST(EventBatch, OnlyABatchOfReplaceableProgressIsInNoHurry) {
  // progress_only is true only when every queued event is a mergeable progress record. Any other
  // event, or a payload lacking the progress fields, makes it false.
  const struct {
    std::vector<Event> events;
    bool progress_only;
  } cases[] = {
      {{{"progress_info", progress("downloading", 10, 1)}, {"progress_info", progress("installing", 0, 0)}}, true},
      {{{"progress_info", progress("downloading", 10, 1)}, {"game-exited", "beta"}}, false},
      {{{"tray-play", "beta"}, {"progress_info", progress("downloading", 10, 1)}}, false},
      {{{"progress_info", ordered_json{{"current", 1}}}}, false},
  };
  for (const auto& [events, progress_only] : cases) {
    EventBatch batch;
    for (const Event& event : events) batch.add(page_event(event.name, event.payload));
    EXPECT_EQ(batch.progress_only(), progress_only) << scripts_of(events);
  }
}

}  // namespace
}  // namespace korvash::framework
