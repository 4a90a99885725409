// The pages a player opens in the browser: the links of the service's mails and the password reset.
#include <fmt/format.h>

#include "http_io.hpp"
#include "routes.hpp"

namespace korvash::community {
namespace {

// Replaces the five characters that are special in HTML text and attribute values. User-supplied
// text such as names, errors and tokens then cannot change the page's markup.
std::string escaped(std::string_view text) {
  std::string html;
  for (const char c : text) {
    switch (c) {
      case '&':
        html += "&amp;";
        break;
      case '<':
        html += "&lt;";
        break;
      case '>':
        html += "&gt;";
        break;
      case '"':
        html += "&quot;";
        break;
      case '\'':
        html += "&#39;";
        break;
      default:
        html.push_back(c);
    }
  }
  return html;
}

// `body` is HTML already.
void send_page(httplib::Response& response, int status, std::string_view title, std::string_view body) {
  response.status = status;
  // The CSS braces are doubled because the template goes through fmt::format. {0} is the escaped
  // title, used twice, and {1} is the body, inserted as is.
  response.set_content(fmt::format(R"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>{0} · Korvash</title>
<style>
body {{ background: #0c0c0c; color: #e8e8e8; font: 15px/1.5 sans-serif; display: flex; justify-content: center; }}
main {{ max-width: 26rem; margin-top: 12vh; padding: 2rem; background: #17171a; border-radius: 10px; }}
h1 {{ font-size: 1.3rem; color: #ffc014; }}
label {{ display: block; margin-top: 1rem; }}
input {{ width: 100%; box-sizing: border-box; padding: .5rem; margin-top: .25rem; border-radius: 6px; border: 1px solid #333; background: #0f0f11; color: inherit; }}
button {{ margin-top: 1.25rem; padding: .55rem 1.4rem; border: 0; border-radius: 6px; background: #ffc014; color: #111; font-weight: bold; }}
.error {{ color: #ff7070; }}
</style></head>
<body><main><h1>{0}</h1>
{1}
</main></body></html>
)",
                                   escaped(title), body),
                       "text/html; charset=utf-8");
}

// The token travels back in a hidden field, so the POST to /reset-password receives it along with
// the two passwords. An error line appears above the form only when `error` is non-empty.
std::string reset_form(std::string_view token, std::string_view error) {
  return fmt::format(R"({}<form method="post" action="/reset-password">
<input type="hidden" name="token" value="{}">
<label>New password<input type="password" name="password" autocomplete="new-password" required></label>
<label>Confirm the new password<input type="password" name="confirm" autocomplete="new-password" required></label>
<p>At least 8 characters, with an upper-case letter, a digit and a special character.</p>
<button type="submit">Set the new password</button>
</form>)",
                     error.empty() ? "" : fmt::format("<p class=\"error\">{}</p>\n", escaped(error)),
                     escaped(token));
}

constexpr std::string_view stale_link =
    "<p class=\"error\">This link is not valid any more. Ask for a new one.</p>";

}  // namespace

void add_web_pages(Router& router, AccountBook& accounts) {
  // Every page here is registered through the router, so the failure switches apply to these pages
  // just as to the API endpoints.
  router.get("/verify-email", [&](const httplib::Request& request, httplib::Response& response) {
    // verify_email yields the account's username on success. Any failure shows the stale-link page
    // with status 400.
    const auto username = accounts.verify_email(request.get_param_value("token"));
    if (!username) return send_page(response, 400, "Verification failed", stale_link);
    send_page(response, 200, "Email address verified",
              fmt::format("<p>Welcome, {}! Your account is active: sign in from the launcher.</p>",
                          escaped(*username)));
  });

  // A static form that posts the email address back to /forgot-password.
  router.get("/forgot-password", [](const httplib::Request&, httplib::Response& response) {
    send_page(response, 200, "Forgot your password?",
              R"(<p>Enter the email address of your account: we send it a link to choose a new password.</p>
<form method="post" action="/forgot-password">
<label>Email<input type="email" name="email" autocomplete="email" required></label>
<button type="submit">Send the link</button>
</form>)");
  });

  router.post("/forgot-password", [&](const httplib::Request& request, httplib::Response& response) {
    accounts.send_password_reset(request.get_param_value("email"));
    // The same page for every address, so it does not tell which ones have accounts.
    send_page(response, 200, "Check your inbox",
              "<p>If an account uses this address, a link to choose a new password is on its way to it.</p>");
  });

  router.get("/reset-password", [&](const httplib::Request& request, httplib::Response& response) {
    const auto token = request.get_param_value("token");
    // The token is checked before the form is shown, so a stale link never gets a form. The POST
    // checks it again through reset_password.
    if (!accounts.is_reset_link_valid(token))
      return send_page(response, 400, "Choose a new password", stale_link);
    send_page(response, 200, "Choose a new password", reset_form(token, ""));
  });

  router.post("/reset-password", [&](const httplib::Request& request, httplib::Response& response) {
    const auto token = request.get_param_value("token");
    const auto password = request.get_param_value("password");
    // The two fields are compared before the account book is touched. A mismatch changes nothing
    // and shows the form again with the same token.
    if (password != request.get_param_value("confirm")) {
      return send_page(response, 400, "Choose a new password",
                       reset_form(token, "The two passwords differ."));
    }
    const auto reset = accounts.reset_password(token, password);
    // Only a weak password keeps the form up, with the account book's own message. Any other
    // refusal is shown as a stale link.
    if (!reset && reset.error().code == "WEAK_PASSWORD") {
      return send_page(response, 400, "Choose a new password", reset_form(token, reset.error().message));
    }
    if (!reset) return send_page(response, 400, "Choose a new password", stale_link);
    // Reached only after reset_password accepted both the token and the password.
    send_page(response, 200, "Password changed",
              "<p>Your password is changed: sign in with it from the launcher.</p>");
  });
}

}  // namespace korvash::community
