/*
 * Registers the read-only content endpoints: news, the mod list and details, package downloads
 * and, as a catch-all, the files of the public folder. The catalogue routes defer to Catalogue,
 * and every unknown id, version or file answers 404 with a JSON ApiError. The catch-all ".*" is
 * registered last, after the more specific patterns.
 */
#include <filesystem>

#include "http_io.hpp"
#include "routes.hpp"
#include "served_files.hpp"
#include "utils/whole_file.hpp"
#include "whole_number.hpp"

namespace korvash::community {
namespace {

namespace fs = std::filesystem;

// A file of the public folder: what a request path names there, when it is a file.
std::optional<fs::path> public_file(const fs::path& folder, std::string_view path) {
  // Anything served_path refuses, and any path that is not a regular file, such as a folder or a
  // missing name, gives nullopt and so a 404.
  auto file = tools::served_path(folder, path);
  std::error_code error;
  if (!file || !fs::is_regular_file(*file, error)) return std::nullopt;
  return file;
}

nlohmann::json news_item_json(const NewsItem& item) {
  nlohmann::json json = {
      {"id", item.id}, {"title", item.title}, {"author", item.author}, {"content", item.content}};
  if (item.created_at) json["createdAt"] = iso_time(*item.created_at);
  return json;
}

void not_found(httplib::Response& response) {
  send_error(response, ApiError{404, "Not found.", "NOT_FOUND"});
}

}  // namespace

void add_content_routes(Router& router, const std::vector<NewsItem>& news, Catalogue& catalogue,
                        const fs::path& public_folder) {
  // The news document is built once, when the route is registered, and captured by value. Every
  // request sends that same JSON.
  router.get("/api/news", [news_json = [&] {
               auto items = nlohmann::json::array();
               for (const auto& item : news) items.push_back(news_item_json(item));
               return nlohmann::json{{"items", std::move(items)}};
             }()](const httplib::Request&, httplib::Response& response) { send_json(response, news_json); });

  router.get("/api/mods", [&](const httplib::Request& request, httplib::Response& response) {
    const auto query = read_catalogue_query(request.params);
    if (!query) return send_error(response, query.error());
    send_json(response, catalogue.list(*query));
  });

  // An id that does not read as a whole number answers the same 404 as an unknown mod.
  router.get("/api/mods/([^/]+)", [&](const httplib::Request& request, httplib::Response& response) {
    const auto id = whole_number(request.matches[1].str());
    const auto detail = id ? catalogue.detail(*id) : std::nullopt;
    if (!detail) return send_error(response, ApiError{404, "There is no such mod.", "MOD_NOT_FOUND"});
    send_json(response, *detail);
  });

  router.get("/packages/(\\d+)/([^/]+)", [&](const httplib::Request& request, httplib::Response& response) {
    const auto version = whole_number(request.matches[1].str());
    // A HEAD request asks about the file and does not count as a download.
    const auto package = version
                             ? catalogue.package(*version, request.matches[2].str(), request.method == "GET")
                             : std::nullopt;
    if (!package) return not_found(response);
    // Content-Disposition asks the client to save the file under its package name.
    response.set_header("Content-Disposition", "attachment; filename=\"" + package->file_name + "\"");
    response.set_content(*package->bytes, std::string(tools::content_type_of(package->file_name)));
  });

  router.get(".*", [&](const httplib::Request& request, httplib::Response& response) {
    const auto file = public_file(public_folder, request.path);
    // With no file, an empty error stands in for the read, so both cases reach the single 404
    // below.
    const auto content = file ? read_whole_file(*file) : std::unexpected(std::error_code());
    if (!content) return not_found(response);
    response.set_content(*content, std::string(tools::content_type_of(*file)));
  });
}

}  // namespace korvash::community
