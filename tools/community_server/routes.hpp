#pragma once

#include <vector>

#include "account_book.hpp"
#include "catalogue.hpp"
#include "failure_switches.hpp"
#include "records.hpp"
#include "router.hpp"
#include "token_issuer.hpp"

namespace korvash::community {

// The endpoints of the service, by area.
void add_authentication_routes(Router& router, AccountBook& accounts);
void add_web_pages(Router& router, AccountBook& accounts);
void add_item_routes(Router& router, AccountBook& accounts, const TokenIssuer& tokens);
void add_player_routes(Router& router, const AccountBook& accounts);
// News, the catalogue and its packages, then every file of the public folder: added last, it answers
// what no other route took.
void add_content_routes(Router& router, const std::vector<NewsItem>& news, Catalogue& catalogue,
                        const std::filesystem::path& public_folder);
// The switches' own endpoint, which no switch affects.
void add_admin_routes(httplib::Server& server, FailureSwitches& switches);

}  // namespace korvash::community
