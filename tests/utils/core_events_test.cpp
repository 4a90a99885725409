#include "utils/core_events.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "utils/progress_info.hpp"

namespace korvash {
namespace {

using nlohmann::json;

json table_as_the_page_writes_it() {
  json rows = json::array();
  for (const auto& event : kCoreEvents) {
    rows.push_back({{"name", event.name}, {"payload", json::parse(event.payload)}});
  }
  return rows;
}

// A payload's shape in the table's words.
json shape_of(const json& value) {
  if (value.is_object()) {
    json fields = json::object();
    for (const auto& [key, field] : value.items()) fields[key] = shape_of(field);
    return fields;
  }
  if (value.is_number()) return "number";
  return value.type_name();
}

// The page listens by these names and reads these payloads; its own test holds its typed events against
// the same file.
TEST(CoreEventsTest, FrontEndCopyMatchesTheTable) {
  std::ifstream file(KORVASH_EVENT_TABLE_JSON);
  ASSERT_TRUE(file) << "cannot read " << KORVASH_EVENT_TABLE_JSON;
  EXPECT_EQ(json::parse(file), table_as_the_page_writes_it()) << "the table as the page sees it:\n"
                                                              << table_as_the_page_writes_it().dump(2);
}

TEST(CoreEventsTest, ProgressIsSentInTheShapeTheTableGives) {
  const auto sent = json::parse(nlohmann::ordered_json(ProgressInfo{ProgressState::checking, 3, 1}).dump());
  EXPECT_EQ(shape_of(sent), json::parse(kProgressInfoEvent.payload));
}

}  // namespace
}  // namespace korvash
