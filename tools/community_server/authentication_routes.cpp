/*
 * Registers the account endpoints on the Router. Each is a POST handler that reads named text
 * members from the request, calls one AccountBook operation and answers. A refusal, from reading
 * or from the book, goes out through send_error. Login and refresh answer with a token pair, and
 * the other endpoints answer with JSON or plain text. The handlers capture the AccountBook by
 * reference, so it must live as long as the server that runs them.
 */
#include "http_io.hpp"
#include "routes.hpp"

namespace korvash::community {
namespace {

// A refused session goes out as its ApiError. A granted one goes out as {"token", "refreshToken"}.
void send_session(httplib::Response& response, const ApiResult<Session>& session) {
  if (!session) return send_error(response, session.error());
  send_json(response, {{"token", session->token}, {"refreshToken", session->refresh_token}});
}

void send_text(httplib::Response& response, std::string_view text) {
  response.set_content(std::string(text), "text/plain; charset=utf-8");
}

// Username, email and password are required texts, in that order. The first member that is missing
// or not text refuses the whole registration.
ApiResult<Registration> read_registration(const httplib::Request& request) {
  const auto texts = text_members(request, {"username", "email", "password"});
  if (!texts) return std::unexpected(texts.error());
  Registration registration{(*texts)[0], (*texts)[1], (*texts)[2]};
  const auto body = json_object_body(request);
  // referralCode is optional, but when it is present it must read as text, or the registration is
  // refused with that member's error.
  if (body->contains("referralCode")) {
    auto code = text_member(*body, "referralCode");
    if (!code) return std::unexpected(code.error());
    registration.referral_code = std::move(*code);
  }
  return registration;
}

}  // namespace

void add_authentication_routes(Router& router, AccountBook& accounts) {
  router.post("/api/authentication/login", [&](const httplib::Request& request, httplib::Response& response) {
    const auto texts = text_members(request, {"email", "password"});
    if (!texts) return send_error(response, texts.error());
    send_session(response, accounts.login((*texts)[0], (*texts)[1]));
  });

  router.post("/api/authentication/register",
              [&](const httplib::Request& request, httplib::Response& response) {
                const auto registration = read_registration(request);
                if (!registration) return send_error(response, registration.error());
                // Registration is reported only when both the reading and register_account
                // succeed. The answer carries no tokens.
                const auto registered = accounts.register_account(*registration);
                if (!registered) return send_error(response, registered.error());
                send_text(response, "Registration successful. Check your email to verify your account.");
              });

  router.post("/api/authentication/check-exists",
              [&](const httplib::Request& request, httplib::Response& response) {
                const auto texts = text_members(request, {"username"});
                if (!texts) return send_error(response, texts.error());
                // The answer is a JSON flag, and it is given for any username text.
                send_json(response, {{"usernameExists", accounts.username_exists((*texts)[0])}});
              });

  router.post("/api/authentication/resend-verification",
              [&](const httplib::Request& request, httplib::Response& response) {
                const auto texts = text_members(request, {"email"});
                if (!texts) return send_error(response, texts.error());
                accounts.resend_verification((*texts)[0]);
                // The same answer for every address, so it does not tell which ones have accounts.
                send_text(response, "If this address waits for verification, a new email is on its way.");
              });

  router.post("/api/authentication/refresh-token",
              [&](const httplib::Request& request, httplib::Response& response) {
                const auto texts = text_members(request, {"refreshToken"});
                if (!texts) return send_error(response, texts.error());
                // The refresh token is handed to the AccountBook, and its result is answered
                // exactly as a login is.
                send_session(response, accounts.refresh((*texts)[0]));
              });
}

}  // namespace korvash::community
