#include "app_profile/k7/version_detection.hpp"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <fmt/format.h>
#include <pcre2.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string_view>
#include <system_error>

#include "base/utf8_text.hpp"
#include "utils/pe_version.hpp"

namespace korvash::k7 {
namespace {

constexpr std::uint64_t kScannedBytes = 0x800000;
constexpr std::size_t kLogLinesLooked = 20;

// A regular expression compiled once, with Unicode-aware \d and \b. JIT compilation speeds up the
// scans; where it is unavailable the interpreter matches the same way.
class Pattern {
 public:
  explicit Pattern(std::string_view source, std::uint32_t extra_options = 0) {
    int error = 0;
    PCRE2_SIZE error_offset = 0;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(),
                          PCRE2_UTF | PCRE2_UCP | extra_options, &error, &error_offset, nullptr);
    if (code_ != nullptr) pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE);
  }
  Pattern(const Pattern&) = delete;
  Pattern& operator=(const Pattern&) = delete;
  ~Pattern() { pcre2_code_free(code_); }

  const pcre2_code* code() const { return code_; }

 private:
  pcre2_code* code_ = nullptr;
};

struct Match {
  std::string_view group;  // the first capture group
  std::size_t end = 0;     // one past the match
};

// Searches valid UTF-8 text with a one-group pattern, reusing its match data from search to search.
class Matcher {
 public:
  explicit Matcher(const Pattern& pattern)
      : code_(pattern.code()),
        data_(code_ != nullptr ? pcre2_match_data_create_from_pattern(code_, nullptr) : nullptr),
        context_(pcre2_match_context_create(nullptr)) {}
  Matcher(const Matcher&) = delete;
  Matcher& operator=(const Matcher&) = delete;
  ~Matcher() {
    pcre2_match_context_free(context_);
    pcre2_match_data_free(data_);
  }

  // The leftmost match that starts at `start` or later and, for a pattern compiled with
  // PCRE2_USE_OFFSET_LIMIT, at `last_start` or earlier.
  std::optional<Match> find(std::string_view text, std::size_t start, std::size_t last_start = PCRE2_UNSET) {
    if (data_ == nullptr || context_ == nullptr) return std::nullopt;
    pcre2_set_offset_limit(context_, last_start);
    // The text is known to be valid, so PCRE2 need not check it again on every call.
    const int found = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start,
                                  PCRE2_NO_UTF_CHECK, data_, context_);
    if (found < 2) return std::nullopt;
    const PCRE2_SIZE* bounds = pcre2_get_ovector_pointer(data_);
    return Match{.group = text.substr(bounds[2], bounds[3] - bounds[2]), .end = bounds[1]};
  }

 private:
  const pcre2_code* code_;
  pcre2_match_data* data_;
  pcre2_match_context* context_;
};

// The first `limit` bytes of a file, or all of it when it is smaller; nothing when it cannot be read.
std::optional<std::string> read_file_head(const std::filesystem::path& file, std::uint64_t limit) {
  std::error_code error;
  const std::uint64_t size = std::filesystem::file_size(file, error);
  if (error) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(std::min(size, limit), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!in || in.gcount() != static_cast<std::streamsize>(bytes.size())) return std::nullopt;
  return bytes;
}

std::optional<std::string> version_from_resource(const std::filesystem::path& game_exe) {
  spdlog::info("Trying PE version resource...");
  if (const auto version = read_pe_file_version(game_exe)) {
    auto text = fmt::format("{}.{}.{}.{}", version->major, version->minor, version->build, version->revision);
    if (text != "0.0.0.0") {
      spdlog::info("Detected version from PE resource: {}", text);
      return text;
    }
  }
  spdlog::info("PE version resource not available or empty.");
  return std::nullopt;
}

// Dotted numbers in an executable are often addresses (127.0.0.1, 255.255.255.0), so only a first part
// of 1 to 9 counts; every part must be ASCII digits, which Unicode-aware \d does not ensure.
bool is_plausible_version(std::string_view dotted) {
  bool first = true;
  for (std::size_t start = 0; start <= dotted.size(); first = false) {
    const std::size_t dot = std::min(dotted.find('.', start), dotted.size());
    std::uint32_t part = 0;
    const auto [end, error] = std::from_chars(dotted.data() + start, dotted.data() + dot, part);
    if (error != std::errc{} || end != dotted.data() + dot) return false;
    if (first && (part < 1 || part > 9)) return false;
    start = dot + 1;
  }
  return true;
}

bool may_end_a_digit(char byte) {
  const auto code_unit = static_cast<unsigned char>(byte);
  return code_unit >= 0x80 || (code_unit >= '0' && code_unit <= '9');
}

// The last plausible version among all non-overlapping matches, taken from left to right: later
// strings in an executable tend to be its own.
//
// Every match has its first dot right after a digit and at most 12 bytes after its start (up to three
// digits of up to four bytes each). So the pattern only runs at dots that follow a possible digit, from
// 12 bytes before the dot and starting a match no later than it: the same matches as one search over
// the whole text, without trying the Unicode-aware \b and \d at every byte.
std::optional<std::string> last_version_in(std::string_view text) {
  static const Pattern pattern(R"(\b(\d{1,3}\.\d{1,3}\.\d{1,3}\.\d{1,3})\b)", PCRE2_USE_OFFSET_LIMIT);
  constexpr std::size_t kLongestDigits = 12;
  Matcher matcher(pattern);
  std::optional<std::string_view> last;
  std::size_t offset = 0;
  for (std::size_t dot = 0; (dot = text.find('.', offset)) != std::string_view::npos;) {
    std::optional<Match> match;
    if (dot > offset && may_end_a_digit(text[dot - 1])) {
      std::size_t start = std::max(offset, dot - std::min(dot, kLongestDigits));
      while ((static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) ++start;  // to a character's start
      match = matcher.find(text, start, dot - 1);
    }
    if (!match) {
      offset = dot + 1;
      continue;
    }
    if (is_plausible_version(match->group)) last = match->group;
    offset = match->end;
  }
  if (!last) return std::nullopt;
  return std::string(*last);
}

std::optional<std::string> version_from_binary_scan(const std::filesystem::path& game_exe) {
  spdlog::info("Trying binary scan...");
  std::optional<std::string> version;
  if (const auto bytes = read_file_head(game_exe, kScannedBytes))
    version = last_version_in(decode_utf8_lossy(*bytes));
  if (version) {
    spdlog::info("Detected version from binary scan: {}", *version);
  } else {
    spdlog::info("Binary scan did not find a version.");
  }
  return version;
}

// The bracketed version of the first of the log's first 20 lines that holds one. Lines end at a line
// feed; a carriage return before it cannot be part of a match, so it needs no trimming.
std::optional<std::string> first_logged_version(std::string_view text) {
  static const Pattern pattern(R"(\[(\d+\.\d+\.\d+\.\d+)\])");
  Matcher matcher(pattern);
  for (std::size_t line = 0; line < kLogLinesLooked && !text.empty(); ++line) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    if (const auto match = matcher.find(text.substr(0, end), 0)) return std::string(match->group);
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return std::nullopt;
}

std::optional<std::string> version_from_console_log(
    const std::optional<std::filesystem::path>& documents_dir) {
  spdlog::info("Trying existing console.log...");
  std::optional<std::string> version;
  if (documents_dir) {
    const auto log = *documents_dir / "Korvash - A Withered Vow CE" / "game" / "console.log";
    const auto text = read_file_head(log, std::numeric_limits<std::uint64_t>::max());
    if (text && is_valid_utf8(*text)) version = first_logged_version(*text);
  }
  if (version) {
    spdlog::info("Detected version from console.log: {}", *version);
  } else {
    spdlog::info("No version found in console.log.");
    spdlog::info("Could not detect installed version by any method.");
  }
  return version;
}

}  // namespace

std::optional<std::string> detect_version(const std::filesystem::path& game_exe,
                                          const std::optional<std::filesystem::path>& documents_dir) {
  if (auto version = version_from_resource(game_exe)) return version;
  if (auto version = version_from_binary_scan(game_exe)) return version;
  return version_from_console_log(documents_dir);
}

}  // namespace korvash::k7
