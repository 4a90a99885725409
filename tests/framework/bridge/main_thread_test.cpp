/*
 * Checks that MainThread runs posted jobs on the default GLib main context in posting order, and
 * that a running job can post more. It also checks that close() drops pending jobs and that later
 * posts never run. Each test iterates the context itself through run_until, since nothing else
 * drives it here.
 */
#include "framework/bridge/main_thread.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace korvash::framework {
namespace {

// Runs the default main context until `done` holds.
template <class Done>
void run_until(Done done) {
  while (!done()) g_main_context_iteration(nullptr, TRUE);
}

TEST(MainThread, RunsJobsOnTheMainContextInTheOrderTheyWerePosted) {
  auto main_thread = std::make_shared<MainThread>();
  std::mutex order_mutex;
  std::vector<int> posted;
  std::vector<int> ran;
  const auto main_id = std::this_thread::get_id();
  // Cleared by any job that runs on a thread other than the test's.
  std::atomic<bool> all_on_main{true};

  std::vector<std::jthread> threads;
  for (int thread = 0; thread < 4; ++thread) {
    threads.emplace_back([&, thread] {
      for (int i = 0; i < 200; ++i) {
        const int job = thread * 1000 + i;
        // Posting under the lock fixes the order the jobs were posted in.
        std::lock_guard lock(order_mutex);
        posted.push_back(job);
        main_thread->post([&, job] {
          if (std::this_thread::get_id() != main_id) all_on_main = false;
          ran.push_back(job);
        });
      }
    });
  }
  // Clearing the jthreads joins them, so all 800 jobs are posted before the main context runs any.
  threads.clear();
  run_until([&] { return ran.size() == posted.size(); });
  EXPECT_EQ(ran, posted);
  EXPECT_TRUE(all_on_main);
}

TEST(MainThread, AJobMayPostTheNextOne) {
  auto main_thread = std::make_shared<MainThread>();
  std::vector<int> ran;
  main_thread->post([&] {
    ran.push_back(1);
    // Posted from inside job 1, job 3 lands after job 2, which was already queued.
    main_thread->post([&] { ran.push_back(3); });
  });
  main_thread->post([&] { ran.push_back(2); });
  run_until([&] { return ran.size() == 3; });
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(MainThread, AfterCloseNothingRuns) {
  auto main_thread = std::make_shared<MainThread>();
  auto pending_owner = std::make_shared<int>(0);
  std::weak_ptr<int> pending = pending_owner;
  bool ran = false;
  main_thread->post([&ran, owner = std::move(pending_owner)] { ran = true; });
  main_thread->close();
  EXPECT_TRUE(pending.expired()) << "close releases what the pending jobs hold";
  main_thread->post([&ran] { ran = true; });

  bool marker = false;
  // A low-priority idle source queued after the jobs. run_until iterates until it fires, giving
  // any surviving job a chance to run first.
  g_idle_add_full(
      G_PRIORITY_LOW,
      [](gpointer flag) {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &marker, nullptr);
  run_until([&] { return marker; });
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace korvash::framework
