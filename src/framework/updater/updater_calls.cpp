/*
 * Turns the updater's check and install results into replies to the page's framework calls, with
 * failures sent as rejections.
 */
#include "framework/updater/updater_calls.hpp"

#include "framework/framework_calls.hpp"

namespace korvash::framework {

void updater_check(const FrameworkCallContext& context, const nlohmann::json&, ReplyHandle reply) {
  context.updater.check([reply = std::move(reply)](Result<std::optional<UpdateSummary>> update) mutable {
    if (!update) return reply.send(rejection(std::move(update.error())));
    // Up to date: the page gets null instead of an object.
    if (!*update) return reply.send(nullptr);
    // Notes and date are added only when the feed gave them, so a field the feed left out is a
    // missing key, not a null.
    nlohmann::json summary = {{"version", (*update)->version}};
    if ((*update)->notes) summary["notes"] = *(*update)->notes;
    if ((*update)->date) summary["date"] = *(*update)->date;
    reply.send(std::move(summary));
  });
}

void updater_install(const FrameworkCallContext& context, const nlohmann::json&, ReplyHandle reply) {
  context.updater.install(
      [reply = std::move(reply)](Result<> installed) mutable { reply.send(to_reply(std::move(installed))); });
}

}  // namespace korvash::framework
