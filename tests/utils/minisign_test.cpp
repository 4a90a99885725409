/*
 * Checks minisign key and signature parsing and file verification against keys and signatures that
 * the external minisign program makes in a temporary folder. Before each test the fixture creates
 * the key pairs "trusted" and "other" and a data file of 3,145,745 bytes. The helper sign runs
 * minisign over that file and returns the signature text, and key parses a .pub file. The helper
 * verify chains parse_signature, open_file_for_read and verify_file. Each test either expects
 * success or compares the exact error text, so a changed library message has to change here too.
 */
#include "utils/minisign.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.hpp"
#include "support/temp_folder.hpp"
#include "utils/file_handle.hpp"

namespace korvash::minisign {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::run_program;
using testing::write_file;

// Splits on '\n' only, so a '\r' stays in its line. Inner empty lines are kept, and so is a final
// line without '\n', but a trailing '\n' adds no empty line: "a\n\nb" gives {"a", "", "b"} and
// "a\nb\n" gives {"a", "b"}.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Ends every line with '\n', so it undoes lines_of for texts that end in a newline; an empty list
// gives an empty string.
std::string joined_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

// Keys and signatures made by the minisign program itself, with unencrypted secret keys.
class MinisignTest : public ::testing::Test {
 protected:
  // Runs before each test, so each test signs with fresh keys in its own temporary folder.
  void SetUp() override {
    generate_key("trusted");
    generate_key("other");
    // Larger than one read block, so the digest is taken over several.
    std::string content(3 * (1 << 20) + 17, '\0');
    // The byte at i is i * 31 mod 251; for example, i = 9 gives 279 mod 251 = 28.
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 31 % 251);
    write_file(data_, content);
  }

  // -W leaves the secret key without a password, so signing needs no input. A failed ASSERT_EQ
  // ends only this helper, not SetUp, though the failure is still recorded.
  void generate_key(const std::string& name) {
    const auto run = run_program({"minisign", "-G", "-W", "-p", (folder_ / (name + ".pub")).string(), "-s",
                                  (folder_ / (name + ".key")).string()});
    ASSERT_EQ(run.exit_code, 0) << run.output;
  }

  // Signs `data_` with the key `name`; extra arguments go to `minisign -S`.
  std::string sign(const std::string& name, std::vector<std::string> extra = {}) {
    // The output name depends only on the key, so signing again with the same key overwrites it.
    // The legacy test relies on this path when it runs minisign -V.
    const auto signature = folder_ / (name + ".minisig");
    std::vector<std::string> arguments = {
        "minisign", "-S",           "-s", (folder_ / (name + ".key")).string(),
        "-m",       data_.string(), "-x", signature.string()};
    // Extra arguments follow the fixed ones, for example {"-t", comment} for the trusted comment
    // or {"-l"} for a legacy signature.
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    const auto run = run_program(arguments);
    // This is EXPECT rather than ASSERT because gtest's fatal assertions work only in functions
    // returning void. On failure the test goes on with whatever the file holds.
    EXPECT_EQ(run.exit_code, 0) << run.output;
    return read_file(signature);
  }

  // On a parse failure the failure is recorded and a default PublicKey is returned, so the caller
  // gets a value either way.
  PublicKey key(const std::string& name) const {
    auto parsed = parse_public_key(read_file(folder_ / (name + ".pub")));
    EXPECT_TRUE(parsed.has_value()) << parsed.error();
    return parsed.value_or(PublicKey{});
  }

  // The "parse: " and "open: " prefixes keep these failures from matching any error text of
  // verify_file itself, which the tests compare exactly.
  Result<> verify(const PublicKey& public_key, const std::string& signature_text) const {
    auto signature = parse_signature(signature_text);
    if (!signature) return fail("parse: " + signature.error());
    auto file = open_file_for_read(data_);
    if (!file) return fail("open: " + file.error().message());
    return verify_file(public_key, *signature, file->get());
  }

  // The key id as the public-key file's comment names it ("... minisign public key <ID>").
  std::string key_id_in_comment(const std::string& name) const {
    // The first line of the .pub file is the untrusted comment, and its last word is the key id.
    // at throws if the file is empty.
    const auto comment = lines_of(read_file(folder_ / (name + ".pub"))).at(0);
    // The signing program leaves out leading zeros; our texts always show all 16 digits.
    auto id = comment.substr(comment.rfind(' ') + 1);
    // Left-pads with zeros to 16 characters, so an id of 14 digits gets two zeros. min keeps the
    // count from wrapping round when the id already has 16 or more characters.
    return std::string(16 - std::min<std::size_t>(16, id.size()), '0') + id;
  }

  // folder_ is declared before data_, so it is built first and data_'s initializer can use it.
  testing::TempFolder folder_;
  fs::path data_ = folder_ / "KorvashCE.tar.gz";
};

TEST_F(MinisignTest, SignatureOfTheTrustedKeyVerifiesWithTheKeyFileOrItsBase64Line) {
  // The tab inside the trusted comment is checked verbatim at the end, so it must pass through
  // signing and parsing unchanged.
  const auto signature = sign("trusted", {"-t", "timestamp:1700000000\tfile:KorvashCE.tar.gz"});
  const auto key_lines = lines_of(read_file(folder_ / "trusted.pub"));
  ASSERT_EQ(key_lines.size(), 2u);

  // The whole file, the bare Base64 line, and that line with leading spaces and a CRLF must all
  // parse to a key that verifies.
  for (const auto& key_text :
       {read_file(folder_ / "trusted.pub"), key_lines[1], "  " + key_lines[1] + "\r\n"}) {
    const auto public_key = parse_public_key(key_text);
    ASSERT_TRUE(public_key.has_value()) << public_key.error();
    EXPECT_EQ(verify(*public_key, signature), Result<>());
  }
  const auto parsed = parse_signature(signature);
  ASSERT_TRUE(parsed.has_value());
  // Without -l the signing program makes a hashed signature.
  EXPECT_EQ(parsed->kind, SignatureKind::hashed);
  EXPECT_EQ(parsed->trusted_comment, "timestamp:1700000000\tfile:KorvashCE.tar.gz");
}

TEST_F(MinisignTest, ChangedFileIsRefused) {
  const auto signature = sign("trusted");
  auto content = read_file(data_);
  // Flips the lowest bit of the middle byte, at 3,145,745 / 2 = 1,572,872. The size stays the
  // same, so only the digest differs.
  content[content.size() / 2] ^= 0x01;
  write_file(data_, content);
  EXPECT_EQ(verify(key("trusted"), signature).error(), "The signature does not match the file.");
}

TEST_F(MinisignTest, EditedTrustedCommentIsRefused) {
  auto lines = lines_of(sign("trusted", {"-t", "version 1.2.0"}));
  ASSERT_EQ(lines.size(), 4u);
  lines[2] = "trusted comment: version 1.2.1";
  EXPECT_EQ(verify(key("trusted"), joined_lines(lines)).error(),
            "The signature of the trusted comment is not valid.");
}

TEST_F(MinisignTest, SignatureOfAnotherKeyIsRefusedByItsKeyId) {
  const auto signature = sign("other");
  // Both ids are read from the key files' comments and padded to 16 digits, which matches how the
  // error prints them.
  EXPECT_EQ(verify(key("trusted"), signature).error(),
            "The signature was made with the key " + key_id_in_comment("other") +
                ", not with the trusted key " + key_id_in_comment("trusted") + ".");
}

TEST_F(MinisignTest, LegacySignatureOverTheRawBytesIsRefused) {
  // -l makes the signature over the raw bytes instead of the digest.
  const auto signature = sign("trusted", {"-l"});
  // The signing program itself still accepts it: refusing the kind is our own rule.
  const auto peer = run_program({"minisign", "-V", "-p", (folder_ / "trusted.pub").string(), "-m",
                                 data_.string(), "-x", (folder_ / "trusted.minisig").string()});
  ASSERT_EQ(peer.exit_code, 0) << peer.output;

  // Parsing accepts the legacy kind, so the refusal comes only from verify.
  ASSERT_EQ(parse_signature(signature)->kind, SignatureKind::legacy);
  EXPECT_EQ(
      verify(key("trusted"), signature).error(),
      "The signature is of the legacy kind, made over the raw bytes; only signatures over the BLAKE2b-512 "
      "digest are accepted.");
}

// Takes the line by copy and replaces its first character. The line must not be empty.
std::string with_first_character(std::string line, char c) {
  line[0] = c;
  return line;
}

TEST_F(MinisignTest, MalformedPublicKeysAreRefused) {
  const auto real = lines_of(read_file(folder_ / "trusted.pub"));
  // The shape error covers empty text, a first line that is not a proper comment line, and a third
  // line. Dropping one Base64 character leaves a length that is not a multiple of four. Dropping
  // four removes three bytes: the 56 characters for 42 bytes become 52 characters for 39.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "A public key is one line of Base64 text, or a comment line followed by that line."},
      {"comment\n" + real[1],
       "A public key is one line of Base64 text, or a comment line followed by that line."},
      {joined_lines(real) + "extra\n",
       "A public key is one line of Base64 text, or a comment line followed by that line."},
      {"not base64!", "The public key is not valid Base64 text."},
      {real[1].substr(0, real[1].size() - 1), "The public key is not valid Base64 text."},
      {real[1].substr(0, real[1].size() - 4), "The public key has 39 bytes instead of 42."},
      // "Ed" becomes "Ad": not an Ed25519 key.
      {with_first_character(real[1], 'Q'), "The public key is not an Ed25519 key."},
  };
  // Each input is printed with its failure, so failing cases can be told apart.
  for (const auto& [text, error] : cases) {
    const auto parsed = parse_public_key(text);
    ASSERT_FALSE(parsed.has_value()) << text;
    EXPECT_EQ(parsed.error(), error) << text;
  }
}

TEST_F(MinisignTest, MalformedSignatureFilesAreRefused) {
  const auto real = lines_of(sign("trusted"));
  ASSERT_EQ(real.size(), 4u);
  const std::string four_lines =
      "A signature file has four lines: an untrusted comment, the signature, a trusted comment and the "
      "signature of "
      "the trusted comment.";
  // Each case built this way differs from the real signature file in one line only, so its error
  // comes from that line.
  const auto changed = [&](std::size_t index, std::string line) {
    auto lines = real;
    lines[index] = std::move(line);
    return joined_lines(lines);
  };
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", four_lines},
      {joined_lines({real[0], real[1], real[2]}), four_lines},
      {changed(0, "comment"), four_lines},
      {changed(2, "trusted comment:no space"), four_lines},
      {changed(1, "*" + real[1].substr(1)), "The signature is not valid Base64 text."},
      {changed(1, real[1].substr(0, real[1].size() - 4)), "The signature has 72 bytes instead of 74."},
      // "ED" becomes "AD".
      {changed(1, with_first_character(real[1], 'Q')), "The signature is not an Ed25519 signature."},
      {changed(3, real[3].substr(1)), "The signature of the trusted comment is not valid Base64 text."},
      {changed(3, real[3].substr(0, real[3].size() - 4)),
       "The signature of the trusted comment has 63 bytes instead of 64."},
  };
  for (const auto& [text, error] : cases) {
    const auto parsed = parse_signature(text);
    ASSERT_FALSE(parsed.has_value()) << text;
    EXPECT_EQ(parsed.error(), error) << text;
  }
}

}  // namespace
}  // namespace korvash::minisign
