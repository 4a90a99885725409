#pragma once

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/loopback_http_server.hpp"

namespace korvash::testing {

inline std::string sha256_hex(std::string_view bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    text.push_back(digits[digest[i] >> 4]);
    text.push_back(digits[digest[i] & 0x0f]);
  }
  return text;
}

// One file of an edition as the distribution server lists and serves it.
struct PublishedFile {
  std::string path;  // the manifest's member name, either separator
  std::string content;
  // What the manifest says, when it is not the truth about `content`.
  std::optional<std::string> sha256;
  std::optional<std::uint64_t> size;
  // What the server answers for the file; by default 200 with `content`.
  std::optional<Answer> answer;
};

inline std::string manifest_text(const std::vector<PublishedFile>& files) {
  nlohmann::json listed = nlohmann::json::object();
  for (const auto& file : files) {
    listed[file.path] = {{"sha256", file.sha256.value_or(sha256_hex(file.content))},
                         {"size", file.size.value_or(file.content.size())}};
  }
  return nlohmann::json{{"version", "1.0.0"}, {"files", listed}}.dump(2);
}

// Publishes an edition under `folder` ("/lr1/x86_64"): its manifest at folder + "/manifest.json" and
// every file under folder + "/files/". Gives the manifest's address.
inline std::string publish_edition(LoopbackHttpServer& server, const std::string& folder,
                                   const std::vector<PublishedFile>& files) {
  server.set_answer(folder + "/manifest.json",
                    Answer{.body = manifest_text(files), .content_type = "application/json"});
  for (const auto& file : files) {
    std::string url_path = file.path;
    std::replace(url_path.begin(), url_path.end(), '\\', '/');
    server.set_answer(folder + "/files/" + url_path, file.answer.value_or(Answer{.body = file.content}));
  }
  return server.url(folder + "/manifest.json");
}

}  // namespace korvash::testing
