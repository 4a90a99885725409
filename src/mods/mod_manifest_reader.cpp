/*
 * Reads a ModManifest from a parsed JSON value through one table per record type, in which Shape
 * lists each field's key, whether it is required, and a reader that stores into the member.
 * read_record sends objects to read_object, which matches keys against the table, and arrays to
 * read_array, which reads by position. read_value recurses into read_record for nested record
 * lists. parse_mod_manifest parses the text strictly and then applies the same reader.
 */
#include "mods/mod_manifest_reader.hpp"

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "utils/strict_json.hpp"

namespace korvash {
namespace {

using nlohmann::json;

// It is declared ahead because read_value calls it for list elements, while its definition needs
// the Shape tables that come later.
template <class Record>
Result<Record> read_record(const json& value);

// Marks the vector types whose elements are read as records; every other type, text lists
// included, goes to ArgumentReader.
template <class T>
inline constexpr bool is_record_list = false;
template <>
inline constexpr bool is_record_list<std::vector<InstalledMod>> = true;
template <>
inline constexpr bool is_record_list<std::vector<InstalledModFile>> = true;

Result<std::uint64_t> read_u64(const json& value) {
  constexpr std::string_view expected = "u64";
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  // Non-negative integers are kept unsigned, so a signed one is negative.
  if (value.is_number_integer()) return fail(invalid_value_text(value, expected));
  return fail(invalid_type_text(value, expected));
}

// One field's value. Texts, flags, u32 and text lists read as the command arguments of those types do.
template <class T>
Result<T> read_value(const json& value) {
  if constexpr (std::is_same_v<T, std::uint64_t>) {
    return read_u64(value);
  } else if constexpr (std::is_same_v<T, std::optional<std::uint32_t>>) {
    // Null gives an empty optional; any other value must read as a u32 argument does.
    if (value.is_null()) return std::optional<std::uint32_t>();
    return read_value<std::uint32_t>(value);
  } else if constexpr (is_record_list<T>) {
    if (!value.is_array()) return fail(invalid_type_text(value, "a sequence"));
    T list;
    list.reserve(value.size());
    for (const auto& element : value) {
      auto record = read_record<typename T::value_type>(element);
      if (!record) return fail(std::move(record.error()));
      list.push_back(std::move(*record));
    }
    return list;
  } else {
    return ArgumentReader<T>::read(value);
  }
}

// Splits a pointer-to-member type into its record and member type, so a single template argument
// names both.
template <class Member>
struct MemberOf;
template <class Record, class T>
struct MemberOf<T Record::*> {
  using record = Record;
  using type = T;
};

template <class Record>
struct Field {
  std::string_view key;
  bool required;  // otherwise the record's own initial value is the default
  // A plain function pointer keeps each Field, and so each fields array, usable in constant
  // expressions.
  Result<> (*read)(const json& value, Record& into);
};

template <auto member>
Result<> read_member(const json& value, typename MemberOf<decltype(member)>::record& into) {
  auto read = read_value<typename MemberOf<decltype(member)>::type>(value);
  if (!read) return fail(std::move(read.error()));
  into.*member = std::move(*read);
  return {};
}

template <auto member>
constexpr Field<typename MemberOf<decltype(member)>::record> required(std::string_view key) {
  return {key, true, &read_member<member>};
}
template <auto member>
constexpr Field<typename MemberOf<decltype(member)>::record> defaulted(std::string_view key) {
  return {key, false, &read_member<member>};
}

// Each record's fields in their fixed order, which is also the order of the array form.
template <class Record>
struct Shape;

template <>
struct Shape<InstalledModFile> {
  static constexpr std::string_view name = "struct InstalledModFile";
  static constexpr std::array fields = {
      required<&InstalledModFile::filename>("filename"), required<&InstalledModFile::hash>("hash"),
      required<&InstalledModFile::type>("type"),         defaulted<&InstalledModFile::enabled>("enabled"),
      defaulted<&InstalledModFile::size>("size"),        defaulted<&InstalledModFile::modified>("modified"),
  };
};

template <>
struct Shape<InstalledMod> {
  static constexpr std::string_view name = "struct InstalledMod";
  static constexpr std::array fields = {
      required<&InstalledMod::id>("id"),
      defaulted<&InstalledMod::api_mod_id>("apiModId"),
      required<&InstalledMod::name>("name"),
      required<&InstalledMod::author>("author"),
      required<&InstalledMod::installed_version>("installedVersion"),
      defaulted<&InstalledMod::installed_version_id>("installedVersionId"),
      required<&InstalledMod::enabled>("enabled"),
      required<&InstalledMod::load_order>("loadOrder"),
      required<&InstalledMod::files>("files"),
      required<&InstalledMod::is_custom>("isCustom"),
      defaulted<&InstalledMod::is_map>("isMap"),
      required<&InstalledMod::installed_at>("installedAt"),
  };
};

template <>
struct Shape<ModManifest> {
  static constexpr std::string_view name = "struct ModManifest";
  static constexpr std::array fields = {
      required<&ModManifest::version>("version"),
      required<&ModManifest::mods>("mods"),
      defaulted<&ModManifest::ignored_files>("ignoredFiles"),
  };
};

template <class Record>
Result<Record> read_object(const json& object) {
  constexpr auto& fields = Shape<Record>::fields;
  Record record;
  // Tracks by field index which fields were filled, for the required check after the loop.
  std::array<bool, fields.size()> seen{};
  // Keys are matched exactly by a linear scan of the fields, and a key that matches none is
  // skipped. The first field whose read fails ends the whole read.
  for (const auto& [key, value] : object.items()) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (fields[i].key != key) continue;
      if (auto read = fields[i].read(value, record); !read) return fail(std::move(read.error()));
      seen[i] = true;
      break;
    }
  }
  // For example, an InstalledModFile object with filename and hash but no type fails with "missing
  // field `type`", while one without enabled keeps the default true.
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].required && !seen[i]) return fail(fmt::format("missing field `{}`", fields[i].key));
  }
  return record;
}

template <class Record>
Result<Record> read_array(const json& array) {
  constexpr auto& fields = Shape<Record>::fields;
  const std::size_t given = array.size();
  // For example, InstalledModFile has six fields. An array of four leaves size and modified, both
  // defaulted, so it fits. An array of two leaves type, which is required, and fails with "invalid
  // length 2, expected struct InstalledModFile with 6 elements".
  bool fits = given <= fields.size();
  for (std::size_t i = given; fits && i < fields.size(); ++i) fits = !fields[i].required;
  if (!fits) {
    return fail(fmt::format("invalid length {}, expected {} with {} elements", given, Shape<Record>::name,
                            fields.size()));
  }
  Record record;
  for (std::size_t i = 0; i < given; ++i) {
    if (auto read = fields[i].read(array[i], record); !read) return fail(std::move(read.error()));
  }
  return record;
}

template <class Record>
Result<Record> read_record(const json& value) {
  if (value.is_object()) return read_object<Record>(value);
  if (value.is_array()) return read_array<Record>(value);
  // Any other JSON type, null included, is a type error that names the record.
  return fail(invalid_type_text(value, Shape<Record>::name));
}

}  // namespace

Result<ModManifest> read_mod_manifest(const json& value) {
  return read_record<ModManifest>(value);
}

Result<ModManifest> parse_mod_manifest(std::string_view text) {
  // Built as the reader's own kind of value: converting one kind into the other copies the document
  // recursively, which a deeply nested value under an unknown key would take beyond the stack.
  auto document = parse_strict_json<json>(text);
  if (!document) return fail(std::move(document.error()));
  return read_mod_manifest(*document);
}

}  // namespace korvash
