/*
 * Tests io_error_message. Access errors (EACCES, EPERM, EBUSY, ETXTBSY), from the system or the
 * generic category, give the description, a blank line, the OS text and a possible-causes hint.
 * Other errno codes follow on the next line with no hint. Codes from other categories show their
 * own message() without an "(os error N)" suffix.
 */
#include "utils/io_error.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <string>

namespace korvash {
namespace {

// The whole expected hint is spelled out, so any change to its wording fails the test.
std::string hinted(const std::string& description, const std::string& error) {
  return description + "\n\n" + error +
         "\n\nPossible causes:\n"
         "• Windows Controlled Folder Access (ransomware protection) is blocking writes\n"
         "• The folder is in a protected location (e.g. Program Files)\n"
         "• Another program has the file locked\n\n"
         "Try adding the Korvash Launcher to the Controlled Folder Access allow-list in Windows Security, or "
         "choose an install location under your user directory.";
}

// strerror text followed by the number, for example for ENOENT: "No such file or directory (os
// error 2)".
std::string os_text(int code) {
  return std::string(std::strerror(code)) + " (os error " + std::to_string(code) + ")";
}

TEST(IoErrorMessage, HintsAtBlockedAccess) {
  for (const int code : {EACCES, EPERM, EBUSY, ETXTBSY}) {
    // Both categories must produce the same text, so a generic code is shown like the matching OS
    // code.
    for (const auto& category : {&std::system_category(), &std::generic_category()}) {
      EXPECT_EQ(io_error_message("Failed to create file `a`.", std::error_code(code, *category)),
                hinted("Failed to create file `a`.", os_text(code)));
    }
  }
}

TEST(IoErrorMessage, PutsOtherErrorsOnTheNextLine) {
  for (const int code : {ENOENT, ENOSPC, EEXIST, EROFS}) {
    EXPECT_EQ(
        io_error_message("Failed to re-create folder `b`.", std::error_code(code, std::system_category())),
        "Failed to re-create folder `b`.\n" + os_text(code));
  }
  // An error from outside the system has no code of its own to show, and no hint.
  const auto other = std::make_error_code(std::future_errc::no_state);
  // The suffix is absent, since future_errc codes are not OS errors.
  EXPECT_EQ(io_error_message("Failed.", other), "Failed.\n" + other.message());
}

}  // namespace
}  // namespace korvash
