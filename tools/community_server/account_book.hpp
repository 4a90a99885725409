#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "api_error.hpp"
#include "outbox.hpp"
#include "records.hpp"
#include "rune_items.hpp"
#include "token_issuer.hpp"

namespace korvash::community {

struct Registration {
  std::string username;
  std::string email;
  std::string password;
  std::optional<std::string> referral_code;  // the username of the player who brought them
};

struct Session {
  std::string token;          // the access token
  std::string refresh_token;  // good for one refresh
};

inline constexpr std::int64_t welcome_gold = 500;
inline constexpr std::int64_t referral_gold = 100;

// Every account of the service with its sign-in links and refresh tokens, behind one lock. Changes live as
// long as the service runs; the data folder is never written.
class AccountBook {
 public:
  // `base_address` is where the links in mails lead, such as http://127.0.0.1:8081.
  AccountBook(std::vector<Account> accounts, const TokenIssuer& tokens, Outbox& outbox,
              std::string base_address);

  // A new account, not verified until the link of the mail it is sent is followed.
  ApiResult<> register_account(const Registration& registration);
  bool username_exists(std::string_view username) const;
  // Sends a new link to an account that is not verified yet; says nothing of other addresses.
  void resend_verification(std::string_view email);
  // Follows a verification link; gives the account's username. Verifying pays the welcome gold and the
  // referrer's reward.
  ApiResult<std::string> verify_email(std::string_view token);

  ApiResult<Session> login(std::string_view email, std::string_view password);
  // Trades a refresh token for a new session; the token is used up either way.
  ApiResult<Session> refresh(std::string_view refresh_token);

  // Mails a link to set a new password, when the address belongs to an account.
  void send_password_reset(std::string_view email);
  bool is_reset_link_valid(std::string_view token) const;
  // Sets the password and ends every session of the account.
  ApiResult<> reset_password(std::string_view token, std::string_view password);

  // The signed-in player's own gold and items, for the account id of a checked token.
  ApiResult<std::int64_t> gold(int account_id);
  ApiResult<nlohmann::json> items(int account_id, bool active);
  ApiResult<nlohmann::json> generate_item(int account_id, const RuneParts& parts, bool is_random);
  ApiResult<> activate_item(int account_id, int item_id);
  ApiResult<> salvage_item(int account_id, int item_id);
  ApiResult<> delete_active_item(int account_id, int item_id);

  // Anyone's statistics and gold log, by username.
  ApiResult<nlohmann::json> stats(std::string_view username) const;
  ApiResult<nlohmann::json> profile(std::string_view username, int page, int page_size) const;

 private:
  struct Link {
    int account_id = 0;
    Seconds expires = 0;
  };

  const Account* find_by_username(std::string_view username) const;
  Account* find_by_email(std::string_view email);
  Account* find_by_id(int id);
  ApiResult<Account*> signed_in_account(int account_id);
  void send_verification(const Account& account);
  void add_gold(Account& account, GoldTransaction transaction);
  Session open_session(const Account& account);

  const TokenIssuer& tokens_;
  Outbox& outbox_;
  std::string base_address_;

  mutable std::mutex mutex_;
  std::deque<Account> accounts_;  // a deque: an added account moves no other
  std::map<std::string, Link, std::less<>> verification_links_;
  std::map<std::string, Link, std::less<>> reset_links_;
  std::map<std::string, Link, std::less<>> refresh_tokens_;
  std::map<int, int> referrers_;  // account id to the account id of its referrer, until it is verified
  int next_account_id_ = 1;
  int next_item_id_ = 1;
  int next_transaction_id_ = 1;
  std::mt19937 random_;
};

}  // namespace korvash::community
