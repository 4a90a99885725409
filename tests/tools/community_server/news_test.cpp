/*
 * Checks that /api/news keeps the order of the data file, gives each item the text of its content
 * file, and omits createdAt where the record has none.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "support/community_server_harness.hpp"

namespace korvash {
namespace {

using testing::CommunityServerTest;
using testing::ids_of;

TEST_F(CommunityServerTest, NewsComeInTheirOrderWithTheirTexts) {
  Service service(data_, folder_.path());
  const auto news = service.get_json("/api/news").at("items");
  EXPECT_EQ(ids_of(news), (std::vector<int>{2, 1}));
  EXPECT_EQ(news[0].at("content"), "# First\n\nHello.");
  EXPECT_FALSE(news[0].contains("createdAt"));
  EXPECT_EQ(news[1].at("createdAt"), "2024-01-01T00:00:00Z");
}

}  // namespace
}  // namespace korvash
