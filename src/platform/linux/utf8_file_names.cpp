/*
 * Takes the user's character-type locale, falling back to C.UTF-8 when its codeset is not UTF-8.
 */
#include "platform/utf8_file_names.hpp"

#include <langinfo.h>

#include <clocale>
#include <string_view>

namespace korvash::platform {

void use_utf8_file_names() {
  std::setlocale(LC_CTYPE, "");
  if (std::string_view(nl_langinfo(CODESET)) != "UTF-8") std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace korvash::platform
