/*
 * Splits a tool's argument list into positional arguments and options checked against a list of
 * known specs, and reads port numbers from text. split_arguments walks the arguments once. It
 * looks each "--" argument up by the part before any '=' and stops with a message at the first
 * option that is unknown, misused or given twice.
 */
#include "command_line_options.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace korvash::tools {

Result<ParsedArguments> split_arguments(std::span<const std::string_view> arguments,
                                        std::span<const OptionSpec> known) {
  ParsedArguments parsed;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const auto argument = arguments[i];
    // Anything not starting with "--" is positional, a lone "-" included. A bare "--" is looked up
    // as an option named "--".
    if (!argument.starts_with("--")) {
      parsed.positional.push_back(argument);
      continue;
    }
    const auto equals = argument.find('=');
    // For "--port=80" the name is "--port". Without '=', npos makes substr take the whole argument
    // as the name.
    const auto name = argument.substr(0, equals);
    const auto spec = std::find_if(known.begin(), known.end(), [&](const auto& s) { return s.name == name; });
    if (spec == known.end()) return fail(fmt::format("Unknown option `{}`.", name));
    std::string_view value;
    if (equals != std::string_view::npos) {
      if (!spec->takes_value) return fail(fmt::format("The option `{}` takes no value.", name));
      value = argument.substr(equals + 1);
    } else if (spec->takes_value) {
      // The next argument is taken as the value even if it starts with "--": "--out --port" gives
      // --out the value "--port". Advancing i here keeps that value from being read again as an
      // argument.
      if (++i == arguments.size()) return fail(fmt::format("The option `{}` needs a value.", name));
      value = arguments[i];
    }
    if (!spec->repeatable && parsed.options.contains(name)) {
      return fail(fmt::format("The option `{}` is given twice.", name));
    }
    // A flag without a value is stored with an empty value. The multimap keeps every value of a
    // repeatable option in the order given.
    parsed.options.emplace(name, value);
  }
  return parsed;
}

Result<int> parse_port(std::string_view text) {
  int port = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  // from_chars stops at the first non-digit, so the end check rejects "80x". Blanks and a leading
  // '+' fail to parse. "-1" parses but is out of range, and a number too large for int sets an
  // error.
  if (error != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535) {
    return fail(fmt::format("`{}` is not a port number (0 to 65535).", text));
  }
  return port;
}

}  // namespace korvash::tools
