/*
 * Registers the launcher update endpoints. With no release, the latest-release query answers 204
 * and nothing else is added. Otherwise the signature is read and the package size taken once, at
 * registration; a feed with version, notes and a per-platform url and signature is built and
 * served, and the package is streamed from a route under /launcherupdates/. A failed read stops
 * registration with an error naming the file.
 */
#include "launcher_updates.hpp"

#include <fmt/format.h>

#include <fstream>
#include <memory>

#include "http_io.hpp"
#include "utils/whole_file.hpp"

namespace korvash::community {
namespace {

// 1 MiB cap on what one provider call reads.
constexpr std::size_t piece_bytes = 1 << 20;

// Sends the file in pieces, so a package of any size is never held in memory whole.
void send_file(httplib::Response& response, const std::filesystem::path& file, std::uint64_t size) {
  // The stream is shared with the provider lambda and lives as long as that lambda; each call
  // seeks to the offset it is asked for.
  auto stream = std::make_shared<std::ifstream>(file, std::ios::binary);
  response.set_content_provider(
      size, "application/gzip", [stream](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        // A request for more than piece_bytes is cut to that much; httplib asks again from the new
        // offset until size bytes are sent.
        std::vector<char> piece(std::min(length, piece_bytes));
        stream->seekg(static_cast<std::streamoff>(offset));
        stream->read(piece.data(), static_cast<std::streamsize>(piece.size()));
        // Returning false when nothing was read, at end of file or on a read error, or when the
        // sink refuses, ends the transfer.
        return stream->gcount() > 0 && sink.write(piece.data(), static_cast<std::size_t>(stream->gcount()));
      });
}

}  // namespace

Result<> add_launcher_update_routes(Router& router, const std::optional<LauncherRelease>& release,
                                    const std::string& base) {
  if (!release) {
    router.get("/api/launcherupdates/latest",
               [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
    return {};
  }
  const auto signature = read_whole_file(release->signature);
  if (!signature) {
    return fail(fmt::format("Failed to read the signature `{}`: {}", release->signature.string(),
                            signature.error().message()));
  }
  std::error_code error;
  const auto size = std::filesystem::file_size(release->package, error);
  if (error)
    return fail(
        fmt::format("Failed to read the package `{}`: {}", release->package.string(), error.message()));
  const auto name = release->package.filename().string();
  // The url ends in the package's file name, the one name the download route below serves.
  const nlohmann::json feed = {
      {"version", release->version},
      {"notes", fmt::format("Korvash Launcher {}.", release->version)},
      {"platforms",
       {{release->platform,
         {{"url", fmt::format("{}/launcherupdates/{}", base, name)}, {"signature", *signature}}}}}};
  router.get("/api/launcherupdates/latest",
             [feed](const httplib::Request&, httplib::Response& response) { send_json(response, feed); });
  // The pattern accepts any one path segment; anything but the release's file name gets 404.
  router.get("/launcherupdates/([^/]+)", [name, file = release->package, size](
                                             const httplib::Request& request, httplib::Response& response) {
    if (request.matches[1].str() != name) {
      return send_error(response, ApiError{404, "Not found.", "NOT_FOUND"});
    }
    send_file(response, file, size);
  });
  return {};
}

}  // namespace korvash::community
