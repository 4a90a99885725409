#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "base/result.hpp"
#include "core/command_args.hpp"
#include "mods/mod_manifest.hpp"

namespace korvash {

// Reads a manifest strictly from a JSON value: keys exactly as named (others skipped), every required
// key present, null only for the two catalogue ids, integers within their unsigned range, and each
// record either an object or the array of its field values in order, where trailing fields that have a
// default may be left out. The error is the reader's detail ("missing field `mods`").
Result<ModManifest> read_mod_manifest(const nlohmann::json& value);

// Reads the text of mods.json: one JSON value by the rules above, with no key twice in one object, no
// byte-order mark and nothing but whitespace after it.
Result<ModManifest> parse_mod_manifest(std::string_view text);

// The `manifest` argument of save_mod_manifest, read before the body runs.
template <>
struct ArgumentReader<ModManifest> {
  static constexpr std::string_view type_name = "ModManifest";
  static Result<ModManifest> read(const nlohmann::json& value) { return read_mod_manifest(value); }
  static constexpr bool required = true;
};

}  // namespace korvash
