#include "framework/scheme/app_scheme.hpp"

#include <fmt/format.h>

#include "framework/scheme/front_end_server.hpp"
#include "platform/linux/glib_ptr.hpp"
#include "platform/random_token.hpp"

namespace korvash::framework {
namespace {

struct ServedFiles {
  std::span<const EmbeddedFile> files;
};

void answer_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto& served = *static_cast<const ServedFiles*>(data);
  const auto answer = serve_front_end(served.files, webkit_uri_scheme_request_get_path(request));
  const std::string content_type(answer.content_type);
  // Each answer has a nonce of its own; a page carries it, for the style elements its scripts insert.
  const std::string style_nonce = platform::random_token();
  // The stored bytes live as long as the program, so the stream reads them in place; a page is the one
  // answer with bytes of its own, which the stream frees.
  platform::GObjectPtr<GInputStream> stream;
  gint64 size = static_cast<gint64>(answer.body.size());
  if (content_type == "text/html") {
    const std::string page = page_with_style_nonce(answer.body, style_nonce);
    size = static_cast<gint64>(page.size());
    stream.reset(g_memory_input_stream_new_from_data(g_memdup2(page.data(), page.size()), size, g_free));
  } else {
    stream.reset(g_memory_input_stream_new_from_data(answer.body.data(), size, nullptr));
  }
  platform::GObjectPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), size));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(answer.status),
                                        answer.status == 200 ? "OK" : "Not Found");
  webkit_uri_scheme_response_set_content_type(response.get(), content_type.c_str());
  // Also as a header, which is what the page's own fetch() sees.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_set_content_type(headers, content_type.c_str(), nullptr);
  soup_message_headers_append(headers, "Content-Security-Policy",
                              front_end_content_policy(style_nonce).c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

std::string app_uri(std::string_view path) {
  return fmt::format("{}://app/{}", app_scheme, path);
}

bool is_app_uri(const char* uri) {
  return uri != nullptr && std::string_view(uri).starts_with(fmt::format("{}:", app_scheme));
}

void register_app_scheme(WebKitWebContext* context, std::span<const EmbeddedFile> files) {
  const std::string scheme(app_scheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), &answer_request, new ServedFiles{files},
                                         [](gpointer data) { delete static_cast<ServedFiles*>(data); });
  // Secure, so the page is a secure context. Not "local": WebKit then treats the scheme like file:
  // and refuses the page's own module scripts and fetches.
  webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context),
                                                        scheme.c_str());
}

}  // namespace korvash::framework
