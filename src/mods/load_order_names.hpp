#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvash {

// A file name's stem and extension, split at its last ".". A name without a ".", with its only "." in
// front (".k7z"), or that is ".." has no extension; an empty extension ("notes.") counts as none. Both
// parts view the name given.
struct FileNameParts {
  std::string_view stem;
  std::string_view extension;
};
FileNameParts split_file_name(std::string_view name);

// The name under which a staged archive is deployed for a load order: "resources{order}-{rest}" when
// the stem is "resources" in any letter case followed by at least one byte, else "{stem}-{order}"; the
// extension is kept.
std::string ordered_file_name(std::string_view name, std::uint32_t load_order);

// The other ordered form, "{stem}-{order}" whatever the stem; looked for when the first is missing.
std::string plain_ordered_file_name(std::string_view name, std::uint32_t load_order);

// The inverses, for matching a game-folder copy to the staged file it came from. Both take a stem that
// the caller has lower-cased and give it back unchanged when it carries no load order.
// "resources{digits}-{rest}" gives "resources{rest}".
std::string strip_resources_order(std::string_view stem);
// "{before}-{digits}", the last "-", gives "{before}".
std::string strip_order_suffix(std::string_view stem);

}  // namespace korvash
