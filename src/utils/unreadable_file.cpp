/*
 * Moves a file that could not be read aside, under a name carrying a UTC timestamp from
 * unreadable_time_text, and logs where it went.
 */
#include "utils/unreadable_file.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <system_error>

#include "platform/path_text.hpp"
#include "utils/io_error.hpp"

namespace korvash {

namespace fs = std::filesystem;

std::string unreadable_time_text(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  // Flooring to days gives the day's start, so time minus day is the time of day, cut to whole
  // milliseconds for the three fraction digits.
  const auto day = floor<days>(time);
  const year_month_day date(day);
  const hh_mm_ss clock(floor<milliseconds>(time - day));
  return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}.{:03}Z", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                     clock.hours().count(), clock.minutes().count(), clock.seconds().count(),
                     clock.subseconds().count());
}

Result<fs::path> set_aside_unreadable(const fs::path& file, std::string_view why) {
  auto aside = file;
  aside += ".unreadable-" + unreadable_time_text(std::chrono::system_clock::now());
  std::error_code error;
  // The error-code form reports a failed rename instead of throwing, and the warning is written
  // only after the move has succeeded.
  fs::rename(file, aside, error);
  if (error) {
    return fail(io_error_message(
        fmt::format("Failed to keep the unreadable file `{}` aside.", platform::path_text_lossy(file)),
        error));
  }
  spdlog::warn("{} could not be read ({}); it was kept as {}", platform::path_text_lossy(file), why,
               platform::path_text_lossy(aside));
  return aside;
}

}  // namespace korvash
