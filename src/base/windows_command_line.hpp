#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvash {

// Splits the arguments part of a Windows command line (what follows the program's name) the way
// programs built with the Microsoft C runtime read it: spaces and tabs separate arguments outside
// double quotes; a double quote opens or closes a quoted part, and two of them inside a quoted part
// give one; backslashes are literal unless a double quote follows them, where each pair gives one
// backslash and an odd one left over makes the quote literal. `""` is an empty argument.
std::vector<std::string> split_windows_arguments(std::string_view text);

// Puts one argument in double quotes, escaped so that `split_windows_arguments` gives it back
// unchanged whatever it holds. A text without double quotes and without a backslash at its end is
// only put between the quotes.
std::string quote_windows_argument(std::string_view argument);

}  // namespace korvash
