#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "support/child_process.hpp"
#include "support/temp_folder.hpp"

namespace korvash::testing {

// The community server as the launcher meets it: the program on loopback, read and written over HTTP.
class CommunityService {
 public:
  static constexpr std::string_view signing_key = "a signing key of the tests, long enough for HS256";

  // Serves `data`, with its signing key and outbox in `scratch` and `extra` added to its command line.
  CommunityService(const std::filesystem::path& data, const std::filesystem::path& scratch,
                   std::vector<std::string> extra = {});

  const std::string& base() const { return base_; }
  httplib::Client& client() { return *client_; }

  httplib::Result get(const std::string& path, const std::string& token = {});
  httplib::Result post(const std::string& path, const nlohmann::json& body, const std::string& token = {});

  // The JSON answer of a request that must succeed.
  nlohmann::json get_json(const std::string& path, const std::string& token = {});
  nlohmann::json post_json(const std::string& path, const nlohmann::json& body,
                           const std::string& token = {});

  // The path and query of the link in the newest mail to `email` of the kind, empty when there is none.
  std::string mailed_link(const std::string& email, const std::string& kind) const;

 private:
  std::filesystem::path outbox_;
  std::unique_ptr<ChildProcess> process_;
  std::string base_;
  std::unique_ptr<httplib::Client> client_;
};

// The claims of a signed token.
nlohmann::json claims_of(const std::string& token);

// The ids of a list of records, in order.
std::vector<int> ids_of(const nlohmann::json& items);

// A data folder whose every value the tests know, made afresh for each test.
class CommunityServerTest : public ::testing::Test {
 protected:
  using Service = CommunityService;
  static constexpr std::string_view signing_key = CommunityService::signing_key;
  // The password of every account of the data folder.
  static constexpr std::string_view password = "Sturdy-Pass1";

  void SetUp() override;

  TempFolder folder_;
  std::filesystem::path data_ = folder_ / "data";
};

}  // namespace korvash::testing
