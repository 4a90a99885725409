#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/child_process.hpp"

namespace korvash::testing {

// Arguments of a program and a text it must say when it refuses them.
using RefusedCommandLine = std::pair<std::vector<std::string>, std::string>;

// How `program` answers its command line: each of `refused` makes it fail, saying the case's text, and
// `--help` makes it succeed, showing `usage`.
inline void expect_command_line_answers(const std::string& program,
                                        const std::vector<RefusedCommandLine>& refused,
                                        std::string_view usage) {
  for (auto [arguments, message] : refused) {
    arguments.insert(arguments.begin(), program);
    const auto run = run_program(arguments);
    EXPECT_NE(run.exit_code, 0) << message;
    EXPECT_THAT(run.output, ::testing::HasSubstr(message));
  }
  const auto help = run_program({program, "--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_THAT(help.output, ::testing::HasSubstr(usage));
}

}  // namespace korvash::testing
