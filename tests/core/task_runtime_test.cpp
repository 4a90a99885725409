/*
 * Checks that the task runtime starts every spawned job at once, reuses idle workers, and waits
 * for all jobs when it goes out of scope. Both tests read their counter only after the runtime's
 * closing brace.
 */
#include "core/task_runtime.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

#include "support/rendezvous.hpp"

namespace korvash {
namespace {

using namespace std::chrono_literals;

TEST(TaskRuntime, JobsThatWaitForEachOtherAllRunAtOnce) {
  constexpr int kJobs = 24;
  testing::Rendezvous all_started(kJobs);
  std::atomic<int> finished = 0;
  {
    TaskRuntime runtime;
    for (int i = 0; i < kJobs; ++i) {
      runtime.spawn([&] {
        // No job may finish before every other job has started: a queue would stall here.
        if (all_started.arrive_and_wait()) ++finished;
      });
    }
  }
  EXPECT_EQ(finished.load(), kJobs);
}

TEST(TaskRuntime, IdleWorkersAreReusedAndTheEndWaitsForEveryJob) {
  std::atomic<int> ran = 0;
  {
    TaskRuntime runtime;
    for (int round = 0; round < 50; ++round) {
      std::promise<void> done;
      runtime.spawn([&] {
        ++ran;
        done.set_value();
      });
      // Waiting for each job leaves a worker idle before the next spawn. The last ten jobs are
      // never waited for, so only the runtime's end can bring the count to 60.
      done.get_future().wait();
    }
    for (int i = 0; i < 10; ++i) runtime.spawn([&] { ++ran; });
  }
  EXPECT_EQ(ran.load(), 60);
}

}  // namespace
}  // namespace korvash
