#pragma once

#include <span>
#include <string_view>
#include <unordered_map>

#include "core/command.hpp"
#include "core/services.hpp"
#include "core/state.hpp"
#include "core/task_runtime.hpp"
#include "framework/bridge/invocation.hpp"
#include "main/serial_worker.hpp"

namespace korvash {

// Receives every command message of the page on the user-interface thread: runs an in-place command
// at once, queues a file command on the file worker, moves a task command onto the runtime, rejects an
// unknown name.
class Dispatcher {
 public:
  // Serves the launcher's command table.
  Dispatcher(StatePtr state, ServicesPtr services, TaskRuntime& runtime, SerialWorker& file_worker);
  // Serves another table, for tests of the dispatching itself.
  Dispatcher(StatePtr state, ServicesPtr services, TaskRuntime& runtime, SerialWorker& file_worker,
             std::span<const Command> table);

  void handle_invoke(framework::Invocation invocation);

 private:
  StatePtr state_;
  ServicesPtr services_;
  TaskRuntime& runtime_;
  SerialWorker& file_worker_;
  std::unordered_map<std::string_view, const Command*> commands_;
};

}  // namespace korvash
