#pragma once

#include <webkit2/webkit2.h>

#include <span>
#include <string>
#include <string_view>

#include "framework/scheme/embedded_file.hpp"

namespace korvash::framework {

// The program's own URI scheme, which serves the stored front end: korvash://app/<path>.
inline constexpr std::string_view app_scheme = "korvash";

std::string app_uri(std::string_view path);

// Whether `uri` (may be null) is an address of the program's scheme.
bool is_app_uri(const char* uri);

// Serves `files` under the program's scheme in `context`, which treats the scheme as secure.
// The files must outlive the context.
void register_app_scheme(WebKitWebContext* context, std::span<const EmbeddedFile> files);

}  // namespace korvash::framework
