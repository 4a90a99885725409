#include "framework/lifecycle/single_instance.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string_view>

#include "support/temp_folder.hpp"

namespace korvash::framework {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using namespace std::chrono_literals;

const char* const test_app_id = "net.example.app";

// What a later start of the program does, in a process of its own: 0 when it handed over, 1 when it
// became the first instance itself, 2 when it failed.
pid_t later_start(const fs::path& folder, std::chrono::milliseconds patience = 10s) {
  const pid_t child = ::fork();
  if (child == 0) {
    auto claimed = SingleInstance::claim(folder, test_app_id, patience);
    ::_exit(!claimed ? 2 : *claimed ? 1 : 0);
  }
  return child;
}

// Runs the default main context until the child has ended; returns its exit code.
int serve_until_exit(pid_t child) {
  int status = -1;
  g_child_watch_add(
      child, [](GPid, gint wait_status, gpointer out) { *static_cast<int*>(out) = wait_status; }, &status);
  while (status == -1) g_main_context_iteration(nullptr, TRUE);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SingleInstance, ALaterStartAsksTheFirstToComeForwardAndEnds) {
  TempFolder runtime;
  auto first = SingleInstance::claim(runtime.path(), test_app_id);
  ASSERT_TRUE(first && *first);
  int activations = 0;
  (*first)->watch([&] { ++activations; });

  EXPECT_EQ(serve_until_exit(later_start(runtime.path())), 0);
  EXPECT_EQ(serve_until_exit(later_start(runtime.path())), 0);
  EXPECT_EQ(activations, 2);
}

// Connects to the first instance's socket as a client that sends `text` and then nothing more.
platform::UniqueFd stalled_client(const fs::path& socket_path, std::string_view text) {
  platform::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, socket_path.c_str());
  EXPECT_EQ(::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  EXPECT_EQ(::send(fd.get(), text.data(), text.size(), MSG_NOSIGNAL), static_cast<ssize_t>(text.size()));
  return fd;
}

// Whether the first instance closed the connection while its main context ran, within `limit`.
bool closed_within(int fd, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    pollfd ready{.fd = fd, .events = POLLIN, .revents = 0};
    char byte = 0;
    if (::poll(&ready, 1, 10) == 1) return ::read(fd, &byte, 1) == 0;
  }
  return false;
}

// A client that connects and asks nothing, or stops half-way, must not hold the first instance's
// connections forever; the next start is answered all the same.
TEST(SingleInstance, AClientThatStaysSilentIsDropped) {
  TempFolder runtime;
  auto first = SingleInstance::claim(runtime.path(), test_app_id);
  ASSERT_TRUE(first && *first);
  int activations = 0;
  (*first)->watch([&] { ++activations; }, 100ms);

  for (std::string_view sent : {"", "activ"}) {
    auto client = stalled_client(runtime / (std::string(test_app_id) + ".sock"), sent);
    EXPECT_TRUE(closed_within(client.get(), 5s)) << "after \"" << sent << "\"";
  }
  EXPECT_EQ(activations, 0);
  EXPECT_EQ(serve_until_exit(later_start(runtime.path())), 0);
  EXPECT_EQ(activations, 1);
}

TEST(SingleInstance, InstancesInDifferentRuntimeFoldersAreIndependent) {
  TempFolder one;
  TempFolder other;
  auto first = SingleInstance::claim(one.path(), test_app_id);
  ASSERT_TRUE(first && *first);
  EXPECT_EQ(serve_until_exit(later_start(other.path())), 1);
}

TEST(SingleInstance, TheSocketOfAnEndedInstanceIsReplaced) {
  TempFolder runtime;
  const auto socket_path = runtime / (std::string(test_app_id) + ".sock");
  {  // a socket file that nobody listens on any more, as a crash leaves it
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket_path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
  }
  ASSERT_TRUE(fs::exists(socket_path));
  auto first = SingleInstance::claim(runtime.path(), test_app_id);
  ASSERT_TRUE(first && *first) << (first ? "" : first.error());
  (*first)->watch([] {});
  EXPECT_EQ(serve_until_exit(later_start(runtime.path())), 0);
}

TEST(SingleInstance, TheFirstInstanceRemovesItsSocketWhenItEnds) {
  TempFolder runtime;
  {
    auto first = SingleInstance::claim(runtime.path(), test_app_id);
    ASSERT_TRUE(first && *first);
  }
  EXPECT_FALSE(fs::exists(runtime / (std::string(test_app_id) + ".sock")));
  EXPECT_EQ(serve_until_exit(later_start(runtime.path())), 1);
}

TEST(SingleInstance, ALockHolderThatNeverAnswersIsReported) {
  TempFolder runtime;
  // Holds the lock like a first instance stuck before it listens.
  const int lock = ::open((runtime / (std::string(test_app_id) + ".lock")).c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);
  EXPECT_EQ(serve_until_exit(later_start(runtime.path(), 100ms)), 2);
  ::close(lock);
  EXPECT_EQ(serve_until_exit(later_start(runtime.path(), 100ms)), 1) << "the lock is free again";
}

}  // namespace
}  // namespace korvash::framework
