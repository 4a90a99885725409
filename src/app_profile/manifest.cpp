/*
 * Parses manifest text in a single streaming pass: read_strict_json feeds parse events to
 * ManifestReader, which fills a Manifest directly. record_ names the object whose keys are
 * arriving, and slot_, set by each key, names what the next value becomes. Values under unknown
 * keys are skipped by counting their nesting in ignored_depth_. Required keys are tracked per
 * record in KnownKey arrays and checked when that record closes. Each file entry is built in file_
 * and moved into the map at its closing brace.
 */
#include "app_profile/manifest.hpp"

#include <fmt/format.h>

#include <array>
#include <span>
#include <utility>

#include "utils/strict_json.hpp"

namespace korvash {
namespace {

// What the coming value is read as; the key before it decides.
enum class Slot { Manifest, Version, Files, File, Sha256, Size, Ignored };

// The object whose members are being read.
enum class Record { None, Manifest, Files, File };

// A key a record knows, and whether the record has given it yet.
struct KnownKey {
  std::string_view name;
  Slot slot;
  bool given = false;
};

// Reads the manifest as the parser goes, so each fault is reported at its own key or value.
class ManifestReader final : public StrictJsonReader {
 public:
  bool null() override { return other_scalar("null"); }
  bool boolean(bool) override { return other_scalar("a boolean"); }
  bool number_integer(number_integer_t value) override {
    // The parser reads every number with a minus as signed; "-0" is still zero.
    if (slot_ == Slot::Size && value == 0) return take_size(0);
    return other_number(value < 0 ? "a negative integer" : "an integer");
  }
  bool number_unsigned(number_unsigned_t value) override {
    if (slot_ == Slot::Size) return take_size(value);
    return other_number("an integer");
  }
  // Under "size", 1.5 and 1e3 both read as floating point because of their mark; a 20-digit
  // integer with no mark is out of range.
  bool number_float(number_float_t, const string_t& text) override {
    // Integers beyond 64 bits come as floating point too.
    bool integral = text.find_first_of(".eE") == string_t::npos;
    return other_number(integral ? "an integer out of range" : "a floating-point number");
  }
  bool string(string_t& value) override {
    if (slot_ == Slot::Version) {
      manifest_.version = std::move(value);
      return true;
    }
    if (slot_ == Slot::Sha256) {
      file_.sha256 = std::move(value);
      return true;
    }
    return other_scalar("a string");
  }

  // Ignoring is tried first, so an object under an unknown key, or nested in one, only deepens
  // ignored_depth_ and leaves record_ unchanged.
  bool start_object(std::size_t) override {
    if (enter_ignored()) return true;
    switch (slot_) {
      case Slot::Manifest:
        record_ = Record::Manifest;
        return true;
      case Slot::Files:
        record_ = Record::Files;
        return true;
      case Slot::File:
        record_ = Record::File;
        // file_fields_ is shared by all entries, so each entry starts blank with both keys
        // unmarked.
        file_ = {};
        for (auto& field : file_fields_) field.given = false;
        return true;
      default:
        return reject(wrong_type("an object"));
    }
  }
  // Inside "files" every key is a path, not a field name: it is stored, and the next value must be
  // that file's object.
  bool key(string_t& name) override {
    if (ignored_depth_ > 0) return true;
    switch (record_) {
      case Record::Manifest:
        return take_key(manifest_fields_, name);
      case Record::Files:
        path_ = std::move(name);
        slot_ = Slot::File;
        return true;
      default:
        return take_key(file_fields_, name);
    }
  }
  // An ignored object closes by decrementing the depth before record_ is consulted, so skipped
  // objects never end a real record.
  bool end_object() override {
    if (leave_ignored()) return true;
    switch (record_) {
      case Record::File:
        if (!all_given(file_fields_)) return false;
        manifest_.files.insert_or_assign(std::move(path_), std::move(file_));
        record_ = Record::Files;
        return true;
      case Record::Files:
        record_ = Record::Manifest;
        return true;
      default:
        // Closing the root object ends the manifest, and only here are "version" and "files"
        // checked as given.
        record_ = Record::None;
        return all_given(manifest_fields_);
    }
  }
  bool start_array(std::size_t) override { return enter_ignored() || reject(wrong_type("an array")); }
  // Arrays are only ever entered while ignoring.
  bool end_array() override { return leave_ignored(); }

  Manifest take() && { return std::move(manifest_); }

 private:
  // slot_ Ignored covers the value right after an unknown key, and ignored_depth_ covers
  // everything nested in it. slot_ stays Ignored until the next key, so a scalar there passes too.
  bool ignoring() const { return ignored_depth_ > 0 || slot_ == Slot::Ignored; }
  bool enter_ignored() {
    if (!ignoring()) return false;
    ++ignored_depth_;
    return true;
  }
  bool leave_ignored() {
    if (ignored_depth_ == 0) return false;
    --ignored_depth_;
    return true;
  }

  bool other_scalar(std::string_view found) { return ignoring() || reject(wrong_type(found)); }
  bool other_number(std::string_view found) { return ignoring() || reject_number(wrong_type(found)); }

  bool take_size(std::uint64_t size) {
    file_.size = size;
    return true;
  }

  // A key the record does not know sets slot_ to Ignored without rejecting. A known key repeated
  // in one record, such as two "size" keys in a file entry, is rejected.
  bool take_key(std::span<KnownKey> fields, const std::string& name) {
    for (auto& field : fields) {
      if (field.name != name) continue;
      if (field.given) return reject_duplicate_key(name);
      field.given = true;
      field_ = field.name;
      slot_ = field.slot;
      return true;
    }
    slot_ = Slot::Ignored;
    return true;
  }
  // Only the first missing key is reported, in array order: an entry with neither key names
  // `sha256`.
  bool all_given(std::span<const KnownKey> fields) {
    for (const auto& field : fields) {
      if (!field.given) return reject(fmt::format("missing field `{}`", field.name));
    }
    return true;
  }

  // Wording follows slot_: an integer under "version" gives "invalid type for field `version`:
  // expected a string, found an integer".
  std::string wrong_type(std::string_view found) const {
    switch (slot_) {
      case Slot::Manifest:
        return fmt::format("invalid type for the manifest: expected an object, found {}", found);
      case Slot::File:
        return fmt::format("invalid type for file `{}`: expected an object, found {}", path_, found);
      default:
        return fmt::format("invalid type for field `{}`: expected {}, found {}", field_, expected(), found);
    }
  }
  std::string_view expected() const {
    switch (slot_) {
      case Slot::Version:
      case Slot::Sha256:
        return "a string";
      case Slot::Size:
        return "an unsigned 64-bit integer";
      default:
        return "an object";
    }
  }

  std::array<KnownKey, 2> manifest_fields_{{{"version", Slot::Version}, {"files", Slot::Files}}};
  std::array<KnownKey, 2> file_fields_{{{"sha256", Slot::Sha256}, {"size", Slot::Size}}};
  // Starts at Manifest because the first value read is the document root.
  Slot slot_ = Slot::Manifest;
  Record record_ = Record::None;
  std::size_t ignored_depth_ = 0;  // more than 0 inside a value under an unknown key
  std::string_view field_;         // the known key whose value comes
  std::string path_;               // the member name of the file entry being read
  ManifestFile file_;
  Manifest manifest_;
};

}  // namespace

// The first fault the reader rejects ends the parse, and its text becomes the error; on success
// the manifest is moved out of the reader.
Result<Manifest> parse_manifest(std::string_view text) {
  ManifestReader reader;
  if (auto read = read_strict_json(text, reader); !read) return fail(std::move(read.error()));
  return std::move(reader).take();
}

}  // namespace korvash
