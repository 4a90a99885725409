/*
 * Keeps the community service's accounts in memory and carries out registration, email
 * verification, sign-in, refresh, password reset, and gold and rune-item requests on them. Every
 * public member function takes mutex_ before touching accounts_ or the link maps, and the private
 * finders and helpers rely on the caller holding it. Links and refresh tokens are random tokens
 * mapped to an account id and an expiry time, and live_link drops an expired one when it is looked
 * up. Verification pays the welcome gold and, once, the referrer's reward through add_gold, which
 * numbers each transaction from a counter the constructor starts above the loaded ids.
 */
#include "account_book.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "password_hash.hpp"
#include "secure_random.hpp"

namespace korvash::community {
namespace {

// Lifetimes in seconds: a day for verification links, an hour for reset links and thirty days for
// refresh tokens.
constexpr Seconds verification_link_lifetime = 24 * 3600;
constexpr Seconds reset_link_lifetime = 3600;
constexpr Seconds refresh_token_lifetime = 30 * 24 * 3600;
constexpr std::size_t longest_username = 25;
constexpr std::size_t longest_email = 254;
// Stored as a transaction's sourceType: referral rewards carry 5 and the welcome gift 6.
constexpr int referral_source = 5;
constexpr int admin_source = 6;

// Compares byte by byte after tolower, so "Bob" and "bob" are the same name, while texts of
// different lengths never match.
bool same_text_ignoring_case(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

bool is_ascii_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool is_valid_username(std::string_view name) {
  // Only ASCII letters, digits, '-' and '_', from 1 to 25 bytes: "ab.c" fails on the dot.
  return !name.empty() && name.size() <= longest_username && std::ranges::all_of(name, [](char c) {
    return is_ascii_letter(c) || is_digit(c) || c == '-' || c == '_';
  });
}

bool is_valid_email(std::string_view email) {
  const auto at = email.find('@');
  if (email.size() > longest_email || at == 0 || at == std::string_view::npos ||
      email.find('@', at + 1) != std::string_view::npos)
    return false;
  const auto domain = email.substr(at + 1);
  const auto dot = domain.find('.');
  return dot != std::string_view::npos && dot != 0 && !domain.ends_with('.') &&
         std::ranges::none_of(email,
                              [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
}

// The same rules the launcher's registration form checks.
bool is_acceptable_password(std::string_view password) {
  // Length is counted in bytes, and each byte of a non-ASCII character counts as special.
  // "Passw0rd" fails for lack of a special character, "Passw0rd!" passes, and no lower-case letter
  // is needed.
  return password.size() >= 8 && std::ranges::any_of(password, [](char c) { return c >= 'A' && c <= 'Z'; }) &&
         std::ranges::any_of(password, is_digit) &&
         std::ranges::any_of(password, [](char c) { return !is_ascii_letter(c) && !is_digit(c); });
}

ApiError weak_password() {
  return {400,
          "The password needs at least 8 characters, an upper-case letter, a digit and a special character.",
          "WEAK_PASSWORD"};
}

std::optional<ApiError> sign_in_refusal(const Account& account) {
  if (!account.verified) return ApiError{400, "Verify your email address first.", "EMAIL_NOT_VERIFIED"};
  // A ban with no end, or one ending later than now, refuses sign-in, and bannedUntil is null for
  // the first. An expired ban is ignored but stays on the account. An unverified account is
  // refused before any ban is looked at.
  if (account.ban && (!account.ban->until || *account.ban->until > now_seconds())) {
    return ApiError{
        400,
        "This account is banned.",
        "ACCOUNT_BANNED",
        {{"banReason", account.ban->reason},
         {"bannedUntil", account.ban->until ? nlohmann::json(iso_time(*account.ban->until)) : nullptr}}};
  }
  return std::nullopt;
}

nlohmann::json optional_text(const std::optional<std::string>& text) {
  return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

nlohmann::json gold_transaction_json(const GoldTransaction& transaction) {
  return {{"id", transaction.id},
          {"totalAmount", transaction.total_amount},
          {"boostAmount", transaction.boost_amount},
          {"sourceType", transaction.source_type},
          {"sourceName", optional_text(transaction.source_name)},
          {"eventName", optional_text(transaction.event_name)},
          {"createdAt", iso_time(transaction.created_at)}};
}

// The account a link or token names, while it has not expired; the entry goes when it has.
template <class Links>
std::optional<int> live_link(Links& links, std::string_view token) {
  // Lookup by string_view works because the maps compare with std::less<>.
  const auto found = links.find(token);
  if (found == links.end()) return std::nullopt;
  // A link expiring exactly now counts as expired.
  if (found->second.expires <= now_seconds()) {
    links.erase(found);
    return std::nullopt;
  }
  return found->second.account_id;
}

}  // namespace

AccountBook::AccountBook(std::vector<Account> accounts, const TokenIssuer& tokens, Outbox& outbox,
                         std::string base_address)
    : tokens_(tokens),
      outbox_(outbox),
      base_address_(std::move(base_address)),
      accounts_(accounts.begin(), accounts.end()),
      random_(std::random_device{}()) {
  // Starts each id counter one above the highest id among the loaded accounts, their gold logs and
  // both item lists. With no accounts, all three stay at 1.
  for (const auto& account : accounts_) {
    next_account_id_ = std::max(next_account_id_, account.id + 1);
    for (const auto& transaction : account.gold_log)
      next_transaction_id_ = std::max(next_transaction_id_, transaction.id + 1);
    for (const auto* items : {&account.active_items, &account.stored_items})
      for (const auto& item : *items) next_item_id_ = std::max(next_item_id_, item.id + 1);
  }
}

// A linear scan that gives the first match in insertion order. Callers hold mutex_.
const Account* AccountBook::find_by_username(std::string_view username) const {
  const auto found = std::ranges::find_if(
      accounts_, [&](const Account& account) { return same_text_ignoring_case(account.username, username); });
  return found == accounts_.end() ? nullptr : &*found;
}

Account* AccountBook::find_by_email(std::string_view email) {
  const auto found = std::ranges::find_if(
      accounts_, [&](const Account& account) { return same_text_ignoring_case(account.email, email); });
  return found == accounts_.end() ? nullptr : &*found;
}

Account* AccountBook::find_by_id(int id) {
  const auto found =
      std::ranges::find_if(accounts_, [&](const Account& account) { return account.id == id; });
  return found == accounts_.end() ? nullptr : &*found;
}

// An id with no account becomes a 401 rather than a null pointer, so the gold and item methods can
// dereference the result.
ApiResult<Account*> AccountBook::signed_in_account(int account_id) {
  auto* account = find_by_id(account_id);
  if (account == nullptr) return refuse(401, "The account of this token is gone.", "UNAUTHORIZED");
  return account;
}

void AccountBook::send_verification(const Account& account) {
  const auto token = random_token();
  // Each call adds a link. Older links of the account stay usable until they expire or
  // verify_email removes them all.
  verification_links_[token] = {account.id, now_seconds() + verification_link_lifetime};
  const auto link = base_address_ + "/verify-email?token=" + token;
  outbox_.send({.kind = "verify-email",
                .to = account.email,
                .subject = "Verify your Korvash account",
                .link = link,
                .text = fmt::format("Hello {},\n\nfollow this link within a day to verify your address and "
                                    "activate your account:\n{}",
                                    account.username, link)});
}

void AccountBook::add_gold(Account& account, GoldTransaction transaction) {
  // Sets the id and the time here, over whatever the caller put, and adds total_amount to the
  // balance.
  transaction.id = next_transaction_id_++;
  transaction.created_at = now_seconds();
  account.gold += transaction.total_amount;
  account.gold_log.push_back(std::move(transaction));
}

Session AccountBook::open_session(const Account& account) {
  auto refresh_token = random_token();
  // Only the refresh token is stored. The access token comes from the TokenIssuer and is not kept
  // here.
  refresh_tokens_[refresh_token] = {account.id, now_seconds() + refresh_token_lifetime};
  return {tokens_.access_token(account), std::move(refresh_token)};
}

ApiResult<> AccountBook::register_account(const Registration& registration) {
  // The format checks and the hashing run before the lock is taken, so hashing does not hold up
  // other requests.
  if (!is_valid_username(registration.username)) {
    return refuse(400, "A username has 1 to 25 letters, digits, hyphens or underscores.", "INVALID_USERNAME");
  }
  if (!is_valid_email(registration.email))
    return refuse(400, "This is not an email address.", "INVALID_EMAIL");
  if (!is_acceptable_password(registration.password)) return std::unexpected(weak_password());
  const auto password_hash = hash_password(registration.password);

  std::lock_guard lock(mutex_);
  // Uniqueness is checked under the lock and ignores case, for usernames and for addresses alike.
  if (find_by_username(registration.username) != nullptr) {
    return refuse(409, "This username is already taken.", "USERNAME_TAKEN");
  }
  if (find_by_email(registration.email) != nullptr) {
    return refuse(409, "This email address already has an account.", "EMAIL_TAKEN");
  }
  const Account* referrer = nullptr;
  // The referral code is a username, matched ignoring case. An unknown code fails the whole
  // registration, and no account is added.
  if (registration.referral_code) {
    referrer = find_by_username(*registration.referral_code);
    if (referrer == nullptr) return refuse(400, "No player has this referral code.", "UNKNOWN_REFERRAL");
  }
  auto& account = accounts_.emplace_back(Account{.id = next_account_id_++,
                                                 .username = registration.username,
                                                 .email = registration.email,
                                                 .password_hash = password_hash});
  // The reward waits in referrers_ until verify_email pays it.
  if (referrer != nullptr) referrers_[account.id] = referrer->id;
  send_verification(account);
  return {};
}

bool AccountBook::username_exists(std::string_view username) const {
  std::lock_guard lock(mutex_);
  return find_by_username(username) != nullptr;
}

void AccountBook::resend_verification(std::string_view email) {
  std::lock_guard lock(mutex_);
  const auto* account = find_by_email(email);
  // An unknown or already verified address does nothing. Each resend adds a link without revoking
  // earlier ones.
  if (account != nullptr && !account->verified) send_verification(*account);
}

ApiResult<std::string> AccountBook::verify_email(std::string_view token) {
  std::lock_guard lock(mutex_);
  const auto id = live_link(verification_links_, token);
  auto* account = id ? find_by_id(*id) : nullptr;
  if (account == nullptr) return refuse(400, "This verification link is not valid any more.", "INVALID_LINK");
  // Every verification link of the account goes, not just the one followed, so a link from an
  // older mail stops working too.
  std::erase_if(verification_links_,
                [&](const auto& entry) { return entry.second.account_id == account->id; });
  // Verifying twice pays nothing more.
  if (account->verified) return account->username;
  account->verified = true;
  // Goes through add_gold, so the gift shows in the gold log like any other transaction.
  add_gold(*account,
           {.total_amount = welcome_gold, .source_type = admin_source, .event_name = "Welcome gift"});
  if (const auto referral = referrers_.find(account->id); referral != referrers_.end()) {
    // The referrer is paid only if still found. The entry is erased either way, so the reward is
    // paid at most once.
    if (auto* referrer = find_by_id(referral->second)) {
      add_gold(
          *referrer,
          {.total_amount = referral_gold, .source_type = referral_source, .source_name = account->username});
    }
    referrers_.erase(referral);
  }
  return account->username;
}

ApiResult<Session> AccountBook::login(std::string_view email, std::string_view password) {
  // Hashed even for an unknown address, so the time taken does not tell which addresses have accounts.
  static const std::string stand_in_hash = hash_password(random_token());
  std::lock_guard lock(mutex_);
  const auto* account = find_by_email(email);
  const bool matches =
      password_matches(password, account != nullptr ? account->password_hash : stand_in_hash);
  // An unknown address and a wrong password get the same answer. Verification and bans are checked
  // only after the password matches.
  if (account == nullptr || !matches) return refuse(401, "Invalid email or password.", "INVALID_CREDENTIALS");
  if (auto refusal = sign_in_refusal(*account)) return std::unexpected(std::move(*refusal));
  return open_session(*account);
}

ApiResult<Session> AccountBook::refresh(std::string_view refresh_token) {
  std::lock_guard lock(mutex_);
  const auto id = live_link(refresh_tokens_, refresh_token);
  const auto* account = id ? find_by_id(*id) : nullptr;
  if (account == nullptr) return refuse(401, "This refresh token is not valid.", "INVALID_REFRESH_TOKEN");
  // live_link has just found the entry, so find cannot give end here. Erasing before the refusal
  // check means a refused refresh still uses up the token.
  refresh_tokens_.erase(refresh_tokens_.find(refresh_token));
  if (auto refusal = sign_in_refusal(*account)) return std::unexpected(std::move(*refusal));
  return open_session(*account);
}

void AccountBook::send_password_reset(std::string_view email) {
  std::lock_guard lock(mutex_);
  const auto* account = find_by_email(email);
  if (account == nullptr) return;
  const auto token = random_token();
  // Several reset links can be live at once, and reset_password removes them all.
  reset_links_[token] = {account->id, now_seconds() + reset_link_lifetime};
  const auto link = base_address_ + "/reset-password?token=" + token;
  outbox_.send(
      {.kind = "reset-password",
       .to = account->email,
       .subject = "Reset your Korvash password",
       .link = link,
       .text = fmt::format("Hello {},\n\nfollow this link within an hour to choose a new password:\n{}\n\n"
                           "If you did not ask for it, ignore this mail: your password stays as it is.",
                           account->username, link)});
}

bool AccountBook::is_reset_link_valid(std::string_view token) const {
  std::lock_guard lock(mutex_);
  const auto found = reset_links_.find(token);
  // Checks without removing anything, since the method is const. Expiry is judged as in live_link.
  return found != reset_links_.end() && found->second.expires > now_seconds();
}

ApiResult<> AccountBook::reset_password(std::string_view token, std::string_view password) {
  if (!is_acceptable_password(password)) return std::unexpected(weak_password());
  // As in registration, the new password is checked and hashed before the lock.
  const auto password_hash = hash_password(password);
  std::lock_guard lock(mutex_);
  const auto id = live_link(reset_links_, token);
  auto* account = id ? find_by_id(*id) : nullptr;
  if (account == nullptr) return refuse(400, "This link is not valid any more.", "INVALID_LINK");
  account->password_hash = password_hash;
  // Clears every reset link and refresh token of the account. Access tokens already issued are not
  // touched here.
  const auto of_account = [&](const auto& entry) { return entry.second.account_id == account->id; };
  std::erase_if(reset_links_, of_account);
  std::erase_if(refresh_tokens_, of_account);
  return {};
}

ApiResult<std::int64_t> AccountBook::gold(int account_id) {
  std::lock_guard lock(mutex_);
  auto account = signed_in_account(account_id);
  if (!account) return std::unexpected(std::move(account.error()));
  return (*account)->gold;
}

ApiResult<nlohmann::json> AccountBook::items(int account_id, bool active) {
  std::lock_guard lock(mutex_);
  auto account = signed_in_account(account_id);
  if (!account) return std::unexpected(std::move(account.error()));
  // Expired items are dropped before the list is built, so the list matches the current time.
  drop_expired_items(**account, now_seconds());
  auto list = nlohmann::json::array();
  for (const auto& item : active ? (*account)->active_items : (*account)->stored_items)
    list.push_back(rune_item_json(item));
  return list;
}

ApiResult<nlohmann::json> AccountBook::generate_item(int account_id, const RuneParts& parts, bool is_random) {
  std::lock_guard lock(mutex_);
  auto account = signed_in_account(account_id);
  if (!account) return std::unexpected(std::move(account.error()));
  // The item gets the current counter value, and the counter moves only when generation succeeds,
  // so a failed attempt uses up no id.
  auto item = community::generate_item(**account, parts, is_random, next_item_id_, random_);
  if (!item) return std::unexpected(std::move(item.error()));
  ++next_item_id_;
  return rune_item_json(*item);
}

ApiResult<> AccountBook::activate_item(int account_id, int item_id) {
  std::lock_guard lock(mutex_);
  auto account = signed_in_account(account_id);
  if (!account) return std::unexpected(std::move(account.error()));
  return community::activate_item(**account, item_id, now_seconds());
}

ApiResult<> AccountBook::salvage_item(int account_id, int item_id) {
  std::lock_guard lock(mutex_);
  auto account = signed_in_account(account_id);
  if (!account) return std::unexpected(std::move(account.error()));
  return community::salvage_item(**account, item_id);
}

ApiResult<> AccountBook::delete_active_item(int account_id, int item_id) {
  std::lock_guard lock(mutex_);
  auto account = signed_in_account(account_id);
  if (!account) return std::unexpected(std::move(account.error()));
  return community::delete_active_item(**account, item_id);
}

ApiResult<nlohmann::json> AccountBook::stats(std::string_view username) const {
  std::lock_guard lock(mutex_);
  const auto* account = find_by_username(username);
  // The username matches ignoring case, but the reply gives the name as stored.
  if (account == nullptr) return refuse(404, "There is no player of this name.", "PLAYER_NOT_FOUND");
  return nlohmann::json{{"username", account->username},
                        {"exp", account->exp},
                        {"achievementPoints", account->achievement_points}};
}

ApiResult<nlohmann::json> AccountBook::profile(std::string_view username, int page, int page_size) const {
  std::lock_guard lock(mutex_);
  const auto* account = find_by_username(username);
  if (account == nullptr) return refuse(404, "There is no player of this name.", "PLAYER_NOT_FOUND");
  const auto& log = account->gold_log;
  auto transactions = nlohmann::json::array();
  // Newest first.
  const auto skipped = static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(page_size);
  // A page past the end gives an empty list, while totalCount still gives the length of the whole
  // log.
  for (std::size_t i = skipped; i < log.size() && i < skipped + static_cast<std::size_t>(page_size); ++i)
    transactions.push_back(gold_transaction_json(log[log.size() - 1 - i]));
  return nlohmann::json{{"username", account->username},
                        {"goldLog",
                         {{"transactions", std::move(transactions)},
                          {"totalCount", log.size()},
                          {"page", page},
                          {"pageSize", page_size}}}};
}

}  // namespace korvash::community
