#pragma once

#include <filesystem>
#include <mutex>
#include <string>

#include "base/result.hpp"

namespace korvash::community {

struct Mail {
  std::string kind;  // "verify-email" or "reset-password": part of the file's name
  std::string to;
  std::string subject;
  std::string link;
  std::string text;
};

// Where the service's mails go instead of a mail server: each one is printed on the standard output and
// written as a numbered text file into the outbox folder, so a developer or a test can follow its link.
class Outbox {
 public:
  // Creates the folder when it is missing.
  static Result<std::unique_ptr<Outbox>> open(const std::filesystem::path& folder);

  void send(const Mail& mail);

 private:
  explicit Outbox(std::filesystem::path folder, int sent) : folder_(std::move(folder)), sent_(sent) {}

  std::mutex mutex_;
  std::filesystem::path folder_;
  int sent_;
};

}  // namespace korvash::community
