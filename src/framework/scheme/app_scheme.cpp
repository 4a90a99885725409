#include "framework/scheme/app_scheme.hpp"

#include <fmt/format.h>

#include "framework/scheme/front_end_server.hpp"
#include "platform/linux/glib_ptr.hpp"

namespace korvash::framework {
namespace {

struct ServedFiles {
  std::span<const EmbeddedFile> files;
};

void answer_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto& served = *static_cast<const ServedFiles*>(data);
  const auto answer = serve_front_end(served.files, webkit_uri_scheme_request_get_path(request));
  // The stored bytes live as long as the program, so the stream reads them in place.
  platform::GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_data(
      answer.body.data(), static_cast<gssize>(answer.body.size()), nullptr));
  platform::GObjectPtr<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(answer.body.size())));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(answer.status),
                                        answer.status == 200 ? "OK" : "Not Found");
  const std::string content_type(answer.content_type);
  webkit_uri_scheme_response_set_content_type(response.get(), content_type.c_str());
  // Also as a header, which is what the page's own fetch() sees.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_set_content_type(headers, content_type.c_str(), nullptr);
  soup_message_headers_append(headers, "Content-Security-Policy",
                              std::string(front_end_content_policy).c_str());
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
