/*
 * Writes each mail as a numbered text file in the outbox folder and echoes it on the standard
 * output. Opening the outbox scans the folder so numbering carries on from the files already
 * there. Sending takes the mutex, so concurrent sends get distinct, increasing numbers.
 */
#include "outbox.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace korvash::community {

namespace fs = std::filesystem;

Result<std::unique_ptr<Outbox>> Outbox::open(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error || !fs::is_directory(folder, error)) {
    return fail(fmt::format("Failed to create the outbox `{}`: {}", folder.string(), error.message()));
  }
  // Numbers go on after the mails of earlier runs.
  int sent = 0;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const auto name = entry.path().filename().string();
    int number = 0;
    // Any name that begins with a number counts. With 0003-… and 0012-… present, the next mail
    // gets 0013.
    if (std::sscanf(name.c_str(), "%d-", &number) == 1) sent = std::max(sent, number);
  }
  return std::unique_ptr<Outbox>(new Outbox(folder, sent));
}

void Outbox::send(const Mail& mail) {
  const auto text =
      fmt::format("To: {}\nSubject: {}\nLink: {}\n\n{}\n", mail.to, mail.subject, mail.link, mail.text);
  std::lock_guard lock(mutex_);
  // The number is padded to four digits: when sent_ was 6, the file is 0007-verify-email.txt.
  const auto file = folder_ / fmt::format("{:04}-{}.txt", ++sent_, mail.kind);
  std::ofstream out(file, std::ios::binary);
  out << text;
  if (!out.flush()) fmt::print(stderr, "Failed to write the mail `{}`.\n", file.string());
  fmt::print("Mail to {}: {}\n  {}\n", mail.to, mail.subject, mail.link);
  std::fflush(stdout);
}

}  // namespace korvash::community
