#include "base/windows_command_line.hpp"

#include <cstddef>

namespace korvash {
namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// Reads one argument from `at`, which is not blank, and leaves `at` just past it.
std::string read_argument(std::string_view text, std::size_t& at) {
  std::string argument;
  bool quoted = false;
  while (at < text.size() && (quoted || !is_blank(text[at]))) {
    const char c = text[at];
    if (c == '\\') {
      std::size_t backslashes = 0;
      for (; at < text.size() && text[at] == '\\'; ++at) ++backslashes;
      const bool quote_follows = at < text.size() && text[at] == '"';
      argument.append(quote_follows ? backslashes / 2 : backslashes, '\\');
      if (quote_follows && backslashes % 2 == 1) {
        argument += '"';
        ++at;
      }
    } else if (c == '"') {
      if (quoted && at + 1 < text.size() && text[at + 1] == '"') {
        argument += '"';
        at += 2;
      } else {
        quoted = !quoted;
        ++at;
      }
    } else {
      argument += c;
      ++at;
    }
  }
  return argument;
}

}  // namespace

std::vector<std::string> split_windows_arguments(std::string_view text) {
  std::vector<std::string> arguments;
  std::size_t at = 0;
  for (;;) {
    while (at < text.size() && is_blank(text[at])) ++at;
    if (at == text.size()) return arguments;
    arguments.push_back(read_argument(text, at));
  }
}

std::string quote_windows_argument(std::string_view argument) {
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and one more makes the quote itself literal.
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    quoted += c;
    backslashes = 0;
  }
  // Doubled, so the closing quote still closes.
  quoted.append(backslashes * 2, '\\');
  quoted += '"';
  return quoted;
}

}  // namespace korvash
