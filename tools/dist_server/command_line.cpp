/*
 * Turns the program's arguments into one of three commands: a help request, publish options or
 * serve options. parse_command_line first scans every argument for --help or -h, so help wins
 * wherever it appears, even beside otherwise invalid arguments. Then the first argument picks the
 * subcommand, and the rest go to parse_publish or parse_serve. Both split the remaining words with
 * tools::split_arguments and their own table of known options, then check the positional count and
 * the option values; any failure becomes a Result error for the caller to report.
 */
#include "command_line.hpp"

#include <fmt/format.h>

#include <optional>
#include <string>

#include "base/utf8_text.hpp"
#include "command_line_options.hpp"
#include "edition_layout.hpp"

namespace korvash::dist {

// Printed unchanged by run in main.cpp for a help request; the paths it lists are the ones
// edition_layout and publish build.
const std::string_view usage_text =
    R"(korvash-dist-server publishes a game folder as an edition of Korvash and serves the
published tree over HTTP on 127.0.0.1, where the launcher can install, patch, verify and uninstall it.

Usage:
  korvash-dist-server publish <game-folder> <tree> --profile latest|beta|legacy --version <text>
                              [--change-log <file>] [--general-change-log <file>]
                              [--sign-key <minisign secret key>] [--no-archives]
  korvash-dist-server serve <tree> [--port <number>] [--bind 127.0.0.1]
  korvash-dist-server --help

publish puts the edition of profile P into the tree, replacing an earlier one:
  wb6/i686/P/version.txt         the version text
  lr1/x86_64/P/manifest.json     every file of the game folder with its SHA-256 digest and size
  lr1/x86_64/P/files/...         the files, under their paths in the game folder
  lr1/x86_64/P/change_log.txt    the edition's change log (--change-log, else "Version <text>")
  lr1/x86_64/P/KorvashCE.tar.gz  the edition as archives, with manifest.json at the top
  lr1/x86_64/P/KorvashCE.zip     (both left out with --no-archives)
  lr1/x86_64/P/*.minisig         with --sign-key: a signature of each archive, made by `minisign -S`,
                                 which asks for the key's password when it has one
  lr1/x86_64/change_log.txt      the general change log, with --general-change-log
The game folder's own manifest.json, if any, is not published as a game file.

serve answers GET and HEAD for the files of the tree and prints its base address, such as
http://127.0.0.1:8080, as the first line of its output; the launcher's distribution-server address is
set to it. It listens on 127.0.0.1 only, on a free port unless --port is given, and runs until it
receives SIGINT (Ctrl+C) or SIGTERM.
)";

namespace {

using tools::OptionSpec;
using tools::ParsedArguments;
using tools::split_arguments;

// Gives none when the option was absent; otherwise the value is copied into a std::string and then
// a path.
std::optional<std::filesystem::path> optional_path(const ParsedArguments& parsed, std::string_view name) {
  const auto found = parsed.options.find(name);
  if (found == parsed.options.end()) return std::nullopt;
  return std::filesystem::path(std::string(found->second));
}

Result<PublishOptions> parse_publish(std::span<const std::string_view> arguments) {
  static constexpr OptionSpec known[] = {{"--profile", true},    {"--version", true},
                                         {"--change-log", true}, {"--general-change-log", true},
                                         {"--sign-key", true},   {"--no-archives", false}};
  auto parsed = split_arguments(arguments, known);
  if (!parsed) return fail(std::move(parsed.error()));
  // Exactly two positionals, in order: the game folder first, then the tree.
  if (parsed->positional.size() != 2) return fail("publish takes a game folder and a tree.");
  const auto profile = parsed->options.find("--profile");
  // The profile is checked with edition_layout, the same function publish uses later, so only
  // latest, beta and legacy pass.
  if (profile == parsed->options.end() || !edition_layout(profile->second)) {
    return fail("publish needs --profile latest, beta or legacy.");
  }
  const auto version = parsed->options.find("--version");
  // The version must be non-empty, a single line and valid UTF-8, because publish writes it as the
  // one line of version.txt and as the manifest's version; for example "1.2\n3" is refused.
  if (version == parsed->options.end() || version->second.empty() ||
      version->second.find_first_of("\r\n") != std::string_view::npos || !is_valid_utf8(version->second)) {
    return fail("publish needs --version with a one-line UTF-8 text.");
  }
  return PublishOptions{
      .game_folder = std::string(parsed->positional[0]),
      .tree = std::string(parsed->positional[1]),
      .profile_id = std::string(profile->second),
      .version = std::string(version->second),
      .change_log = optional_path(*parsed, "--change-log"),
      .general_change_log = optional_path(*parsed, "--general-change-log"),
      .sign_key = optional_path(*parsed, "--sign-key"),
      .archives = !parsed->options.contains("--no-archives"),
  };
}

// Takes exactly one positional, the tree. --port is checked by tools::parse_port, and --bind is
// copied as given; each is left at the ServeOptions default when absent.
Result<ServeOptions> parse_serve(std::span<const std::string_view> arguments) {
  static constexpr OptionSpec known[] = {{"--port", true}, {"--bind", true}};
  auto parsed = split_arguments(arguments, known);
  if (!parsed) return fail(std::move(parsed.error()));
  if (parsed->positional.size() != 1) return fail("serve takes one tree.");
  ServeOptions options{.tree = std::string(parsed->positional[0])};
  if (const auto port = parsed->options.find("--port"); port != parsed->options.end()) {
    const auto number = tools::parse_port(port->second);
    if (!number) return fail(std::move(number.error()));
    options.port = *number;
  }
  if (const auto bind = parsed->options.find("--bind"); bind != parsed->options.end()) {
    options.bind_address = std::string(bind->second);
  }
  return options;
}

}  // namespace

Result<Command> parse_command_line(std::span<const std::string_view> arguments) {
  // An empty list fails before the help scan, so running the program with no words reports an
  // error rather than printing help.
  if (arguments.empty()) return fail("Name a subcommand: publish or serve.");
  for (const auto argument : arguments) {
    if (argument == "--help" || argument == "-h") return HelpRequest{};
  }
  const auto subcommand = arguments.front();
  const auto rest = arguments.subspan(1);
  if (subcommand == "publish") {
    auto options = parse_publish(rest);
    if (!options) return fail(std::move(options.error()));
    return *options;
  }
  if (subcommand == "serve") {
    auto options = parse_serve(rest);
    if (!options) return fail(std::move(options.error()));
    return *options;
  }
  return fail(fmt::format("Unknown subcommand `{}`: use publish or serve.", subcommand));
}

}  // namespace korvash::dist
