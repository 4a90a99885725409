/*
 * Holds the help text and turns the program's arguments into one Command: a help request, a
 * hash-password request or the options of serve. parse_command_line looks for --help or -h
 * anywhere first, then dispatches on the first argument. parse_serve splits the rest with
 * tools::split_arguments against its table of known options and reads each value in turn, refusing
 * at the first bad one. The three launcher-release options are gathered apart from the others, and
 * they become part of the options only when all three are present.
 */
#include "command_line.hpp"

#include <fmt/format.h>

#include "command_line_options.hpp"
#include "whole_number.hpp"

namespace korvash::community {

const std::string_view usage_text =
    R"(korvash-community-server stands in for the community web service of the Korvash Launcher: accounts
and sign-in tokens, news, the mod catalogue with its packages and pictures, player statistics, gold and
items. It serves a data folder over HTTP on 127.0.0.1.

Usage:
  korvash-community-server serve <data-folder> [--port <number>] [--bind 127.0.0.1]
                           [--token-lifetime <seconds>] [--signing-key-file <file>]
                           [--outbox <folder>] [--fail <path pattern>=<failure>]...
                           [--launcher-version <version> --launcher-package <file>
                            --launcher-signature <file>]
  korvash-community-server hash-password      reads a password from the standard input and prints the
                                              passwordHash text for accounts.json
  korvash-community-server --help

The data folder (tools/community_server/demo is one) is read once at start; what players change while
it runs (accounts, verifications, gold, items, download counts) lives until the server ends:
  news.json       [{"id", "title", "author", "createdAt"?, "contentFile": "news/<name>.md"}], in the
                  order /api/news sends them; the Markdown file is the article's content
  tags.json       [{"id", "name", "color": "#rrggbb", "slug"}]; the slug "maps" marks maps
  mods.json       [{"id", "slug", "name", "author", "description", "isPinned"?, "createdAt",
                  "updatedAt", "tagIds": [...], "images": ["/img/...", ...], "versions": [{"id",
                  "version", "gameVersion"?, "createdAt", "changelog"?, "downloadCount"?, "package"}]}]
                  with the versions newest first (the first is the latest) and the first image as the
                  primary one; "package" names an entry of packages/
  packages/       a folder, served zipped as <name>.zip, or a file, served as it is, each at the
                  version's downloadUrl packages/<version id>/<file name>
  accounts.json   [{"accountId", "username", "email", "passwordHash", "verified", "banReason"?,
                  "bannedUntil"?, "gold"?, "exp"?, "achievementPoints"?, "goldLog"?: [{"id",
                  "totalAmount", "boostAmount"?, "sourceType": 1-6, "sourceName"?, "eventName"?,
                  "createdAt"}], "activeItems"?: [{"id", "type", "color", "passive", "active",
                  "expiresAt"?}], "storedItems"?: [...]}]; a banReason bans the account until
                  bannedUntil (for good without one)
  public/         files served as they are under the root: the catalogue's pictures and the item
                  pictures under /img/icons/rune-icons/
  outbox/         written: every mail the service sends (verification and password links), one
                  numbered file each; --outbox puts them elsewhere. Each is printed as well.
Times are UTC texts such as 2024-05-01T18:30:00Z.

The launcher's update feed, /api/launcherupdates/latest, offers the release that --launcher-version,
--launcher-package (a package that scripts/package.sh made) and --launcher-signature (its minisign
signature file) name, all three together, as the package for linux-x86_64 at
/launcherupdates/<package file name>; without them it answers 204 (no release).

Access tokens are JSON Web Tokens (HS256) with the claims accountId, username, email and exp; they
expire after --token-lifetime seconds (900 by default; the launcher refreshes 5 minutes before expiry,
so a lifetime of 300 or less makes it refresh again at once). A refresh token is good for one refresh.
Tokens are signed with the key in --signing-key-file (at least 32 bytes; a final line break is not part
of it), else with a random key of this run, so they do not outlive it.

--fail makes the endpoints whose path matches the pattern ("*" stands for any run of characters) fail:
  <400-599>       answer that status with a JSON error body, without doing anything
  html            answer 502 with an HTML error page, as a broken gateway does
  slow, slow:<n>  answer as usual, the body trickling out over 3 (or n) seconds
  reply:<JSON>    answer 200 with that JSON text in place of the endpoint's own record
  endless         answer 200 with a body of zeros that never ends and states no length, as a
                  broken download host sends, until the client lets go
While it runs, the switches are read and changed at /_admin/failures: GET lists them, POST with the
JSON {"pattern": "/api/news", "answer": "500"} sets one ("off" takes it away), DELETE clears them all.

serve prints its base address, such as http://127.0.0.1:8081, as the first line of its output; the
launcher's community address is set to it. It listens on 127.0.0.1 only, on a free port unless --port
is given, and runs until it receives SIGINT (Ctrl+C) or SIGTERM.
)";

namespace {

// 30 days in seconds, which is 2592000: the upper bound for --token-lifetime.
constexpr int longest_token_lifetime = 30 * 24 * 3600;

Result<ServeOptions> parse_serve(std::span<const std::string_view> arguments) {
  // Every option here takes a value. Only --fail carries the third flag, and it is the option the
  // usage text shows repeated.
  static constexpr tools::OptionSpec known[] = {{"--port", true},
                                                {"--bind", true},
                                                {"--token-lifetime", true},
                                                {"--signing-key-file", true},
                                                {"--outbox", true},
                                                {"--fail", true, true},
                                                {"--launcher-version", true},
                                                {"--launcher-package", true},
                                                {"--launcher-signature", true}};
  auto parsed = tools::split_arguments(arguments, known);
  if (!parsed) return fail(std::move(parsed.error()));
  // Exactly one positional argument is allowed, and it is the data folder. None, or two, are
  // refused.
  if (parsed->positional.size() != 1) return fail("serve takes one data folder.");
  ServeOptions options{.data_folder = std::string(parsed->positional[0])};
  LauncherRelease release;
  // Counts the release options seen. At 0 no release is offered, at 3 a complete one is, and any
  // other count is refused after the loop.
  int release_parts = 0;
  for (const auto& [name, value] : parsed->options) {
    if (name == "--launcher-version" || name == "--launcher-package" || name == "--launcher-signature") {
      ++release_parts;
      if (name == "--launcher-version") release.version = std::string(value);
      if (name == "--launcher-package") release.package = std::string(value);
      if (name == "--launcher-signature") release.signature = std::string(value);
      // The release options skip the per-option handling below, so they are only collected here.
      continue;
    }
    if (name == "--port") {
      const auto port = tools::parse_port(value);
      if (!port) return fail(std::move(port.error()));
      options.port = *port;
    } else if (name == "--bind") {
      options.bind_address = std::string(value);
    } else if (name == "--token-lifetime") {
      // Accepts 1 to 2592000 seconds, and the message names both bounds when a value falls outside
      // them.
      const auto seconds = whole_number(value, 1, longest_token_lifetime);
      if (!seconds)
        return fail(
            fmt::format("`{}` is not a token lifetime (1 to {} seconds).", value, longest_token_lifetime));
      options.token_lifetime = *seconds;
    } else if (name == "--signing-key-file") {
      options.signing_key_file = std::string(value);
    } else if (name == "--outbox") {
      options.outbox = std::string(value);
    } else {
      auto rule = parse_failure_rule(value);
      if (!rule) return fail(std::move(rule.error()));
      options.failures.push_back(std::move(*rule));
    }
  }
  if (release_parts != 0 && release_parts != 3)
    return fail("--launcher-version, --launcher-package and --launcher-signature go together.");
  // The release is attached only when complete. Otherwise launcher_release stays empty and the
  // update feed offers no release.
  if (release_parts == 3) options.launcher_release = std::move(release);
  return options;
}

}  // namespace

// Help wins wherever it appears, so "serve --port x --help" asks for help without reading the
// port.
Result<Command> parse_command_line(std::span<const std::string_view> arguments) {
  if (arguments.empty()) return fail("Name a subcommand: serve or hash-password.");
  for (const auto argument : arguments) {
    if (argument == "--help" || argument == "-h") return HelpRequest{};
  }
  const auto subcommand = arguments.front();
  // hash-password takes nothing after it. "hash-password extra" falls through to the
  // unknown-subcommand message below.
  if (subcommand == "hash-password" && arguments.size() == 1) return HashPasswordRequest{};
  if (subcommand == "serve") {
    // The subcommand itself is dropped, so parse_serve sees only its own arguments.
    auto options = parse_serve(arguments.subspan(1));
    if (!options) return fail(std::move(options.error()));
    return *options;
  }
  return fail(fmt::format("Unknown subcommand `{}`: use serve or hash-password.", subcommand));
}

}  // namespace korvash::community
