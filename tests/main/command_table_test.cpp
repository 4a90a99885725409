#include "main/command_table.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

namespace korvash {
namespace {

using nlohmann::json;

// The rows as the page sees them: the keys it sends, in reading order; the values the application
// supplies are not the page's to send.
json page_view_of_table() {
  json rows = json::array();
  for (const auto& command : command_table()) {
    json arguments = json::array();
    for (const auto& argument : command.arguments) {
      if (!argument.key.empty()) arguments.push_back({{"key", argument.key}, {"type", argument.type}});
    }
    rows.push_back({{"name", command.name}, {"arguments", std::move(arguments)}});
  }
  return rows;
}

// The front end's typed commands are checked against this file by its own test, so the two halves
// agree on every name and argument key.
TEST(CommandTableTest, FrontEndCopyMatchesTheTable) {
  std::ifstream file(KORVASH_COMMAND_TABLE_JSON);
  ASSERT_TRUE(file) << "cannot read " << KORVASH_COMMAND_TABLE_JSON;
  const json copy = json::parse(file);
  const json table = page_view_of_table();

  ASSERT_EQ(copy.size(), table.size());
  for (std::size_t row = 0; row < table.size(); ++row) {
    EXPECT_EQ(copy[row], table[row]) << "row " << row;
  }
  EXPECT_EQ(copy, table) << "the table as the page sees it:\n" << table.dump(2);
}

}  // namespace
}  // namespace korvash
