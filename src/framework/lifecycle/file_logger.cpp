/*
 * Sets up spdlog's default logger with a console sink and, when the log folder can be found, a
 * rotating file sink in it. Failing to find the folder or to open the file is not fatal. The
 * logger is then built with the console alone, and the reason is logged once the new logger is in
 * place.
 */
#include "framework/lifecycle/file_logger.hpp"

#include <fmt/format.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/known_folders.hpp"

namespace korvash::framework {
namespace {

constexpr std::size_t log_file_size_limit = 40'000;
constexpr std::size_t rotated_files_kept = 3;

Result<std::shared_ptr<spdlog::sinks::rotating_file_sink_mt>> rotating_file(std::string_view app_id,
                                                                            std::string_view file_stem) {
  // A missing data folder is passed on as the failure, which leaves the caller logging without a
  // file.
  auto folder = log_folder(app_id);
  if (!folder) return std::unexpected(folder.error());
  try {
    auto path = *folder / fmt::format("{}.log", file_stem);
    // Each file rotates after 40,000 bytes, and three older files are kept beside it.
    return std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path.string(), log_file_size_limit,
                                                                  rotated_files_kept);
  } catch (const spdlog::spdlog_ex& error) {
    return fail(fmt::format("Cannot open the log file: {}", error.what()));
  }
}

}  // namespace

Result<std::filesystem::path> log_folder(std::string_view app_id) {
  auto data = platform::local_app_data_dir();
  if (!data)
    return fail("Cannot find the folder for the program's data: neither XDG_DATA_HOME nor HOME is set.");
  return *data / app_id / "logs";
}

void install_file_logger(std::string_view app_id, std::string_view file_stem) {
  std::vector<spdlog::sink_ptr> sinks{std::make_shared<spdlog::sinks::stdout_sink_mt>()};
  auto file = rotating_file(app_id, file_stem);
  if (file) sinks.push_back(*file);
  auto logger = std::make_shared<spdlog::logger>(std::string(app_id), sinks.begin(), sinks.end());
  // The trace level lets every record through, whatever its level.
  logger->set_level(spdlog::level::trace);
  // Every record reaches the file at once, so the last ones before a crash are there to read.
  logger->flush_on(spdlog::level::trace);
  spdlog::set_default_logger(std::move(logger));
  // This warning is written after the logger is installed, so it goes to standard output through
  // the new logger.
  if (!file) spdlog::warn("Logging to standard output only. {}", file.error());
}

}  // namespace korvash::framework
