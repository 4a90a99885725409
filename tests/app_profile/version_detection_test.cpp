/*
 * Tests detect_version, which tries three sources in order and logs each try: the executable's PE
 * version resource, a scan of the executable's first 8 MiB for a dotted version, and console.log
 * in the documents folder. Each test writes an executable and perhaps a log into a temporary
 * folder, then compares both the returned version and the captured log text. That log comparison
 * is what shows a later source is not tried once an earlier one has succeeded. The scan keeps the
 * last match whose first part is a single digit from 1 to 9, and a plain PCRE2 search over the
 * whole decoded text is the reference that random inputs are checked against. The log yields the
 * first bracketed version within its first twenty lines.
 */
#include "app_profile/k7/version_detection.hpp"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <gtest/gtest.h>
#include <pcre2.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/utf8_text.hpp"
#include "support/log_capture.hpp"
#include "support/pe_builder.hpp"
#include "support/temp_folder.hpp"

namespace korvash::k7 {
namespace {

using testing::build_pe;
using testing::PeOptions;
using testing::PeVersionResource;
using testing::TempFolder;
using testing::write_file;
using namespace std::string_literals;

// 8 × 1024 × 1024 = 8,388,608 bytes, the size of the scanned prefix of the executable.
constexpr std::size_t kScanned = 8 * 1024 * 1024;

// The text each step logs when it finds nothing; a detection that fails everywhere logs all three
// in this order.
const std::string kResourceEmpty =
    "Trying PE version resource...\nPE version resource not available or empty.\n";
const std::string kScanEmpty = "Trying binary scan...\nBinary scan did not find a version.\n";
const std::string kLogEmpty =
    "Trying existing console.log...\nNo version found in console.log.\n"
    "Could not detect installed version by any method.\n";

std::string found_by_scan(const std::string& version) {
  return kResourceEmpty + "Trying binary scan...\nDetected version from binary scan: " + version + "\n";
}

std::string found_in_log(const std::string& version) {
  return kResourceEmpty + kScanEmpty +
         "Trying existing console.log...\nDetected version from console.log: " + version + "\n";
}

// The result and the log are compared together, so a test also fails if a step ran that should
// have been skipped.
struct Detection {
  std::optional<std::string> version;
  std::string output;

  friend bool operator==(const Detection&, const Detection&) = default;
  // Printed on failure, so a mismatch shows the log that led to it.
  friend void PrintTo(const Detection& detection, std::ostream* out) {
    *out << detection.version.value_or("(none)") << " after:\n" << detection.output;
  }
};

class VersionDetectionTest : public ::testing::Test {
 protected:
  // LogCapture is created before the call, so the captured text holds exactly the lines of this
  // one detection.
  Detection detect(const std::optional<std::filesystem::path>& documents_dir) {
    testing::LogCapture log;
    auto version = detect_version(exe, documents_dir);
    return {std::move(version), log.text()};
  }
  Detection detect() { return detect(documents); }

  void write_log(std::string_view text) {
    // The log is looked up under this subfolder of the documents folder; without a documents
    // folder the log step finds nothing.
    write_file(documents / "Korvash - A Withered Vow CE" / "game" / "console.log", text);
  }

  TempFolder folder;
  std::filesystem::path exe = folder / "Korvash CE" / "Korvash.exe";
  std::filesystem::path documents = folder / "Documents";
};

TEST_F(VersionDetectionTest, ResourceVersionWinsWithoutScanning) {
  write_file(exe, build_pe({.overlay = " 3.0.0.1 "}).bytes);
  EXPECT_EQ(
      detect(),
      (Detection{"1.2.3.4", "Trying PE version resource...\nDetected version from PE resource: 1.2.3.4\n"}));
}

TEST_F(VersionDetectionTest, ZeroResourceVersionFallsThroughToTheScan) {
  // An all-zero file version counts as no version, so the scan runs and finds the overlay.
  write_file(
      exe,
      build_pe({.version = PeVersionResource{.file_version = {0, 0, 0, 0}}, .overlay = " 2.1.0.5 "}).bytes);
  EXPECT_EQ(detect(), (Detection{"2.1.0.5", found_by_scan("2.1.0.5")}));
}

TEST_F(VersionDetectionTest, ScanSeesExactlyTheFirstEightMebibytes) {
  // The first version ends on the last scanned byte; the second starts beyond it.
  write_file(exe, std::string(kScanned - 7, '\0') + "2.0.0.1" + " 3.0.0.1");
  EXPECT_EQ(detect(), (Detection{"2.0.0.1", found_by_scan("2.0.0.1")}));

  // Zeros fill the whole window, so the version starts beyond byte 8,388,608 and is never seen; no
  // log is written, so all three steps fail.
  write_file(exe, std::string(kScanned, '\0') + " 3.0.0.1");
  EXPECT_EQ(detect(), (Detection{std::nullopt, kResourceEmpty + kScanEmpty + kLogEmpty}));
}

TEST_F(VersionDetectionTest, MissingExecutableLeavesOnlyTheLog) {
  // The executable is never written, so the resource and scan steps fail and the log under the
  // fixture's documents folder supplies the version.
  write_log("[1.0.0.9]\n");
  EXPECT_EQ(detect(), (Detection{"1.0.0.9", found_in_log("1.0.0.9")}));
}

struct ScanCase {
  std::string name;
  std::string bytes;
  std::optional<std::string> expected;
  friend void PrintTo(const ScanCase& scan, std::ostream* out) { *out << scan.name; }
};

class VersionByteScanTest : public VersionDetectionTest, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(VersionByteScanTest, FindsTheLastAcceptedDottedNumber) {
  // The `s` literal keeps the embedded NUL; the case strings that hold NULs are built the same
  // way.
  write_file(exe, "MZ\0"s + GetParam().bytes);
  const auto& expected = GetParam().expected;
  // detect(std::nullopt) passes no documents folder, so a failed scan ends with all three failure
  // messages.
  EXPECT_EQ(detect(std::nullopt), (Detection{expected, expected ? found_by_scan(*expected)
                                                                : kResourceEmpty + kScanEmpty + kLogEmpty}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VersionByteScanTest,
    ::testing::Values(
        ScanCase{"LastAcceptedWins", "127.0.0.1\0\x01 2.1.0.5 \xFF\xFE 3.0.0.1 255.255.255.0"s, "3.0.0.1"},
        ScanCase{"FirstPartOutOfRange", "10.0.0.1 0.9.9.9", std::nullopt},
        ScanCase{"FourDigitPartIsNotMatched", "1.2.3.4567 1234.5.6.7", std::nullopt},
        ScanCase{"FifthPartGluedOn", "1.2.3.4.5", "1.2.3.4"},
        ScanCase{"ArabicIndicDigits", "\xD9\xA1.\xD9\xA2.\xD9\xA3.\xD9\xA4", std::nullopt},
        // The Unicode digit makes the leftmost match, which is refused and consumes the ASCII digits.
        ScanCase{"UnicodeDigitStartsTheMatch", "\xD9\xA1.1.2.3.4", std::nullopt},
        ScanCase{"FourByteDigitsStartTheMatch", "\xF0\x9D\x9F\x99\xF0\x9D\x9F\x99\xF0\x9D\x9F\x99.1.2.3.4",
                 std::nullopt},
        // Unicode-aware \b: a letter before the digits, even a non-ASCII one, is no word boundary.
        ScanCase{"LetterBefore",
                 "\xC3\xA9"
                 "1.2.3.4 v5.6.7.8",
                 std::nullopt},
        // Invalid bytes become U+FFFD, which is not a word character, so they bound a match.
        ScanCase{"InvalidByteEndsTheMatch",
                 "1.2.3.4\x80"
                 "567",
                 "1.2.3.4"},
        ScanCase{"TruncatedSequenceBeforeTheVersion",
                 "\xE2\x82"
                 "2.0.0.1",
                 "2.0.0.1"},
        ScanCase{"NothingDotted", "no version here 1.2.3", std::nullopt}),
    [](const auto& named) { return named.param.name; });

// The plain form of the scan: every match of one search over the whole decoded text.
std::optional<std::string> last_version_by_plain_search(const std::string& bytes) {
  // Decoding first turns invalid bytes into U+FFFD, as the scan cases above expect.
  const std::string text = decode_utf8_lossy(bytes);
  int error = 0;
  PCRE2_SIZE error_offset = 0;
  pcre2_code* code =
      pcre2_compile(reinterpret_cast<PCRE2_SPTR>(R"(\b(\d{1,3}\.\d{1,3}\.\d{1,3}\.\d{1,3})\b)"),
                    PCRE2_ZERO_TERMINATED, PCRE2_UTF | PCRE2_UCP, &error, &error_offset, nullptr);
  pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
  std::optional<std::string> last;
  // Each search restarts at the end of the previous match, so matches never overlap and text
  // consumed by a refused match cannot begin another. \b still sees the character before the
  // offset because the whole text is passed.
  for (PCRE2_SIZE offset = 0; pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(),
                                          offset, 0, data, nullptr) > 0;) {
    const PCRE2_SIZE* bounds = pcre2_get_ovector_pointer(data);
    // Ovector entries 2 and 3 bound group 1; entries 0 and 1 bound the whole match, whose end
    // becomes the next offset.
    const std::string match = text.substr(bounds[2], bounds[3] - bounds[2]);
    const bool ascii = match.find_first_not_of("0123456789.") == std::string::npos;
    // A match with any non-ASCII digit is refused. Otherwise it is kept only when it starts with 1
    // to 9 followed directly by the dot, which means a one-digit first part.
    if (ascii && match[0] >= '1' && match[0] <= '9' && match[1] == '.') last = match;
    // A match is at least seven bytes long, so the offset always advances and the loop ends.
    offset = bounds[1];
  }
  pcre2_match_data_free(data);
  pcre2_code_free(code);
  return last;
}

TEST_F(VersionDetectionTest, ScanFindsWhatOneSearchOverTheWholeTextFinds) {
  // Random runs of digits (ASCII, two-byte and four-byte ones), dots, letters and invalid bytes.
  const std::vector<std::string> pieces = {
      "1",    "2",    "0",       "9", "12", "255",      "1234",     ".",
      ".",    ".",    " ",       "a", "_",  "\xC3\xA9", "\xD9\xA1", "\xF0\x9D\x9F\x99",
      "\x80", "\xFF", "\xE2\x82"};
  // A fixed seed makes all 200 rounds identical on every run, so a failure can be reproduced.
  std::mt19937 random(20240601);
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  for (int round = 0; round < 200; ++round) {
    std::string bytes = "MZ"s + '\0';
    for (int i = 0; i < 400; ++i) bytes += pieces[pick(random)];
    write_file(exe, bytes);
    // ASSERT stops at the first mismatch and prints the bytes that caused it.
    ASSERT_EQ(detect(std::nullopt).version, last_version_by_plain_search(bytes)) << bytes;
  }
}

struct LogCase {
  std::string name;
  std::string log;
  std::optional<std::string> expected;
  friend void PrintTo(const LogCase& log_case, std::ostream* out) { *out << log_case.name; }
};

class VersionLogScanTest : public VersionDetectionTest, public ::testing::WithParamInterface<LogCase> {};

// Repeats `line` `count` times; each line carries its own terminator.
std::string lines(int count, const std::string& line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line;
  return text;
}

TEST_P(VersionLogScanTest, TakesTheFirstVersionLineAmongTheFirstTwenty) {
  // Two bytes hold no resource and no dotted number, so only the log can supply a version.
  write_file(exe, "MZ");
  write_log(GetParam().log);
  const auto& expected = GetParam().expected;
  EXPECT_EQ(detect(), (Detection{expected, expected ? found_in_log(*expected)
                                                    : kResourceEmpty + kScanEmpty + kLogEmpty}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VersionLogScanTest,
    ::testing::Values(
        LogCase{"Lines3And7", "start\nengine\n[3.1.0.2] build\nx\ny\nz\n[7.0.0.0]\n", "3.1.0.2"},
        LogCase{"Line20", lines(19, "noise\n") + "[1.2.3.4]", "1.2.3.4"},
        LogCase{"Line21", lines(20, "noise\n") + "[1.2.3.4]\n", std::nullopt},
        LogCase{"CrLfEndsOneLine", lines(19, "noise\r\n") + "[1.2.3.4]\r\n", "1.2.3.4"},
        LogCase{"LoneCarriageReturnEndsNoLine", lines(19, "a\rb\n") + "[1.2.3.4]\n", "1.2.3.4"},
        LogCase{"LeftmostInTheLine", "v [5.6.7.8] [1.2.3.4]\n", "5.6.7.8"},
        LogCase{"NumbersAreNotChecked", "[1234.0.0.127]\n", "1234.0.0.127"},
        LogCase{"Unbracketed", "version 1.2.3.4\n", std::nullopt},
        LogCase{"NonAsciiText", "J\xC3\xA4ger \xE2\x9C\x93\n[2.3.4.5]\n", "2.3.4.5"},
        LogCase{"InvalidUtf8AfterLine20", "[1.2.3.4]\n" + lines(30, "noise\n") + "\xFF\n", std::nullopt},
        LogCase{"Empty", "", std::nullopt}),
    [](const auto& named) { return named.param.name; });

TEST_F(VersionDetectionTest, LogNeedsTheDocumentsFolderAndTheFile) {
  write_file(exe, "MZ");
  const Detection nothing{std::nullopt, kResourceEmpty + kScanEmpty + kLogEmpty};
  // The documents folder is given but holds no console.log.
  EXPECT_EQ(detect(), nothing);
  write_log("[1.2.3.4]\n");
  // The log now exists, but no documents folder is passed, so it is not read.
  EXPECT_EQ(detect(std::nullopt), nothing);
}

}  // namespace
}  // namespace korvash::k7
