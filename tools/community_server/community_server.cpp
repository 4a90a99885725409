/*
 * Starts the service: it loads the data folder, prepares the signing key and the outbox, binds the
 * server, builds the shared state, registers the routes, prints the base address and blocks until
 * a signal. Every setup failure returns before the address is printed. The token issuer, accounts,
 * catalogue and failure switches live on this function's stack while serve_until_signal runs, and
 * the route handlers hold references to them.
 */
#include "community_server.hpp"

#include <fmt/format.h>

#include "account_book.hpp"
#include "catalogue.hpp"
#include "data_folder.hpp"
#include "outbox.hpp"
#include "routes.hpp"
#include "secure_random.hpp"
#include "utils/whole_file.hpp"

namespace korvash::community {
namespace {

// The shortest accepted key from a file, and the length of the random key used when no file is
// given.
constexpr std::size_t shortest_key = 32;

Result<std::string> signing_key(const std::optional<std::filesystem::path>& file) {
  if (!file) return random_bytes(shortest_key);
  auto key = read_whole_file(*file);
  if (!key)
    return fail(
        fmt::format("Failed to read the signing key `{}`: {}", file->string(), key.error().message()));
  while (key->ends_with('\n') || key->ends_with('\r')) key->pop_back();
  if (key->size() < shortest_key) {
    return fail(fmt::format("The signing key `{}` is shorter than {} bytes.", file->string(), shortest_key));
  }
  return std::move(*key);
}

}  // namespace

Result<> serve_community(const ServeOptions& options) {
  auto data = load_data_folder(options.data_folder);
  if (!data) return fail(std::move(data.error()));
  const auto key = signing_key(options.signing_key_file);
  if (!key) return fail(key.error());
  // Without --outbox, mail goes to outbox/ inside the data folder.
  auto outbox = Outbox::open(options.outbox.value_or(options.data_folder / "outbox"));
  if (!outbox) return fail(std::move(outbox.error()));

  httplib::Server server;
  // Binding comes first, so that the port, and with it the base address handed to AccountBook and
  // the update routes, is known before they are built.
  const auto port = tools::bind_loopback(server, options.bind_address, options.port);
  if (!port) return fail(std::move(port.error()));
  const auto base = tools::base_address(*port);

  const TokenIssuer tokens(*key, options.token_lifetime);
  AccountBook accounts(std::move(data->accounts), tokens, **outbox, base);
  Catalogue catalogue(std::move(data->tags), std::move(data->mods));
  FailureSwitches switches(options.failures);

  // The catch-all of the public files goes last.
  add_admin_routes(server, switches);
  Router router(server, switches);
  add_authentication_routes(router, accounts);
  add_web_pages(router, accounts);
  add_item_routes(router, accounts, tokens);
  add_player_routes(router, accounts);
  // Of the route setups, this is the one that returns a result. Its failure ends the start before
  // the address is printed.
  if (auto updates = add_launcher_update_routes(router, options.launcher_release, base); !updates)
    return updates;
  add_content_routes(router, data->news, catalogue, data->public_folder);

  fmt::print("{}\n", base);
  // Flushing makes the address line reach a reader through a pipe at once, not when the buffer
  // fills.
  std::fflush(stdout);
  return tools::serve_until_signal(server);
}

}  // namespace korvash::community
