#pragma once

#include <string>
#include <string_view>

namespace korvash::community {

// A password kept as "pbkdf2-sha256$<iterations>$<salt>$<digest>", salt and digest in Base64url: a fresh
// random salt each time, so two accounts with one password keep different texts.
std::string hash_password(std::string_view password);

// Whether `stored` is a text of hash_password's form.
bool is_password_hash(std::string_view stored);

// Whether `password` gives `stored` again; compared in constant time.
bool password_matches(std::string_view password, std::string_view stored);

}  // namespace korvash::community
