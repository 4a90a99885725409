#pragma once

namespace korvash::platform {

// File names are UTF-8 throughout the launcher, as they are UTF-16 on Windows. Libraries that convert
// names through the C library's character type (libarchive among them) cannot handle a name outside
// ASCII in the "C" locale or another 8-bit one: this takes the character type of the user's locale when
// it is UTF-8, else "C.UTF-8". The rest of the locale stays as it is.
void use_utf8_file_names();

}  // namespace korvash::platform
