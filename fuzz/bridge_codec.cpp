// The bridge's message decoding: any text from the page decodes or is refused without throwing, and
// the refusal, or the dispatcher's reply naming the command, is JSON the page can read.
#include "framework/bridge/bridge_codec.hpp"

#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "fuzz_check.hpp"

using korvash::fuzz::require;

namespace {

void require_readable_refusal(const std::string& why) {
  const auto reply = korvash::framework::encode_reply(std::unexpected(nlohmann::json(why)));
  require(nlohmann::json::accept(reply), "a refusal is JSON");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto message = korvash::framework::decode_bridge_message(korvash::fuzz::as_text(data, size));
  if (!message) {
    require_readable_refusal(message.error());
    return 0;
  }
  require(message->args.is_object(), "the arguments are an object");
  require_readable_refusal(fmt::format("command {} not found", message->command));
  return 0;
}
