#pragma once

#include "core/task_runtime.hpp"

namespace korvash {

// The threads that wait for installers, which may take minutes: apart from the runtime that runs the
// commands, so those waits hold none of its workers.
TaskRuntime& blocking_pool();

}  // namespace korvash
