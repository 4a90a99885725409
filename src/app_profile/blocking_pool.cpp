/*
 * One blocking pool, built on first call and shared by every caller.
 */
#include "app_profile/blocking_pool.hpp"

namespace korvash {

TaskRuntime& blocking_pool() {
  static TaskRuntime pool;
  return pool;
}

}  // namespace korvash
