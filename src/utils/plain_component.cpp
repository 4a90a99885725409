#include "utils/plain_component.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

namespace korvash {
namespace {

// The C0 and C1 control characters and DEL; in UTF-8 the C1 range is 0xC2 followed by 0x80 to 0x9F.
bool has_control_character(std::string_view value) {
  for (std::size_t i = 0; i < value.size(); ++i) {
    const auto byte = static_cast<unsigned char>(value[i]);
    if (byte < 0x20 || byte == 0x7f) return true;
    if (byte == 0xc2 && i + 1 < value.size()) {
      const auto next = static_cast<unsigned char>(value[i + 1]);
      if (next >= 0x80 && next <= 0x9f) return true;
    }
  }
  return false;
}

bool is_plain_component(std::string_view value) {
  if (value.empty() || value == "." || value == "..") return false;
  if (value.find_first_of("/\\:") != std::string_view::npos) return false;
  return !has_control_character(value);
}

}  // namespace

Result<> check_plain_component(std::string_view value, std::string_view kind) {
  if (is_plain_component(value)) return {};
  // Quoted as JSON, so an empty value or a control character shows in the message.
  const auto quoted =
      nlohmann::json(std::string(value)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return fail(fmt::format("Invalid {} {}: it must be a single file or folder name.", kind, quoted));
}

}  // namespace korvash
