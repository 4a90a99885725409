/*
 * Turns the page's fetch arguments, a JSON object, into an HttpRequest, hands it to the
 * HttpClient, and turns the answer into the JSON the page receives. read_request checks every
 * field and fills the request, setting its size and time limits by the response type. The callback
 * carries that form so page_reply knows whether to decode the body as text or encode it as Base64.
 * Header values are widened byte by byte to UTF-8, and repeated headers are joined into one.
 * Malformed arguments are answered at once, before any request is made.
 */
#include "framework/http/http_fetch_call.hpp"

#include <glib.h>

#include <optional>
#include <string>

#include "platform/linux/glib_ptr.hpp"
#include "utils/content_type.hpp"
#include "utils/text_decoding.hpp"

namespace korvash::framework {
namespace {

enum class BodyForm { text, bytes };

// The page reads its pictures as bytes: one larger than this is refused rather than held.
constexpr std::size_t max_picture_bytes = std::size_t{16} << 20;

// The request together with how its body is to be returned, which HttpRequest itself does not
// carry.
struct PageRequest {
  HttpRequest request;
  BodyForm form;
};

using Reject = std::unexpected<nlohmann::json>;

// An absent key and a JSON null both read as missing, so optional fields may be sent as null.
const nlohmann::json* member(const nlohmann::json& args, const char* key) {
  auto found = args.find(key);
  return found == args.end() || found->is_null() ? nullptr : &*found;
}

std::expected<PageRequest, std::string> read_request(const nlohmann::json& args) {
  PageRequest page;
  const auto* method = member(args, "method");
  if (method == nullptr || !method->is_string()) return std::unexpected("The method must be GET or POST.");
  page.request.method = method->get<std::string>();
  const auto* url = member(args, "url");
  if (url == nullptr || !url->is_string()) return std::unexpected("The address must be text.");
  page.request.url = url->get<std::string>();
  if (const auto* headers = member(args, "headers")) {
    if (!headers->is_object()) return std::unexpected("The headers must be an object of texts.");
    for (const auto& [name, value] : headers->items()) {
      if (!value.is_string()) return std::unexpected("The headers must be an object of texts.");
      page.request.headers.emplace_back(name, value.get<std::string>());
    }
  }
  if (const auto* body = member(args, "body")) {
    if (!body->is_string()) return std::unexpected("The body must be text.");
    page.request.body = body->get<std::string>();
  }
  // responseType has no default: a missing value, or any value other than "text" or "bytes",
  // refuses the whole request.
  const auto* form = member(args, "responseType");
  if (form != nullptr && *form == "text") {
    page.form = BodyForm::text;
  } else if (form != nullptr && *form == "bytes") {
    page.form = BodyForm::bytes;
    // Bytes mode replaces the 32 MiB and 60-second defaults with 16 MiB and the ten-minute
    // download deadline.
    page.request.max_body_bytes = max_picture_bytes;
    page.request.deadline = download_deadline;
  } else {
    return std::unexpected("The response type must be text or bytes.");
  }
  return page;
}

// Header values are bytes; as browsers do, each byte becomes the character of that code.
std::string header_text(std::string_view bytes) {
  std::string text;
  for (const unsigned char byte : bytes) {
    if (byte < 0x80) {
      text.push_back(static_cast<char>(byte));
    } else {
      // A byte of 0x80 or above becomes two UTF-8 bytes: 0xE9 gives 0xC0|(0xE9>>6) = 0xC3, then
      // 0x80|0x29 = 0xA9.
      text.push_back(static_cast<char>(0xc0 | (byte >> 6)));
      text.push_back(static_cast<char>(0x80 | (byte & 0x3f)));
    }
  }
  return text;
}

std::string base64(std::string_view bytes) {
  // GLib allocates the encoded text, and GCharPtr frees it after it is copied into the returned
  // string.
  platform::GCharPtr text(g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size()));
  return text.get();
}

nlohmann::json page_reply(const HttpResponse& response, BodyForm form) {
  auto headers = nlohmann::json::object();
  std::optional<std::string> content_type;
  for (const auto& [name, value] : response.headers) {
    // A repeated header reads as one, its values joined, as in the page's own Headers.
    auto& joined = headers[name];
    // The first occurrence of a name finds the null entry that operator[] made and stores its
    // value; later ones append, so set-cookie "a=1" then "b=2" gives "a=1, b=2".
    joined = joined.is_string() ? joined.get<std::string>() + ", " + header_text(value) : header_text(value);
    // Only the first content-type chooses the charset, and it is read in its raw bytes, not the
    // widened text.
    if (name == "content-type" && !content_type) content_type = value;
  }
  std::string body;
  if (form == BodyForm::bytes) {
    body = base64(response.body);
  } else {
    const auto charset = content_type ? content_type_charset(*content_type) : std::nullopt;
    body = decode_text(response.body, charset.value_or(""));
  }
  return {{"status", response.status}, {"headers", std::move(headers)}, {"body", std::move(body)}};
}

}  // namespace

void fetch_for_page(HttpClient& client, const nlohmann::json& args, ReplyHandle reply) {
  auto page = read_request(args);
  // Bad arguments are answered at once on the calling thread, without reaching the client.
  if (!page) return reply.send(Reject(page.error()));
  client.fetch(std::move(page->request),
               [form = page->form, reply = std::move(reply)](Result<HttpResponse> response) mutable {
                 if (!response) return reply.send(Reject(response.error()));
                 reply.send(page_reply(*response, form));
               });
}

}  // namespace korvash::framework
