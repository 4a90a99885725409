/*
 * Routes each command message from the page to its command-table row by name. The row is run at
 * once, queued on the serial file worker, or spawned as a task on the runtime. Whichever way it
 * runs, its reply goes back through the invocation's own reply. The lookup map points into the
 * table, which the launcher's table keeps alive as a function-local static.
 */
#include "main/dispatcher.hpp"

#include <fmt/format.h>

#include "main/command_table.hpp"

namespace korvash {
namespace {

void run_and_reply(const Command& row, framework::Invocation& invocation, const StatePtr& state,
                   const ServicesPtr& services) {
  // The body reads its arguments from the message here, on whatever thread this runs on.
  CommandInput input{row.name, invocation.args, state, services, invocation.app};
  auto outcome = row.run(input);
  if (outcome) {
    invocation.reply.send(std::move(*outcome));
  } else {
    // A failed command sends its error text, wrapped as JSON, as a rejected reply.
    invocation.reply.send(std::unexpected(nlohmann::json(std::move(outcome.error()))));
  }
}

}  // namespace

Dispatcher::Dispatcher(StatePtr state, ServicesPtr services, TaskRuntime& runtime, SerialWorker& file_worker)
    : Dispatcher(std::move(state), std::move(services), runtime, file_worker, command_table()) {}

Dispatcher::Dispatcher(StatePtr state, ServicesPtr services, TaskRuntime& runtime, SerialWorker& file_worker,
                       std::span<const Command> table)
    : state_(std::move(state)), services_(std::move(services)), runtime_(runtime), file_worker_(file_worker) {
  // Keys view the rows' own names, so the table must outlive the dispatcher. With a duplicate
  // name, emplace keeps the first row.
  for (const auto& row : table) commands_.emplace(row.name, &row);
}

void Dispatcher::handle_invoke(framework::Invocation invocation) {
  auto found = commands_.find(invocation.command);
  if (found == commands_.end()) {
    invocation.reply.send(
        std::unexpected(nlohmann::json(fmt::format("command {} not found", invocation.command))));
    return;
  }
  const Command* row = found->second;
  // In-place commands run on the caller's thread before handle_invoke returns.
  if (row->runs == Runs::in_place) {
    run_and_reply(*row, invocation, state_, services_);
    return;
  }
  // The message moves onto its thread unread: the arguments are read where the body runs.
  auto job = [row, state = state_, services = services_, invocation = std::move(invocation)]() mutable {
    run_and_reply(*row, invocation, state, services);
  };
  if (row->runs == Runs::file_worker) {
    // The worker runs posted jobs one at a time in posting order.
    file_worker_.post(std::move(job));
  } else {
    runtime_.spawn(std::move(job));
  }
}

}  // namespace korvash
